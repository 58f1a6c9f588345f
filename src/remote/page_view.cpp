/*
 * Builds the JSON text a page is sent and picks, peer by peer, which message comes next. A feed
 * compares the view with the versions and values it last returned and updates that memory as it
 * returns a message. One call yields at most one message, so the caller asks again after each
 * write until it gets null.
 */
#include "remote/page_view.h"

#include <utility>

#include "gigbolt_version.h"
#include "remote/json_text.h"
#include "remote/protocol.h"

SharedLine PageListMessage(const char* name, std::uint64_t version, const std::string& itemsText) {
  std::string message = "{\"type\":\"LIST\",\"name\":" + JsonQuote(name) +
                        ",\"version\":" + std::to_string(version) + ",\"items\":";
  message.reserve(message.size() + itemsText.size() + 1);
  message += itemsText;
  message += '}';
  return std::make_shared<const std::string>(std::move(message));
}

std::string PageHello(std::uint16_t tcpPort, const std::string& instanceId) {
  return "{\"type\":\"HELLO\",\"version\":" + JsonQuote(GIGBOLT_VERSION) + ",\"" + kProtocolKey +
         "\":" + std::to_string(ProtocolVersion) + ",\"" + kPortKey + "\":" + std::to_string(tcpPort) +
         ",\"" + kInstanceIdKey + "\":" + JsonQuote(instanceId) + "}";
}

SharedLine PageFeed::Next(const PageView& view, bool beat) {
  // Slots match lists by index. A new slot holds 0, below the first version, so a new peer is owed
  // each list.
  versions_.resize(view.lists.size(), 0);
  for (std::size_t i = 0; i < view.lists.size(); ++i) {
    const PageList& list = view.lists[i];
    // A list without a message keeps its old slot, so it is still owed once the message exists.
    if (versions_[i] == list.version || !list.message) continue;
    versions_[i] = list.version;
    return list.message;
  }
  // New slots are empty, which no field value is, so the first NOW carries every field.
  values_.resize(view.fields.size());
  std::string message = "{\"type\":\"NOW\"";
  bool changed = false;
  for (std::size_t i = 0; i < view.fields.size(); ++i) {
    const PageField& field = view.fields[i];
    if (values_[i] == field.value) continue;
    values_[i] = field.value;
    message += ",\"";
    message += field.key;
    message += "\":";
    // The value is JSON text already; quoting it here would turn numbers into strings.
    message += field.value;
    changed = true;
  }
  if (!changed && !beat) return nullptr;
  message += '}';
  return std::make_shared<const std::string>(std::move(message));
}
