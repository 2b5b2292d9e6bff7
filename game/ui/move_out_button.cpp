/*
 * Slides a panel between two fixed anchored positions, the one found in Start and that plus the
 * offset. The button and outside callers both go through Move, which keeps the flag and the single
 * running tween in step.
 */
#include "game/ui/move_out_button.h"

#include "platform/engine/log.h"

namespace Tarnwick {

void MoveOutButton::Start() {
  _rectTransform = gameObject()->GetComponent<Engine::UI::RectTransform>();
  if (!_rectTransform) {
    Engine::Log::Error("MoveOutButton on \"" + gameObject()->name() + "\": the object has no RectTransform");
    return;
  }
  // Read before any slide; both targets derive from it, so repeated presses do not make the panel
  // drift.
  _defaultPosition = _rectTransform->anchoredPosition();
  if (!_button) {
    Engine::Log::Error("MoveOutButton on \"" + gameObject()->name() + "\": _button is not set");
    return;
  }
  Engine::Ref<MoveOutButton> self(this);
  _button->onClick.Subscribe([self] {
    if (self) self->Move(!self->_isOut);
  });
}

void MoveOutButton::Move(bool isOut) {
  // Flipped when the slide begins, so a press halfway turns the panel back from where it is.
  _isOut = isOut;
  _move.Kill();
  if (!_rectTransform) return;
  Engine::Ref<Engine::UI::RectTransform> rect = _rectTransform;
  const Engine::Vector2 target = isOut ? _defaultPosition + _moveOutOn : _defaultPosition;
  _move = Tween::To([rect] { return rect ? rect->anchoredPosition() : Engine::Vector2(); },
                    [rect](Engine::Vector2 p) {
                      if (rect) rect->SetAnchoredPosition(p);
                    },
                    target, kMoveTime)
              .SetEase(Tween::Ease::InOutSine);
}

void MoveOutButton::OnDestroy() { _move.Kill(); }

}  // namespace Tarnwick
