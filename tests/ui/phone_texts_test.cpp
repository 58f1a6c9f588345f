/*
 * Checks the lines that tell how to open the phone page: an address line for each usable address
 * or the reason there is none, then the number of phones.
 */
#include "ui/phone_texts.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

Lines Section(std::vector<std::uint32_t> addresses, std::uint16_t port, unsigned connected) {
  PhoneAccess access;
  access.addresses = std::move(addresses);
  access.port = port;
  access.connected = connected;
  return PhoneSectionLines(access);
}

// Addresses are read from the highest byte down: C0, A8, 01, 14 give 192.168.1.20. The fourth
// address is dropped without a word.
TEST(PhoneTexts, OneLinePerAddressAtMostThreeThenTheCount) {
  EXPECT_EQ(Section({0xC0A80114u}, 48194, 1),
            (Lines{"Open http://192.168.1.20:48194 on a phone in this network", "1 phone connected"}));
  EXPECT_EQ(Section({0x0A000005u, 0xAC100001u, 0xC0A80001u, 0xC0A80002u}, 48195, 0),
            (Lines{"Open http://10.0.0.5:48195 on a phone in this network",
                   "Open http://172.16.0.1:48195 on a phone in this network",
                   "Open http://192.168.0.1:48195 on a phone in this network", "0 phones connected"}));
}

// Port 0 means that no port was obtained, and that reason is given even though an address is
// known.
TEST(PhoneTexts, SaysWhyThereIsNothingToOpen) {
  EXPECT_EQ(Section({}, 48194, 2),
            (Lines{"Join the band's network to open the page on a phone", "2 phones connected"}));
  EXPECT_EQ(Section({0xC0A80114u}, 0, 1),
            (Lines{"No phone page: ports 48194 to 48203 are all in use", "1 phone connected"}));
}

}  // namespace
