// The host calls the module on its user-interface thread through three kinds of callback: the timer,
// the action hook and the menu hook. Each holds an InCallback while it runs, so that work that may
// also be started from the host's message loop (commands on arrival) knows not to run inside one.
#pragma once

// How deep the host's callbacks into the module are nested now (user-interface thread only; they nest
// when a host call made inside one calls another), and whether a timer tick is among them.
struct CallbackNesting {
  int depth = 0;
  bool tickRunning = false;
};

class InCallback {
 public:
  explicit InCallback(CallbackNesting& nesting);
  ~InCallback();
  InCallback(const InCallback&) = delete;
  InCallback& operator=(const InCallback&) = delete;

 private:
  CallbackNesting& nesting_;
};

// True while one of the host's callbacks into the module runs.
bool InsideCallback(const CallbackNesting& nesting);
