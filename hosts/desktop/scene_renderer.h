#pragma once
// Draws the scene as every enabled camera sees it, in depth order: the
// camera's clear, opaque renderers front to back, the sky where they left
// the view uncovered, then blended ones (render queue above 2500, sprites,
// particles) back to front. Of a
// big mesh (a level's combined scenery) only the parts in view are drawn.
//
// Surfaces are lit by the first directional light and the ambient light of
// RenderSettings, and fogged by its fog. When that light casts shadows, the
// opaque lit renderers near what the main camera looks at are drawn into a
// shadow map first, and lit surfaces in their shadow keep only the ambient
// light. Skinned meshes are bent on the GPU by up to 64 joints. Materials give the colour, the main
// texture, "_Emission" (the surface adds that much of its own colour) and
// "_Coloress" (0..1, a blend towards white). Shaders whose name starts with
// "Unlit/" are not lit; the view-cone shader is unlit, shows both sides and
// fades along the mesh's v coordinate (alpha times 1 - v), so a cone thins
// out with distance.
#include "hosts/desktop/gpu_cache.h"
#include "platform/render/render.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

class SceneRenderer {
 public:
  static constexpr std::string_view kUnlitPrefix = "Unlit/";
  static constexpr std::string_view kViewConeShader = "Custom/ViewCone";

  // Null with the reason when the shaders do not build.
  static std::unique_ptr<SceneRenderer> Create(GpuCache& cache, std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws into the current framebuffer, of this many pixels.
  void Draw(int width, int height, int x = 0, int y = 0);
  // The draw calls the last Draw made (the sky's included).
  int drawCalls() const { return drawCalls_; }
  // The mesh triangles the last Draw sent, and those of them that went
  // into the shadow map.
  int triangles() const { return triangles_; }
  int shadowTriangles() const { return shadowTriangles_; }

 private:
  struct Program;
  struct Surface;
  struct DrawCall;
  struct Lighting;

  static constexpr int kShadowMapSize = 512;
  // Half the width of the square the shadow map covers, in metres, about
  // the point the main camera looks at.
  static constexpr float kShadowReach = 15.0f;

  SceneRenderer(GpuCache& cache, std::unique_ptr<Program> scene, std::unique_ptr<Program> sky,
                std::unique_ptr<Program> depth);
  void DrawShadowMap(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers,
                     Lighting& lighting);
  bool CastsShadow(const Engine::Renderer& renderer) const;
  // Draws the parts of a mesh renderer's or skinned renderer's mesh that
  // meet `view` with `program` (a mesh bent by bones is drawn whole).
  void DrawMesh(Program& program, const Engine::Renderer& renderer, const Engine::Frustum& view);
  void DrawCamera(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers,
                  const Lighting& lighting);
  void DrawSky(const Engine::Camera& camera);
  std::vector<DrawCall> Collect(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers);
  void Submit(const DrawCall& call, const Engine::Camera& camera, const Engine::Frustum& view);
  void Apply(const Surface& surface, const Engine::Matrix4x4& model);
  Surface SurfaceOf(const Engine::Material* material, Engine::Color tint, bool lit) const;
  void DrawSprite(const Engine::SpriteRenderer& sprite, const Engine::Material* material);
  void DrawParticles(const Engine::ParticleSystemRenderer& renderer, const Engine::Material* material,
                     const Engine::Camera& camera);

  GpuCache& cache_;
  std::unique_ptr<Program> scene_;
  std::unique_ptr<Program> sky_;
  std::unique_ptr<Program> depth_;
  GLuint shadowFramebuffer_ = 0;
  GLuint shadowTexture_ = 0;
  std::vector<Engine::Matrix4x4> joints_;
  std::vector<MeshPart> runs_;
  GLuint skyVao_ = 0;
  GLuint particleTexture_ = 0;
  std::unique_ptr<Engine::Material> defaultMaterial_;
  std::vector<Vertex> stream_;
  int drawCalls_ = 0;
  int triangles_ = 0;
  int shadowTriangles_ = 0;
};

}  // namespace Desktop
