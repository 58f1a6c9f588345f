// The stand-in's project-file reader on arbitrary text. A project it accepts must survive having its
// extension state written back: the rewritten text reads again, with the same extension state,
// markers, regions and tracks. Otherwise saving a project in the stand-in would lose the setlist. A
// section whose values are as the file had them is written again byte for byte, so it comes back as
// it was read; one written anew comes back as the format can carry it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/fuzz_check.h"
#include "standin/rpp_project.h"

namespace {

bool IsQuote(char c) { return c == '"' || c == '\'' || c == '`'; }

// A section, key or value as the format can carry it: a line break becomes a blank, and a value that must be
// quoted while holding all three quote characters loses its backquotes to apostrophes.
std::string Storable(std::string value) {
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  const bool quoted = !value.empty() && (IsQuote(value.front()) || value.front() == '<' ||
                                         value.find_first_of(" \t") != std::string::npos);
  if (quoted && value.find('"') != std::string::npos && value.find('\'') != std::string::npos &&
      value.find('`') != std::string::npos)
    for (char& c : value)
      if (c == '`') c = '\'';
  return value;
}

bool SameMarkers(const standin::FakeProject& a, const standin::FakeProject& b) {
  if (a.Markers().size() != b.Markers().size()) return false;
  for (std::size_t i = 0; i < a.Markers().size(); ++i) {
    const standin::FakeMarker& x = a.Markers()[i];
    const standin::FakeMarker& y = b.Markers()[i];
    if (x.isRegion != y.isRegion || x.number != y.number || x.name != y.name || x.position != y.position ||
        x.regionEnd != y.regionEnd || x.color != y.color)
      return false;
  }
  return true;
}

bool SameTracks(const standin::FakeProject& a, const standin::FakeProject& b) {
  if (a.TrackCount() != b.TrackCount()) return false;
  for (int i = 0; i < a.TrackCount(); ++i) {
    const standin::FakeTrack& x = a.Track(i);
    const standin::FakeTrack& y = b.Track(i);
    if (x.name != y.name || x.mute != y.mute || x.solo != y.solo || x.folderDepth != y.folderDepth)
      return false;
  }
  return true;
}

// `section` of `state` is `values`.
bool SectionIs(const standin::ExtState& state, const std::string& section,
               const std::map<std::string, std::string>& values) {
  const auto found = state.find(section);
  return found != state.end() && found->second == values;
}

// Every section read back is one of the file's, as it was read or as the format carries it, and every
// section of the file is read back in one of the two forms.
bool SameExtState(const standin::ExtState& reread, const standin::ExtState& read, const standin::ExtState& carried) {
  for (const auto& section : reread)
    if (!SectionIs(read, section.first, section.second) && !SectionIs(carried, section.first, section.second))
      return false;
  for (const auto& section : read) {
    const std::string stored = Storable(section.first);
    if (!SectionIs(reread, section.first, section.second) && !SectionIs(reread, stored, carried.at(stored)))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  standin::FakeProject project;
  std::string error;
  if (!standin::ParseRppProject(text, project, error)) {
    FUZZ_CHECK(!error.empty(), "a refused project without a reason");
    return 0;
  }
  standin::ExtState carried;
  for (const auto& section : project.extState)
    for (const auto& pair : section.second)
      carried[Storable(section.first)][Storable(pair.first)] = Storable(pair.second);

  std::string rewritten;
  FUZZ_CHECK(standin::RewriteExtState(text, project.extState, rewritten, error),
             "an accepted project cannot be rewritten");
  standin::FakeProject reread;
  FUZZ_CHECK(standin::ParseRppProject(rewritten, reread, error), "the rewritten project does not read");
  FUZZ_CHECK(SameExtState(reread.extState, project.extState, carried),
             "the extension state changed on the way through the file");
  FUZZ_CHECK(SameMarkers(project, reread), "markers or regions changed");
  FUZZ_CHECK(SameTracks(project, reread), "tracks changed");
  return 0;
}
