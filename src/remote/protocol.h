// What the module and every remote agree on: the version, the ports, the message types and keys, and
// the one table of commands a remote may send with the arguments each reads. The module's handlers
// and gigbolt-remote's checks both come from this table, so a command cannot exist on one side only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/product_names.h"

// Carried by the welcome line, every state line and every discovery reply.
constexpr int ProtocolVersion = 2;
// Where phones send their discovery requests.
constexpr std::uint16_t DiscoveryPort = 48193;
// The phone page's server takes the first free port of this range.
constexpr std::uint16_t kFirstPagePort = 48194;
constexpr std::uint16_t kLastPagePort = 48203;

// The discovery request is exactly these bytes; the reply is a JSON object of the second type.
constexpr char kDiscoveryRequest[] = GIGBOLT_STAGE_NAME "_DISCOVER";
constexpr char kDiscoveryReplyType[] = GIGBOLT_STAGE_NAME "_DISCOVERY";
// The name a discovery reply gives the instance.
constexpr char kDiscoveryName[] = GIGBOLT_STAGE_NAME;
// Types of the lines the module sends: the first one a connection gets, then the states.
constexpr char kWelcomeType[] = "WELCOME";
constexpr char kStateType[] = "STATE";

// Keys every message has: its type and the protocol version.
constexpr char kTypeKey[] = "type";
constexpr char kProtocolKey[] = "protocol";
// A command line names its command under this key.
constexpr char kCommandKey[] = "cmd";

// Keys of the welcome line, the discovery reply and the state line that remotes read. The state
// line's other keys are written in one place only (state_message.cpp).
constexpr char kPortKey[] = "port";
constexpr char kHostKey[] = "host";
constexpr char kInstanceIdKey[] = "instanceId";
constexpr char kProjectNameKey[] = "projectName";
constexpr char kShowStatusKey[] = "showStatus";
constexpr char kPlayingKey[] = "playing";
constexpr char kCurrentIndexKey[] = "currentIndex";
constexpr char kCurrentMarkerNameKey[] = "currentMarkerName";
constexpr char kShowElapsedKey[] = "showElapsed";
constexpr char kShowRemainingKey[] = "showRemaining";
constexpr char kHasDelayKey[] = "hasDelay";
constexpr char kDelaySecondsKey[] = "delaySeconds";
constexpr char kSetlistKey[] = "setlist";
// Keys of a setlist entry; the discovery reply names the instance under kNameKey too.
constexpr char kNameKey[] = "name";
constexpr char kPauseKey[] = "pause";

// The argument keys of the commands.
constexpr char kEnabledKey[] = "enabled";
constexpr char kIndexKey[] = "index";
constexpr char kRegionIdKey[] = "regionId";
constexpr char kMinutesKey[] = "minutes";
constexpr char kHourKey[] = "hour";
constexpr char kMinuteKey[] = "minute";
constexpr char kTrackIndexKey[] = "trackIndex";
constexpr char kMutedKey[] = "muted";
constexpr char kSoloedKey[] = "soloed";
constexpr char kBeatsKey[] = "beats";
constexpr char kFixKey[] = "fix";
constexpr char kRateKey[] = "rate";

enum class ArgumentType { Integer, Number, Boolean };

struct ArgumentEntry {
  const char* key;
  ArgumentType type;
};

// Every command a remote may send.
enum class CommandId {
  Ping,
  RequestState,
  CompactState,
  ModeMenu,
  OpenAbout,
  OpenOptions,
  OptionsLiveMarkers,
  OptionsTimeSigBpm,
  ExitOptions,
  ClosePlugin,
  OpenLiveSetup,
  ExitMode,
  ModeLive,
  ModePractise,
  ModeSoundCheck,
  LivePlayNext,
  LiveStop,
  LiveReplay,
  LiveStartShow,
  LiveEndShow,
  LiveSelect,
  SetupAddRegion,
  SetupAddPause,
  SetupRemove,
  SetupMoveUp,
  SetupMoveDown,
  SetupToggleAutoStart,
  SetupDuration,
  SetupAutoStartShow,
  SetupAutoStartTime,
  ProjectTrackMute,
  ProjectTrackSolo,
  PractisePlay,
  PractiseStop,
  PractiseLoop,
  PractiseRegion,
  PractiseStart,
  PractiseStopPoint,
  PractisePrecount,
  PractiseRate,
  ReadyFix,
};

struct CommandEntry {
  CommandId id;
  const char* name;  // as sent under kCommandKey, upper case
  std::vector<ArgumentEntry> arguments;
};

// Every command, in the order of the module's pages: options, modes, live, setup, tracks, practise.
const std::vector<CommandEntry>& KnownCommands();

// Null when the name is not a command (names are compared exactly, upper case).
const CommandEntry* FindCommand(std::string_view name);

// Null when the command takes no argument of that key.
const ArgumentEntry* FindArgument(const CommandEntry& command, std::string_view key);

// "integer", "number" or "true/false", for messages.
const char* ArgumentTypeName(ArgumentType type);
