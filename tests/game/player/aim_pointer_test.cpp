/*
 * Checks which presses on an aiming area reach a receiver in the main character's hands. The
 * fixture builds a game manager, a character with a counting receiver below it, and a canvas whose
 * full-size area lies under one button. Presses go in through Input and take effect when a frame
 * runs, so a test feeds the pointer, runs a frame and then reads the count. The last test removes
 * the game manager and expects the press to do nothing.
 */
#include "game/flow/game_manager.h"
#include "game/player/aim_pointer.h"
#include "game/player/main_character.h"
#include "tests/game/player/player_fixture.h"

#include <functional>

namespace PlayerTests {
namespace {

using Engine::Input;
using Engine::Vector2;
using Engine::UI::RectTransform;

// Stands for the weapon in the character's hands: counts how often it is armed.
class ArmCounter : public Engine::Behaviour, public Tarnwick::IAimPointerReceiver {
  TW_REFLECT(ArmCounter, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }
  void OnPointerDown() override { ++armed; }
  int armed = 0;
};

// Points the game's main character reference at `character`, as the play scene's content does.
struct MainCharacterField {
  Tarnwick::MainCharacter* character;
  template <class T>
  void operator()(std::string_view name, T& field) {
    // Reflect calls this with fields of differing types, so the type test must be settled at
    // compile time: Reset(character) need not compile for the others.
    if constexpr (std::is_same_v<T, Engine::Ref<Tarnwick::MainCharacter>>)
      if (name == "_mainCharacter") field.Reset(character);
  }
};

class AimPointerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Engine::InstallUi();
    auto& world = Engine::World::Get();
    game = world.CreateObject("GameManager")->AddComponent<Tarnwick::GameManager>();
    auto* character = world.CreateObject("MainCharacter")->AddComponent<Tarnwick::MainCharacter>();
    MainCharacterField field{character};
    game->Reflect(field);
    // The hands are an object of their own below the character, so a case can switch them off
    // while the character stays active.
    hands = world.CreateObject("Hands", character->transform());
    weapon = hands->AddComponent<ArmCounter>();

    Engine::GameObject* canvas = world.CreateObject("GameplayCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::GameObject* area = world.CreateObject("AimArea", canvas->transform());
    RectTransform* areaRect = area->AddComponent<RectTransform>();
    // Anchors at 0 and 1 with no size delta stretch the area over the whole canvas, so kFreeArea
    // and the button's place both lie on it.
    areaRect->SetAnchorMin({0, 0});
    areaRect->SetAnchorMax({1, 1});
    areaRect->SetSizeDelta({0, 0});
    area->AddComponent<Engine::UI::Image>();
    area->AddComponent<Tarnwick::AimPointer>();
    Engine::GameObject* button = world.CreateObject("PauseButton", canvas->transform());
    RectTransform* buttonRect = button->AddComponent<RectTransform>();
    // The position is an offset from the centre of the 540x960 screen: (480, 900) - (270, 480) =
    // (210, 420). With a size of 80 the button covers x 440 to 520 and y 860 to 940, well clear of
    // kFreeArea.
    buttonRect->SetAnchoredPosition(kButtonCentre - Vector2(270, 480));
    buttonRect->SetSizeDelta({80, 80});
    button->AddComponent<Engine::UI::Image>();
    button->AddComponent<Engine::UI::Button>();
    Frame();
  }
  static void Press(Vector2 at) {
    Input::PointerDown(at);
    Frame();
  }
  static void Release(Vector2 at) {
    Input::PointerUp(at);
    Frame();
  }

  static constexpr Vector2 kButtonCentre{480, 900};
  static constexpr Vector2 kFreeArea{270, 300};
  Tarnwick::GameManager* game = nullptr;
  Engine::GameObject* hands = nullptr;
  ArmCounter* weapon = nullptr;
};

TEST_F(AimPointerTest, OnlyAFingerGoingDownOnTheAimingAreaArmsTheWeapon) {
  struct Case {
    const char* what;
    std::function<void(Engine::GameObject* hands)> act;
    int armed;
  };
  const Case cases[] = {
      {"a finger down on the free area", [](Engine::GameObject*) { Press(kFreeArea); }, 1},
      {"held and dragged afterwards, still once",
       [](Engine::GameObject*) {
         Press(kFreeArea);
         Input::PointerMove(kFreeArea + Vector2(40, 40));
         Frame();
         Frame();
       },
       1},
      {"a finger down on a button above the area", [](Engine::GameObject*) { Press(kButtonCentre); }, 0},
      {"a finger that starts on the button and slides onto the area",
       [](Engine::GameObject*) {
         Press(kButtonCentre);
         Input::PointerMove(kFreeArea);
         Frame();
       },
       0},
      {"a scripted click, not a finger", [](Engine::GameObject*) { Engine::UI::ClickAt(kFreeArea); }, 0},
      {"the hands are put away", [](Engine::GameObject* hands) {
         hands->SetActive(false);
         Press(kFreeArea);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so the count and the hands are put back before each; the last
    // row leaves the hands inactive.
    weapon->armed = 0;
    hands->SetActive(true);
    c.act(hands);
    EXPECT_EQ(c.armed, weapon->armed);
    // Lifts the finger so that the next row's press is a new one and not a continued hold.
    Release(kFreeArea);
    Frame();
  }
}

TEST_F(AimPointerTest, WithoutAGameThePressIsIgnored) {
  // The weapon hangs below the character, not the manager, so it outlives this call and can still
  // be read; `game` must not be used afterwards.
  Engine::World::Get().DestroyImmediate(game->gameObject());
  ASSERT_EQ(nullptr, Tarnwick::GameManager::Instance());
  Press(kFreeArea);
  EXPECT_EQ(0, weapon->armed);
}

}  // namespace
}  // namespace PlayerTests
