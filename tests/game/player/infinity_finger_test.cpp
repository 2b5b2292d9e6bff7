#include "game/player/infinity_finger.h"
#include "hosts/app.h"
#include "platform/tween/tween.h"
#include "tests/game/player/player_fixture.h"

namespace PlayerTests {
namespace {

using Engine::Vector3;

// Sets the designer fields by name, as content loading would.
struct FingerDesign {
  Engine::Transform* path;
  float duration;
  template <class T>
  void operator()(std::string_view name, T& field) {
    if constexpr (std::is_same_v<T, Engine::Ref<Engine::Transform>>) {
      if (name == "_path") field.Reset(path);
    } else if constexpr (std::is_same_v<T, float>) {
      if (name == "_duration") field = duration;
    }
  }
};

class InfinityFingerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    App::InstallServices();
    Tween::KillAll();
  }
  void TearDown() override {
    Tween::KillAll();
    PlayerTest::TearDown();
  }
  static Engine::GameObject* At(const char* name, Vector3 world, Engine::Transform* parent = nullptr) {
    Engine::GameObject* go = Engine::World::Get().CreateObject(name, parent);
    go->transform()->SetPosition(world);
    return go;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

// The hint's parent stands 10 to the right, so the path's world points land
// 10 to the left in the space the hint moves in.
TEST_F(InfinityFingerTest, LoopsAlongEveryMarkBelowThePathFromTheStart) {
  Engine::GameObject* path = At("Path", {100, 100, 100});  // not itself a point
  Engine::GameObject* first = At("First", {10, 0, 5}, path->transform());
  At("Second", {10, 5, 5}, first->transform());  // a grandchild counts too
  Engine::GameObject* hand = At("Hand", {10, 0, 0});
  Engine::GameObject* finger = At("Finger", {10, 0, 0}, hand->transform());
  auto* hint = finger->AddComponent<Tarnwick::InfinityFinger>();
  FingerDesign design{path->transform(), 1};
  hint->Reflect(design);

  Frame();  // Start; the tween reads its start on the next update
  const auto local = [&] { return finger->transform()->localPosition(); };
  Frames(30);
  EXPECT_NEAR(0, Vector3::Distance({0, 0, 5}, local()), 0.6f) << "half way: at the first mark";
  Frames(28);
  EXPECT_NEAR(0, Vector3::Distance({0, 5, 5}, local()), 0.5f) << "the end of the pass: at the last mark";
  Frames(4);
  EXPECT_LT(local().z, 1.0f) << "the next pass starts again from the start";
  EXPECT_NEAR(0, local().y, 0.2f);
}

TEST_F(InfinityFingerTest, ItsMoveEndsWithIt) {
  Engine::GameObject* path = At("Path", {});
  At("A", {0, 0, 1}, path->transform());
  Engine::GameObject* finger = At("Finger", {});
  auto* hint = finger->AddComponent<Tarnwick::InfinityFinger>();
  FingerDesign design{path->transform(), 2};
  hint->Reflect(design);
  Frames(2);
  ASSERT_TRUE(Tween::IsTweening(finger->transform()));
  Engine::World::Get().DestroyImmediate(finger);
  EXPECT_EQ(0, Tween::TotalPlaying());
}

}  // namespace
}  // namespace PlayerTests
