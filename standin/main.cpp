// gigbolt-standin: runs the module's file against the stand-in host, on real time.
//
//   gigbolt-standin [--module PATH] [--project FILE.rpp] [--headless] [--quit-after SECONDS]
//                   [--latency-ms N]
//
// Commands on standard input, one per line: play, stop, pause, seek SECONDS, repeat on|off, stall MS,
// action ACTION_ID, open [FILE.rpp], tab N, close, save [FILE.rpp], status, quit. The end of input quits.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "standin/fake_host.h"
#include "standin/number_text.h"
#include "standin/program_os.h"
#include "standin/rpp_project.h"

namespace {

constexpr std::uint64_t kTimerPeriodMs = 33;  // about 30 Hz, as the host's timer

// The defaults stand for options not given: a negative `quitAfterSeconds` means no time limit, and
// an empty `module` is filled in by ParseOptions.
struct Options {
  std::string module;
  std::string project;
  bool headless = false;
  double quitAfterSeconds = -1.0;
  double latencyMs = 0.0;
};

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed at each line, so that a program reading through a pipe sees the answer at once.
  std::fflush(stdout);
}

void Complain(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// A position far out (a region at 1e300) does not fit the buffer: the formatting then says so and
// has written nothing usable, so the line shows "?" instead of whatever the buffer held.
std::string Fixed(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  if (result.ec != std::errc()) return "?";
  return std::string(buffer, result.ptr);
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but comes last matches none of the value branches and ends in
    // the final else, which reports it as incomplete.
    const bool hasValue = i + 1 < args.size();
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--module" && hasValue) {
      o.module = args[++i];
    } else if (a == "--project" && hasValue) {
      o.project = args[++i];
    } else if (a == "--latency-ms" && hasValue) {
      if (!standin::ParseNumber(args[++i], o.latencyMs) || o.latencyMs < 0.0 || o.latencyMs > 10000.0) {
        error = "--latency-ms needs a number of milliseconds from 0 to 10000";
        return false;
      }
    } else if (a == "--quit-after" && hasValue) {
      if (!standin::ParseNumber(args[++i], o.quitAfterSeconds) || o.quitAfterSeconds < 0.0) {
        error = "--quit-after needs a number of seconds";
        return false;
      }
    } else {
      error = "unknown or incomplete option: " + a;
      return false;
    }
  }
  if (o.module.empty()) o.module = standin::ProgramDirectory() + standin::ModuleFileName();
  return true;
}

// Lines from standard input, read on their own thread and handed to the main thread.
class InputLines {
 public:
  void Start() {
    std::thread([this] { Read(); }).detach();  // it may stay blocked in a read until the process ends
  }

  // Takes the lines that arrived; `ended` tells whether input has ended after them.
  std::vector<std::string> Take(bool& ended) {
    // Lines and end flag are taken under one lock. Read sets the flag after its last Push, so once
    // `ended` is true no further line will come.
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines(lines_.begin(), lines_.end());
    lines_.clear();
    ended = ended_;
    return lines;
  }

 private:
  void Read() {
    // Holds the unfinished line between chunks: "pl" followed by "ay\nst" pushes "play" and keeps
    // "st" for the next chunk.
    std::string pending;
    std::string chunk;
    while (standin::ReadStandardInput(chunk)) {
      pending += chunk;
      std::size_t newline;
      while ((newline = pending.find('\n')) != std::string::npos) {
        Push(pending.substr(0, newline));
        pending.erase(0, newline + 1);
      }
    }
    // A last line without a newline still counts as a command.
    if (!pending.empty()) Push(pending);
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }

  void Push(std::string line) {
    // Input with Windows line ends would otherwise leave a carriage return on the command or its
    // argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
  }

  std::mutex mutex_;
  std::deque<std::string> lines_;
  bool ended_ = false;
};

class Program {
 public:
  // The host is kept by reference and must outlive this object; the module's handles are copied.
  Program(standin::FakeHost& host, const standin::LoadedModule& module) : host_(host), module_(module) {}

  // Runs one command line; false when it asks to quit.
  bool Run(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (command.empty()) return true;
    if (command == "quit") return false;
    if (command == "play") {
      host_.Play();
    } else if (command == "stop") {
      host_.Stop();
    } else if (command == "pause") {
      host_.Pause();
    } else if (command == "seek") {
      double seconds = 0.0;
      if (standin::ParseNumber(argument, seconds))
        host_.Seek(seconds);
      else
        Say("error: seek needs a time in seconds");
    } else if (command == "stall") {
      // The host's thread busy: no timer, no message, while the transport plays on (at most 10 s).
      double ms = 0.0;
      if (standin::ParseNumber(argument, ms) && ms >= 0.0 && ms <= 10000.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(ms)));
      else
        Say("error: stall needs milliseconds from 0 to 10000");
    } else if (command == "repeat") {
      // The user's own repeat button (the host's toggle action).
      if (argument == "on" || argument == "off")
        host_.SetRepeat(argument == "on");
      else
        Say("error: repeat needs on or off");
    } else if (command == "action") {
      Action(argument);
    } else if (command == "command") {
      // One of the host's own actions by its number, as a toolbar button or a shortcut runs it.
      double number = 0.0;
      if (standin::ParseNumber(argument, number) && number >= 1.0 && number <= 2147483647.0)
        Say("command " + argument + (host_.RunCommand(static_cast<int>(number)) ? " ran" : " unknown"));
      else
        Say("error: command needs a command number");
    } else if (command == "rate") {
      // The host's own play-rate control.
      double rate = 0.0;
      if (standin::ParseNumber(argument, rate) && rate > 0.0)
        host_.SetPlayRate(rate);
      else
        Say("error: rate needs a play rate");
    } else if (command == "open") {
      Open(argument);
    } else if (command == "tab") {
      Tab(argument);
    } else if (command == "close") {
      host_.CloseProject();
      Say("closed");
    } else if (command == "save") {
      Save(argument);
    } else if (command == "status") {
      Status();
    } else if (command == "region") {
      Say(EditRegion(argument));
    } else {
      Say("error: unknown command: " + command);
    }
    return true;
  }

  void Tick() {
    // The timer runs first, so that console text the module writes during it is shown in the same
    // tick.
    host_.FireTimer();
    ShowConsole();
  }

  void Unload() {
    // Calling the entry point with a null record tells the module to unload. The console is shown
    // afterwards, so its last messages come before "unloaded".
    module_.entry(module_.instance, nullptr);
    ShowConsole();
    Say("unloaded");
  }

  // Console text from the module, line by line.
  void ShowConsole() {
    const std::string& text = host_.ConsoleText();
    std::size_t newline;
    // Only finished lines are printed. With "ab\ncd" the first pass prints "ab" and moves the
    // offset to 3, and "cd" waits for its newline. This relies on the console text only growing at
    // its end.
    while ((newline = text.find('\n', consoleShown_)) != std::string::npos) {
      Say("console: " + text.substr(consoleShown_, newline - consoleShown_));
      consoleShown_ = newline + 1;
    }
  }

 private:
  void Action(const std::string& id) {
    if (id.empty()) {
      Say("error: action needs an action id");
    } else if (host_.CommandNumber(id) == 0) {
      Say("error: no action registered as " + id);
    } else {
      // An action that is registered but not taken up is reported as "not claimed", apart from the
      // unknown id handled above.
      Say("action " + id + (host_.RunAction(id) ? " claimed" : " not claimed"));
      ShowConsole();
    }
  }

  // Without a file: a new tab with an empty project. With one: the file in the current tab.
  void Open(const std::string& path) {
    // The file is read into a local project and moved to the host only on success, so a failed
    // read leaves the current tab as it was.
    standin::FakeProject project;
    std::string error;
    if (path.empty()) {
      host_.NewProject();
      Say("opened tab " + std::to_string(host_.CurrentProjectIndex() + 1));
    } else if (!standin::LoadRppFile(path, project, error)) {
      Say("error: cannot read project " + path + ": " + error);
    } else {
      host_.OpenProject(std::move(project));
      Say("opened " + path);
    }
  }

  // Tabs are counted from 1, as the host shows them.
  void Tab(const std::string& argument) {
    // "tab 2" asks the host for index 1. A fraction such as 1.5 is refused, because it differs
    // from its whole part.
    double number = 0.0;
    if (!standin::ParseNumber(argument, number) || number != static_cast<int>(number) ||
        !host_.SwitchToProject(static_cast<int>(number) - 1)) {
      Say("error: no tab " + argument + " (" + std::to_string(host_.ProjectCount()) + " open)");
      return;
    }
    Say("tab " + std::to_string(host_.CurrentProjectIndex() + 1));
  }

  void Save(const std::string& path) {
    standin::FakeProject* project = host_.FindProject(nullptr);
    if (project == nullptr) {
      Say("error: no project is open");
      return;
    }
    // Without an argument the project's own file is written. The path and the dirty flag change
    // only after the write succeeded, so a failed save leaves the project marked as it was.
    const std::string target = path.empty() ? project->path : path;
    if (target.empty()) {
      Say("error: the project has no file yet; use save FILE.rpp");
      return;
    }
    std::string error;
    if (!standin::SaveRppFile(target, *project, error)) {
      Say("error: cannot save " + target + ": " + error);
      return;
    }
    if (target != project->path) host_.SetProjectPath(target);  // save-as
    project->dirty = false;
    Say("saved " + target);
  }

  // The user edits a region of the current project in place, as in the host's timeline: the project
  // stays the one open (its change count moves). "add N START END [NAME]", "move N START END",
  // "rename N [NAME]", "delete N".
  std::string EditRegion(const std::string& argument) {
    std::vector<std::string> t;
    if (!standin::SplitRppTokens(argument, t) || t.size() < 2)
      return "error: region needs add, move, rename or delete and a number";
    double number = 0.0;
    if (!standin::ParseNumber(t[1], number) || number < 1.0 || number > 2147483647.0 ||
        number != static_cast<int>(number))
      return "error: region needs a region number";
    const int n = static_cast<int>(number);
    const auto rest = [&t](std::size_t from) {
      std::string name;
      for (std::size_t i = from; i < t.size(); ++i) name += (i > from ? " " : "") + t[i];
      return name;
    };
    double start = 0.0;
    double end = 0.0;
    const bool span = t.size() >= 4 && standin::ParseNumber(t[2], start) && standin::ParseNumber(t[3], end) &&
                      start >= 0.0 && end > start;
    standin::FakeProject& project = host_.Project();
    bool done = false;
    if (t[0] == "add" && span) {
      for (const standin::FakeMarker& m : project.Markers())
        if (m.isRegion && m.number == n) return "error: region " + t[1] + " exists";
      project.AddRegion(n, rest(4), start, end);
      done = true;
    } else if (t[0] == "move" && span) {
      done = project.MoveRegion(n, start, end);
    } else if (t[0] == "rename") {
      done = project.RenameRegion(n, rest(2));
    } else if (t[0] == "delete") {
      done = project.DeleteRegion(n);
    } else {
      return "error: region add N START END [NAME] | move N START END | rename N [NAME] | delete N";
    }
    return done ? "region " + t[0] + " " + t[1] : "error: no region " + t[1];
  }

  void Status() {
    const int state = host_.PlayState();
    // The playing bit is tested first: state 1 gives "playing", 2 gives "paused" and 0 gives
    // "stopped", while 5 still gives "playing" because other bits are ignored.
    const char* name = (state & 1) != 0 ? "playing" : (state & 2) != 0 ? "paused" : "stopped";
    Say(std::string("status state=") + name + " position=" + Fixed(host_.PlayPosition()) +
        " rate=" + Fixed(host_.PlayRate()) + " repeat=" + (host_.RepeatOn() ? "on" : "off") +
        " selection=" + Fixed(host_.SelectionStart()) + "-" + Fixed(host_.SelectionEnd()) + " tab=" +
        std::to_string(host_.CurrentProjectIndex() + 1) + "/" + std::to_string(host_.ProjectCount()));
  }

  standin::FakeHost& host_;
  standin::LoadedModule module_;
  // Offset in the host's console text of the first character not yet printed.
  std::size_t consoleShown_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(standin::ProgramArguments(argc, argv), options, error)) {
    Complain("error: " + error);
    Complain(
        "usage: gigbolt-standin [--module PATH] [--project FILE.rpp] [--headless] [--quit-after SECONDS] "
        "[--latency-ms N]");
    return 2;
  }

  standin::FakeHost host;
  host.SetRecording(false);  // a long run would otherwise keep every call
  host.SetOutputLatency(options.latencyMs / 1000.0);
  if (!options.project.empty()) {
    standin::FakeProject project;
    if (!standin::LoadRppFile(options.project, project, error)) {
      Complain("error: cannot read project " + options.project + ": " + error);
      return 2;
    }
    host.OpenProject(std::move(project));
  }

  standin::LoadedModule module;
  if (!standin::LoadModuleFile(options.module, module, error)) {
    Complain("error: cannot load module " + options.module + ": " + error);
    return 1;
  }
  if (module.entry(module.instance, host.Record()) != 1) {
    Complain("error: the module refused to load: " + options.module);
    return 1;
  }
  Say("loaded " + options.module);

  Program program(host, module);
  if (standin::HasWindows() && !options.headless) host.RunAction("Gigbolt_ShowWindow");

  InputLines input;
  input.Start();
  const std::uint64_t started = platform::TickMs();
  std::uint64_t nextTick = started;
  bool running = true;
  while (running) {
    const std::uint64_t now = platform::TickMs();
    if (!standin::PumpEvents(nextTick > now ? static_cast<int>(nextTick - now) : 0, host)) break;
    bool ended = false;
    for (const std::string& line : input.Take(ended))
      if (running) running = program.Run(line);
    if (ended) running = false;
    if (options.quitAfterSeconds >= 0.0 &&
        platform::TickMs() - started >= static_cast<std::uint64_t>(options.quitAfterSeconds * 1000.0))
      running = false;
    if (running && platform::TickMs() >= nextTick) {
      program.Tick();
      nextTick += kTimerPeriodMs;
      if (nextTick < platform::TickMs()) nextTick = platform::TickMs() + kTimerPeriodMs;  // fell behind
    }
  }
  program.Unload();
  return 0;
}
