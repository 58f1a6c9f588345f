// The native module has no window: there is nothing to show, and what changed is forgotten.
#include "app/app_state.h"
#include "app/interface_state.h"
#include "ui/window_hooks.h"

struct WindowState {};

InterfaceWindow::InterfaceWindow() = default;
InterfaceWindow::~InterfaceWindow() = default;
void InterfaceWindow::ShowOrToggle(AppState&) {}
void InterfaceWindow::Destroy() {}
bool InterfaceWindow::Exists() const { return false; }
void* InterfaceWindow::KeyHook() { return nullptr; }
void InterfaceWindow::ShowRefusal(const Refusal&) {}
void InterfaceWindow::RedrawFromState(AppState& app) { app.ui.changed = ViewChanges{}; }
void InterfaceWindow::WindowGone() {}
