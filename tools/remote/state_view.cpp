#include "tools/remote/state_view.h"

#include <nlohmann/json.hpp>

#include "platform/clock_text.h"
#include "remote/protocol.h"
#include "tools/remote/display_text.h"
#include "tools/remote/json_fields.h"

namespace remote_tool {

namespace {

// `playing` counts only while the show is LIVE. A missing or unknown status falls through to "SHOW
// READY".
std::string StatusText(const std::string& showStatus, bool playing) {
  if (showStatus == "LIVE") return playing ? "PLAYING" : "STOPPED";
  if (showStatus == "FINISHED") return "SHOW FINISHED";
  return "SHOW READY";
}

std::string ItemName(const nlohmann::json& item) {
  if (BoolField(item, kPauseKey, false)) return "PAUSE";
  return DisplayText(StringField(item, kNameKey, "-"));
}

}  // namespace

bool IsStateMessage(const nlohmann::json& message) { return StringField(message, kTypeKey) == kStateType; }

std::string CompactStateRequest() { return "{\"" + std::string(kCommandKey) + "\":\"COMPACT_STATE\"}"; }

namespace {

// Sets the member at the dotted `path`, making the objects on the way.
void PutAt(nlohmann::json& state, const std::string& path, const nlohmann::json& value) {
  nlohmann::json* at = &state;
  std::size_t from = 0;
  for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', from)) {
    nlohmann::json& next = (*at)[path.substr(from, dot - from)];
    if (!next.is_object()) next = nlohmann::json::object();
    at = &next;
    from = dot + 1;
  }
  (*at)[path.substr(from)] = value;
}

}  // namespace

bool TakeCompactMessage(nlohmann::json& state, const nlohmann::json& message) {
  if (!message.is_object() || !state.is_object()) return false;
  const std::string type = StringField(message, kTypeKey);
  if (type == "LIST") {
    const std::string name = StringField(message, "name");
    const auto items = message.find("items");
    if (name.empty() || items == message.end() || !items->is_array()) return false;
    PutAt(state, name == "markers" ? "practise.markers" : name, *items);
    return false;
  }
  if (type != "NOW") return false;
  for (auto member = message.begin(); member != message.end(); ++member)
    if (member.key() != kTypeKey && !member.key().empty()) PutAt(state, member.key(), member.value());
  return true;
}

StateView ReadStateView(const nlohmann::json& state) {
  StateView view;
  view.projectName = DisplayText(StringField(state, kProjectNameKey));
  view.status = StatusText(StringField(state, kShowStatusKey), BoolField(state, kPlayingKey, false));
  view.clock = ::FormatHms(NumberField(state, kShowElapsedKey, 0.0));
  view.remaining = ::FormatHms(NumberField(state, kShowRemainingKey, 0.0));
  if (BoolField(state, kHasDelayKey, false))
    view.delay = ::FormatHms(NumberField(state, kDelaySecondsKey, 0.0));
  view.section = DisplayText(StringField(state, kCurrentMarkerNameKey));

  const nlohmann::json& items = ArrayField(state, kSetlistKey);
  view.itemCount = static_cast<int>(items.size());
  const std::int64_t current = IntField(state, kCurrentIndexKey, -1);
  // A missing index reads as -1. With that or an index past the end, the number stays 0 and both
  // names stay "-", while the item count is still shown.
  if (current < 0 || current >= static_cast<std::int64_t>(items.size())) return view;
  const std::size_t index = static_cast<std::size_t>(current);
  view.currentNumber = static_cast<int>(index) + 1;
  view.current = ItemName(items[index]);
  // Looks for the next song, stepping over pauses. With items A, PAUSE, B and A current, the pause
  // sets the flag and B becomes `next`; two pauses in a row give the same result.
  for (std::size_t i = index + 1; i < items.size(); ++i) {
    if (BoolField(items[i], kPauseKey, false)) {
      view.pauseBeforeNext = true;
      continue;
    }
    view.next = ItemName(items[i]);
    return view;
  }
  // Only pauses, or nothing, followed the current item, so there is no next song for a pause to
  // precede.
  view.pauseBeforeNext = false;
  return view;
}

std::string RenderViewLine(const StateView& view) {
  std::string line = view.status + " | song " + std::to_string(view.currentNumber) + "/" +
                     std::to_string(view.itemCount) + " " + view.current;
  // Section and delay are left out with their labels when empty, so a line has no fixed number of
  // fields.
  if (!view.section.empty()) line += " - " + view.section;
  line += " | clock " + view.clock + " | remaining " + view.remaining;
  if (!view.delay.empty()) line += " | delay " + view.delay;
  line += " | next " + view.next;
  if (view.pauseBeforeNext) line += " (after a pause)";
  return line;
}

std::string RenderViewBlock(const StateView& view, const std::string& where) {
  // The name and the spaces are joined as adjacent literals, so GIGBOLT_NAME has to be a string
  // literal.
  std::string block = GIGBOLT_NAME "  " + view.projectName + "  (" + where + ")\n\n";
  block += "  " + view.status + "\n\n";
  block += "  NOW   " + std::to_string(view.currentNumber) + "/" + std::to_string(view.itemCount) + "  " +
           view.current + "\n";
  if (!view.section.empty()) block += "        section: " + view.section + "\n";
  block += "  NEXT  " + view.next + (view.pauseBeforeNext ? "  (after a pause)" : "") + "\n\n";
  block += "  show clock " + view.clock + "   remaining " + view.remaining;
  if (!view.delay.empty()) block += "   DELAY " + view.delay;
  block += "\n";
  return block;
}

}  // namespace remote_tool
