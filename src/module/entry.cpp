// The module's entry point: load and unload, in the order the host relies on.
#include "module/entry.h"

#include <memory>

#include "app/operations.h"
#include "host/host_api.h"
#include "host/registration.h"
#include "module/actions.h"
#include "module/module_state.h"
#include "module/timer.h"
#include "practise/count_in_click.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/persistence.h"
#include "ui/window_hooks.h"

#ifdef _WIN32
#define GIGBOLT_EXPORT extern "C" __declspec(dllexport)
#else
#define GIGBOLT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Everything the module keeps, from a load to its unload.
std::unique_ptr<ModuleState> g_loaded;
// What the loads that follow bind.
RemotePorts g_remotePorts;

template <typename Fn>
void* AsHostPointer(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// A refused load leaves nothing of ours behind that the host could still call.
int RefuseLoad() {
  g_loaded->remote.Stop();
  StopCommandsOnArrival(g_loaded.get());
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
  g_loaded = std::make_unique<ModuleState>(g_remotePorts);
  ForgetProjectReading();
  LoadProjectState();
  ConfigureOperations();
  FollowLoadedShow();
  g_loaded->remote.Start();
  StartCommandsOnArrival(*g_loaded);
  if (!RegisterCallback("timer", AsHostPointer(&TimerTick))) return RefuseLoad();
  if (!RegisterActions()) return RefuseLoad();
  if (!RegisterCallback("hookcommand", AsHostPointer(&ActionHook))) return RefuseLoad();
  // Without the key hook the window still works; only its unused keys do not reach the host's shortcuts.
  if (void* keyHook = WindowKeyHook()) RegisterCallback("accelerator", keyHook);
  return 1;
}

int Unload() {
  if (g_loaded) g_loaded->remote.Stop();
  StopCommandsOnArrival(g_loaded.get());

  // Practise winds down after the remote server has stopped, so no phone command can restart it.
  EndPractiseRun();
  // The click's preview, source and file are the host's to free: released while its functions may
  // still be called, not by a destructor after the unload has returned.
  ReleaseCountIn();

  if (g_hostRecord != nullptr) WithdrawCallbacks(false);
  g_hostRecord = nullptr;
  // The window's procedure works on the module's state, so the window goes with it.
  DestroyInterface();
  g_loaded.reset();
  ForgetProjectReading();
  return 0;
}

}  // namespace

ModuleState* LoadedModule() { return g_loaded.get(); }

void SetRemotePortsForLoads(const RemotePorts& ports) { g_remotePorts = ports; }

GIGBOLT_EXPORT int ReaperPluginEntry(HostInstance instance, reaper_plugin_info_t* rec) {
  (void)instance;
  if (rec == nullptr) return Unload();
  return Load(rec);
}
