// Runs the shipped content headless for up to 120 frames under an arbitrary
// script. Whatever the script, the run must end with exit status 0, 1 (an
// expectation failed) or 2 (a bad script), never crash or hang.
#include "fuzz/fuzz_scratch.h"
#include "hosts/app.h"
#include "hosts/headless/runner.h"
#include "platform/engine/log.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Fuzz::Scratch scratch("tarnwick-script-fuzz");
  Engine::Log::SetStderr(false);
  Headless::RunOptions options;
  options.content = TW_CONTENT_DIR;
  options.dataDir = scratch.Fresh("data");
  options.script = scratch.path() / "script.txt";
  options.frames = 120;
  std::ofstream(options.script, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const int status = Headless::Run(options);
  App::Stop();
  if (status < 0 || status > 2) std::abort();
  return 0;
}
