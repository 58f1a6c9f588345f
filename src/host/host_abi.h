// The host's binary interface: the records and opaque handles the host and the module exchange.
// Written from the host's published extension interface; layouts are checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host_lock.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Opaque host objects: the module only passes their handles back to the host.
struct ReaProject;
struct MediaTrack;
struct PCM_source;

#ifdef _WIN32
using HostInstance = HINSTANCE;
using HostWindow = HWND;
using HostMessage = MSG;
#else
using HostInstance = void*;
using HostWindow = void*;
struct HostMessage;  // the host's window message; only handed through where there is no window
#endif

// Handed to the entry point at load; null at unload.
struct reaper_plugin_info_t {
  int caller_version;
  HostWindow hwnd_main;
  int (*Register)(const char* name, void* infostruct);
  void* (*GetFunc)(const char* name);
};

// The Win32 ACCEL triple followed by the action's description.
#pragma pack(push, 2)
struct HostAccel {
  std::uint8_t fVirt;
  std::uint16_t key;
  std::uint16_t cmd;
};
#pragma pack(pop)

struct gaccel_register_t {
  HostAccel accel;
  const char* desc;
};

// The key hook for an extension's windows, registered as "accelerator". The host asks it about every
// key message before dispatching it; the answer says what becomes of the key.
struct accelerator_register_t {
  int (*translateAccel)(HostMessage* msg, accelerator_register_t* self);
  bool isLocal;
  void* user;
};

// The hook's answers.
constexpr int kKeyNotOurs = 0;                   // not the extension's window: the host goes on as usual
constexpr int kKeyEaten = 1;                     // the extension handled it
constexpr int kKeyToWindow = -1;                 // dispatched to the window it was sent to
constexpr int kKeyToHostShortcuts = -666;        // the host's main-window shortcuts take it (Escape excepted)
constexpr int kKeyToHostShortcutsInText = -667;  // the same even while a text field has the focus

// Handed to PlayPreviewEx; the host locks `cs` while it mixes the preview.
struct preview_register_t {
  HostLock cs;
  PCM_source* src;
  int m_out_chan;
  double curpos;
  bool loop;
  double volume;
  double peakvol[2];
  void* preview_track;
};

constexpr int kHostInterfaceVersion = 0x20E;

static_assert(sizeof(reaper_plugin_info_t) == 32, "registration record is 32 bytes");
static_assert(offsetof(reaper_plugin_info_t, hwnd_main) == 8, "hwnd_main at 8");
static_assert(offsetof(reaper_plugin_info_t, Register) == 16, "Register at 16");
static_assert(offsetof(reaper_plugin_info_t, GetFunc) == 24, "GetFunc at 24");
static_assert(sizeof(HostAccel) == 6, "the accelerator triple is 6 bytes");
static_assert(sizeof(gaccel_register_t) == 16, "key-binding record is 16 bytes");
static_assert(offsetof(gaccel_register_t, accel) + offsetof(HostAccel, key) == 2, "key at 2");
static_assert(offsetof(gaccel_register_t, accel) + offsetof(HostAccel, cmd) == 4, "cmd at 4");
static_assert(offsetof(gaccel_register_t, desc) == 8, "desc at 8");
static_assert(sizeof(accelerator_register_t) == 24, "key hook record is 24 bytes");
static_assert(offsetof(accelerator_register_t, isLocal) == 8, "isLocal at 8");
static_assert(offsetof(accelerator_register_t, user) == 16, "user at 16");
#ifdef _WIN32
static_assert(sizeof(CRITICAL_SECTION) == 40, "critical section is 40 bytes on x64");
static_assert(sizeof(preview_register_t) == 104, "preview record is 104 bytes");
static_assert(offsetof(preview_register_t, src) == 40, "src at 40");
static_assert(offsetof(preview_register_t, m_out_chan) == 48, "m_out_chan at 48");
static_assert(offsetof(preview_register_t, curpos) == 56, "curpos at 56");
static_assert(offsetof(preview_register_t, loop) == 64, "loop at 64");
static_assert(offsetof(preview_register_t, volume) == 72, "volume at 72");
static_assert(offsetof(preview_register_t, peakvol) == 80, "peakvol at 80");
static_assert(offsetof(preview_register_t, preview_track) == 96, "preview_track at 96");
#endif
