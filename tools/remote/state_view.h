// What `watch` shows of a state line: the show's status, the current and next song, the clock.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace remote_tool {

struct StateView {
  std::string projectName;
  std::string status;     // "SHOW READY", "PLAYING", "STOPPED" or "SHOW FINISHED", as the window says
  int currentNumber = 0;  // 1-based position of the current item, 0 when the setlist is empty
  int itemCount = 0;
  std::string current = "-";  // the current item's name ("PAUSE" for a pause)
  std::string section;        // the current marker's name, when the module sends one
  std::string next = "-";     // the next song after the current item
  bool pauseBeforeNext = false;
  std::string clock;      // elapsed show time
  std::string remaining;  // remaining set time
  std::string delay;      // empty while the show is on time
};

// True for an object whose type is "STATE".
bool IsStateMessage(const nlohmann::json& message);

// The line that asks the module for the compact messages (LIST, NOW) instead of state lines.
std::string CompactStateRequest();
// Takes one compact message into `state`, which keeps the shape of a state line (a NOW's
// "practise.rate" is member "rate" of "practise"; the markers list is "practise"'s "markers"). True
// for a NOW, after which `state` is whole; anything else leaves `state` as it was.
bool TakeCompactMessage(nlohmann::json& state, const nlohmann::json& message);

// Missing or mistyped members read as empty or zero; names are made safe for a terminal.
StateView ReadStateView(const nlohmann::json& state);

// One line, for a pipe or a log.
std::string RenderViewLine(const StateView& view);
// A few lines, redrawn in place on a terminal.
std::string RenderViewBlock(const StateView& view, const std::string& where);

}  // namespace remote_tool
