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
// What the loads that follow bind.
RemotePorts g_remotePorts;

// A refused load leaves nothing of ours behind that the host could still call.
int RefuseLoad() {
  g_loaded->remote.Stop();
  StopCommandsOnArrival(*g_loaded);
  WithdrawCallbacks(g_loaded->host, true);
  g_loaded.reset();
  return 0;
}

int Load(reaper_plugin_info_t* rec) {
  if (rec->caller_version != kHostInterfaceVersion || rec->Register == nullptr || rec->GetFunc == nullptr)
    return 0;
  // Nothing is registered before the functions are bound, so a refusal here sends the host nothing
  // (not even a withdrawal of the action hook an earlier load left in place).
  if (BindHostApi(rec->GetFunc) != BindResult::Ok) return 0;
  g_loaded = std::make_unique<ModuleState>(rec, g_remotePorts);
  ModuleState& module = *g_loaded;
  ForgetProjectReading(module.app.project.reading);
  LoadProjectState(module.app.show);
  ConfigureOperations(module.app);
  FollowLoadedShow(module.app);
  module.remote.Start();
  StartCommandsOnArrival(module);
  if (!RegisterCallback(module.host, "timer", AsHostPointer(&TimerTick))) return RefuseLoad();
  if (!RegisterActions(module)) return RefuseLoad();
  if (!RegisterCallback(module.host, "hookcommand", AsHostPointer(&ActionHook))) return RefuseLoad();
  // Without the key hook the window still works; only its unused keys do not reach the host's shortcuts.
  if (void* keyHook = module.window.KeyHook()) RegisterCallback(module.host, "accelerator", keyHook);
  return 1;
}

int Unload() {
  if (g_loaded != nullptr) {
    ModuleState& module = *g_loaded;
    module.remote.Stop();
    StopCommandsOnArrival(module);
    // Practise winds down after the remote server has stopped, so no phone command can restart it.
    EndPractiseRun(module.app.practise);
    // The click's preview, source and file are the host's to free: released while its functions may
    // still be called, not by a destructor after the unload has returned.
    ReleaseCountIn(module.app.practise.countIn);
    WithdrawCallbacks(module.host, false);
    // The window's procedure works on the module's state, so the window goes with it.
    module.window.Destroy();
  }
  g_loaded.reset();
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
