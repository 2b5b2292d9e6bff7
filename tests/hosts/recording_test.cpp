// The recording file: what the recorder writes reads back the same, and a
// file that was cut short or edited is refused with its line and field.
#include "hosts/headless/recording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using Headless::RecordedEvent;
using Engine::InputEvent;

namespace {

// Writes a small recording with the recorder, reads it back through ReadRecording and compares the
// parts, then damages copies of it and checks what the refusal says. The fixture gives each test a
// folder of its own, made in SetUp and removed in TearDown. WriteSample fills sample.rec there;
// Lines and Write turn it into a list of lines and back into edited.rec, so that an edit can
// address a line by number. The last test leaves recordings aside and checks ContentDigest on a
// small folder tree.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("tw-recording-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers of a run that never reached TearDown are
    // cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Three frames: a tap, a drag that crosses to a larger screen, keys, a
  // closed advertisement and a jump of the clock.
  fs::path WriteSample() {
    const fs::path file = dir / "sample.rec";
    Headless::Recorder recorder;
    // The seed is 2^64 - 1, the largest 64-bit value; a reader that passed it through a double
    // would round it to 2^64. The edits below search for this header's seed, clock, "window" and
    // [540,960] as text, so a change here must be made there too.
    Headless::RecordingHeader header{"tarnwick 1.2.3", "00ff", 18446744073709551615ull, true,
                                     "2026-12-31T23:30:00+01:00", true, 540, 960};
    std::string error;
    EXPECT_TRUE(recorder.Open(file, header,
                              {{"Level", Engine::PrefType::Int, "7"},
                               {"Volume", Engine::PrefType::Float, "0.1"},
                               {"Name \"tab\"\there", Engine::PrefType::String, "line\nbreak"}},
                              error))
        << error;
    // Events added before EndFrame belong to the frame it ends, so this press and the release
    // after it make up the first frame.
    recorder.Add({RecordedEvent::Kind::Input, {InputEvent::Kind::Down, {270.25f, 336.1f}, 0, {}}, 0});
    recorder.Add({RecordedEvent::Kind::Input, {InputEvent::Kind::Up, {270.25f, 336.1f}, 0, {}}, 0});
    recorder.EndFrame(1.0f / 60.0f, 540, 960);
    // One third has no finite decimal form, so the file must carry enough digits to give back the
    // same float. The negative y lies outside the screen and must still be accepted.
    recorder.Add({RecordedEvent::Kind::Input, {InputEvent::Kind::Move, {1.0f / 3.0f, -12.5f}, 0, {}}, 0});
    recorder.Add({RecordedEvent::Kind::Input, {InputEvent::Kind::KeyDown, {}, 0, "Escape"}, 0});
    recorder.Add({RecordedEvent::Kind::AdClose, {}, 0});
    // The screen changes with this frame, and the third frame repeats the new size, which lets the
    // test see that a size holds.
    recorder.EndFrame(0.1f, 720, 1280);
    recorder.Add({RecordedEvent::Kind::Input, {InputEvent::Kind::KeyUp, {}, 0, "F1"}, 0});
    // 26 hours are 93600 seconds, the number the reader must return.
    recorder.Add({RecordedEvent::Kind::AdvanceClock, {}, 26 * 3600});
    recorder.EndFrame(0.0125f, 720, 1280);
    // The file is closed before its path is handed out, so callers read a complete recording with
    // its end line.
    EXPECT_TRUE(recorder.Close());
    return file;
  }
  std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    // getline drops the line break, so the edits work on bare text and Write puts the breaks back.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path Write(const std::vector<std::string>& lines, bool finalNewline = true) {
    const fs::path file = dir / "edited.rec";
    std::ofstream out(file, std::ios::trunc);
    // No lines give a file of no bytes, which the "empty" case relies on.
    for (size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() || finalNewline ? "\n" : "");
    return file;
  }
  fs::path dir;
};

}  // namespace

TEST_F(RecordingTest, WhatIsRecordedReadsBackTheSame) {
  std::string error;
  // The assertion after this ends the test when nothing was read, so the dereferences below have a
  // value.
  const auto recording = Headless::ReadRecording(WriteSample(), error);
  ASSERT_TRUE(recording) << error;
  const Headless::RecordingHeader& h = recording->header;
  EXPECT_EQ(h.program, "tarnwick 1.2.3");
  EXPECT_EQ(h.content, "00ff");
  EXPECT_EQ(h.seed, 18446744073709551615ull);
  EXPECT_TRUE(h.development);
  EXPECT_EQ(h.clock, "2026-12-31T23:30:00+01:00");
  EXPECT_TRUE(h.adsInWindow);
  ASSERT_EQ(recording->prefs.size(), 3u);
  // The name holds quotes and a tab and the value a line break; they must come back unchanged
  // although each preference takes one line of the file.
  EXPECT_EQ(recording->prefs[2], (Engine::PrefEntry{"Name \"tab\"\there", Engine::PrefType::String, "line\nbreak"}));
  EXPECT_EQ(recording->prefs[1], (Engine::PrefEntry{"Volume", Engine::PrefType::Float, "0.1"}));

  ASSERT_EQ(recording->frames.size(), 3u);
  const auto& frames = recording->frames;
  // Lengths and positions are the very floats that ran.
  EXPECT_EQ(frames[0].dt, 1.0f / 60.0f);
  EXPECT_EQ(frames[1].dt, 0.1f);
  EXPECT_EQ(frames[0].width, 540);
  EXPECT_EQ(frames[1].width, 720);
  EXPECT_EQ(frames[2].height, 1280) << "the screen holds until it changes";
  ASSERT_EQ(frames[0].events.size(), 2u);
  EXPECT_EQ(frames[0].events[0].input, (InputEvent{InputEvent::Kind::Down, {270.25f, 336.1f}, 0, {}}));
  ASSERT_EQ(frames[1].events.size(), 3u);
  // Compared without a tolerance, since a position that is nearly the same is not the recorded
  // one.
  EXPECT_EQ(frames[1].events[0].input.position.x, 1.0f / 3.0f);
  EXPECT_EQ(frames[1].events[1].input, (InputEvent{InputEvent::Kind::KeyDown, {}, 0, "Escape"}));
  EXPECT_EQ(frames[1].events[2].kind, RecordedEvent::Kind::AdClose);
  ASSERT_EQ(frames[2].events.size(), 2u);
  EXPECT_EQ(frames[2].events[0].input, (InputEvent{InputEvent::Kind::KeyUp, {}, 0, "F1"}));
  EXPECT_EQ(frames[2].events[1].kind, RecordedEvent::Kind::AdvanceClock);
  EXPECT_EQ(frames[2].events[1].seconds, 26 * 3600);
}

// Lines of the sample: 1 the header, 2-4 the preferences, 5-7 the frames, 8 the end.
TEST_F(RecordingTest, ACutShortOrEditedRecordingIsRefusedWithItsLineAndField) {
  const std::vector<std::string> sample = Lines(WriteSample());
  // Eight is one header, three preferences, three frames and one end line. The edits index lines
  // by fixed numbers, so another count stops the test here.
  ASSERT_EQ(sample.size(), 8u);
  using Edit = std::function<void(std::vector<std::string>&)>;
  // Makes an edit that swaps the first occurrence of a text on a line counted from 1. The inner
  // lambda captures copies, because it runs in the loop below, after these parameters are gone.
  auto replace = [](int line, std::string from, std::string to) -> Edit {
    return [=](std::vector<std::string>& lines) {
      std::string& text = lines[size_t(line - 1)];
      const size_t at = text.find(from);
      // A text that is not found would leave the sample intact and test nothing. The assertion
      // leaves only this lambda, so the loop has to look for the failure itself.
      ASSERT_NE(at, std::string::npos) << from << " in " << text;
      text.replace(at, from.size(), to);
    };
  };
  auto setLine = [](int line, std::string to) -> Edit {
    return [=](std::vector<std::string>& lines) { lines[size_t(line - 1)] = to; };
  };
  // The opening of a frame line, left unfinished: a case adds its events and the closing brackets,
  // so "7]}" gives {"dt":0.1,"events":[7]}.
  const std::string frame = "{\"dt\":0.1,\"events\":[";
  struct Case {
    const char* what;
    Edit edit;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"cut in the middle of a line", [](auto& l) { l.resize(6); l[5].resize(l[5].size() / 2); },
       ":6: expected a JSON object"},
      {"cut at the end of a line", [](auto& l) { l.resize(7); }, ":8: \"end\": missing: the recording is cut short"},
      {"a frame taken out", [](auto& l) { l.erase(l.begin() + 5); }, ":7: \"end\": expected the number of frames, 2"},
      {"empty", [](auto& l) { l.clear(); }, ":1: \"recording\": the file is empty"},
      {"not JSON", setLine(5, "dt 0.1"), ":5: expected a JSON object"},
      {"a line after the end", [](auto& l) { l.push_back("{\"dt\":0.1}"); }, ":9: a line after the end line"},
      {"a later format", replace(1, "\"recording\":1", "\"recording\":2"),
       ":1: \"recording\": format 2 is not the one this program reads (1)"},
      {"a header field missing", replace(1, "\"seed\":", "\"sowed\":"), ":1: \"sowed\": not a field of this line"},
      {"a negative seed", replace(1, "\"seed\":18446744073709551615", "\"seed\":-5"), ":1: \"seed\": expected"},
      {"a clock in another form", replace(1, "2026-12-31T23:30:00+01:00", "yesterday"),
       ":1: \"clock\": expected an ISO 8601 date-time"},
      {"an unknown way of ending advertisements", replace(1, "\"window\"", "\"never\""), ":1: \"ads\": expected"},
      {"a screen of no pixels", replace(1, "[540,960]", "[0,960]"), ":1: \"screen\": expected a whole number from 1"},
      {"a preference of no type", replace(2, "\"int\"", "\"bool\""), ":2: \"type\": expected \"int\""},
      {"a whole number that is not one", replace(2, "\"7\"", "\"7junk\""),
       ":2: \"value\": expected a whole number that fits 32 bits"},
      {"a whole number beyond 32 bits", replace(2, "\"7\"", "\"4294967296\""), ":2: \"value\": expected a whole"},
      {"a float that is not one", replace(3, "\"0.1\"", "\"0.1.2\""), ":3: \"value\": expected a number"},
      {"a preference after the first frame", [](auto& l) { std::swap(l[4], l[3]); },
       ":5: \"pref\": a preference after the first frame"},
      {"a frame of no time", setLine(5, "{\"dt\":0}"), ":5: \"dt\": expected a positive, finite number of seconds"},
      {"a frame of negative time", setLine(5, "{\"dt\":-0.1}"), ":5: \"dt\": expected a positive"},
      {"a frame longer than a float holds", setLine(5, "{\"dt\":1e39}"), ":5: \"dt\": expected a positive"},
      {"a frame length in words", setLine(5, "{\"dt\":\"short\"}"), ":5: \"dt\": expected a positive"},
      {"a field no frame has", setLine(5, "{\"dt\":0.1,\"speed\":2}"), ":5: \"speed\": not a field of this line"},
      {"an event of no kind", setLine(5, frame + "[\"jump\",1,2]]}"),
       ":5: \"events[0]\": expected down, move, up, key-down, key-up, ad-close or advance-clock"},
      {"an event that is no list", setLine(5, frame + "7]}"), ":5: \"events[0]\": expected [KIND, ...]"},
      {"a position far off the screen", setLine(5, frame + "[\"move\",1e9,2]]}"),
       ":5: \"events[0]\": expected a position within 1000000 pixels"},
      {"a position in words", setLine(5, frame + "[\"down\",\"left\",2,0]]}"), ":5: \"events[0]\": expected a position"},
      {"a button the mouse does not have", setLine(5, frame + "[\"down\",1,2,0],[\"up\",1,2,7]]}"),
       ":5: \"events[1]\": expected a whole number from 0 to 2"},
      {"a pointer event short of its button", setLine(5, frame + "[\"up\",1,2]]}"),
       ":5: \"events[0]\": expected [KIND, X, Y, BUTTON]"},
      {"a key named like a path", setLine(5, frame + "[\"key-down\",\"../../etc\"]]}"),
       ":5: \"events[0]\": expected a key name of letters and digits"},
      {"a key of no name", setLine(5, frame + "[\"key-up\",\"\"]]}"), ":5: \"events[0]\": expected a key name"},
      {"a clock jump of millennia", setLine(5, frame + "[\"advance-clock\",99999999999999]]}"),
       ":5: \"events[0]\": expected a whole number from"},
      {"a screen change to a negative size", setLine(5, "{\"dt\":0.1,\"screen\":[-1,5]}"), ":5: \"screen\": expected"},
      {"an end that is no number", setLine(8, "{\"end\":\"three\"}"), ":8: \"end\": expected a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh copy, so the damage of one does not reach the next.
    std::vector<std::string> lines = sample;
    c.edit(lines);
    // Stops when an edit did not find its text; the assertion inside it could not end this test.
    if (::testing::Test::HasFatalFailure()) return;
    const fs::path file = Write(lines);
    std::string error;
    EXPECT_FALSE(Headless::ReadRecording(file, error));
    // Path and expected text are joined before the search, so the line number must come directly
    // after the file's name, while more words may follow.
    EXPECT_NE(error.find(file.generic_string() + c.expected), std::string::npos) << error;
  }
}

TEST_F(RecordingTest, AFolderOrAMissingFileIsNoRecording) {
  std::string error;
  EXPECT_FALSE(Headless::ReadRecording(dir, error));
  EXPECT_NE(error.find("expected a recording file"), std::string::npos) << error;
  EXPECT_FALSE(Headless::ReadRecording(dir / "none.rec", error));
  EXPECT_NE(error.find("expected a recording file"), std::string::npos) << error;
}

TEST_F(RecordingTest, TheContentDigestFollowsNamesAndBytes) {
  // Creates the parent folders first, so "sub/b.json" works. The stream is a temporary that closes
  // at the end of its statement, so the bytes are in the file before a digest is taken.
  auto write = [&](const std::string& name, const std::string& text) {
    fs::create_directories((dir / "c" / name).parent_path());
    std::ofstream(dir / "c" / name, std::ios::trunc) << text;
  };
  write("a.json", "{}");
  write("sub/b.json", "[1]");
  const std::string first = Headless::ContentDigest(dir / "c");
  EXPECT_EQ(Headless::ContentDigest(dir / "c"), first);
  // The new text is as long as the old one, so a digest of names and sizes alone would not notice
  // it.
  write("sub/b.json", "[2]");
  const std::string edited = Headless::ContentDigest(dir / "c");
  EXPECT_NE(edited, first);
  // Only the name changes here, so the comparison is with the digest taken after the edit, not
  // with the first.
  fs::rename(dir / "c/sub/b.json", dir / "c/sub/c.json");
  EXPECT_NE(Headless::ContentDigest(dir / "c"), edited) << "a renamed file is other content";
}
