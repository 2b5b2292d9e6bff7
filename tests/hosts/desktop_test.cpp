// The desktop host: its input, text, advertisement and sound parts on their
// own, and the whole window run under a virtual display, judged by the
// pictures it writes.
#include "hosts/desktop/font_atlas.h"
#include "hosts/desktop/mesh_parts.h"
#include "hosts/desktop/openal_backend.h"
#include "hosts/desktop/placeholder_ads.h"
#include "hosts/desktop/sdl_input.h"
#include "hosts/desktop/text_layout.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "platform/sdk/sdk.h"
#include "tests/platform/audio/wav_bytes.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

namespace fs = std::filesystem;
using Engine::Color;
using Engine::Vector2;

namespace {

// A folder of its own for each test, gone afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = Tests::TestFolder("tw-desktop");
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << text;
  }
  fs::path dir;
};

}  // namespace

// --- input ------------------------------------------------------------------------

TEST(DesktopKeys, KeysGoByTheEngineNames) {
  // The last two cases are keys that have no engine name: for them KeyName gives an empty string,
  // not SDL's own name for the key.
  const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
      {SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_a, "A"},   {SDLK_z, "Z"},
      {SDLK_0, "0"},           {SDLK_9, "9"},         {SDLK_F1, "F1"},         {SDLK_F12, "F12"}, {SDLK_LEFT, "Left"},
      {SDLK_LSHIFT, ""},       {SDLK_KP_5, ""}};
  for (const auto& [key, name] : cases) EXPECT_EQ(Desktop::KeyName(key), name) << SDL_GetKeyName(key);
}

// Feeds made-up SDL events to an SdlInput and reads the outcome from the static Engine::Input. The
// tests keep one order: Handle the events, call BeginFrame, then ask, since presses and releases
// are looked at as changes belonging to the frame just begun.
class DesktopInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Engine::Input is shared by the whole process, so a button or key still held from an earlier
    // test would otherwise show up here. TearDown resets it again for the tests that follow.
    Engine::Input::Reset();
    // A window of 100 x 200 points drawing 200 x 400 pixels, as on a dense screen.
    input.SetSizes({100, 200}, {200, 400});
  }
  void TearDown() override { Engine::Input::Reset(); }
  // SDL_Event is a union, so only the member that fits the type may be filled in. The position is
  // in window points counted from the top left, as SDL reports it.
  static SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // The repeat flag is what tells a held key's further KEYDOWN events from its first one.
  static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  Desktop::SdlInput input;
};

TEST_F(DesktopInput, TheLeftButtonIsTheFingerInPixelsFromTheBottomLeft) {
  // Two pixels go to a point here, and half a point is added to reach its centre: x is (10 + 0.5)
  // x 2 = 21, and y is 400 - (20 + 0.5) x 2 = 359.
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  Engine::Input::BeginFrame();
  EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
  EXPECT_EQ(Engine::Input::touchCount(), 1);
  // The point's pixel centre, with y counted up from the bottom.
  EXPECT_EQ(Engine::Input::mousePosition(), Vector2(21, 359));

  // The move and the release fall into the same frame, which must show both the button going up
  // and the last position: (50 + 0.5) x 2 = 101 across and 400 - 0.5 x 2 = 399 up, the topmost row
  // of pixels.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 50;
  move.motion.y = 0;
  input.Handle(move);
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 0));
  Engine::Input::BeginFrame();
  EXPECT_TRUE(Engine::Input::GetMouseButtonUp(0));
  EXPECT_EQ(Engine::Input::mousePosition(), Vector2(101, 399));
}

TEST_F(DesktopInput, TheRightAndMiddleButtonsAreButtonsOneAndTwo) {
  // SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and
  // middle as 2, so the numbers cannot simply be passed on less one.
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1));
  Engine::Input::BeginFrame();
  EXPECT_FALSE(Engine::Input::GetMouseButton(0));
  EXPECT_TRUE(Engine::Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Engine::Input::GetMouseButtonDown(2));
  EXPECT_EQ(Engine::Input::touchCount(), 0) << "only the left button is a finger";
}

TEST_F(DesktopInput, KeyRepeatsAreNoNewPresses) {
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  Engine::Input::BeginFrame();
  EXPECT_TRUE(Engine::Input::GetKeyDown("Space"));
  // The key is still down when the repeat comes, so the new frame must report it as held but not
  // as freshly pressed. Game code that acts on GetKeyDown would otherwise fire again at the
  // keyboard's repeat rate.
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE, true));
  Engine::Input::BeginFrame();
  EXPECT_FALSE(Engine::Input::GetKeyDown("Space"));
  EXPECT_TRUE(Engine::Input::GetKey("Space"));
  input.Handle(Key(SDL_KEYUP, SDLK_SPACE));
  Engine::Input::BeginFrame();
  EXPECT_TRUE(Engine::Input::GetKeyUp("Space"));
}

// Once the window has lost the focus, the real releases may go to another window. The host
// therefore has to produce them itself, or a button or key would stay held for good.
TEST_F(DesktopInput, LosingTheFocusLetsGoOfWhatIsHeld) {
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
  input.Handle(Key(SDL_KEYDOWN, SDLK_w));
  Engine::Input::BeginFrame();
  // Focus changes come as a general window event whose kind sits in a second field, so both the
  // type and window.event must be set.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.Handle(focus);
  Engine::Input::BeginFrame();
  EXPECT_TRUE(Engine::Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Engine::Input::GetKeyUp("W"));
  // A release that arrives afterwards is not a second one.
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
  // The button already went up with the focus, so this frame must not report another release,
  // which a game could take for a second tap.
  Engine::Input::BeginFrame();
  EXPECT_FALSE(Engine::Input::GetMouseButtonUp(0));
}

// --- text --------------------------------------------------------------------------

TEST(DesktopText, Utf8DecodesAndMalformedBytesReadAsReplacements) {
  // The decoder gives one replacement for a byte it cannot use and then goes on with the next
  // byte. E5 85 opens a three-byte character that never ends, so both of its bytes are replaced.
  // In the last case only C3 is lost: the bracket after it is no continuation byte and must
  // survive as itself.
  const std::vector<std::pair<std::string, std::u32string>> cases = {
      {"Level 1", U"Level 1"},
      {"关卡 {0}", U"关卡 {0}"},
      {"\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
      {"\xFF", U"\uFFFD"},
      {"\xE5\x85", U"\uFFFD\uFFFD"},  // cut short
      {"a\xC3(b", U"a\uFFFD(b"},       // a lead byte without its follower
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(Desktop::DecodeUtf8(bytes), expected) << bytes;
}

// A strip of triangles, one a step wide at each of `xs`, on the ground.
struct Strip {
  std::vector<Engine::Vector3> positions;
  std::vector<uint32_t> indices;
  explicit Strip(std::initializer_list<float> xs) {
    for (const float x : xs) {
      const auto base = uint32_t(positions.size());
      positions.insert(positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 0, 1}});
      indices.insert(indices.end(), {base, base + 1, base + 2});
    }
  }
  // The triangles as sets of corners, whatever their order in the list.
  std::multiset<std::tuple<uint32_t, uint32_t, uint32_t>> triangles() const {
    std::multiset<std::tuple<uint32_t, uint32_t, uint32_t>> out;
    for (size_t i = 0; i < indices.size(); i += 3) out.insert({indices[i], indices[i + 1], indices[i + 2]});
    return out;
  }
};

TEST(DesktopMeshParts, TrianglesAreGroupedByWhereTheyLieAndNoneIsLostOrBent) {
  struct Case {
    const char* what;
    Strip strip;
    std::vector<std::pair<float, float>> partsFromTo;  // along x, in index order
  };
  const Case cases[] = {
      {"a mesh within one cell stays whole", Strip{0, 3, 6}, {{0, 7}}},
      {"far pieces made in turn come apart", Strip{0, 40, 2, 42}, {{0, 3}, {40, 43}}},
      {"the cells come in a fixed order", Strip{40, 0}, {{0, 1}, {40, 41}}},
  };
  for (const Case& c : cases) {
    Strip strip = c.strip;
    const auto before = strip.triangles();
    std::vector<Desktop::MeshPart> parts;
    Desktop::SplitIntoParts(strip.positions, strip.indices, parts);
    EXPECT_EQ(strip.triangles(), before) << c.what;
    ASSERT_EQ(parts.size(), c.partsFromTo.size()) << c.what;
    uint32_t next = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].first, next) << c.what;
      next += parts[i].count;
      EXPECT_FLOAT_EQ(parts[i].bounds.min().x, c.partsFromTo[i].first) << c.what;
      EXPECT_FLOAT_EQ(parts[i].bounds.max().x, c.partsFromTo[i].second) << c.what;
    }
    EXPECT_EQ(next, strip.indices.size()) << c.what;
  }
}

TEST(DesktopMeshParts, OnlyThePartsInTheViewAreDrawnAndNeighboursInOneCall) {
  Strip strip{0, 20, 40, 60};
  std::vector<Desktop::MeshPart> parts;
  Desktop::SplitIntoParts(strip.positions, strip.indices, parts);
  ASSERT_EQ(parts.size(), 4u);
  // Looking down on x from -5 to 25 and from 55 to 65 through two views.
  using Engine::Matrix4x4;
  const auto down = [](float left, float right) {
    return Engine::Frustum::FromMatrix(Matrix4x4::Ortho(left, right, -5, 5, -10, 10));
  };
  std::vector<Desktop::MeshPart> runs;
  Desktop::VisibleRuns(parts, Matrix4x4::identity(), down(-5, 25), runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 0u);
  EXPECT_EQ(runs[0].count, 6u);
  // Moved by its object 40 metres along x, the first two parts are out of
  // the first view and the last one is wholly past it.
  const Matrix4x4 moved = Matrix4x4::TRS({-40, 0, 0}, Engine::Quaternion::identity(), Engine::Vector3::one());
  Desktop::VisibleRuns(parts, moved, down(-5, 25), runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 6u);
  EXPECT_EQ(runs[0].count, 6u);
  Desktop::VisibleRuns(parts, Matrix4x4::identity(), down(-100, -50), runs);
  EXPECT_TRUE(runs.empty());
}

// Opens a new atlas from an installed font for each test, so glyphs placed by one test take no
// room in the next. The font comes from the system, so the tests check sizes and margins with some
// slack instead of exact pictures.
class DesktopFont : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path font = Desktop::FontAtlas::FindSystemFont();
    // A skip in SetUp keeps the test body from running, so the tests below may take the atlas as
    // open.
    if (font.empty()) GTEST_SKIP() << "no CJK font installed (fonts-noto-cjk)";
    std::string error;
    ASSERT_TRUE(atlas.Open(font, error)) << error;
  }
  // Coverage inside a glyph's atlas box.
  long Ink(const Desktop::FontAtlas::Glyph& g) const {
    // The glyph's u and v corners are fractions of the atlas side, so multiplying by kSize turns
    // them into pixel positions. The pixels lie row by row, which makes the index y x k + x, and
    // the right and upper edges are left out.
    long sum = 0;
    const int k = Desktop::FontAtlas::kSize;
    for (int y = int(g.v0 * k); y < int(g.v1 * k); ++y)
      for (int x = int(g.u0 * k); x < int(g.u1 * k); ++x) sum += atlas.pixels()[size_t(y) * k + size_t(x)];
    return sum;
  }
  Desktop::FontAtlas atlas;
};

TEST_F(DesktopFont, GlyphsAreRasterisedOnceWithInkAndWideOnesTakeAnEm) {
  // The check on ink asks for more than 40 x 255 = 10200, the weight of forty fully covered
  // pixels. That rules out a glyph that got a box in the atlas but no picture.
  const auto* level = atlas.Find(U'关', 40);
  ASSERT_NE(level, nullptr);
  EXPECT_GT(Ink(*level), 40 * 255) << "the glyph was drawn into the atlas";
  // The addresses are compared, not the contents: a second lookup must return the stored glyph.
  // The pointer is also used further down, after other glyphs have been added, so stored glyphs
  // must not move when the atlas takes in more.
  EXPECT_EQ(atlas.Find(U'关', 40), level) << "a second use finds the same glyph";
  EXPECT_NEAR(level->advance, 40.0f, 0.5f);
  EXPECT_LT(atlas.Find(U'i', 40)->advance, 20.0f);
  // A space has no box to draw but must still move the pen on, so it is found as an empty glyph
  // with an advance and not reported as missing.
  const auto* space = atlas.Find(U' ', 40);
  EXPECT_TRUE(space->empty());
  EXPECT_GT(space->advance, 0.0f);
  // The size is part of what identifies a glyph, so the same character at 80 pixels is rasterised
  // anew. It comes out about twice as tall, with three pixels allowed for rounding to whole pixels
  // at both sizes.
  const auto* big = atlas.Find(U'关', 80);
  EXPECT_NEAR(big->top - big->bottom, 2 * (level->top - level->bottom), 3.0f);
}

// The largest glyphs are placed one after another until Find returns null. After that the test
// plays the part of the renderer, going from one frame to the next.
TEST_F(DesktopFont, AFullAtlasLeavesGlyphsOutUntilTheNextFrameStartsItAfresh) {
  const int size = Desktop::FontAtlas::kMaxPixelSize;
  char32_t c = U'一';
  int placed = 0;
  while (atlas.Find(c, size) && placed < 1000) ++c, ++placed;
  // The loop ends with c at the first character that did not fit, and the checks below go on with
  // that one. The limit of 1000 keeps an atlas that never fills from looping on.
  ASSERT_LT(placed, 1000) << "the atlas never filled";
  EXPECT_GT(placed, 20);
  // Clearing the atlas in the middle of a frame would pull the pixels from under glyphs already
  // handed out for it, so a full atlas must go on refusing until BeginFrame.
  EXPECT_EQ(atlas.Find(c, size), nullptr) << "still full within the frame";
  // Stands in for the upload to the graphics card. With the old changes marked as sent, the dirty
  // range read at the end can only come from the restart and what followed it.
  atlas.ClearDirty();
  atlas.BeginFrame();
  const auto* again = atlas.Find(c, size);
  ASSERT_NE(again, nullptr);
  EXPECT_GT(Ink(*again), 0);
  // The range runs from the first changed position up to, but not including, the last, so 0 to
  // kSize covers the atlas from end to end. A smaller range would leave old glyphs in the texture
  // on the card.
  EXPECT_EQ(atlas.dirtyFirst(), 0);
  EXPECT_EQ(atlas.dirtyLast(), Desktop::FontAtlas::kSize) << "the whole atlas goes up again";
}

TEST_F(DesktopFont, TextSitsInItsBoxAsItsAlignmentSays) {
  using Engine::UI::TextAnchor;
  // The box is 400 wide and 100 high, with its origin at the bottom left and y counted upwards, so
  // upper text lies near y = 100 and lower text near 0.
  const Vector2 box{400, 100};
  // The limits start out the wrong way round, so the first glyph replaces all four of them. If no
  // glyph came back, they would stay far apart and the centring checks would fail.
  struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  };
  const auto extent = [&](TextAnchor anchor) {
    Extent e;
    for (const auto& g : Desktop::LayoutText(atlas, "关卡 12", {40, 1.0f, anchor}, box)) {
      e.left = std::min(e.left, g.box.x);
      e.right = std::max(e.right, g.box.xMax());
      e.bottom = std::min(e.bottom, g.box.y);
      e.top = std::max(e.top, g.box.yMax());
    }
    return e;
  };
  const Extent centre = extent(TextAnchor::MiddleCenter);
  // Centred text has equal margins: what is free on the left should match what is free on the
  // right, and the same goes for bottom and top. A few pixels are allowed because ink does not
  // fill a glyph's advance or a line's height evenly.
  EXPECT_NEAR(centre.left, box.x - centre.right, 6.0f);
  EXPECT_NEAR(centre.bottom, box.y - centre.top, 8.0f);
  const Extent upperLeft = extent(TextAnchor::UpperLeft);
  EXPECT_NEAR(upperLeft.left, 0.0f, 6.0f);
  EXPECT_LE(upperLeft.top, box.y);
  // A line is 1.2 times the font size high, here 48 pixels, so the top of the ink has to lie
  // between 52 and 100, within the first line of the box.
  EXPECT_GT(upperLeft.top, box.y - 40 * 1.2f);
  const Extent lowerRight = extent(TextAnchor::LowerRight);
  EXPECT_NEAR(lowerRight.right, box.x, 6.0f);
  EXPECT_GE(lowerRight.bottom, 0.0f);
  // This works out as 48 - 32 = 16: the ink may start less than 16 pixels above the floor of the
  // box, which leaves room for what hangs below the baseline but not for a line placed too high.
  EXPECT_LT(lowerRight.bottom, 40 * 1.2f - 40.0f * 0.8f);
}

TEST_F(DesktopFont, LinesBreakAtNewlinesAndStackByTheLineSpacing) {
  const auto one = Desktop::LayoutText(atlas, "H", {30, 1.0f, Engine::UI::TextAnchor::UpperLeft}, {300, 300});
  // Baselines lie 1.2 times the font size apart, multiplied by the spacing: 30 x 1.2 = 36 pixels
  // at spacing 1 and 72 at spacing 2. The spacing must act between lines only and leave the first
  // one in place.
  for (float spacing : {1.0f, 2.0f}) {
    const auto two = Desktop::LayoutText(atlas, "H\nH", {30, spacing, Engine::UI::TextAnchor::UpperLeft}, {300, 300});
    ASSERT_EQ(one.size(), 1u);
    // Two glyphs for three characters: the newline moves the pen but yields no glyph of its own.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].box, one[0].box) << "the first line stays where a single line goes";
    EXPECT_EQ(two[1].box.x, two[0].box.x);
    EXPECT_NEAR(two[0].box.y - two[1].box.y, 30 * 1.2f * spacing, 1.0f);
  }
}

// --- the advertisement placeholder ---------------------------------------------------

class DesktopAds : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::World::Get().Reset();
    Engine::InstallSdk();
    Engine::PublisherSettings settings;
    settings.ShowDurationSeconds = 2.0f;
    ASSERT_TRUE(Engine::Publisher::Initialize(settings).empty());
    Engine::Publisher::SetPresenter(&ads);
    // The callback holds this fixture's address, so the subscription is kept and ended in
    // TearDown. Otherwise a reward in a later test would call into a fixture that is gone.
    rewarded = Engine::Publisher::OnRewarded.Subscribe([this](const std::string& p) { rewards.push_back(p); });
  }
  void TearDown() override {
    Engine::Publisher::OnRewarded.Unsubscribe(rewarded);
    // The publisher holds a plain pointer to the ads member, so it must be taken back before the
    // fixture is destroyed.
    Engine::Publisher::SetPresenter(nullptr);
    Engine::World::Get().Reset();
  }
  // Time passes only in these steps of a sixtieth of a second: 60 frames make one second, and the
  // two-second duration takes about 120.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::World::Get().RunFrame(1.0f / 60);
  }
  // An advertisement is loaded before it is shown, and Show is expected to succeed straight after
  // Load with no frame in between. A failed ASSERT in a helper leaves only the helper, so the test
  // itself would run on.
  void Show(Engine::AdKind kind, const std::string& placement) {
    Engine::Publisher::Load(kind);
    ASSERT_TRUE(Engine::Publisher::Show(kind, placement));
  }
  const Vector2 screen{540, 960};
  // The position comes from the same function that places the button, so the tests follow it if
  // the layout changes.
  Vector2 button() const { return Desktop::PlaceholderAds::CloseButton(screen).center(); }
  // The panel has a duration of its own, which must equal ShowDurationSeconds in SetUp. If the two
  // differed, the button would appear at another moment than the one at which the publisher grants
  // the reward.
  Desktop::PlaceholderAds ads{2.0f};
  Engine::Subscription rewarded = 0;
  std::vector<std::string> rewards;
};

TEST_F(DesktopAds, ThePanelClosesOnlyFromItsButtonAfterTheShowDurationAndThenRewards) {
  Show(Engine::AdKind::Rewarded, "double_xp");
  EXPECT_TRUE(ads.showing());
  EXPECT_TRUE(Engine::Publisher::IsShowing());
  // One second, half of the duration. The press that follows is on the right spot but too early.
  Frames(60);
  // Press returns whether the panel took the press, not whether it closed anything. That is why it
  // is true here while the advertisement stays up.
  EXPECT_TRUE(ads.Press(button(), screen)) << "the panel takes every press while it is up";
  EXPECT_TRUE(Engine::Publisher::IsShowing()) << "no close button before the duration";
  // This brings the total to 125 frames, about 2.08 seconds. The few extra frames keep the check
  // clear of rounding in the summed time steps.
  Frames(65);
  EXPECT_TRUE(ads.closable());
  EXPECT_TRUE(ads.Press({10, 10}, screen));
  EXPECT_TRUE(Engine::Publisher::IsShowing()) << "a press beside the button closes nothing";
  EXPECT_TRUE(ads.Press(button(), screen));
  EXPECT_FALSE(Engine::Publisher::IsShowing());
  EXPECT_FALSE(ads.showing());
  // Comparing the whole list checks two things at once: the reward came with the right placement,
  // and it came only once.
  EXPECT_EQ(rewards, std::vector<std::string>{"double_xp"});
  EXPECT_FALSE(ads.Press(button(), screen)) << "with no panel up the press is the game's";
}

TEST_F(DesktopAds, TheButtonComesUpTheFrameThePublisherCountsTheAdvertisementWatched) {
  Show(Engine::AdKind::Rewarded, "revive");
  // The loop presses at the earliest moment it can. If the button came up even one frame before
  // the publisher had counted the full time, a player closing that quickly would lose the reward.
  // The limit of 1000 frames ends the loop if no button ever comes.
  int frames = 0;
  while (!ads.closable() && frames < 1000) Frames(1), ++frames;
  ads.Press(button(), screen);
  EXPECT_EQ(rewards, std::vector<std::string>{"revive"}) << "closed at the first chance, after " << frames << " frames";
}

TEST_F(DesktopAds, AnInterstitialClosesWithoutARewardAndTheBannerIsAStripOfItsOwn) {
  Engine::Publisher::ShowBanner("menu");
  EXPECT_TRUE(ads.bannerVisible());
  // The banner and the full panel are tracked apart. A banner must not count as showing, or it
  // would swallow presses meant for the game behind it.
  EXPECT_FALSE(ads.showing());
  EXPECT_FALSE(ads.Press(button(), screen)) << "a banner takes no presses";
  Show(Engine::AdKind::Interstitial, "level_end");
  // The wait is past the two seconds again, so the missing reward below is due to the kind of
  // advertisement and not to closing it early.
  Frames(125);
  ads.Press(button(), screen);
  EXPECT_FALSE(Engine::Publisher::IsShowing());
  EXPECT_TRUE(rewards.empty());
  Engine::Publisher::HideBanner();
  EXPECT_FALSE(ads.bannerVisible());
}

// --- sound -------------------------------------------------------------------------

class DesktopAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // OpenAL's output that needs no sound card, so the voices can be watched anywhere.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::string why;
    // The driver has to be chosen before this call, as OpenAL picks its output when the device is
    // opened. Later changes to the variable would have no effect on it.
    backend = Desktop::OpenAlBackend::Open(why);
    if (!backend) GTEST_SKIP() << why;
    Engine::World::Get().Reset();
    Engine::InstallAudio();
    Engine::SetAudioBackend(backend.get());
    std::string error;
    // 8000 samples at 8000 a second. The source loops over the clip, so a voice does not run out
    // by itself while a test is looking at it.
    clip = Engine::AudioClip::FromWav(WavBytes::Make({1, 8000, 16, 8000}), error);  // a second
    ASSERT_TRUE(clip) << error;
    speaker = Engine::World::Get().CreateObject("Speaker");
    source = speaker->AddComponent<Engine::AudioSource>();
    source->SetClip(clip.get());
    source->SetLoop(true);
  }
  // The order matters. Resetting the world first ends the sources while their backend and clip
  // still exist; then the engine lets go of the backend, before the fixture's members are
  // destroyed. The listener volume is static and would otherwise carry over into the next test.
  void TearDown() override {
    Engine::World::Get().Reset();
    Engine::SetAudioBackend(nullptr);
    Engine::AudioListener::SetVolume(1.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::World::Get().RunFrame(1.0f / 60);
  }
  std::unique_ptr<Desktop::OpenAlBackend> backend;
  std::unique_ptr<Engine::AudioClip> clip;
  Engine::GameObject* speaker = nullptr;
  Engine::AudioSource* source = nullptr;
};

// No frame is run here, so play, pause, resume and stop must each reach the backend at once. A
// pause keeps the voice and marks it, while a stop gives it up altogether.
TEST_F(DesktopAudio, AVoiceFollowsItsSourceFromPlayToStop) {
  EXPECT_FALSE(backend->Voice(*source)) << "no voice before the first play";
  source->Play();
  auto voice = backend->Voice(*source);
  ASSERT_TRUE(voice);
  EXPECT_TRUE(voice->playing);
  EXPECT_TRUE(voice->looping);
  EXPECT_FALSE(voice->positional);
  source->Pause();
  EXPECT_TRUE(backend->Voice(*source)->paused);
  source->UnPause();
  EXPECT_TRUE(backend->Voice(*source)->playing);
  source->Stop();
  EXPECT_FALSE(backend->Voice(*source));
}

// The cases build on one another, so their order counts: each makes one change and lists the full
// state expected after it. Unmuting gives a gain of 0.5, for example, because the volume set in
// the first case still holds, and the pitch of 2 stays until the last.
TEST_F(DesktopAudio, ChangesOfThePlayingSourceReachItsVoice) {
  source->Play();
  struct Case {
    const char* what;
    std::function<void()> change;
    float gain, pitch;
    bool positional;
  };
  const std::vector<Case> cases = {
      {"volume", [&] { source->SetVolume(0.5f); }, 0.5f, 1.0f, false},
      {"pitch", [&] { source->SetPitch(2.0f); }, 0.5f, 2.0f, false},
      {"mute", [&] { source->SetMute(true); }, 0.0f, 2.0f, false},
      {"unmute", [&] { source->SetMute(false); }, 0.5f, 2.0f, false},
      {"spatial", [&] { source->SetSpatialBlend(1.0f); }, 0.5f, 2.0f, true},
      {"pitch zero", [&] { source->SetPitch(0.0f); }, 0.0f, 0.01f, true},
  };
  // At pitch zero the source stands still. The voice shows this as a gain of 0 with a pitch of
  // 0.01, so it stays alive, silent and almost stopped, ready for the pitch to rise again.
  for (const Case& c : cases) {
    c.change();
    const auto voice = backend->Voice(*source);
    ASSERT_TRUE(voice) << c.what;
    EXPECT_FLOAT_EQ(voice->gain, c.gain) << c.what;
    EXPECT_NEAR(voice->pitch, c.pitch, 1e-4f) << c.what;
    EXPECT_EQ(voice->positional, c.positional) << c.what;
  }
}

TEST_F(DesktopAudio, AResumedVoicePicksUpWhereTheSourceClockIs) {
  source->Play();
  // Half a second of game time. The source's clock moves by these steps while the device plays in
  // real time, so the two can drift apart and resuming has to set the voice to the clock's
  // position.
  Frames(30);
  source->Pause();
  source->UnPause();
  const auto voice = backend->Voice(*source);
  ASSERT_TRUE(voice);
  EXPECT_GT(source->time(), 0.4f);
  EXPECT_NEAR(voice->offset, source->time(), 0.1f);
}

TEST_F(DesktopAudio, TheListenerVolumeAndADestroyedSourceAreFollowed) {
  source->Play();
  Engine::AudioListener::SetVolume(0.25f);
  // The listener's volume is looked at after a frame has run, unlike the changes to a source
  // above, which are checked straight after the call.
  Frames(1);
  EXPECT_FLOAT_EQ(backend->listenerGain(), 0.25f);
  // Both the object and its component are gone after this, so speaker is set anew below and source
  // must not be used again in this test.
  Engine::World::Get().DestroyImmediate(speaker);
  Frames(1);
  // The backend let go of the voice when the source went, so a new source
  // (maybe where the old one lived) finds none.
  speaker = Engine::World::Get().CreateObject("Other");
  EXPECT_FALSE(backend->Voice(*speaker->AddComponent<Engine::AudioSource>()));
}

// --- the window ---------------------------------------------------------------------

namespace {

// The shell's own lookup answers with exit status 0 if the tool is found, so nothing is started
// just to find out.
bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The status stays at -1 unless the command ends by itself, which keeps it apart from the exit
// codes the tests expect.
struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs a command with a time limit, so a window that never closes fails
// the test instead of hanging it.
ProgramRun Command(const std::string& command, bool display) {
  // Each process looks for a free display from a number of its own, so tests
  // run side by side do not race for the same one; a server that resets when
  // the window goes signals xvfb-run in the middle of its clean-up.
  const std::string prefix = display ? "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 30000) +
                                           " -s \"-screen 0 720x1280x24 -noreset\" "
                                     : "env -u DISPLAY -u WAYLAND_DISPLAY ";
  const std::string cmd = "timeout -k 5 120 " + prefix + command + " 2>&1";
  ProgramRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

ProgramRun Program(const std::string& args, bool display) { return Command(std::string(TW_PROGRAM) + " " + args, display); }

// The environment variable wins over the path built in at compile time, so the same test binary
// can be pointed at another content folder.
std::string ContentDir() {
  const char* dir = std::getenv("TW_CONTENT_DIR");
  return dir ? dir : TW_CONTENT;
}

struct Rgb {
  int r, g, b;
  // Colours are ordered by red, then green, then blue. The order has no meaning of its own;
  // std::set needs one to tell different colours apart.
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};
Rgb PixelAt(const Engine::Texture& t, int x, int y) {
  // Channels run from 0 to 1 and are rounded to the nearest step of 255, not cut off: 0.2 becomes
  // 51 and 0.5 becomes 128.
  const Color c = t.GetPixel(x, y);
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}
// The tolerance applies to each channel alone, so one channel that is too far off fails the match
// however close the other two are.
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string Text(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
// Pixels near a colour within a rectangle of the picture (origin bottom-left).
int Count(const Engine::Texture& t, Rgb colour, int x0, int y0, int x1, int y1, int tolerance = 8) {
  // The right and upper edges are left out, so two rectangles that share an edge, such as 0 to 120
  // and 120 to 240, count no pixel twice.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Near(PixelAt(t, x, y), colour, tolerance);
  return n;
}

class DesktopWindow : public TempDir {
 protected:
  void SetUp() override {
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir::SetUp();
  }
  // The engine's own settings, which start-up reads from every content folder.
  static void StartUpSettings(const fs::path& content) {
    fs::create_directories(content / "Resources");
    fs::copy(fs::path(ContentDir()) / "Resources/Engine", content / "Resources/Engine", fs::copy_options::recursive);
  }
  // Plays a content folder for some frames and loads the picture it wrote.
  // The probe scene below in a content folder of its own, ready to start.
  std::string WriteProbe();
  std::unique_ptr<Engine::Texture> Screenshot(const std::string& content, int frames, const std::string& size,
                                              std::string& out) {
    const fs::path png = dir / "shot.png";
    const ProgramRun r = Program("play --content " + content + " --data-dir " + (dir / "data").string() + " " + size +
                              " --frames " + std::to_string(frames) + " --screenshot " + png.string(),
                          true);
    out = r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    std::string error;
    auto picture = Engine::Texture::LoadFile(png, error);
    EXPECT_TRUE(picture) << error << "\n" << r.out;
    return picture;
  }
};

// A scene made to be measured: an orthographic camera over a dark blue
// background, where one world unit is 40 pixels and (0, 0) the centre of a
// 240 x 320 picture; cubes showing one material feature each, and an
// overlay canvas drawn in pixels.
const char* const kProbeScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 4, "clearFlags": "SolidColor",
                                  "backgroundColor": [0, 0, 0.2, 1]}}]},
  {"name": "Sun", "components": [{"type": "Light", "fields": {"lightType": "Directional"}}]},
  {"name": "Magenta", "position": [-2, 1.8, 0], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Magenta"]}}]},
  {"name": "Lit", "position": [0, 1.8, 0], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Grey"]}}]},
  {"name": "Whitened", "position": [2, 1.8, 0], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Whitened"]}}]},
  {"name": "Glowing", "position": [-2, -0.2, 0], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Glowing"]}}]},
  {"name": "Glass", "position": [0, -0.2, 0], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Glass"]}}]},
  {"name": "Cone", "position": [2, -0.2, 0], "scale": [1.5, 1.5, 1], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Quad"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Cone"]}}]},
  {"name": "Spark", "position": [0, -2.2, 0], "components": [
    {"type": "ParticleSystem", "fields": {"startLifetime": 100, "startSpeed": 0, "startSize": 1.5, "rateOverTime": 0,
                                          "bursts": [{"time": 0, "count": 1}], "shapeRadius": 0,
                                          "startColor": [0, 1, 1, 1]}},
    {"type": "ParticleSystemRenderer"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform", "fields": {}}, {"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [20, 20], "sizeDelta": [200, 30]}},
      {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": "Left",
                                   "fillAmount": 0.5, "color": [0, 1, 0, 1]}}]},
    {"name": "Faded", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [20, 60], "sizeDelta": [40, 20]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
      {"type": "Image", "fields": {"color": [1, 1, 1, 1]}}]},
    {"name": "Hidden", "scale": [0, 0, 0], "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                                           "anchoredPosition": [180, 90], "sizeDelta": [80, 40]}},
      {"type": "Text", "fields": {"text": "XXXX", "fontSize": 36, "alignment": "MiddleCenter"}}]},
    {"name": "Title", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "anchoredPosition": [0, 0], "sizeDelta": [0, 50]}},
      {"type": "Text", "fields": {"text": "关卡 7", "fontSize": 36, "alignment": "MiddleCenter",
                                  "color": [1, 1, 0, 1]}}]}]}
]})";

// The caller passes in how to write, so this function knows only paths within a content folder.
// Those paths have to fit the scene: it names a material as materials/Grey, which is this file
// without its ending, and build.json lists Probe for scenes/Probe.json.
void WriteProbeContent(const std::function<void(const fs::path&, const std::string&)>& write) {
  write("scenes/build.json", R"({"scenes": ["Probe"]})");
  write("scenes/Probe.json", kProbeScene);
  write("materials/Magenta.json", R"({"type": "Material", "fields": {"shader": "Unlit/Color", "color": "#FF00FF"}})");
  // No shader is named here, so the material gets the default one, which is lit. The grey leaves
  // room for the light to brighten it without reaching white.
  write("materials/Grey.json", R"({"type": "Material", "fields": {"color": [0.5, 0.5, 0.5, 1]}})");
  // The base colour is red on purpose: if the property were ignored, the probe would see red and
  // not white.
  write("materials/Whitened.json",
        R"({"type": "Material", "fields": {"shader": "Unlit/Color", "color": [1, 0, 0, 1],
            "properties": {"_Coloress": 1}}})");
  write("materials/Glowing.json",
        R"({"type": "Material", "fields": {"color": [0.4, 0, 0, 1], "properties": {"_Emission": 1}}})");
  write("materials/Glass.json",
        R"({"type": "Material", "fields": {"shader": "Unlit/Transparent", "color": [1, 0, 0, 0.5],
            "renderQueue": 3000}})");
  write("materials/Cone.json",
        R"({"type": "Material", "fields": {"shader": "Custom/ViewCone", "color": [1, 1, 1, 1],
            "renderQueue": 3000}})");
}

std::string DesktopWindow::WriteProbe() {
  WriteProbeContent([&](const fs::path& p, const std::string& text) { Write("probe" / p, text); });
  StartUpSettings(dir / "probe");
  return (dir / "probe").string();
}

}  // namespace

TEST_F(DesktopWindow, MaterialsLightingAndTheInterfaceShowAsTheyShould) {
  const std::string probe = WriteProbe();
  std::string out;
  auto shot = Screenshot(probe, 3, "--width 240 --height 320", out);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 240);
  ASSERT_EQ(shot->height(), 320);
  EXPECT_NE(out.find("scene Probe, frame 3, 240x320"), std::string::npos) << out;

  // World (x, y) to picture pixels, the centre of the picture being (0, 0).
  const auto at = [&](float x, float y) { return PixelAt(*shot, int(120 + x * 40), int(160 + y * 40)); };
  const Rgb background{0, 0, 51};
  struct Probe {
    const char* what;
    Rgb seen, expected;
  };
  const std::vector<Probe> probes = {
      {"the camera's background", PixelAt(*shot, 230, 100), background},
      {"an unlit material in its colour", at(-2, 1.8f), {255, 0, 255}},
      // 0.5 x (ambient 0.2 + a white light straight onto the face)
      {"a lit face", at(0, 1.8f), {153, 153, 153}},
      // drained of colour: its grey (0.299 of red) lifted a third of the way to white
      {"_Coloress 1 drains a surface to a pale grey", at(2, 1.8f), {139, 139, 139}},
      // 0.4 x (0.2 + 1) lit, plus 0.4 x 1 of its own
      {"_Emission adds the surface's own colour", at(-2, -0.2f), {224, 0, 0}},
      {"a transparent material blends over what is behind", at(0, -0.2f), {128, 0, 26}},
      {"a view cone fades along v: half way", at(2, -0.2f), {128, 128, 153}},
      {"a view cone fades along v: near its start", at(2, -0.2f - 0.6f), {230, 230, 235}},
      {"a view cone fades along v: near its end", at(2, -0.2f + 0.6f), {26, 26, 71}},
      {"a particle's round spot misses its quad's corner", at(0.7f, -2.2f + 0.7f), background},
      {"the filled half of a bar", PixelAt(*shot, 60, 35), {0, 255, 0}},
      {"the empty half of a bar", PixelAt(*shot, 180, 35), background},
      {"a canvas group's alpha", PixelAt(*shot, 40, 70), {128, 128, 153}},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(p.seen, p.expected, 4)) << p.what << ": " << Text(p.seen);
  // A text scaled to nothing (a label waiting to pop up) leaves no mark.
  for (int y = 75; y <= 105; ++y)
    for (int x = 155; x <= 205; ++x)
      ASSERT_TRUE(Near(PixelAt(*shot, x, y), background, 4)) << "a hidden text drawn at " << x << ", " << y;
  // A particle faces the camera as a soft spot of its colour.
  const Rgb spark = at(0, -2.2f);
  EXPECT_TRUE(spark.r < 20 && spark.g > 200 && spark.b > 200) << "the middle of a particle: " << Text(spark);

  // The title's CJK glyphs are drawn in its colour across the top, centred.
  const int left = Count(*shot, {255, 255, 0}, 0, 270, 120, 320), right = Count(*shot, {255, 255, 0}, 120, 270, 240, 320);
  EXPECT_GT(left, 40) << "ink of the title left of the centre";
  EXPECT_GT(right, 40) << "ink of the title right of the centre";
  EXPECT_EQ(Count(*shot, {255, 255, 0}, 0, 0, 240, 260), 0) << "the title stays in its box";
}

// The sky is drawn after the opaque surfaces, where they leave the view
// uncovered, and before the blended ones, which show it through them.
TEST_F(DesktopWindow, TheSkyShowsAroundOpaqueSurfacesAndThroughTransparentOnes) {
  WriteProbeContent([&](const fs::path& p, const std::string& text) { Write("sky" / p, text); });
  Write("sky/scenes/Probe.json", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 4, "clearFlags": "Skybox"}}]},
    {"name": "Magenta", "position": [-2, 0, 0], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
      {"type": "MeshRenderer", "fields": {"materials": ["materials/Magenta"]}}]},
    {"name": "Glass", "position": [2, 0, 0], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
      {"type": "MeshRenderer", "fields": {"materials": ["materials/Glass"]}}]}]})");
  StartUpSettings(dir / "sky");
  std::string out;
  auto shot = Screenshot((dir / "sky").string(), 3, "--width 240 --height 320", out);
  ASSERT_TRUE(shot);
  const auto at = [&](float x, float y) { return PixelAt(*shot, int(120 + x * 40), int(160 + y * 40)); };
  const Rgb sky{49, 77, 121};  // the render settings' default sky
  EXPECT_TRUE(Near(at(0, 2.5f), sky, 4)) << "the open sky: " << Text(at(0, 2.5f));
  EXPECT_TRUE(Near(at(-2, 0), {255, 0, 255}, 4)) << "an opaque cube covers it: " << Text(at(-2, 0));
  // Half red over the sky.
  EXPECT_TRUE(Near(at(2, 0), {152, 38, 60}, 4)) << "seen through glass: " << Text(at(2, 0));
}

// A landscape window shows the portrait game in a strip in its middle, the
// rest black.
TEST_F(DesktopWindow, ALandscapeWindowShowsThePortraitGameBetweenBlackBars) {
  const std::string probe = WriteProbe();
  std::string out;
  auto shot = Screenshot(probe, 3, "--width 320 --height 240", out);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 320);
  EXPECT_NE(out.find("240"), std::string::npos) << out;
  // The strip: 240 * 9 / 16 = 135 pixels wide, from x = 92.
  const Rgb black{0, 0, 0};
  EXPECT_TRUE(Near(PixelAt(*shot, 10, 120), black, 4)) << Text(PixelAt(*shot, 10, 120));
  EXPECT_TRUE(Near(PixelAt(*shot, 310, 120), black, 4)) << Text(PixelAt(*shot, 310, 120));
  EXPECT_TRUE(Near(PixelAt(*shot, 90, 35), black, 4)) << "the bar starts inside the strip";
  EXPECT_TRUE(Near(PixelAt(*shot, 92 + 40, 35), {0, 255, 0}, 4)) << Text(PixelAt(*shot, 92 + 40, 35));
  EXPECT_TRUE(Near(PixelAt(*shot, 92 + 67, 144), {0, 0, 51}, 4)) << "the camera's background in the strip";
}

// A sign in the scene: a perspective camera at the origin looking along +z
// over a dark blue background, and a world-space canvas 10 metres ahead at
// 0.01 metres a unit. Its upper band (0..1 m up) is a green bar filled from
// the left half way, its lower band (1 m down to 0) half-transparent white,
// and above them a line of yellow text. A magenta cube stands in front of
// the lower band and another behind the upper one.
const char* const kSignScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [
    {"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0.2, 1]}}]},
  {"name": "Front", "position": [0.5, -0.25, 5], "scale": [0.5, 0.5, 0.5], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Magenta"]}}]},
  {"name": "Behind", "position": [-2, 1, 20], "components": [
    {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
    {"type": "MeshRenderer", "fields": {"materials": ["materials/Magenta"]}}]},
  {"name": "Sign", "position": [0, 0, 10], "scale": [0.01, 0.01, 0.01], "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}},
    {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}], "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 50], "sizeDelta": [400, 100]}},
      {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": "Left",
                                   "fillAmount": 0.5, "color": [0, 1, 0, 1]}}]},
    {"name": "Glass", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -50], "sizeDelta": [400, 100]}},
      {"type": "Image", "fields": {"color": [1, 1, 1, 0.5]}}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 150], "sizeDelta": [400, 100]}},
      {"type": "Text", "fields": {"text": "HHHH", "fontSize": 100, "alignment": "MiddleCenter",
                                  "color": [1, 1, 0, 1]}}]}]}
]})";

// A world-space canvas is drawn in the scene as the camera sees it: in its
// place and the right way round, over what stands behind it and under what
// stands in front.
TEST_F(DesktopWindow, AWorldSpaceCanvasShowsInTheSceneAsTheCameraSeesIt) {
  Write("sign/scenes/build.json", R"({"scenes": ["Sign"]})");
  Write("sign/scenes/Sign.json", kSignScene);
  Write("sign/materials/Magenta.json", R"({"type": "Material", "fields": {"shader": "Unlit/Color", "color": "#FF00FF"}})");
  StartUpSettings(dir / "sign");
  std::string out;
  auto shot = Screenshot((dir / "sign").string(), 3, "--width 240 --height 320", out);
  ASSERT_TRUE(shot);
  // Metres on the canvas's plane to picture pixels: 160 pixels are half of
  // the 60 degrees of the view, 10 metres away.
  const float perMetre = 160.0f / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f));
  const auto at = [&](float x, float y) {
    return PixelAt(*shot, int(std::lround(120 + x * perMetre)), int(std::lround(160 + y * perMetre)));
  };
  const Rgb background{0, 0, 51};
  struct Probe {
    const char* what;
    Rgb seen, expected;
  };
  const std::vector<Probe> probes = {
      {"the filled half of the bar is on the left", at(-1.5f, 0.5f), {0, 255, 0}},
      {"the empty half of the bar is on the right", at(1.5f, 0.5f), background},
      {"the bar hides the cube behind it", at(-1, 0.5f), {0, 255, 0}},
      {"a see-through image blends over the background", at(-1, -0.5f), {128, 128, 153}},
      {"the cube in front hides the image", at(1, -0.5f), {255, 0, 255}},
      {"nothing of the canvas beyond its rect", at(0, -1.3f), background},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(p.seen, p.expected, 4)) << p.what << ": " << Text(p.seen);
  // The label's ink is in its band, either side of the middle.
  const int bandLow = int(160 + 1.0f * perMetre), bandHigh = int(160 + 2.0f * perMetre);
  EXPECT_GT(Count(*shot, {255, 255, 0}, 0, bandLow, 120, bandHigh), 40) << "ink of the label left of the middle";
  EXPECT_GT(Count(*shot, {255, 255, 0}, 120, bandLow, 240, bandHigh), 40) << "ink of the label right of the middle";
  EXPECT_EQ(Count(*shot, {255, 255, 0}, 0, 0, 240, bandLow - 2), 0) << "the label stays in its band";
}

// The first level's hints stand in the sky over its first station, fade in
// on the start tap and then show in white. (They fade out
// when the station is cleared, while the camera already turns away to the
// next station, so a picture does not tell that fade from the turn.)
TEST_F(DesktopWindow, TheFirstLevelsHintsFadeInOnTheStartTap) {
  // The tap comes 10 frames after the start page, at frame 13.
  Write("start.txt", "wait-until state TapToPlay\nwait 10\ntap 270 300\nwait 1000\n");
  // Where the hints stand: the upper part of the sky, left of the middle.
  const auto ink = [](const Engine::Texture& t, Rgb colour, int tolerance) {
    return Count(t, colour, 20, 680, 320, 840, tolerance);
  };
  const auto shotAt = [&](int frames) {
    fs::remove_all(dir / "data");
    std::string out;
    return Screenshot(ContentDir(), frames, "--script " + (dir / "start.txt").string(), out);
  };
  auto fading = shotAt(22), shown = shotAt(80);
  ASSERT_TRUE(fading && shown);
  const Rgb white{255, 255, 255}, pale{230, 236, 245};
  // Half faded in, the white letters blend with the sky into a pale blue.
  EXPECT_EQ(ink(*fading, white, 8), 0) << "no ink is white half way through the fade";
  EXPECT_GT(ink(*fading, pale, 10), 1000) << "but the hints show paler";
  EXPECT_GT(ink(*shown, white, 8), 1000) << "the hints in white once faded in";
}

TEST_F(DesktopWindow, TheGameSceneOfTheShippedContentIsDrawn) {
  std::string out;
  auto shot = Screenshot(ContentDir(), 90, "", out);
  ASSERT_TRUE(shot);
  // No size was passed, so these are the program's default width and height.
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  EXPECT_NE(out.find("scene Game"), std::string::npos) << out;
  // Not one flat colour: the lit ground, what stands on it and the interface.
  std::set<Rgb> colours;
  // Every second pixel in both directions is enough to find the main colours and needs only a
  // quarter of the reads.
  for (int y = 0; y < shot->height(); y += 2)
    for (int x = 0; x < shot->width(); x += 2) colours.insert(PixelAt(*shot, x, y));
  EXPECT_GE(colours.size(), 3u);
}

// The shipped enemy model walking on the spot, seen from its right side by
// an orthographic camera: 1 world unit is 128 pixels, the picture's centre
// is (y 1, z 0), screen right is +Z. Body unlit magenta, skin unlit cyan.
const char* const kWalkerScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [5, 1, 0], "rotation": [0, -90, 0], "components": [
    {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 1.25, "clearFlags": "SolidColor",
                                  "backgroundColor": [0, 0, 0, 1]}}]},
  {"name": "Walker", "components": [
    {"type": "ModelVisual", "fields": {"model": "models/enemy.glb"}},
    {"type": "Animator", "fields": {"controller": "animators/walker"}}], "children": [
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"materials": ["materials/Magenta"]}}]},
    {"name": "Skin", "components": [{"type": "SkinnedMeshRenderer", "fields": {"materials": ["materials/Cyan"]}}]}]}
]})";

TEST_F(DesktopWindow, AWalkingEnemyMovesItsLimbsAboutItsBody) {
  const fs::path content = dir / "walker";
  Write("walker/scenes/build.json", R"({"scenes": ["Walk"]})");
  Write("walker/scenes/Walk.json", kWalkerScene);
  Write("walker/materials/Magenta.json", R"({"type": "Material", "fields": {"shader": "Unlit/Color", "color": "#FF00FF"}})");
  Write("walker/materials/Cyan.json", R"({"type": "Material", "fields": {"shader": "Unlit/Color", "color": "#00FFFF"}})");
  Write("walker/animators/walker.json", R"({"type": "AnimatorController", "fields": {"clips": "models/enemy.glb",
      "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk", "length": 1, "loop": true}]}]}})");
  fs::create_directories(content / "models");
  fs::copy_file(fs::path(ContentDir()) / "models/enemy.glb", content / "models/enemy.glb");
  StartUpSettings(content);
  // At the start of the one-second cycle, the legs apart in a stride; a
  // quarter later, passing each other under the body.
  std::string out;
  auto first = Screenshot(content.string(), 60, "--width 240 --height 320", out);
  auto second = Screenshot(content.string(), 75, "--width 240 --height 320", out);
  ASSERT_TRUE(first && second);

  const Rgb body{255, 0, 255}, skin{0, 255, 255};
  // Where a colour lies within a band of picture rows: its pixel count and mean column.
  struct Spread {
    int count = 0;
    float column = 0;
  };
  const auto spread = [](const Engine::Texture& t, Rgb colour, int y0, int y1) {
    Spread s;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < t.width(); ++x)
        if (Near(PixelAt(t, x, y), colour, 8)) ++s.count, s.column += float(x);
    if (s.count) s.column /= float(s.count);
    return s;
  };
  int changed = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) changed += !Near(PixelAt(*first, x, y), PixelAt(*second, x, y), 8);
  EXPECT_GT(changed, 1500) << "the pictures of the two moments differ";

  // The head (above world y 1.5: rows from 224) stays where it is...
  const Spread head1 = spread(*first, skin, 224, 320), head2 = spread(*second, skin, 224, 320);
  ASSERT_GT(head1.count, 500) << "the head is drawn";
  EXPECT_NEAR(head1.count, head2.count, head1.count / 10);
  EXPECT_NEAR(head1.column, head2.column, 2.0f);
  // ...while the feet (below world y 0.3: rows under 70) come together.
  // The boots, in their own colour, hide the ankles: the shins are what shows.
  const Spread feet1 = spread(*first, body, 0, 70);
  ASSERT_GT(feet1.count, 100) << "the legs are drawn";
  int feetChanged = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 240; ++x) feetChanged += Near(PixelAt(*first, x, y), body, 8) != Near(PixelAt(*second, x, y), body, 8);
  EXPECT_GT(feetChanged, feet1.count / 2) << "the lower legs moved";
}

TEST_F(DesktopWindow, BadContentStopsThePlayWithTheProblems) {
  Write("bad/scenes/build.json", R"({"scenes": ["Broken"]})");
  Write("bad/scenes/Broken.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
  // With the start-up settings in place, the unknown component type is what is left for the
  // program to complain about.
  StartUpSettings(dir / "bad");
  // The program is run directly because Screenshot expects success and a picture, and here there
  // is to be neither.
  const ProgramRun r = Program("play --frames 1 --content " + (dir / "bad").string() + " --data-dir " + (dir / "data").string(),
                        true);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("expected a known component type, not \"NoSuchThing\""), std::string::npos) << r.out;
}

TEST_F(DesktopWindow, ASettingsAssetThatDoesNotLoadStopsThePlay) {
  fs::copy(ContentDir(), dir / "content", fs::copy_options::recursive);
  std::ofstream(dir / "content/Resources/Core/OtherSettings.json", std::ios::trunc) << "";
  const ProgramRun r = Program(
      "play --frames 1 --content " + (dir / "content").string() + " --data-dir " + (dir / "data").string(), true);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("Resources/Core: $: expected a settings asset of class OtherSettings that loads"),
            std::string::npos)
      << r.out;
}

TEST_F(DesktopWindow, ABrokenFileTheFirstSceneDoesNotUseStopsThePlayBeforeItsWindow) {
  // The play scene builds behind the loading page; checked only then, a
  // broken prefab of it left that page up for ever.
  fs::copy(ContentDir(), dir / "content", fs::copy_options::recursive);
  std::ofstream(dir / "content/prefabs/weapons/Arrow.json", std::ios::trunc) << R"({"root": )";
  const ProgramRun r = Program(
      "play --frames 1 --content " + (dir / "content").string() + " --data-dir " + (dir / "data").string(), false);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("prefabs/weapons/Arrow.json: $: expected valid JSON"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("cannot open a window"), std::string::npos) << "the content is checked first\n" << r.out;
}

TEST(DesktopNoDisplay, WithoutADisplayPlayStopsWithTheReason) {
  // This test does not build on DesktopWindow, since it must also run where xvfb-run is missing.
  // It therefore names and removes a data folder by itself.
  const fs::path data = fs::temp_directory_path() / ("tw-desktop-nodisplay-" + std::to_string(::getpid()));
  const ProgramRun r = Program("play --frames 1 --content " + ContentDir() + " --data-dir " + data.string(), false);
  fs::remove_all(data);
  // The same status as for bad content, so the message is what tells a missing display from other
  // reasons not to start.
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("cannot open a window"), std::string::npos) << r.out;
}

// --- a recording made in the window -------------------------------------------------

namespace {
std::vector<std::string> TraceLines(const fs::path& file, const std::string& event) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (event.empty() ? line.find("\"event\":\"log\"") == std::string::npos
                      : line.find("\"event\":\"" + event + "\"") != std::string::npos)
      lines.push_back(line);
  return lines;
}
}  // namespace

// A player's session as the window sees it: the mouse, moved by the X
// server, taps to start and drags the crosshair onto the first enemy's
// head. The window's recording replays headless to the same kills, and the
// same trace but for the window's own log lines.
TEST_F(DesktopWindow, ARecordingMadeInTheWindowReplaysHeadlessWithTheSameKills) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  Write("wait.txt", "wait 480\n");  // the run's length: 8 s of frames at their pace
  const fs::path recording = dir / "window.rec", played = dir / "window.jsonl", replayed = dir / "replay.jsonl";
  // Window points: the start button's centre, then a drag from the aiming
  // area's lower middle to the head of the first station's first enemy.
  Write("drive.sh", std::string(TW_PROGRAM) + " play --content " + ContentDir() + " --data-dir " +
                        (dir / "data").string() + " --script " + (dir / "wait.txt").string() + " --record " +
                        recording.string() + " --trace " + played.string() + R"( &
PLAY=$!
for i in $(seq 1 100); do W=$(xdotool search --name Tarnwick 2>/dev/null | head -1); [ -n "$W" ] && break; sleep 0.1; done
sleep 1.5
xdotool mousemove --window $W 269 479 click 1
sleep 1
xdotool mousemove --window $W 269 623 mousedown 1
for p in "281 585" "293 547" "305 509" "318 471" "330 433" "337 414"; do sleep 0.03; xdotool mousemove --window $W $p; done
sleep 0.4
xdotool mouseup 1
wait $PLAY
)");
  const ProgramRun window = Command("sh " + (dir / "drive.sh").string(), true);
  ASSERT_EQ(window.status, 0) << window.out;
  const ProgramRun replay =
      Program("replay " + recording.string() + " --content " + ContentDir() + " --trace " + replayed.string(), false);
  ASSERT_EQ(replay.status, 0) << replay.out;
  const auto kills = TraceLines(played, "kill");
  EXPECT_GE(kills.size(), 1u) << "the drag in the window killed";
  EXPECT_EQ(TraceLines(replayed, "kill"), kills);
  EXPECT_EQ(TraceLines(replayed, ""), TraceLines(played, ""));
}

// The window takes a script as the headless runner does and plays it the same.
TEST_F(DesktopWindow, AScriptPlaysInTheWindowAsItDoesHeadless) {
  Write("start.txt", "wait-until state TapToPlay\nwait 20\nclick Canvas/TapToStart/Tap\nwait 60\nexpect state Gameplay\n");
  const std::string common = " --content " + ContentDir() + " --now 2026-12-31T23:30:00+01:00 --script " +
                             (dir / "start.txt").string() + " --trace ";
  const ProgramRun window =
      Program("play --data-dir " + (dir / "window").string() + common + (dir / "window.jsonl").string(), true);
  ASSERT_EQ(window.status, 0) << window.out;
  const ProgramRun headless = Program(
      "run --headless --data-dir " + (dir / "headless").string() + common + (dir / "headless.jsonl").string(), false);
  ASSERT_EQ(headless.status, 0) << headless.out;
  const auto states = TraceLines(dir / "window.jsonl", "state");
  ASSERT_FALSE(states.empty());
  EXPECT_NE(states.back().find("Gameplay"), std::string::npos) << states.back();
  EXPECT_EQ(TraceLines(dir / "window.jsonl", ""), TraceLines(dir / "headless.jsonl", ""));

  Write("fails.txt", "expect scene Nowhere\n");
  const ProgramRun failed = Program("play --content " + ContentDir() + " --data-dir " + (dir / "window").string() +
                                        " --script " + (dir / "fails.txt").string(),
                                    true);
  EXPECT_EQ(failed.status, 1) << failed.out;
  EXPECT_NE(failed.out.find("script line 1: expect scene Nowhere failed"), std::string::npos) << failed.out;
}
