// What a page is sent of the views: each list once per version, then the fields it has not got,
// beats only when asked for; and the view the module builds has every field of the page and whole
// seconds for its clocks.
#include "remote/page_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remote/state_message.h"

namespace {

PageView View(std::uint64_t regionsVersion, std::uint64_t setlistVersion, const std::string& elapsed,
              const std::string& status) {
  PageView view;
  view.lists = {PageList{"regions", regionsVersion, PageListMessage("regions", regionsVersion, "[]")},
                PageList{"setlist", setlistVersion, PageListMessage("setlist", setlistVersion, "[1]")}};
  view.fields = {PageField{"showElapsed", elapsed}, PageField{"showStatus", status}};
  return view;
}

// Every message a feed gives for `view` until it owes nothing.
std::vector<std::string> Drain(PageFeed& feed, const PageView& view, bool beat = false) {
  std::vector<std::string> messages;
  while (SharedLine message = feed.Next(view, beat && messages.empty())) {
    EXPECT_EQ(message->back(), '\n');
    messages.push_back(message->substr(0, message->size() - 1));
  }
  return messages;
}

TEST(PageFeedTest, ListsOncePerVersionThenTheFieldsThatChanged) {
  PageFeed feed;
  const struct {
    PageView view;
    bool beat;
    std::vector<std::string> sent;
  } steps[] = {
      {View(1, 1, "0", "\"PREPARED\""),
       false,
       {R"({"type":"LIST","name":"regions","version":1,"items":[]})",
        R"({"type":"LIST","name":"setlist","version":1,"items":[1]})",
        R"({"type":"NOW","showElapsed":0,"showStatus":"PREPARED"})"}},
      {View(1, 1, "0", "\"PREPARED\""), false, {}},
      {View(1, 1, "0", "\"PREPARED\""), true, {R"({"type":"NOW"})"}},
      {View(1, 1, "1", "\"PREPARED\""), true, {R"({"type":"NOW","showElapsed":1})"}},
      {View(1, 2, "1", "\"LIVE\""),
       false,
       {R"({"type":"LIST","name":"setlist","version":2,"items":[1]})",
        R"({"type":"NOW","showStatus":"LIVE"})"}},
      // A view the page never saw (it was still writing) is skipped: it gets what the newest says.
      {View(2, 2, "3", "\"LIVE\""),
       false,
       {R"({"type":"LIST","name":"regions","version":2,"items":[]})", R"({"type":"NOW","showElapsed":3})"}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(Drain(feed, steps[i].view, steps[i].beat), steps[i].sent) << "step " << i;
}

TEST(PageViewTest, TheModulesViewHasWholeSecondsAndTheLinesLists) {
  StateMessage state;
  state.showElapsed = 61.99;
  state.showRemaining = -4.5;
  state.delaySeconds = 2.0000001;
  state.playbackRemaining = 1.0e300;
  state.regions.push_back(StateRegion{7, "Opener", 10.0, 70.0, 60.0});
  state.practise.regionId = 7;
  state.practise.position = 42.7;
  state.practise.markers.push_back(StateMarker{0, 20.0, "Verse"});
  StateWriter writer;
  const SharedPageView view = writer.View(state);
  auto field = [&](const std::string& key) {
    for (const PageField& f : view->fields)
      if (key == f.key) return f.value;
    return std::string("missing");
  };
  EXPECT_EQ(field("showElapsed"), "61");
  EXPECT_EQ(field("showRemaining"), "0");
  EXPECT_EQ(field("delaySeconds"), "2");
  EXPECT_EQ(field("playbackRemaining"), "9000000000000000");
  EXPECT_EQ(field("practise.elapsed"), "32");
  EXPECT_EQ(field("practise.rate"), "1.0000");
  std::vector<std::string> names;
  for (const PageList& list : view->lists) names.push_back(list.name);
  EXPECT_EQ(names, (std::vector<std::string>{"regions", "setlist", "soundCheck", "markers"}));
  EXPECT_EQ(*view->lists[0].message,
            R"({"type":"LIST","name":"regions","version":)" + std::to_string(view->lists[0].version) +
                R"(,"items":[{"id":7,"name":"Opener","start":10.0000,"end":70.0000,"duration":60.0000}]})"
                "\n");
  // The same lists again keep their versions; a changed one has a new one.
  const SharedPageView same = writer.View(state);
  EXPECT_EQ(same->lists[0].version, view->lists[0].version);
  EXPECT_EQ(same->lists[0].message, view->lists[0].message);
  state.practise.markers[0].name = "Chorus";
  const SharedPageView changed = writer.View(state);
  EXPECT_EQ(changed->lists[0].version, view->lists[0].version);
  EXPECT_NE(changed->lists[3].version, view->lists[3].version);
  EXPECT_NE(changed->lists[3].message->find("\"Chorus\""), std::string::npos);
}

}  // namespace
