// Hands arbitrary bytes to the replay as a recording file. Whatever the
// bytes, reading must either refuse with the line named or give a
// recording whose every value lies within what the reader promises, never
// crash.
//
// The seeds in fuzz/corpus/recording were made with the program itself:
//   start.rec     `tarnwick run --headless --autoplay --frames 120 --record start.rec` from a fresh data folder
//   window.rec    a hand-made recording with a drag, keys, a closed advertisement and a clock jump
//   cut.rec       start.rec without its end line
#include "fuzz/fuzz_scratch.h"
#include "hosts/headless/recording.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Fuzz::Scratch scratch("tw-fuzz-recording");
  const std::filesystem::path file = scratch.path() / "input.rec";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::string error;
  const auto recording = Headless::ReadRecording(file, error);
  if (!recording) {
    Require(error.rfind(file.generic_string() + ":", 0) == 0);
    return 0;
  }
  for (const Headless::RecordedFrame& frame : recording->frames) {
    Require(frame.dt > 0 && std::isfinite(frame.dt));
    Require(frame.width >= 1 && frame.height >= 1);
    for (const Headless::RecordedEvent& e : frame.events) {
      Require(std::isfinite(e.input.position.x) && std::isfinite(e.input.position.y));
      Require(e.input.button >= 0 && e.input.button <= 2);
    }
  }
  return 0;
}
