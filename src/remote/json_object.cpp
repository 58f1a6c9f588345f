/*
 * Checks JSON by recursive descent, moving one position through the text and building nothing.
 * Value picks a method by the first character; Object and Array call Value again for what they
 * contain. A method that succeeds leaves the position just behind what it accepted, and a failure
 * ends the whole check, so nothing ever steps back.
 */
#include "remote/json_object.h"

namespace {

class Checker {
 public:
  explicit Checker(std::string_view text) : text(text) {}

  // The brace is tested first because Value alone would also accept an array or a number; the last
  // test refuses text after the object.
  bool WholeObject() {
    SkipSpace();
    if (Peek() != '{' || !Value(0)) return false;
    SkipSpace();
    return at == text.size();
  }

 private:
  // The NUL given at the end matches no character the callers look for, so they need no end test
  // of their own.
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  bool AtEnd() const { return at >= text.size(); }

  void SkipSpace() {
    while (!AtEnd() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  }

  bool Literal(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }

  // The depth counts the containers already open: the outermost object enters at 0, the 32nd level
  // at 31, and a 33rd is refused. This also bounds the recursion.
  bool Value(std::size_t depth) {
    if (AtEnd()) return false;
    switch (text[at]) {
      case '{':
        return depth < kMaxJsonDepth && Object(depth + 1);
      case '[':
        return depth < kMaxJsonDepth && Array(depth + 1);
      case '"':
        return String();
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default:
        return Number();
    }
  }

  bool Object(std::size_t depth) {
    ++at;  // {
    SkipSpace();
    if (Peek() == '}') {
      ++at;
      return true;
    }
    // After a comma the loop demands another key, so {"a":1,} fails.
    for (;;) {
      SkipSpace();
      if (Peek() != '"' || !String()) return false;
      SkipSpace();
      if (Peek() != ':') return false;
      ++at;
      SkipSpace();
      if (!Value(depth)) return false;
      SkipSpace();
      if (Peek() == '}') {
        ++at;
        return true;
      }
      if (Peek() != ',') return false;
      ++at;
    }
  }

  bool Array(std::size_t depth) {
    ++at;  // [
    SkipSpace();
    if (Peek() == ']') {
      ++at;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (!Value(depth)) return false;
      SkipSpace();
      if (Peek() == ']') {
        ++at;
        return true;
      }
      if (Peek() != ',') return false;
      ++at;
    }
  }

  static bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  bool String() {
    ++at;  // opening quote
    while (!AtEnd()) {
      // Unsigned, or UTF-8 bytes could compare as negative and be refused as control characters.
      const unsigned char c = static_cast<unsigned char>(text[at++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (AtEnd()) return false;
      const char escape = text[at++];
      if (escape == 'u') {
        for (int i = 0; i < 4; ++i)
          if (AtEnd() || !IsHex(text[at++])) return false;
      } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }

  bool Digits() {
    const std::size_t start = at;
    while (!AtEnd() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > start;
  }

  // A leading 0 stands alone: in 012 the check stops behind the 0, and the caller refuses the 1.
  bool Number() {
    if (Peek() == '-') ++at;
    if (Peek() == '0') {
      ++at;
    } else if (!Digits()) {
      return false;
    }
    if (Peek() == '.') {
      ++at;
      if (!Digits()) return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at;
      if (Peek() == '+' || Peek() == '-') ++at;
      if (!Digits()) return false;
    }
    return true;
  }

  std::string_view text;
  std::size_t at = 0;
};

}  // namespace

bool IsJsonObjectText(std::string_view text) { return Checker(text).WholeObject(); }

bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}
