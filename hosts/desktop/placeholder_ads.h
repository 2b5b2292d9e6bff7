#pragma once
// The placeholder of the publisher's advertisements: a panel over the whole
// window for an interstitial or rewarded advertisement, with a close button
// once it has been up for the settings' show duration, and a strip at the
// bottom for the banner. While a panel is up the game gets no input.
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/sdk/publisher.h"

#include <string>

namespace Desktop {

class UiRenderer;

class PlaceholderAds final : public Engine::AdPresenter {
 public:
  // Counts the time the panel is up in the same frame phase, by the same
  // real deltas, as the publisher counts it watched.
  explicit PlaceholderAds(float showDurationSeconds);
  ~PlaceholderAds() override;
  PlaceholderAds(const PlaceholderAds&) = delete;
  PlaceholderAds& operator=(const PlaceholderAds&) = delete;

  void Show(Engine::AdKind kind, const std::string& placement) override;
  void SetBannerVisible(bool visible, const std::string& placement) override;

  bool showing() const { return showing_; }
  bool bannerVisible() const { return bannerVisible_; }
  bool closable() const { return showing_ && watched_ >= duration_; }
  // The close button on a screen of this size, in pixels from the bottom-left.
  static Engine::Rect CloseButton(Engine::Vector2 screen);
  // A press of the primary button: true when the panel took it (it is up);
  // one on the close button of a closable panel closes the advertisement.
  bool Press(Engine::Vector2 position, Engine::Vector2 screen);
  void Draw(UiRenderer& ui, Engine::Vector2 screen) const;

 private:
  double duration_;
  double watched_ = 0.0;
  bool showing_ = false;
  Engine::AdKind kind_ = Engine::AdKind::Interstitial;
  std::string placement_;
  bool bannerVisible_ = false;
  int hook_ = 0;
  Engine::Subscription closed_ = 0;
};

}  // namespace Desktop
