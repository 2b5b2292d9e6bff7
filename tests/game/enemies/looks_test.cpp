// How enemies look: the variant of each kind, the random skin with the
// faces that fit it, the extras on the head, the footstep puffs and the
// development looks.
#include "game/enemies/enemy_base.h"
#include "game/enemies/enemy_looks.h"
#include "game/flow/game_manager.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/game/enemies/enemy_fixture.h"
#include "tests/game/levels/level_fixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace EnemyTests {
namespace {

using Tarnwick::EnemyEmotion;

// Checks what enemies wear by reading their materials, textures and active parts after a change of
// look. The helpers turn a look into something comparable: the shirt's renderer, the path of the
// face texture, whether a head part is visible, or a loaded asset to compare with. Random choices
// are drawn repeatedly until each outcome must practically have come up, while fixed looks are set
// directly and checked part by part. Where an enemy wears its own copy of a material, colours are
// compared instead of paths.
class LooksTest : public EnemyTest {
 protected:
  // The clothed body of the model, the mesh the random skins dress.
  static Engine::SkinnedMeshRenderer* Shirt(const Tarnwick::Enemy& enemy) {
    return Part(enemy, kBody)->GetComponent<Engine::SkinnedMeshRenderer>();
  }
  static std::string FaceTexture(const Tarnwick::Enemy& enemy) {
    // The mesh is asked of the enemy's emotion data on every call, so the helper reads the face
    // that SetEmotion and the randomizer work on.
    const Engine::Renderer* face = enemy.EnemyBase()->EmotionData().MeshForChange();
    const Engine::Texture* texture = face->sharedMaterial()->mainTexture();
    // A face material without a texture is a valid result, the blank face, and must not be
    // followed as a pointer.
    return texture ? texture->path() : "";
  }
  static bool Shown(const Tarnwick::Enemy& enemy, const std::string& headPart) {
    // Counts a part as hidden when one of its parents is inactive too, because what matters here
    // is what the player sees.
    return Part(enemy, std::string(kSpine) + "/Head/" + headPart)->activeInHierarchy();
  }
  static Engine::Object* Asset(const std::string& path) {
    Engine::ContentErrors errors;
    Engine::Object* asset = Engine::Content::Load(path, errors);
    // Reports a failed load with its errors and still returns the null. Callers that read a colour
    // cast the result to a material, so their path has to name one.
    EXPECT_TRUE(asset) << errors.Joined();
    return asset;
  }
};

TEST_F(LooksTest, TheSkinRandomizerPutsOnABodyAndTheFacesThatFitItInOneStep) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  auto* randomizer = Part(enemy, "Model")->GetComponent<Tarnwick::EnemySkinRandomizer>();
  ASSERT_TRUE(randomizer);
  // The body materials of the model and the face folder each goes with.
  const std::map<std::string, std::string> faceFolder = {{"materials/enemies/Body", "textures/faces/Face"},
                                                         {"materials/enemies/BodyOlive", "textures/faces/bearded/"},
                                                         {"materials/enemies/BodyMaroon", "textures/faces/bearded/"}};
  std::set<std::string> bodies, hats;
  // Set before the draws, so that each draw has to carry this emotion over to the new face set.
  enemy.EnemyBase()->SetEmotion(EnemyEmotion::SeeBody);
  // With three bodies drawn evenly, the chance that one of them is missing after 40 draws would be
  // below one in a million.
  for (int draw = 0; draw < 40; ++draw) {
    randomizer->Randomize(&enemy);
    const std::string body = Shirt(enemy)->sharedMaterial()->path();
    // Stops the test at an unknown body, since the lookups with at() below would throw on it.
    ASSERT_TRUE(faceFolder.count(body)) << body;
    bodies.insert(body);
    // The plain faces lie directly in the faces folder, so their entry is the start of a file
    // name. A path into the bearded folder does not begin with it, which keeps the two sets apart.
    EXPECT_TRUE(FaceTexture(enemy).starts_with(faceFolder.at(body))) << body << " wears " << FaceTexture(enemy);
    EXPECT_TRUE(FaceTexture(enemy).ends_with("FaceSeeBody.png")) << "the face the enemy had stays";
    const bool cap = Shown(enemy, "Extras/Cap"), beanie = Shown(enemy, "Extras/Beanie");
    EXPECT_FALSE(cap && beanie) << "one hat at most";
    hats.insert(cap ? "cap" : beanie ? "beanie" : "none");
  }
  EXPECT_EQ(bodies.size(), faceFolder.size()) << "every body is drawn in 40 draws";
  EXPECT_EQ(hats, (std::set<std::string>{"cap", "beanie", "none"})) << "an empty slot is a choice too";
  // The emotion changes with no new draw, so the shirt still has the body of the last draw, and
  // the new face must come from that body's folder.
  enemy.EnemyBase()->SetEmotion(EnemyEmotion::Dead);
  EXPECT_TRUE(FaceTexture(enemy).starts_with(faceFolder.at(Shirt(enemy)->sharedMaterial()->path())))
      << "later faces come from the new set";
}

TEST_F(LooksTest, AFaceSetWithoutTheEmotionLeavesTheFaceBlank) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  // The randomizer sits on an object of its own and reaches the enemy only through the shirt and
  // face written into its fields and the argument of Randomize.
  Engine::GameObject* holder = Engine::World::Get().CreateObject("Skins");
  auto* randomizer = holder->AddComponent<Tarnwick::EnemySkinRandomizer>();
  // The names on the left stand for objects, and "#name" in a field refers to them. The list holds
  // a single material, so the draw has just one possible result, and its face set knows only the
  // Default emotion.
  LevelTests::FieldWriter({{"shirt", Shirt(enemy)},
                           {"grey", Asset("materials/enemies/BodyGrey")},
                           {"calm", Asset("textures/faces/FaceDefault.png")},
                           {"face", enemy.EnemyBase()->EmotionData().MeshForChange()}})
      .Write(*randomizer, {{"_renderer", "#shirt"},
                           {"_enemyMaterialDataForRandoms",
                            {{{"Material", "#grey"},
                              {"Emotions",
                               {{"_meshForChange", "#face"},
                                {"_emotionDatas", {{{"Texture", "#calm"}, {"EmotionType", "Default"}}}}}}}}}});
  randomizer->Randomize(&enemy);
  EXPECT_EQ(FaceTexture(enemy), "textures/faces/FaceDefault.png");
  enemy.EnemyBase()->SetEmotion(EnemyEmotion::Alert);
  EXPECT_EQ(FaceTexture(enemy), "") << "no alert face in the set: blank, not the calm one";
}

TEST_F(LooksTest, AGroupOfOneAlwaysShowsItAndAnEmptySlotShowsNothing) {
  Engine::GameObject* hat = Engine::World::Get().CreateObject("Hat");
  Tarnwick::AdditionalObjectsGroup one{"Hats", {Engine::Ref<Engine::GameObject>(hat)}};
  for (int draw = 0; draw < 5; ++draw) {
    // Hidden again before each draw, so that a visible hat is the work of this draw and not left
    // over from the one before.
    hat->SetActive(false);
    one.Randomize();
    EXPECT_TRUE(hat->activeSelf());
  }
  // The second slot refers to no object. Drawing it must still switch off the hat in the first
  // slot.
  Tarnwick::AdditionalObjectsGroup none{"Glasses", {Engine::Ref<Engine::GameObject>(hat), {}}};
  bool hidden = false;
  // Stops at the first draw that hides the hat. With even odds, 20 draws in a row that all showed
  // it would happen about once in a million runs.
  for (int draw = 0; draw < 20 && !hidden; ++draw) {
    none.Randomize();
    hidden = !hat->activeSelf();
  }
  EXPECT_TRUE(hidden) << "the empty slot is drawn and hides the hat";
}

TEST_F(LooksTest, EachKindWearsItsOwnGear) {
  StartPlaying();
  // One enemy is dressed as every kind in turn, so SelectVisual also has to take off the gear of
  // the kind before. Going from Armored to WithRadio, for example, the helmet and chest plate must
  // go as the radio appears.
  Tarnwick::Enemy& guard = StationEnemy(0, 0);
  Tarnwick::EnemyBase* model = guard.EnemyBase();
  const struct {
    Tarnwick::EnemyType type;
    std::vector<std::string> shown;  // of the head's extras and the gear
  } cases[] = {{Tarnwick::EnemyType::Simple, {}},
               {Tarnwick::EnemyType::Armored, {"Head/Helmet", "ChestPlate"}},
               {Tarnwick::EnemyType::WithRadio, {"Radio", "RadioAntenna", "Head/Extras/Cap", "Head/Extras/Shades"}},
               {Tarnwick::EnemyType::WithButton, {"BellyButton", "Head/Extras/Beanie"}},
               {Tarnwick::EnemyType::NightVision, {"Head/Extras/Goggles"}}};
  // Holds every part named in the cases above. A part that is added to a case but not here would
  // never be looked at.
  const std::vector<std::string> gear = {"Head/Helmet",      "ChestPlate",       "Radio",
                                         "RadioAntenna",     "BellyButton",      "Head/Extras/Cap",
                                         "Head/Extras/Shades", "Head/Extras/Beanie", "Head/Extras/Goggles"};
  for (const auto& c : cases) {
    SCOPED_TRACE(Engine::EnumName(c.type));
    model->SelectVisual(c.type);
    EXPECT_TRUE(Part(guard, kBody)->activeSelf()) << "every kind has the body";
    for (const std::string& part : gear) {
      // Parts are matched by their exact text, so a path has to be spelled the same way in both
      // lists.
      const bool expected = std::find(c.shown.begin(), c.shown.end(), part) != c.shown.end();
      const std::string path = std::string(kSpine).append("/").append(part);
      EXPECT_EQ(Part(guard, path)->activeSelf(), expected) << part;
    }
  }
}

TEST_F(LooksTest, AWalkingEnemyRaisesDustAtEachStep) {
  StartPlaying();
  Tarnwick::Enemy& guard = StationEnemy(0, 0);
  auto* left = Part(guard, "Model/Armature/Hips/UpperLeg_L/LowerLeg_L/FootDust")->GetComponent<Engine::ParticleSystem>();
  auto* right = Part(guard, "Model/Armature/Hips/UpperLeg_R/LowerLeg_R/FootDust")->GetComponent<Engine::ParticleSystem>();
  // Triggers the walk animation directly, so the test does not depend on the guard's patrol.
  guard.EnemyBase()->Animator()->SetTrigger("Walk");
  bool leftStep = false, rightStep = false;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    // A puff may have faded by the last frame, so the flags collect any frame in which particles
    // were alive. Each foot has its own flag, because dust under one foot says nothing about the
    // other.
    leftStep |= left->particleCount() > 0;
    rightStep |= right->particleCount() > 0;
  }
  EXPECT_TRUE(leftStep);
  EXPECT_TRUE(rightStep);
}

TEST_F(LooksTest, TheTerminatorLookChangesOnDeathAndTheStickmanDoesNot) {
  StartPlaying();
  for (auto look : {Tarnwick::TestEnemies::Stickman, Tarnwick::TestEnemies::Terminator}) {
    SCOPED_TRACE(Engine::EnumName(look));
    // Each look gets its own enemy: the hit below kills the first one, and the level is not
    // restarted between the passes.
    Tarnwick::Enemy& enemy = StationEnemy(0, look == Tarnwick::TestEnemies::Stickman ? 0 : 1);
    ASSERT_TRUE(enemy.EnemyBase()->TestEnemyChanger());
    enemy.EnemyBase()->TestEnemyChanger()->SetTest(look, &enemy);
    // A kill effect works on a copy of the material, so the colours tell the looks apart.
    const auto colour = [&] { return Shirt(enemy)->sharedMaterial()->color(); };
    const auto colourOf = [&](const char* path) { return static_cast<Engine::Material*>(Asset(path))->color(); };
    const bool stickman = look == Tarnwick::TestEnemies::Stickman;
    EXPECT_EQ(colour(), colourOf(stickman ? "materials/enemies/Stickman" : "materials/enemies/Terminator"));
    HitSpine(enemy, Tarnwick::KillEffect::Default);
    EXPECT_EQ(colour(), colourOf(stickman ? "materials/enemies/Stickman" : "materials/enemies/TerminatorDead"));
  }
}

// The game manager's development setting reaches every enemy the level builds.
TEST_F(LooksTest, TheDevelopmentLooksReachEveryEnemyOfARestartedLevel) {
  StartPlaying();
  Game().SetTestEnemies(Tarnwick::TestEnemies::Terminator);
  // The setting is made while the level runs, and the restart builds the enemies that are checked.
  // They are looked up again by index afterwards, as the earlier ones belong to the level that was
  // left.
  Game().RestartLevel();
  Frames(2);
  // Each enemy wears its own copy of the look: the colours tell it.
  const Engine::Color terminator = static_cast<Engine::Material*>(Asset("materials/enemies/Terminator"))->color();
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Shirt(StationEnemy(0, i))->sharedMaterial()->color(), terminator) << i;
  // Switching back and restarting must bring the normal looks again, so the setting leaves nothing
  // behind on newly built enemies.
  Game().SetTestEnemies(Tarnwick::TestEnemies::Nan);
  Game().RestartLevel();
  Frames(2);
  for (size_t i = 0; i < 2; ++i) EXPECT_NE(Shirt(StationEnemy(0, i))->sharedMaterial()->color(), terminator) << i;
}

}  // namespace
}  // namespace EnemyTests
