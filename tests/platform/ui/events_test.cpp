/*
 * Feeds pointer input to small canvases and checks who reacts: hit testing, bubbling, clicks,
 * drags, button tints and whether the pointer counts as over the UI. Tests build elements on the
 * fixture's canvas, drive the pointer with Tap, ClickAt or Input calls followed by Frame(), then
 * read a click counter, a button's state or a Recorder's log. A Frame() has to come between an
 * Input call and the check of its result. Positions are in screen units, with the middle at (270,
 * 480) and y growing upwards.
 */
#include "tests/platform/ui/ui_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace UiTestSupport {
namespace {

// Writes down every pointer event it gets, as "Name:event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  TW_REFLECT(Recorder, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    // Only the base's fields are visited, so a visitor does not get to see log or dragged.
    Behaviour::Reflect(v);
  }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
  void OnDrag(const PointerEventData& e) override {
    Note("drag");
    dragged += e.delta;
  }
  void OnEndDrag(const PointerEventData&) override { Note("end"); }

  // Owned by the test, which has to keep the vector alive while events can arrive. Null means
  // nothing is written down.
  std::vector<std::string>* log = nullptr;
  // Sum of the OnDrag deltas. It grows even without a log.
  Vector2 dragged;

 private:
  void Note(const char* what) {
    if (log) log->push_back(gameObject()->name() + ":" + what);
  }
};

// Gives each test a canvas of its own. A test that resets the world has to make it anew.
class EventsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  Canvas* canvas = nullptr;
};

TEST_F(EventsTest, OverlappingButtonsTheClickReachesOnlyWhatIsOnTop) {
  struct Case {
    const char* what;
    std::function<void(Button* top)> setUp;
    int bottomClicks;
    int topClicks;
  };
  // The counts tell three outcomes apart: 0 and 1 means the top button clicks, 0 and 0 means it
  // swallows the touch without clicking, 1 and 0 means the touch falls through to the bottom one.
  const Case cases[] = {
      {"the later sibling is on top", [](Button*) {}, 0, 1},
      {"a group that is not interactable passes nothing",
       [](Button* top) { top->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0, 0},
      {"a non-interactable button passes nothing", [](Button* top) { top->SetInteractable(false); }, 0, 0},
      {"a group that blocks no raycasts lets the touch through",
       [](Button* top) { top->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 1, 0},
      {"an image that is no raycast target lets it through",
       [](Button* top) { top->GetComponent<Image>()->SetRaycastTarget(false); }, 1, 0},
      {"a disabled image lets it through", [](Button* top) { top->GetComponent<Image>()->SetEnabled(false); }, 1, 0},
      {"an inactive button lets it through", [](Button* top) { top->gameObject()->SetActive(false); }, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the case without the previous buttons. The canvas from SetUp goes with the old world,
    // so the member is replaced before anything is parented to it.
    World::Get().Reset();
    canvas = MakeCanvas();
    int bottomClicks = 0, topClicks = 0;
    // This button spans x 170 to 370 and the other one 220 to 420. The tap at x 290 lies in both,
    // so only the stacking and the case's change decide who gets it.
    MakeButton("Bottom", canvas->transform(), {0, 0}, {200, 200}, bottomClicks);
    Button* top = MakeButton("Top", canvas->transform(), {50, 0}, {200, 200}, topClicks);
    c.setUp(top);
    Tap({290, 480});
    EXPECT_EQ(c.bottomClicks, bottomClicks);
    EXPECT_EQ(c.topClicks, topClicks);
  }
}

TEST_F(EventsTest, HigherSortingOrderIsOnTopWhateverTheCreationOrder) {
  Canvas* front = MakeCanvas("Front", 10);
  int backClicks = 0, frontClicks = 0;
  // The front button is created first, so the order of the buttons alone would favour the back
  // one.
  MakeButton("FrontButton", front->transform(), {0, 0}, {100, 100}, frontClicks);
  MakeButton("BackButton", canvas->transform(), {0, 0}, {100, 100}, backClicks);
  Tap({270, 480});
  EXPECT_EQ(1, frontClicks);
  EXPECT_EQ(0, backClicks);
}

TEST_F(EventsTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
  int leftClicks = 0, rightClicks = 0;
  // The buttons span x 120 to 220 and 320 to 420, so the release at x 370 is well outside the
  // pressed one.
  Button* left = MakeButton("Left", canvas->transform(), {-100, 0}, {100, 100}, leftClicks);
  Button* right = MakeButton("Right", canvas->transform(), {100, 0}, {100, 100}, rightClicks);
  Tap(CentreOf(left), CentreOf(right));
  EXPECT_EQ(0, leftClicks);
  EXPECT_EQ(0, rightClicks);
  // The press still ended: the left button is no longer shown pressed.
  EXPECT_EQ(SelectionState::Normal, left->state());
}

TEST_F(EventsTest, AnInactiveButtonReceivesNothing) {
  int clicks = 0;
  Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {100, 100}, clicks);
  // Taken while the button is still active, so that the tap lands where it used to be.
  const Vector2 at = CentreOf(button);
  std::vector<std::string> log;
  Recorder* recorder = button->gameObject()->AddComponent<Recorder>();
  recorder->log = &log;
  button->gameObject()->SetActive(false);
  Tap(at);
  EXPECT_EQ(0, clicks);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(ClickAt(at));
}

TEST_F(EventsTest, EventsBubbleFromALabelToItsButton) {
  int clicks = 0;
  Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {200, 80}, clicks);
  Text* label = MakeElement("Label", button->transform(), {0, 0}, {180, 60})->gameObject()->AddComponent<Text>();
  label->SetText("PLAY");
  // The label itself must be the hit. If the ray found the button, the click below would pass
  // without any bubbling.
  ASSERT_EQ(label->gameObject(), Raycast(CentreOf(label)));
  Tap(CentreOf(label));
  EXPECT_EQ(1, clicks);
}

TEST_F(EventsTest, APressTintsTheButtonUntilItIsReleased) {
  int clicks = 0;
  Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {100, 100}, clicks);
  const Image* image = button->GetComponent<Image>();
  Input::PointerDown(CentreOf(button));
  Frame();
  EXPECT_EQ(SelectionState::Pressed, button->state());
  EXPECT_EQ(button->colors().pressedColor, image->tint());
  Input::PointerUp(CentreOf(button));
  Frame();
  EXPECT_EQ(button->colors().normalColor, image->tint());
  // The group is added once the press is over, so the disabled colour replaces the normal one
  // rather than the pressed one.
  button->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
  Frame();
  EXPECT_EQ(button->colors().disabledColor, image->tint());
}

TEST_F(EventsTest, DragBeyondTheThresholdIsADragNotAClick) {
  std::vector<std::string> log;
  Recorder* pad = MakeImage("Pad", canvas->transform(), {0, 0}, {300, 300})->gameObject()->AddComponent<Recorder>();
  pad->log = &log;
  const Vector2 start = CentreOf(pad);
  Input::PointerDown(start);
  Frame();
  Input::PointerMove(start + Vector2{4, 0});  // within the threshold: still a press
  Frame();
  // This move passes the threshold, so the drag begins here and its first drag event follows the
  // begin.
  Input::PointerMove(start + Vector2{30, 10});
  Frame();
  Input::PointerMove(start + Vector2{50, -20});
  Frame();
  Input::PointerUp(start + Vector2{50, -20});
  Frame();
  // The up comes before the end, and no click follows although the pad is still under the finger.
  const std::vector<std::string> expected{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:end"};
  EXPECT_EQ(expected, log);
  // The 4 units moved before the drag began are left out: the later moves of (26, 10) and (20,
  // -30) add up to (46, -20).
  EXPECT_EQ(Vector2(46, -20), pad->dragged);  // from where the drag began
}

TEST_F(EventsTest, AMoveWithinTheThresholdStillClicks) {
  std::vector<std::string> log;
  Recorder* pad = MakeImage("Pad", canvas->transform(), {0, 0}, {300, 300})->gameObject()->AddComponent<Recorder>();
  pad->log = &log;
  // Six units each way is a distance of about 8.5, which must still count as a press.
  Tap(CentreOf(pad), CentreOf(pad) + Vector2{6, 6});
  const std::vector<std::string> expected{"Pad:down", "Pad:up", "Pad:click"};
  EXPECT_EQ(expected, log);
}

TEST_F(EventsTest, DraggingAListUnderAButtonReleasesTheButton) {
  std::vector<std::string> log;
  Recorder* list = MakeImage("List", canvas->transform(), {0, 0}, {400, 400})->gameObject()->AddComponent<Recorder>();
  list->log = &log;
  int clicks = 0;
  Button* item = MakeButton("Item", list->transform(), {0, 0}, {300, 80}, clicks);
  Input::PointerDown(CentreOf(item));
  Frame();
  EXPECT_EQ(SelectionState::Pressed, item->state());
  // 60 up is beyond the item's half height of 40 but well inside the list, whose half height is
  // 200.
  Input::PointerMove(CentreOf(item) + Vector2{0, 60});
  Frame();
  // Checked while the finger is still down: the press on the button ends without waiting for the
  // release.
  EXPECT_EQ(SelectionState::Normal, item->state());
  Input::PointerUp(CentreOf(item) + Vector2{0, 60});
  Frame();
  EXPECT_EQ(0, clicks);
  // The list handles down and up as well, yet gets neither: the press belongs to the button, and
  // only the drag goes to the list.
  const std::vector<std::string> expected{"List:begin", "List:drag", "List:end"};
  EXPECT_EQ(expected, log);
}

TEST_F(EventsTest, ClickAtUsesTheSameRulesAsAFinger) {
  int clicks = 0;
  Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {100, 100}, clicks);
  // The click is complete when ClickAt returns, so no Frame() is needed before the counter is
  // read. The result tells whether the click was taken.
  EXPECT_TRUE(ClickAt(CentreOf(button)));
  EXPECT_EQ(1, clicks);
  EXPECT_FALSE(ClickAt({5, 5}));
  button->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_FALSE(ClickAt(CentreOf(button)));
  EXPECT_EQ(1, clicks);
}

TEST_F(EventsTest, TheRunnerClicksByPathThroughInput) {
  int clicks = 0;
  GameObject* menu = World::Get().CreateObject("Menu", canvas->transform());
  menu->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
  MakeButton("Play", menu->transform(), {0, 120}, {200, 80}, clicks);
  GameObject* found = World::Get().FindByPath("Canvas/Menu/Play");
  ASSERT_NE(nullptr, found);
  const std::optional<Vector2> at = ScreenCenterOf(found->GetComponent<RectTransform>());
  ASSERT_TRUE(at.has_value());
  // The menu is centred on (270, 480) and the button sits 120 above its middle.
  EXPECT_EQ(Vector2(270, 600), *at);
  Tap(*at);
  EXPECT_EQ(1, clicks);
}

// Reads the pointer in Update as game code does.
class TapReader : public Behaviour {
  TW_REFLECT(TapReader, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }
  void Update() override {
    // Written only in a frame with a release, so the value stays until the next one.
    if (Input::GetMouseButtonUp(0)) releasedOverUi = EventSystem::current().IsPointerOverUI();
  }
  bool releasedOverUi = false;
};

TEST_F(EventsTest, PointerOverUiIsDecidedBeforeTheClickClosesThePage) {
  TapReader* reader = World::Get().CreateObject("Game")->AddComponent<TapReader>();
  GameObject* page = World::Get().CreateObject("Page", canvas->transform());
  page->AddComponent<RectTransform>()->SetSizeDelta({540, 960});
  int clicks = 0;
  Button* close = MakeButton("Close", page->transform(), {0, 0}, {100, 100}, clicks);
  // Runs besides the counting handler, which still has to reach 1. The page is deactivated and not
  // destroyed, so it can still be asked for activeSelf() below.
  close->onClick += [page] { page->SetActive(false); };
  Tap(CentreOf(close));
  EXPECT_EQ(1, clicks);
  EXPECT_FALSE(page->activeSelf());
  // Had the click been handled before Update asked, the page would already be gone and the answer
  // would be false.
  EXPECT_TRUE(reader->releasedOverUi);
  // With the page gone the same spot is the game's.
  Tap({270, 480});
  // The second release overwrites the earlier true, so a false here also shows that the reader ran
  // again.
  EXPECT_FALSE(reader->releasedOverUi);
}

TEST_F(EventsTest, PointerOverUiOnlyWhileTouching) {
  MakeImage("Panel", canvas->transform(), {0, 0}, {540, 960});
  Input::PointerMove({100, 100});
  Frame();
  // Hovering over the panel without a touch does not count.
  EXPECT_FALSE(EventSystem::current().IsPointerOverUI());
  Input::PointerDown({100, 100});
  Frame();
  EXPECT_TRUE(EventSystem::current().IsPointerOverUI());
  Frame();
  EXPECT_TRUE(EventSystem::current().IsPointerOverUI());
  Input::PointerUp({100, 100});
  Frame();
  // The frame of the release still counts, so code that reacts to the button going up gets the
  // right answer. One frame later it is over.
  EXPECT_TRUE(EventSystem::current().IsPointerOverUI());
  Frame();
  EXPECT_FALSE(EventSystem::current().IsPointerOverUI());
}

TEST_F(EventsTest, RotatedElementsAreHitWithinTheirShape) {
  Image* diamond = MakeImage("Diamond", canvas->transform(), {0, 0}, {100, 100});
  // Turned by 45 degrees, the square covers the points with |x| + |y| up to 70.7 about its centre:
  // (0, 65) is in, (45, 45) adds up to 90 and is out.
  diamond->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
  Frame();
  EXPECT_EQ(diamond->gameObject(), Raycast({270, 480 + 65}));  // inside the tip (reach 70.7)
  EXPECT_EQ(nullptr, Raycast({270 + 45, 480 + 45}));         // inside the unrotated square only
}

TEST_F(EventsTest, AHandlerThatDestroysItsObjectEndsThePressQuietly) {
  int clicks = 0;
  Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {100, 100}, clicks);
  const Vector2 at = CentreOf(button);
  Input::PointerDown(at);
  Frame();
  // The button goes away between press and release, so the release finds no target. Its position
  // was saved earlier because the pointer is not used after this.
  World::Get().Destroy(button->gameObject());
  Frame();
  Input::PointerUp(at);
  Frame();
  EXPECT_EQ(0, clicks);
  EXPECT_EQ(nullptr, Raycast(at));
}

}  // namespace
}  // namespace UiTestSupport
