/*
 * Connects the interface toolkit to the engine: one function makes its types known to the type
 * registry, the other hangs event handling and layout on the world's frame phases.
 */
#include "platform/ui/ui.h"

#include "platform/engine/world.h"
#include "platform/ui/text_table.h"

namespace Engine {

void RegisterUiTypes() {
  using namespace UI;
  Types::Register<RectTransform>();
  Types::Register<Canvas>();
  Types::Register<CanvasScaler>();
  Types::Register<CanvasGroup>();
  Types::Register<Image>();
  Types::Register<Text>();
  Types::Register<TextTable>();
  Types::Register<Button>();
  Types::Register<Toggle>();
  Types::Register<ToggleGroup>();
  Types::Register<LayoutElement>();
  Types::Register<HorizontalLayoutGroup>();
  Types::Register<VerticalLayoutGroup>();
}

void InstallUi() {
  static bool installed = false;
  // The flag is never cleared, so the hooks are added once per process.
  if (installed) return;
  installed = true;
  World::Get().AddHook(FramePhase::Input, [] { UI::EventSystem::current().Process(); });
  World::Get().AddHook(FramePhase::AfterLateUpdate, [] { UI::Canvas::LayoutAll(); });
}

}  // namespace Engine
