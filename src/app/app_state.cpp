#include "app/app_state.h"

#include <cassert>
#include <utility>

#include "project/borrowed_settings.h"

namespace {

AppState* g_app = nullptr;

}  // namespace

AppState::AppState() : appBefore_(std::exchange(g_app, this)) {}

AppState::~AppState() {
  // Whatever ended the runs, the user's settings come back.
  GiveBackEverything(settings);
  g_app = appBefore_;
}

AppState& TheApp() {
  assert(g_app != nullptr);
  return *g_app;
}
