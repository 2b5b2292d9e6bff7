#pragma once
// Draws the interface: the canvases' draw list (images with their sprites
// and fill amounts, texts through the font atlas) and the host's own panels.
// World-space canvases go into the 3D view first, seen through their camera
// and hidden by what of the scene stands in front of them; everything else
// goes over the scene in screen pixels with the origin at the bottom-left.
#include "hosts/desktop/font_atlas.h"
#include "hosts/desktop/gpu_cache.h"
#include "hosts/desktop/text_layout.h"
#include "platform/ui/draw_list.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

class UiRenderer {
 public:
  // Null with the reason when the shaders do not build.
  static std::unique_ptr<UiRenderer> Create(GpuCache& cache, FontAtlas& atlas, std::string& error);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Everything between Begin and End draws over a screen of this size, from
  // the draw list as it stands at Begin.
  void Begin(Engine::Vector2 screen);
  // Into the scene just drawn, against its depth: call before the rest.
  void DrawWorldCanvases();
  void DrawCanvases();
  void FillRect(const Engine::Rect& pixels, Engine::Color color);
  // Text in an upright box of pixels.
  void DrawText(std::string_view utf8, const TextStyle& style, const Engine::Rect& box, Engine::Color color);
  void End();

 private:
  // Positions are screen pixels (z 0) or, for world-space canvases, world points.
  struct UiVertex {
    Engine::Vector3 position;
    Engine::Vector2 uv;
    Engine::Color color;
  };
  // Where a box's local point (in pixels) lies: origin, x axis, y axis.
  struct Frame {
    Engine::Vector3 origin, xAxis, yAxis;
    Engine::Vector3 At(float x, float y) const { return origin + xAxis * x + yAxis * y; }
  };

  UiRenderer(GpuCache& cache, FontAtlas& atlas, GLuint program);
  // Draws the items of world-space canvases or the others.
  void DrawItems(bool inWorld);
  void DrawOne(const Engine::UI::DrawItem& item);
  void DrawImage(const Engine::UI::Image& image, const Engine::UI::DrawItem& item);
  void DrawTextItem(const Engine::UI::Text& text, const Engine::UI::DrawItem& item);
  // From vertex positions to the clip space of the target.
  void SetTransform(const Engine::Matrix4x4& toClip);
  void PlaceText(std::string_view utf8, const TextStyle& style, const Frame& frame, Engine::Vector2 boxSize,
                 Engine::Color color);
  // Batches by texture; `coverage` textures hold alpha only (the atlas).
  void Use(GLuint texture, bool coverage);
  void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  void Flush();
  void UploadAtlas();

  GpuCache& cache_;
  FontAtlas& atlas_;
  GLuint program_ = 0;
  GLint transformUniform_ = -1, coverageUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint atlasTexture_ = 0;
  GLuint batchTexture_ = 0;
  bool batchCoverage_ = false;
  std::vector<UiVertex> batch_;
  std::vector<Engine::UI::DrawItem> items_;
  Engine::Matrix4x4 screenToClip_;
  const Engine::Camera* worldCamera_ = nullptr;  // whose view the world vertices are in
};

}  // namespace Desktop
