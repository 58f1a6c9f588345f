// The host calls the module on its user-interface thread through three kinds of callback: the timer,
// the action hook and the menu hook. Each holds an InCallback while it runs, so that work that may
// also be started from the host's message loop (commands on arrival) knows not to run inside one.
#pragma once

class InCallback {
 public:
  InCallback();
  ~InCallback();
  InCallback(const InCallback&) = delete;
  InCallback& operator=(const InCallback&) = delete;
};

// True while one of the host's callbacks into the module runs (on the user-interface thread).
bool InsideCallback();
