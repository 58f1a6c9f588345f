/*
 * Reads project files as nested chunks of lines and writes them back with new extension state.
 * Walker checks the structure and hands each line to a subclass: ProjectReader fills a
 * FakeProject, and ExtStateLocator notes the byte ranges that a save has to replace. Loading keeps
 * the raw text in fileText, and saving copies that text except for its EXTSTATE chunks, so of the
 * values in memory only extState reaches a file that was loaded.
 */
#include "standin/rpp_project.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "standin/file_io.h"
#include "standin/number_text.h"

namespace standin {

namespace {

constexpr std::size_t kMaxProjectBytes = 64u * 1024u * 1024u;
constexpr const char* kRootChunk = "REAPER_PROJECT";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '"' || c == '\'' || c == '`'; }

// The carriage return of a CRLF line break goes too, so that a closing line compares equal to ">"
// in Walk.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view FirstWord(std::string_view s) {
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  return s.substr(0, end);
}

// The whole token must be an integer in range: "1.5", "12x" and an empty token all fail. "12x"
// still leaves 12 in `value`, so callers must not rely on it after a failure.
bool ParseInt(const std::string& token, int& value) {
  const char* end = token.data() + token.size();
  const auto result = std::from_chars(token.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// One line of the file: its number (1-based), where it starts and ends (with its line break) in the
// text, and its content without surrounding blanks.
struct Line {
  int number = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  // A view into the text being walked, valid only as long as that text is.
  std::string_view text;
};

// Walks the chunk structure and hands each line to the reader with the names of the chunks that
// enclose it (the outermost first). Refuses text that is not one well-formed project chunk.
class Walker {
 public:
  virtual ~Walker() = default;
  // For Open and Close, `enclosing` leaves out the chunk itself; for Content its last name is the
  // chunk the line stands in. Returning false stops the walk, and Fail supplies the message for
  // it.
  virtual bool Open(const Line& line, const std::string& name, const std::vector<std::string>& enclosing) = 0;
  virtual bool Close(const Line& line, const std::vector<std::string>& enclosing) = 0;
  virtual bool Content(const Line& line, const std::vector<std::string>& enclosing) = 0;

  std::string error;

  bool Fail(const Line& line, const std::string& what) {
    error = "line " + std::to_string(line.number) + ": " + what;
    return false;
  }

  // Lines are cut so that their ranges join without gaps: in "<REAPER_PROJECT\n>\n" the first line
  // covers bytes 0 to 16 and the second 16 to 18. The names of the open chunks are kept on a
  // stack, with the line each was opened on for the message about a missing end.
  bool Walk(const std::string& text) {
    std::vector<std::string> stack;
    std::vector<int> openedOn;
    bool rootClosed = false;
    std::size_t at = 0;
    // The mark is skipped, but offsets still count from the start of the text, so they can be used
    // to cut it directly.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;  // a byte-order mark
    int number = 0;
    while (at < text.size()) {
      Line line;
      line.number = ++number;
      line.begin = at;
      std::size_t newline = text.find('\n', at);
      line.end = newline == std::string::npos ? text.size() : newline + 1;
      line.text = Trim(
          std::string_view(text).substr(at, (newline == std::string::npos ? text.size() : newline) - at));
      at = line.end;
      // Blank lines count towards the line number, and they are the only ones allowed after the
      // root has closed.
      if (line.text.empty()) continue;
      if (rootClosed) return Fail(line, "text after the end of the project");
      if (line.text.front() == '<') {
        std::vector<std::string> tokens;
        // Splitting into tokens also unwraps a quoted name: <"MY EXT" opens a chunk called MY EXT.
        if (!SplitRppTokens(std::string(line.text.substr(1)), tokens) || tokens.empty())
          return Fail(line, "a chunk without a name");
        if (stack.empty() && tokens[0] != kRootChunk)
          return Fail(line, "not a project file (no <REAPER_PROJECT)");
        if (!Open(line, tokens[0], stack)) return false;
        stack.push_back(tokens[0]);
        openedOn.push_back(line.number);
      } else if (line.text == ">") {
        if (stack.empty()) return Fail(line, "'>' closes no chunk");
        // The name comes off before Close is called, so Close sees the same `enclosing` that Open
        // saw for this chunk.
        stack.pop_back();
        openedOn.pop_back();
        if (!Close(line, stack)) return false;
        rootClosed = stack.empty();
      } else {
        if (stack.empty()) return Fail(line, "not a project file (no <REAPER_PROJECT)");
        if (!Content(line, stack)) return false;
      }
    }
    if (!stack.empty()) {
      error = "unexpected end of file: <" + stack.back() + " opened on line " +
              std::to_string(openedOn.back()) + " is not closed";
      return false;
    }
    // With nothing left open and no root closed, the text held no line except blank ones.
    if (!rootClosed) {
      error = "empty file: not a project file";
      return false;
    }
    return true;
  }
};

// The depth must match as well as the names, so a line of the same word in a deeper chunk is not
// mistaken for the project's own.
bool Inside(const std::vector<std::string>& enclosing, std::initializer_list<const char*> path) {
  if (enclosing.size() != path.size()) return false;
  std::size_t i = 0;
  for (const char* name : path)
    if (enclosing[i++] != name) return false;
  return true;
}

// Values go into the project as the lines are read, so a refused file leaves it partly filled.
class ProjectReader : public Walker {
 public:
  explicit ProjectReader(FakeProject& project) : p_(project) {}

  bool Open(const Line&, const std::string& name, const std::vector<std::string>& enclosing) override {
    // The track is added when its chunk opens, so that the lines inside can address it as the last
    // one.
    if (name == "TRACK" && Inside(enclosing, {kRootChunk})) p_.AddTrack("");
    if (enclosing.size() == 2 && enclosing[1] == "EXTSTATE" && enclosing[0] == kRootChunk) section_ = name;
    return true;
  }

  bool Close(const Line& line, const std::vector<std::string>& enclosing) override {
    // An empty `enclosing` means the root itself is closing, the first moment at which a region
    // without an end line is certain. The lowest such number is reported.
    if (!enclosing.empty() || openRegions_.empty()) return true;
    return Fail(line, "region " + std::to_string(openRegions_.begin()->first) + " has no end line");
  }

  // Words and chunks not listed here are passed over without an error; they live on in the file
  // text that a save copies.
  bool Content(const Line& line, const std::vector<std::string>& enclosing) override {
    const std::string_view word = FirstWord(line.text);
    if (Inside(enclosing, {kRootChunk})) {
      if (word == "MARKER") return Marker(line);
      if (word == "TEMPO") return Tempo(line);
      if (word == "LOOP") return Loop(line);
      if (word == "SELECTION") return Selection(line);
      return true;
    }
    if (Inside(enclosing, {kRootChunk, "TRACK"})) {
      if (word == "NAME" || word == "ISBUS" || word == "MUTESOLO") return TrackLine(line, word);
      return true;
    }
    if (Inside(enclosing, {kRootChunk, "TEMPOENVEX"}) && word == "PT") return TempoPoint(line);
    // The section's name can be anything, so only the depth and the two outer names are checked.
    if (enclosing.size() == 3 && enclosing[0] == kRootChunk && enclosing[1] == "EXTSTATE")
      return ExtStateLine(line);
    return true;
  }

 private:
  // `atLeast` counts the leading word too, so 5 for MARKER means the word and four fields.
  bool Tokens(const Line& line, std::vector<std::string>& tokens, std::size_t atLeast, const char* what) {
    if (!SplitRppTokens(std::string(line.text), tokens))
      return Fail(line, std::string("unclosed quote in ") + what);
    if (tokens.size() < atLeast) return Fail(line, std::string("too few fields in ") + what);
    return true;
  }

  // A region takes two lines with the same number, the first for its start and the second for its
  // end. "MARKER 2 10.5 Verse 1" followed by "MARKER 2 20 \"\" 1" gives region 2, Verse, from 10.5
  // to 20. The name and color come from the first line. Bit 0 of the flags tells a region from a
  // marker, and the color field may be missing.
  bool Marker(const Line& line) {
    std::vector<std::string> t;
    if (!Tokens(line, t, 5, "MARKER")) return false;
    int number = 0;
    double position = 0.0;
    int flags = 0;
    int color = 0;
    if (!ParseInt(t[1], number) || !ParseNumber(t[2], position) || !ParseInt(t[4], flags) ||
        (t.size() > 5 && !ParseInt(t[5], color)))
      return Fail(line, "a number in MARKER cannot be read");
    if ((flags & 1) == 0) {
      p_.AddMarker(number, t[3], position, color);
      return true;
    }
    auto open = openRegions_.find(number);
    if (open == openRegions_.end()) {
      openRegions_[number] = FakeMarker{true, number, t[3], position, position, color};
      return true;
    }
    const FakeMarker& start = open->second;
    // An end equal to the start is accepted and gives a region of zero length.
    if (position < start.position)
      return Fail(line, "region " + std::to_string(number) + " ends before it starts");
    p_.AddRegion(number, start.name, start.position, position, start.color);
    // `start` refers to this map entry, so it can be erased only after AddRegion has used it. A
    // further line with this number then starts a new region.
    openRegions_.erase(open);
    return true;
  }

  bool Tempo(const Line& line) {
    std::vector<std::string> t;
    if (!Tokens(line, t, 2, "TEMPO")) return false;
    double bpm = 0.0;
    // A missing time signature reads as 4/4.
    int numerator = 4;
    int denominator = 4;
    if (!ParseNumber(t[1], bpm) || bpm < 0.0 || (t.size() > 2 && !ParseInt(t[2], numerator)) ||
        (t.size() > 3 && !ParseInt(t[3], denominator)) || numerator <= 0 || denominator <= 0)
      return Fail(line, "TEMPO cannot be read");
    p_.tempo.SetBase(bpm, numerator, denominator);
    return true;
  }

  bool TempoPoint(const Line& line) {
    std::vector<std::string> t;
    if (!Tokens(line, t, 3, "PT")) return false;
    standin::TempoPoint point;
    int signature = 0;
    int shape = 1;
    if (!ParseNumber(t[1], point.time) || !ParseNumber(t[2], point.bpm) || point.bpm < 0.0 ||
        (t.size() > 4 && !ParseInt(t[4], signature)))
      return Fail(line, "PT cannot be read");
    // Shape 0 ramps to the next point; any other shape, or one that does not read, changes at once.
    point.ramp = t.size() > 3 && ParseInt(t[3], shape) && shape == 0;
    // The time signature is packed into one number, the numerator in the low 16 bits and the
    // denominator above them: 262147 is 4 * 65536 + 3, so 3/4. A missing field or 0 leaves the
    // point's own defaults.
    if (signature > 0) {
      point.numerator = signature & 0xFFFF;
      point.denominator = signature >> 16;
    }
    p_.tempo.AddPoint(point);
    return true;
  }

  bool Loop(const Line& line) {
    std::vector<std::string> t;
    int on = 0;
    if (!Tokens(line, t, 2, "LOOP")) return false;
    if (!ParseInt(t[1], on)) return Fail(line, "LOOP cannot be read");
    p_.transport.SetRepeat(on != 0);
    return true;
  }

  bool Selection(const Line& line) {
    std::vector<std::string> t;
    double start = 0.0;
    double end = 0.0;
    if (!Tokens(line, t, 3, "SELECTION")) return false;
    if (!ParseNumber(t[1], start) || !ParseNumber(t[2], end)) return Fail(line, "SELECTION cannot be read");
    p_.transport.SetSelection(start, end);
    return true;
  }

  bool TrackLine(const Line& line, std::string_view word) {
    std::vector<std::string> t;
    if (!Tokens(line, t, 2, "a track line")) return false;
    // Content calls this only inside a TRACK chunk, whose opening has added a track, so there is a
    // last one and it is the right one.
    FakeTrack& track = p_.Track(p_.TrackCount() - 1);
    if (word == "NAME") {
      track.name = t[1];
      return true;
    }
    int a = 0;
    int b = 0;
    // NAME needs just one field, so the second is demanded only here. Both must be readable even
    // though ISBUS keeps only the second.
    if (t.size() < 3 || !ParseInt(t[1], a) || !ParseInt(t[2], b))
      return Fail(line, std::string(word) + " cannot be read");
    if (word == "ISBUS") {
      track.folderDepth = b;
    } else {
      track.mute = a != 0;
      track.solo = b;
    }
    return true;
  }

  bool ExtStateLine(const Line& line) {
    std::vector<std::string> t;
    if (!Tokens(line, t, 1, "extension state")) return false;
    std::string value;
    // An unquoted value with blanks arrives as several tokens and is joined again with single
    // spaces. A key alone gives an empty value, which SetExtState takes as a deletion.
    for (std::size_t i = 1; i < t.size(); ++i) value += (i > 1 ? " " : "") + t[i];
    p_.SetExtState(section_, t[0], value);
    return true;
  }

  FakeProject& p_;
  std::string section_;
  // Regions whose start line was read but not yet their end line, by number.
  std::map<int, FakeMarker> openRegions_;
};

// Finds the root chunk's extension-state chunks, each section's lines in them, and the line that
// closes the root.
class ExtStateLocator : public Walker {
 public:
  struct Range {
    std::size_t begin;
    std::size_t end;
  };
  // In file order and without overlap, since these chunks stand directly in the root;
  // RewriteExtState relies on that to copy the text between them.
  std::vector<Range> extStates;
  std::map<std::string, Range> sections;  // by upper-case name; a name found twice is left out
  // The offset of the closing line's start, which is where the new extension state goes in.
  std::size_t rootClose = 0;

  bool Open(const Line& line, const std::string& name, const std::vector<std::string>& enclosing) override {
    if (name == "EXTSTATE" && Inside(enclosing, {kRootChunk})) openedAt_ = line.begin;
    if (Inside(enclosing, {kRootChunk, "EXTSTATE"})) {
      sectionOpenedAt_ = line.begin;
      section_ = UpperAscii(name);
    }
    return true;
  }
  bool Close(const Line& line, const std::vector<std::string>& enclosing) override {
    if (enclosing.empty()) rootClose = line.begin;
    // Other chunks in the root close here as well; openedAt_ is set only while an EXTSTATE chunk
    // is open.
    if (Inside(enclosing, {kRootChunk}) && openedAt_ != kNone) {
      extStates.push_back(Range{openedAt_, line.end});
      openedAt_ = kNone;
    }
    if (Inside(enclosing, {kRootChunk, "EXTSTATE"}) && sectionOpenedAt_ != kNone) {
      // seen_ remembers a name even after its range was erased, so a third section of the same
      // name is left out like the first two.
      if (!seen_.insert(section_).second)
        sections.erase(section_);
      else
        sections[section_] = Range{sectionOpenedAt_, line.end};
      sectionOpenedAt_ = kNone;
    }
    return true;
  }
  bool Content(const Line&, const std::vector<std::string>&) override { return true; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t openedAt_ = kNone;
  std::size_t sectionOpenedAt_ = kNone;
  std::string section_;
  std::set<std::string> seen_;
};

// A section's values without the empty ones, which are not written.
std::map<std::string, std::string> WrittenValues(const std::map<std::string, std::string>& values) {
  // Dropping empty values lets a key that is empty in memory compare equal to one the file does
  // not have.
  std::map<std::string, std::string> written;
  for (const auto& pair : values)
    if (!pair.second.empty()) written.insert(pair);
  return written;
}

// `kept`: the text of sections whose values are as the file has them, written again as they stand.
std::string ExtStateChunk(const ExtState& state, const std::string& newline,
                          const std::map<std::string, std::string>& kept = {}) {
  std::string sections;
  for (const auto& section : state) {
    const auto same = kept.find(UpperAscii(section.first));
    if (same != kept.end()) {
      // The kept text already has its own indentation, end line and line breaks.
      sections += same->second;
      continue;
    }
    std::string lines;
    for (const auto& pair : section.second)
      if (!pair.second.empty())
        lines +=
            "      " + QuoteRppToken(UpperAscii(pair.first)) + " " + QuoteRppToken(pair.second) + newline;
    // A section without a value to write is dropped whole, and with no sections left there is no
    // EXTSTATE chunk either.
    if (!lines.empty())
      sections += "    <" + QuoteRppToken(UpperAscii(section.first)) + newline + lines + "    >" + newline;
  }
  if (sections.empty()) return std::string();
  return "  <EXTSTATE" + newline + sections + "  >" + newline;
}

// A project that was not loaded has no text to copy, so this supplies the smallest root chunk that
// Walk accepts, with the base tempo in it.
std::string MinimalProjectText(const FakeProject& project) {
  return std::string("<REAPER_PROJECT 0.1 \"gigbolt-standin\" 0\n  TEMPO ") +
         NumberText(project.tempo.BaseBpm()) + " " + std::to_string(project.tempo.BaseNumerator()) + " " +
         std::to_string(project.tempo.BaseDenominator()) + "\n>\n";
}

}  // namespace

// A quoted token runs to the next quote of the same kind, with no escapes, and "" gives an empty
// token. A quote inside a bare token is an ordinary character, so it's stays one token. An empty
// line succeeds with no tokens; an unclosed quote fails.
bool SplitRppTokens(const std::string& line, std::vector<std::string>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i]) || line[i] == '\r') {
      ++i;
      continue;
    }
    if (IsQuote(line[i])) {
      const std::size_t close = line.find(line[i], i + 1);
      if (close == std::string::npos) return false;
      tokens.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '\r') ++end;
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// The first kind of quote that does not occur in the text is used: say "hi" becomes 'say "hi"',
// while it's needs none because its quote is not at the front. Line breaks turn into spaces, since
// a token must stay on its line, so such a text does not read back the same.
std::string QuoteRppToken(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  if (t.empty()) return "\"\"";
  // A bare token starting with '<' would open a chunk when it starts a line.
  const bool needsQuotes =
      IsQuote(t.front()) || t.front() == '<' || t.find_first_of(" \t") != std::string::npos;
  if (!needsQuotes) return t;
  for (char quote : {'"', '\'', '`'})
    if (t.find(quote) == std::string::npos) return quote + t + quote;
  // All three quote characters inside: the format cannot carry them all, so backquotes give way.
  for (char& c : t)
    if (c == '`') c = '\'';
  return '`' + t + '`';
}

bool ParseRppProject(const std::string& text, FakeProject& out, std::string& error) {
  ProjectReader reader(out);
  if (!reader.Walk(text)) {
    error = reader.error;
    return false;
  }
  return true;
}

// `out` is replaced only at the end, so a file that cannot be read or parsed leaves the caller's
// project as it was.
bool LoadRppFile(const std::string& path, FakeProject& out, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, kMaxProjectBytes, text, error)) return false;
  FakeProject project;
  if (!ParseRppProject(text, project, error)) return false;
  project.path = path;
  // The text is moved only after parsing, which still reads from it.
  project.fileText = std::move(text);
  out = std::move(project);
  return true;
}

bool RewriteExtState(const std::string& text, const ExtState& state, std::string& out, std::string& error) {
  ExtStateLocator locator;
  if (!locator.Walk(text)) {
    error = locator.error;
    return false;
  }
  // One CRLF anywhere in the file is enough for the new lines to use it.
  const std::string newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  // Sections nobody changed (another extension's, say) keep their bytes as the file has them.
  std::map<std::string, std::string> kept;
  FakeProject asRead;
  std::string unread;
  // This reads more strictly than the locator. If it refuses the text, nothing is kept and the
  // sections are all written afresh from `state`.
  if (ParseRppProject(text, asRead, unread)) {
    for (const auto& [name, range] : locator.sections) {
      const auto now = state.find(name);
      const auto before = asRead.extState.find(name);
      // A section keeps its bytes when its values in memory and in the file match, empty ones
      // aside. One with nothing to write is not kept, or its old text would come back.
      if (now != state.end() && before != asRead.extState.end() && !WrittenValues(now->second).empty() &&
          WrittenValues(now->second) == WrittenValues(before->second))
        kept[name] = text.substr(range.begin, range.end - range.begin);
    }
  }
  // `text` is still needed below, so `out` must not be the same string.
  out.clear();
  std::size_t at = 0;
  // With one old chunk at 40 to 90 and the root's closing line at 120, this copies 0 to 40 and the
  // next append 90 to 120; the new chunk and the closing line follow. Several old chunks merge
  // into one.
  for (const ExtStateLocator::Range& range : locator.extStates) {
    out.append(text, at, range.begin - at);
    at = range.end;
  }
  out.append(text, at, locator.rootClose - at);
  out += ExtStateChunk(state, newline, kept);
  out.append(text, locator.rootClose, std::string::npos);
  return true;
}

// The new text is complete before the file is touched, so a structure the locator refuses leaves
// the file alone. fileText keeps the loaded text, and a later save starts from it again, which
// works because the whole extension state is written each time.
bool SaveRppFile(const std::string& path, const FakeProject& project, std::string& error) {
  std::string text;
  if (!RewriteExtState(project.fileText.empty() ? MinimalProjectText(project) : project.fileText,
                       project.extState, text, error))
    return false;
  return ReplaceWholeFile(path, text, error);
}

}  // namespace standin
