// A strict JSON reader for checking wire lines the way a phone's parser sees them: the grammar of
// the standard and nothing more (no trailing text, no raw control characters in strings, only
// well-formed UTF-8), with every object's members kept in the order they were written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace strict_json {

// One parsed value; the fields that don't belong to its kind stay empty. Numbers are not converted
// and a Bool has no flag, so `raw` is where their content is read: Kind::Bool with raw "false" is
// false.
struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string raw;   // the value's text exactly as written
  // Filled for Kind::String alone. `raw` keeps the quotes and escapes: "a\/b" has six characters
  // in `raw` and three in `text`.
  std::string text;  // a string's decoded content (UTF-8)
  // In written order, with a repeated key kept as a second entry rather than merged or refused.
  std::vector<std::pair<std::string, Value>> members;
  std::vector<Value> elements;

  // The first of several equal keys wins. Null means the key is absent or the value is no object.
  // The pointer leads into `members`, so it holds only while this Value lives and its members stay
  // unchanged.
  const Value* Find(const std::string& key) const {
    for (const auto& m : members)
      if (m.first == key) return &m.second;
    return nullptr;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& m : members) keys.push_back(m.first);
    return keys;
  }
};

// A recursive descent over one cursor, `i_`. A Parse method starts on the first character of its
// construct and on success leaves `i_` just past it; a failure passes up as false with no
// backtracking. Use one Reader for one Document() call, as neither `i_` nor `error_` is reset.
class Reader {
 public:
  // Keeps a reference, so the text must outlive the Reader.
  explicit Reader(const std::string& text) : s_(text) {}

  std::optional<Value> Document() {
    Value v;
    SkipSpace();
    if (!ParseValue(v, 0)) return std::nullopt;
    SkipSpace();
    // Space may follow the value but nothing else may: "1 2" fails at byte 2.
    if (i_ != s_.size()) return Fail("text after the value");
    return v;
  }
  const std::string& Error() const { return error_; }

 private:
  // The first message stays, because the innermost failure comes first and callers may add vaguer
  // ones: a bad escape in a key is not reported as "object key expected".
  std::nullopt_t Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at byte " + std::to_string(i_);
    return std::nullopt;
  }
  bool Failed(const std::string& what) {
    Fail(what);
    return false;
  }
  bool AtEnd() const { return i_ >= s_.size(); }
  // The '\0' given at the end matches no character the grammar looks for, so callers can look
  // ahead without a length check.
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  void SkipSpace() {
    while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool Literal(const char* word) {
    const std::string w(word);
    // compare() stops at the end of the text, so a cut "tru" is merely unequal. "truex" passes
    // here and fails in the caller, on the x.
    if (s_.compare(i_, w.size(), w) != 0) return Failed("bad literal");
    i_ += w.size();
    return true;
  }

  bool ParseValue(Value& v, int depth) {
    // The outermost value has depth 0, so 65 nested arrays parse and a 66th is refused. This
    // bounds the recursion.
    if (depth > 64) return Failed("nesting too deep");
    const std::size_t start = i_;
    bool ok = false;
    switch (Peek()) {
      case '{':
        v.kind = Value::Kind::Object;
        ok = ParseObject(v, depth);
        break;
      case '[':
        v.kind = Value::Kind::Array;
        ok = ParseArray(v, depth);
        break;
      case '"':
        v.kind = Value::Kind::String;
        ok = ParseString(v.text);
        break;
      case 't':
        v.kind = Value::Kind::Bool;
        ok = Literal("true");
        break;
      case 'f':
        v.kind = Value::Kind::Bool;
        ok = Literal("false");
        break;
      case 'n':
        v.kind = Value::Kind::Null;
        ok = Literal("null");
        break;
      // Anything else lands here, the end of the text and stray brackets included, and is reported
      // as "number expected".
      default:
        v.kind = Value::Kind::Number;
        ok = ParseNumber();
    }
    if (ok) v.raw = s_.substr(start, i_ - start);
    return ok;
  }

  bool ParseObject(Value& v, int depth) {
    ++i_;
    SkipSpace();
    // The empty object is settled before the loop, which demands a key after a comma; that is how
    // {"a":1,} is refused.
    if (Peek() == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      SkipSpace();
      std::string key;
      if (Peek() != '"' || !ParseString(key)) return Failed("object key expected");
      SkipSpace();
      if (Peek() != ':') return Failed("colon expected");
      ++i_;
      SkipSpace();
      Value member;
      if (!ParseValue(member, depth + 1)) return false;
      v.members.emplace_back(std::move(key), std::move(member));
      SkipSpace();
      if (Peek() == ',') {
        ++i_;
        continue;
      }
      if (Peek() == '}') {
        ++i_;
        return true;
      }
      return Failed("comma or closing brace expected");
    }
  }

  bool ParseArray(Value& v, int depth) {
    ++i_;
    SkipSpace();
    // As with objects, only an empty array may close here: in [1,] the bracket after the comma is
    // parsed as a value and fails.
    if (Peek() == ']') {
      ++i_;
      return true;
    }
    for (;;) {
      SkipSpace();
      Value element;
      if (!ParseValue(element, depth + 1)) return false;
      v.elements.push_back(std::move(element));
      SkipSpace();
      if (Peek() == ',') {
        ++i_;
        continue;
      }
      if (Peek() == ']') {
        ++i_;
        return true;
      }
      return Failed("comma or closing bracket expected");
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool ParseNumber() {
    if (Peek() == '-') ++i_;
    // A leading zero ends the integer part. For 01 this method succeeds after the 0, and the
    // caller then rejects the 1.
    if (Peek() == '0') {
      ++i_;
    } else if (IsDigit(Peek())) {
      while (IsDigit(Peek())) ++i_;
    } else {
      return Failed("number expected");
    }
    if (Peek() == '.') {
      ++i_;
      if (!IsDigit(Peek())) return Failed("digit after the decimal point expected");
      while (IsDigit(Peek())) ++i_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++i_;
      if (Peek() == '+' || Peek() == '-') ++i_;
      if (!IsDigit(Peek())) return Failed("exponent digit expected");
      while (IsDigit(Peek())) ++i_;
    }
    return true;
  }

  // Surrogates must be combined or refused before this call. Example: 0x20AC takes the three-byte
  // branch and gives E2 82 AC.
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool Hex4(std::uint32_t& value) {
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = Peek();
      ++i_;
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return Failed("hex digit expected");
    }
    return true;
  }

  bool Escape(std::string& out) {
    const char c = Peek();
    ++i_;
    switch (c) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u': {
        std::uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        // A low half is legal only straight after a high one, where the branch below consumes it.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return Failed("lone low surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          std::uint32_t low = 0;
          if (Peek() != '\\' || s_.compare(i_, 2, "\\u") != 0) return Failed("lone high surrogate");
          i_ += 2;
          if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Failed("bad low surrogate");
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
      }
      default:
        return Failed("unknown escape");
    }
  }

  // One well-formed UTF-8 sequence of two to four bytes, copied.
  bool Utf8Sequence(std::string& out) {
    const auto b0 = static_cast<unsigned char>(s_[i_]);
    int length = 0;
    std::uint32_t cp = 0;
    // C0 and C1 are left out because they could only start overlong forms, so the two-byte case
    // needs no range check later.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
    } else {
      return Failed("byte that starts no UTF-8 sequence");
    }
    // Must come before the loop, which indexes the following bytes unchecked.
    if (i_ + static_cast<std::size_t>(length) > s_.size()) return Failed("cut UTF-8 sequence");
    for (int k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(s_[i_ + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) return Failed("bad UTF-8 continuation");
      cp = (cp << 6) | (b & 0x3F);
    }
    // E0 9F BF decodes to 0x7FF, which fits two bytes, and F4 90 80 80 to 0x110000, past the last
    // code point; both have well-formed continuation bytes.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return Failed("overlong or out-of-range UTF-8");
    if (cp >= 0xD800 && cp <= 0xDFFF) return Failed("UTF-8 surrogate");
    out.append(s_, i_, static_cast<std::size_t>(length));
    i_ += static_cast<std::size_t>(length);
    return true;
  }

  bool ParseString(std::string& out) {
    ++i_;
    for (;;) {
      if (AtEnd()) return Failed("unterminated string");
      // Unsigned, since a signed char would make bytes from 0x80 up negative and so look like
      // control characters.
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return Failed("raw control character in a string");
      if (c == '\\') {
        ++i_;
        if (!Escape(out)) return false;
      } else if (c >= 0x80) {
        if (!Utf8Sequence(out)) return false;
      } else {
        out += static_cast<char>(c);
        ++i_;
      }
    }
  }

  const std::string& s_;
  std::size_t i_ = 0;
  std::string error_;
};

// The parsed value, or nothing with the reason in `error`.
inline std::optional<Value> Parse(const std::string& text, std::string* error = nullptr) {
  Reader reader(text);
  std::optional<Value> v = reader.Document();
  // Written on success too, as an empty string, so no older message survives in the caller's
  // variable.
  if (error != nullptr) *error = reader.Error();
  return v;
}

}  // namespace strict_json
