// A simulated phone: over and over it finds the module by discovery, connects, behaves as one kind
// of phone for a while (see PhoneKind), and leaves or is dropped. Every line it receives is read with
// a strict JSON reader.
#pragma once

#include <atomic>
#include <cstdint>

#include "tools/soak/ledger.h"

struct PhoneSetup {
  int id = 0;
  std::uint16_t discoveryPort = 0;
  std::uint64_t seed = 1;
  int regions = 200;
  int tracks = 128;
  // The band's phone keeps the show going: it starts the show and plays the next song.
  bool band = false;
};

// Runs sessions until `stop` is set, then ends the one in progress politely and returns.
void RunPhone(const PhoneSetup& setup, Ledger& ledger, const std::atomic<bool>& stop);
