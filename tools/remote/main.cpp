// gigbolt-remote: finds running instances, watches their state and sends them commands from a
// terminal or a script. Phones open the page the module serves itself.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gigbolt_version.h"
#include "platform/socket.h"
#include "tools/remote/command_catalog.h"
#include "tools/remote/command_line.h"
#include "tools/remote/console.h"
#include "tools/remote/discovery_client.h"
#include "tools/remote/net_address.h"
#include "tools/remote/session.h"
#include "tools/remote/state_view.h"

namespace {

using namespace remote_tool;

// Failures to find, reach or keep an instance end with 1 and wrong words on the command line with
// 2, so a script can tell them apart.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// The module speaks to a compact client at least once a second; this much silence means it is gone.
constexpr int kSilentLinkMs = 3000;

const char kUsage[] =
    "usage: gigbolt-remote discover [--host ADDRESS]\n"
    "       gigbolt-remote watch [--host ADDRESS] [--port N]\n"
    "       gigbolt-remote send [--host ADDRESS] [--port N] COMMAND [key=value ...]\n"
    "       gigbolt-remote send --list\n"
    "       gigbolt-remote --version\n"
    "\n"
    "Without --host, discovery asks the whole local network; without --port, the instance is found by\n"
    "discovery (on --host when given). --discovery-port N asks on another UDP port than 48193.\n";

// Flushed at each call, so a program reading watch through a pipe gets each line when it is
// written, not when the buffer fills.
void Out(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Err(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

int Usage(const std::string& problem) {
  if (!problem.empty()) Err("gigbolt-remote: " + problem);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

struct Options {
  TargetOptions target;
  bool list = false;
  std::vector<std::string> rest;  // the words after the options
};

// Reads the options the subcommand allows (each flag named in `allowed`) up to the first word that
// is not an option.
bool ParseOptions(const std::vector<std::string>& args, const std::string& allowed, Options* options,
                  std::string* problem) {
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // rfind from position 0 tests only the start of the word, so the command name or a key=value
    // word ends the options.
    if (flag.rfind("--", 0) != 0) break;
    // The names in allowed each end with a space, and the search includes it, so --ho is not taken
    // for --host. A new option needs its trailing space there too.
    if (allowed.find(flag + " ") == std::string::npos) {
      *problem = "unknown option " + flag;
      return false;
    }
    if (flag == "--list") {
      options->list = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      *problem = flag + " needs a value";
      return false;
    }
    // The next word is the value whatever it looks like, even another flag; stepping i past it
    // keeps the loop from reading it as an option.
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--host") {
      ok = ParseIpv4(value, &options->target.host);
      options->target.hostGiven = true;
    } else if (flag == "--port") {
      ok = ParsePort(value, &options->target.port);
      options->target.portGiven = true;
    } else if (flag == "--discovery-port") {
      ok = ParsePort(value, &options->target.discoveryPort);
    }
    if (!ok) {
      *problem = "bad value for " + flag + ": " + value;
      return false;
    }
  }
  // When every word was an option, i equals args.size() and rest is empty. Options typed after the
  // command name stay in rest, where CommandLineFromWords refuses --port as not key=value.
  options->rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return true;
}

int RunDiscover(const Options& options) {
  std::vector<InstanceInfo> instances;
  std::string error;
  if (!FindInstances(options.target, "", &instances, &error)) {
    Err(error);
    return kExitFailed;
  }
  for (const InstanceInfo& instance : instances) {
    std::string line = DescribeInstance(instance);
    // An instance with another protocol version is still listed, only marked, so the user sees
    // that it is there.
    if (instance.protocol != ProtocolVersion)
      line += " [protocol " + std::to_string(instance.protocol) + ", not supported]";
    Out(line + "\n");
  }
  return 0;
}

// The loop has no normal end: watch runs until the link fails or the user interrupts it, so every
// return here is kExitFailed.
int RunWatch(const Options& options, bool terminal) {
  Target target;
  LineConnection connection;
  std::string error;
  // The session is opened only once the target is resolved; whichever step fails leaves its reason
  // in error.
  if (!ResolveTarget(options.target, &target, &error) || !OpenSession(target, &connection, &error)) {
    Err(error);
    return kExitFailed;
  }
  // The compact messages: what changed, and a word at least once a second, so a silent link shows.
  if (!connection.SendLine(CompactStateRequest())) {
    Err("connection to " + target.description + " lost");
    return kExitFailed;
  }
  // On a terminal the first view clears the screen, so this notice is written only for a pipe or a
  // file.
  if (!terminal) Out("connected to " + target.description + "\n");
  const std::string where = FormatEndpoint(target.endpoint);
  std::string shown;
  std::string line;
  // Outlives the single message: compact messages tell what changed, and the view is read from the
  // state gathered so far.
  nlohmann::json state = nlohmann::json::object();
  for (;;) {
    // The 3000 ms start again with each line, so only an unbroken silence of that length ends the
    // watch.
    const ReadResult result = connection.ReadLine(kSilentLinkMs, &line);
    if (result != ReadResult::Line) {
      if (terminal) Out("\n");
      Err("connection to " + target.description +
          (result == ReadResult::TimedOut ? " silent for 3 s: the link or the host is gone" : " lost"));
      return kExitFailed;
    }
    // With exceptions turned off, a line that is not JSON gives a discarded value instead of
    // throwing and ending the program.
    const nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
    if (!TakeCompactMessage(state, message)) continue;
    const StateView view = ReadStateView(state);
    const std::string text = terminal ? RenderViewBlock(view, where) : RenderViewLine(view) + "\n";
    // Many messages change nothing that is shown. Comparing the finished text spares a terminal
    // the redraw and a pipe the repeated line.
    if (text == shown) continue;
    shown = text;
    // The sequences move the cursor to the top left and clear the screen, so each block replaces
    // the one before.
    Out(terminal ? "\x1b[H\x1b[2J" + text : text);
  }
}

int RunSend(const Options& options) {
  if (options.list) {
    Out(DescribeCommands());
    return 0;
  }
  std::string line;
  std::string error;
  // Checked before any connection is made, so a mistyped command ends with the usage text and
  // reaches no instance.
  if (!CommandLineFromWords(options.rest, &line, &error)) return Usage(error);
  Target target;
  LineConnection connection;
  if (!ResolveTarget(options.target, &target, &error) || !OpenSession(target, &connection, &error)) {
    Err(error);
    return kExitFailed;
  }
  if (!connection.SendLine(line)) {
    Err("connection to " + target.description + " lost before the command was sent");
    return kExitFailed;
  }
  // Gives the peer up to 2 s to read the line and close. The message after it says the line was
  // sent, not that the instance carried it out.
  connection.FinishAndClose(2000);
  Out("sent " + line + "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") return Usage("");
  if (args[0] == "--version") {
    if (args.size() > 1) return Usage("unexpected " + args[1]);
    Out(std::string("gigbolt-remote ") + GIGBOLT_VERSION + "\n");
    return 0;
  }
  // Copied, because the erase moves the next word into args[0].
  const std::string command = args[0];
  args.erase(args.begin());

  std::string allowed;
  if (command == "discover") {
    allowed = "--host --discovery-port ";
  } else if (command == "watch") {
    allowed = "--host --port --discovery-port ";
  } else if (command == "send") {
    allowed = "--host --port --discovery-port --list ";
  } else {
    return Usage("unknown command " + command);
  }
  Options options;
  std::string problem;
  if (!ParseOptions(args, allowed, &options, &problem)) return Usage(problem);
  // Only send takes words after its options: the command and its arguments.
  if (command != "send" && !options.rest.empty()) return Usage("unexpected " + options.rest.front());

  // Called for every subcommand because it also prepares the output for UTF-8; only watch uses the
  // result.
  const bool terminal = PrepareConsole();
  // Held in main so that it outlives the connections, which are local to the functions called
  // below.
  const platform::SocketLibrary sockets;
  if (!sockets.Started()) {
    Err("cannot start the network library");
    return kExitFailed;
  }
  if (command == "discover") return RunDiscover(options);
  if (command == "watch") return RunWatch(options, terminal);
  // Only send is left here, as other words were refused when allowed was chosen.
  return RunSend(options);
}
