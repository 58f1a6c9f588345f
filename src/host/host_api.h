// Every host function the module calls, bound once at load by name.
// Each entry of the lists below is one line: name, result type, parameter list.
#pragma once

#include "host/host_abi.h"

// Looked up first; all four are needed for the count-in click.
#define GIGBOLT_HOST_COUNT_IN(X)                                   \
  X(PCM_Source_CreateFromFile, PCM_source*, (const char* path))   \
  X(PCM_Source_Destroy, void, (PCM_source * src))                 \
  X(PlayPreviewEx, int, (preview_register_t * preview, int bufferFlags, double measureAlign)) \
  X(StopPreview, int, (preview_register_t * preview))

// Without any of these the load is refused.
#define GIGBOLT_HOST_MANDATORY(X)                                                              \
  X(CountProjectMarkers, int, (ReaProject * proj, int* numMarkersOut, int* numRegionsOut))    \
  X(EnumProjectMarkers3, int,                                                                  \
    (ReaProject * proj, int idx, bool* isRegionOut, double* posOut, double* regionEndOut,     \
     const char** nameOut, int* numberOut, int* colorOut))                                    \
  X(SetEditCurPos, void, (double time, bool moveView, bool seekPlay))                         \
  X(OnPlayButton, void, ())                                                                    \
  X(OnStopButton, void, ())                                                                    \
  X(GetSet_LoopTimeRange, void,                                                                \
    (bool isSet, bool isLoop, double* start, double* end, bool allowAutoSeek))                \
  X(GetProjExtState, int,                                                                      \
    (ReaProject * proj, const char* section, const char* key, char* valueOut, int valueOutSize)) \
  X(SetProjExtState, int,                                                                      \
    (ReaProject * proj, const char* section, const char* key, const char* value))             \
  X(ShowConsoleMsg, void, (const char* text))                                                 \
  X(GetPlayPosition, double, ())                                                               \
  X(GetPlayState, int, ())                                                                     \
  X(Main_OnCommand, void, (int command, int flag))                                             \
  X(GetToggleCommandState, int, (int command))

// The features that need these fall back or do nothing when the host lacks them.
#define GIGBOLT_HOST_OPTIONAL(X)                                                              \
  X(Master_GetPlayRate, double, (ReaProject * proj))                                          \
  X(CSurf_OnPlayRateChange, void, (double rate))                                              \
  X(TimeMap_GetDividedBpmAtTime, double, (double time))                                       \
  X(TimeMap_GetTimeSigAtTime, void,                                                           \
    (ReaProject * proj, double time, int* numOut, int* denomOut, double* tempoOut))          \
  X(TimeMap2_timeToBeats, double,                                                             \
    (ReaProject * proj, double time, int* measuresOut, int* beatsPerMeasureOut,              \
     double* fullBeatsOut, int* denomOut))                                                    \
  X(TimeMap2_beatsToTime, double, (ReaProject * proj, double fullBeats, const int* measuresIn)) \
  X(get_config_var, void*, (const char* name, int* sizeOut))                                  \
  X(MarkProjectDirty, void, (ReaProject * proj))                                              \
  X(CountTracks, int, (ReaProject * proj))                                                    \
  X(GetTrack, MediaTrack*, (ReaProject * proj, int index))                                    \
  X(GetSetMediaTrackInfo, void*, (MediaTrack * track, const char* param, void* newValue))    \
  X(GetMediaTrackInfo, void*, (MediaTrack * track, const char* param))                        \
  X(GetSetMediaTrackInfo_String, bool,                                                        \
    (MediaTrack * track, const char* param, char* buffer, bool set))                          \
  X(GetProjectStateChangeCount, int, (ReaProject * proj))                                     \
  X(GetMasterTrack, MediaTrack*, (ReaProject * proj))                                         \
  X(GetMasterMuteSoloFlags, int, ())

// Looked up at other moments: the first timer tick, and the menu registration.
#define GIGBOLT_HOST_LATE(X)                                                        \
  X(EnumProjects, ReaProject*, (int index, char* pathOut, int pathOutSize))        \
  X(AddExtensionsMainMenu, bool, ())

#define GIGBOLT_HOST_ALL(X) \
  GIGBOLT_HOST_COUNT_IN(X)  \
  GIGBOLT_HOST_MANDATORY(X) \
  GIGBOLT_HOST_OPTIONAL(X)  \
  GIGBOLT_HOST_LATE(X)

struct HostApi {
#define GIGBOLT_HOST_SLOT(name, ret, params) ret(*name) params = nullptr;
  GIGBOLT_HOST_ALL(GIGBOLT_HOST_SLOT)
#undef GIGBOLT_HOST_SLOT
};

// The one table of host functions. Filled by the entry point; read by everyone.
extern HostApi g_host;
// True only when the four count-in functions were all found.
extern bool g_countInAvailable;

enum class BindResult { Ok, MissingMandatory };

// Looks up the count-in group, then every mandatory and optional function, storing each result
// (null included). Reports the first missing mandatory name through `missing` when given.
BindResult BindHostApi(void* (*getFunc)(const char*), const char** missing = nullptr);

// Looks up one late function by name into its slot; true when the host has it.
bool BindLateHostFunction(void* (*getFunc)(const char*), const char* name);

// Forgets every bound function.
void ClearHostApi();
