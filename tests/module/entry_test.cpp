// Loading and unloading the module through its entry point, against the stand-in host.
#include "module/entry.h"

#include <string>
#include <vector>

#include "app/operations.h"
#include "host/host_api.h"
#include "module/actions.h"
#include "module/module_state.h"
#include "practise/practise_engine.h"
#include "remote/server.h"
#include "support/app_access.h"
#include "support/host_fixture.h"
#include "support/temp_folder.h"
#include "ui/window_hooks.h"

namespace {

// Loads and unloads the module by calling ReaperPluginEntry with a host record, or with a null
// record to unload. A load checks the record, looks up the host's functions, then registers the
// timer, the actions, the menu and the action hook; the tests break it at each stage and check
// that it returns 0 and leaves no timer or hook behind. The four names here are in lookup order,
// because one test compares them by position with the first four lookups. Without them the module
// still loads, but with the count-in off.
const char* const kCountInNames[] = {"PCM_Source_CreateFromFile", "PCM_Source_Destroy", "PlayPreviewEx",
                                     "StopPreview"};

// The order is that of ActionId and of registration: entry i is checked against the module's
// ids[i]. A new action needs its place here and in the descriptions below.
const char* const kActionIds[] = {
    "Gigbolt_ShowWindow",    "Gigbolt_ShowSetlist", "Gigbolt_EnginePlayCurrent", "Gigbolt_EnginePlayNext",
    "Gigbolt_EngineStop",    "Gigbolt_StartShow",   "Gigbolt_EndShow",           "Gigbolt_ShowState",
    "Gigbolt_OpenPhonePage", "Gigbolt_ReadyCheck",  "Gigbolt_FixReadyCheck"};

// Matched to the IDs above by position.
const char* const kDescriptions[] = {"KESTRYL: Show/Hide Window",
                                     "Gigbolt: Show Setlist",
                                     "Gigbolt: Engine Play Current",
                                     "Gigbolt: Engine Play Next",
                                     "Gigbolt: Engine Stop",
                                     "Gigbolt: Start Show",
                                     "Gigbolt: End Show",
                                     "Gigbolt: Show State",
                                     "Gigbolt: Open the phone page on this computer",
                                     "Gigbolt: Ready Check",
                                     "Gigbolt: Fix Everything The Ready Check Lists"};

// Nothing is loaded before a test body runs, so each test chooses when the load happens and which
// functions the host offers.
class EntryTest : public HostFixture {
 protected:
  // Registration calls and the menu call, in the order the module made them.
  std::vector<std::string> RegistrationSequence() const {
    std::vector<std::string> seq;
    for (const standin::HostCall& c : host.Calls()) {
      // Register is told apart by its arguments, such as "timer" or
      // "command_id,Gigbolt_ShowWindow". The menu call is added by name, which keeps its place
      // among the registrations visible.
      if (c.name == "Register") seq.push_back(c.args);
      if (c.name == "AddExtensionsMainMenu") seq.push_back(c.name);
    }
    return seq;
  }
};

TEST_F(EntryTest, ARecordOfAnotherVersionOrWithoutItsFunctionsIsRefusedWithoutAnyLookup) {
  struct Case {
    const char* what;
    int version;
    bool withRegister;
    bool withGetFunc;
  };
  // The two versions lie directly either side of the accepted 0x20E, so the match must be exact: a
  // newer host is refused as well as an older one.
  const Case cases[] = {{"0x20D", 0x20D, true, true},
                        {"0x20F", 0x20F, true, true},
                        {"no Register", 0x20E, false, true},
                        {"no GetFunc", 0x20E, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standin::FakeHost fresh;
    reaper_plugin_info_t rec = *fresh.Record();
    rec.caller_version = c.version;
    if (!c.withRegister) rec.Register = nullptr;
    if (!c.withGetFunc) rec.GetFunc = nullptr;
    EXPECT_EQ(ReaperPluginEntry(nullptr, &rec), 0);
    // The record is judged before GetFunc is called even once.
    EXPECT_TRUE(fresh.Lookups().empty());
    EXPECT_TRUE(fresh.Calls().empty());
  }
}

TEST_F(EntryTest, AMissingMandatoryFunctionRefusesAfterTheCountInLookupAndRegistersNothing) {
  // An earlier load and unload leaves the action hook registered, as the host expects; the refused
  // load must still send the host nothing.
  ASSERT_TRUE(LoadModule());
  UnloadModule();
  const char* const mandatory[] = {"CountProjectMarkers",  "EnumProjectMarkers3", "SetEditCurPos",
                                   "OnPlayButton",         "OnStopButton",        "GetSet_LoopTimeRange",
                                   "GetProjExtState",      "SetProjExtState",     "ShowConsoleMsg",
                                   "GetPlayPosition",      "GetPlayState",        "Main_OnCommand",
                                   "GetToggleCommandState"};
  for (const char* name : mandatory) {
    SCOPED_TRACE(name);
    standin::FakeHost fresh;
    fresh.Omit(name);
    EXPECT_EQ(ReaperPluginEntry(nullptr, fresh.Record()), 0);
    // Stops the test here if there are fewer than four lookups, since the loop below indexes the
    // first four.
    ASSERT_GE(fresh.Lookups().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh.Lookups()[static_cast<std::size_t>(i)], kCountInNames[i]);
    EXPECT_EQ(fresh.CallCount("Register"), 0);
    EXPECT_TRUE(fresh.Timers().empty());
  }
}

TEST_F(EntryTest, AMissingOptionalFunctionStillLoads) {
  const char* const optional[] = {"Master_GetPlayRate",
                                  "CSurf_OnPlayRateChange",
                                  "TimeMap_GetDividedBpmAtTime",
                                  "TimeMap_GetTimeSigAtTime",
                                  "TimeMap2_timeToBeats",
                                  "TimeMap2_beatsToTime",
                                  "get_config_var",
                                  "MarkProjectDirty",
                                  "CountTracks",
                                  "GetTrack",
                                  "GetSetMediaTrackInfo",
                                  "GetSetMediaTrackInfo_String",
                                  "EnumProjects"};
  for (const char* name : optional) {
    SCOPED_TRACE(name);
    // The same host serves every round, so the function is offered again at the end; otherwise the
    // omissions would add up.
    host.Omit(name);
    EXPECT_TRUE(LoadModule());
    // The count-in depends on its own four functions and not on these.
    EXPECT_TRUE(g_countInAvailable);
    UnloadModule();
    host.Offer(name);
  }
}

TEST_F(EntryTest, EachMissingCountInFunctionLoadsWithoutTheCountIn) {
  for (const char* name : kCountInNames) {
    SCOPED_TRACE(name);
    host.Omit(name);
    EXPECT_TRUE(LoadModule());
    // One missing function out of the four is enough to turn the whole count-in off.
    EXPECT_FALSE(g_countInAvailable);
    UnloadModule();
    host.Offer(name);
  }
  // The flag is global and the last round left it false, so this load shows that it is worked out
  // afresh each time.
  EXPECT_TRUE(LoadModule());
  EXPECT_TRUE(g_countInAvailable);
}

TEST_F(EntryTest, ARefusedRegistrationOrMissingMenuFunctionRefusesAndLeavesNoCallbackBehind) {
  struct Case {
    std::string key;  // empty: AddExtensionsMainMenu is missing
    int nth;
  };
  std::vector<Case> cases = {{"timer", 1}, {"hookcustommenu", 1}, {"hookcommand", 1}, {"", 0}};
  // Refuses the nth action at either of its two steps. With "gaccel" and n = 2, the timer, the
  // first action and the menu hook are already registered when the refusal comes, so the load has
  // to take the timer and menu hook back.
  for (int n = 1; n <= 8; ++n) {
    cases.push_back({"command_id", n});
    cases.push_back({"gaccel", n});
  }
  // Port 0 lets the system pick a free port, so the many loads below do not compete for a fixed
  // one. The ports read back later must therefore be above 0.
  SetRemotePortsForLoads(RemotePorts{0, {0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " #" + std::to_string(c.nth));
    standin::FakeHost fresh;
    if (c.key.empty())
      fresh.Omit("AddExtensionsMainMenu");
    else
      fresh.FailRegistration(c.key, c.nth);
    EXPECT_EQ(ReaperPluginEntry(nullptr, fresh.Record()), 0);
    EXPECT_TRUE(fresh.Timers().empty());
    EXPECT_TRUE(fresh.MenuHooks().empty());
    EXPECT_TRUE(fresh.CommandHooks().empty());
    EXPECT_EQ(LoadedModule(), nullptr) << "no server nor phone page is left behind";

    // A later load starts from a clean state.
    fresh.ClearRegistrationFailures();
    fresh.Offer("AddExtensionsMainMenu");
    // The refused attempt may already have asked for the menu; clearing the record makes the count
    // below cover the second load only.
    fresh.ClearCalls();
    EXPECT_EQ(ReaperPluginEntry(nullptr, fresh.Record()), 1);
    EXPECT_EQ(fresh.Timers().size(), 1u);
    EXPECT_EQ(fresh.MenuHooks().size(), 1u);
    EXPECT_EQ(fresh.CommandHooks().size(), 1u);
    EXPECT_EQ(fresh.CallCount("AddExtensionsMainMenu"), 1);
    ASSERT_NE(TheRemoteServer(), nullptr);
    EXPECT_GT(TheRemoteServer()->Port(), 0);
    EXPECT_GT(TheRemoteServer()->PagePort(), 0);
    ReaperPluginEntry(nullptr, nullptr);
    EXPECT_EQ(LoadedModule(), nullptr);
  }
}

TEST_F(EntryTest, AGoodLoadRegistersTimerActionsMenuAndActionHookInOrder) {
  ASSERT_TRUE(LoadModule());
  std::vector<std::string> expected = {"timer"};
  // Each action is two registrations, first its number and then its description. The menu steps
  // come straight after action 0, whose number the show/hide menu item carries.
  for (int i = 0; i < static_cast<int>(kActionCount); ++i) {
    expected.push_back(std::string("command_id,") + kActionIds[i]);
    expected.push_back("gaccel");
    if (i == 0) {
      expected.push_back("hookcustommenu");
      expected.push_back("AddExtensionsMainMenu");
    }
  }
  expected.push_back("hookcommand");
  // The window's key hook, where there is a window.
  if (InterfaceWindow().KeyHook() != nullptr) expected.push_back("accelerator");
  EXPECT_EQ(RegistrationSequence(), expected);

  ASSERT_EQ(host.Accels().size(), kActionCount);
  for (int i = 0; i < static_cast<int>(kActionCount); ++i) {
    SCOPED_TRACE(kActionIds[i]);
    // The host holds pointers to the module's records and they are read here after the load has
    // returned, so they must live on beyond the entry call.
    const gaccel_register_t* accel = host.Accels()[static_cast<std::size_t>(i)];
    const int command = host.CommandNumber(kActionIds[i]);
    EXPECT_GT(command, 0);
    // Flags and key are both 0: the action is listed without a default shortcut, and only the
    // command number is filled in.
    EXPECT_EQ(accel->accel.fVirt, 0);
    EXPECT_EQ(accel->accel.key, 0);
    EXPECT_EQ(accel->accel.cmd, command);
    EXPECT_STREQ(accel->desc, kDescriptions[i]);
    EXPECT_EQ(LoadedModule()->actions.ids[i], command);
  }
  EXPECT_EQ(LoadedModule()->actions.Of(ActionId::ShowWindow), host.CommandNumber("Gigbolt_ShowWindow"));
  EXPECT_EQ(host.Timers().size(), 1u);
  EXPECT_EQ(host.MenuHooks().size(), 1u);
  EXPECT_EQ(host.CommandHooks().size(), 1u);
}

TEST_F(EntryTest, UnloadWithdrawsTheTimerAndMenuHookAndStopsNothingWhenNothingPlays) {
  ASSERT_TRUE(LoadModule());
  // Drops the load's own registrations, so that the sequence read below holds withdrawals alone.
  host.ClearCalls();
  UnloadModule();
  EXPECT_TRUE(host.Timers().empty());
  EXPECT_TRUE(host.MenuHooks().empty());
  EXPECT_EQ(host.CommandHooks().size(), 1u);  // the action hook stays, as the host expects
  EXPECT_EQ(host.CallCount("OnStopButton"), 0);
  const std::vector<std::string> withdrawn = RegistrationSequence();
  // A leading minus withdraws what the same key registered. The actions' numbers and descriptions
  // are not withdrawn.
  std::vector<std::string> expected{"-timer", "-hookcustommenu"};
  if (InterfaceWindow().KeyHook() != nullptr) expected.push_back("-accelerator");
  EXPECT_EQ(withdrawn, expected);
  EXPECT_TRUE(host.KeyHooks().empty());
}

TEST_F(EntryTest, UnloadReleasesAPendingCountInBeforeItReturns) {
  // Created before the count-in starts, so that the click's file is written here and can be
  // counted.
  const ScopedTempFolder folder;
  host.Project().tempo.SetBase(120.0, 4, 4);
  host.Project().AddRegion(1, "Song", 10.0, 50.0);
  ASSERT_TRUE(LoadModule());
  TheInterface().practiseRegionId = 1;
  // Four beats at 120 BPM last 2 s. No time is advanced before the unload, so the count-in is
  // still sounding when it comes.
  TheInterface().preCountBeats = 4;
  PractisePlay(TheApp());
  // These checks establish that there is something to release: a running preview, one live source
  // and one file. Without them the empty results after the unload would prove nothing.
  ASSERT_TRUE(ThePractise().countingIn);
  ASSERT_TRUE(host.PreviewPlaying());
  ASSERT_EQ(host.LiveSourceCount(), 1);
  ASSERT_EQ(folder.FilesStartingWith("").size(), 1u);

  UnloadModule();
  // After the unload call the host may no longer be called, so nothing of the click is left to free.
  EXPECT_FALSE(host.PreviewPlaying());
  // The preview is stopped, its source destroyed and its file deleted within the unload call
  // itself, with no later tick to finish the work.
  EXPECT_EQ(host.LiveSourceCount(), 0);
  EXPECT_TRUE(folder.FilesStartingWith("").empty());
}

TEST_F(EntryTest, UnloadWithoutALoadTouchesNothing) {
  // The host's functions are within reach, so an unload that wrongly used them would be seen.
  ASSERT_EQ(BindHostApi(host.Record()->GetFunc), BindResult::Ok);
  // The entry returns 0 for an unload, as it does for a refused load, so the value alone does not
  // tell the two apart.
  EXPECT_EQ(ReaperPluginEntry(nullptr, nullptr), 0);
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_TRUE(host.Timers().empty());
}

}  // namespace
