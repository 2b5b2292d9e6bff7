#pragma once
// Turns a drag of the finger into the aim point on the screen, and shows it
// with a crosshair on an interface canvas when the designers want one.
//
// The crosshair is hidden after ResetAim and when the component starts; the
// first Aiming of a touch shows it (when the crosshair is used and the mode
// is not WithoutAim) and re-centres the aim point halfway between the screen
// centre and the finger, once per aim.
//
// The crosshair's anchors must be the lower-left corner of its canvas: its
// anchored position is written in canvas units from that corner.
#include "game/player/shooting_input_type.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Tarnwick {

class AimController : public Engine::Behaviour {
  TW_REFLECT(AimController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_aimSprite", _aimSprite);
    v("_swapSensitivity", _swapSensitivity);
    v("_isShowAim", _isShowAim);
    v("_shootingInputType", _shootingInputType);
  }

  // One frame of drag, in pixels; called by the weapon on each held frame it may aim in.
  void Aiming(Engine::Vector2 dragDelta);
  // Hides the crosshair; the next Aiming starts a new aim.
  void ResetAim();
  void StopAiming() { ResetAim(); }

  // Pixels, origin bottom-left.
  Engine::Vector2 CurrentAimScreenPoint() const { return _currentAimScreenPoint; }
  // The aim point as a fraction of the screen, per axis.
  Engine::Vector2 CurrentAimPercentPoint() const { return _currentAimPercentPoint; }
  // The main camera as the component started; the weapon projects the aim through it.
  Engine::Camera* Camera() const { return _camera.get(); }

  // Reads the screen and canvas sizes, once for the rest of the scene.
  void Start() override;

 private:
  // The crosshair's canvas and its size; a missing crosshair or canvas is reported.
  void ReadCanvas();
  bool UsesCrosshair() const;
  bool IsCrosshairShown() const;
  void StartCrosshair();
  void MoveAimPoint(Engine::Vector2 dragDelta);
  void PlaceCrosshair();

  Engine::Ref<Engine::UI::RectTransform> _aimSprite;
  float _swapSensitivity = 1;
  bool _isShowAim = false;
  ShootingInputType _shootingInputType = ShootingInputType::WithoutAim;
  Engine::Vector2 _screenSize;
  Engine::Vector2 _currentAimScreenPoint;
  Engine::Vector2 _currentAimPercentPoint{0.5f, 0.5f};
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::UI::Canvas> _canvas;
  Engine::Vector2 _canvasSize;
};

}  // namespace Tarnwick
