#include "practise/count_in_click.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/host_lock.h"
#include "platform/temp_file.h"
#include "project/preview.h"

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
constexpr int kMinSamplesPerBeat = 32;
// A beat longer than a minute (below 1 BPM) only comes from a broken tempo map; refusing it keeps the
// file, and the memory it is built in, bounded.
constexpr double kMaxSamplesPerBeat = 60.0 * kClickSampleRate;
constexpr std::size_t kMaxWavPath = 1023;
constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kHeaderBytes = 44;

bool IsCountInLength(int beats) { return beats == 4 || beats == 8; }

// The first beat of the bar, and the first of the second bar in an 8-beat count-in, stand out.
bool IsAccent(int beat) { return beat == 0 || beat == 4; }

void PutU16(unsigned char* out, unsigned value) {
  out[0] = static_cast<unsigned char>(value & 0xFF);
  out[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void PutU32(unsigned char* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

void PutTag(unsigned char* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(tag[i]);
}

// One mono sample per frame; both channels carry the same value.
bool SynthesiseClicks(int samplesPerBeat, int beats, std::vector<std::int16_t>& samples) {
  const std::size_t frames =
      static_cast<std::size_t>(beats) * static_cast<std::size_t>(samplesPerBeat) + kClickFrames;
  try {
    samples.assign(frames, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int beat = 0; beat < beats; ++beat) {
    const double frequency = IsAccent(beat) ? 1600.0 : 1000.0;
    const double amplitude = IsAccent(beat) ? 0.8 : 0.55;
    const std::size_t first = static_cast<std::size_t>(beat) * static_cast<std::size_t>(samplesPerBeat);
    for (int j = 0; j < kClickFrames && first + j < frames; ++j) {
      const double t = j / static_cast<double>(kClickSampleRate);
      const double v = std::sin(2.0 * kPi * frequency * t) * amplitude * std::exp(-700.0 * t);
      samples[first + j] = ClickSampleToPcm(v);
    }
  }
  return true;
}

void FillHeader(unsigned char* header, std::uint32_t dataBytes) {
  PutTag(header + 0, "RIFF");
  PutU32(header + 4, dataBytes + 36);
  PutTag(header + 8, "WAVE");
  PutTag(header + 12, "fmt ");
  PutU32(header + 16, 16);
  PutU16(header + 20, 1);
  PutU16(header + 22, kChannels);
  PutU32(header + 24, kClickSampleRate);
  PutU32(header + 28, kClickSampleRate * kBytesPerFrame);
  PutU16(header + 32, kBytesPerFrame);
  PutU16(header + 34, 16);
  PutTag(header + 36, "data");
  PutU32(header + 40, dataBytes);
}

// Header, then the frames as little-endian left/right pairs, in blocks so no second full-size copy is
// needed. False on any short write.
bool WriteWavFile(platform::NewTempFile& file, const std::vector<std::int16_t>& samples) {
  unsigned char header[kHeaderBytes];
  FillHeader(header, static_cast<std::uint32_t>(samples.size() * kBytesPerFrame));
  if (!file.Write(header, kHeaderBytes)) return false;
  constexpr std::size_t kBlockFrames = 4096;
  unsigned char block[kBlockFrames * kBytesPerFrame];
  for (std::size_t done = 0; done < samples.size();) {
    const std::size_t count = std::min(kBlockFrames, samples.size() - done);
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned bits = static_cast<std::uint16_t>(samples[done + i]);
      PutU16(block + i * kBytesPerFrame, bits);
      PutU16(block + i * kBytesPerFrame + 2, bits);
    }
    if (!file.Write(block, count * kBytesPerFrame)) return false;
    done += count;
  }
  return true;
}

void StopPreviewOf(CountInClick& click) {
  if (click.preview != nullptr) {
    // The host may read the record until StopPreview returns; only then is it ours again.
    EndPreview(click.preview);
    platform::DestroyHostLock(click.preview->cs);
    delete click.preview;
    click.preview = nullptr;
  }
  click.previewPlaying = false;
}

void ForgetFile(CountInClick& click) {
  if (!click.wavPath.empty()) platform::RemoveFile(click.wavPath);
  click.wavPath.clear();
}

void ReleaseAll(CountInClick& click) {
  StopPreviewOf(click);
  if (click.source != nullptr) {
    ClosePreviewSource(click.source);
    click.source = nullptr;
  }
  ForgetFile(click);
}

}  // namespace

CountInClick::~CountInClick() { ReleaseAll(*this); }

int ClickSamplesPerBeat(double tempo) {
  if (!std::isfinite(tempo) || tempo <= 0.0) return 0;
  const double spacing = std::round(60.0 / tempo * kClickSampleRate);
  if (!(spacing >= kMinSamplesPerBeat) || spacing > kMaxSamplesPerBeat) return 0;
  return static_cast<int>(spacing);
}

std::int16_t ClickSampleToPcm(double value) {
  float sample = static_cast<float>(value);
  if (sample > 1.0f) sample = 1.0f;
  if (sample < -1.0f) sample = -1.0f;
  // nearbyint rounds in the default mode: to nearest, ties to even.
  return static_cast<std::int16_t>(std::nearbyint(sample * 32767.0f));
}

bool WriteClickWav(CountInClick& click, double tempo, int beats) {
  click.failure = CountInFailure::Other;
  if (!IsCountInLength(beats)) return false;
  const int samplesPerBeat = ClickSamplesPerBeat(tempo);
  if (samplesPerBeat == 0) return false;
  std::vector<std::int16_t> samples;
  if (!SynthesiseClicks(samplesPerBeat, beats, samples)) return false;

  click.failure = CountInFailure::TempFolder;
  platform::NewTempFile file("GBT");
  if (!file.Opened()) return false;
  // A longer path could not be kept whole; the file is not left behind.
  const std::string path = file.Path();
  const bool written = path.size() <= kMaxWavPath && WriteWavFile(file, samples);
  // A failed close may have lost written bytes: that counts as a short write too.
  const bool closed = file.Close();
  if (!written || !closed) {
    platform::RemoveFile(path);
    return false;
  }
  click.failure = CountInFailure::None;
  click.wavPath = path;
  return true;
}

bool PlayCountIn(CountInClick& click, double tempo, int beats) {
  click.failure = CountInFailure::Other;
  click.available = PreviewsAvailable();
  if (!click.available || !(tempo > 0.0) || !IsCountInLength(beats)) return false;
  ReleaseAll(click);
  if (!WriteClickWav(click, tempo, beats)) return false;
  click.failure = CountInFailure::Other;  // until the preview has started

  click.source = OpenPreviewSource(click.wavPath.c_str());
  if (click.source == nullptr) {
    ReleaseAll(click);
    return false;
  }

  preview_register_t* record = new (std::nothrow) preview_register_t();
  const bool lockReady = record != nullptr && platform::InitHostLock(record->cs);
  if (lockReady) {
    record->src = click.source;
    record->m_out_chan = 0;
    record->curpos = 0.0;
    record->loop = false;
    record->volume = 1.0;
    record->peakvol[0] = 0.0;
    record->peakvol[1] = 0.0;
    record->preview_track = nullptr;
    if (StartPreview(record)) {
      click.preview = record;
      click.previewPlaying = true;
      click.failure = CountInFailure::None;
      return true;
    }
    // Not started: the host never kept the record.
    platform::DestroyHostLock(record->cs);
  }
  delete record;
  ReleaseAll(click);
  return false;
}

CountInFailure LastCountInFailure(const CountInClick& click) { return click.failure; }

void StopCountIn(CountInClick& click) { StopPreviewOf(click); }

void ReleaseCountIn(CountInClick& click) { ReleaseAll(click); }
