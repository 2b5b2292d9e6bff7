// Hands arbitrary bytes to the content loader as a prefab, an asset and a
// scene. Whatever the bytes, loading must end in a loaded object or in error
// lines that name the file, never in a crash or a hang.
#include "fuzz/fuzz_scratch.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// One folder per process, removed at its end, so replaying the corpus in
// every test run leaves nothing behind.
const fs::path& Root() {
  static const Fuzz::Scratch scratch("tarnwick-content-fuzz");
  static const fs::path root = [] {
    const fs::path& r = scratch.path();
    fs::create_directories(r / "prefabs");
    fs::create_directories(r / "scenes");
    fs::create_directories(r / "Resources/Core");
    Engine::Log::SetStderr(false);
    return r;
  }();
  return root;
}

void Expect(bool ok) {
  if (!ok) std::abort();
}

void CheckErrors(const Engine::ContentErrors& errors, const std::string& file) {
  for (const auto& line : errors.lines) Expect(line.rfind(file + ": $", 0) == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Root();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* file : {"prefabs/Fuzz.json", "Resources/Core/Fuzz.json", "scenes/Fuzz.json"})
    std::ofstream(root / file, std::ios::binary | std::ios::trunc) << bytes;
  Engine::Content::SetRoot(root);

  Engine::ContentErrors prefabErrors, assetErrors, sceneErrors;
  Engine::Object* prefab = Engine::Content::Load("prefabs/Fuzz", prefabErrors);
  Expect((prefab != nullptr) == prefabErrors.ok());
  CheckErrors(prefabErrors, "prefabs/Fuzz.json");
  Engine::Object* asset = Engine::Content::Load("Resources/Core/Fuzz", assetErrors);
  Expect((asset != nullptr) == assetErrors.ok());
  CheckErrors(assetErrors, "Resources/Core/Fuzz.json");
  int scene = Engine::Content::BuildScene("Fuzz", sceneErrors);
  Expect((scene >= 0) == sceneErrors.ok());
  CheckErrors(sceneErrors, "scenes/Fuzz.json");
  if (scene >= 0) Engine::World::Get().UnloadScene(scene);
  Engine::Content::ClearCache();
  Engine::World::Get().Reset();
  return 0;
}
