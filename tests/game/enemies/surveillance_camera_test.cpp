// Surveillance cameras and breakable props on a station of the play scene:
// a camera that finds a body alerts its station, a shot breaks it for its
// repair time, and an arrow shatters a crate for its coins.
#include "game/enemies/destructible_object.h"
#include "game/enemies/surveillance_camera.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/ui/fill_timer.h"
#include "game/weapons/arrow_ammo.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/game_fixture.h"

namespace GameTests {
namespace {

using Engine::Vector3;
using Tarnwick::Enemy;
using Tarnwick::GameState;
using Tarnwick::SurveillanceCamera;

constexpr int kSecond = 60;

bool Near(Engine::Color a, Engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f &&
         std::abs(a.a - b.a) < 0.02f;
}

// The test level TwoGuards as the first level: its first station gets the
// shipped camera behind the right guard, sweeping over the left one, and a
// crate at the middle of the picture. The right guard faces away from both.
class StationPropsPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseTestLevel("TwoGuards", "prefabs/levels/Station01");
    nlohmann::json level = ReadJson("prefabs/levels/Station01.json");
    for (nlohmann::json& station : level["root"]["children"]) {
      if (station.value("id", "") != "st0") continue;
      station["children"].push_back({{"prefab", "prefabs/enemies/SurveillanceCamera"},
                                     {"id", "cam"},
                                     {"name", "Camera"},
                                     {"position", {3, 0, 11}},
                                     {"rotation", {0, 248, 0}}});
      station["children"].push_back(
          {{"prefab", "prefabs/props/Crate"}, {"id", "crate"}, {"name", "Crate"}, {"position", {0, 0, 5}}});
      for (nlohmann::json& child : station["children"])
        if (child.value("id", "") == "st0_second") child["rotation"] = {0, 90, 0};
      for (nlohmann::json& component : station["components"])
        if (component["type"] == "LevelPreset") component["fields"]["_surveillanceCameras"] = {"#cam"};
    }
    WriteJson("prefabs/levels/Station01.json", level);
  }
  void Play() {
    StartProcess();
    Tap(270, 480);
    ASSERT_EQ(Game().GameState(), GameState::Gameplay);
    Tarnwick::Level* level = Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
    ASSERT_TRUE(level);
    station = level->CurrentPresset();
    ASSERT_EQ(station->SurveillanceCameras().size(), 1u);
    camera = station->SurveillanceCameras()[0].get();
    left = station->Enemies()[0].get();
    right = station->Enemies()[1].get();
    Frames(2);
    startColor = camera->FieldOfView()->CurrentColor();
  }
  int Sounds(const std::string& key) const {
    int count = 0;
    for (const auto& sound : Events("sound")) count += sound["key"] == key;
    return count;
  }

  Tarnwick::LevelPreset* station = nullptr;
  SurveillanceCamera* camera = nullptr;
  Enemy* left = nullptr;
  Enemy* right = nullptr;
  Engine::Color startColor;
};

TEST_F(StationPropsPlayTest, ACameraThatFindsABodyAlertsTheLivingEnemiesOfItsStation) {
  Play();
  ASSERT_TRUE(camera->IsEnabledAi()) << "the station switched it on with its enemies";
  ASSERT_TRUE(camera->IsInSweep(left->transform()->position()));
  left->Kill(true);
  ASSERT_TRUE(RunUntil([&] { return camera->IsAlert(); }, 10 * kSecond)) << "its sweep passes over the body";
  EXPECT_TRUE(right->IsAlert()) << "the guard that saw nothing is alerted by the camera";
  bool cameraAlert = false;
  for (const auto& alert : Events("alert")) cameraAlert |= alert["source"] == "Camera";
  EXPECT_TRUE(cameraAlert);
  Frames(kSecond / 2);
  EXPECT_TRUE(Near(camera->FieldOfView()->CurrentColor(), SurveillanceCamera::kAlertConeColor));
  Frames(kSecond);  // it has turned to the body
  const Engine::Quaternion facing = camera->Rotator()->rotation();
  Frames(3 * kSecond);
  EXPECT_LT(Engine::Quaternion::Angle(facing, camera->Rotator()->rotation()), 0.5f) << "an alarmed camera sweeps no more";
}

// The shipped camera sweeps 30 degrees in 3 s and pauses 1 s at each end.
TEST_F(StationPropsPlayTest, TheSweepTurnsFromEndToEndAndPausesAtEach) {
  Play();
  auto yaw = [&] {
    float y = camera->Rotator()->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  };
  // The station switched the camera on in its first frame; the sweep started there.
  Frames(3 * kSecond - 2);
  EXPECT_NEAR(yaw(), 15, 0.5f) << "the right end";
  Frames(kSecond / 2);
  EXPECT_NEAR(yaw(), 15, 0.5f) << "pausing";
  Frames(kSecond / 2 + kSecond * 3 / 2);
  EXPECT_NEAR(yaw(), 0, 2) << "half-way back, in the middle";
  Frames(kSecond * 3 / 2);
  EXPECT_NEAR(yaw(), -15, 0.5f) << "the left end";
  EXPECT_FALSE(camera->IsInSweep(camera->transform()->position() + camera->transform()->forward() * -3))
      << "nothing behind it is ever in its cone";
}

TEST_F(StationPropsPlayTest, AShotBreaksACameraForItsRepairTimeWithAGreyCone) {
  Play();
  // The guards doze: one that saw the broken camera would be alerted, and the
  // repaired camera would raise the alarm on seeing it.
  left->SetEnableAI(false);
  right->SetEnableAI(false);
  camera->Interact(camera->transform()->position());
  EXPECT_FALSE(camera->IsWorking());
  EXPECT_EQ(Sounds("Core.SoundGameplay.OffCamera"), 1);
  Frames(kSecond);
  EXPECT_TRUE(Near(camera->FieldOfView()->CurrentColor(), Engine::Color::gray()));
  // A second shot only thuds: the countdown runs on from the first.
  camera->Interact(camera->transform()->position());
  EXPECT_EQ(Sounds("Core.SoundGameplay.OffCamera"), 1);
  EXPECT_EQ(Sounds("Core.SoundGameplay.HitGround"), 1);
  Frames(int((camera->DelayForRepair() - 1) * kSecond) - 5);
  EXPECT_FALSE(camera->IsWorking());
  Frames(10);
  EXPECT_TRUE(camera->IsWorking()) << "repaired when the first countdown ended";
  Frames(kSecond / 2);
  EXPECT_TRUE(Near(camera->FieldOfView()->CurrentColor(), startColor));
}

TEST_F(StationPropsPlayTest, AGuardThatSeesTheBrokenCameraIsAlertedByIt) {
  Play();
  camera->Interact(camera->transform()->position());
  ASSERT_TRUE(RunUntil([&] { return left->IsAlert(); }, 6 * kSecond)) << "the left guard's patrol faces the camera";
  const nlohmann::json first = Events("alert").front();
  EXPECT_EQ(first["source"], "Enemy 1");
  EXPECT_NEAR(first["position"][0].get<float>(), camera->transform()->position().x, 1e-3f) << "the cause is the camera";
}

TEST_F(StationPropsPlayTest, ACameraBrokenWhenItsStationIsSwitchedOffStaysBroken) {
  Play();
  camera->Interact(camera->transform()->position());
  station->DisableAiOnPreset();
  Frames(int((camera->DelayForRepair() + 1) * kSecond));
  EXPECT_FALSE(camera->IsWorking());
}

TEST_F(StationPropsPlayTest, AnArrowShattersACrateWhichDropsItsCoins) {
  Play();
  auto* crate = Engine::World::Get().FindObjectOfType<Tarnwick::DestructibleObject>();
  ASSERT_TRUE(crate);
  // An arrow on its way from the character's height to the crate's middle.
  nlohmann::json arrowJson = ReadJson("prefabs/weapons/Arrow.json")["root"];
  auto* arrow = Spawn("tests/LooseArrow", arrowJson)->GetComponent<Tarnwick::ArrowAmmo>();
  ASSERT_TRUE(arrow);
  const Vector3 target = crate->transform()->position() + Vector3{0, 0.4f, 0};
  arrow->transform()->SetPosition({0, 1.2f, 1});
  arrow->transform()->SetRotation(Engine::Quaternion::LookRotation(target - Vector3{0, 1.2f, 1}));
  arrow->ResetAmmo();
  arrow->Shoot();
  const int xpBefore = Game().MainCharacter()->XpForLevel();
  ASSERT_TRUE(RunUntil([&] { return crate->IsDestructed(); }, kSecond));
  EXPECT_FALSE(crate->transform()->Find("Normal")->gameObject()->activeSelf());
  Engine::Transform* pieces = crate->transform()->Find("Pieces");
  ASSERT_TRUE(pieces->gameObject()->activeSelf());
  for (Engine::Rigidbody* piece : pieces->gameObject()->GetComponentsInChildren<Engine::Rigidbody>())
    EXPECT_GT(piece->velocity().magnitude(), 1.0f) << "every piece flies off";
  ASSERT_TRUE(RunUntil([&] { return Game().MainCharacter()->XpForLevel() > xpBefore; }, 5 * kSecond));
  Frames(2 * kSecond);
  EXPECT_EQ(Game().MainCharacter()->XpForLevel() - xpBefore,
            Tarnwick::DestructibleObject::kDropXpCount * 10);
  EXPECT_TRUE(left->IsLive() && right->IsLive());
}

}  // namespace
}  // namespace GameTests
