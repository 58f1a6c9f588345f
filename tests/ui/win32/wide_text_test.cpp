// Host names reach the window as UTF-16: UTF-8 where the bytes are UTF-8, and names written in the
// system's ANSI code page (an older project's Latin-1 accents) through that code page, not dropped.
#include "ui/win32/wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/page_transitions.h"
#include "ui/win32/window_fixture.h"

namespace {

// Western code pages read these bytes as Latin-1 does.
bool LatinAnsiCodePage() { return GetACP() == 1252 || GetACP() == 28591; }

struct WideCase {
  const char* name;
  std::string narrow;
  std::wstring wide;
  bool needsLatinAnsi;
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

const WideCase kCases[] = {
    {"empty", "", L"", false},
    {"plain ASCII", "Encore", L"Encore", false},
    {"UTF-8 accent", "Caf\xC3\xA9 Noir", L"Caf\u00E9 Noir", false},
    {"UTF-8 beyond Latin-1", "\xE2\x82\xAC 5 \xF0\x9F\x8E\xB8", L"\u20AC 5 \U0001F3B8", false},
    {"Latin-1 accent", "Caf\xE9 Noir", L"Caf\u00E9 Noir", true},
    {"Latin-1 letters in a row", "Gr\xFC\xDF", L"Gr\u00FC\u00DF", true},
    {"a cut UTF-8 sequence", "Intro \xC3", L"Intro \u00C3", true},
};

class Utf8ToWideTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(Utf8ToWideTest, ConvertsAsTheWindowShowsIt) {
  const WideCase& c = GetParam();
  if (c.needsLatinAnsi && !LatinAnsiCodePage()) {
    // Another code page gives other letters, but the name is still shown.
    EXPECT_FALSE(Utf8ToWide(c.narrow).empty());
    return;
  }
  EXPECT_EQ(Utf8ToWide(c.narrow), c.wide);
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8ToWideTest, ::testing::ValuesIn(kCases));

// The show panel reads the tempo texts back from the window's caches as the module's UTF-8.
TEST(WideToUtf8, GivesBackTheModulesText) {
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(WideToUtf8(L"7/8"), "7/8");
  EXPECT_EQ(WideToUtf8(L"Caf\u00E9 \U0001F3B8"), "Caf\xC3\xA9 \xF0\x9F\x8E\xB8");
}

using LatinNames = WindowFixture;

TEST_F(LatinNames, ARegionNamedInLatin1IsListedWithItsAccent) {
  if (!LatinAnsiCodePage()) GTEST_SKIP() << "the ANSI code page is not a western one";
  host.Project().AddRegion(1, "Caf\xE9 Noir", 0.0, 180.0);
  host.Project().AddRegion(2, "Fin", 180.0, 300.0);
  Tick();
  EnterSetupPage(TheApp());
  RedrawFromState();
  ASSERT_EQ(ComboCount(Controls().regionCombo), 2);
  const std::wstring listed = ComboText(Controls().regionCombo, 0);
  EXPECT_NE(listed.find(L"Caf\u00E9 Noir"), std::wstring::npos) << listed;
}

}  // namespace
