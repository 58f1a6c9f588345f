/*
 * Checks which requests for the phone page are accepted and what each is answered with.
 * IsAllowedHost judges the Host text against the machine's name, OriginMatchesHost compares an
 * Origin with that Host, and AnswerPageRequest is expected to combine such checks with method,
 * target and upgrade into a status and a resource. Some rows break two rules at once and so pin
 * which refusal comes first.
 */
#include "remote/page_request.h"

#include <gtest/gtest.h>

namespace {

struct HostCase {
  const char* host;
  bool allowed;
};

// Names are compared whole, not by how they begin: stage-laptop.local.evil.example starts with an
// admitted name and is still refused, because its owner could make it resolve to this machine.
// Case and a trailing dot make no difference to the machine's name. A port may be left out, but a
// colon has to be followed by a number.
TEST(PageRequest, HostMustBeAnAddressOrThisMachine) {
  const HostCase cases[] = {
      {"192.168.1.20:48194", true},
      {"127.0.0.1", true},
      {"[::1]:48195", true},
      {"[fe80::1]", true},
      {"localhost:48194", true},
      {"LocalHost", true},
      {"stage-laptop", true},
      {"Stage-Laptop.:48194", true},
      {"stage-laptop.local:48194", true},
      {"Stage-Laptop.LOCAL.:48203", true},
      {"stage-laptop.local.evil.example", false},
      {"stage-laptop.localx", false},
      {"stage-laptopx.local", false},
      {"other.local", false},
      {".local", false},
      {"stage-laptop.evil.example", false},
      {"evil.example", false},
      {"1.2.3.4.evil.example", false},
      {"256.1.1.1", false},
      {"1.2.3", false},
      {"", false},
      {":48194", false},
      {"127.0.0.1:", false},
      {"127.0.0.1:x", false},
      {"127.0.0.1:48194:1", false},
      {"[::1", false},
      {"[evil.example]", false},
      {"[::1]x", false},
  };
  for (const HostCase& c : cases) EXPECT_EQ(IsAllowedHost(c.host, "stage-laptop"), c.allowed) << c.host;
  EXPECT_FALSE(IsAllowedHost("anything", "")) << "an unknown machine name admits no name";
  // Appending .local to an empty machine name gives exactly ".local", so a plain comparison would
  // admit this host; the empty name has to be ruled out first.
  EXPECT_FALSE(IsAllowedHost(".local", "")) << "nor its .local form";
}

struct OriginCase {
  const char* origin;
  const char* host;
  bool matches;
};

// A page loaded while the module held one port of its range reconnects to whichever port of the
// range it holds after a restart; any other port is another site's.
TEST(PageRequest, OriginMustNameTheSameHostAndAPortOfTheRange) {
  // A missing port counts as 80, so stage-laptop without one matches stage-laptop:80. Ports pass
  // if they are equal, as 8080 with 8080, or if both lie in the range, whose ends the rows fix at
  // 48194 and 48203: 48193 and 48204 fail. The short name and its .local form count as different
  // hosts here.
  const OriginCase cases[] = {
      {"http://192.168.1.20:48194", "192.168.1.20:48194", true},
      {"HTTP://LOCALHOST:48194", "localhost:48194", true},
      {"http://stage-laptop", "stage-laptop:80", true},
      {"http://stage-laptop.local:48194", "stage-laptop.local:48196", true},
      {"http://192.168.1.20:48195", "192.168.1.20:48194", true},
      {"http://192.168.1.20:48203", "192.168.1.20:48194", true},
      {"http://localhost:48194", "localhost:48203", true},
      {"http://192.168.1.20:8080", "192.168.1.20:8080", true},
      {"http://192.168.1.20:48204", "192.168.1.20:48194", false},
      {"http://192.168.1.20:48193", "192.168.1.20:48194", false},
      {"http://192.168.1.20:8080", "192.168.1.20:48194", false},
      {"http://192.168.1.20:48194", "192.168.1.20:8080", false},
      {"http://192.168.1.20", "192.168.1.20:48195", false},
      {"http://stage-laptop:48194", "stage-laptop.local:48194", false},
      {"http://192.168.1.21:48194", "192.168.1.20:48194", false},
      {"https://192.168.1.20:48194", "192.168.1.20:48194", false},
      {"http://192.168.1.20", "192.168.1.20:48194", false},
      {"null", "192.168.1.20:48194", false},
      {"http://", "192.168.1.20:48194", false},
      {"http://192.168.1.20:48194/path", "192.168.1.20:48194", false},
  };
  for (const OriginCase& c : cases) EXPECT_EQ(OriginMatchesHost(c.origin, c.host), c.matches) << c.origin;
}

struct AnswerCase {
  const char* method;
  const char* target;
  const char* host;
  const char* origin;  // null: none sent
  bool upgrade;
  int status;
  PageResource resource;
  // How many Host fields the request carried; 0 and 2 both give 400 even though the host text
  // itself would pass.
  std::size_t hostFields = 1;
};

// Host is judged before Origin: /ws with evil.example in both gets 400, with a good Host 403.
// Without any Origin the socket is still granted, as clients other than browsers need not send
// one. An upgrade sent with HEAD gets 426, just like a GET without one.
TEST(PageRequest, OnlyThePageItsFilesAndTheSocketAreServed) {
  const char* host = "10.0.0.5:48194";
  const AnswerCase cases[] = {
      {"GET", "/", host, nullptr, false, 200, PageResource::Page},
      {"GET", "/?source=homescreen", host, nullptr, false, 200, PageResource::Page},
      {"GET", "/manifest.webmanifest", host, nullptr, false, 200, PageResource::Manifest},
      {"GET", "/icon.png", host, nullptr, false, 200, PageResource::Icon},
      {"GET", "/icon-512.png", host, nullptr, false, 200, PageResource::LargeIcon},
      {"GET", "/ws", host, "http://10.0.0.5:48194", true, 101, PageResource::Socket},
      {"GET", "/ws", host, nullptr, true, 101, PageResource::Socket},
      {"GET", "/ws", host, "http://evil.example", true, 403, PageResource::None},
      {"GET", "/ws", "evil.example", "http://evil.example", true, 400, PageResource::None},
      {"GET", "/ws", host, nullptr, false, 426, PageResource::None},
      {"HEAD", "/", host, nullptr, false, 200, PageResource::Page},
      {"HEAD", "/icon.png", host, nullptr, false, 200, PageResource::Icon},
      {"HEAD", "/ws", host, nullptr, true, 426, PageResource::None},
      {"HEAD", "/nothing", host, nullptr, false, 404, PageResource::None},
      {"GET", "/", host, nullptr, false, 400, PageResource::None, 2},
      {"GET", "/ws", host, nullptr, true, 400, PageResource::None, 2},
      {"GET", "/", host, nullptr, false, 400, PageResource::None, 0},
      {"POST", "/ws", host, nullptr, true, 404, PageResource::None},
      {"GET", "/../etc/passwd", host, nullptr, false, 404, PageResource::None},
      {"GET", "/icon.png/", host, nullptr, false, 404, PageResource::None},
      {"GET", "/", "evil.example", nullptr, false, 400, PageResource::None},
  };
  for (const AnswerCase& c : cases) {
    PageRequest request;
    request.method = c.method;
    request.target = c.target;
    request.host = c.host;
    // Presence is kept apart from the text, since an absent Origin is accepted for the socket
    // while one that was sent has to match the Host.
    request.hasOrigin = c.origin != nullptr;
    if (c.origin != nullptr) request.origin = c.origin;
    request.upgrade = c.upgrade;
    request.hostFields = c.hostFields;
    const PageAnswer answer = AnswerPageRequest(request, "stage-laptop");
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(answer.resource, c.resource) << c.method << " " << c.target;
  }
}

}  // namespace
