#include "ui/phone_texts.h"

#include <gtest/gtest.h>

namespace {

struct PhoneCase {
  PhoneAccess access;
  std::vector<std::string> lines;
};

TEST(PhoneTexts, OneLinePerAddressAtMostThreeThenTheCount) {
  const PhoneCase cases[] = {
      {{{0xC0A80114u}, 48194, 1, 0},
       {"Open http://192.168.1.20:48194 on a phone in this network", "1 phone connected"}},
      {{{0x0A000005u, 0xAC100001u, 0xC0A80001u, 0xC0A80002u}, 48195, 0, 0},
       {"Open http://10.0.0.5:48195 on a phone in this network",
        "Open http://172.16.0.1:48195 on a phone in this network",
        "Open http://192.168.0.1:48195 on a phone in this network", "0 phones connected"}},
      {{{}, 48194, 2, 0}, {"Join the band's network to open the page on a phone", "2 phones connected"}},
      {{{0xC0A80114u}, 0, 1, 0}, {"No phone page: ports 48194 to 48203 are all in use", "1 phone connected"}},
  };
  for (const PhoneCase& c : cases) EXPECT_EQ(PhoneSectionLines(c.access), c.lines);
}

}  // namespace
