// The web remote over cpp-httplib: the page, a stream of server-sent events carrying the link's
// state, and commands posted back as JSON.
#include "tools/remote/web_remote.h"

#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "remote/json_text.h"
#include "tools/remote/command_line.h"
#include "tools/remote/console.h"
#include "tools/remote/module_link.h"
#include "tools/remote/net_address.h"
#include "tools/remote/web_page.h"

namespace remote_tool {

namespace {

// A band brings a handful of phones; streams beyond this are refused rather than left waiting.
constexpr int kMaxStreams = 32;
// An open event stream occupies a worker for as long as it lasts. With at most 32 streams, half of
// the 64 workers remain for the page, its state and commands.
constexpr std::size_t kWorkerThreads = 64;
constexpr std::size_t kMaxCommandBytes = 4096;
// Longest silence on an event stream before a comment is sent to keep it alive.
constexpr int kKeepAliveMs = 15000;
// Stands for a stream that has sent nothing yet. The link's version starts at 0 and counts up, so
// it differs from this and the first wait returns at once.
constexpr std::uint64_t kNeverSeen = std::numeric_limits<std::uint64_t>::max();

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// One event for the page: the link's condition and the last state object (null before the first).
std::string LinkEvent(const LinkSnapshot& s) {
  // The state is inserted unquoted because it is JSON already: the link stores only lines that
  // parsed as an object. The other texts are free text and need JsonQuote.
  return std::string("{\"connected\":") + (s.connected ? "true" : "false") +
         ",\"where\":" + JsonQuote(s.where) + ",\"problem\":" + JsonQuote(s.problem) +
         ",\"state\":" + (s.state.empty() ? "null" : s.state) + "}";
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
  res.status = status;
  res.set_content("{\"error\":" + JsonQuote(why) + "}", "application/json");
}

void ServeEvents(ModuleLink& link, std::atomic<int>& streams, httplib::Response& res) {
  // Counting first and checking the result keeps two simultaneous requests from both taking the
  // last place. A refused request gives its count back here, an accepted one in the release
  // callback below.
  if (++streams > kMaxStreams) {
    --streams;
    Refuse(res, 503, "too many pages are open");
    return;
  }
  // The provider is called again and again after this function has returned, so the last version
  // sent lives on the heap, shared by the copies of the callback.
  auto seen = std::make_shared<std::uint64_t>(kNeverSeen);
  // Asks a proxy that knows this header to pass events on at once instead of collecting them.
  res.set_header("X-Accel-Buffering", "no");
  res.set_chunked_content_provider(
      "text/event-stream",
      [&link, seen](std::size_t, httplib::DataSink& sink) {
        const LinkSnapshot s = link.WaitForChange(*seen, kKeepAliveMs);
        // Stop wakes the wait, and ending the stream here frees the worker instead of starting
        // another wait.
        if (link.Stopping()) {
          sink.done();
          return true;
        }
        // Sent once per stream: the browser is to wait 2000 ms before it reconnects.
        std::string event = *seen == kNeverSeen ? "retry: 2000\n" : "";
        // An unchanged version means that the wait timed out. A line starting with a colon is a
        // comment that the page never sees, but writing it shows whether the browser is still
        // there.
        if (s.version == *seen) {
          event += ": still here\n\n";
        } else {
          *seen = s.version;
          event += "data: " + LinkEvent(s) + "\n\n";
        }
        // A failed write returns false, which ends the stream and leads to the release callback.
        return sink.write(event.data(), event.size());
      },
      [&streams](bool) { --streams; });
}

void ServeCommand(ModuleLink& link, const httplib::Request& req, httplib::Response& res) {
  // Only a JSON body: a page of another site cannot post that without the browser asking first,
  // and this server never agrees, so a web page a player happens to open cannot stop the show.
  if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
    Refuse(res, 415, "commands are posted as application/json");
    return;
  }
  std::string line;
  std::string error;
  if (!CommandLineFromJson(nlohmann::json::parse(req.body, nullptr, false), &line, &error)) {
    Refuse(res, 400, error);
    return;
  }
  // The 204 below means that the line was sent to the instance, not that it was carried out.
  // Nothing is queued while the link is down, so an old command cannot take effect after a
  // reconnection.
  if (!link.Send(line)) {
    Refuse(res, 503, "not connected to Gigbolt");
    return;
  }
  res.status = 204;
}

// Needs the port actually bound, so it runs after binding. Listening on any address gives no
// address to open, hence the list of this machine's own.
void TellAddresses(platform::Ipv4Endpoint listen) {
  const std::string port = std::to_string(listen.port);
  if (listen.address != platform::kAnyAddress) {
    Print("Gigbolt web remote: open http://" + FormatIpv4(listen.address) + ":" + port + "/");
    return;
  }
  const std::vector<std::uint32_t> addresses = LocalIpv4Addresses();
  Print("Gigbolt web remote on port " + port + ".");
  if (addresses.empty()) {
    Print("This machine has no network address yet; join the band's network, then open http://ADDRESS:" +
          port + "/ on a phone.");
  } else {
    Print("On a phone or tablet on the same network, open:");
    for (std::uint32_t address : addresses) Print("  http://" + FormatIpv4(address) + ":" + port + "/");
  }
  Print("On this machine: http://127.0.0.1:" + port + "/");
}

}  // namespace

// Blocks while the server runs and returns the exit code. The link and the counter are declared
// before the server because its handlers hold references to them, and locals are destroyed in
// reverse order.
int RunWebRemote(const TargetOptions& target, platform::Ipv4Endpoint listen) {
  ModuleLink link(target);
  link.SetReporter([](const std::string& message) { Print("web remote: " + message); });
  std::atomic<int> streams{0};

  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // The library refuses a larger body itself, before ServeCommand parses it.
  server.set_payload_max_length(kMaxCommandBytes);
  server.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Security-Policy", kWebPagePolicy);
    res.set_content(WebPage(), "text/html; charset=utf-8");
  });
  server.Get("/events",
             [&](const httplib::Request&, httplib::Response& res) { ServeEvents(link, streams, res); });
  server.Get("/state", [&](const httplib::Request&, httplib::Response& res) {
    const LinkSnapshot s = link.Current();
    // The last state is still served after the link is lost; only before the first one does the
    // caller get the problem instead.
    if (s.state.empty()) {
      Refuse(res, 503, s.problem.empty() ? "no state received yet" : s.problem);
      return;
    }
    res.set_content(s.state, "application/json");
  });
  server.Post("/command",
              [&](const httplib::Request& req, httplib::Response& res) { ServeCommand(link, req, res); });

  const std::string host = FormatIpv4(listen.address);
  // Port 0 lets the system choose a free port, which is stored in `listen` so that the printed
  // addresses are right.
  if (listen.port == 0) {
    const int port = server.bind_to_any_port(host);
    if (port <= 0) {
      std::fprintf(stderr, "cannot listen on %s\n", host.c_str());
      return 1;
    }
    listen.port = static_cast<std::uint16_t>(port);
  } else if (!server.bind_to_port(host, listen.port)) {
    std::fprintf(stderr, "cannot listen on %s (is another program using that port?)\n",
                 FormatEndpoint(listen).c_str());
    return 1;
  }
  TellAddresses(listen);
  // Started only after binding succeeded, so a port already in use does not lead to a connection
  // to the instance.
  link.Start();
  const bool served = server.listen_after_bind();
  link.Stop();
  return served ? 0 : 1;
}

}  // namespace remote_tool
