// The phone page's own protocol, made for a phone on a shared wireless link. The page is sent:
//   {"type":"HELLO","version":"1.0.0","protocol":2,"port":P,"instanceId":"..."}  once, first;
//   {"type":"LIST","name":N,"version":V,"items":[...]}  a list (regions, setlist, tracks, markers)
//       when it joins and whenever the list changed, the items as the state line has them;
//   {"type":"NOW","key":value,...}  the fields that changed since the last NOW it got (all of them
//       the first time), and at least once a second, then with no field, so that it knows the link
//       and the module are alive.
// Fields are the state line's members by name ("practise.rate" for a member of "practise"); the
// clocks are whole seconds, as the page shows them, so a stopped show changes them once a second.
// A view is built on the user-interface thread; each peer's PageFeed says what that peer is owed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "remote/outgoing_lines.h"

struct PageList {
  const char* name = "";
  std::uint64_t version = 0;  // from 1; a new version whenever the items change
  SharedLine message;         // the whole LIST message
};

struct PageField {
  const char* key = "";
  std::string value;  // JSON text of the value, never empty
};

struct PageView {
  std::vector<PageList> lists;    // the same lists in the same order in every view
  std::vector<PageField> fields;  // the same keys in the same order in every view
};
using SharedPageView = std::shared_ptr<const PageView>;

// The LIST message of `itemsText` (a JSON array).
SharedLine PageListMessage(const char* name, std::uint64_t version, const std::string& itemsText);
// The first message of every page.
std::string PageHello(std::uint16_t tcpPort, const std::string& instanceId);

// What one peer has been sent of the views, so that it is sent only what changed.
class PageFeed {
 public:
  // The next message the peer is owed by `view`: a list whose version it does not have (oldest
  // first, lists before fields, since the fields refer to the lists), else a NOW of the fields
  // that differ from what it got, else, when `beat`, an empty NOW; null when nothing is owed.
  // What is returned counts as sent.
  SharedLine Next(const PageView& view, bool beat);

 private:
  std::vector<std::uint64_t> versions_;
  std::vector<std::string> values_;
};
