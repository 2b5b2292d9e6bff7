/*
 * Draws interface items as coloured, textured triangles gathered into batches. Begin sets the GL
 * state and takes the draw list, the drawing calls append vertices, and End sends what is left.
 * Images, filled rectangles and text all pass through Use and Triangle, and a batch is sent
 * whenever the texture, the coverage mode or a world canvas's camera changes, which keeps the
 * drawing order. All vertices of a batch share one transform, so whoever changes it must call
 * Flush first.
 */
#include "hosts/desktop/ui_renderer.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

#include <cmath>
#include <cstddef>

namespace Desktop {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Vertices arrive in screen pixels or world points, and uTransform alone decides how they reach
// clip space, so one program serves both.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// In coverage mode the red channel becomes the alpha of a white texel, so the vertex colour sets
// the text's colour: coverage 0.5 with colour alpha 0.8 gives 0.4.
const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 oColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  oColor = t * vColor;
}
)";

// The point of a quad (lower-left, upper-left, upper-right, lower-right) at
// fractions of its sides.
Vector3 InQuad(const std::array<Vector3, 4>& q, Vector2 f) {
  // Bilinear weights that add up to 1. For f = (0.25, 0.5) they are 0.375, 0.375, 0.125 and 0.125,
  // in the corner order of the quad.
  return q[0] * ((1 - f.x) * (1 - f.y)) + q[1] * ((1 - f.x) * f.y) + q[2] * (f.x * f.y) + q[3] * (f.x * (1 - f.y));
}

Vector3 Lift(Vector2 pixel) { return {pixel.x, pixel.y, 0}; }

// Where an item is drawn: in the world for a world-space canvas, else on
// the screen.
std::array<Vector3, 4> DrawnQuad(const Engine::UI::DrawItem& item) {
  if (item.canvas->isWorldSpace()) return item.worldCorners;
  const auto& c = item.corners;
  return {Lift(c[0]), Lift(c[1]), Lift(c[2]), Lift(c[3])};
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(GpuCache& cache, FontAtlas& atlas, std::string& error) {
  const GLuint program = gl::BuildProgram(kVertexShader, kFragmentShader, error);
  if (!program) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<UiRenderer>(new UiRenderer(cache, atlas, program));
}

// Needs a current GL context. The vertex array remembers the attribute layout and its buffer, so
// Flush only has to bind it again.
UiRenderer::UiRenderer(GpuCache& cache, FontAtlas& atlas, GLuint program)
    : cache_(cache), atlas_(atlas), program_(program) {
  transformUniform_ = gl::GetUniformLocation(program_, "uTransform");
  coverageUniform_ = gl::GetUniformLocation(program_, "uCoverage");
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    gl::EnableVertexAttribArray(index);
    // With a buffer bound, GL reads the last argument as a byte offset into it, not as an address.
    gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  gl::BindVertexArray(0);

  gl::GenTextures(1, &atlasTexture_);
  gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture has no mipmaps, and GL's default minifying filter would need them.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Reserves one byte per pixel without contents; UploadAtlas fills in rows as glyphs appear.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
}

UiRenderer::~UiRenderer() {
  gl::DeleteTextures(1, &atlasTexture_);
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteProgram(program_);
}

void UiRenderer::Begin(Vector2 screen) {
  atlas_.BeginFrame();
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms are set on the program in use, so this must come before SetTransform.
  gl::UseProgram(program_);
  gl::ActiveTexture(GL_TEXTURE0);
  // Pixels from the bottom-left to -1..1 across the screen.
  screenToClip_ = Engine::Matrix4x4::TRS({-1, -1, 0}, Engine::Quaternion::identity(),
                                         {2 / screen.x, 2 / screen.y, 1});
  // On a screen 800 wide, x = 600 becomes 600 * 2 / 800 - 1 = 0.5.
  SetTransform(screenToClip_);
  Engine::UI::BuildDrawList(items_);
}

void UiRenderer::DrawWorldCanvases() {
  // Hidden by what of the scene stands in front, without writing depth
  // (Begin turned that off): see-through canvases never hide one another.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  DrawItems(true);
  // The last batch must go out while the depth test and the camera's transform still hold.
  Flush();
  gl::Disable(GL_DEPTH_TEST);
  // Forgetting the camera makes the next world pass set its matrix again, even for the same
  // camera, which may have moved since.
  worldCamera_ = nullptr;
  SetTransform(screenToClip_);
}

// The last batch may stay pending here until a later Use or End sends it.
void UiRenderer::DrawCanvases() { DrawItems(false); }

void UiRenderer::DrawItems(bool inWorld) {
  for (const Engine::UI::DrawItem& item : items_)
    if (item.canvas->isWorldSpace() == inWorld && item.color.a > 0.0f) DrawOne(item);
}

void UiRenderer::DrawOne(const Engine::UI::DrawItem& item) {
  if (item.canvas->isWorldSpace()) {
    const Engine::Camera* camera = item.canvas->camera();
    if (camera != worldCamera_) {
      // The waiting vertices belong to the previous camera, so they are drawn before its matrix is
      // replaced.
      Flush();
      worldCamera_ = camera;
      SetTransform(camera->viewProjectionMatrix());
    }
  }
  if (const auto* image = dynamic_cast<const Engine::UI::Image*>(item.graphic))
    DrawImage(*image, item);
  else if (const auto* text = dynamic_cast<const Engine::UI::Text*>(item.graphic))
    DrawTextItem(*text, item);
}

void UiRenderer::SetTransform(const Engine::Matrix4x4& toClip) {
  // GL_TRUE tells GL that the matrix is stored row by row, where it would otherwise expect
  // columns.
  gl::UniformMatrix4fv(transformUniform_, 1, GL_TRUE, &toClip.m[0][0]);
}

void UiRenderer::DrawImage(const Engine::UI::Image& image, const Engine::UI::DrawItem& item) {
  const std::vector<Vector2> polygon = image.FillPolygon();
  // Fewer than three points enclose no area, as when there is nothing to fill.
  if (polygon.size() < 3) return;
  const Engine::Sprite* sprite = image.sprite();
  const Engine::Texture* texture = sprite ? sprite->texture.get() : nullptr;
  const Rect uv = texture ? sprite->uvRect() : Rect{0, 0, 1, 1};
  Use(cache_.Texture(texture), false);
  const std::array<Vector3, 4> quad = DrawnQuad(item);
  const auto vertex = [&](Vector2 f) {
    // The same fractions place the point in the quad and in the sprite's part of the texture, so a
    // partly filled image is cut off, not squeezed. With uv.x 0.5 and width 0.25, a fraction of
    // 0.4 reads at 0.6.
    return UiVertex{InQuad(quad, f), {uv.x + f.x * uv.width, uv.y + f.y * uv.height}, item.color};
  };
  // The polygon is a fan around its first point.
  const UiVertex first = vertex(polygon[0]);
  // Four points give the triangles 0-1-2 and 0-2-3. The shape must be wholly visible from its
  // first point for the fan to cover it exactly.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) Triangle(first, vertex(polygon[i]), vertex(polygon[i + 1]));
}

void UiRenderer::DrawTextItem(const Engine::UI::Text& text, const Engine::UI::DrawItem& item) {
  // The glyphs are laid out in pixels of the box as it shows on screen, and
  // placed along the box's edges where it is drawn.
  const Vector2 box{(item.corners[3] - item.corners[0]).magnitude(), (item.corners[1] - item.corners[0]).magnitude()};
  const Rect rect = item.element->rect();
  // Pixels per canvas unit, from the element's size on screen where it has one.
  const float scale = rect.height > 0 ? box.y / rect.height : item.canvas->scaleFactor();
  // A font size of 20 in an element 50 units high that shows 75 pixels high has a scale of 1.5, so
  // it is laid out at 30 pixels.
  const TextStyle style{int(std::lround(float(text.fontSize()) * scale)), text.lineSpacing(), text.alignment()};
  // A text scaled down to nothing (a hidden label) is not drawn at the
  // smallest size the layout knows.
  if (style.pixelSize <= 0) return;
  const std::array<Vector3, 4> quad = DrawnQuad(item);
  // A box with no extent along an edge takes the fallback axis, which avoids dividing by zero.
  const auto perPixel = [](Vector3 edge, float pixels, Vector3 otherwise) {
    return pixels > 0 ? edge / pixels : otherwise;
  };
  // Each axis is the step for one pixel of the box: a world quad 2 units wide that shows 400
  // pixels wide moves 0.005 units per pixel. The text thereby follows a turned or tilted box.
  const Frame frame{quad[0], perPixel(quad[3] - quad[0], box.x, {1, 0, 0}), perPixel(quad[1] - quad[0], box.y, {0, 1, 0})};
  PlaceText(text.text(), style, frame, box, item.color);
}

void UiRenderer::FillRect(const Rect& r, Color color) {
  // The white texture leaves the vertex colour unchanged, so panels need no shader of their own.
  Use(cache_.white(), false);
  const UiVertex a{{r.x, r.y, 0}, {0, 0}, color}, b{{r.x, r.yMax(), 0}, {0, 1}, color};
  const UiVertex c{{r.xMax(), r.yMax(), 0}, {1, 1}, color}, d{{r.xMax(), r.y, 0}, {1, 0}, color};
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void UiRenderer::DrawText(std::string_view utf8, const TextStyle& style, const Rect& box, Color color) {
  // Unit axes keep the layout's pixels as they are and only shift them to the box's corner.
  PlaceText(utf8, style, {{box.x, box.y, 0}, {1, 0, 0}, {0, 1, 0}}, {box.width, box.height}, color);
}

void UiRenderer::PlaceText(std::string_view utf8, const TextStyle& style, const Frame& frame, Vector2 boxSize,
                           Color color) {
  if (!atlas_.isOpen() || utf8.empty()) return;
  const std::vector<PlacedGlyph> glyphs = LayoutText(atlas_, utf8, style, boxSize);
  Use(atlasTexture_, true);
  for (const PlacedGlyph& g : glyphs) {
    const Rect& b = g.box;
    // v0 is the glyph's top edge in the atlas and v1 its bottom, so the lower corners take v1.
    const UiVertex ll{frame.At(b.x, b.y), {g.u0, g.v1}, color}, ul{frame.At(b.x, b.yMax()), {g.u0, g.v0}, color};
    const UiVertex ur{frame.At(b.xMax(), b.yMax()), {g.u1, g.v0}, color};
    const UiVertex lr{frame.At(b.xMax(), b.y), {g.u1, g.v1}, color};
    Triangle(ll, ul, ur);
    Triangle(ll, ur, lr);
  }
}

void UiRenderer::Use(GLuint texture, bool coverage) {
  if (texture == batchTexture_ && coverage == batchCoverage_) return;
  // Flush reads batchTexture_ and batchCoverage_, so it has to run before they change.
  Flush();
  batchTexture_ = texture;
  batchCoverage_ = coverage;
}

void UiRenderer::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  batch_.push_back(a);
  batch_.push_back(b);
  batch_.push_back(c);
}

void UiRenderer::Flush() {
  if (batch_.empty()) return;
  // Glyphs may have been added to the atlas since the last upload, so their pixels must reach the
  // texture before the triangles that sample them are drawn.
  if (batchCoverage_) UploadAtlas();
  // Bound here and not in Use, since UploadAtlas and texture lookups in between can change the
  // binding.
  gl::BindTexture(GL_TEXTURE_2D, batchTexture_);
  gl::Uniform1i(coverageUniform_, batchCoverage_ ? 1 : 0);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(UiVertex)), batch_.data(), GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
  gl::BindVertexArray(0);
  batch_.clear();
}

void UiRenderer::UploadAtlas() {
  const int first = atlas_.dirtyFirst(), last = atlas_.dirtyLast();
  // The dirty rows run from first up to but not including last, so equal values mean there is
  // nothing to send.
  if (first >= last) return;
  gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Atlas rows are packed bytes, while GL by default expects each row to start at a multiple of
  // four.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Whole rows are sent: dirty rows 10 to 14 upload four, read from 10 * kSize bytes into the
  // pixels.
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kSize, last - first, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data() + size_t(first) * FontAtlas::kSize);
  atlas_.ClearDirty();
}

void UiRenderer::End() {
  Flush();
  // Clears the remembered texture, so the next frame does not start out matching a name left from
  // this one.
  batchTexture_ = 0;
}

}  // namespace Desktop
