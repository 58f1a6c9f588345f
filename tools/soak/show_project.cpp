#include "tools/soak/show_project.h"

#include <string>

#include "show/setlist.h"
#include "support/stored_setlist.h"

namespace {

// Names as bands write them: accents, quotes, a backslash, a tab.
const char* const kSongNames[] = {"Opener", "Café del Mar", "The \"Slow\" One", "Back\\Slash",
                                  "Nº 5",   "Überlänge",    "Tab\there",        "Encore"};
const char* const kSectionNames[] = {"Intro", "Verse", "Pre-Chorus", "Chorus", "Bridge", "Solo", "Outro"};

}  // namespace

standin::FakeProject MakeShowProject(const ShowProjectSize& size) {
  standin::FakeProject p;
  p.path = "/shows/soak tour/Soak Show.RPP";
  p.tempo.SetBase(120.0, 4, 4);
  // Songs of 24 to 46 seconds, so a run of minutes sees many ends and hand-overs.
  double start = 0.0;
  for (int n = 1; n <= size.regions; ++n) {
    const double length = 24.0 + 2.0 * (n % 12);
    p.AddRegion(n, std::string(kSongNames[n % 8]) + " " + std::to_string(n), start, start + length,
                n % 3 == 0 ? (0x1000000 | (n * 2654435761u & 0xFFFFFF)) : 0);
    if (n % 10 == 0) p.tempo.AddPoint({start, 90.0 + n % 60, n % 20 == 0 ? 3 : 4, 4});
    start += length + 2.0;
  }
  // Sections spread over the songs in timeline order.
  const double end = start;
  for (int m = 1; m <= size.markers; ++m)
    p.AddMarker(m, kSectionNames[m % 7], end * (m - 0.5) / size.markers, m % 5 == 0 ? 0x1FF0000 : 0);
  // Folders of eight: a bus, six members, and one that closes the folder.
  for (int t = 0; t < size.tracks; ++t) {
    const int inFolder = t % 8;
    const int depth = inFolder == 0 ? 1 : (inFolder == 7 || t == size.tracks - 1 ? -1 : 0);
    p.AddTrack((inFolder == 0 ? "Bus " : "Track ") + std::to_string(t + 1), depth, t % 11 == 0,
               t % 17 == 0 ? 1 : 0);
  }
  // A setlist to start the show with: songs, a pause, auto-start pairs.
  Setlist setlist;
  for (int n = 1; n <= 24 && n <= size.regions; ++n) {
    AddSong(setlist, n * 7 % size.regions + 1);
    if (n == 12) AddPause(setlist);
  }
  for (int i = 1; i < static_cast<int>(setlist.items.size()); i += 3) ToggleAutoStart(setlist, i);
  StoreSetlist(p, setlist, 5400.0);
  return p;
}
