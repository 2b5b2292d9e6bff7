// The shared widgets on hand-built objects, driven by fixed frames of 1/60 s.
#include "core/audio/audio_manager.h"
#include "core/prefs/prefs_container.h"
#include "core/update/mono_updator.h"
#include "game/ui/blood_screen.h"
#include "game/ui/fade_screen.h"
#include "game/ui/fill_timer.h"
#include "game/ui/loading_indicator.h"
#include "game/ui/move_out_button.h"
#include "game/ui/progress_bar.h"
#include "game/ui/toggle_button.h"
#include "game/ui/ui_fader.h"
#include "game/ui/ui_timer.h"
#include "hosts/app.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::World;

// Sixty frames make one second of unscaled time, so the tests turn durations into frame counts:
// 0.15 s is 9 frames and 0.2 s is 12.
constexpr float kFrame = 1.0f / 60;

// Sets a reflected field of a component by name, the way content does.
template <class T>
struct FieldSetter {
  // Both members are references, so a setter must not outlive the arguments it was made from;
  // SetField uses it within one call.
  const std::string& name;
  const T& value;
  template <class F>
  void operator()(const char* field, F& f) {
    // Reflect hands over fields of many types through this one template, and the assignment must
    // compile for each of them. The check drops the types that cannot take a T before the name is
    // compared at run time.
    if constexpr (std::is_assignable_v<F&, const T&>)
      if (name == field) f = value;
  }
};

// T comes from the argument, so object references are passed wrapped in an Engine::Ref of the
// field's kind. A name that matches no field, or a field that cannot take the value, changes
// nothing and reports nothing.
template <class C, class T>
void SetField(C* component, const std::string& name, const T& value) {
  FieldSetter<T> setter{name, value};
  component->Reflect(setter);
}

class WidgetsTest : public ::testing::Test {
 protected:
  // The updator is created after the reset, which would otherwise clear it away with the rest of
  // the world. The in-memory store gives each test empty preferences of its own.
  void SetUp() override {
    Engine::Log::SetStderr(false);
    App::InstallServices();
    World::Get().Reset();
    Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefs>());
    World::Get().CreateObject("MonoUpdator")->AddComponent<Core::MonoUpdator>();
  }
  void TearDown() override {
    World::Get().Reset();
    Engine::Prefs::SetStore(nullptr);
    Engine::Log::SetStderr(true);
  }
  // Steps the world by a fixed time instead of the clock, which lets a test name the frame on
  // which something has to happen.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) World::Get().RunFrame(kFrame);
  }
  static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = World::Get().CreateObject(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }
};

// --- UiFader -----------------------------------------------------------------

class UiFaderTest : public WidgetsTest {
 protected:
  // An active alpha of 0.8 instead of 1 makes the alpha checks fail for a fader that ignores the
  // field and goes to full opacity. `completed` keeps the reports in order, so a missing, extra or
  // wrong one shows.
  void SetUp() override {
    WidgetsTest::SetUp();
    panel = Make("Panel");
    group = panel->AddComponent<Engine::UI::CanvasGroup>();
    fader = panel->AddComponent<Core::UI::UiFader>();
    SetField(fader, "_activeFade", 0.8f);
    fader->OnComplete.Subscribe([this](bool state) { completed.push_back(state); });
  }
  GameObject* panel = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  Core::UI::UiFader* fader = nullptr;
  std::vector<bool> completed;
};

// State, alpha and interactability are checked straight after each call, with no frame between.
// The 20 frames at the end outlast a 0.15 s fade, so a late report would be caught.
TEST_F(UiFaderTest, AnInstantChangeSwitchesAtOnceAndRaisesNothing) {
  fader->SetActive(false, true);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_FALSE(group->interactable());
  fader->SetActive(true, true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
  EXPECT_TRUE(group->interactable());
  Frames(20);
  EXPECT_TRUE(completed.empty());
}

TEST_F(UiFaderTest, AShowFadesInToTheActiveAlphaThenReportsIt) {
  fader->SetActive(false, true);
  fader->SetActive(true, false);
  EXPECT_TRUE(panel->activeSelf()) << "shown before the fade";
  // Four frames are 0.067 s, inside the 0.15 s fade, so the alpha must lie strictly between its
  // two ends and no report may have come.
  Frames(4);
  EXPECT_GT(group->alpha(), 0);
  EXPECT_LT(group->alpha(), 0.8f);
  EXPECT_TRUE(completed.empty());
  Frames(6);  // 0.15 s in all
  EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
  EXPECT_EQ(completed, std::vector<bool>{true});
}

TEST_F(UiFaderTest, AHideDeactivatesOnlyAtTheEndOfTheFade) {
  fader->SetActive(true, true);
  fader->SetActive(false, false);
  // Input is cut off when the hide begins, while the panel itself stays active until the fade is
  // over.
  EXPECT_FALSE(group->interactable());
  // Eight frames are 0.133 s, just short of the end; the two after them bring the total to 0.167
  // s, just past it.
  Frames(8);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(completed.empty());
  Frames(2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_EQ(completed, std::vector<bool>{false});
}

TEST_F(UiFaderTest, ANewChangeReplacesARunningFadeWhoseReportNeverComes) {
  fader->SetActive(true, true);
  fader->SetActive(false, false);
  Frames(4);
  fader->SetActive(true, false);
  // Half a second is enough for both fades to finish, so a hide that was still running would add a
  // false to the list or deactivate the panel.
  Frames(30);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
  EXPECT_EQ(completed, std::vector<bool>{true});
}

// --- UiTimer -----------------------------------------------------------------

class UiTimerTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    GameObject* go = Make("BonusTimer");
    timer = go->AddComponent<Tarnwick::UiTimer>();
    label = Make("Label", go)->AddComponent<Engine::UI::Text>();
    // The label gets its own colour before the timer is first given a time, as this is the colour
    // it has to return to after the warning.
    label->SetColor(kOwn);
    SetField(timer, "_timeText", Engine::Ref<Engine::UI::Text>(label));
  }
  static constexpr Engine::Color kOwn{0.2f, 0.9f, 0.3f, 1};
  Tarnwick::UiTimer* timer = nullptr;
  Engine::UI::Text* label = nullptr;
};

TEST_F(UiTimerTest, TheLabelTurnsToTheWarningColourAtTheLowTimeAndBackAboveIt) {
  struct Case {
    int time;
    Engine::Color color;
  };
  // The limit is inclusive: 11 keeps the label's colour and 10 is already red. The last case goes
  // from 3 up to 11 to check the way back. No frame runs in between, so text and colour must
  // change within SetTime.
  const std::vector<Case> cases{{12, kOwn}, {11, kOwn}, {10, Engine::Color::red()}, {3, Engine::Color::red()},
                                {11, kOwn}};
  for (const Case& c : cases) {
    timer->SetTime(c.time);
    EXPECT_EQ(label->text(), std::to_string(c.time));
    EXPECT_EQ(label->color(), c.color) << "at " << c.time;
  }
}

// The pulse takes 18 frames, 0.3 s: the scale rises from 1 to 1.1 in the first nine and falls back
// to 1 in the next nine.
TEST_F(UiTimerTest, EachNewValuePulsesTheLabelAndTheValueShownChangesNothing) {
  timer->SetTime(20);
  Frames(9);  // 0.15 s: the top of the pulse
  EXPECT_NEAR(label->transform()->localScale().x, 1.1f, 1e-4f);
  Frames(9);
  EXPECT_NEAR(label->transform()->localScale().x, 1.0f, 1e-4f);

  // Foreign text makes a rewrite visible: if setting 20 a second time were not ignored, the label
  // would read "20" again. Four frames later a new pulse would be on its way up.
  label->SetText("changed elsewhere");
  timer->SetTime(20);
  Frames(4);
  EXPECT_EQ(label->text(), "changed elsewhere");
  EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f) << "no pulse";
}

// --- FillTimer ----------------------------------------------------------------

class FillTimerTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    GameObject* cameraObject = Make("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    // The tilt gives the camera a rotation other than the default, so the facing check cannot pass
    // for a ring that never turned.
    cameraObject->transform()->SetEulerAngles({30, 45, 0});
    GameObject* owner = Make("Camera Enemy");
    parent = Make("Timer", owner);
    ring = Make("Ring", parent)->AddComponent<Engine::SpriteRenderer>();
    number = Make("Number", parent)->AddComponent<Engine::UI::Text>();
    // The timer sits on the owner and not on the "Timer" child it shows and hides, so its own
    // object stays active while the ring is hidden.
    fill = owner->AddComponent<Tarnwick::FillTimer>();
    SetField(fill, "_parentTimer", Engine::Ref<GameObject>(parent));
    SetField(fill, "_fillTimer", Engine::Ref<Engine::SpriteRenderer>(ring));
    SetField(fill, "_textTimer", Engine::Ref<Engine::UI::Text>(number));
    Frames(1);  // the timer finds the camera when it starts
  }
  // The arc is in degrees and grows with the elapsed share of the time, from 0 at the start to 360
  // at the end.
  float Arc() { return ring->material()->GetFloat(Tarnwick::FillTimer::kArcProperty); }
  GameObject* parent = nullptr;
  Engine::SpriteRenderer* ring = nullptr;
  Engine::UI::Text* number = nullptr;
  Tarnwick::FillTimer* fill = nullptr;
};

TEST_F(FillTimerTest, TheRingClosesAndTheNumberCountsWholeSecondsToGo) {
  int completions = 0;
  fill->StartTimer(3, [&] { ++completions; });
  EXPECT_TRUE(parent->activeSelf());
  // After 0.5 s of 3 the arc is 360 * 0.5 / 3 = 60, and the 2.5 s left are rounded up to "3".
  Frames(30);  // 2.5 s left
  EXPECT_EQ(number->text(), "3");
  EXPECT_NEAR(Arc(), 60, 0.5f);
  EXPECT_NEAR(Engine::Quaternion::Angle(parent->transform()->rotation(),
                                        Engine::Camera::main()->transform()->rotation()),
              0, 0.01f)
      << "faces the camera";
  // Now 162 frames, 2.7 s, have passed: the arc is 360 * 2.7 / 3 = 324, and the 0.3 s left still
  // show as "1", not "0".
  Frames(132);  // 0.3 s left
  EXPECT_EQ(number->text(), "1");
  EXPECT_NEAR(Arc(), 324, 0.5f);
  EXPECT_EQ(completions, 0);
  Frames(19);  // the countdown sums float frame times: one frame of slack
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_FALSE(fill->IsRunning());
}

TEST_F(FillTimerTest, TheCountRunsOnScaledTime) {
  int completions = 0;
  // At half speed a frame counts for 1/120 s, so the one-second timer needs 120 frames: 90 reach
  // only 0.75 s, and 121 are past the end.
  Engine::Time::timeScale = 0.5f;
  fill->StartTimer(1, [&] { ++completions; });
  Frames(90);
  EXPECT_EQ(completions, 0);
  Frames(31);
  // The scale is a static that outlives the test, so it goes back to normal here.
  Engine::Time::timeScale = 1;
  EXPECT_EQ(completions, 1);
}

TEST_F(FillTimerTest, ARestartCountsTheNewTimeAndNeverCallsTheOldCallback) {
  std::vector<std::string> calls;
  fill->StartTimer(1, [&] { calls.push_back("old"); });
  Frames(30);
  fill->StartTimer(2, [&] { calls.push_back("new"); });
  // The first run would have ended 30 frames after the restart. These 100 frames, 1.67 s, go well
  // past that point but not to the new end at 120.
  Frames(100);
  EXPECT_TRUE(calls.empty()) << "2 s from the restart, not 1 s from the first start";
  Frames(25);
  EXPECT_EQ(calls, std::vector<std::string>{"new"});
}

// The callback runs while the first run is completing. A timer that hid its ring or cleared its
// running state after the callback would undo the restart made inside it.
TEST_F(FillTimerTest, ARestartFromTheCompletionCallbackIsShownAndCompletes) {
  std::vector<std::string> calls;
  fill->StartTimer(0.5f, [&] {
    calls.push_back("first");
    fill->StartTimer(1, [&] { calls.push_back("second"); });
  });
  Frames(31);
  ASSERT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_TRUE(parent->activeSelf()) << "the restarted ring is on screen";
  EXPECT_TRUE(fill->IsRunning());
  Frames(30);  // 0.5 s of the second run left
  EXPECT_EQ(number->text(), "1");
  // One frame of a one-second run is 6 degrees. The tolerance allows for the first run having
  // ended a frame earlier or later.
  EXPECT_NEAR(Arc(), 180, 6);
  EXPECT_TRUE(parent->activeSelf());
  Frames(31);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(parent->activeSelf());
}

TEST_F(FillTimerTest, AStoppedTimerHidesAndNeverCompletes) {
  int completions = 0;
  fill->StartTimer(0.5f, [&] { ++completions; });
  Frames(10);
  fill->StopTimer();
  EXPECT_FALSE(parent->activeSelf());
  // Without the stop the timer would have ended 20 frames from here, so 60 are enough to show a
  // callback that still comes.
  Frames(60);
  EXPECT_EQ(completions, 0);
}

// --- MoveOutButton ---------------------------------------------------------------

TEST_F(WidgetsTest, AMoveOutPanelSlidesOutOnItsButtonAndBackWhenTold) {
  GameObject* panel = Make("Settings");
  auto* rect = panel->AddComponent<Engine::UI::RectTransform>();
  rect->SetAnchoredPosition({40, -60});
  auto* button = Make("Open", panel)->AddComponent<Engine::UI::Button>();
  auto* move = panel->AddComponent<Tarnwick::MoveOutButton>();
  SetField(move, "_button", Engine::Ref<Engine::UI::Button>(button));
  // The field is an offset from the panel's resting position, not a target: (40, -60) plus (0,
  // -200) gives (40, -260).
  SetField(move, "_moveOutOn", Engine::Vector2{0, -200});
  // A frame runs before the first click so that the components have started by then.
  Frames(1);

  button->onClick.Invoke();
  EXPECT_TRUE(move->IsOut());
  Frames(9);  // 0.15 s
  EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{40, -260}));
  button->onClick.Invoke();
  Frames(4);
  EXPECT_GT(rect->anchoredPosition().y, -260);
  // The panel is already on its way back when told to go back. It has to end exactly at its
  // resting place, so the target cannot be worked out from where the panel stands in mid-slide.
  move->Move(false);  // replaces the running slide
  Frames(9);
  EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{40, -60}));
  EXPECT_FALSE(move->IsOut());
}

// --- ToggleButton and the settings switches -------------------------------------------

class ToggleTest : public WidgetsTest {
 protected:
  // Works for a component that has the four fields set below. `button` and `icon` point at the
  // switch made last, so a test that makes a second one presses that one.
  template <class T>
  T* MakeSwitch() {
    GameObject* go = Make("Switch");
    button = go->AddComponent<Engine::UI::Button>();
    icon = go->AddComponent<Engine::UI::Image>();
    auto* toggle = go->AddComponent<T>();
    SetField(toggle, "_button", Engine::Ref<Engine::UI::Button>(button));
    SetField(toggle, "_icon", Engine::Ref<Engine::UI::Image>(icon));
    SetField(toggle, "_state0", Engine::Ref<Engine::Sprite>(&off));
    SetField(toggle, "_state1", Engine::Ref<Engine::Sprite>(&on));
    return toggle;
  }
  // The sprites are told apart by address alone. They belong to the fixture, which is destroyed
  // only after TearDown has emptied the world that refers to them.
  Engine::Sprite off, on;
  Engine::UI::Button* button = nullptr;
  Engine::UI::Image* icon = nullptr;
};

TEST_F(ToggleTest, TheButtonFlipsTheStateAndEachAppliedStateIsReportedAndShown) {
  auto* toggle = MakeSwitch<Tarnwick::ToggleButton>();
  std::vector<bool> reported;
  toggle->OnStateChanged.Subscribe([&](bool state) {
    reported.push_back(state);
    // Subscribers hear of a change after it is made, so reading the switch from the callback gives
    // the new state.
    EXPECT_EQ(toggle->IsActive(), state);
  });
  Frames(1);
  button->onClick.Invoke();
  EXPECT_TRUE(toggle->IsActive());
  EXPECT_EQ(icon->sprite(), &on);
  button->onClick.Invoke();
  EXPECT_EQ(icon->sprite(), &off);
  // The switch is already off, yet applying the same state is reported once more, hence the second
  // false in the list.
  toggle->SetIsActive(false);
  EXPECT_EQ(reported, (std::vector<bool>{true, false, false}));
}

TEST_F(ToggleTest, TheSoundSwitchSnapsTheStoredVolumeAndStoresEachFlip) {
  struct Case {
    float stored;
    bool isOn;
    float after;
  };
  // Exactly 0.5 counts as off, while 0.6 is on. Starting the switch also writes the snapped volume
  // back: a stored 0.6 becomes 1, and the click then makes it 0.
  for (const Case& c : std::vector<Case>{{0.4f, false, 0}, {0.6f, true, 1}, {0.5f, false, 0}, {1, true, 1}}) {
    World::Get().Reset();
    World::Get().CreateObject("MonoUpdator")->AddComponent<Core::MonoUpdator>();
    // The volume is stored before the switch is made, because the switch takes its state from it
    // when it starts.
    Core::AudioManager::SetSoundVolume(c.stored);
    auto* sound = MakeSwitch<Tarnwick::AudioSettings>();
    Frames(1);
    EXPECT_EQ(sound->IsActive(), c.isOn) << "stored " << c.stored;
    EXPECT_EQ(Core::AudioManager::SoundVolume(), c.after) << "stored " << c.stored;
    EXPECT_EQ(icon->sprite(), c.isOn ? &on : &off);
    button->onClick.Invoke();
    EXPECT_EQ(Core::AudioManager::SoundVolume(), c.isOn ? 0 : 1) << "stored " << c.stored;
  }
}

TEST_F(ToggleTest, TheVibrationSwitchIsOnByDefaultAndStoresEachFlip) {
  auto* haptic = MakeSwitch<Tarnwick::HapticSettings>();
  Frames(1);
  EXPECT_TRUE(haptic->IsActive());
  button->onClick.Invoke();
  EXPECT_FALSE(Core::PrefsContainer::IsUseHaptic());

  // The reset removes the objects but leaves the preferences store in place, so the second switch
  // finds the false stored by the first.
  World::Get().Reset();  // the next session reads it back
  auto* again = MakeSwitch<Tarnwick::HapticSettings>();
  Frames(1);
  EXPECT_FALSE(again->IsActive());
  button->onClick.Invoke();
  EXPECT_TRUE(Core::PrefsContainer::IsUseHaptic());
}

// --- ProgressBar, FadeScreen, BloodScreen ------------------------------------------

TEST_F(WidgetsTest, AProgressBarFillsAtOnceOrOverAThirdOfASecond) {
  GameObject* go = Make("Progress");
  auto* image = Make("Fill", go)->AddComponent<Engine::UI::Image>();
  auto* bar = go->AddComponent<Tarnwick::ProgressBar>();
  SetField(bar, "_fill", Engine::Ref<Engine::UI::Image>(image));
  // The instant fill is readable in the same call, without a frame. The slow one is halfway
  // through at 9 frames and has arrived by 18, which is 0.3 s.
  bar->SetFill(0.25f, true);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.25f);
  bar->SetFill(0.75f, false);
  Frames(9);
  EXPECT_GT(bar->Fill(), 0.25f);
  EXPECT_LT(bar->Fill(), 0.75f);
  Frames(9);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.75f);
}

class ScreenTest : public WidgetsTest {
 protected:
  // The screen starts out active with its canvas group wired in; tests that need it hidden first
  // do that themselves.
  template <class T>
  T* MakeScreen(const std::string& name) {
    screenObject = Make(name);
    group = screenObject->AddComponent<Engine::UI::CanvasGroup>();
    auto* screen = screenObject->AddComponent<T>();
    SetField(screen, "_canvasGroup", Engine::Ref<Engine::UI::CanvasGroup>(group));
    return screen;
  }
  GameObject* screenObject = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
};

TEST_F(ScreenTest, AFadeInShowsAtOnceAndCallsBackAfterItsTime) {
  auto* fade = MakeScreen<Tarnwick::FadeScreen>("Fade");
  // A duration of zero takes effect inside the call, so the screen is hidden without a frame being
  // run.
  fade->Fade(false, 0);
  EXPECT_FALSE(screenObject->activeSelf());
  int calls = 0;
  fade->Fade(true, 0.2f, [&] { ++calls; });
  EXPECT_TRUE(screenObject->activeSelf());
  // The fade of 0.2 s is 12 frames long: after 11 it is still short of full opacity, and the
  // twelfth both completes it and calls back.
  Frames(11);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(group->alpha(), 1);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(group->alpha(), 1);
}

TEST_F(ScreenTest, AFadeOutHidesTheScreenBeforeItsCallback) {
  auto* fade = MakeScreen<Tarnwick::FadeScreen>("Fade");
  fade->Fade(true, 0);
  bool wasHidden = false;
  // The screen's state is recorded inside the callback, since a look at it after the frames could
  // not tell which of the two came first.
  fade->Fade(false, 0.2f, [&] { wasHidden = !screenObject->activeSelf(); });
  Frames(12);
  EXPECT_TRUE(wasHidden);
}

TEST_F(ScreenTest, ABloodFlashFadesInStaysFadesOutAndHides) {
  auto* blood = MakeScreen<Tarnwick::BloodScreen>("Blood");
  blood->Hide();
  // The first argument is the length of each fade and the second the time held between them: 12 +
  // 120 + 12 = 144 frames in all.
  blood->Show(0.2f, 2);
  EXPECT_TRUE(screenObject->activeSelf());
  Frames(6);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
  // This is frame 132, the end of the hold. Six more are half of the fade out, and the last seven
  // end on frame 145, one past the finish.
  Frames(6 + 120);
  EXPECT_NEAR(group->alpha(), 1, 1e-5f) << "held on screen";
  Frames(6);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
  EXPECT_TRUE(screenObject->activeSelf());
  Frames(7);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_FALSE(screenObject->activeSelf());
}

TEST_F(ScreenTest, ASecondBloodFlashRestartsFromTheCurrentOpacity) {
  auto* blood = MakeScreen<Tarnwick::BloodScreen>("Blood");
  blood->Hide();
  blood->Show(0.2f, 2);
  Frames(12 + 120 + 6);  // half way out
  blood->Show(0.2f, 0.5f);
  // The new fade in takes its full 12 frames although it starts at 0.5, so its middle is 0.5 + 0.5
  // / 2 = 0.75. The first flash would have ended on this very frame with the screen hidden.
  Frames(6);
  EXPECT_NEAR(group->alpha(), 0.75f, 1e-3f) << "from 0.5 towards 1";
  // What remains of the second flash: 6 frames of fade in, 30 of hold for its 0.5 s, and 12 of
  // fade out.
  Frames(6 + 30 + 12);
  EXPECT_FALSE(screenObject->activeSelf());
}

TEST_F(ScreenTest, HidingTheBloodStopsTheFlash) {
  auto* blood = MakeScreen<Tarnwick::BloodScreen>("Blood");
  blood->Show(0.2f, 2);
  Frames(6);
  blood->Hide();
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_FALSE(screenObject->activeSelf());
  // The object is switched on again by hand so that a flash that was only paused by the hiding
  // could go on and raise the alpha.
  screenObject->SetActive(true);
  Frames(30);
  EXPECT_EQ(group->alpha(), 0);
}

// --- LoadingIndicator -----------------------------------------------------------------

TEST_F(WidgetsTest, TheLoadingTextStepsThroughItsTextsAndStartsOver) {
  GameObject* go = Make("Loading");
  go->SetActive(false);  // the fields are set before it wakes, as content does
  auto* text = go->AddComponent<Engine::UI::Text>();
  auto* loading = go->AddComponent<Tarnwick::LoadingIndicator>();
  SetField(loading, "_text", Engine::Ref<Engine::UI::Text>(text));
  SetField(loading, "_loadingTexts", std::vector<std::string>{"a", "b", "c"});
  SetField(loading, "_delayChangeTexts", 0.1f);
  go->SetActive(true);
  std::vector<std::string> seen;
  // Each text stays for 0.1 s, 6 frames, so 45 frames show the first one and seven changes. The
  // run stops halfway through the eighth text, where a frame of rounding does not alter the list.
  for (int i = 0; i < 45; ++i) {
    Frames(1);
    // A text is noted only when it differs from the last one noted, so the list holds the steps
    // and not the frames.
    if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "b"}));
}

}  // namespace
