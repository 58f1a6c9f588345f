// Names from the host reach the window through Utf8ToWide: UTF-8 when the bytes are UTF-8, else the
// ANSI code page, so a name written in Latin-1 is shown instead of being dropped.
#include "ui/win32/wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::wstring ThroughAnsi(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

TEST(Utf8ToWide, UnicodeNamesConvertAsUtf8) {
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToWide("Caf\xC3\xA9 \xE2\x86\xB3 B\xC3\xBChne"), L"Caf\u00E9 \u21B3 B\u00FChne");
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x8E\xB8"), L"\U0001F3B8");  // outside the basic plane: a surrogate pair
}

TEST(Utf8ToWide, BytesThatAreNotUtf8AreReadInTheAnsiCodePage) {
  for (const std::string& name :
       {std::string("Caf\xE9"), std::string("\xC3\x28 broken"), std::string("cut short \xE2\x86")}) {
    SCOPED_TRACE(name);
    const std::wstring shown = Utf8ToWide(name);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, ThroughAnsi(name));
  }
  if (GetACP() == 1252) {
    EXPECT_EQ(Utf8ToWide("Caf\xE9"), L"Caf\u00E9");
  }
}

TEST(WideToUtf8, GivesBackTheModulesText) {
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(WideToUtf8(L"7/8"), "7/8");
  EXPECT_EQ(WideToUtf8(L"Caf\u00E9"), "Caf\xC3\xA9");
}

}  // namespace
