/*
 * Builds a show's report from the notes the engines leave, sums it up, and turns it into one line
 * of text and back. BeginReport lays out one entry per setlist item, so an index in a note is also
 * an index into the entries; RecordShowChanges then adds starts, stops and played time until the
 * show ends. At most one play is timed at a time, held in the recorder as an index and the moment
 * it began. Encoding and decoding walk the same two field lists, so the order on the line cannot
 * differ between them.
 */
#include "show/show_report.h"

#include <charconv>
#include <system_error>

#include "show/set_plan.h"

namespace {

double SecondsBetween(std::int64_t fromMs, std::int64_t toMs) {
  return static_cast<double>(toMs - fromMs) / 1000.0;
}

// The recorder's -1 for "nothing playing" comes through here as null, so callers need no check of
// their own.
ReportEntry* EntryAt(ShowRecorder& recorder, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= recorder.report.entries.size()) return nullptr;
  return &recorder.report.entries[static_cast<std::size_t>(index)];
}

// The play being timed ends at `nowMs`.
void ClosePlay(ShowRecorder& recorder, std::int64_t nowMs) {
  if (ReportEntry* entry = EntryAt(recorder, recorder.playing))
    entry->playedSeconds += SecondsBetween(recorder.playingSinceMs, nowMs);
  // Clearing the index makes a second close add nothing, so a stop followed by the end of the show
  // counts the time once.
  recorder.playing = -1;
}

// An index outside the entries returns before the running play is closed, so that play goes on
// being timed.
void Started(ShowRecorder& recorder, int index, std::int64_t nowMs) {
  ReportEntry* entry = EntryAt(recorder, index);
  if (entry == nullptr) return;
  ClosePlay(recorder, nowMs);
  // Only the first start fixes the times and the delay; later ones just raise the count. A song
  // planned at 180 s and started 185.5 s into the show has a delay of 5.5, and one started at 178
  // s has -2.
  if (entry->starts++ == 0) {
    entry->startWallMs = nowMs;
    entry->startShowSeconds = SecondsBetween(recorder.report.startWallMs, nowMs);
    entry->delaySeconds = entry->startShowSeconds - entry->plannedStart;
  }
  recorder.playing = index;
  recorder.playingSinceMs = nowMs;
}

// A hand-over taken back before it landed: the song left plays on, the one handed to never started.
void Left(ShowRecorder& recorder, int index) {
  if (recorder.playing == index || EntryAt(recorder, index) == nullptr) return;
  if (ReportEntry* aborted = EntryAt(recorder, recorder.playing)) {
    // Takes back the start that Started counted at the hand-over. If it was the only one, its
    // times are cleared too, so that a later real start is again a first start.
    if (--aborted->starts == 0) {
      aborted->startWallMs = 0;
      aborted->startShowSeconds = 0.0;
      aborted->delaySeconds = 0.0;
    }
  }
  // playingSinceMs stays at the hand-over, where the play of the song left was closed, so no time
  // is lost. Handed over at 60000 ms and taken back at 61000 ms, that song has its time up to
  // 60000 and is timed on from there.
  recorder.playing = index;
}

// --- The stored line ---

// Names are kept whole: the characters the line uses to separate its fields, and line breaks, are
// written as %XX.
std::string Escape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Unsigned, because a signed char would make bytes from 0x80 up negative: they would pass the
    // < 0x20 test and give a bad index into kHex. As it is, UTF-8 names go through unchanged.
    const auto u = static_cast<unsigned char>(c);
    // The percent sign has to be escaped as well, or a name that holds "%2C" would come back with
    // a comma.
    if (c == '%' || c == ',' || c == ';' || c == '|' || c == '"' || c == '\'' || c == '`' || u < 0x20) {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Takes upper-case digits only, which is what Escape writes; -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// On false, `out` holds the part read so far and must not be used.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: in "ab%2" the sign is at 2, 2 + 2 reaches the size of 4, and the
    // text is refused.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Gives one part more than there are separators, empty ones included: "a,,b" gives three parts,
// and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

template <typename T>
void Put(std::string& out, T value) {
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// Milliseconds are what the recorder reads; three places keep them.
void PutSeconds(std::string& out, double value) {
  // Large enough for any finite double in this form: up to 309 digits before the point, plus sign,
  // point and three decimals.
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  out.append(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

// The whole text must be the number: an empty text, "12x" or " 12" fails. Like to_chars,
// from_chars ignores the locale, so a stored line reads the same on every system.
template <typename T>
bool ReadField(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

bool ReadField(const std::string& text, bool& value) {
  int number = 0;
  if (!ReadField(text, number)) return false;
  value = number != 0;
  return true;
}

// For bool and string fields these plain overloads win over the template, so FieldReader can call
// ReadField for every type alike.
bool ReadField(const std::string& text, std::string& name) { return Unescape(text, name); }

// Stands first on the line and is compared on reading. A change to the field lists below needs a
// new value here, or lines already stored would be refused or read into the wrong fields.
constexpr const char* kFormat = "R1";

// The stored fields, in their order on the line: the one list both writing and reading follow.
// `visit` is called with each field (const for writing).
template <typename Report, typename Visit>
void EachHeadField(Report& report, Visit&& visit) {
  visit(report.startWallMs);
  visit(report.endWallMs);
  visit(report.durationSeconds);
}

template <typename Entry, typename Visit>
void EachEntryField(Entry& e, Visit&& visit) {
  visit(e.regionId);
  visit(e.isPause);
  visit(e.plannedLength);
  visit(e.plannedStart);
  visit(e.starts);
  visit(e.startWallMs);
  visit(e.startShowSeconds);
  visit(e.delaySeconds);
  visit(e.playedSeconds);
  visit(e.stops);
  visit(e.missing);
  visit(e.name);
}

// Writes fields one after the other, `separator` between them; doubles are seconds.
class FieldWriter {
 public:
  FieldWriter(std::string& out, char separator) : out(out), separator(separator) {}
  void operator()(int value) { Put(Next(), value); }
  void operator()(std::int64_t value) { Put(Next(), value); }
  void operator()(bool value) { Put(Next(), value ? 1 : 0); }
  void operator()(double seconds) { PutSeconds(Next(), seconds); }
  void operator()(const std::string& name) { Next() += Escape(name); }

 private:
  // The line, with the separator written before every field but the first.
  std::string& Next() {
    // The flag belongs to the writer, so each entry needs a fresh one; a reused writer would put a
    // comma before the next entry's first field.
    if (!first) out += separator;
    first = false;
    return out;
  }
  std::string& out;
  const char separator;
  bool first = true;
};

// Reads fields in the same order from the texts fields[first] to fields[end - 1]; Complete() when
// every one was read and no text was left over.
class FieldReader {
 public:
  FieldReader(const std::vector<std::string>& fields, std::size_t first, std::size_t end)
      : fields(fields), next(first), end(end) {}
  template <typename T>
  void operator()(T& value) {
    // The bound is tested before fields[next] is touched, and after one failure nothing more is
    // read. `next` still advances, so too few fields and too many both fail Complete().
    ok = ok && next < end && ReadField(fields[next], value);
    ++next;
  }
  bool Complete() const { return ok && next == end; }

 private:
  const std::vector<std::string>& fields;
  std::size_t next;
  const std::size_t end;
  bool ok = true;
};

}  // namespace

// `index` must be a valid entry. With starts of 1, 0, 1, 0 the outcomes are Played, PassedOver,
// Played, NotReached: only a later start makes an unplayed song passed over.
EntryOutcome OutcomeOf(const ShowReport& report, std::size_t index) {
  const ReportEntry& entry = report.entries[index];
  if (entry.isPause) return EntryOutcome::Pause;
  if (entry.starts > 0) return EntryOutcome::Played;
  for (std::size_t later = index + 1; later < report.entries.size(); ++later)
    if (report.entries[later].starts > 0) return EntryOutcome::PassedOver;
  return EntryOutcome::NotReached;
}

int Replays(const ReportEntry& entry) { return entry.starts > 1 ? entry.starts - 1 : 0; }

ReportSummary Summarise(const ShowReport& report) {
  ReportSummary summary;
  summary.setSeconds = SecondsBetween(report.startWallMs, report.endWallMs);
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    const ReportEntry& entry = report.entries[i];
    if (entry.isPause) continue;
    ++summary.songsPlanned;
    summary.plannedSeconds += entry.plannedLength;
    if (entry.starts == 0) continue;
    ++summary.songsPlayed;
    // Strictly greater than a value that begins at 0: early and punctual songs never count, and of
    // equal delays the first is kept.
    if (entry.delaySeconds > summary.largestDelaySeconds) {
      summary.largestDelaySeconds = entry.delaySeconds;
      summary.largestDelayEntry = static_cast<int>(i);
    }
  }
  return summary;
}

void BeginReport(ShowRecorder& recorder, const Setlist& setlist, const std::vector<Region>& regions,
                 std::int64_t startWallMs, double durationSeconds) {
  // Also drops a play still being timed, whose index belonged to the old entries.
  recorder = ShowRecorder{};
  recorder.recording = true;
  recorder.report.startWallMs = startWallMs;
  recorder.report.durationSeconds = durationSeconds;
  const std::vector<double> lengths = PlannedLengths(setlist, regions);
  const std::vector<double> starts = PlannedStarts(lengths);
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    const SetlistItem& item = setlist.items[i];
    ReportEntry entry;
    entry.regionId = item.isPause ? -1 : item.regionId;
    entry.isPause = item.isPause;
    // A song whose region is not found keeps an empty name but still gets its entry, so that the
    // indexes stay in step with the setlist.
    if (const Region* region = item.isPause ? nullptr : FindRegionIn(regions, item.regionId))
      entry.name = region->name;
    entry.plannedLength = lengths[i];
    entry.plannedStart = starts[i];
    recorder.report.entries.push_back(std::move(entry));
  }
}

// All notes of one call get the same time, so the times are as fine as the caller's interval. Once
// the show has ended, notes are ignored until BeginReport.
bool RecordShowChanges(ShowRecorder& recorder, const ShowChanges& changes, std::int64_t nowWallMs) {
  if (!recorder.recording) return false;
  for (const ShowChange& change : changes) {
    switch (change.kind) {
      case ShowChangeKind::SongStarted:
      // A seek counts as a start even within the song already playing: its play is closed, a new
      // one begins and `starts` goes up.
      case ShowChangeKind::SongSought:
        Started(recorder, change.index, nowWallMs);
        break;
      case ShowChangeKind::SongFinished:
        // After a hand-over the next song may already be the one timed; a finish noted for the
        // earlier song must not close it.
        if (recorder.playing == change.index) ClosePlay(recorder, nowWallMs);
        break;
      case ShowChangeKind::SongLeft:
        Left(recorder, change.index);
        break;
      case ShowChangeKind::OfferReplay:
        // The stop goes to the entry being timed, not to the note's index; with none being timed
        // it is not counted.
        if (ReportEntry* entry = EntryAt(recorder, recorder.playing)) {
          ++entry->stops;
          ClosePlay(recorder, nowWallMs);
        }
        break;
      case ShowChangeKind::Refused:
      case ShowChangeKind::PassedOver:
        if (ReportEntry* entry = EntryAt(recorder, change.index)) entry->missing = true;
        break;
      case ShowChangeKind::ShowEnded:
        ClosePlay(recorder, nowWallMs);
        recorder.report.endWallMs = nowWallMs;
        recorder.recording = false;
        // Notes after the end in the same call are not read.
        return true;
      case ShowChangeKind::OfferNext:
      case ShowChangeKind::ShowStarted:
        break;
    }
  }
  return false;
}

// The line is the format, three head fields and the entry list, parted by '|'; entries are parted
// by ';' and their fields by ','.
std::string EncodeReport(const ShowReport& report) {
  std::string out = kFormat;
  out += '|';
  EachHeadField(report, FieldWriter(out, '|'));
  out += '|';
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    if (i > 0) out += ';';
    EachEntryField(report.entries[i], FieldWriter(out, ','));
  }
  return out;
}

// Reads into a local report first, so `report` is untouched when the text is refused.
bool DecodeReport(const std::string& text, ShowReport& report) {
  // The format, the head's fields, then the entries.
  const std::vector<std::string> parts = Split(text, '|');
  ShowReport read;
  if (parts.size() != 5 || parts[0] != kFormat) return false;
  // Parts 1 to 3 are the head. The reader is a named object because Complete() is asked after the
  // visit, which works on it by reference.
  FieldReader head(parts, 1, 4);
  EachHeadField(read, head);
  if (!head.Complete()) return false;
  // A report without entries ends in an empty part, which Split would turn into one empty entry
  // that fails to read.
  if (!parts[4].empty()) {
    for (const std::string& entryText : Split(parts[4], ';')) {
      const std::vector<std::string> fields = Split(entryText, ',');
      ReportEntry e;
      FieldReader reader(fields, 0, fields.size());
      EachEntryField(e, reader);
      if (!reader.Complete() || e.starts < 0 || e.stops < 0) return false;
      read.entries.push_back(std::move(e));
    }
  }
  report = std::move(read);
  return true;
}
