// The module's entry point: load and unload, in the order the host relies on.
#include <memory>

#include "module/module_state.h"
#include "app/app_state.h"
#include "app/operations.h"
#include "host/host_api.h"
#include "host/registration.h"
#include "module/actions.h"
#include "module/timer.h"
#include "practise/count_in_click.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "remote/remote_control.h"
#include "show/persistence.h"
#include "show/show_controller.h"
#include "ui/window_hooks.h"

#ifdef _WIN32
#define GIGBOLT_EXPORT extern "C" __declspec(dllexport)
#else
#define GIGBOLT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Everything the module keeps, from a load to its unload.
std::unique_ptr<ModuleState> g_loaded;

template <typename Fn>
void* AsHostPointer(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// A refused load leaves nothing of ours behind that the host could still call.
int RefuseLoad() {
  StopRemoteControl();
  StopCommandsOnArrival();
  WithdrawCallbacks(true);
  g_hostRecord = nullptr;
  g_loaded.reset();
  return 0;
}

bool RegisterActions() {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const int id = g_hostRecord->Register("command_id", const_cast<char*>(kActions[i].idString));
    if (id == 0) return false;
    g_actionCommandIds[i] = id;
    gaccel_register_t& accel = g_actionAccels[i];
    accel.accel.fVirt = 0;
    accel.accel.key = 0;
    accel.accel.cmd = static_cast<std::uint16_t>(id);
    accel.desc = kActions[i].description;
    if (!RegisterWithHost("gaccel", &accel)) return false;
    if (i == 0) {
      if (!RegisterCallback("hookcustommenu", AsHostPointer(&MenuHook))) return false;
      if (!AddExtensionsMenu()) return false;
    }
  }
  return true;
}

int Load(reaper_plugin_info_t* rec) {
  if (rec->caller_version != kHostInterfaceVersion || rec->Register == nullptr || rec->GetFunc == nullptr)
    return 0;
  g_hostRecord = rec;
  if (BindHostApi(rec->GetFunc) != BindResult::Ok) {
    // Nothing was registered by this load, so the host is sent nothing (not even a withdrawal of the
    // action hook an earlier load left in place).
    g_hostRecord = nullptr;
    return 0;
  }
  g_loaded = std::make_unique<ModuleState>();
  ForgetProjectReading();
  LoadProjectState(TheApp().show);
  ConfigureOperations();
  FollowLoadedShow();
  StartRemoteControl();
  StartCommandsOnArrival();
  if (!RegisterCallback("timer", AsHostPointer(&TimerTick))) return RefuseLoad();
  if (!RegisterActions()) return RefuseLoad();
  if (!RegisterCallback("hookcommand", AsHostPointer(&ActionHook))) return RefuseLoad();
  // Without the key hook the window still works; only its unused keys do not reach the host's shortcuts.
  if (void* keyHook = WindowKeyHook()) RegisterCallback("accelerator", keyHook);
  return 1;
}

int Unload() {
  StopRemoteControl();
  StopCommandsOnArrival();

  // Practise winds down after the remote server has stopped, so no phone command can restart it.
  EndPractiseRun(TheApp().practise);
  // The click's preview, source and file are the host's to free: released while its functions may
  // still be called, not by a destructor after the unload has returned.
  ReleaseCountIn(TheApp().practise.countIn);

  if (g_hostRecord != nullptr) WithdrawCallbacks(false);
  g_hostRecord = nullptr;
  // The window's procedure works on the module's state, so the window goes with it.
  DestroyInterface();
  g_loaded.reset();
  ForgetProjectReading();
  return 0;
}

}  // namespace

GIGBOLT_EXPORT int ReaperPluginEntry(HostInstance instance, reaper_plugin_info_t* rec) {
  (void)instance;
  if (rec == nullptr) return Unload();
  return Load(rec);
}
