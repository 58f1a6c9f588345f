#include "practise/count_in_click.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "practise/practise_engine.h"
#include "support/app_access.h"
#include "support/host_fixture.h"
#include "support/temp_folder.h"

namespace {

// Read from the WAV layout itself rather than from our writer.
struct ClickWav {
  bool headerOk = false;
  // Counts the bytes after the first eight of the file, so with a 44-byte header it is dataSize +
  // 36.
  std::uint32_t riffSize = 0;
  std::uint32_t dataSize = 0;
  // Set even when the file is too short to parse, unlike the other fields, which then keep their
  // defaults.
  std::size_t fileSize = 0;
  std::vector<std::int16_t> left;
  std::vector<std::int16_t> right;
};

// Little-endian. Each byte is widened to unsigned before its shift, because a byte of 0x80 or more
// shifted by 24 as a plain int would run into the sign bit.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

unsigned U16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// Compares exactly four bytes with no terminator. There is no bounds check, so the caller must
// know that at + 4 lies within the data.
bool Tag(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

ClickWav ReadClickWav(const std::string& path) {
  ClickWav wav;
  const std::vector<unsigned char> b = ReadFileBytes(path);
  wav.fileSize = b.size();
  // The fixed offsets below reach up to byte 43, so a shorter file, or one that yielded no bytes,
  // returns here with headerOk false and no samples.
  if (b.size() < 44) return wav;
  wav.riffSize = U32(b, 4);
  wav.dataSize = U32(b, 40);
  // The fields must agree with each other: 2 channels of 16 bits make a 4-byte frame, and 48000
  // frames a second make 192000 bytes a second.
  wav.headerOk = Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE") && Tag(b, 12, "fmt ") && U32(b, 16) == 16 &&
                 U16(b, 20) == 1 && U16(b, 22) == 2 && U32(b, 24) == 48000 && U32(b, 28) == 192000 &&
                 U16(b, 32) == 4 && U16(b, 34) == 16 && Tag(b, 36, "data");
  // Takes whole frames only. One to three stray bytes at the end would be dropped here, but would
  // still show in fileSize.
  for (std::size_t at = 44; at + 4 <= b.size(); at += 4) {
    wav.left.push_back(static_cast<std::int16_t>(U16(b, at)));
    wav.right.push_back(static_cast<std::int16_t>(U16(b, at + 2)));
  }
  return wav;
}

// Largest absolute sample in the range, cut off at the end of the data; an empty range gives 0.
// Samples are widened to int first, so -32768 has an absolute value that fits.
int PeakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
  int peak = 0;
  for (std::size_t i = from; i < from + count && i < s.size(); ++i)
    peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

// The folder is declared before the click, so the click is destroyed first, while the folder its
// file lies in still exists.
class ClickWavTest : public ::testing::Test {
 protected:
  ScopedTempFolder folder;
  CountInClick click;
};

// The spacing is 48000 × 60 / tempo frames, so 67.5 gives 42666.67 and rounds to 42667. A result
// of 0 means refused: 100000 would give 28.8 frames and 0.99 about 2.9 million, while 32 and
// 2880000 are still accepted.
TEST(ClickSpacing, RoundsHalfAwayFromZeroAndRefusesBeatsTooShortOrTooLong) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double tempo;
    int samplesPerBeat;
  } cases[] = {
      {120.0, 24000},
      {60.0, 48000},
      {67.5, 42667},
      {90000.0, 32},
      {100000.0, 0},
      {1.0, 2880000},
      {0.99, 0},
      {0.0, 0},
      {-120.0, 0},
      {nan, 0},
      {inf, 0},
      {-inf, 0},
      // 25 frames is too short; a spacing of 32.5 frames rounds up, not to the even 32.
      {115200.0, 0},
      {2880000.0 / 32.5, 33},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClickSamplesPerBeat(c.tempo), c.samplesPerBeat) << "tempo " << c.tempo;
}

// Values are limited to ±1, scaled by 32767 and rounded, so -1.0 gives -32767 and never -32768.
// 0.8 becomes 26213.6 and rounds to 26214. The ties show the rounding rule: 1.5 and 2.5 both go to
// 2.
TEST(ClickSampleToPcm, LimitsScalesAndRoundsTiesToEven) {
  const struct {
    double value;
    int pcm;
  } cases[] = {
      {0.0, 0},           {0.5 / 32767, 0},   {1.5 / 32767, 2}, {2.5 / 32767, 2}, {3.5 / 32767, 4},
      {-2.5 / 32767, -2}, {-3.5 / 32767, -4}, {1.0, 32767},     {1.7, 32767},     {-1.0, -32767},
      {-4.0, -32767},     {0.8, 26214},       {-0.55, -18022},
  };
  for (const auto& c : cases) EXPECT_EQ(ClickSampleToPcm(c.value), c.pcm) << "value " << c.value;
}

TEST_F(ClickWavTest, LaysOutHeaderClicksAndAccentsForFourAndEightBeats) {
  const struct {
    double tempo;
    int beats;
    std::size_t spacing;
    std::vector<bool> accents;
  } cases[] = {
      {120.0, 4, 24000, {true, false, false, false}},
      {60.0, 8, 48000, {true, false, false, false, true, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tempo);
    ASSERT_TRUE(WriteClickWav(click, c.tempo, c.beats));
    ASSERT_EQ(folder.FilesStartingWith("GBT").size(), 1u);
    const ClickWav wav = ReadClickWav(click.wavPath);
    // For 120 and 4 beats this is 4 × 24000 + 480 = 96480 frames, hence 385920 data bytes and a
    // file of 385964.
    const std::size_t frames = c.beats * c.spacing + 480;
    EXPECT_TRUE(wav.headerOk);
    EXPECT_EQ(wav.dataSize, frames * 4);
    EXPECT_EQ(wav.riffSize, frames * 4 + 36);
    EXPECT_EQ(wav.fileSize, frames * 4 + 44);
    // Fatal on a mismatch, because the loop below indexes the samples directly.
    ASSERT_EQ(wav.left.size(), frames);
    EXPECT_EQ(wav.left, wav.right);

    for (int beat = 0; beat < c.beats; ++beat) {
      const std::size_t start = beat * c.spacing;
      EXPECT_EQ(wav.left[start], 0) << "a click starts at sin 0";
      EXPECT_NE(wav.left[start + 1], 0) << "beat " << beat + 1;
      // Accents peak near 0.8 of full scale; plain beats stay below 0.55.
      const int peak = PeakOf(wav.left, start, 480);
      if (c.accents[beat])
        EXPECT_GT(peak, 0.7 * 32767) << "beat " << beat + 1;
      else
        EXPECT_LT(peak, 0.55 * 32767) << "beat " << beat + 1;
      // The envelope has nearly died away by the click's last frame, and silence follows.
      EXPECT_LE(std::abs(int{wav.left[start + 479]}), 30);
      EXPECT_EQ(PeakOf(wav.left, start + 480, c.spacing - 480), 0);
    }
    // The next case expects exactly one click file in the folder, so this one's has to go first.
    ReleaseCountIn(click);
    EXPECT_TRUE(folder.FilesStartingWith("GBT").empty());
  }
}

// Half of the cases have a bad tempo and half a bad length; 4 and 8 are the lengths that work. One
// click is reused throughout, so a path left behind by one refusal would show in the next.
TEST_F(ClickWavTest, RefusesBadTempoAndLengthWithoutLeavingAFile) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double tempo;
    int beats;
  } cases[] = {{100000.0, 4}, {0.0, 4},   {-120.0, 8}, {nan, 4},    {0.5, 8},
               {120.0, 0},    {120.0, 3}, {120.0, 5},  {120.0, 16}, {120.0, -4}};
  for (const auto& c : cases) {
    EXPECT_FALSE(WriteClickWav(click, c.tempo, c.beats)) << c.tempo << " x " << c.beats;
    EXPECT_TRUE(click.wavPath.empty());
  }
  EXPECT_TRUE(folder.FilesStartingWith("").empty());
}

TEST(ClickWavFolder, RefusedWhenTheTemporaryFolderCannotTakeAFile) {
  ScopedTempFolder parent;
  // Nested in the parent but naming a folder that does not exist, so the write fails on the folder
  // while tempo and length are good.
  ScopedTempFolder missing(parent.Path() / "not-there");
  CountInClick click;
  EXPECT_FALSE(WriteClickWav(click, 120.0, 4));
  EXPECT_EQ(LastCountInFailure(click), CountInFailure::TempFolder);
  EXPECT_TRUE(click.wavPath.empty());
  EXPECT_TRUE(parent.FilesStartingWith("").empty());

  // Other refusals are told apart, so only this one sends the user to the temporary folder.
  EXPECT_FALSE(WriteClickWav(click, 0.0, 4));
  EXPECT_EQ(LastCountInFailure(click), CountInFailure::Other);
}

// The click played through the stand-in host, which parses the file as a host would.
class CountInTest : public HostFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadModule()); }
  // Runs even when SetUp failed, hence the test for a loaded module. The release has to happen
  // while the module is still there, since the click lives in its state.
  void TearDown() override {
    if (Loaded()) ReleaseCountIn(Click());
  }

  // Looked up on each use: a reference kept across a reload would point into the state of the
  // earlier load.
  CountInClick& Click() { return ThePractise().countIn; }

  void Reload() {
    UnloadModule();
    ASSERT_TRUE(LoadModule());
  }

  // Looks at the folder and the host first, which can be asked with or without a module, and at
  // the click's own fields only while one is loaded.
  void ExpectNothingLeft() {
    EXPECT_TRUE(folder.FilesStartingWith("").empty());
    EXPECT_EQ(host.LiveSourceCount(), 0);
    EXPECT_FALSE(host.PreviewPlaying());
    // After an unload the click has gone with the module's state.
    if (!Loaded()) return;
    EXPECT_EQ(Click().source, nullptr);
    EXPECT_EQ(Click().preview, nullptr);
    EXPECT_FALSE(Click().previewPlaying);
    EXPECT_TRUE(Click().wavPath.empty());
  }

  // Built before SetUp and destroyed after TearDown, so it is in place for the whole time a click
  // can write or remove a file.
  ScopedTempFolder folder;
};

TEST_F(CountInTest, PlaysTheClickAsAPreviewOfTheWholeFile) {
  ASSERT_TRUE(PlayCountIn(Click(), 120.0, 4));
  ASSERT_TRUE(host.PreviewPlaying());
  const standin::PreviewInfo& preview = *host.LastPreview();
  EXPECT_EQ(preview.path, Click().wavPath);
  EXPECT_EQ(preview.record, Click().preview);
  EXPECT_EQ(preview.source, Click().source);
  EXPECT_EQ(preview.wav.channels, 2);
  EXPECT_EQ(preview.wav.sampleRate, 48000);
  EXPECT_EQ(preview.wav.bitsPerSample, 16);
  EXPECT_EQ(preview.wav.frames, 4u * 24000 + 480);
  // The second beat starts at frame 24000 with a sample of 0, so the frame after it is the first
  // that can show the click.
  EXPECT_NE(preview.wav.Sample16(24001, 1), 0);
  EXPECT_EQ(preview.volume, 1.0);
  EXPECT_FALSE(preview.loop);
  EXPECT_EQ(preview.outChan, 0);
  EXPECT_EQ(preview.startPosition, 0.0);
  EXPECT_TRUE(Click().previewPlaying);

  // The host mixes from the record (taking its lock) while the click sounds.
  AdvanceMs(500);
  Tick();
  StopCountIn(Click());
  EXPECT_FALSE(host.PreviewPlaying());
  EXPECT_EQ(Click().preview, nullptr);
  EXPECT_FALSE(Click().previewPlaying);
  // The source and its file stay until the next count-in or the module's end.
  EXPECT_NE(Click().source, nullptr);
  EXPECT_EQ(host.LiveSourceCount(), 1);
  EXPECT_EQ(folder.FilesStartingWith("GBT").size(), 1u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(host.Faults().empty()) << host.Faults().front();
}

TEST_F(CountInTest, SecondCountInLeavesOnlyItsOwnFileAndSource) {
  ASSERT_TRUE(PlayCountIn(Click(), 120.0, 4));
  // A copy, because the second count-in replaces the path in the click.
  const std::string first = Click().wavPath;
  ASSERT_TRUE(PlayCountIn(Click(), 60.0, 8));
  EXPECT_NE(Click().wavPath, first);
  EXPECT_EQ(folder.FilesStartingWith("GBT").size(), 1u);
  EXPECT_EQ(ReadFileBytes(first).size(), 0u);
  EXPECT_EQ(host.LiveSourceCount(), 1);
  EXPECT_EQ(host.PreviewsStarted(), 2);
  EXPECT_EQ(host.LastPreview()->wav.frames, 8u * 48000 + 480);
  ReleaseCountIn(Click());
  ExpectNothingLeft();
  EXPECT_TRUE(host.Faults().empty()) << host.Faults().front();
}

PCM_source* RefuseSource(const char*) { return nullptr; }
int RefusePreview(preview_register_t*, int, double) { return 0; }

TEST_F(CountInTest, UnloadReleasesTheClickBeforeTheEntryPointReturns) {
  // Playing or stopped, the click holds a host source and a file until it is released; after the
  // unload the host's functions may no longer be called, so the entry point releases them itself.
  for (const bool stopFirst : {false, true}) {
    SCOPED_TRACE(stopFirst ? "stopped" : "playing");
    ASSERT_TRUE(PlayCountIn(Click(), 120.0, 4));
    if (stopFirst) StopCountIn(Click());
    UnloadModule();
    ExpectNothingLeft();
    ASSERT_TRUE(LoadModule());
  }
  EXPECT_TRUE(host.Faults().empty()) << host.Faults().front();
}

// The refusals come at different depths: without a source the call has a file to remove, and with
// a refused preview it has a source to destroy as well.
TEST_F(CountInTest, HostRefusalsReleaseTheOldClickAndWhatTheCallMade) {
  const struct {
    const char* function;
    void* replacement;
  } cases[] = {
      {"PCM_Source_CreateFromFile", reinterpret_cast<void*>(&RefuseSource)},
      {"PlayPreviewEx", reinterpret_cast<void*>(&RefusePreview)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    ASSERT_TRUE(PlayCountIn(Click(), 120.0, 4));
    host.Override(c.function, c.replacement);
    Reload();
    EXPECT_FALSE(PlayCountIn(Click(), 120.0, 4));
    ExpectNothingLeft();
    host.Offer(c.function);
    Reload();
  }
  EXPECT_TRUE(host.Faults().empty()) << host.Faults().front();
}

TEST_F(CountInTest, RefusedArgumentsLeaveTheRunningClickAlone) {
  ASSERT_TRUE(PlayCountIn(Click(), 120.0, 4));
  const std::string path = Click().wavPath;
  for (const auto& [tempo, beats] :
       std::vector<std::pair<double, int>>{{0.0, 4}, {-60.0, 8}, {120.0, 3}, {120.0, 0}})
    EXPECT_FALSE(PlayCountIn(Click(), tempo, beats)) << tempo << " x " << beats;
  EXPECT_TRUE(host.PreviewPlaying());
  EXPECT_EQ(Click().wavPath, path);
  // A tempo the click itself refuses is found only after the old click was released.
  EXPECT_FALSE(PlayCountIn(Click(), 100000.0, 4));
  ExpectNothingLeft();
}

// Each pass leaves out one function and offers it again before the next, so a single missing
// function is enough to make the count-in unavailable.
TEST_F(CountInTest, UnavailableUnlessTheHostHasAllFourPreviewFunctions) {
  for (const char* missing :
       {"PCM_Source_CreateFromFile", "PCM_Source_Destroy", "PlayPreviewEx", "StopPreview"}) {
    SCOPED_TRACE(missing);
    host.Omit(missing);
    Reload();
    EXPECT_FALSE(PlayCountIn(Click(), 120.0, 4));
    EXPECT_FALSE(Click().available);
    EXPECT_EQ(host.PreviewsStarted(), 0);
    ExpectNothingLeft();
    host.Offer(missing);
  }
}

}  // namespace
