// The bow in the play scene, driven by the finger: a scripted aim and
// release kills an enemy of the station, the shot cycle's timing, and the
// scripted super shot.
#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/hands.h"
#include "game/player/main_character.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/weapons/bow_weapon.h"
#include "hosts/headless/runner.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "tests/game/game_fixture.h"
#include "tests/game/levels/level_fixture.h"
#include "tests/game/weapons/ragdoll_enemy.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace WeaponTests {
namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr int kFramesPerSecond = 60;
// The wall is 0.2 deep, so the side towards the player stands at 11 - 0.1 = 10.9, which is where
// an arrow stops.
constexpr float kBackstopZ = 11;

// Rounds instead of cutting off, so that a float product just below a whole number, such as
// 11.9999, still gives 12 frames.
int FramesOf(float seconds) { return int(std::lround(seconds * kFramesPerSecond)); }

// A model whose bones stand side by side, each its own body: legs, hips over
// them, a large head on top.
nlohmann::json RagdollPrefab() {
  // The id doubles as the name: the enemy's fields find a bone by "#Head", while the tests find it
  // by a path such as "Model/Hips". The body starts kinematic, so the model stands until
  // RagdollEnemy::Kill releases it.
  auto bone = [](const char* id, Vector3 at, nlohmann::json shape) {
    return nlohmann::json{{"id", id},
                          {"name", id},
                          {"tag", "EnemyRagdoll"},
                          {"layer", "EnemyRagdoll"},
                          {"position", {at.x, at.y, at.z}},
                          {"components",
                           {{{"type", "Rigidbody"}, {"fields", {{"IsKinematic", true}}}},
                            shape,
                            {{"type", "EnemyRagdollComponent"}}}}};
  };
  auto box = [](Vector3 size) {
    return nlohmann::json{{"type", "BoxCollider"}, {"fields", {{"Size", {size.x, size.y, size.z}}}}};
  };
  // The bones meet without overlapping: legs from 0.01 to 0.71, hips from 0.71 to 1.41, head from
  // 1.41 to 1.91. Overlapping bodies would push each other apart as soon as they turn dynamic.
  // Keep this in mind when changing a size or a height.
  return {{"name", "Ragdoll"},
          {"components",
           {{{"type", "RagdollEnemy"}, {"fields", {{"Bones", {"#Hips", "#Head", "#Legs"}}, {"Head", "#Head"}}}}}},
          {"children",
           {{{"name", "Model"},
             {"components", {{{"type", "EnemyBase"}}}},
             {"children",
              {bone("Legs", {0, 0.36f, 0}, box({0.4f, 0.7f, 0.25f})),
               bone("Hips", {0, 1.06f, 0}, box({0.45f, 0.7f, 0.3f})),
               bone("Head", {0, 1.66f, 0}, {{"type", "SphereCollider"}, {"fields", {{"Radius", 0.25f}}}})}}}}}};
}

class WeaponPlayTest : public GameTests::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The order matters. The type must be known before a prefab that names it is loaded, and the
    // test level must be in place before ArmFirstStation edits its file.
    Engine::Types::Register<RagdollEnemy>();
    UseTestLevel("TwoGuards", kFirstLevel);
    ArmFirstStation();
  }

  static constexpr const char* kFirstLevel = "prefabs/levels/Station01";

  // The first level's first station (the test level TwoGuards) gets two
  // ragdoll enemies, left and right of the character's line of sight, and a
  // wall behind them.
  void ArmFirstStation() {
    WriteJson("prefabs/tests/Ragdoll.json", {{"root", RagdollPrefab()}});
    nlohmann::json level = ReadJson(std::string(kFirstLevel) + ".json");
    for (nlohmann::json& child : level["root"]["children"]) {
      // Only the first station is changed; the level's other children stay as they are.
      if (child.value("id", "") != "st0") continue;
      auto enemy = [](const char* id, const char* name, Vector3 at) {
        return nlohmann::json{
            {"prefab", "prefabs/tests/Ragdoll"}, {"id", id}, {"name", name}, {"position", {at.x, at.y, at.z}}};
      };
      child["children"].push_back(enemy("left", "Left", {-1.5f, 0, 6}));
      child["children"].push_back(enemy("right", "Right", {2, 0, 8}));
      child["children"].push_back(
          {{"name", "Backstop"},
           {"layer", "Obstacle"},
           {"position", {0, 4, kBackstopZ}},
           {"components", {{{"type", "BoxCollider"}, {"fields", {{"Size", {10, 8, 0.2}}}}}}}});
      // The station's enemy list is replaced and not extended, so killing these two clears the
      // station.
      for (nlohmann::json& component : child["components"])
        if (component["type"] == "LevelPreset") component["fields"]["_enemies"] = {"#left", "#right"};
    }
    WriteJson(std::string(kFirstLevel) + ".json", level);
  }

  // The play scene up to the first station in Gameplay, with the deaths of its enemies counted.
  void Play() {
    // Everything that changes content files must be done before this call. The members `left` and
    // `right` are valid from here until the process ends.
    StartProcess();
    Tap(Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f);
    ASSERT_TRUE(RunUntil([this] { return Game().GameState() == Tarnwick::GameState::Gameplay; }, 30));
    for (RagdollEnemy* enemy : Engine::World::Get().FindObjectsOfType<RagdollEnemy>()) {
      // The count is kept by enemy and not as a flag, so a second death event for the same enemy
      // shows up as 2.
      enemy->OnKilled += [this](bool, Tarnwick::Enemy* killed) { ++killedEvents[killed]; };
      (enemy->gameObject()->name() == "Left" ? left : right) = enemy;
    }
    ASSERT_TRUE(left && right);
  }

  Tarnwick::BowWeapon& Bow() const {
    // Valid only while the bow is the weapon in hand: with another one the cast gives null. A test
    // that changes weapons has to take the reference first.
    return *dynamic_cast<Tarnwick::BowWeapon*>(Game().MainCharacter()->CharacterWeapon());
  }

  // The finger goes down on the aiming area and drags the crosshair onto
  // `target` as the camera sees it; it stays down.
  void AimAt(const std::function<Vector3()>& target) {
    finger = {Engine::Screen::width * 0.5f, Engine::Screen::height * 0.35f};
    Engine::Input::PointerDown(finger);
    Frames(1);
    Tarnwick::AimController* aim = Game().MainCharacter()->AimController();
    // Works as a loop of measuring and correcting: the finger moves by the pixels still missing
    // until fewer than 0.5 are left. Aiming can turn the camera and so move the target on the
    // screen, which is why the target is projected again at each step. Forty steps keep a target
    // out of reach from looping for ever.
    for (int step = 0; step < 40; ++step) {
      const Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(target());
      const Vector2 error = Vector2{screen.x, screen.y} - aim->CurrentAimScreenPoint();
      if (error.magnitude() < 0.5f) return;
      finger = finger + error;
      Engine::Input::PointerMove(finger);
      // A drag reaches the aim a frame late: let it arrive before measuring again.
      Frames(2);
    }
    // A non-fatal failure: the test carries on, but is reported as failed.
    ADD_FAILURE() << "the crosshair did not reach the target";
  }
  void Release() {
    // Lifts the finger where it last was, so `finger` has to follow each move. The frame
    // afterwards lets the game handle the release.
    Engine::Input::PointerUp(finger);
    Frames(1);
  }
  // A tap on the aiming area: down, one held frame, up.
  void QuickTap() {
    // Takes two frames in all, one held and one after the release. Tests that count frames have to
    // add them.
    finger = {Engine::Screen::width * 0.5f, Engine::Screen::height * 0.3f};
    Engine::Input::PointerDown(finger);
    Frames(1);
    Release();
  }

  // Arrows fired so far, flying or stuck.
  static int ShotArrows() {
    int shot = 0;
    // IsShooted stays set on an arrow that is stuck, so the count does not fall when an arrow
    // lands.
    for (auto* arrow : Engine::World::Get().FindObjectsOfType<Tarnwick::ArrowAmmo>()) shot += arrow->IsShooted();
    return shot;
  }
  // Gives the last arrow in search order, fired or not, and null if there is none. It does not
  // compare the times of the shots, so it is meant for tests with a single shot.
  static Tarnwick::ArrowAmmo* LastArrow() {
    Tarnwick::ArrowAmmo* last = nullptr;
    for (auto* arrow : Engine::World::Get().FindObjectsOfType<Tarnwick::ArrowAmmo>()) last = arrow;
    return last;
  }
  int Sounds(const std::string& key) const {
    int count = 0;
    for (const auto& sound : Events("sound")) count += sound["key"] == key;
    return count;
  }
  void SetDelayBetweenShoot(float seconds) {
    // Writes the field by its reflected name, as loaded content would, because the weapon has no
    // setter used here.
    LevelTests::FieldWriter({}).Write(Bow(), {{"_delayBetweenShoot", seconds}});
  }

  // Both point into the running scene and must be cleared when a test ends the process and starts
  // another.
  RagdollEnemy* left = nullptr;
  RagdollEnemy* right = nullptr;
  std::map<Tarnwick::Enemy*, int> killedEvents;
  Vector2 finger;
};

// --- a kill by the finger -------------------------------------------------------------

TEST_F(WeaponPlayTest, AnAimedReleaseAtTheHeadKillsWithTheBowsEffectAndTheArrowFallsWithTheBody) {
  Play();
  // The bow is chosen before the shot, because the arrow carries the kill effect of the bow that
  // fired it.
  Core::PrefsContainer::SetSelectedBowIndex(1);  // the freeze bow
  Engine::Transform* head = left->Head.get();
  // The target is a function and not a fixed point, so the head is looked up again at each step of
  // the aim.
  AimAt([&] { return head->position(); });
  Release();
  ASSERT_TRUE(RunUntil([&] { return !left->IsLive(); }, 60)) << "the arrow kills the enemy it was aimed at";

  ASSERT_EQ(left->effects.size(), 1u);
  EXPECT_EQ(left->effects[0].effect, Tarnwick::KillEffect::Freese);
  EXPECT_EQ(killedEvents[left], 1);
  EXPECT_TRUE(right->IsLive());
  auto* arrow = head->GetComponentInChildren<Tarnwick::ArrowAmmo>();
  ASSERT_TRUE(arrow) << "the arrow sticks in the bone it hit";
  EXPECT_EQ(arrow->transform()->parent(), head);
  EXPECT_EQ(arrow->KillEffect(), Tarnwick::KillEffect::Freese);

  // The position within the head must stay the same while the height in the world drops. Together
  // they prove that the arrow hangs on the bone and does not fall by itself.
  const Vector3 inHead = arrow->transform()->localPosition();
  const float heightAtHit = arrow->transform()->position().y;
  Frames(60);
  EXPECT_EQ(arrow->transform()->localPosition(), inHead);
  EXPECT_LT(arrow->transform()->position().y, heightAtHit - 0.8f) << "it falls with the ragdoll";

  // A second arrow into the body on the ground: the ground sound, no second death, still a push.
  ASSERT_TRUE(RunUntil([&] { return Bow().IsCanShoot(); }, 60));
  const int groundSounds = Sounds("Core.SoundGameplay.HitGround");
  // Aims at the hips where they lie now: the bones have fallen, while the enemy's root has stayed
  // where it stood.
  Engine::Transform* hips = left->transform()->Find("Model/Hips");
  AimAt([&] { return hips->position(); });
  Release();
  // The first push came with the kill, so the second entry is the sign that the arrow has reached
  // the body.
  ASSERT_TRUE(RunUntil([&] { return left->forces.size() == 2; }, 60)) << "the dead body is hit and pushed";
  EXPECT_EQ(left->killedAt.size(), 1u) << "it does not die, nor drop anything, again";
  EXPECT_EQ(left->effects.size(), 1u);
  EXPECT_EQ(killedEvents[left], 1);
  EXPECT_EQ(Sounds("Core.SoundGameplay.HitGround"), groundSounds + 1);
}

// Over the backstop and above the horizon the finger points at nothing: the
// arrow still flies the way it points, not back to the world's origin.
TEST_F(WeaponPlayTest, AShotAimedAtTheOpenSkyFliesTheWayTheFingerPoints) {
  Play();
  Engine::Transform* backstop =
      Game().LevelManager()->CurrentLevel().LevelBase()->transform()->Find("Station 1/Backstop");
  ASSERT_TRUE(backstop);
  // With the wall gone, the ray through the finger meets nothing and the aim has to fall back on a
  // point far along it.
  backstop->gameObject()->SetActive(false);
  const Vector3 eye = Engine::Camera::main()->transform()->position();
  // The target is relative to the eye, 1.5 up over 40 ahead, so it lies above the horizon and the
  // ground cannot stop the ray either.
  AimAt([&] { return eye + Vector3{0.5f, 1.5f, 40}; });
  const Vector3 aimed = Bow().AimPoint();
  EXPECT_GT(aimed.z, eye.z + 30) << "a point far along the finger's ray";
  EXPECT_GT(aimed.y, eye.y);
  Release();
  ASSERT_TRUE(RunUntil([] { return ShotArrows() == 1; }, 60));
  Frames(10);
  const Tarnwick::ArrowAmmo* arrow = LastArrow();
  EXPECT_GT(arrow->transform()->position().z, eye.z + 3) << "ahead of the character";
  // A forward z above 0.9 allows about 26 degrees off straight ahead, which an arrow turned back
  // to the origin would miss by far.
  EXPECT_GT(arrow->transform()->forward().z, 0.9f);
}

// The knife, the shuriken and the gun, each put in the hand the way the
// cheat menu does it: aimed at the head by the finger, released, it kills.
TEST_F(WeaponPlayTest, EveryOtherWeaponAimedAtTheHeadByTheFingerKills) {
  struct Case {
    Core::WeaponType type;
    const char* projectile;  // the name of the projectile's template
  };
  for (const Case& c : {Case{Core::WeaponType::Knife, "Knife"}, Case{Core::WeaponType::Shuriken, "Shuriken"},
                        Case{Core::WeaponType::Gun, "Bullet"}}) {
    SCOPED_TRACE(c.projectile);
    // Each weapon gets a process of its own, so the enemies are alive again and no projectile of
    // the weapon before is left to be counted.
    Play();
    Tarnwick::MainCharacter& character = *Game().MainCharacter();
    // Taken before the change of weapon, since Bow() casts whatever weapon is in hand.
    Tarnwick::BowWeapon& bow = Bow();
    character.SelectWeapon(c.type);
    Tarnwick::CharacterWeapon* weapon = character.CharacterWeapon();
    ASSERT_NE(weapon, &bow);
    ASSERT_TRUE(weapon->isActiveAndEnabled()) << "the weapon is in the hand";
    EXPECT_FALSE(bow.isActiveAndEnabled()) << "the bow is put away";
    Engine::Transform* head = left->Head.get();
    AimAt([&] { return head->position(); });
    Release();
    ASSERT_TRUE(RunUntil([&] { return !left->IsLive(); }, 60)) << "it kills the enemy it was aimed at";
    EXPECT_EQ(killedEvents[left], 1);
    EXPECT_TRUE(right->IsLive());
    EXPECT_EQ(ShotArrows(), 0) << "the bow fired nothing";
    int shot = 0;
    for (auto* ammo : Engine::World::Get().FindObjectsOfType<Tarnwick::Ammo>())
      shot += ammo->IsShooted() && ammo->gameObject()->name().rfind(std::string("Pooled_") + c.projectile, 0) == 0;
    EXPECT_EQ(shot, 1) << "one of the weapon's own projectiles flew";
    EndProcess();
    // The objects are gone with the process. Cleared pointers let the check in Play prove that new
    // enemies were found, and an old count could otherwise be taken over by a new enemy at the
    // same address.
    left = right = nullptr;
    killedEvents.clear();
  }
}

// --- the start touch ----------------------------------------------------------------

// The touch that starts the level on the start page aims when it turns into a
// drag, and its release fires; a plain tap only starts the level.
TEST_F(WeaponPlayTest, TheStartTouchAimsWhenItDragsAndATapOnlyStarts) {
  const Vector2 centre{Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f};
  StartProcess();
  Tap(centre.x, centre.y);
  ASSERT_TRUE(RunUntil([this] { return Game().GameState() == Tarnwick::GameState::Gameplay; }, 30));
  // Half a second gives a shot committed by mistake the time to leave the bow.
  Frames(30);
  EXPECT_FALSE(Bow().IsAiming()) << "a tap does not aim";
  EXPECT_FALSE(Bow().IsPointerDown()) << "nor does it leave the weapon armed";
  EXPECT_EQ(ShotArrows(), 0);
  // The second half needs the start page again, so it runs in a fresh process.
  EndProcess();

  StartProcess();
  finger = centre;
  Engine::Input::PointerDown(finger);
  Frames(1);
  EXPECT_EQ(Game().GameState(), Tarnwick::GameState::TapToPlay) << "a press alone does not start";
  // Three moves of 8 pixels make 24 in all, enough to turn the press into a drag. They come on
  // separate frames, as a real finger's would.
  for (int step = 0; step < 3; ++step) {
    finger = finger + Vector2{0, 8};
    Engine::Input::PointerMove(finger);
    Frames(1);
  }
  ASSERT_EQ(Game().GameState(), Tarnwick::GameState::Gameplay) << "the drag started the level";
  // A drag reaches the aim a frame late, so the aim is given time to take over the touch.
  Frames(2);
  EXPECT_TRUE(Bow().IsAiming()) << "and the same touch aims";
  EXPECT_EQ(ShotArrows(), 0);
  Release();
  EXPECT_TRUE(RunUntil([] { return ShotArrows() == 1; }, 30)) << "its release fires";
  // Waits past the shot, so that a release wrongly taken for a tap on the page would have shown
  // its effect.
  Frames(30);
  EXPECT_EQ(Game().GameState(), Tarnwick::GameState::Gameplay) << "the release was no second start";
}

// --- the shot cycle -----------------------------------------------------------------

TEST_F(WeaponPlayTest, AReleaseDuringThePrepareBlendFiresWhenTheBlendCompletes) {
  Play();
  QuickTap();
  Tarnwick::BowWeapon& bow = Bow();
  EXPECT_TRUE(bow.IsShooting()) << "the release committed the shot";
  EXPECT_FALSE(bow.IsAimed());
  // The release is only remembered here. The shot waits for the blend, and without this check a
  // shot fired at once would go unnoticed.
  EXPECT_EQ(ShotArrows(), 0) << "the hands are still blending into the aim pose";
  EXPECT_TRUE(bow.VisualArrow()->activeSelf()) << "the loaded bow shows its nocked arrow";

  // The first held frame began the 0.2 s blend; the release came one frame later.
  int frames = 1;
  // The limit ends the loop if no arrow ever leaves; the count of 60 then fails the check below.
  while (ShotArrows() == 0 && frames < 60) {
    Frames(1);
    ++frames;
  }
  // The blend of 0.2 seconds is 12 frames, with one frame of tolerance either way.
  EXPECT_NEAR(frames, FramesOf(Tarnwick::CharacterWeapon::kPrepareShootDuration), 1);
  EXPECT_FALSE(bow.IsShooting());
  EXPECT_FALSE(bow.VisualArrow()->activeSelf()) << "the nocked arrow has left the bow";
}

// The hands draw the bow while the finger holds: the string's nock and the
// drawing hand come back towards the player in the look the bow shows (a
// later one than the first); on the release the string and the hand spring
// forward, and they are at rest again once the hands are idle.
TEST_F(WeaponPlayTest, TheHandsDrawTheStringWhileTheFingerHoldsAndLetItGoOnRelease) {
  Play();
  // Equipped before the parts are looked up, because each look has its own nock and hand, and only
  // the shown one is animated.
  Game().GiftController()->GetBowData(Tarnwick::KillEffect::Electro)->Equip();
  Engine::Transform* look = Bow().transform()->Find("SkinElectro");
  ASSERT_TRUE(look && look->gameObject()->activeSelf());
  Engine::Transform* nock = look->Find("Nock");
  Engine::Transform* hand = look->Find("DrawHand");
  ASSERT_TRUE(nock && hand);
  // The rest positions are read before the finger goes down, as the whole test compares against
  // them.
  const float nockRest = nock->localPosition().z, handRest = hand->localPosition().z;
  const auto* hands = Game().MainCharacter()->Hands()->HandsBlendTreeController();
  using State = Core::HandsAnimationType;

  Engine::Transform* head = left->Head.get();
  AimAt([&] { return head->position(); });
  // Two frames beyond the blend, so that the full draw is measured and not a moment on the way
  // there.
  Frames(FramesOf(Tarnwick::CharacterWeapon::kPrepareShootDuration) + 2);
  EXPECT_EQ(hands->CurrentState(), State::PrepareShoot);
  // A smaller local z is nearer to the player, so drawing lowers it.
  EXPECT_LT(nock->localPosition().z, nockRest - 0.1f) << "the string is drawn back";
  EXPECT_LT(hand->localPosition().z, handRest - 0.1f) << "by the drawing hand";

  Release();
  // The hands were already in the aim pose, so the release changes their state at once and does
  // not wait as it does after a quick tap.
  EXPECT_EQ(hands->CurrentState(), State::Shoot);
  Frames(FramesOf(Tarnwick::CharacterWeapon::kShootDuration) + 1);
  // Only near the rest position is asked for here, since the hands still have to blend back to
  // idle. Full rest is checked after that blend.
  EXPECT_GT(nock->localPosition().z, nockRest - 0.04f) << "the string has sprung forward";
  EXPECT_GT(hand->localPosition().z, handRest - 0.04f) << "and the hand that let it go";

  Frames(FramesOf(Tarnwick::CharacterWeapon::kIdleDuration) + 2);
  EXPECT_EQ(hands->CurrentState(), State::Idle);
  EXPECT_NEAR(nock->localPosition().z, nockRest, 0.01f);
  EXPECT_NEAR(hand->localPosition().z, handRest, 0.01f);
}

struct CadenceCase {
  const char* name;
  float delayBetweenShoot;
  float timeScale;
  float readyAfter;  // real seconds from the shot to the next possible one
};

// The longer of two waits decides. With a reload of 0.2 seconds the hands need 0.4 to come back to
// idle, so 0.4 counts; with 1.0 the reload is the longer and decides.
const CadenceCase kCadences[] = {
    {"a short reload waits for the hands to return to idle", 0.2f, 1, 0.4f},
    {"a long reload keeps the weapon waiting after the idle pose", 1.0f, 1, 1.0f},
    {"a reload that starts in slow motion runs on real time", 1.0f, 0.25f, 1.0f},
};

TEST_F(WeaponPlayTest, TheNextShotWaitsForTheReloadDelayAndTheIdlePose) {
  Play();
  Tarnwick::BowWeapon& bow = Bow();
  for (const CadenceCase& c : kCadences) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunUntil([&] { return bow.IsCanShoot(); }, 120));
    // Set before the tap, because the delay is needed once the shot has been fired.
    SetDelayBetweenShoot(c.delayBetweenShoot);
    Engine::Time::timeScale = c.timeScale;
    const int before = ShotArrows();
    QuickTap();
    // The wait is measured from the arrow's departure and not from the tap, so the prepare blend
    // is not part of it.
    ASSERT_TRUE(RunUntil([&] { return ShotArrows() > before; }, 60));
    int frames = 0;
    while (!bow.IsCanShoot() && frames < 300) {
      if (frames == 6) {
        QuickTap();  // a touch while the weapon waits neither aims nor fires
        // The tap has run two frames of its own, which have to be counted. The `continue` then
        // tests the weapon again before another frame is run.
        frames += 2;
        continue;
      }
      Frames(1);
      ++frames;
    }
    // Expected are 24 frames for 0.4 seconds and 60 for one second. A reload on game time would
    // take 240 in the slow-motion case.
    EXPECT_NEAR(frames, FramesOf(c.readyAfter), 2);
    // Still one arrow, so the tap during the wait was dropped and not saved up for later.
    EXPECT_EQ(ShotArrows(), before + 1);
    EXPECT_FALSE(bow.IsShooting());
    EXPECT_TRUE(bow.IsReloaded() && bow.IsSetedIdlePose());
    // Back to normal speed, or the next case would wait for readiness in slow motion.
    Engine::Time::timeScale = 1;
  }
}

TEST_F(WeaponPlayTest, AResetDuringAFlightReturnsEveryArrowAtOnce) {
  Play();
  QuickTap();
  ASSERT_TRUE(RunUntil([] { return ShotArrows() == 1; }, 30));
  Tarnwick::ArrowAmmo* arrow = LastArrow();
  // An arrow that had already hit something would not show that a reset can interrupt a flight.
  ASSERT_TRUE(arrow && !arrow->IsHitted()) << "the arrow is in flight";
  Bow().ResetWeapon();
  // No frame runs between the reset and these checks, so the return has to be finished within the
  // call.
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  EXPECT_EQ(arrow->transform()->parent(), Bow().PoolAmmo()->transform());
  EXPECT_TRUE(Bow().IsCanShoot());
}

TEST_F(WeaponPlayTest, APlayerSeenWhileAimingLosesWithoutTheCrosshairOverTheLosePage) {
  Play();
  Engine::GameObject* crosshair =
      Game().MainCharacter()->AimController()->transform()->Find("Crosshair")->gameObject();
  AimAt([&] { return left->Head->position(); });
  // The crosshair must be visible first, otherwise its absence after the loss would prove nothing.
  ASSERT_TRUE(crosshair->activeSelf()) << "aiming";
  Game().ChangeGameState(Tarnwick::GameState::Lose);
  EXPECT_FALSE(crosshair->activeSelf());
  // The finger is still down when the level is lost, so this release belongs to an aim that the
  // loss must have cancelled.
  Release();
  Frames(30);
  EXPECT_EQ(ShotArrows(), 0) << "the release after the loss fires nothing";
}

// --- the super shot -----------------------------------------------------------------

TEST_F(WeaponPlayTest, TheSuperShotChargesThenKillsTheStationAroundWhereItsArrowLands) {
  Play();
  Core::PrefsContainer::SetSelectedBowIndex(1);  // the freeze bow
  Tarnwick::BowWeapon& bow = Bow();
  // Raises the button's event directly. This goes round the stock, the charge and the press, so
  // the test depends only on how the weapon answers.
  Game().MainCharacter()->SuperShoot()->OnStartSuperShoot.Invoke();
  EXPECT_TRUE(bow.IsSuperShoot());
  EXPECT_TRUE(bow.IsAiming());
  Engine::Ref<Tarnwick::SuperShootEffect> glow = bow.LastSuperShootEffect();
  ASSERT_TRUE(glow) << "the selected bow's glow charges on the bow";
  EXPECT_NE(glow->gameObject()->name().find("Frost"), std::string::npos) << glow->gameObject()->name();
  EXPECT_TRUE(Tarnwick::SuperShootEffect::IsActiveSuperShot());
  const Vector3 aimed = bow.AimPoint();
  const Engine::Transform* view = Engine::Camera::main()->transform();
  EXPECT_LT((aimed - (view->position() + view->forward() * 10)).magnitude(), 1e-3f) << "ten units ahead";

  // The 1.5 s charge; touches are ignored meanwhile.
  QuickTap();
  Frames(FramesOf(Tarnwick::CharacterWeapon::kSuperShootChargeDuration) - 4);
  EXPECT_EQ(ShotArrows(), 0);
  EXPECT_FALSE(bow.IsShooting());
  // The aim is fixed at the start of the charge, and the tap must not have moved it.
  EXPECT_EQ(bow.AimPoint(), aimed);
  ASSERT_TRUE(RunUntil([] { return ShotArrows() == 1; }, 4));
  EXPECT_FALSE(bow.IsSuperShoot());

  Tarnwick::ArrowAmmo* arrow = LastArrow();
  // The radius comes from the level and turns the landing into a kill all around it. A normal
  // arrow kills what it hits.
  EXPECT_FLOAT_EQ(arrow->HitRadiusKilling(), Game().LevelManager()->ArrowEnemyDetectionRadiusForDefaultLevel());
  EXPECT_EQ(arrow->KillEffect(), Tarnwick::KillEffect::Freese);
  Frames(2);
  EXPECT_LT((glow->transform()->position() - arrow->PivotSuperShoot()->position()).magnitude(), 1e-4f)
      << "the glow rides on the arrow";
  const int groundSounds = Sounds("Core.SoundGameplay.HitGround");
  ASSERT_TRUE(RunUntil([&] { return arrow->IsHitted(); }, 60));
  // The arrow flies straight between the enemies at x -1.5 and 2 and touches neither, so both
  // deaths below come from the radius.
  EXPECT_NEAR(arrow->transform()->position().z, kBackstopZ - 0.1f, 0.05f) << "it passed between them into the wall";
  EXPECT_FALSE(Tarnwick::SuperShootEffect::IsActiveSuperShot()) << "the glow burst where the arrow landed";
  EXPECT_FALSE(bow.LastSuperShootEffect());
  EXPECT_EQ(Sounds("Core.SoundGameplay.HitGround"), groundSounds) << "a super shot's hit makes no ground sound";

  // The pivot is the centre from which the pushes are measured, not the arrow's own origin.
  const Vector3 blast = arrow->PivotSuperShoot()->position();
  for (RagdollEnemy* enemy : {left, right}) {
    SCOPED_TRACE(enemy->gameObject()->name());
    EXPECT_FALSE(enemy->IsLive());
    EXPECT_EQ(killedEvents[enemy], 1);
    ASSERT_EQ(enemy->effects.size(), 1u);
    // The kill effect is silent, because the burst has already played the sound for the whole
    // station.
    EXPECT_FALSE(enemy->effects[0].isPlaySound);
    ASSERT_EQ(enemy->forces.size(), 1u);
    // The push is the enemy's position minus the landing point, so taking both away from the
    // position leaves nearly zero. The root has no body of its own and stays in place while the
    // bones fall, so its position can still be used.
    EXPECT_LT((enemy->transform()->position() - enemy->forces[0] - blast).magnitude(), 1e-3f)
        << "pushed away from the landing point";
  }
}

TEST_F(WeaponPlayTest, OnTheSuperShotTutorialLevelOnlyTheSuperShotMayFireFirst) {
  Play();
  Tarnwick::BowWeapon& bow = Bow();
  // Only the stored level number changes, and the station being played stays. The reset follows so
  // that the tap meets a bow in its starting state under the tutorial's rule.
  Core::PrefsContainer::SetLevel(Game().TutorialController()->SuperShootTutorialIndex());
  bow.ResetWeapon();
  QuickTap();
  EXPECT_FALSE(bow.IsShooting()) << "the release commits nothing";
  // Longer than the prepare blend, so a shot that was only delayed would have left by now.
  Frames(30);
  EXPECT_EQ(ShotArrows(), 0);
  Game().MainCharacter()->SuperShoot()->OnStartSuperShoot.Invoke();
  ASSERT_TRUE(RunUntil([] { return ShotArrows() == 1; }, 120));
  // Firing the super shot lifts the block, and the bow becomes ready once that shot's cycle is
  // over.
  EXPECT_TRUE(RunUntil([&] { return bow.IsCanShoot(); }, 120)) << "the super shot's end enables normal shots";
}

// --- the headless runner ----------------------------------------------------------

// The restart warms the bow's pool, which hands out the copy it made last first.
int LastWarmedArrow() { return Tarnwick::CharacterWeapon::kAmmoReserve - 1; }

TEST_F(WeaponPlayTest, AScriptThatTapsToStartAndDragsOnTheAimingAreaFiresAnArrow) {
  const std::filesystem::path dir = Content("").parent_path().parent_path();
  // The stream is a temporary and closes at the end of the statement, so the script is completely
  // on disk before the runner opens it. The last line is added outside the raw text because the
  // arrow's number comes from the reserve's size.
  std::ofstream(dir / "shot.script") << R"(wait-until state TapToPlay within 300
tap 270 480
wait-until state Gameplay within 30
# down low on the aiming area, the crosshair dragged toward the ground just ahead
drag 270 200 270 60 10
wait-until seen sound key=Core.SoundGameplay.HitGround within 120
)" << "expect object Bow_Pool/Pooled_Arrow_" << LastWarmedArrow() << "\n";
  Headless::RunOptions options;
  options.content = Content("");
  // The run gets a data folder of its own, so its saved progress does not mix with that of the
  // fixture.
  options.dataDir = dir / "script-data";
  options.script = dir / "shot.script";
  // The runner starts its own process, so the test does not call StartProcess. A step that times
  // out or an expectation that fails makes the result non-zero.
  EXPECT_EQ(Headless::Run(options), 0) << "see the script's failure above";
}

}  // namespace
}  // namespace WeaponTests
