// The synthesised count-in: a short click WAV in the temporary folder, played as a host preview.
#pragma once

#include <cstdint>
#include <string>

#include "host/host_abi.h"

// Why the last click could not be written or played.
enum class CountInFailure { None, TempFolder, Other };

struct CountInClick {
  bool available = false;  // whether the host has previews, asked each time a count-in is asked for
  PCM_source* source = nullptr;
  preview_register_t* preview = nullptr;
  bool previewPlaying = false;
  std::string wavPath;
  CountInFailure failure = CountInFailure::None;

  CountInClick() = default;
  // Stops and frees the preview, destroys the source and deletes the file.
  ~CountInClick();
  // The preview record and the source are the host's to free, once.
  CountInClick(const CountInClick&) = delete;
  CountInClick& operator=(const CountInClick&) = delete;
};

constexpr int kClickSampleRate = 48000;
constexpr int kClickFrames = 480;  // 10 ms per click

// Frames from one click to the next at `tempo` beats per minute; 0 when the tempo is refused (not
// finite, not positive, a beat shorter than 32 frames or longer than a minute).
int ClickSamplesPerBeat(double tempo);
// One synthesised value as a 16-bit sample: single precision, limited to [-1, 1], scaled by 32767,
// rounded to the nearest integer with ties to even.
std::int16_t ClickSampleToPcm(double value);

bool WriteClickWav(CountInClick& click, double tempo, int beats);
bool PlayCountIn(CountInClick& click, double tempo, int beats);
// Why the last WriteClickWav or PlayCountIn of `click` failed, so the caller can tell the user what to mend.
CountInFailure LastCountInFailure(const CountInClick& click);
void StopCountIn(CountInClick& click);
// Releases the previous click as a new count-in does first: preview, source and file.
void ReleaseCountIn(CountInClick& click);
