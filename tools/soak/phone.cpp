#include "tools/soak/phone.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "remote/json_object.h"
#include "remote/server.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr int kMaxPoll = 50;  // ms: how often a waiting phone looks at `stop`

// Negative once `t` has passed. Less than a whole millisecond left gives 0, which the waiting
// loops take as time up.
std::int64_t MsUntil(SteadyClock::time_point t) {
  return std::chrono::duration_cast<Ms>(t - SteadyClock::now()).count();
}

// Port 0 is for binding only: the system then chooses a free one.
sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Binds `fd` to phone `phone`'s own address, 127.0.0.2, 127.0.0.3 ... (all of 127/8 is this
// machine), as phones on a band's network have: the module shares its discovery answers and its
// connections out per address, so phones that shared one would only measure that share.
bool BindPhoneAddress(int fd, int phone) {
  sockaddr_in own = Loopback(0);
  own.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(phone % 250));
  return bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0;
}

// Asks the discovery port for the module's TCP port, the way the app finds an instance, from the
// phone's own address.
std::optional<std::uint16_t> Discover(std::uint16_t discoveryPort, int phone) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return std::nullopt;
  if (!BindPhoneAddress(fd, phone)) {
    close(fd);
    return std::nullopt;
  }
  std::optional<std::uint16_t> port;
  const sockaddr_in to = Loopback(discoveryPort);
  for (int attempt = 0; attempt < 3 && !port; ++attempt) {
    static const char kRequest[] = "KESTRYL_DISCOVER";
    sendto(fd, kRequest, sizeof kRequest - 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 500) != 1) continue;
    char reply[1024];
    const ssize_t n = recv(fd, reply, sizeof reply, 0);
    if (n <= 0) continue;
    const nlohmann::json j =
        nlohmann::json::parse(std::string(reply, static_cast<std::size_t>(n)), nullptr, false);
    if (j.is_object() && j.value("type", "") == "KESTRYL_DISCOVERY" &&
        j.value("protocol", 0) == ProtocolVersion && j.contains("port") && j["port"].is_number_unsigned())
      port = j["port"].get<std::uint16_t>();
  }
  close(fd);
  return port;
}

// What the last state line told the phone.
struct SeenState {
  // Before the first state line the list counts as empty, so the commands made up then lean
  // towards adding songs.
  int setlistSize = 0;
  bool playing = false;
  std::string showStatus;
};

// One connection: sends, reads and checks lines, and notices when the server has closed it.
class Connection {
 public:
  Connection(std::uint16_t port, int receiveBuffer, int phone) : port_(port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    if (!BindPhoneAddress(fd_, phone)) {
      close(fd_);
      fd_ = -1;
      return;
    }
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const sockaddr_in to = Loopback(port);
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool closedByServer() const { return closedByServer_; }
  long stateLines() const { return stateLines_; }
  long badLines() const { return badLines_; }
  const std::string& badSample() const { return badSample_; }
  const SeenState& seen() const { return seen_; }
  bool welcomed() const { return welcomed_; }

  // Sends every byte unless the server closes the connection or `stop` comes; reads meanwhile when
  // `read` is set, so that a large send cannot deadlock against the server's state lines.
  bool Send(const std::string& bytes, bool read, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    while (done < bytes.size() && !closedByServer_) {
      // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
      // and end the whole process with all its phones.
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      // A full buffer or an interrupted call is worth another try; any other error counts as the
      // server having closed.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        closedByServer_ = true;
        break;
      }
      // Looked at only when the socket takes no more, so a short line that fits the buffer still
      // goes out whole after `stop` is set.
      if (stop) return false;
      pollfd p{fd_, static_cast<short>(POLLOUT | (read ? POLLIN : 0)), 0};
      poll(&p, 1, kMaxPoll);
      if (read && (p.revents & POLLIN)) Receive();
    }
    // True means that the system took every byte, not that the server has read them.
    return done == bytes.size();
  }

  // Reads what is there, waiting at most `ms` for the first bytes.
  void Pump(int ms) {
    if (closedByServer_) return;
    pollfd p{fd_, POLLIN, 0};
    // poll also reports a hang-up or an error here; the read that follows turns it into
    // closedByServer_.
    if (poll(&p, 1, ms) == 1) Receive();
  }

  // Leaves politely: no more sending, then everything the server still sends, up to its close.
  void Leave() {
    if (fd_ < 0 || closedByServer_) return;
    // Closes the sending half only: the server sees the end of the stream while its last lines can
    // still be read and checked.
    shutdown(fd_, SHUT_WR);
    // `stop` is not looked at here, so a session in progress gets its full 5 s to end politely.
    const SteadyClock::time_point deadline = SteadyClock::now() + Ms(5000);
    while (!closedByServer_ && MsUntil(deadline) > 0) Pump(kMaxPoll);
  }

  // The server has closed the connection when a read ends the stream or fails.
  bool WaitClosed(int ms) {
    const SteadyClock::time_point deadline = SteadyClock::now() + Ms(ms);
    while (!closedByServer_ && MsUntil(deadline) > 0) Pump(kMaxPoll);
    return closedByServer_;
  }

 private:
  void Receive() {
    char buffer[65536];
    for (;;) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        Take(buffer, static_cast<std::size_t>(n));
        continue;
      }
      // A read of 0 is the orderly end of the stream. Would-block just means that everything there
      // has been taken.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closedByServer_ = true;
      return;
    }
  }

  // TCP keeps no line borders, so the unfinished tail waits in pending_. "ab", line feed, "cd"
  // checks "ab" and keeps "cd" for the next bytes.
  void Take(const char* bytes, std::size_t size) {
    pending_.append(bytes, size);
    std::size_t start = 0;
    for (std::size_t lf = pending_.find('\n'); lf != std::string::npos; lf = pending_.find('\n', start)) {
      Check(pending_.substr(start, lf - start));
      start = lf + 1;
    }
    pending_.erase(0, start);
  }

  void Bad(const std::string& line, const char* why) {
    ++badLines_;
    // Keeps the first bad line only, cut to 160 characters, with the reason in front.
    if (badSample_.empty()) badSample_ = std::string(why) + ": " + line.substr(0, 160);
  }

  // The first line is the welcome with this connection's port, every other line a state.
  void Check(const std::string& line) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Bad(line, "not a JSON object");
    if (!welcomed_) {
      // Set before the test, so a wrong welcome counts as one bad line and the next line is
      // checked as a state. A first line that is no JSON object has returned above, and the
      // welcome is still awaited.
      welcomed_ = true;
      if (j.value("type", "") != "WELCOME" || j.value("protocol", 0) != ProtocolVersion ||
          !j.contains("port") || j["port"] != port_)
        Bad(line, "not the welcome");
      return;
    }
    if (j.value("type", "") != "STATE" || j.value("protocol", 0) != ProtocolVersion ||
        !j.contains("setlist") || !j["setlist"].is_array())
      return Bad(line, "not a state");
    ++stateLines_;
    seen_.setlistSize = static_cast<int>(j["setlist"].size());
    seen_.playing = j.value("playing", false);
    seen_.showStatus = j.value("showStatus", "");
  }

  std::uint16_t port_;
  int fd_ = -1;
  // Set by a failed send as well as by a read, and not cleared again. The socket itself stays open
  // until the destructor, so connected() remains true.
  bool closedByServer_ = false;
  bool welcomed_ = false;
  std::string pending_;
  long stateLines_ = 0;
  long badLines_ = 0;
  std::string badSample_;
  SeenState seen_;
};

class Phone {
 public:
  // The ledger and the stop flag are held by reference and must outlive the phone. The same seed
  // gives the same series of draws, though timing and server state still change what is done with
  // them.
  Phone(const PhoneSetup& setup, Ledger& ledger, const std::atomic<bool>& stop)
      : setup_(setup), ledger_(ledger), stop_(stop), rng_(setup.seed) {}

  void Run() {
    while (!stop_) {
      const PhoneKind kind = setup_.band ? PhoneKind::Steady : PickKind();
      session_ = ledger_.OpenSession(setup_.id, kind);
      // The ledger expects 0 as the first number of each session.
      seq_ = 0;
      RunSession(kind);
      Idle(Between(50, 800));
    }
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  // Between includes both ends, so 0 is never and 100 always.
  bool Chance(int percent) { return Between(1, 100) <= percent; }

  PhoneKind PickKind() {
    // In the order of PhoneKind, as the drawn position is cast to it. The weights add up to 100
    // and so read as percentages: 40 in 100 sessions are steady.
    static const int kWeights[kPhoneKinds] = {40, 15, 8, 7, 5, 15, 10};
    std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
    return static_cast<PhoneKind>(pick(rng_));
  }

  // Sleeps in slices of at most 50 ms, so a long pause ends soon after `stop` is set.
  void Idle(int ms) {
    const SteadyClock::time_point until = SteadyClock::now() + Ms(ms);
    while (!stop_ && MsUntil(until) > 0)
      std::this_thread::sleep_for(Ms(std::min<std::int64_t>(kMaxPoll, MsUntil(until))));
  }

  // The field names are those Ledger::Performed reads back.
  std::string Tag(int seq) const {
    return "\"phone\":" + std::to_string(setup_.id) + ",\"session\":" + std::to_string(session_) +
           ",\"seq\":" + std::to_string(seq);
  }

  // Uses up a sequence number with each call, so commands must be sent in the order they are made.
  // With index 3 it gives {"cmd":"SETUP_MOVE_UP","index":3,"phone":2,"session":0,"seq":5} and a
  // line feed.
  std::string Command(const std::string& name, const std::string& arguments = "") {
    return "{\"cmd\":\"" + name + "\"" + (arguments.empty() ? "" : "," + arguments) + "," + Tag(seq_++) +
           "}\n";
  }

  std::string Arg(const char* key, long value) {
    return "\"" + std::string(key) + "\":" + std::to_string(value);
  }
  std::string Flag(const char* key) {
    return "\"" + std::string(key) + "\":" + (Chance(50) ? "true" : "false");
  }

  // A valid command as the app sends it, with arguments that are sometimes out of range.
  std::string RandomCommand(const SeenState& seen) {
    const int size = seen.setlistSize;
    // The shares are 35 setlist, 20 live, 15 practise, 10 tracks and sound check, and 20 for
    // everything else.
    const int roll = Between(1, 100);
    if (roll <= 35) {  // setlist edits, keeping the list between about 10 and 60 entries
      const int edit = Between(1, 100);
      // Rolls that fail a test fall to the next one, which steers the size. Below 60 entries 40%
      // add and 15% remove; from 60 on only 5% add and 50% remove; at 10 or fewer none remove and
      // those rolls move an entry up.
      if (edit <= 40 && (size < 60 || edit <= 5))
        return Command("SETUP_ADD_REGION", Arg("regionId", Between(0, setup_.regions + 10)));
      // Valid positions end at size - 1, so both -1 and size try the first value outside the list.
      if (edit <= 55 && size > 10) return Command("SETUP_REMOVE", Arg("index", Between(-1, size)));
      if (edit <= 70) return Command("SETUP_MOVE_UP", Arg("index", Between(-1, size)));
      if (edit <= 85) return Command("SETUP_MOVE_DOWN", Arg("index", Between(-1, size)));
      if (edit <= 97) return Command("SETUP_TOGGLE_AUTOSTART", Arg("index", Between(-1, size)));
      return Command("SETUP_ADD_PAUSE");
    }
    if (roll <= 55) {
      static const char* const kLive[] = {"LIVE_PLAY_NEXT", "LIVE_STOP", "LIVE_REPLAY", "MODE_LIVE"};
      if (Chance(25)) return Command("LIVE_SELECT", Arg("index", Between(-1, size)));
      // Rolled only after the select has missed, so about 2% of live commands start or end the
      // show.
      if (Chance(3)) return Command(Chance(50) ? "LIVE_END_SHOW" : "LIVE_START_SHOW");
      return Command(kLive[Between(0, 3)]);
    }
    if (roll <= 70) {
      switch (Between(0, 9)) {
        case 0:
          return Command("MODE_PRACTISE");
        case 1:
          return Command("PRACTISE_REGION", Arg("index", Between(0, setup_.regions + 2)));
        case 2:
          return Command("PRACTISE_START", Arg("index", Between(-3, 12)));
        case 3:
          return Command("PRACTISE_STOP_POINT", Arg("index", Between(-2, 12)));
        case 4:
          return Command("PRACTISE_PRECOUNT", Arg("beats", Between(0, 9)));
        case 5:
          // Whole percents divided by 100 give rates from 0.40 to 1.60.
          return Command("PRACTISE_RATE", "\"rate\":" + std::to_string(Between(40, 160) / 100.0));
        case 6:
          return Command("PRACTISE_LOOP", Flag("enabled"));
        case 7:
          return Command("PRACTISE_PLAY");
        default:
          return Command("PRACTISE_STOP");
      }
    }
    if (roll <= 80) {
      if (Chance(20)) return Command("MODE_SOUND_CHECK");
      // Drawn once, so that the command and the name of its flag belong together.
      const bool mute = Chance(50);
      return Command(
          mute ? "PROJECT_TRACK_MUTE" : "PROJECT_TRACK_SOLO",
          Arg("trackIndex", Between(-1, setup_.tracks + 2)) + "," + Flag(mute ? "muted" : "soloed"));
    }
    switch (Between(0, 13)) {
      case 0:
        return Command("REQUEST_STATE");
      case 1:
        return Command("OPEN_OPTIONS");
      case 2:
        return Command("OPTIONS_LIVE_MARKERS", Flag("enabled"));
      case 3:
        return Command("OPTIONS_TIME_SIG_BPM", Flag("enabled"));
      case 4:
        return Command("EXIT_OPTIONS");
      case 5:
        return Command("OPEN_ABOUT");
      case 6:
        return Command("MODE_MENU");
      case 7:
        return Command("EXIT_MODE");
      case 8:
        return Command("OPEN_LIVE_SETUP");
      case 9:
        return Command("SETUP_DURATION", Arg("minutes", Between(3, 240)));
      case 10:
        return Command("SETUP_AUTOSTART_SHOW", Flag("enabled"));
      case 11:
        return Command("SETUP_AUTOSTART_TIME",
                       Arg("hour", Between(0, 25)) + "," + Arg("minute", Between(0, 61)));
      case 12:
        return Command("CLOSE_PLUGIN");
      default:
        return Command("PING");
    }
  }

  // The band keeps the show live and playing.
  std::string BandCommand(const SeenState& seen) {
    // Each missed chance falls through. With the show neither live nor playing, 50% start it, 30%
    // play the next song and 20% are a random command, so the band also edits and practises.
    if (seen.showStatus != "LIVE" && Chance(50)) return Command("LIVE_START_SHOW");
    if (!seen.playing && Chance(60)) return Command("LIVE_PLAY_NEXT");
    return RandomCommand(seen);
  }

  // Lines a phone must cope with sending: wrong types, wrong case, broken JSON, raw bytes, NULs,
  // numbers out of every range, and long lines. None holds a line feed.
  std::string GarbageLine() {
    // Each shape is the tail of an object whose opening brace and tag GarbageLine has already
    // written.
    static const char* const kShapes[] = {
        "\"cmd\":\"SETUP_REMOVE\",\"index\":\"1\"}",
        "\"cmd\":\"setup_add_pause\"}",
        "\"cmd\":123}",
        "\"cmd\":\"LIVE_SELECT\",\"index\":99999999999999999999}",
        "\"cmd\":\"PRACTISE_RATE\",\"rate\":\"NaN\"}",
        "\"cmd\":\"PRACTISE_RATE\",\"rate\":-1e309}",
        "\"cmd\":\"SETUP_ADD_REGION\",\"regionId\":-5}",
        "\"cmd\":\"SETUP_MOVE_UP\",\"index\":}",
        "{{{{[[[[\"cmd\"",
        "\"cmd\":\"\\u0000\"}",
        "\"cmd\":\"SETUP_TOGGLE_AUTOSTART\",\"index\":1e3}",
        "\"cmd\":\"PROJECT_TRACK_MUTE\",\"trackIndex\":2147483648,\"muted\":tru}",
        "\"cmd\":\"NOT_A_COMMAND\"}",
        "\"cmd\":\"\xff\xfe\xc0\x80\"}\r",
    };
    // The tag goes first and takes the next number, since garbage lines must be performed and
    // counted in order like valid ones.
    std::string line = "{" + Tag(seq_++) + ",";
    switch (Between(0, 3)) {
      case 0: {  // raw bytes, NUL and carriage returns included
        const int length = Between(0, 300);
        for (int i = 0; i < length; ++i) {
          char c = static_cast<char>(Between(0, 255));
          // A line feed here would split the line in two, the second part without a tag.
          if (c == '\n') c = '\0';
          line += c;
        }
        break;
      }
      case 1: {  // a long line, still well inside what the server accepts
        line += "\"cmd\":\"PING\",\"padding\":\"" +
                std::string(static_cast<std::size_t>(Between(1000, 60000)), 'p') + "\"}";
        break;
      }
      // Takes two of the four draws, so half of the garbage lines come from the fixed shapes.
      default:
        line += kShapes[Between(0, static_cast<int>(std::size(kShapes)) - 1)];
    }
    return line + "\n";
  }

  // `c` is null when the session got no connection; its counts are then 0.
  void End(SessionEnd end, const Connection* c) {
    ledger_.Ended(setup_.id, session_, end, c ? c->stateLines() : 0, c ? c->badLines() : 0,
                  c ? c->badSample() : std::string());
  }

  void RunSession(PhoneKind kind) {
    const std::optional<std::uint16_t> port = Discover(setup_.discoveryPort, setup_.id);
    if (!port) return End(SessionEnd::NoDiscoveryReply, nullptr);
    Connection c(*port, kind == PhoneKind::StopsReading ? 4096 : 0, setup_.id);
    if (!c.connected()) return End(SessionEnd::CouldNotConnect, nullptr);
    switch (kind) {
      case PhoneKind::Steady:
      case PhoneKind::Garbage:
        Talk(c, kind == PhoneKind::Garbage);
        break;
      case PhoneKind::StopsReading:
        StopReading(c);
        break;
      case PhoneKind::FloodNoLineFeed:
        c.Pump(500);
        c.Send(std::string(96 * 1024, 'x'), true, stop_);
        c.WaitClosed(5000);
        break;
      case PhoneKind::FloodLines: {
        c.Pump(500);
        // Any commands, or the cheapest way to grow the setlist: pause after pause.
        const bool pauses = Chance(33);
        std::string burst;
        const int lines = 6000;
        for (int i = 0; i < lines; ++i)
          burst += pauses ? Command("SETUP_ADD_PAUSE") : RandomCommand(c.seen());
        ledger_.Sent(setup_.id, session_, c.Send(burst, true, stop_) ? lines : 0, 0);
        c.Pump(200);
        break;
      }
      case PhoneKind::Quick:
        if (Chance(50)) c.Pump(300);
        break;
      case PhoneKind::HalfLine: {
        c.Pump(300);
        c.Send("{\"cmd\":\"SETUP_ADD_PAUSE\"," + Tag(kPartialLineSeq) + "}", true, stop_);
        break;
      }
    }
    const bool dropped = c.closedByServer();
    if (kind != PhoneKind::Quick) c.Leave();
    End(dropped ? SessionEnd::DroppedByServer : SessionEnd::Left, &c);
  }

  // A phone in use: a command every so often, every line read.
  void Talk(Connection& c, bool garbage) {
    const SteadyClock::time_point end = SteadyClock::now() + Ms(setup_.band ? 3600000 : Between(5000, 40000));
    SteadyClock::time_point next = SteadyClock::now() + Ms(Between(50, 300));
    bool first = true;  // a phone's first line is a command: the module cuts off a peer whose is not
    while (!stop_ && !c.closedByServer() && MsUntil(end) > 0) {
      c.Pump(static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(kMaxPoll, MsUntil(next)))));
      if (MsUntil(next) > 0 || !c.welcomed()) continue;
      const bool isGarbage = garbage && !first && Chance(50);
      first = false;
      const std::string line =
          isGarbage ? GarbageLine() : (setup_.band ? BandCommand(c.seen()) : RandomCommand(c.seen()));
      // Only a JSON object is a command: any other garbage is never performed, so it is not counted
      // as sent, and its number goes to the next line.
      const bool command = !isGarbage || IsJsonObjectText(std::string_view(line).substr(0, line.size() - 1));
      if (!command) --seq_;
      if (c.Send(line, true, stop_) && command) ledger_.Sent(setup_.id, session_, 1, isGarbage ? 1 : 0);
      next = SteadyClock::now() + Ms(setup_.band ? 300 : Between(150, 700));
    }
  }

  // Stops reading after the welcome and keeps sending a little, until the server gives up on it.
  void StopReading(Connection& c) {
    c.Pump(500);
    // At least 20 s, to outlast the 10 s after which the server drops a phone that takes nothing.
    const SteadyClock::time_point end = SteadyClock::now() + Ms(Between(20000, 45000));
    while (!stop_ && !c.closedByServer() && MsUntil(end) > 0) {
      // Sending without reading leaves the state lines piling up; a send that fails is then how
      // the drop shows.
      if (c.Send(Command("PING"), false, stop_)) ledger_.Sent(setup_.id, session_, 1, 0);
      Idle(500);
    }
    // Reads once more after time is up or `stop` has come: a close may lie behind the unread lines
    // and must be known before RunSession decides how the session ended.
    if (!c.closedByServer()) c.WaitClosed(200);
  }

  PhoneSetup setup_;
  Ledger& ledger_;
  const std::atomic<bool>& stop_;
  std::mt19937_64 rng_;
  int session_ = 0;
  int seq_ = 0;
};

}  // namespace

// Blocks the calling thread until `stop` is set and the session in progress has ended.
void RunPhone(const PhoneSetup& setup, Ledger& ledger, const std::atomic<bool>& stop) {
  Phone(setup, ledger, stop).Run();
}
