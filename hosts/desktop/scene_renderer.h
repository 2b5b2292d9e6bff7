#pragma once
// Draws the scene as every enabled camera sees it, in depth order: the sky
// or the camera's clear, then opaque renderers front to back, then blended
// ones (render queue above 2500, sprites, particles) back to front.
//
// Surfaces are lit by the first directional light and the ambient light of
// RenderSettings, and fogged by its fog. Materials give the colour, the main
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

 private:
  struct Program;
  struct Surface;
  struct DrawCall;
  struct Lighting;

  SceneRenderer(GpuCache& cache, std::unique_ptr<Program> scene, std::unique_ptr<Program> sky);
  void DrawCamera(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers,
                  const Lighting& lighting);
  void DrawSky(const Engine::Camera& camera);
  std::vector<DrawCall> Collect(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers);
  void Submit(const DrawCall& call, const Engine::Camera& camera);
  void Apply(const Surface& surface, const Engine::Matrix4x4& model);
  Surface SurfaceOf(const Engine::Material* material, Engine::Color tint, bool lit) const;
  void DrawSprite(const Engine::SpriteRenderer& sprite, const Engine::Material* material);
  void DrawParticles(const Engine::ParticleSystemRenderer& renderer, const Engine::Material* material,
                     const Engine::Camera& camera);

  GpuCache& cache_;
  std::unique_ptr<Program> scene_;
  std::unique_ptr<Program> sky_;
  GLuint skyVao_ = 0;
  GLuint particleTexture_ = 0;
  std::unique_ptr<Engine::Material> defaultMaterial_;
  std::vector<Vertex> stream_;
};

}  // namespace Desktop
