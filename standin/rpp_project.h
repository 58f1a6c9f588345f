// Reading a project file (.RPP) into the stand-in host's project model, and writing its extension
// state back into the file without disturbing the rest of it.
//
// Read: MARKER lines (a region is two lines with the same number: start with name and colour, then
// end), <TRACK chunks (NAME, ISBUS folder depth, MUTESOLO), TEMPO and the <TEMPOENVEX PT points
// (every point an instant change), LOOP (repeat) and SELECTION (time selection), and the
// <EXTSTATE/<SECTION key/value lines. Everything else is kept only as text.
// Written: the root chunk's <EXTSTATE chunk, sections and keys in upper case and sorted, values with
// blanks quoted, empty values left out. A line break inside a value becomes a blank, since a line
// cannot hold one.
#pragma once

#include <string>
#include <vector>

#include "standin/fake_host.h"

namespace standin {

// Parses project text. On refusal `error` says what is wrong and on which line; `out` is then
// unspecified.
bool ParseRppProject(const std::string& text, FakeProject& out, std::string& error);
// Reads the file at `path` (UTF-8); the project's path and file text are set from it.
bool LoadRppFile(const std::string& path, FakeProject& out, std::string& error);

// `text` with its root chunk's extension state replaced by `state`.
bool RewriteExtState(const std::string& text, const ExtState& state, std::string& out, std::string& error);
// Writes `project` to `path`: the text it was read from with its extension state rewritten, or, for
// a project never read from a file, a minimal project holding its tempo and extension state.
bool SaveRppFile(const std::string& path, const FakeProject& project, std::string& error);

// The file format's tokens: blanks separate them; a token with blanks, or starting with a quote or
// '<', is quoted with ", or with ' or a backquote when it holds a ". False when a quote is not closed.
bool SplitRppTokens(const std::string& line, std::vector<std::string>& tokens);
std::string QuoteRppToken(const std::string& text);

}  // namespace standin
