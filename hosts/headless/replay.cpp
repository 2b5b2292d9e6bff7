/*
 * Turns a recording on disk back into a run of the game. It reads and checks the recording,
 * compares its program and content with the present ones, writes its preferences into a scratch
 * data folder, and passes its seed, clock and frames to Run. The preferences must be stored before
 * Run starts the game on that folder.
 */
#include "hosts/headless/replay.h"

#include "hosts/headless/recording.h"
#include "hosts/headless/runner.h"
#include "hosts/headless/scratch_dir.h"
#include "platform/engine/build.h"
#include "platform/prefs/sqlite_prefs.h"

#include <charconv>
#include <iostream>
#include <string>

namespace Headless {

namespace {

// The reader has checked each value against its type.
void Store(Engine::PrefsStore& store, const Engine::PrefEntry& e) {
  const char* end = e.value.data() + e.value.size();
  switch (e.type) {
    case Engine::PrefType::Int: {
      int32_t value = 0;
      std::from_chars(e.value.data(), end, value);
      store.SetInt(e.key, value);
      break;
    }
    case Engine::PrefType::Float: {
      float value = 0;
      // from_chars takes no notice of the locale, so a decimal point reads the same on any
      // machine.
      std::from_chars(e.value.data(), end, value);
      store.SetFloat(e.key, value);
      break;
    }
    case Engine::PrefType::String: store.SetString(e.key, e.value); break;
  }
}

}  // namespace

int Replay(const ReplayOptions& options) {
  std::string error;
  const std::optional<Recording> recording = ReadRecording(options.file, error);
  if (!recording) {
    std::cerr << error << "\n";
    return 2;
  }
  const RecordingHeader& header = recording->header;
  const std::string program = ProgramVersion(), content = ContentDigest(options.content);
  // Force lifts only this comparison; a recording that failed to read has already been refused
  // above.
  if ((header.program != program || header.content != content) && !options.force) {
    std::cerr << options.file.generic_string() << ": recorded by " << header.program << " on content " << header.content
              << "; this is " << program << " on content " << content
              << ", which would play another game (--force replays it anyway)\n";
    return 2;
  }
  ScratchDir data("tarnwick-replay");
  if (data.path().empty()) {
    std::cerr << "replay: cannot make a data folder in " << std::filesystem::temp_directory_path().generic_string()
              << "\n";
    return 2;
  }
  {
    // The inner block destroys this store before Run starts the game on the same folder.
    std::unique_ptr<Engine::PrefsStore> store = Engine::SqlitePrefs::Open(data.path());
    for (const Engine::PrefEntry& e : recording->prefs) Store(*store, e);
  }
  Engine::Build::isDevelopment = header.development;
  RunOptions run;
  run.content = options.content;
  run.dataDir = data.path();
  run.seed = header.seed;
  run.trace = options.trace;
  run.now = header.clock;
  // A pointer into the local recording, which has to outlive Run. Run takes the number of frames
  // from it, and each frame's length, screen and events.
  run.replay = &*recording;
  return Run(run);
}

}  // namespace Headless
