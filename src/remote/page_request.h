// What the phone page's server answers to a request head, decided from its text alone (no sockets),
// so the rules that keep other web pages and rebound host names away from the show are tested
// directly.
#pragma once

#include <cstddef>
#include <string_view>

enum class PageResource { None, Page, Manifest, Icon, LargeIcon, Socket };

struct PageRequest {
  std::string_view method;
  std::string_view target;     // as sent: path and maybe a query
  std::string_view host;       // the Host field
  std::size_t hostFields = 1;  // how many Host fields the head has
  bool hasOrigin = false;
  std::string_view origin;  // the Origin field, when present
  bool upgrade = false;     // asks for a WebSocket
};

struct PageAnswer {
  int status = 404;
  PageResource resource = PageResource::None;
};

// Only GET (and HEAD, answered as GET is) of the page, its manifest, its two icons and (as a
// WebSocket upgrade, GET only) /ws; anything else is 404. A head without exactly one Host field is
// 400, and so is a Host that is not an IP address literal, "localhost", `machineName` or
// `machineName`.local, so a name that some other site's DNS points at this machine cannot reach the
// show; an upgrade whose Origin names another host than the Host, or another port outside the page's
// port range, is 403, so a page of another site cannot drive it.
PageAnswer AnswerPageRequest(const PageRequest& request, std::string_view machineName);

// The Host field's name part is an IP literal, "localhost", `machineName` or `machineName`.local (the
// name phones learn by multicast DNS; either case, maybe with a final dot), and its port, when
// given, is a number.
bool IsAllowedHost(std::string_view host, std::string_view machineName);

// `origin` is http://HOST with the same host as the Host field and the same port (80 when left out)
// or, when both ports lie in the page's range (kFirstPagePort..kLastPagePort), any port of it: a
// page loaded while the module listened on one port of the range finds it again on another.
bool OriginMatchesHost(std::string_view origin, std::string_view host);
