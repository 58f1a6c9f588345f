/*
 * Decides the answer to a request head by text checks that keep no state. AnswerPageRequest looks
 * at the Host first, then the method, then the path, and the first check that fails fixes the
 * status. Host and Origin are both cut by SplitHost, so one set of rules tells name from port in
 * each. The helpers pass around views into the caller's text, which has to stay alive during the
 * call.
 */
#include "remote/page_request.h"

#include <cctype>
#include <string>

#include "remote/protocol.h"

namespace {

// The cast matters for bytes above 127: where char is signed they would be negative, which tolower
// does not accept.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The length cap also keeps std::stoi in range for the callers: five digits are at most 99999.
bool AllDigits(std::string_view text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A host field split into its name and port ("" when none was given); false when it has no shape.
bool SplitHost(std::string_view host, std::string_view* name, std::string_view* port) {
  *port = {};
  // "[::1]:8080" gives the name "[::1]" and the port "8080"; the brackets stay on because
  // IsIpv6Literal looks for them.
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    *name = host.substr(0, close + 1);
    const std::string_view rest = host.substr(close + 1);
    if (rest.empty()) return true;
    if (rest.front() != ':') return false;
    *port = rest.substr(1);
    return AllDigits(*port, 5);
  }
  const std::size_t colon = host.find(':');
  if (colon == std::string_view::npos) {
    *name = host;
    return !name->empty();
  }
  // A second colon means an IPv6 address without brackets, such as "::1", where name and port
  // cannot be told apart.
  if (host.find(':', colon + 1) != std::string_view::npos) return false;
  *name = host.substr(0, colon);
  *port = host.substr(colon + 1);
  return !name->empty() && AllDigits(*port, 5);
}

bool IsIpv4Literal(std::string_view name) {
  int parts = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = name.find('.', start);
    const std::string_view part = name.substr(start, dot == std::string_view::npos ? name.npos : dot - start);
    // AllDigits runs first, so std::stoi sees one to three digits and cannot throw; the empty part
    // in "1..2" fails here too.
    if (!AllDigits(part, 3) || std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

// Brackets around hexadecimal groups, colons and maybe a dotted tail: never a DNS name.
bool IsIpv6Literal(std::string_view name) {
  if (name.size() < 4 || name.front() != '[' || name.back() != ']') return false;
  for (char c : name.substr(1, name.size() - 2))
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  return true;
}

std::string_view WithoutFinalDot(std::string_view name) {
  return !name.empty() && name.back() == '.' ? name.substr(0, name.size() - 1) : name;
}

std::string_view PortOrDefault(std::string_view port) { return port.empty() ? "80" : port; }

bool InPagePortRange(std::string_view port) {
  if (!AllDigits(port, 5)) return false;
  const int number = std::stoi(std::string(port));
  return number >= kFirstPagePort && number <= kLastPagePort;
}

// An absent port equals "80", but the comparison is of text, so "080" and "80" differ unless both
// lie in the page's range.
bool SamePort(std::string_view a, std::string_view b) {
  a = PortOrDefault(a);
  b = PortOrDefault(b);
  return a == b || (InPagePortRange(a) && InPagePortRange(b));
}

// `name` (without its final dot) is `machineName`, maybe followed by ".local".
bool NamesThisMachine(std::string_view name, std::string_view machineName) {
  if (machineName.empty()) return false;
  if (SameText(name, machineName)) return true;
  constexpr std::string_view kLocal = ".local";
  // The length is compared first, so both substr calls stay within `name`.
  return name.size() == machineName.size() + kLocal.size() &&
         SameText(name.substr(0, machineName.size()), machineName) &&
         SameText(name.substr(machineName.size()), kLocal);
}

// Without a query find gives npos, and substr then keeps the whole target.
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

bool IsAllowedHost(std::string_view host, std::string_view machineName) {
  std::string_view name;
  std::string_view port;
  if (!SplitHost(host, &name, &port)) return false;
  if (IsIpv4Literal(name) || IsIpv6Literal(name)) return true;
  name = WithoutFinalDot(name);
  return SameText(name, "localhost") || NamesThisMachine(name, machineName);
}

bool OriginMatchesHost(std::string_view origin, std::string_view host) {
  constexpr std::string_view kScheme = "http://";
  if (origin.size() <= kScheme.size() || !SameText(origin.substr(0, kScheme.size()), kScheme)) return false;
  std::string_view originName, originPort, hostName, hostPort;
  if (!SplitHost(origin.substr(kScheme.size()), &originName, &originPort) ||
      !SplitHost(host, &hostName, &hostPort))
    return false;
  return SameText(WithoutFinalDot(originName), WithoutFinalDot(hostName)) &&
         SamePort(originPort, hostPort);
}

PageAnswer AnswerPageRequest(const PageRequest& request, std::string_view machineName) {
  if (request.hostFields != 1 || !IsAllowedHost(request.host, machineName)) return {400, PageResource::None};
  const bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) return {404, PageResource::None};
  const std::string_view path = PathOf(request.target);
  if (path == "/ws") {
    // HEAD gets 426 even when it asks for an upgrade, since a WebSocket opens with GET.
    if (!request.upgrade || head) return {426, PageResource::None};
    // Browsers send Origin with a WebSocket handshake; a head without the field skips this check
    // and is judged by its Host alone.
    if (request.hasOrigin && !OriginMatchesHost(request.origin, request.host))
      return {403, PageResource::None};
    return {101, PageResource::Socket};
  }
  if (path == "/") return {200, PageResource::Page};
  if (path == "/manifest.webmanifest") return {200, PageResource::Manifest};
  if (path == "/icon.png") return {200, PageResource::Icon};
  if (path == "/icon-512.png") return {200, PageResource::LargeIcon};
  return {404, PageResource::None};
}
