/*
 * Checks IsJsonObjectText, which accepts a text only when all of it is one well-formed JSON
 * object, with blanks allowed around it. A table pairs texts with verdicts, and generated texts
 * probe the nesting limit.
 */
#include "remote/json_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct ObjectCase {
  // A std::string, so the row with a NUL keeps its tail; as a plain literal it would end there and
  // fail merely as an unclosed string.
  std::string text;
  bool object;
};

TEST(JsonObject, OnlyOneWholeObjectIsAnObject) {
  const ObjectCase cases[] = {
      {"{}", true},
      {" \t{\"cmd\":\"LIVE_STOP\"}\r", true},
      {"{\"cmd\":\"SETUP_ADD_REGION\",\"regionId\":-12,\"rate\":0.8e-1,\"on\":true,\"x\":null}", true},
      {"{\"a\":[1,{\"b\":[]},\"\\u00e9\\n\\\"\"],\"c\":{}}", true},
      {"{\"caf\xc3\xa9\":\"\xe2\x99\xaa\"}", true},
      // A browser's request head and body, line by line.
      {"POST / HTTP/1.1", false},
      {"Content-Type: text/plain", false},
      {"", false},
      {"   ", false},
      // Other JSON values, and texts that only hold an object.
      {"[{\"cmd\":\"LIVE_STOP\"}]", false},
      {"\"{\\\"cmd\\\":\\\"LIVE_STOP\\\"}\"", false},
      {"42", false},
      {"x{\"cmd\":\"LIVE_STOP\"}", false},
      {"{\"cmd\":\"LIVE_STOP\"}x", false},
      {"{\"cmd\":\"LIVE_STOP\"}{}", false},
      // Broken objects.
      {"{", false},
      {"{\"cmd\":\"LIVE_STOP\"", false},
      {"{\"cmd\" \"LIVE_STOP\"}", false},
      {"{\"cmd\":}", false},
      {"{cmd:1}", false},
      {"{\"a\":1,}", false},
      {"{,}", false},
      {"{\"a\":[1,]}", false},
      {"{\"a\":tru}", false},
      {"{\"a\":01}", false},
      {"{\"a\":1.}", false},
      {"{\"a\":.5}", false},
      {"{\"a\":1e}", false},
      {"{\"a\":+1}", false},
      {"{\"a\":\"\\x\"}", false},
      {"{\"a\":\"\\u12G4\"}", false},
      {"{\"a\":\"tab\tinside\"}", false},
      {"{\"a\":\"\0\"}"s, false},
      {"{\"a\":\"open}", false},
  };
  // Rows have no names, so a failure prints the text itself.
  for (const ObjectCase& c : cases) EXPECT_EQ(IsJsonObjectText(c.text), c.object) << c.text;
}

TEST(JsonObject, NestingBeyondTheBoundIsNoObjectAndCostsNoStack) {
  // The innermost number adds no level: nested(2) is {"a":{"a":1}}.
  const auto nested = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += "}";
    return text;
  };
  // The bound is inclusive; one level more is refused though well formed.
  EXPECT_TRUE(IsJsonObjectText(nested(kMaxJsonDepth)));
  EXPECT_FALSE(IsJsonObjectText(nested(kMaxJsonDepth + 1)));
  EXPECT_FALSE(IsJsonObjectText(std::string(1000000, '[')));
  // The leading object carries the parser into the brackets, which a bare array may not. Both
  // texts are unclosed, so returning without exhausting the stack matters as much as the verdict.
  EXPECT_FALSE(IsJsonObjectText("{\"a\":" + std::string(1000000, '[')));
}

}  // namespace
