// The module's side of tests/practise/click_wav_test.py: that script runs this program with
// GIGBOLT_CLICK_DIR naming a folder, reads what these tests leave there with Python's own WAV reader,
// and checks after the program has ended that the click's owner, going while a count-in played,
// removed its file.
// Without the variable both tests are skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/host_api.h"
#include "practise/count_in_click.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Host preview functions that accept every call.
int g_source = 0;
PCM_source* CreateSource(const char*) { return reinterpret_cast<PCM_source*>(&g_source); }
void DestroySource(PCM_source*) {}
int PlayPreview(preview_register_t*, int, double) { return 1; }
int StopPreview(preview_register_t*) { return 1; }

std::optional<fs::path> PeerFolder() {
  const std::optional<std::string> dir = GetEnvironmentValue("GIGBOLT_CLICK_DIR");
  if (!dir || dir->empty()) return std::nullopt;
  return fs::path(*dir);
}

TEST(ClickWavPeer, WritesTheClickFilesForTheReader) {
  const std::optional<fs::path> dir = PeerFolder();
  if (!dir) GTEST_SKIP() << "run by click_wav_test.py";
  ScopedTempFolder folder(*dir);
  std::ofstream manifest(*dir / "written.txt");
  const struct {
    double tempo;
    int beats;
    const char* name;
  } files[] = {{120.0, 4, "click-120-4.wav"}, {60.0, 8, "click-60-8.wav"}};
  CountInClick click;
  for (const auto& f : files) {
    ASSERT_TRUE(WriteClickWav(click, f.tempo, f.beats));
    const fs::path written(click.wavPath);
    fs::rename(written, *dir / f.name);
    manifest << f.name << ' ' << written.filename().string() << '\n';
    click.wavPath.clear();
  }
}

TEST(ClickWavPeer, LeavesTheSecondOfTwoCountInsPlayingToItsOwnersEnd) {
  const std::optional<fs::path> dir = PeerFolder();
  if (!dir) GTEST_SKIP() << "run by click_wav_test.py";
  ScopedTempFolder folder(*dir);
  g_host.PCM_Source_CreateFromFile = &CreateSource;
  g_host.PCM_Source_Destroy = &DestroySource;
  g_host.PlayPreviewEx = &PlayPreview;
  g_host.StopPreview = &StopPreview;
  g_countInAvailable = true;
  CountInClick click;
  ASSERT_TRUE(PlayCountIn(click, 120.0, 4));
  const std::string first = fs::path(click.wavPath).filename().string();
  ASSERT_TRUE(PlayCountIn(click, 90.0, 8));
  const std::string second = fs::path(click.wavPath).filename().string();
  EXPECT_EQ(folder.FilesStartingWith("GBT"), std::vector<std::string>{second});
  std::ofstream(*dir / "teardown.txt") << first << ' ' << second << '\n';
}

}  // namespace
