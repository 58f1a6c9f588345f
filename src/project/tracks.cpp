#include "project/tracks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/host_api.h"

namespace {

// Address of a track parameter's value, falling back to the older read-only lookup.
void* TrackValue(MediaTrack* track, const char* param) {
  void* value = nullptr;
  if (g_host.GetSetMediaTrackInfo != nullptr) value = g_host.GetSetMediaTrackInfo(track, param, nullptr);
  if (value == nullptr && g_host.GetMediaTrackInfo != nullptr) value = g_host.GetMediaTrackInfo(track, param);
  return value;
}

int TrackInt(MediaTrack* track, const char* param) {
  int result = 0;
  if (const void* value = TrackValue(track, param)) std::memcpy(&result, value, sizeof result);
  return result;
}

bool TrackByte(MediaTrack* track, const char* param) {
  const void* value = TrackValue(track, param);
  return value != nullptr && *static_cast<const unsigned char*>(value) != 0;
}

// The host keeps each track's name and hands out a pointer to it, so a name of any length reads
// whole. Only a host that gives no pointer is asked to copy the name; that call takes no buffer
// size, so the buffer is far larger than any name a person types.
constexpr std::size_t kNameCopyBytes = 4096;

std::string TrackName(MediaTrack* track) {
  if (const void* kept = TrackValue(track, "P_NAME")) return static_cast<const char*>(kept);
  if (g_host.GetSetMediaTrackInfo_String == nullptr) return std::string();
  std::vector<char> name(kNameCopyBytes, '\0');
  if (!g_host.GetSetMediaTrackInfo_String(track, "P_NAME", name.data(), false)) return std::string();
  name.back() = '\0';
  return name.data();
}

MediaTrack* TrackToSet(int trackIndex) {
  if (g_host.GetTrack == nullptr || g_host.GetSetMediaTrackInfo == nullptr || trackIndex < 0) return nullptr;
  return g_host.GetTrack(nullptr, trackIndex);
}

}  // namespace

std::vector<BackingTrackRow> ListTrackRows() {
  std::vector<BackingTrackRow> rows;
  const bool nameSource = g_host.GetSetMediaTrackInfo != nullptr || g_host.GetMediaTrackInfo != nullptr ||
                          g_host.GetSetMediaTrackInfo_String != nullptr;
  if (g_host.CountTracks == nullptr || g_host.GetTrack == nullptr || !nameSource) return rows;
  int level = 0;
  const int count = g_host.CountTracks(nullptr);
  if (count > 0) rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    MediaTrack* track = g_host.GetTrack(nullptr, i);
    if (track == nullptr) continue;
    BackingTrackRow row;
    row.name = TrackName(track);
    if (row.name.empty()) row.name = "(UNNAMED TRACK)";
    row.muted = TrackByte(track, "B_MUTE");
    row.soloed = TrackInt(track, "I_SOLO") != 0;
    row.trackIndex = i;
    row.folderDepth = TrackInt(track, "I_FOLDERDEPTH");
    row.indentLevel = level;
    level = std::max(0, level + row.folderDepth);
    rows.push_back(std::move(row));
  }
  return rows;
}

bool SetTrackMute(int trackIndex, bool muted) {
  MediaTrack* track = TrackToSet(trackIndex);
  if (track == nullptr) return false;
  bool value = muted;
  g_host.GetSetMediaTrackInfo(track, "B_MUTE", &value);
  return true;
}

bool SetTrackSolo(int trackIndex, bool soloed) {
  MediaTrack* track = TrackToSet(trackIndex);
  if (track == nullptr) return false;
  int value = soloed ? 1 : 0;
  g_host.GetSetMediaTrackInfo(track, "I_SOLO", &value);
  return true;
}
