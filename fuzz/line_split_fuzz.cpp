// The server's line splitting, fed with arbitrary bytes (NUL included) cut into arbitrary chunks,
// with long runs of one byte. Every line must come out exactly as a plain split of the whole stream
// gives it, whatever the cuts, and what stays pending must be the text after the last line feed; the
// empty lines dropped are counted. Every line is then judged as a command: whatever the tests' strict
// JSON reader takes as an object (nested no deeper than the bound) is one.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "remote/json_object.h"
#include "remote/line_buffer.h"
#include "tests/remote/strict_json.h"

namespace {

// The whole stream split at once: the independent reading of what the server must deliver.
std::vector<std::string> ReferenceLines(const std::string& stream, std::string& rest) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] != '\n') continue;
    std::string line = stream.substr(start, i - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = i + 1;
  }
  rest = stream.substr(start);
  return lines;
}

constexpr std::size_t kMaxRun = 128 * 1024;  // twice what the server lets a peer leave pending

std::size_t Nesting(const strict_json::Value& value) {
  std::size_t deepest = 0;
  for (const auto& member : value.members) deepest = std::max(deepest, Nesting(member.second));
  for (const strict_json::Value& element : value.elements) deepest = std::max(deepest, Nesting(element));
  const bool container =
      value.kind == strict_json::Value::Kind::Object || value.kind == strict_json::Value::Kind::Array;
  return deepest + (container ? 1 : 0);
}

void CheckCommandJudgement(const std::string& line) {
  const bool object = IsJsonObjectText(line);
  const std::optional<strict_json::Value> value = strict_json::Parse(line);
  if (value && value->kind == strict_json::Value::Kind::Object && Nesting(*value) <= kMaxJsonDepth)
    FUZZ_CHECK(object, "a JSON object was not taken as a command");
  if (value && value->kind != strict_json::Value::Kind::Object)
    FUZZ_CHECK(!object, "a JSON value that is no object was taken as a command");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string stream;
  std::string pending;
  std::vector<std::string> lines;
  std::size_t empty = 0;
  while (input.remaining_bytes() > 0) {
    std::string chunk;
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
      // A long run of one byte, as a flooding peer sends it.
      const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, kMaxRun);
      chunk.assign(length, static_cast<char>(input.ConsumeIntegral<std::uint8_t>()));
    } else {
      chunk = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 64));
    }
    stream += chunk;
    empty += SplitLines(pending, chunk.data(), chunk.size(), lines);
    FUZZ_CHECK(pending.find('\n') == std::string::npos, "a line feed stayed pending");
  }
  FUZZ_CHECK(empty + lines.size() == static_cast<std::size_t>(std::count(stream.begin(), stream.end(), '\n')),
             "every line feed ends a line or a counted empty one");
  for (const std::string& line : lines) CheckCommandJudgement(line);
  std::string rest;
  const std::vector<std::string> expected = ReferenceLines(stream, rest);
  FUZZ_CHECK(lines == expected, "lines differ from a plain split of the stream");
  FUZZ_CHECK(pending == rest, "pending text differs from the text after the last line feed");
  return 0;
}
