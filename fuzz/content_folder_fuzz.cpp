// Puts arbitrary bytes in place of one file of a copy of the shipped content
// (the first byte picks which: a prefab, a settings asset, a pool list or a
// scene) and runs the game on it headless for two frames. Whatever the
// bytes, the run must start and end with status 0, or stop with status 2 and
// its content errors, never crash or hang.
#include "fuzz/fuzz_scratch.h"
#include "hosts/app.h"
#include "hosts/headless/runner.h"
#include "platform/engine/log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
namespace fs = std::filesystem;

constexpr const char* kFiles[] = {
    "prefabs/weapons/Arrow.json",
    "prefabs/levels/Station01.json",
    "Resources/Core/OtherSettings.json",
    "Resources/Core/InitializeSettingsManager.json",
    "Resources/Core/PoolSettingsManager.json",
    "Resources/Engine/PhysicsSettings.json",
    "scenes/Init.json",
    "scenes/Game.json",
    "Resources/Core/FX_SuperShoot.json",
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const char* bytes, size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes, std::streamsize(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Fuzz::Scratch scratch("tarnwick-folder-fuzz");
  static const fs::path content = [] {
    fs::copy(TW_CONTENT_DIR, scratch.path() / "content", fs::copy_options::recursive);
    return scratch.path() / "content";
  }();
  if (size == 0) return 0;
  Engine::Log::SetStderr(false);
  const fs::path file = content / kFiles[data[0] % std::size(kFiles)];
  const std::string original = ReadAll(file);
  WriteAll(file, reinterpret_cast<const char*>(data + 1), size - 1);

  Headless::RunOptions options;
  options.content = content;
  options.dataDir = scratch.Fresh("data");
  options.frames = 2;
  const int status = Headless::Run(options);
  App::Stop();
  WriteAll(file, original.data(), original.size());
  if (status != 0 && status != 2) std::abort();
  return 0;
}
