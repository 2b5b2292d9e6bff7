// Hands arbitrary arguments (one a line) to the program's command line and
// runs what they ask. Whatever the arguments, the program must end with
// status 0, 1 or 2, never crash or hang.
//
// It runs inside a folder of its own holding a copy of the shipped content as
// "content", with the user's data folder there too. Inputs that could reach
// outside it (an argument with "/" or "..") or run long (the bot, more than
// 60 frames) are skipped; a run without --frames gets --frames 30.
#include "fuzz/fuzz_scratch.h"
#include "hosts/app.h"
#include "hosts/command_line.h"
#include "platform/engine/log.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int kMostFrames = 60;

const Fuzz::Scratch& Folder() {
  static const Fuzz::Scratch scratch = [] {
    Fuzz::Scratch s("tarnwick-cli-fuzz");
    fs::copy(TW_CONTENT_DIR, s.path() / "content", fs::copy_options::recursive);
    return s;
  }();
  return scratch;
}

bool SmallFrameCount(const std::string& text) {
  if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  return std::stoi(text) <= kMostFrames;
}

// Whether the arguments stay inside the folder and end soon.
bool Harmless(std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.find('/') != std::string::npos || a.find("..") != std::string::npos ||
        a.rfind("--autoplay", 0) == 0)
      return false;
    if (a == "--frames" && (i + 1 == args.size() || !SmallFrameCount(args[i + 1]))) return false;
    if (a.rfind("--frames=", 0) == 0 && !SmallFrameCount(a.substr(9))) return false;
  }
  const bool run = std::find(args.begin(), args.end(), "run") != args.end();
  const bool framed =
      std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.rfind("--frames", 0) == 0; });
  if (run && !framed) args.insert(args.end(), {"--frames", "30"});
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Folder().path();
  static const bool moved = [&] {
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("HOME", root.c_str(), 1);
    return chdir(root.c_str()) == 0;
  }();
  if (!moved) std::abort();
  Engine::Log::SetStderr(false);
  std::vector<std::string> args{"tarnwick"};
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(lines, line);) args.push_back(line);
  if (!Harmless(args)) return 0;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int status = App::RunCommandLine(int(args.size()), argv.data());
  App::Stop();
  if (status < 0 || status > 2) std::abort();
  return 0;
}
