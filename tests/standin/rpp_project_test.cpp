// Reading project files into the stand-in's model, and writing the extension state back.
#include "standin/rpp_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "standin/file_io.h"
#include "support/temp_folder.h"

namespace {

using standin::FakeProject;

// Built from the source tree's root, so the tests find their fixtures whatever folder they are
// started in.
std::string Fixture(const std::string& name) {
  return std::string(GIGBOLT_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// A failed read is reported with EXPECT because gtest's ASSERT macros return without a value and
// cannot stand in a function that returns a string. The caller therefore goes on with whatever
// text it got.
std::string ReadText(const std::string& path) {
  std::string text;
  std::string error;
  EXPECT_TRUE(standin::ReadWholeFile(path, 1 << 20, text, error)) << error;
  return text;
}

TEST(RppProject, ReadsMarkersRegionsTracksTempoRepeatSelectionAndExtensionState) {
  FakeProject p;
  std::string error;
  ASSERT_TRUE(standin::LoadRppFile(Fixture("two_songs.rpp"), p, error)) << error;
  EXPECT_EQ(p.path, Fixture("two_songs.rpp"));

  struct Entry {
    bool isRegion;
    int number;
    std::string name;
    double position;
    double end;
    int color;
  };
  // Listed by position, the order in which Markers() must hand them out. Regions and markers are
  // numbered apart, so region 1 and marker 1 stand side by side. A marker's end is a placeholder
  // here: the loop compares the end for regions only.
  const std::vector<Entry> expected = {
      {true, 1, "Opener", 0.0, 16.0, 16777471},  {false, 1, "Verse", 4.0, 0.0, 0},
      {false, 2, "Big Chorus", 8.0, 0.0, 0},     {true, 2, "The \"Slow\" One", 16.0, 40.0, 0},
      {false, 3, "It's \"late\"", 20.0, 0.0, 0},
  };
  // Must stop the test on a mismatch, since the loop indexes Markers() by the expected count.
  ASSERT_EQ(p.Markers().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const standin::FakeMarker& m = p.Markers()[i];
    EXPECT_EQ(m.isRegion, expected[i].isRegion);
    EXPECT_EQ(m.number, expected[i].number);
    EXPECT_EQ(m.name, expected[i].name);
    EXPECT_EQ(m.position, expected[i].position);
    if (m.isRegion) {
      EXPECT_EQ(m.regionEnd, expected[i].end);
    }
    EXPECT_EQ(m.color, expected[i].color);
  }

  ASSERT_EQ(p.TrackCount(), 3);
  EXPECT_EQ(p.Track(0).name, "Band Bus");  // the FX chain's NAME is not the track's
  EXPECT_EQ(p.Track(0).folderDepth, 1);
  EXPECT_EQ(p.Track(1).name, "Drums");
  EXPECT_TRUE(p.Track(1).mute);
  EXPECT_EQ(p.Track(1).solo, 2);
  EXPECT_EQ(p.Track(2).name, "");
  EXPECT_EQ(p.Track(2).folderDepth, -1);

  // The base signature still holds at 10 s and the tempo point's 3/4 at 90 BPM holds at 20 s, so
  // the two queries lie on either side of the change.
  EXPECT_EQ(p.tempo.SignatureAt(10.0).numerator, 4);
  const standin::TimeSignatureAt later = p.tempo.SignatureAt(20.0);
  EXPECT_EQ(later.numerator, 3);
  EXPECT_EQ(later.denominator, 4);
  EXPECT_EQ(later.bpm, 90.0);
  EXPECT_TRUE(p.transport.Repeat());
  EXPECT_EQ(p.transport.SelectionStart(), 2.0);
  EXPECT_EQ(p.transport.SelectionEnd(), 6.0);

  // Section and key are asked for in different letter cases; each spelling must find the value.
  EXPECT_EQ(p.ExtStateValue("Gigbolt", "SetList"), "1,0;2,1");
  EXPECT_EQ(p.ExtStateValue("gigbolt", "showduration"), "2700.0000");
  EXPECT_EQ(p.ExtStateValue("other_tool", "note"), "kept as it was");
}

// The point's shape: 0 ramps to the next point's tempo, 1 (or a shape that does not read) changes at once.
TEST(RppProject, ATempoPointOfShapeZeroRampsToTheNextOne) {
  FakeProject p;
  std::string error;
  ASSERT_TRUE(
      standin::ParseRppProject("<REAPER_PROJECT 0.1\n  TEMPO 100 4 4\n  <TEMPOENVEX\n"
                               "    PT 0 100 0\n    PT 10 140 x\n    PT 20 60 1\n  >\n>\n",
                               p, error))
      << error;
  // Halfway up the ramp from 100 at 0 s to 140 at 10 s: 100 + 40 * 5 / 10 = 120. The second
  // point's shape "x" does not read, so 140 is held until 20 s instead of falling towards 60, and
  // 15 s still gives 140.
  EXPECT_DOUBLE_EQ(p.tempo.SignatureAt(5.0).bpm, 120.0);
  EXPECT_DOUBLE_EQ(p.tempo.SignatureAt(15.0).bpm, 140.0);
  EXPECT_DOUBLE_EQ(p.tempo.SignatureAt(25.0).bpm, 60.0);
}

TEST(RppProject, ReadsAFileWithANonAsciiNameAndWindowsLineBreaks) {
  FakeProject p;
  std::string error;
  ASSERT_TRUE(standin::LoadRppFile(Fixture("b\xC3\xBChnenprobe_caf\xC3\xA9.rpp"), p, error)) << error;
  ASSERT_EQ(p.Markers().size(), 2u);
  EXPECT_EQ(p.Markers()[0].name, "B\xC3\xBChnenprobe \xE2\x80\x93 Caf\xC3\xA9");
  EXPECT_EQ(p.Markers()[0].regionEnd, 30.0);
  EXPECT_EQ(p.Markers()[1].name, "Refrain \xE2\x9C\x93");
  EXPECT_EQ(p.tempo.BaseBpm(), 96.0);
  EXPECT_EQ(p.tempo.BaseNumerator(), 3);
  ASSERT_EQ(p.TrackCount(), 1);
  // The final letter "a" is written \x61 because a hex escape takes in every hex digit that
  // follows: "\xA9a" would be read as one oversized escape.
  EXPECT_EQ(p.Track(0).name, "Gesang \xE2\x80\x93 L\xC3\xA9\x61");
}

// The file's lines outside the root's extension-state chunk.
std::vector<std::string> LinesOutsideExtState(const std::string& text) {
  // Depth counts the open chunks from <EXTSTATE inwards, and a line is kept only at depth 0. For
  // an <EXTSTATE holding one section, the depth goes 1, 2, 2 for the values, 1, 0. Any '<' or '>'
  // in a line counts as a chunk's start or end, so the values in the text passed in must hold
  // neither. Carriage returns stay in the lines.
  std::vector<std::string> lines;
  int depth = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a line break ends at the end of the text; the next start then lies past
    // it and the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.find("<EXTSTATE") != std::string::npos)
      depth = 1;
    else if (depth > 0 && line.find('<') != std::string::npos)
      ++depth;
    else if (depth > 0 && line.find('>') != std::string::npos) {
      --depth;
      // Skips the check below: the '>' that brings the depth back to 0 still belongs to the
      // extension state and must not be kept.
      continue;
    }
    if (depth == 0) lines.push_back(line);
  }
  return lines;
}

TEST(RppProject, SavingRewritesOnlyTheExtensionStateSortedUpperCaseAndQuoted) {
  const std::string original = ReadText(Fixture("two_songs.rpp"));
  FakeProject p;
  std::string error;
  ASSERT_TRUE(standin::LoadRppFile(Fixture("two_songs.rpp"), p, error)) << error;
  p.SetExtState("Gigbolt", "SetList", "3,1 4,0");
  // Setting an empty value takes the key out of the model: SHOWDURATION is missing from the
  // expected chunk, and the comparison at the end does not have to remove it.
  p.SetExtState("Gigbolt", "ShowDuration", "");
  p.SetExtState("Gigbolt", "a key", "x");
  p.SetExtState("Gigbolt", "ShowStart", "\"soon\"");
  // Put straight into the map, since SetExtState would not keep an empty value. The names are
  // upper case already, as the model stores them.
  p.extState["EMPTY"]["K"] = "";

  const ScopedTempFolder folder;
  const std::string path = (folder.Path() / "save.rpp").string();
  ASSERT_TRUE(standin::SaveRppFile(path, p, error)) << error;
  const std::string saved = ReadText(path);
  // The target did not exist before the save, so these lines must come from the project as it was
  // loaded.
  EXPECT_EQ(LinesOutsideExtState(saved), LinesOutsideExtState(original));
  const std::string expectedChunk =
      "  <EXTSTATE\n"
      "    <GIGBOLT\n"
      "      \"A KEY\" x\n"
      "      SETLIST \"3,1 4,0\"\n"
      "      SHOWSTART '\"soon\"'\n"
      "    >\n"
      "    <OTHER_TOOL\n"
      "      NOTE \"kept as it was\"\n"
      "    >\n"
      "  >\n"
      ">\n";
  // Guards the subtraction below, which would wrap round if the saved text were shorter than the
  // chunk.
  ASSERT_GE(saved.size(), expectedChunk.size());
  // Comparing the very end also checks that the chunk is the last thing before the root's closing
  // '>'.
  EXPECT_EQ(saved.substr(saved.size() - expectedChunk.size()), expectedChunk);

  FakeProject again;
  ASSERT_TRUE(standin::LoadRppFile(path, again, error)) << error;
  standin::ExtState expected = p.extState;
  expected.erase("EMPTY");  // nothing but an empty value: not written
  EXPECT_EQ(again.extState, expected);
}

// Another extension's section, written the way that extension wrote it, keeps its bytes when the
// module's own section changes; a section whose values changed is written afresh.
TEST(RppProject, SavingKeepsTheBytesOfSectionsNobodyChanged) {
  // Lower-case names, uneven spaces and unsorted keys: writing this section afresh would change
  // its bytes, so finding it unchanged proves it was copied.
  const std::string other = "    <other_tool\n      note   kept  as it was\n      Flag 1\n    >\n";
  const std::string text = "<REAPER_PROJECT 0.1\n  TEMPO 120 4 4\n  <EXTSTATE\n" + other +
                           "    <GIGBOLT\n      SETLIST 1,0\n    >\n  >\n>\n";
  const ScopedTempFolder folder;
  const std::string path = (folder.Path() / "kept.rpp").string();
  std::string error;
  ASSERT_TRUE(standin::ReplaceWholeFile(path, text, error)) << error;
  FakeProject p;
  ASSERT_TRUE(standin::LoadRppFile(path, p, error)) << error;
  p.SetExtState("Gigbolt", "SetList", "1,0 2,1");
  ASSERT_TRUE(standin::SaveRppFile(path, p, error)) << error;
  const std::string saved = ReadText(path);
  EXPECT_NE(saved.find(other), std::string::npos) << saved;
  EXPECT_NE(saved.find("      SETLIST \"1,0 2,1\"\n"), std::string::npos) << saved;

  // Once its values change too, it is written as every section is.
  p.SetExtState("other_tool", "Flag", "2");
  ASSERT_TRUE(standin::SaveRppFile(path, p, error)) << error;
  // Here the section gets upper-case names in sorted order. The bare words after NOTE were read as
  // one value joined by single spaces, so the double space after "kept" is gone.
  EXPECT_NE(ReadText(path).find("    <OTHER_TOOL\n      FLAG 2\n      NOTE \"kept as it was\"\n    >\n"),
            std::string::npos)
      << ReadText(path);
}

// Written bare, such a key would start a line with '<' and open a chunk: the saved file would no
// longer read.
TEST(RppProject, AKeyThatLooksLikeAChunkIsSavedSoTheFileStillReads) {
  FakeProject p;
  p.SetExtState("Gigbolt", "<TRACK", "x");
  p.SetExtState("Gigbolt", "Setlist.Count", "2");
  std::string text;
  std::string error;
  // The given text has no extension-state chunk, so this also covers adding one.
  ASSERT_TRUE(standin::RewriteExtState("<REAPER_PROJECT 0.1 \"x\" 0\n>\n", p.extState, text, error)) << error;
  FakeProject again;
  ASSERT_TRUE(standin::ParseRppProject(text, again, error)) << error;
  EXPECT_EQ(again.extState, p.extState);
}

TEST(RppProject, SavingKeepsWindowsLineBreaksAndWritesUnsavedProjectsMinimally) {
  FakeProject p;
  std::string error;
  ASSERT_TRUE(standin::LoadRppFile(Fixture("b\xC3\xBChnenprobe_caf\xC3\xA9.rpp"), p, error)) << error;
  p.SetExtState("Gigbolt", "Setlist", "1,0");
  const ScopedTempFolder folder;
  const std::string path = (folder.Path() / "crlf.rpp").string();
  ASSERT_TRUE(standin::SaveRppFile(path, p, error)) << error;
  const std::string saved = ReadText(path);
  EXPECT_NE(saved.find("  <EXTSTATE\r\n    <GIGBOLT\r\n      SETLIST 1,0\r\n    >\r\n  >\r\n>\r\n"),
            std::string::npos);
  // Two line feeds in a row would be an empty line written without its carriage return.
  EXPECT_EQ(saved.find("\n\n"), std::string::npos);

  // Never loaded from a file, so there is no earlier text to carry over: the save has to write a
  // whole project, tempo included. It goes over the file saved above, whose base tempo was 96, so
  // reading back 100 shows that nothing of that one remained.
  FakeProject unsaved;
  unsaved.tempo.SetBase(100.0, 6, 8);
  unsaved.SetExtState("Gigbolt", "Setlist", "2,1");
  ASSERT_TRUE(standin::SaveRppFile(path, unsaved, error)) << error;
  FakeProject reread;
  ASSERT_TRUE(standin::LoadRppFile(path, reread, error)) << error;
  EXPECT_EQ(reread.ExtStateValue("GIGBOLT", "SETLIST"), "2,1");
  EXPECT_EQ(reread.tempo.BaseBpm(), 100.0);
  EXPECT_EQ(reread.tempo.BaseDenominator(), 8);
}

TEST(RppProject, AFailedSaveLeavesTheFileAsItWas) {
  FakeProject p;
  std::string error;
  const ScopedTempFolder folder;
  // The parent folder does not exist, so the file cannot be created there.
  const std::string path = (folder.Path() / "no_such_dir" / "x.rpp").string();
  EXPECT_FALSE(standin::SaveRppFile(path, p, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(RppProject, BadFilesAreRefusedWithAMessageThatSaysWhereAndWhat) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Lines count from 1. An unclosed chunk is reported by the line that opened it, but a region
  // without an end only at the project's closing '>', where no end line can follow any more. A
  // region takes two MARKER lines with the same number, the second with an empty name: 5 then 4
  // ends before it starts. "nan" is refused although common number parsers accept it.
  const Case cases[] = {
      {"", "empty file"},
      {"\x01\x02 garbage \xFF\n", "line 1: not a project file"},
      {"<OTHER_FILE 1\n>\n", "line 1: not a project file"},
      {"<\n>\n", "line 1: a chunk without a name"},
      {"<REAPER_PROJECT 0.1\n  <TRACK\n    NAME a\n", "<TRACK opened on line 2 is not closed"},
      {">\n<REAPER_PROJECT 0.1\n>\n", "line 1: '>' closes no chunk"},
      {"<REAPER_PROJECT 0.1\n>\n>\n", "line 3: text after the end of the project"},
      {"<REAPER_PROJECT 0.1\n>\nMARKER 1 0 a 0\n", "line 3: text after the end of the project"},
      {"<REAPER_PROJECT 0.1\n  MARKER 1 0 \"Open 1 0\n>\n", "line 2: unclosed quote in MARKER"},
      {"<REAPER_PROJECT 0.1\n  MARKER x 0 a 0\n>\n", "line 2: a number in MARKER cannot be read"},
      {"<REAPER_PROJECT 0.1\n  MARKER 1 0 a\n>\n", "line 2: too few fields in MARKER"},
      {"<REAPER_PROJECT 0.1\n  MARKER 1 5 a 1\n>\n", "line 3: region 1 has no end line"},
      {"<REAPER_PROJECT 0.1\n  MARKER 1 5 a 1\n  MARKER 1 4 \"\" 1\n>\n",
       "line 3: region 1 ends before it starts"},
      {"<REAPER_PROJECT 0.1\n  TEMPO fast 4 4\n>\n", "line 2: TEMPO cannot be read"},
      {"<REAPER_PROJECT 0.1\n  TEMPO 120 0 4\n>\n", "line 2: TEMPO cannot be read"},
      {"<REAPER_PROJECT 0.1\n  <TEMPOENVEX\n    PT 0 nan 1\n  >\n>\n", "line 3: PT cannot be read"},
      {"<REAPER_PROJECT 0.1\n  <TRACK\n    ISBUS 1\n  >\n>\n", "line 3: ISBUS cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeProject p;
    std::string error;
    EXPECT_FALSE(standin::ParseRppProject(c.text, p, error));
    // Looks for a part of the message, so its surrounding wording may change freely.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RppProject, EveryTruncationAndRandomGarbageIsRefusedWithoutCrashing) {
  const std::string text = ReadText(Fixture("two_songs.rpp"));
  ASSERT_EQ(text.back(), '\n');
  // The longest prefix tried lacks the last two characters, the root's '>' and its line break.
  // Without the line break alone the project would still be closed, so that length is left out.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    FakeProject p;
    std::string error;
    ASSERT_FALSE(standin::ParseRppProject(text.substr(0, length), p, error)) << length;
    ASSERT_FALSE(error.empty()) << length;
  }
  // A fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string garbage = text;
    for (int flips = 0; flips < 8; ++flips)
      garbage[random() % garbage.size()] = static_cast<char>(random() % 256);
    FakeProject p;
    std::string error;
    // Changed bytes may land inside a name and leave a readable project, so success is allowed;
    // only a refusal has to come with a message.
    if (!standin::ParseRppProject(garbage, p, error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(RppProject, TokensAreQuotedOnlyWhenNeededAndReadBackAsWritten) {
  struct Case {
    std::string text;
    std::string written;
  };
  // The quote is one the text does not hold: double quotes first, single quotes if it has double
  // ones, backticks if it has both. An empty text still needs its quotes, or the token would
  // vanish from the line. A line break becomes a space, since a token cannot run over two lines.
  const Case cases[] = {
      {"plain", "plain"},
      {"two words", "\"two words\""},
      {"say \"hi\" now", "'say \"hi\" now'"},
      {"it's \"so\" late", "`it's \"so\" late`"},
      {"\"quoted", "'\"quoted'"},
      {"", "\"\""},
      {"line\nbreak", "\"line break\""},
      {"<TRACK", "\"<TRACK\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(standin::QuoteRppToken(c.text), c.written);
    std::vector<std::string> tokens;
    // With a word on either side, a token that vanished, split or swallowed its neighbour changes
    // the count of three.
    ASSERT_TRUE(standin::SplitRppTokens("KEY " + c.written + " end", tokens));
    ASSERT_EQ(tokens.size(), 3u);
    // The text with a line break is left out, as its break was replaced by a space and cannot come
    // back.
    if (c.text.find('\n') == std::string::npos) {
      EXPECT_EQ(tokens[1], c.text);
    }
  }
}

}  // namespace
