// The large project the soak plays: many songs with many sections, many tracks in folders, tempo
// changes, names that need escaping, and a stored setlist to start from.
#pragma once

#include "standin/fake_host.h"

struct ShowProjectSize {
  int regions = 200;
  int markers = 2000;
  int tracks = 128;
};

standin::FakeProject MakeShowProject(const ShowProjectSize& size);
