#include "show/persistence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/product_names.h"
#include "project/ext_state.h"

namespace {

constexpr const char* kSection = GIGBOLT_NAME;

// Sizes of the read buffers handed to the host; every value this module writes fits well inside.
constexpr int kNumberBufferSize = 64;
constexpr int kFlagBufferSize = 32;
constexpr int kDurationBufferSize = 128;
// Every setlist index with its comma: "499," is 4 bytes.
constexpr int kPlayedBufferSize = kMaxSetlistItems * 4 + 1;

// The host process may run under any C locale, so numbers never go through printf or strtod.
template <typename T>
std::string FormatInteger(T value) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

// Fixed notation with `decimals` places, as "%f" (6) and "%.3f" give it. The buffer holds any double,
// so a stored duration is never cut short.
std::string FormatFixed(double value, int decimals) {
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buffer, r.ptr);
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading white space and a '+' sign are accepted, as the C library's readers do.
const char* SkipToNumber(const char* text) {
  while (IsCSpace(*text)) ++text;
  if (*text == '+' && text[1] != '-') ++text;
  return text;
}

// A decimal integer at the start of the text; false when there is none or it does not fit an int.
bool ReadInteger(const char* text, int& value) {
  const char* first = SkipToNumber(text);
  const char* last = first;
  while (*last != '\0') ++last;
  return std::from_chars(first, last, value).ec == std::errc();
}

// As ReadInteger, with 0 for a text that does not read.
int ParseInteger(const char* text) {
  int value = 0;
  return ReadInteger(text, value) ? value : 0;
}

// A decimal floating-point number at the start of the text; false when not even one character reads.
bool ParseDouble(const char* text, double& value) {
  const char* first = SkipToNumber(text);
  const char* last = first;
  while (*last != '\0') ++last;
  return std::from_chars(first, last, value, std::chars_format::general).ec == std::errc();
}

// True when the key exists; `value` then holds its text (never more than size - 1 bytes).
template <std::size_t N>
bool ReadKey(const char* key, char (&value)[N]) {
  return ReadProjectExtState(kSection, key, value, static_cast<int>(N));
}

bool WriteKey(const char* key, const std::string& value) {
  WriteProjectExtState(kSection, key, value.c_str());
  return true;
}

std::string ItemKey(std::size_t index, const char* field) {
  return "Setlist.Item." + FormatInteger(index) + "." + field;
}

// How many entries the stored count lets the reader look at. A count that does not read (text, a
// number beyond an int, a negative one) gives no length, so the entries present are read; no more than
// an edit could ever have made are read either way, so a doctored project cannot blow up the list,
// every save of it and every state line.
int EntriesToLookAt(const char* countText) {
  int count = 0;
  if (ReadInteger(countText, count) && count >= 0) return std::min(count, kMaxSetlistItems);
  return kMaxSetlistItems;
}

// Reads the stored entries into `setlist`, in order, losing as few as it can: the band's running order
// is saved again at the next edit, so whatever is dropped here is gone for good. Up to a count that
// reads, an entry without a region number or whose song number does not read is skipped and the rest
// are read (keys beyond an earlier, longer list stay stored, so the count is obeyed where it reads);
// without one, the first entry without a region number ends the list. False only when no list is
// stored at all.
bool ReadStoredItems(Setlist& setlist) {
  char text[kNumberBufferSize];
  if (!ReadKey("Setlist.Count", text)) return false;
  int count = 0;
  const bool counted = ReadInteger(text, count) && count >= 0;
  const int limit = EntriesToLookAt(text);
  for (int i = 0; i < limit; ++i) {
    const std::size_t index = static_cast<std::size_t>(i);
    char regionText[kNumberBufferSize];
    if (!ReadKey(ItemKey(index, "RegionID").c_str(), regionText)) {
      if (counted) continue;
      break;
    }
    char typeText[kFlagBufferSize];
    const bool isPause =
        ReadKey(ItemKey(index, "Type").c_str(), typeText) && std::string(typeText) == "PAUSE";
    char autoText[kFlagBufferSize];
    const bool autoStart =
        ReadKey(ItemKey(index, "AutoStart").c_str(), autoText) && ParseInteger(autoText) != 0;
    SetlistItem item;
    if (isPause) {
      item = SetlistItem{-1, true, false};
    } else {
      if (!ReadInteger(regionText, item.regionId)) continue;
      item.autoStart = autoStart;
      // 0 is a region number like any other.
      if (item.regionId < 0) continue;
    }
    setlist.items.push_back(item);
  }
  return true;
}

void EmptySetlist(Setlist& setlist) {
  setlist.items.clear();
  setlist.currentIndex = -1;
}

}  // namespace

bool SaveSetlist(const Setlist& setlist) {
  WriteKey("Setlist.Count", FormatInteger(setlist.items.size()));
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    const SetlistItem& item = setlist.items[i];
    WriteKey(ItemKey(i, "RegionID").c_str(), FormatInteger(item.regionId));
    WriteKey(ItemKey(i, "Type").c_str(), item.isPause ? "PAUSE" : "SONG");
    WriteKey(ItemKey(i, "AutoStart").c_str(), item.autoStart ? "1" : "0");
  }
  return true;
}

// A song whose region is not in the project (deleted or renumbered) is kept: the rest of the module
// shows it, skips it in playback and counts no time for it, and dropping it would let the next save
// overwrite the band's running order.
bool LoadSetlist(Setlist& setlist) {
  EmptySetlist(setlist);
  if (!ReadStoredItems(setlist)) {
    EmptySetlist(setlist);
    return false;
  }
  NormaliseAutoStart(setlist);
  setlist.currentIndex = setlist.items.empty() ? -1 : 0;
  return true;
}

std::string PlayedText(const std::set<int>& played) {
  std::string text;
  for (int index : played) {
    if (!text.empty()) text += ',';
    text += FormatInteger(index);
  }
  return text;
}

double StoredShowDuration() {
  char text[kDurationBufferSize];
  double seconds = 0.0;
  // Infinite values are refused with the rest: the clock's arithmetic needs a finite length.
  if (ReadKey("show_duration", text) && ParseDouble(text, seconds) && seconds > 0.0 && std::isfinite(seconds))
    return seconds;
  return kDefaultShowDurationSeconds;
}

// A status that does not read is PREPARED, and a LIVE show needs a start to count from.
void LoadStoredShow(ShowClock& clock, Setlist& setlist) {
  char text[kNumberBufferSize];
  const std::string status = ReadKey("show_status", text) ? text : "";
  long long start = 0;
  long long finish = 0;
  int current = -1;
  if (ReadKey("show_start", text)) {
    const char* first = SkipToNumber(text);
    std::from_chars(first, first + std::char_traits<char>::length(first), start);
  }
  if (ReadKey("show_finish", text)) {
    const char* first = SkipToNumber(text);
    std::from_chars(first, first + std::char_traits<char>::length(first), finish);
  }
  if (ReadKey("show_current", text)) ReadInteger(text, current);
  const bool live = status == "LIVE" && start > 0;
  const bool finished = status == "FINISHED" && start > 0 && finish >= start;
  if ((!live && !finished) || !IsValidIndex(setlist, current)) return;
  clock.status = live ? ShowStatus::LIVE : ShowStatus::FINISHED;
  clock.startMs = start;
  clock.finishMs = finished ? finish : 0;
  if (finished) clock.elapsedSeconds = static_cast<double>(finish - start) / 1000.0;
  clock.currentIndex = current;
  setlist.currentIndex = current;
}

bool SaveShowState(const ShowClock& clock) {
  bool written = WriteKey("show_status", ShowStatusName(clock.status));
  written = WriteKey("show_start", FormatInteger(static_cast<long long>(clock.startMs))) && written;
  written = WriteKey("show_finish", FormatInteger(static_cast<long long>(clock.finishMs))) && written;
  written = WriteKey("show_current", FormatInteger(clock.currentIndex)) && written;
  written = WriteKey("show_duration", FormatFixed(clock.durationSeconds, 3)) && written;
  return written;
}

void WriteShowProgress(StoredProgress& stored, const StoredProgress& now) {
  if (now.currentIndex == stored.currentIndex && now.played == stored.played) return;
  WriteKey("show_current", FormatInteger(now.currentIndex));
  WriteKey("show_played", now.played);
  stored = now;
}

std::set<int> StoredPlayedMarks(const Setlist& setlist) {
  std::set<int> played;
  char text[kPlayedBufferSize];
  if (!ReadKey("show_played", text)) return played;
  const char* at = text;
  while (*at != '\0') {
    int index = -1;
    const char* end = at;
    while (*end != '\0' && *end != ',') ++end;
    const std::from_chars_result r = std::from_chars(at, end, index);
    if (r.ec == std::errc() && r.ptr == end && IsValidIndex(setlist, index)) played.insert(index);
    at = *end == ',' ? end + 1 : end;
  }
  return played;
}

bool SaveShowDuration(ShowClock& clock, double seconds) {
  if (!(seconds > 0.0)) return false;
  clock.durationSeconds = seconds;
  return WriteKey("show_duration", FormatFixed(seconds, 6));
}
