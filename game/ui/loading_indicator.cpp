/*
 * Builds one endless sequence on waking, a callback and a pause for each text, and leaves the
 * tween library to run it. It never ends by itself, so OnDestroy has to kill it.
 */
#include "game/ui/loading_indicator.h"

#include "platform/engine/log.h"
#include "platform/ui/text_table.h"

namespace Tarnwick {

void LoadingIndicator::Awake() {
  if (!_text || _loadingTexts.empty()) {
    Engine::Log::Error("LoadingIndicator on \"" + gameObject()->name() + "\": needs _text and _loadingTexts");
    return;
  }
  if (_delayChangeTexts <= 0) {
    // A loop of zero length would never let a frame pass.
    Engine::Log::Error("LoadingIndicator on \"" + gameObject()->name() + "\": _delayChangeTexts must be above 0");
    return;
  }
  _sequenceLoading = Tween::NewSequence();
  Engine::Ref<Engine::UI::Text> text = _text;
  for (const std::string& line : _loadingTexts) {
    _sequenceLoading.AppendCallback([text, line] {
      if (text) text->SetText(Engine::Texts::Get(line));
    });
    // The last text gets its pause too: three texts at 0.15 s make a loop of 0.45 s.
    _sequenceLoading.AppendInterval(_delayChangeTexts);
  }
  _sequenceLoading.SetLoops(-1, Tween::LoopType::Restart);
}

void LoadingIndicator::OnDestroy() { _sequenceLoading.Kill(); }

}  // namespace Tarnwick
