/*
 * Composes the phone lines of the options page. A single branch on port and addresses decides what
 * is said about opening the page, and the connected count closes the list in each case.
 */
#include "ui/phone_texts.h"

namespace {

std::string DottedQuad(std::uint32_t address) {
  // The highest byte comes first, as host byte order requires: 0x01020304 reads 1.2.3.4.
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

std::vector<std::string> PhoneSectionLines(const PhoneAccess& access) {
  std::vector<std::string> lines;
  // Port 0 is tested first, so it decides the text even when addresses are known.
  if (access.port == 0) {
    lines.push_back("No phone page: ports 48194 to 48203 are all in use");
  } else if (access.addresses.empty()) {
    lines.push_back("Join the band's network to open the page on a phone");
  } else {
    for (std::size_t i = 0; i < access.addresses.size() && i < kMaxPhoneAddresses; ++i)
      lines.push_back("Open http://" + DottedQuad(access.addresses[i]) + ":" + std::to_string(access.port) +
                      " on a phone in this network");
  }
  lines.push_back(access.connected == 1 ? "1 phone connected"
                                        : std::to_string(access.connected) + " phones connected");
  return lines;
}
