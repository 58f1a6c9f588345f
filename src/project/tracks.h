// The project's tracks as rows for the sound-check page and the phones, with folder indentation.
#pragma once

#include <string>
#include <vector>

struct BackingTrackRow {
  std::string name;
  bool muted = false;
  bool soloed = false;
  int trackIndex = 0;
  int folderDepth = 0;
  int indentLevel = 0;

  bool operator==(const BackingTrackRow& o) const {
    return name == o.name && muted == o.muted && soloed == o.soloed && trackIndex == o.trackIndex &&
           folderDepth == o.folderDepth && indentLevel == o.indentLevel;
  }
  bool operator!=(const BackingTrackRow& o) const { return !(*this == o); }
};

std::vector<BackingTrackRow> ListTrackRows();
bool SetTrackMute(int trackIndex, bool muted);
bool SetTrackSolo(int trackIndex, bool soloed);
