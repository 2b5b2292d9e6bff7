/*
 * Puts the process-wide world, tweens, log and generator into a known state around each test, and
 * loads JSON fields with references looked up by name.
 */
#include "tests/game/world_fixture.h"

#include "hosts/app.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

namespace GameTests {

void WorldTest::SetUp() {
  App::InstallServices();
  Engine::Log::SetStderr(false);
  Engine::World::Get().Reset();
  Tween::KillAll();
  // Seeded last, so a draw in the steps above cannot shift the test's sequence.
  Engine::Random::InitState(kSeed);
}

void WorldTest::TearDown() {
  Tween::KillAll();
  Engine::World::Get().Reset();
  Engine::Log::SetStderr(true);
}

Engine::Object* FieldWriter::Resolve(std::string_view ref, std::string& why) {
  // Drops one leading '#': "#door" and "door" both find "door", "##door" looks for "#door".
  const auto found = refs_.find(std::string(ref.substr(ref.starts_with('#') ? 1 : 0)));
  if (found != refs_.end()) return found->second;
  why = "no such test object";
  return nullptr;
}

void FieldWriter::Write(Engine::Object& target, const nlohmann::json& fields) {
  target.type().load(target, fields, *this);
  // Reports just the first error, and the test runs on after it.
  EXPECT_TRUE(ok()) << (errors().empty() ? "" : errors().front());
}

}  // namespace GameTests
