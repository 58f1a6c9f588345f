/*
 * Copies the text byte by byte and puts one '?' in place of each control character. A C1 control
 * takes two bytes in UTF-8, so 0xC2 0x85 becomes a single '?', while 0xC2 0xA9 passes unchanged.
 */
#include "tools/remote/display_text.h"

namespace remote_tool {

std::string DisplayText(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += '?';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      shown += '?';  // U+0080..U+009F in UTF-8
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

}  // namespace remote_tool
