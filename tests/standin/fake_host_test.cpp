// The stand-in host's own model, where a wrong model would mislead every module test built on it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_lock.h"
#include "standin/file_io.h"
#include "standin/wav_reader.h"
#include "support/host_fixture.h"

namespace {

using standin::BeatPosition;

class FakeHostModel : public HostFixture {
 protected:
  // The host's functions as the module gets them.
  template <typename Fn>
  Fn HostFn(const char* name) {
    // The lookup gives an untyped pointer and the cast checks nothing, so Fn has to match the
    // function's real signature exactly; a wrong parameter list would compile and then be
    // undefined behaviour when called.
    return reinterpret_cast<Fn>(host.Record()->GetFunc(name));
  }

  // The function returns the beat within the measure and writes the other four values through its
  // pointers. The null project means the current one, as elsewhere in the host's API.
  BeatPosition TimeToBeats(double time) {
    auto fn = HostFn<double (*)(ReaProject*, double, int*, int*, double*, int*)>("TimeMap2_timeToBeats");
    BeatPosition b;
    b.beatInMeasure = fn(nullptr, time, &b.measure, &b.beatsPerMeasure, &b.fullBeats, &b.denominator);
    return b;
  }

  // Without `measure` the beats count from the project's start; with it they count from the start
  // of that zero-based measure.
  double BeatsToTime(double fullBeats, const int* measure = nullptr) {
    return HostFn<double (*)(ReaProject*, double, const int*)>("TimeMap2_beatsToTime")(nullptr, fullBeats,
                                                                                       measure);
  }

  // The two flags leave the view alone and ask playback to follow. The edit cursor moves as well,
  // so a test that plays again from the start has to set it back first.
  void SeekPlay(double time) { HostFn<void (*)(double, bool, bool)>("SetEditCurPos")(time, false, true); }
};

// A project file may hold any time; measure numbers then saturate instead of wrapping around.
TEST_F(FakeHostModel, AbsurdTimesInTheTempoMapKeepMeasureNumbersInRange) {
  // Measure counts at such times are far beyond an int, and converting an out-of-range double to
  // int is undefined in C++, so the value has to be limited before the conversion.
  host.Project().tempo.AddPoint({5.5e116, 2001.0, 3, 4});
  host.Project().tempo.AddPoint({6e116, 90.0, 4, 4});
  for (const double time : {1.0, 5.6e116, 1e300}) {
    SCOPED_TRACE(time);
    const BeatPosition b = TimeToBeats(time);
    EXPECT_GE(b.measure, 0);
    // A NaN would fail this comparison too, so the bar line must still be a real number at these
    // times.
    EXPECT_GE(host.Project().tempo.NextBarLineAfter(time), 0.0);
  }
  // Less or equal, because both measure numbers may already stand at the same ceiling.
  EXPECT_LE(TimeToBeats(5.6e116).measure, TimeToBeats(1e300).measure);
}

// 4 bars of 4/4 at 120 (2 s each), then 3/4 at 90 from 8 s (a bar of 3 quarter beats lasts 2 s).
TEST_F(FakeHostModel, TimeAndBeatsAgreeAcrossATempoAndSignatureChange) {
  host.Project().tempo.AddPoint({8.0, 90.0, 3, 4});
  struct Case {
    double time;
    int measure;
    double beatInMeasure;
    double fullBeats;
    int beatsPerMeasure;
  };
  // At 7.5 s there are 15 beats, three bars of 4 and 3 more. At 10.5 s there are 16 + 2.5 * 1.5 =
  // 19.75 beats; measure 5 starts at beat 19, which leaves 0.75.
  const Case cases[] = {
      {0.0, 0, 0.0, 0.0, 4},  {1.0, 0, 2.0, 2.0, 4},   {7.5, 3, 3.0, 15.0, 4},
      {8.0, 4, 0.0, 16.0, 3}, {10.0, 5, 0.0, 19.0, 3}, {10.5, 5, 0.75, 19.75, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const BeatPosition b = TimeToBeats(c.time);
    EXPECT_EQ(b.measure, c.measure);
    EXPECT_NEAR(b.beatInMeasure, c.beatInMeasure, 1e-9);
    EXPECT_NEAR(b.fullBeats, c.fullBeats, 1e-9);
    EXPECT_EQ(b.beatsPerMeasure, c.beatsPerMeasure);
    EXPECT_EQ(b.denominator, 4);
    // Both ways back are checked, from beats since the project's start and from a measure with the
    // beat inside it.
    EXPECT_NEAR(BeatsToTime(b.fullBeats), c.time, 1e-9);
    EXPECT_NEAR(BeatsToTime(b.beatInMeasure, &b.measure), c.time, 1e-9);
  }
  // The odd step samples places off the beat on both sides of the change at 8 s.
  for (double t = 0.0; t < 20.0; t += 0.37) EXPECT_NEAR(BeatsToTime(TimeToBeats(t).fullBeats), t, 1e-9) << t;
}

TEST_F(FakeHostModel, ASignatureChangeInsideAMeasureStartsANewMeasure) {
  // The change cuts measure 0 short after two beats, so measure 1 begins at 1.0 s. Its three beats
  // last 1.5 s, which puts the start of measure 2 at 2.5 s.
  host.Project().tempo.AddPoint({1.0, 120.0, 3, 4});  // at beat 2 of the first 4/4 measure
  const BeatPosition atChange = TimeToBeats(1.0);
  EXPECT_EQ(atChange.measure, 1);
  EXPECT_EQ(atChange.beatInMeasure, 0.0);
  EXPECT_EQ(TimeToBeats(2.5).measure, 2);
  // Without the cut the first bar would run to 2.0 s.
  EXPECT_NEAR(host.Project().tempo.NextBarLineAfter(0.2), 1.0, 1e-9);
}

TEST_F(FakeHostModel, EighthNoteSignaturesCountEighthBeats) {
  // The base tempo counts quarter notes: 120 of them are 240 eighths a minute, or 4 in the first
  // second, still inside the first bar of 6.
  host.Project().tempo.SetBase(120.0, 6, 8);
  auto divided = HostFn<double (*)(double)>("TimeMap_GetDividedBpmAtTime");
  EXPECT_DOUBLE_EQ(divided(0.0), 240.0);
  const BeatPosition b = TimeToBeats(1.0);
  EXPECT_NEAR(b.fullBeats, 4.0, 1e-9);
  EXPECT_EQ(b.beatsPerMeasure, 6);
  EXPECT_EQ(b.denominator, 8);
}

TEST_F(FakeHostModel, AProjectWithoutTempoReportsZero) {
  host.Project().tempo.SetBase(0.0, 4, 4);
  EXPECT_EQ(HostFn<double (*)(double)>("TimeMap_GetDividedBpmAtTime")(3.0), 0.0);
  // The start values differ from the expected answers, so an output the function left unwritten
  // would fail the test.
  int num = 0;
  int den = 0;
  double tempo = -1.0;
  HostFn<void (*)(ReaProject*, double, int*, int*, double*)>("TimeMap_GetTimeSigAtTime")(nullptr, 3.0, &num,
                                                                                         &den, &tempo);
  EXPECT_EQ(num, 4);
  EXPECT_EQ(den, 4);
  EXPECT_EQ(tempo, 0.0);
}

TEST_F(FakeHostModel, SeekPlayJumpsAtOnceOrAtTheNextBarLineWithSmoothSeek) {
  struct Case {
    int smoothSeek;
    double beforeBarLine;  // position read at 1.9 s of playback
    double afterBarLine;   // position read at 2.1 s
  };
  // The lowest bit turns smooth seek on, so 1 and 3 wait while 0 and 2 jump. A jump at 0.5 s has
  // played 1.4 s from 30 by 1.9 s, giving 31.4; a waiting seek lands at the bar line at 2.0 s and
  // stands at 30.1 by 2.1 s.
  const Case cases[] = {{0, 31.4, 31.6}, {1, 1.9, 30.1}, {3, 1.9, 30.1}, {2, 31.4, 31.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothSeek);
    host.SetConfigInt("smoothseek", c.smoothSeek);
    // The seek of the round before left the cursor at 30, and playback starts from the cursor.
    host.SetEditCursor(0.0);
    host.Play();
    AdvanceMs(500);
    SeekPlay(30.0);
    // The cursor moves at once, even when playback waits for the bar line.
    EXPECT_EQ(host.EditCursor(), 30.0);
    AdvanceMs(1400);
    EXPECT_NEAR(host.PlayPosition(), c.beforeBarLine, 1e-9);
    AdvanceMs(200);
    EXPECT_NEAR(host.PlayPosition(), c.afterBarLine, 1e-9);
    host.Stop();
  }
}

// A gradual tempo change (the point's shape 0) from 60 to 120 BPM over 4 s in 4/4: beats per second
// go from 1 to 2 evenly, so 6 beats lie in the ramp, and the tempo after it is the next point's.
TEST_F(FakeHostModel, AGradualTempoChangeMovesTheBeatsEvenly) {
  standin::TempoMap& tempo = host.Project().tempo;
  tempo.SetBase(60.0, 4, 4);
  // The zeros give no signature of their own, so the base 4/4 goes on, and the last value makes
  // the change gradual up to the next point.
  tempo.AddPoint({0.0, 60.0, 0, 0, true});
  tempo.AddPoint({4.0, 120.0});
  struct Case {
    double time;
    double fullBeats;
    double bpm;
  };
  // beats(t) = t + t² / 8 within the ramp, then 2 a second.
  for (const Case& c :
       {Case{0.0, 0.0, 60.0}, Case{2.0, 2.5, 90.0}, Case{4.0, 6.0, 120.0}, Case{6.0, 10.0, 120.0}}) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(TimeToBeats(c.time).fullBeats, c.fullBeats, 1e-9);
    EXPECT_NEAR(BeatsToTime(c.fullBeats), c.time, 1e-9);
    EXPECT_NEAR(tempo.SignatureAt(c.time).bpm, c.bpm, 1e-9);
  }
  // The second bar (beats 4 to 8) begins inside the ramp, where t + t² / 8 = 4.
  EXPECT_NEAR(tempo.NextBarLineAfter(0.5), 4.0 * (std::sqrt(3.0) - 1.0), 1e-9);
  // At 3.0 s the beat is 3 + 9 / 8 = 4.125, so the next bar line is beat 8. The ramp ends at 4 s
  // with beat 6, and the 2 beats left take 1 s at 120 BPM.
  EXPECT_NEAR(tempo.NextBarLineAfter(3.0), 5.0, 1e-9);
}

TEST_F(FakeHostModel, SmoothSeekLandsOnTheBarLineOfTheTempoMap) {
  host.SetConfigInt("smoothseek", 1);
  host.Project().tempo.SetBase(60.0, 3, 4);  // bars of 3 s
  host.Play();
  AdvanceMs(3500);
  // Asked for at 3.5 s, inside the bar from 3 s to 6 s. The jump happens at 6 s, so 5.9 s is still
  // the old place and 0.1 s past the line reads 100.1.
  SeekPlay(100.0);
  AdvanceMs(2400);
  EXPECT_NEAR(host.PlayPosition(), 5.9, 1e-9);
  AdvanceMs(200);
  EXPECT_NEAR(host.PlayPosition(), 100.1, 1e-9);
}

TEST_F(FakeHostModel, RepeatLoopsTheTimeSelectionAndPlaybackOtherwiseRunsOn) {
  struct Case {
    bool repeat;
    double selStart, selEnd, startAt;
    std::uint64_t playMs;
    double expected;
  };
  // In the hour-long case 3 s lead to the end of the selection and 3597.5 s remain; that is 1798
  // loops of 2 s and 1.5 s more, so the position is 1.0 + 1.5 = 2.5.
  const Case cases[] = {
      {true, 1.0, 3.0, 0.0, 4000, 2.0},     // into the selection from before it, once round
      {true, 1.0, 3.0, 0.0, 3600500, 2.5},  // an hour of a 2 s loop ends inside it
      {false, 1.0, 3.0, 0.0, 4000, 4.0},    // repeat off
      {true, 0.0, 0.0, 0.0, 4000, 4.0},     // no selection
      {true, 1.0, 3.0, 5.0, 4000, 9.0},     // started after the selection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playMs);
    host.SetRepeat(c.repeat);
    host.SetTimeSelection(c.selStart, c.selEnd);
    host.SetEditCursor(c.startAt);
    host.Play();
    AdvanceMs(c.playMs);
    EXPECT_NEAR(host.PlayPosition(), c.expected, 1e-6);
    // Each round sets repeat, selection and cursor anew, and stopping here makes the next Play
    // begin at that cursor.
    host.Stop();
  }
}

TEST_F(FakeHostModel, PositionMovesByElapsedTimeTimesTheRate) {
  host.SetEditCursor(10.0);
  host.Play();
  AdvanceMs(1000);
  // The new rate counts from here on and must not rescale time already played: 10 + 1 + 2 * 0.5 =
  // 12.
  HostFn<void (*)(double)>("CSurf_OnPlayRateChange")(0.5);
  AdvanceMs(2000);
  EXPECT_NEAR(host.PlayPosition(), 12.0, 1e-9);
  EXPECT_EQ(HostFn<double (*)(ReaProject*)>("Master_GetPlayRate")(nullptr), 0.5);
}

TEST_F(FakeHostModel, StopPauseAndPlayAsTheUserPressesThem) {
  auto playState = HostFn<int (*)()>("GetPlayState");
  host.SetEditCursor(4.0);
  host.Play();
  AdvanceMs(1000);
  // The state is 1 while playing, 2 while paused and 0 when stopped.
  EXPECT_EQ(playState(), 1);
  host.Pause();
  // Time that passes during a pause must not move the position, nor be caught up on when playback
  // resumes.
  AdvanceMs(1000);
  EXPECT_EQ(playState(), 2);
  EXPECT_NEAR(host.PlayPosition(), 5.0, 1e-9);
  host.Play();  // resumes
  AdvanceMs(1000);
  EXPECT_NEAR(host.PlayPosition(), 6.0, 1e-9);
  host.Stop();
  EXPECT_EQ(playState(), 0);
  EXPECT_EQ(host.PlayPosition(), 4.0);  // the edit cursor
}

// The position the host reports is the one heard: it lags the playback engine by the output latency,
// reports the old place for that long after a jump, and stands at the start when playback begins.
TEST_F(FakeHostModel, WithOutputLatencyTheReportedPositionIsTheAudibleOne) {
  host.Project().tempo.SetBase(120.0, 4, 4);
  host.SetOutputLatency(0.020);
  host.SetEditCursor(4.0);
  host.Play();
  // The engine is at 4.01, and 20 ms of lag would give 3.99, a place before the start that was
  // never played, so the position is held at 4.0.
  AdvanceMs(10);
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 4.0) << "nothing heard yet";
  AdvanceMs(990);
  EXPECT_NEAR(host.PlayPosition(), 4.98, 1e-9);
  // The engine stands at 5.0. At double rate 20 ms of output covers 0.04 s of the project, hence
  // 4.96 without any time passing.
  host.SetPlayRate(2.0);
  EXPECT_NEAR(host.PlayPosition(), 4.96, 1e-9) << "the lag is the latency at the rate";
  host.SetPlayRate(1.0);
  SeekPlay(20.0);  // at once: no smooth seek
  // The engine has gone from 5.0 to 20.01, but what is heard was played 20 ms ago, 10 ms before
  // the jump, so 4.99 is reported.
  AdvanceMs(10);
  EXPECT_NEAR(host.PlayPosition(), 4.99, 1e-9) << "the place before the jump is still heard";
  AdvanceMs(20);
  EXPECT_NEAR(host.PlayPosition(), 20.01, 1e-9);
  host.SetConfigInt("smoothseek", 1);
  SeekPlay(40.0);  // the engine, at 20.03, lands at the bar line 22
  // The engine reaches 21.99, just before the bar line. The next 20 ms take it over the line to
  // 40.01, while the sound heard still comes from 21.99.
  AdvanceMs(1960);
  EXPECT_NEAR(host.PlayPosition(), 21.97, 1e-9);
  AdvanceMs(20);
  EXPECT_NEAR(host.PlayPosition(), 21.99, 1e-9) << "the end of the bar before the jump is heard last";
  AdvanceMs(40);
  EXPECT_NEAR(host.PlayPosition(), 40.03, 1e-9);
  host.Pause();
  AdvanceMs(500);
  EXPECT_NEAR(host.PlayPosition(), 40.03, 1e-9) << "paused where it was heard";
  host.Stop();
  // SeekPlay set the cursor to 40 when it was called, long before the engine landed there.
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 40.0) << "stopped: the edit cursor";
}

TEST_F(FakeHostModel, EachTabHasItsOwnTransportAndTheTabLeftStops) {
  host.SetEditCursor(3.0);
  host.SetRepeat(true);
  host.Play();
  ReaProject* first = host.CurrentProject();
  // A new tab becomes the current one at once, with a stopped transport and repeat off, whatever
  // the first tab had set.
  ReaProject* second = host.NewProject("/b.rpp");
  EXPECT_EQ(host.CurrentProjectIndex(), 1);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_FALSE(host.RepeatOn());
  host.Play();
  AdvanceMs(1000);
  ASSERT_TRUE(host.SwitchToProject(0));
  EXPECT_EQ(host.CurrentProject(), first);
  EXPECT_FALSE(host.IsPlaying()) << "stopped when it was left";
  EXPECT_TRUE(host.RepeatOn());
  // Bit 1 of the state is the playing flag; it is read from the tab's own transport because the
  // second tab is no longer current.
  EXPECT_FALSE(host.FindProject(second)->transport.StateBits() & 1) << "the tab left stops";
  // There are two tabs, so index 2 names none; a refused switch has to leave the current tab as it
  // was.
  EXPECT_FALSE(host.SwitchToProject(2));
  EXPECT_EQ(host.CurrentProject(), first);
}

// Writes the lowest byte first, as WAV files store numbers: 258 in two bytes becomes 2, then 1.
// Bits above the given width are dropped.
std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A 16-bit stereo 48 kHz file of `frames` frames, sample value = frame index.
std::string Wav(std::uint32_t frames) {
  std::string data;
  // Both channels get the same value, so a frame is 4 bytes and a sample read back tells which
  // frame it came from. Just the low 16 bits of the index are kept.
  for (std::uint32_t f = 0; f < frames; ++f) data += Le(f, 2) + Le(f, 2);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples. For 10 frames that is 36 + 40 = 76 in a
  // file of 84 bytes.
  return "RIFF" + Le(static_cast<std::uint32_t>(36 + data.size()), 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) +
         Le(2, 2) + Le(48000, 4) + Le(192000, 4) + Le(4, 2) + Le(16, 2) + "data" +
         Le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

TEST(WavReader, ReadsAPcmFileAndRefusesMalformedOrTruncatedOnes) {
  standin::WavData wav;
  std::string error;
  ASSERT_TRUE(standin::ParseWav(Wav(10), wav, error)) << error;
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sampleRate, 48000);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_EQ(wav.frames, 10u);
  EXPECT_EQ(wav.Sample16(7, 1), 7);

  const std::string good = Wav(10);
  // The next copies change one field each, so a refusal can be put down to that field. Byte 20
  // holds the format tag, where 1 is PCM; byte 32 holds the bytes per frame, here 4; byte 40
  // starts the size of the data chunk.
  std::string notPcm = good;
  notPcm[20] = 3;
  std::string dataTooLong = good;
  // 10 frames are 40 bytes, so 44 claims more than the file has, while 38 below fits but ends
  // inside a frame.
  dataTooLong.replace(40, 4, Le(44, 4));
  std::string partialFrame = good;
  partialFrame.replace(40, 4, Le(38, 4));
  std::string badBlockAlign = good;
  badBlockAlign[32] = 2;
  // The RIFF size is right for what is left, 4 + 24 = 28, so the file is refused for its absent
  // data chunk and not for its length.
  const std::string noData = "RIFF" + Le(28, 4) + good.substr(8, 28);
  // Both chunks are whole and the total size is right; just their order is swapped, so the samples
  // come before their format is known.
  const std::string dataFirst = "RIFF" + Le(static_cast<std::uint32_t>(good.size() - 8), 4) + "WAVE" +
                                good.substr(36) + good.substr(12, 24);
  const std::string refused[] = {
      "",
      good.substr(0, 11),
      good.substr(0, good.size() - 1),  // RIFF size runs past the end
      "RIFX" + good.substr(4),
      notPcm,
      dataTooLong,
      partialFrame,
      badBlockAlign,
      noData,
      dataFirst,
  };
  for (const std::string& bytes : refused) {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(standin::ParseWav(bytes, wav, error));
  }
}

TEST_F(FakeHostModel, PreviewSourcesComeFromWavFilesAndThePreviewPlaysUntilStopped) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string goodPath = (dir / "gigbolt_fake_host_good.wav").string();
  const std::string cutPath = (dir / "gigbolt_fake_host_cut.wav").string();
  std::string error;
  ASSERT_TRUE(standin::ReplaceWholeFile(goodPath, Wav(4800), error)) << error;
  // The header still promises 4800 * 4 = 19200 bytes of samples, but the file ends after 1000
  // bytes.
  ASSERT_TRUE(standin::ReplaceWholeFile(cutPath, Wav(4800).substr(0, 1000), error)) << error;

  auto create = HostFn<PCM_source* (*)(const char*)>("PCM_Source_CreateFromFile");
  auto destroy = HostFn<void (*)(PCM_source*)>("PCM_Source_Destroy");
  auto play = HostFn<int (*)(preview_register_t*, int, double)>("PlayPreviewEx");
  auto stop = HostFn<int (*)(preview_register_t*)>("StopPreview");
  EXPECT_EQ(create(cutPath.c_str()), nullptr);
  EXPECT_EQ(create((dir / "gigbolt_no_such_file.wav").string().c_str()), nullptr);
  PCM_source* source = create(goodPath.c_str());
  ASSERT_NE(source, nullptr);

  preview_register_t preview{};
  // The record carries the lock that guards it, so the lock must exist before playing starts and
  // may be destroyed only after the preview has stopped.
  ASSERT_TRUE(platform::InitHostLock(preview.cs));
  preview.src = source;
  preview.volume = 1.0;
  EXPECT_EQ(play(&preview, 0, 0.0), 1);
  EXPECT_TRUE(host.PreviewPlaying());
  ASSERT_NE(host.LastPreview(), nullptr);
  // The host keeps the address of the caller's record, not a copy, so the record has to stay alive
  // until StopPreview.
  EXPECT_EQ(host.LastPreview()->record, &preview);
  EXPECT_EQ(host.LastPreview()->wav.frames, 4800u);
  AdvanceMs(50);
  host.PlayPosition();  // any host call lets the mixer run
  EXPECT_NEAR(preview.curpos, 0.05, 1e-9);
  AdvanceMs(500);
  host.PlayPosition();
  EXPECT_NEAR(preview.curpos, 0.1, 1e-9);  // held at the end of the 0.1 s source
  // The preview is stopped even though it has reached its end, and before its source is destroyed,
  // because the source is in use for as long as the preview runs.
  EXPECT_EQ(stop(&preview), 1);
  EXPECT_FALSE(host.PreviewPlaying());
  destroy(source);
  EXPECT_EQ(host.LiveSourceCount(), 0);
  EXPECT_TRUE(host.Faults().empty());
  platform::DestroyHostLock(preview.cs);
  std::filesystem::remove(goodPath);
  std::filesystem::remove(cutPath);
}

TEST_F(FakeHostModel, ExtensionStateIgnoresTheCaseOfSectionAndKeyAndTruncatesSafely) {
  auto set = HostFn<int (*)(ReaProject*, const char*, const char*, const char*)>("SetProjExtState");
  auto get = HostFn<int (*)(ReaProject*, const char*, const char*, char*, int)>("GetProjExtState");
  set(nullptr, "Gigbolt", "SetList", "1,2,3");
  char buffer[16] = "untouched";
  EXPECT_EQ(get(nullptr, "GIGBOLT", "setlist", buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "1,2,3");
  char small[3] = {'x', 'x', 'x'};
  // The result is the full length, 5, even though the buffer has room for two characters and the
  // terminator; a caller can tell from it that text was cut.
  EXPECT_EQ(get(nullptr, "gigbolt", "SETLIST", small, sizeof small), 5);
  EXPECT_STREQ(small, "1,");
  EXPECT_EQ(get(nullptr, "Gigbolt", "Missing", buffer, sizeof buffer), 0);
  // A missing key has to clear the buffer, which still held the list read before.
  EXPECT_STREQ(buffer, "");
  set(nullptr, "gigBOLT", "setlist", "");
  // Storing an empty value removed the key, and the check below shows that its section does not
  // stay behind empty.
  EXPECT_EQ(get(nullptr, "Gigbolt", "SetList", buffer, sizeof buffer), 0);
  EXPECT_TRUE(host.Project().extState.empty());
}

TEST_F(FakeHostModel, MarkersEnumerateInTimelineOrderWithIndependentNumbers) {
  // Added out of order on purpose, and with numbers 1 and 2 used by both a marker and a region,
  // because the two kinds are numbered separately.
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "Second song", 20.0, 30.0);
  p.AddMarker(1, "Verse", 22.0);
  p.AddRegion(2, "First song", 0.0, 10.0);
  p.AddMarker(2, "", 5.0);
  auto count = HostFn<int (*)(ReaProject*, int*, int*)>("CountProjectMarkers");
  auto enumerate = HostFn<int (*)(ReaProject*, int, bool*, double*, double*, const char**, int*, int*)>(
      "EnumProjectMarkers3");
  int markers = 0;
  int regions = 0;
  EXPECT_EQ(count(nullptr, &markers, &regions), 4);
  EXPECT_EQ(markers, 2);
  EXPECT_EQ(regions, 2);
  struct Entry {
    bool isRegion;
    int number;
    double position;
    std::string name;
  };
  const Entry expected[] = {{true, 2, 0.0, "First song"},
                            {false, 2, 5.0, ""},
                            {true, 1, 20.0, "Second song"},
                            {false, 1, 22.0, "Verse"}};
  for (int i = 0; i < 4; ++i) {
    bool isRegion = false;
    double position = 0.0;
    double end = 0.0;
    const char* name = nullptr;
    int number = 0;
    int color = -1;
    // The result is the index to ask for next, so a caller can loop until it gets 0, which is the
    // answer for index 4 below. That last call also shows that null outputs are accepted.
    EXPECT_EQ(enumerate(nullptr, i, &isRegion, &position, &end, &name, &number, &color), i + 1);
    EXPECT_EQ(isRegion, expected[i].isRegion);
    EXPECT_EQ(number, expected[i].number);
    EXPECT_EQ(position, expected[i].position);
    EXPECT_EQ(std::string(name), expected[i].name);
    EXPECT_EQ(color, 0);
  }
  EXPECT_EQ(enumerate(nullptr, 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

// Track handles are pointers the module keeps between calls: one of a removed track, or any other
// pointer, is refused as the host's checks would catch it, and the calls are noted only while the
// host keeps a record of them.
TEST_F(FakeHostModel, TrackHandlesAreCheckedAndCallsAreNotedOnlyWhileRecording) {
  standin::FakeProject& p = host.Project();
  p.AddTrack("Drums");
  p.AddTrack("Bass", 0, true);
  auto getTrack = HostFn<MediaTrack* (*)(ReaProject*, int)>("GetTrack");
  auto info = HostFn<void* (*)(MediaTrack*, const char*, void*)>("GetSetMediaTrackInfo");
  MediaTrack* drums = getTrack(nullptr, 0);
  MediaTrack* bass = getTrack(nullptr, 1);
  // A null value asks for the current setting and yields a pointer to it, so it is checked before
  // it is read through.
  ASSERT_NE(info(bass, "B_MUTE", nullptr), nullptr);
  EXPECT_TRUE(*static_cast<bool*>(info(bass, "B_MUTE", nullptr)));
  EXPECT_EQ(info(bass, "B_NOSUCH", nullptr), nullptr);
  const std::vector<standin::HostCall> noted = host.CallsNamed("GetSetMediaTrackInfo");
  // The two reads of B_MUTE and the one of an unknown name make three; a call that finds nothing
  // is noted as well.
  ASSERT_EQ(noted.size(), 3u);
  EXPECT_EQ(noted[0].args, "B_MUTE,get");
  EXPECT_TRUE(host.Faults().empty());

  p.RemoveTrack(0);
  // The address of a local variable is a valid pointer but never a track, which tests handles the
  // host did not hand out.
  int stranger = 0;
  for (MediaTrack* handle : {drums, reinterpret_cast<MediaTrack*>(&stranger)})
    EXPECT_EQ(info(handle, "B_MUTE", nullptr), nullptr);
  EXPECT_EQ(host.Faults().size(), 2u);
  // Bass moved from index 1 to 0 when the first track went, yet its handle stays the same.
  EXPECT_EQ(getTrack(nullptr, 0), bass);

  host.ClearCalls();
  host.SetRecording(false);
  // Bass was added muted, so finding it unmuted afterwards proves that the call took effect.
  bool mute = false;
  info(bass, "B_MUTE", &mute);
  EXPECT_FALSE(p.Track(0).mute) << "a call not recorded still acts";
  EXPECT_TRUE(host.Calls().empty());
}

TEST_F(FakeHostModel, CommandNumbersAreStablePerIdAndRegistrationsCanBeRefused) {
  reaper_plugin_info_t* rec = host.Record();
  const int first = rec->Register("command_id", const_cast<char*>("Some_Action"));
  EXPECT_GT(first, 0);
  EXPECT_EQ(rec->Register("command_id", const_cast<char*>("Some_Action")), first);
  EXPECT_NE(rec->Register("command_id", const_cast<char*>("Other_Action")), first);
  // Counted from here, the second registration of this kind fails: Third gets a number, Fourth
  // gets 0 and is not known afterwards.
  host.FailRegistration("command_id", 2);
  EXPECT_NE(rec->Register("command_id", const_cast<char*>("Third")), 0);
  EXPECT_EQ(rec->Register("command_id", const_cast<char*>("Fourth")), 0);
  EXPECT_EQ(rec->Register("no_such_key", nullptr), 0);
  EXPECT_EQ(host.CommandNumber("Fourth"), 0);
}

// The host's key routing: each key message goes to the key hooks first; what they answer decides
// whether the window gets it or the main window's shortcuts (Space = play/stop) take it.
int g_keyAnswer = 0;
int g_keyAsked = 0;
// The hook is a plain function pointer and cannot capture anything, so the answer to give and the
// number of calls pass through the two globals.
int AnswerKey(HostMessage*, accelerator_register_t*) {
  ++g_keyAsked;
  return g_keyAnswer;
}

TEST_F(FakeHostModel, KeyHooksDecideWhereAKeyGoesAndSpaceIsPlayStopForTheMainWindow) {
  accelerator_register_t hook{&AnswerKey, true, nullptr};
  ASSERT_EQ(host.Record()->Register("accelerator", &hook), 1);
  // The cases share one transport and depend on their order: the fourth starts playback, the
  // key-up and character messages are taken without toggling it, the seventh stops it, and the
  // last finds it stopped.
  const struct {
    int answer;
    unsigned message, key;
    bool consumed, playingAfter;
  } cases[] = {
      {kKeyNotOurs, standin::kKeyDownMessage, standin::kSpaceKey, false, false},
      {kKeyToWindow, standin::kKeyDownMessage, standin::kSpaceKey, false, false},
      {kKeyEaten, standin::kKeyDownMessage, standin::kSpaceKey, true, false},
      {kKeyToHostShortcuts, standin::kKeyDownMessage, standin::kSpaceKey, true, true},
      {kKeyToHostShortcuts, standin::kKeyUpMessage, standin::kSpaceKey, true, true},
      {kKeyToHostShortcuts, standin::kCharMessage, standin::kSpaceKey, true, true},
      {kKeyToHostShortcutsInText, standin::kKeyDownMessage, standin::kSpaceKey, true, false},  // stops
      {kKeyToHostShortcuts, standin::kKeyDownMessage, 'A', true, false},  // no shortcut of its own here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.message) + " " + std::to_string(c.key));
    g_keyAnswer = c.answer;
    g_keyAsked = 0;
    EXPECT_EQ(host.RouteKeyMessage(nullptr, c.message, c.key), c.consumed);
    // Exactly one question per message: a second one would let a hook act twice on the same key.
    EXPECT_EQ(g_keyAsked, 1);
    EXPECT_EQ(host.IsPlaying(), c.playingAfter);
  }
  // The minus sign takes the hook out again. It is a local object registered by address, so this
  // has to happen before the test returns; after that the key is left to the window without the
  // hook being asked.
  ASSERT_EQ(host.Record()->Register("-accelerator", &hook), 1);
  g_keyAsked = 0;
  EXPECT_FALSE(host.RouteKeyMessage(nullptr, standin::kKeyDownMessage, standin::kSpaceKey));
  EXPECT_EQ(g_keyAsked, 0);
}

}  // namespace
