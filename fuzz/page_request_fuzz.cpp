// The phone page's request rules, fed with arbitrary request fields (any bytes, any lengths). Nothing
// may crash, and whatever is answered must respect the rules: a served resource only for GET (or HEAD,
// answered as GET is) with exactly one, allowed Host field, and a WebSocket only for a GET upgrade whose
// Origin, when given, names that Host.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "remote/page_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string method =
      input.ConsumeBool() ? (input.ConsumeBool() ? "GET" : "HEAD") : input.ConsumeRandomLengthString(8);
  const std::string target = input.ConsumeRandomLengthString(64);
  const std::string host = input.ConsumeRandomLengthString(64);
  const std::string origin = input.ConsumeRandomLengthString(80);
  const std::string machine = input.ConsumeRandomLengthString(16);
  PageRequest request;
  request.method = method;
  request.target = target;
  request.host = host;
  request.hasOrigin = input.ConsumeBool();
  request.origin = origin;
  request.upgrade = input.ConsumeBool();
  request.hostFields = input.ConsumeIntegralInRange<std::size_t>(0, 2);

  const PageAnswer answer = AnswerPageRequest(request, machine);
  if (answer.resource != PageResource::None) {
    FUZZ_CHECK(method == "GET" || method == "HEAD", "a resource only for GET and HEAD");
    FUZZ_CHECK(request.hostFields == 1, "a resource only for a head with one Host field");
    FUZZ_CHECK(IsAllowedHost(host, machine), "a resource only for an allowed Host");
  }
  if (answer.resource == PageResource::Socket) {
    FUZZ_CHECK(request.upgrade && method == "GET", "a WebSocket only on a GET upgrade");
    FUZZ_CHECK(!request.hasOrigin || OriginMatchesHost(origin, host),
               "a WebSocket only from the same origin");
  }
  FUZZ_CHECK((answer.status == 200 || answer.status == 101) == (answer.resource != PageResource::None),
             "a success status exactly when something is served");
  return 0;
}
