#include "game/player/aim_controller.h"

#include "core/extensions/extensions.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

namespace Tarnwick {

namespace {
// A zero screen axis (a window minimised at start) leaves that fraction at 0
// instead of spreading infinities into the crosshair.
float Fraction(float value, float size) { return size > 0 ? value / size : 0.0f; }
}  // namespace

void AimController::Start() {
  _screenSize = {float(Engine::Screen::width), float(Engine::Screen::height)};
  _camera.Reset(Engine::Camera::main());
  ReadCanvas();
  ResetAim();
}

void AimController::ReadCanvas() {
  const std::string who = "AimController on \"" + gameObject()->name() + "\": ";
  if (!_aimSprite) {
    if (_isShowAim) Engine::Log::Error(who + "_aimSprite is not set");
    return;
  }
  if (_aimSprite->anchorMin() != Engine::Vector2::zero() || _aimSprite->anchorMax() != Engine::Vector2::zero())
    Engine::Log::Warning(who + "the crosshair is not anchored to its canvas's lower-left corner");
  _canvas.Reset(_aimSprite->GetComponentInParent<Engine::UI::Canvas>(true));
  if (!_canvas) {
    Engine::Log::Error(who + "the crosshair \"" + _aimSprite->gameObject()->name() + "\" is under no canvas");
    return;
  }
  // Until its first layout a canvas has no screen size; lay it out now.
  _canvas->Layout();
  const Engine::Rect rect = _canvas->GetComponent<Engine::UI::RectTransform>()->rect();
  _canvasSize = {rect.width, rect.height};
}

// Without its crosshair object (reported at start) the aim carries on as if
// no crosshair were used, rather than re-centring on every frame.
bool AimController::UsesCrosshair() const { return _isShowAim && _aimSprite; }
bool AimController::IsCrosshairShown() const { return _aimSprite->gameObject()->activeSelf(); }

void AimController::ResetAim() {
  if (_aimSprite) _aimSprite->gameObject()->SetActive(false);
}

void AimController::Aiming(Engine::Vector2 dragDelta) {
  if (UsesCrosshair() && !IsCrosshairShown()) StartCrosshair();
  MoveAimPoint(dragDelta);
  _currentAimPercentPoint = {Fraction(_currentAimScreenPoint.x, _screenSize.x),
                             Fraction(_currentAimScreenPoint.y, _screenSize.y)};
  if (UsesCrosshair() && IsCrosshairShown()) PlaceCrosshair();
}

void AimController::StartCrosshair() {
  if (_shootingInputType == ShootingInputType::WithoutAim) return;
  _aimSprite->gameObject()->SetActive(true);
  _currentAimScreenPoint = Engine::Vector2::Lerp(_screenSize * 0.5f, Engine::Input::mousePosition(), 0.5f);
}

void AimController::MoveAimPoint(Engine::Vector2 dragDelta) {
  switch (_shootingInputType) {
    case ShootingInputType::AimBetweenCenterAndTap:
      _currentAimScreenPoint = Core::Vector2Extensions::Clamp(_currentAimScreenPoint + dragDelta * _swapSensitivity,
                                                              _screenSize, Engine::Vector2::zero());
      break;
    case ShootingInputType::WithoutAim:
    case ShootingInputType::AimTapPosition: _currentAimScreenPoint = Engine::Input::mousePosition(); break;
  }
}

void AimController::PlaceCrosshair() {
  _aimSprite->SetAnchoredPosition(Engine::Vector2::Scale(_canvasSize, _currentAimPercentPoint));
}

}  // namespace Tarnwick
