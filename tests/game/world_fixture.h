#pragma once
// A clean world for tests that build their objects in code: the engine's
// services in the frame loop once for the whole program, as the game has
// them, so that a test sees the same frames alone or after any other; no
// object or tween left by the test before; the generator seeded; the log
// kept off the terminal.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace GameTests {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr uint64_t kSeed = 7;

  void SetUp() override;
  void TearDown() override;
};

// Writes designer fields the way content does, by their names; a reference
// "#name" (or "name") points at the entry of `refs` with that name.
class FieldWriter : public Engine::LoadContext {
 public:
  explicit FieldWriter(std::map<std::string, Engine::Object*> refs)
      : LoadContext("test"), refs_(std::move(refs)) {}
  Engine::Object* Resolve(std::string_view ref, std::string& why) override;
  // Fails the test on any field the type does not take.
  void Write(Engine::Object& target, const nlohmann::json& fields);

 private:
  std::map<std::string, Engine::Object*> refs_;
};

}  // namespace GameTests
