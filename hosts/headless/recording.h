#pragma once
// A recording of a run: everything the game consumed that does not follow
// from the content and the code, so that a replay plays the same game frame
// for frame. It is a file of JSON lines:
//
//   {"ads":"at-once","clock":"2026-12-31T23:30:00+01:00","content":"<digest>","development":true,
//    "program":"tarnwick 0.9.0","recording":1,"screen":[540,960],"seed":1}
//   {"pref":"Level","type":"int","value":"3"}             one per stored preference at the start
//   {"dt":0.016666668,"events":[["down",270,336,0],["up",270,336,0]]}   one per frame
//   {"end":1200}                                          the number of frames; a file without it is cut short
//
// A frame's events are what was fed before it ran, in order: "down" X Y
// BUTTON, "move" X Y, "up" X Y BUTTON, "key-down" NAME, "key-up" NAME,
// "ad-close" (the player closed the advertisement's panel) and
// "advance-clock" SECONDS. A frame whose screen differs from the one before
// it says so with "screen":[W,H]. "ads" says how full-screen
// advertisements ended: "at-once" (headless) or "window" (a panel the
// player closed, which the recording's "ad-close" events say when).
//
// A recording is outside input: the reader checks every field and refuses
// anything else with the line and field named.
#include "core/prefs/date_format.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Headless {

inline constexpr int kRecordingFormat = 1;

// "tarnwick" and the version of this program.
std::string ProgramVersion();
// A digest of every file of a content folder, names and bytes: a replay on
// other content would play another game.
std::string ContentDigest(const std::filesystem::path& content);

struct RecordingHeader {
  std::string program;
  std::string content;  // its digest
  uint64_t seed = 1;
  bool development = false;
  std::string clock;  // the game clock's start, ISO 8601 with offset
  bool adsInWindow = false;
  int width = 0, height = 0;  // the screen at the first frame
};

struct RecordedEvent {
  enum class Kind { Input, AdClose, AdvanceClock };
  Kind kind = Kind::Input;
  Engine::InputEvent input;  // Input
  long long seconds = 0;     // AdvanceClock
};

struct RecordedFrame {
  float dt = 0;
  int width = 0, height = 0;  // the screen the frame ran on
  std::vector<RecordedEvent> events;
};

struct Recording {
  RecordingHeader header;
  std::vector<Engine::PrefEntry> prefs;
  std::vector<RecordedFrame> frames;
};

// Reads and checks a whole recording. None when it cannot be replayed, with
// `error` saying why ("FILE:LINE: "dt": expected ...").
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error);

// Writes a recording as the run goes, a frame a line, so that a run that
// stops early still leaves what it played (though without its end line).
class Recorder {
 public:
  // False, with the reason, when the file cannot be written.
  bool Open(const std::filesystem::path& file, const RecordingHeader& header,
            const std::vector<Engine::PrefEntry>& prefs, std::string& error);
  // What the coming frame consumes, in the order it came.
  void Add(const RecordedEvent& event) { events_.push_back(event); }
  // The frame has run for `dt` on a screen of this size.
  void EndFrame(float dt, int width, int height);
  // Writes the end line; false when a write failed (a full disk).
  bool Close();
  bool open() const { return out_.is_open(); }
  bool ok() const { return out_.good(); }

 private:
  std::ofstream out_;
  std::vector<RecordedEvent> events_;
  int width_ = 0, height_ = 0;
  long long frames_ = 0;
};

// The clock's start of a recorded run that was given none: the machine's
// local time, to the second, so that the recording can name it.
Core::LocalDateTime RecordableNow();

// Opens `recorder` for a run that has started (its store open), before its
// first frame: the header from this program, the content folder, the seed,
// the build's switches, the clock's start and the screen; the store's
// values; and from here on every input event fed.
bool StartRecording(Recorder& recorder, const std::filesystem::path& file, const std::filesystem::path& content,
                    uint64_t seed, const Core::LocalDateTime& clock, bool adsInWindow, std::string& error);

}  // namespace Headless
