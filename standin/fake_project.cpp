/*
 * Holds a project in memory: markers and regions share one list kept in order of position, tracks
 * sit beside a set of their addresses, and extension state is a two-level table with upper-case
 * names. Edits to the list or the tracks raise changeCount_, while an edit that finds no target
 * leaves it alone, and so does SetExtState. Lookups by number go through FindEntry, whose pointer
 * is good only until the list is next sorted, grown or shortened.
 */
#include <algorithm>

#include "standin/fake_host.h"

namespace standin {

// Bytes outside a to z pass through untouched, so UTF-8 sequences survive and the result does not
// depend on the locale.
std::string UpperAscii(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The master track lives outside tracks_: FindTrack accepts its handle, but TrackHandle gives it
// out for no index.
FakeProject::FakeProject() : master_(std::make_unique<FakeTrack>(FakeTrack{"MASTER", false, 0, 0})) {
  trackHandles_.insert(master_.get());
}

// The kind is part of the key, so marker 3 and region 3 can exist side by side. With a duplicate
// number, the entry first in position order wins.
FakeMarker* FakeProject::FindEntry(bool isRegion, int number) {
  for (FakeMarker& m : markers_)
    if (m.isRegion == isRegion && m.number == number) return &m;
  return nullptr;
}

void FakeProject::SortMarkers() {
  std::stable_sort(markers_.begin(), markers_.end(),
                   [](const FakeMarker& a, const FakeMarker& b) { return a.position < b.position; });
}

void FakeProject::AddRegion(int number, const std::string& name, double start, double end, int color) {
  ++changeCount_;
  markers_.push_back(FakeMarker{true, number, name, start, end, color});
  SortMarkers();
}

void FakeProject::AddMarker(int number, const std::string& name, double position, int color) {
  ++changeCount_;
  markers_.push_back(FakeMarker{false, number, name, position, 0.0, color});
  SortMarkers();
}

bool FakeProject::MoveRegion(int number, double start, double end) {
  FakeMarker* m = FindEntry(true, number);
  if (m == nullptr) return false;
  m->position = start;
  m->regionEnd = end;
  // After sorting, m may point at a different entry, so both fields are written before this.
  SortMarkers();
  ++changeCount_;
  return true;
}

bool FakeProject::RenameRegion(int number, const std::string& name) {
  FakeMarker* m = FindEntry(true, number);
  if (m == nullptr) return false;
  m->name = name;
  ++changeCount_;
  return true;
}

bool FakeProject::DeleteRegion(int number) {
  FakeMarker* m = FindEntry(true, number);
  if (m == nullptr) return false;
  // The distance from data() turns the pointer back into an index, which holds because the list is
  // contiguous.
  markers_.erase(markers_.begin() + (m - markers_.data()));
  ++changeCount_;
  return true;
}

bool FakeProject::DeleteMarker(int number) {
  FakeMarker* m = FindEntry(false, number);
  if (m == nullptr) return false;
  markers_.erase(markers_.begin() + (m - markers_.data()));
  ++changeCount_;
  return true;
}

void FakeProject::AddEnumerationGap(int index) {
  ++changeCount_;
  if (index >= 0) gaps_.insert(index);
}

int FakeProject::AddTrack(const std::string& name, int folderDepth, bool mute, int solo) {
  ++changeCount_;
  // Each track has its own heap block, so its handle stays valid while tracks_ grows or closes up
  // after a removal.
  tracks_.push_back(std::make_unique<FakeTrack>(FakeTrack{name, mute, solo, folderDepth}));
  trackHandles_.insert(tracks_.back().get());
  return static_cast<int>(tracks_.size()) - 1;
}

void FakeProject::RemoveTrack(int index) {
  if (index < 0 || index >= TrackCount()) return;
  // The address leaves the set first, while the track still exists to take it from.
  trackHandles_.erase(tracks_[static_cast<std::size_t>(index)].get());
  tracks_.erase(tracks_.begin() + index);
  ++changeCount_;
}

MediaTrack* FakeProject::TrackHandle(int index) const {
  if (index < 0 || index >= TrackCount()) return nullptr;
  return reinterpret_cast<MediaTrack*>(tracks_[static_cast<std::size_t>(index)].get());
}

FakeTrack* FakeProject::FindTrack(MediaTrack* handle) const {
  auto* track = reinterpret_cast<FakeTrack*>(handle);
  // The handle is only compared as an address here, so one whose track was removed can be looked
  // up without being dereferenced.
  return trackHandles_.count(track) != 0 ? track : nullptr;
}

void FakeProject::SetExtState(const std::string& section, const std::string& key, const std::string& value) {
  const std::string s = UpperAscii(section);
  // An empty value means delete. Removing a section's last key removes the section too, so no
  // empty shell stays behind.
  if (value.empty()) {
    auto found = extState.find(s);
    if (found == extState.end()) return;
    found->second.erase(UpperAscii(key));
    if (found->second.empty()) extState.erase(found);
    return;
  }
  extState[s][UpperAscii(key)] = value;
}

std::optional<std::string> FakeProject::ExtStateValue(const std::string& section,
                                                      const std::string& key) const {
  auto s = extState.find(UpperAscii(section));
  if (s == extState.end()) return std::nullopt;
  auto k = s->second.find(UpperAscii(key));
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

}  // namespace standin
