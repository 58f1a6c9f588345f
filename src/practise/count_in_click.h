// The synthesised count-in: a short click WAV in the temporary folder, played as a host preview.
#pragma once

#include <string>

#include "host/host_abi.h"

struct CountInClick {
  bool available = false;
  PCM_source* source = nullptr;
  preview_register_t* preview = nullptr;
  bool previewPlaying = false;
  std::string wavPath;

  ~CountInClick();
};

extern CountInClick g_countIn;

bool WriteClickWav(double tempo, int beats);
bool PlayCountIn(double tempo, int beats);
void StopCountIn();
