/*
 * Stands in for advertisements with a timed panel and a banner strip. Show raises the panel and
 * restarts its clock, which a frame hook advances, and Press asks the publisher to close once the
 * time is up. The panel itself comes down only when the publisher's OnClosed event arrives, so its
 * state follows the publisher and not the press. Draw and Press both work out the button from the
 * screen size, so they must be given the same one.
 */
#include "hosts/desktop/placeholder_ads.h"

#include "hosts/desktop/ui_renderer.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/text_table.h"

#include <algorithm>
#include <cmath>

namespace Desktop {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

namespace {
constexpr Color kPanel{0.08f, 0.09f, 0.12f, 1.0f};
constexpr Color kBanner{0.85f, 0.85f, 0.8f, 1.0f};
constexpr Color kButton{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color kLight{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kDim{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1.0f};

// Sizes follow the screen's short side, so the panel reads alike in any window.
float Unit(Vector2 screen) { return std::min(screen.x, screen.y) / 20.0f; }

// On a 1000 by 2000 screen a unit is 50, so the strip is 125 pixels high.
Rect BannerRect(Vector2 screen) { return {0, 0, screen.x, Unit(screen) * 2.5f}; }

TextStyle Style(float pixels) {
  return {int(std::lround(pixels)), 1.0f, Engine::UI::TextAnchor::MiddleCenter};
}
}  // namespace

// A negative or NaN duration counts as 0; a NaN kept here would make closable() false for ever.
PlaceholderAds::PlaceholderAds(float showDurationSeconds)
    : duration_(std::isnan(showDurationSeconds) ? 0.0 : std::max(0.0, double(showDurationSeconds))) {
  // Unscaled time, so the count goes on while the game's time is slowed or stopped.
  hook_ = Engine::World::Get().AddHook(Engine::FramePhase::AfterRoutines, [this] {
    if (showing_) watched_ += Engine::Time::unscaledDeltaTime;
  });
  closed_ = Engine::Publisher::OnClosed.Subscribe([this](Engine::AdKind, const std::string&) { showing_ = false; });
}

// Both callbacks capture `this`, so they must be gone before the object is.
PlaceholderAds::~PlaceholderAds() {
  Engine::Publisher::OnClosed.Unsubscribe(closed_);
  Engine::World::Get().RemoveHook(hook_);
}

void PlaceholderAds::Show(Engine::AdKind kind, const std::string& placement) {
  showing_ = true;
  watched_ = 0.0;
  kind_ = kind;
  placement_ = placement;
}

void PlaceholderAds::SetBannerVisible(bool visible, const std::string&) { bannerVisible_ = visible; }

// In the top right corner: on a 1000 by 2000 screen the side is 100 and the margin 37.5, which
// puts its lower left at (862.5, 1862.5).
Rect PlaceholderAds::CloseButton(Vector2 screen) {
  const float side = Unit(screen) * 2.0f, margin = Unit(screen) * 0.75f;
  return {screen.x - margin - side, screen.y - margin - side, side, side};
}

// Takes the press even when it misses the button or comes too early, so that the caller can keep
// it from the game.
bool PlaceholderAds::Press(Vector2 position, Vector2 screen) {
  if (!showing_) return false;
  if (closable() && CloseButton(screen).Contains(position)) Engine::Publisher::CloseShown();
  return true;
}

void PlaceholderAds::Draw(UiRenderer& ui, Vector2 screen) const {
  const float unit = Unit(screen);
  if (bannerVisible_ && !showing_) {
    const Rect banner = BannerRect(screen);
    ui.FillRect(banner, kBanner);
    ui.DrawText(Engine::Texts::Get("Advertisement"), Style(unit), banner, kDark);
  }
  if (!showing_) return;
  ui.FillRect({0, 0, screen.x, screen.y}, kPanel);
  const Rect middle{0, screen.y * 0.5f, screen.x, unit * 3};
  ui.DrawText(Engine::Texts::Get("Advertisement"), Style(unit * 1.6f), middle, kLight);
  const std::string what = Engine::AdKindName(kind_) + (placement_.empty() ? "" : " · " + placement_);
  ui.DrawText(what, Style(unit * 0.9f), {0, middle.y - unit * 2, screen.x, unit * 2}, kDim);
  const Rect button = CloseButton(screen);
  if (closable()) {
    ui.FillRect(button, kButton);
    ui.DrawText("×", Style(button.height * 0.8f), button, kDark);
  } else {
    // Rounded up: with 5 seconds to show and 3.2 watched it reads 2, and it does not reach 0 while
    // the panel is still locked.
    const int left = int(std::ceil(duration_ - watched_));
    ui.DrawText(std::to_string(std::max(left, 1)), Style(unit), button, kDim);
  }
}

}  // namespace Desktop
