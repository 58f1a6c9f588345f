// Everything the engines and the interface work on: the setlist, the engines, the show clock and its
// snapshot, the interface state and the project followed. The module's state owns one and gives it (or
// its parts) to what works on it; a test gets a fresh set by making one. The engines are given the one
// keeper of borrowed host settings.
#pragma once

#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "project/borrowed_settings.h"
#include "project/project_memory.h"
#include "show/show_state.h"

class AppState {
 public:
  AppState() = default;
  // Gives back the host settings the module still borrows.
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  SettingsKeeper settings;
  ShowState show{settings, project.reading};
  PractiseEngine practise{settings, project.reading};
  InterfaceState ui;
  ProjectMemory project;
};
