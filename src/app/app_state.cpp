#include "app/app_state.h"

#include "project/borrowed_settings.h"

AppState::~AppState() {
  // Whatever ended the runs, the user's settings come back.
  GiveBackEverything(settings);
}
