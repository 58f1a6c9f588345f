// The protocol's table of commands is the one list both sides use: the module handles exactly its
// commands, and names and keys are found only as written.
#include "remote/protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "remote/commands.h"

namespace {

TEST(ProtocolTest, EveryCommandHasOneHandlerAndNoHandlerLacksACommand) {
  std::vector<CommandId> table;
  for (const CommandEntry& command : KnownCommands()) table.push_back(command.id);
  std::vector<CommandId> handled = HandledCommands();
  // adjacent_find sees only equal neighbours and the last comparison goes position by position, so
  // both lists have to be sorted first. That comparison then fails in either direction: for a
  // command without a handler and for a handler without a command.
  std::sort(table.begin(), table.end());
  std::sort(handled.begin(), handled.end());
  EXPECT_EQ(std::adjacent_find(table.begin(), table.end()), table.end()) << "a command listed twice";
  EXPECT_EQ(std::adjacent_find(handled.begin(), handled.end()), handled.end()) << "a command handled twice";
  EXPECT_EQ(handled, table);
}

TEST(ProtocolTest, NamesAreUniqueAndEveryArgumentKeyOncePerCommand) {
  std::set<std::string> names;
  for (const CommandEntry& command : KnownCommands()) {
    EXPECT_TRUE(names.insert(command.name).second) << command.name;
    // Made anew for each command, so different commands may share a key; insert returns false in
    // second when the key is already in the set.
    std::set<std::string> keys;
    for (const ArgumentEntry& argument : command.arguments)
      EXPECT_TRUE(keys.insert(argument.key).second) << command.name << " " << argument.key;
  }
}

TEST(ProtocolTest, NamesAndKeysAreFoundOnlyAsWritten) {
  const CommandEntry* mute = FindCommand("PROJECT_TRACK_MUTE");
  ASSERT_NE(mute, nullptr);
  EXPECT_EQ(mute->id, CommandId::ProjectTrackMute);
  ASSERT_NE(FindArgument(*mute, "muted"), nullptr);
  EXPECT_EQ(FindArgument(*mute, "muted")->type, ArgumentType::Boolean);
  EXPECT_EQ(FindArgument(*mute, "Muted"), nullptr);
  EXPECT_EQ(FindArgument(*mute, "index"), nullptr);
  // Lower case, an empty name, a missing last word and a trailing space each have to give null:
  // the lookup must not fold case, complete a prefix or trim.
  for (const char* notACommand : {"project_track_mute", "", "PROJECT_TRACK", "PROJECT_TRACK_MUTE "})
    EXPECT_EQ(FindCommand(notACommand), nullptr) << '"' << notACommand << '"';
}

}  // namespace
