// A short text form of a setlist for the tests: "3* P 5" is song 3 with auto-start, a pause, song 5.
#pragma once

#include <sstream>
#include <string>

#include "show/setlist.h"

inline Setlist SetlistFrom(const std::string& text, int currentIndex = 0) {
  Setlist setlist;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "P") {
      setlist.items.push_back(SetlistItem{-1, true, false});
    } else {
      const bool autoStart = word.back() == '*';
      if (autoStart) word.pop_back();
      setlist.items.push_back(SetlistItem{std::stoi(word), false, autoStart});
    }
  }
  setlist.currentIndex = setlist.items.empty() ? -1 : currentIndex;
  return setlist;
}

inline std::string Describe(const Setlist& setlist) {
  std::string text;
  for (const SetlistItem& item : setlist.items) {
    if (!text.empty()) text += ' ';
    // A pause carrying a region number or a flag would show as e.g. "P7*".
    const bool cleanPause = item.isPause && item.regionId == -1;
    text += item.isPause ? "P" : std::to_string(item.regionId);
    if (item.isPause && !cleanPause) text += std::to_string(item.regionId);
    if (item.autoStart) text += '*';
  }
  return text;
}
