/*
 * Draws the active cameras' view of the world with OpenGL, over a shadow map made beforehand when
 * the first directional light casts shadows. Draw picks that light, runs DrawShadowMap around the
 * first camera and then DrawCamera for each camera in turn. DrawCamera uploads the values its
 * draws share, has Collect list what the camera sees, sorts the list and submits it: opaque
 * surfaces, sky, blended surfaces. Both passes put meshes through DrawMesh, while sprites and
 * particles are built as world-space quads in stream_. GL state carries over from one step to the
 * next, so the order of calls matters, and a GL context must be current from Create to the
 * destructor.
 */
#include "hosts/desktop/scene_renderer.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Desktop {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The scene and the shadow pass share this shader, so a bent mesh casts the shadow of its bent
// shape. uJoints has 64 entries: a bent mesh can have at most 64 bones, and aBones must index
// within them. The weights are used as they come, without being normalised, so they have to add up
// to 1.
const char* const kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform int uSkinned;
uniform mat4 uJoints[64];
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world;
  if (uSkinned == 1) {
    // Each joint matrix takes the mesh's space to the world as its bone stands.
    mat4 skin = uJoints[int(aBones.x)] * aWeights.x + uJoints[int(aBones.y)] * aWeights.y +
                uJoints[int(aBones.z)] * aWeights.z + uJoints[int(aBones.w)] * aWeights.w;
    world = skin * vec4(aPosition, 1.0);
    vNormal = mat3(skin) * aNormal;
  } else {
    world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
  }
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

// The shadow pass writes depth only.
const char* const kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// The order in main matters. Emission is added after the light, so it shows in shadow too;
// draining works on the lit colour; fog comes last, so it also covers drained bodies. Fog grows
// linearly with distance from the camera: with a start of 10 and an end of 30, a point 15 away
// gets (15 - 10) / 20 = 0.25 of the fog colour. An end at or before the start makes a hard edge
// instead of a division by zero. Alpha is not touched by light or fog.
const char* const kSceneFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform vec4 uColor;
uniform float uEmission;
uniform float uColoress;
uniform int uLit;
uniform int uFadeAlongV;
uniform float uCutoff;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 oColor;

float FogAmount(float d) {
  if (uFog == 0) return 0.0;
  if (uFogEnd <= uFogStart) return d >= uFogEnd ? 1.0 : 0.0;
  return clamp((d - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
}

// How much of the sun reaches the point: 1 in the open, 0 in full shadow.
// The map is read filtered, which blends the four nearest comparisons and
// softens the edge. Outside the shadow map there is no shadow.
float Sunlit() {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadowMap, vec3(p.xy, p.z - 0.002));
}

void main() {
  vec4 albedo = texture(uTexture, vUv) * uColor * vColor;
  if (uFadeAlongV == 1) albedo.a *= clamp(1.0 - vUv.y, 0.0, 1.0);
  if (albedo.a < uCutoff) discard;
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    // A surface without normals takes the whole light.
    float diffuse = 1.0;
    if (dot(vNormal, vNormal) > 1e-8) diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    rgb = albedo.rgb * (uAmbient + uLightColor * diffuse * Sunlit());
  }
  rgb += albedo.rgb * uEmission;
  // Drained of colour: a pale grey that keeps the light and shade of the
  // surface, so a dead body still reads as a body and not a flat cut-out.
  vec3 drained = mix(vec3(dot(rgb, vec3(0.299, 0.587, 0.114))), vec3(1.0), 0.35);
  rgb = mix(rgb, drained, clamp(uColoress, 0.0, 1.0));
  rgb = mix(rgb, uFogColor, FogAmount(distance(vWorld, uCameraPosition)));
  oColor = vec4(rgb, albedo.a);
}
)";

// One triangle over the whole screen, its corners made from the vertex index.
const char* const kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
  vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Each pixel is taken back to its point on the far plane, and the direction from the camera to it
// picks the colour. The gradient follows the height of that direction: level gives uHorizon, 45
// degrees up gives about 0.71 of the way to uTop, and below the horizon the clamp holds it at
// uHorizon.
const char* const kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uGradient;
out vec4 oColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  vec3 sky = uGradient == 1 ? mix(uHorizon, uTop, clamp(direction.y, 0.0, 1.0)) : uTop;
  oColor = vec4(sky, 1.0);
}
)";

// The shader discards alpha strictly below this, so 0.5 itself is kept. SurfaceOf gives other
// queues a cutoff of 0, which drops nothing.
constexpr float kAlphaTestCutoff = 0.5f;
constexpr int kParticleTextureSize = 64;

// The engine's matrices are stored row by row and GL expects columns, hence GL_TRUE, which makes
// GL transpose them on upload.
void UploadMatrix(GLint location, const Matrix4x4& m) { gl::UniformMatrix4fv(location, 1, GL_TRUE, &m.m[0][0]); }
void UploadColor3(GLint location, Color c) { gl::Uniform3f(location, c.r, c.g, c.b); }
void UploadVector3(GLint location, Vector3 v) { gl::Uniform3f(location, v.x, v.y, v.z); }

// The inverse transpose of the upper 3x3, which keeps normals upright under
// uneven scale.
void UploadNormalMatrix(GLint location, const Matrix4x4& model) {
  // A scale of (2, 1, 1) gives the diagonal (0.5, 1, 1): normals lean away from the stretched axis
  // as the surface does. The results are not of unit length, so the fragment shader normalises
  // them.
  const Matrix4x4 n = model.inverse().transpose();
  const float m[9] = {n.m[0][0], n.m[0][1], n.m[0][2], n.m[1][0], n.m[1][1], n.m[1][2], n.m[2][0], n.m[2][1], n.m[2][2]};
  gl::UniformMatrix3fv(location, 1, GL_TRUE, m);
}

// The determinant of the upper 3x3, by its first row. Its sign tells whether the transform
// mirrors: a scale of (-2, 1, 3) gives -6, while two negative axes cancel out and give a positive
// value. DrawMesh chooses the front face by it.
float Determinant3(const Matrix4x4& a) {
  const auto& m = a.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// A soft round spot, what particles without a texture of their own show.
GLuint MakeParticleTexture() {
  // Filled with 255, so the spot is white throughout and the loop writes only alpha; the tint
  // comes from the particle and the material.
  std::vector<uint8_t> pixels(size_t(kParticleTextureSize) * kParticleTextureSize * 4, 255);
  for (int y = 0; y < kParticleTextureSize; ++y)
    for (int x = 0; x < kParticleTextureSize; ++x) {
      // Pixel centres are mapped to -1..1 across the texture, so x = 0 gives -0.984 and x = 31
      // gives -0.016.
      const float dx = (float(x) + 0.5f) / kParticleTextureSize * 2 - 1, dy = (float(y) + 0.5f) / kParticleTextureSize * 2 - 1;
      // Alpha is the squared falloff: about 244 at the four middle pixels, a quarter of full
      // halfway out, and 0 from the inscribed circle outward. The clamp is needed for the corners,
      // where the distance reaches about 1.39 and the falloff would be negative.
      const float falloff = Engine::Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      pixels[(size_t(y) * kParticleTextureSize + size_t(x)) * 4 + 3] = uint8_t(std::lround(falloff * falloff * 255));
    }
  GLuint id = 0;
  gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // There are no mipmaps, and GL's default minifying filter needs them; without this line the
  // texture would be incomplete and would not be sampled.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kParticleTextureSize, kParticleTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
  return id;
}

// Renderers that a level-of-detail group switches off for this camera.
std::unordered_set<const Engine::Renderer*> HiddenByDetail(const Engine::Camera& camera) {
  std::unordered_set<const Engine::Renderer*> hidden;
  for (const Engine::LODGroup* group : Engine::World::Get().FindObjectsOfType<Engine::LODGroup>()) {
    if (!group->enabled()) continue;
    // A negative index means that no level is shown, and then the renderers of all the group's
    // levels are hidden.
    const int active = group->ActiveLOD(camera);
    for (int i = 0; i < group->lodCount(); ++i)
      if (i != active)
        for (const auto& r : group->lods()[size_t(i)].renderers) hidden.insert(r.get());
    // A renderer may be listed in several levels of a group. Those of the active level are taken
    // out again after the others went in, so a shared one stays visible.
    if (active >= 0)
      for (const auto& r : group->lods()[size_t(active)].renderers) hidden.erase(r.get());
  }
  return hidden;
}

}  // namespace

// Uniform locations looked up once, by the address of the name's literal.
struct SceneRenderer::Program {
  GLuint id = 0;
  std::unordered_map<const char*, GLint> uniforms;
  // The key is the pointer and not the text, so pass string literals only: a reused buffer would
  // find the location of an earlier name. The same text at two addresses merely costs a second
  // lookup. A uniform the program does not use gets location -1, which GL ignores, so DrawMesh can
  // set the same names on the scene and the depth program.
  GLint operator()(const char* name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) it = uniforms.emplace(name, gl::GetUniformLocation(id, name)).first;
    return it->second;
  }
  // Returns null when the program cannot be built. The struct does not delete its GL program:
  // Create does so when a later program fails, and afterwards the renderer's destructor.
  static std::unique_ptr<Program> Build(const char* vs, const char* fs, std::string& error) {
    const GLuint id = gl::BuildProgram(vs, fs, error);
    if (!id) return nullptr;
    auto p = std::make_unique<Program>();
    p->id = id;
    return p;
  }
};

// What Apply uploads for one draw. The texture is a GL name that is only borrowed here.
struct SceneRenderer::Surface {
  Color color = Color::white();
  GLuint texture = 0;
  float emission = 0, coloress = 0, cutoff = 0;
  bool lit = true, fadeAlongV = false, blended = false;
};

// One renderer that passed Collect's tests, with its sort keys. The pointers are borrowed and
// serve for one camera's drawing; material may be null, which stands for the default material.
struct SceneRenderer::DrawCall {
  const Engine::Renderer* renderer = nullptr;
  const Engine::Material* material = nullptr;
  int queue = 0;
  int order = 0;
  float distance = 0;
  // The queue alone decides, not the material's transparent flag, so that the sort, the place of
  // the sky and the blend state agree.
  bool blended() const { return queue > Engine::RenderQueue::kLastOpaque; }
};

// Filled by Draw, with shadowMatrix added by DrawShadowMap. The black default colour leaves only
// the ambient light when no directional light is active.
struct SceneRenderer::Lighting {
  Vector3 direction{0, -1, 0};  // the way the light travels
  Color color = Color::black();
  Color ambient;
  bool shadows = false;
  Matrix4x4 shadowMatrix;  // world to the shadow map's texture space and depth (0..1 each)
};

std::unique_ptr<SceneRenderer> SceneRenderer::Create(GpuCache& cache, std::string& error) {
  auto scene = Program::Build(kSceneVertexShader, kSceneFragmentShader, error);
  if (!scene) return nullptr;
  auto sky = Program::Build(kSkyVertexShader, kSkyFragmentShader, error);
  // Tried only when the sky program was built, so depth is null if either fails and the one check
  // below covers both.
  auto depth = sky ? Program::Build(kSceneVertexShader, kDepthFragmentShader, error) : nullptr;
  if (!depth) {
    gl::DeleteProgram(scene->id);
    if (sky) gl::DeleteProgram(sky->id);
    return nullptr;
  }
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(cache, std::move(scene), std::move(sky), std::move(depth)));
}

SceneRenderer::SceneRenderer(GpuCache& cache, std::unique_ptr<Program> scene, std::unique_ptr<Program> sky,
                             std::unique_ptr<Program> depth)
    : cache_(cache),
      scene_(std::move(scene)),
      sky_(std::move(sky)),
      depth_(std::move(depth)),
      defaultMaterial_(std::make_unique<Engine::Material>()) {
  // The sky triangle has no vertex data, yet a core profile draws nothing without a vertex array
  // bound, so an empty one is kept for it.
  gl::GenVertexArrays(1, &skyVao_);
  particleTexture_ = MakeParticleTexture();
  // A depth texture compared in the lookup, so the shader's taps filter.
  gl::GenTextures(1, &shadowTexture_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of a comparison, as sampler2DShadow requires: with GL_LEQUAL
  // it is 1 where the point is no farther from the sun than the depth stored, and linear filtering
  // blends such results into a soft edge.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &shadowFramebuffer_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has only a depth attachment. Naming a colour buffer that is not there can make
  // it incomplete, so both are set to none before the status check.
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Engine::Log::Warning("the shadow map cannot be drawn on this driver; the scene is drawn without shadows");
    gl::DeleteFramebuffers(1, &shadowFramebuffer_);
    // Zero is the mark for no shadows: Draw tests it before it turns them on, and the destructor
    // before it deletes.
    shadowFramebuffer_ = 0;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
  if (shadowFramebuffer_) gl::DeleteFramebuffers(1, &shadowFramebuffer_);
  gl::DeleteTextures(1, &shadowTexture_);
  gl::DeleteTextures(1, &particleTexture_);
  gl::DeleteVertexArrays(1, &skyVao_);
  gl::DeleteProgram(scene_->id);
  gl::DeleteProgram(sky_->id);
  gl::DeleteProgram(depth_->id);
}

void SceneRenderer::Draw(int width, int height, int x, int y) {
  drawCalls_ = 0;
  triangles_ = 0;
  shadowTriangles_ = 0;
  // gl::Clear leaves depth alone while depth writes are off, so they are turned on before anything
  // is cleared.
  gl::DepthMask(GL_TRUE);
  const std::vector<Engine::Camera*> cameras = Engine::Camera::allCameras();
  if (cameras.empty()) {
    gl::Viewport(x, y, width, height);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Only the first directional light in the list lights the scene; the loop stops there and passes
  // over lights of other types.
  Lighting lighting;
  lighting.ambient = Engine::RenderSettings::values.ambientLight;
  for (const Engine::Light* light : Engine::Light::activeLights())
    if (light->lightType() == Engine::LightType::Directional) {
      lighting.direction = light->transform()->forward().normalized();
      lighting.color = light->color() * light->intensity();
      lighting.shadows = light->shadows() != Engine::LightShadows::None && shadowFramebuffer_;
      break;
    }
  const std::vector<Engine::Renderer*> renderers = Engine::World::Get().FindObjectsOfType<Engine::Renderer>();
  // One map serves the whole frame. It lies around the first camera, and the other cameras look up
  // the same one, so what they see outside its reach is drawn unshadowed.
  if (lighting.shadows) DrawShadowMap(*cameras.front(), renderers, lighting);
  // triangles_ goes on counting through the cameras, so this keeps the shadow pass's part of the
  // total. Only DrawMesh adds to triangles_; sprites, particles and the sky count as draw calls
  // alone.
  shadowTriangles_ = triangles_;
  // Set after the shadow pass, which leaves the viewport at the size of its map.
  gl::Viewport(x, y, width, height);
  for (const Engine::Camera* camera : cameras) DrawCamera(*camera, renderers, lighting);
}

void SceneRenderer::DrawCamera(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers,
                               const Lighting& lighting) {
  switch (camera.clearFlags()) {
    // The sky fills in what the opaque surfaces leave uncovered, after them,
    // so the pixels they cover are not shaded twice.
    case Engine::CameraClearFlags::Skybox: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
    case Engine::CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor();
      gl::ClearColor(c.r, c.g, c.b, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the colours of the cameras drawn before, so that this one draws over their picture.
    case Engine::CameraClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
    case Engine::CameraClearFlags::Nothing: break;
  }

  Program& p = *scene_;
  gl::UseProgram(p.id);
  gl::Uniform1i(p("uTexture"), 0);
  gl::ActiveTexture(GL_TEXTURE0);
  UploadMatrix(p("uViewProjection"), camera.viewProjectionMatrix());
  UploadVector3(p("uCameraPosition"), camera.transform()->position());
  UploadVector3(p("uLightDirection"), lighting.direction);
  UploadColor3(p("uLightColor"), lighting.color);
  UploadColor3(p("uAmbient"), lighting.ambient);
  // The two samplers are of different types and must not share a texture unit, or GL refuses the
  // draw. That holds even with shadows off, so the unit is set and the map bound regardless.
  gl::Uniform1i(p("uShadowMap"), 1);
  gl::Uniform1i(p("uShadows"), lighting.shadows ? 1 : 0);
  UploadMatrix(p("uShadowMatrix"), lighting.shadowMatrix);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Apply binds its texture without choosing a unit. Were unit 1 left active, the first surface
  // would replace the shadow map.
  gl::ActiveTexture(GL_TEXTURE0);
  const Engine::RenderSettingsValues& settings = Engine::RenderSettings::values;
  gl::Uniform1i(p("uFog"), settings.fog ? 1 : 0);
  UploadColor3(p("uFogColor"), settings.fogColor);
  gl::Uniform1f(p("uFogStart"), settings.fogStartDistance);
  gl::Uniform1f(p("uFogEnd"), settings.fogEndDistance);

  std::vector<DrawCall> calls = Collect(camera, renderers);
  // Opaque first, nearest first so hidden surfaces cost little; then the
  // blended ones farthest first, so nearer ones blend over them.
  std::stable_sort(calls.begin(), calls.end(), [](const DrawCall& a, const DrawCall& b) {
    // The queue goes first, which puts the blended calls in one block at the end; the search for
    // firstBlended relies on that. Two calls in the same queue are both blended or both opaque.
    // Among blended ones the sorting order outranks distance: with equal order, one 12 away is
    // drawn before one 5 away, but a higher order comes later at any distance.
    if (a.queue != b.queue) return a.queue < b.queue;
    if (!a.blended()) return a.distance < b.distance;
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  const Engine::Frustum view = camera.frustum();
  const auto firstBlended = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) { return c.blended(); });
  for (auto call = calls.begin(); call != firstBlended; ++call) Submit(*call, camera, view);
  if (camera.clearFlags() == Engine::CameraClearFlags::Skybox) {
    DrawSky(camera);
    // DrawSky leaves its own program in use. The scene program has kept its uniforms, so the
    // camera's values need no second upload.
    gl::UseProgram(p.id);
  }
  for (auto call = firstBlended; call != calls.end(); ++call) Submit(*call, camera, view);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void SceneRenderer::DrawSky(const Engine::Camera& camera) {
  const Engine::RenderSettingsValues& s = Engine::RenderSettings::values;
  Program& p = *sky_;
  gl::UseProgram(p.id);
  UploadMatrix(p("uInverseViewProjection"), camera.viewProjectionMatrix().inverse());
  UploadVector3(p("uCameraPosition"), camera.transform()->position());
  UploadColor3(p("uTop"), s.skyColor);
  UploadColor3(p("uHorizon"), s.horizonColor);
  gl::Uniform1i(p("uGradient"), s.skyMode == Engine::SkyMode::Gradient ? 1 : 0);
  // At the far plane, it shows only where the depth is still the cleared one.
  gl::Enable(GL_DEPTH_TEST);
  // The triangle lies at depth 1, the same as the cleared value, so the test must let equal depths
  // pass; GL_LESS would show no sky at all.
  gl::DepthFunc(GL_LEQUAL);
  gl::Disable(GL_BLEND);
  // The triangle runs counter-clockwise, while meshes mostly set clockwise as the front, so
  // culling left on from them would remove it.
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::BindVertexArray(skyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
}

std::vector<SceneRenderer::DrawCall> SceneRenderer::Collect(const Engine::Camera& camera,
                                                            const std::vector<Engine::Renderer*>& renderers) {
  const Engine::Frustum frustum = camera.frustum();
  const Vector3 eye = camera.transform()->position();
  const auto hidden = HiddenByDetail(camera);
  std::vector<DrawCall> calls;
  for (const Engine::Renderer* r : renderers) {
    if (!r->enabled() || !camera.SeesLayer(r->gameObject()->layer()) || !r->HasGeometry() || hidden.count(r)) continue;
    const bool particles = dynamic_cast<const Engine::ParticleSystemRenderer*>(r) != nullptr;
    const Engine::Bounds box = r->bounds();
    // Particle boxes leave out the particles' size, so they are never culled.
    if (!particles && !frustum.Intersects(box)) continue;
    // Distance runs from the eye to the middle of the box, so for large or overlapping objects the
    // order is only approximate.
    DrawCall call{r, r->sharedMaterial(), 0, r->sortingOrder(), Vector3::Distance(box.center, eye)};
    // Sprites and particles blend whatever queue their material is in.
    const bool alwaysBlended = particles || dynamic_cast<const Engine::SpriteRenderer*>(r);
    call.queue = call.material ? call.material->renderQueue()
                               : alwaysBlended ? Engine::RenderQueue::Transparent : Engine::RenderQueue::Geometry;
    // Raises an opaque queue to the first blended one, so that the call is sorted farthest first
    // and drawn after the sky. Higher queues stay as they are.
    if (alwaysBlended) call.queue = std::max(call.queue, Engine::RenderQueue::kLastOpaque + 1);
    calls.push_back(call);
  }
  return calls;
}

// Turns a material into draw settings, with the default material for null. A surface is lit only
// if the caller asks for it and the shader is neither the view cone's nor an unlit one. The
// callers here set blended anew: meshes by their queue, sprites and particles to true.
SceneRenderer::Surface SceneRenderer::SurfaceOf(const Engine::Material* material, Color tint, bool lit) const {
  const Engine::Material& m = material ? *material : *defaultMaterial_;
  Surface s;
  s.color = m.color() * tint;
  s.texture = cache_.Texture(m.mainTexture());
  s.emission = m.GetFloat("_Emission");
  s.coloress = m.GetFloat("_Coloress");
  s.fadeAlongV = m.shader() == kViewConeShader;
  s.lit = lit && !s.fadeAlongV && !m.shader().starts_with(kUnlitPrefix);
  s.blended = m.transparent();
  s.cutoff = m.renderQueue() == Engine::RenderQueue::AlphaTest ? kAlphaTestCutoff : 0.0f;
  return s;
}

// Needs the scene program in use. Sprites and particles draw with the identity model given here,
// as their vertices are already in world space; for meshes DrawMesh then replaces the matrices and
// uSkinned.
void SceneRenderer::Apply(const Surface& s, const Matrix4x4& model) {
  Program& p = *scene_;
  UploadMatrix(p("uModel"), model);
  UploadNormalMatrix(p("uNormalMatrix"), model);
  gl::Uniform4f(p("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
  gl::Uniform1f(p("uEmission"), s.emission);
  gl::Uniform1f(p("uColoress"), s.coloress);
  gl::Uniform1f(p("uCutoff"), s.cutoff);
  gl::Uniform1i(p("uLit"), s.lit ? 1 : 0);
  gl::Uniform1i(p("uFadeAlongV"), s.fadeAlongV ? 1 : 0);
  // Uniforms last between draws: without this reset a quad drawn after a bent mesh would be moved
  // by that mesh's joints.
  gl::Uniform1i(p("uSkinned"), 0);
  gl::BindTexture(GL_TEXTURE_2D, s.texture);
  if (s.blended) {
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against depth but do not write it, so they do not cut out
    // others drawn after them.
    gl::DepthMask(GL_FALSE);
  } else {
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
  }
}

void SceneRenderer::Submit(const DrawCall& call, const Engine::Camera& camera, const Engine::Frustum& view) {
  if (const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(call.renderer)) return DrawSprite(*sprite, call.material);
  if (const auto* particles = dynamic_cast<const Engine::ParticleSystemRenderer*>(call.renderer))
    return DrawParticles(*particles, call.material, camera);

  Surface surface = SurfaceOf(call.material, Color::white(), true);
  surface.blended = call.blended();
  Apply(surface, Matrix4x4::identity());
  // A view cone shows from above and below alike.
  if (surface.fadeAlongV) {
    gl::Disable(GL_CULL_FACE);
  } else {
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
  }
  DrawMesh(*scene_, *call.renderer, view);
}

// Draws a mesh with p, which must be the program in use: the scene's for a camera or the depth one
// for the shadow map. view is the matching frustum and drops parts outside it. runs_ and joints_
// are scratch space, filled anew for each mesh that needs them.
void SceneRenderer::DrawMesh(Program& p, const Engine::Renderer& renderer, const Engine::Frustum& view) {
  const Engine::Mesh* mesh = nullptr;
  const Engine::Transform* pose = renderer.transform();
  const auto* skinned = dynamic_cast<const Engine::SkinnedMeshRenderer*>(&renderer);
  if (const auto* meshRenderer = dynamic_cast<const Engine::MeshRenderer*>(&renderer)) {
    mesh = meshRenderer->mesh();
  } else if (skinned) {
    mesh = skinned->sharedMesh();
    // A skinned renderer is placed by its root bone when it has one, which also holds when its
    // mesh is drawn rigid.
    if (skinned->rootBone()) pose = skinned->rootBone();
  }
  const GpuCache::MeshBuffers* buffers = mesh ? cache_.Mesh(*mesh) : nullptr;
  if (!buffers) return;
  const Matrix4x4 model = pose->localToWorldMatrix();
  const bool bent = skinned && skinned->IsSkinned();
  // The bones move a bent mesh away from its parts' boxes; the renderer's
  // own box, already tested, holds it as it stands.
  if (bent) {
    runs_.assign(1, {0, uint32_t(buffers->indexCount), {}});
  } else {
    VisibleRuns(buffers->parts, model, view, runs_);
    if (runs_.empty()) return;
  }
  UploadMatrix(p("uModel"), model);
  UploadNormalMatrix(p("uNormalMatrix"), model);
  gl::Uniform1i(p("uSkinned"), bent ? 1 : 0);
  if (bent) {
    joints_.resize(skinned->bones().size());
    skinned->JointMatrices(joints_);
    gl::UniformMatrix4fv(p("uJoints"), GLsizei(joints_.size()), GL_TRUE, &joints_[0].m[0][0]);
  }
  // A mirroring transform turns the winding of the front faces (the joint
  // matrices of a skeleton do not mirror).
  gl::FrontFace(!bent && Determinant3(model) < 0 ? GL_CCW : GL_CW);
  gl::BindVertexArray(buffers->vao);
  for (const MeshPart& run : runs_) {
    gl::DrawElements(GL_TRIANGLES, GLsizei(run.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(size_t(run.first) * sizeof(GLuint)));
    ++drawCalls_;
    triangles_ += int(run.count / 3);
  }
  gl::BindVertexArray(0);
}

// The sun's view of what the main camera looks at: an orthographic box
// kShadowReach metres about the point on the ground ahead of the camera.
void SceneRenderer::DrawShadowMap(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& renderers,
                                  Lighting& lighting) {
  const Engine::Transform* eye = camera.transform();
  // The focus for a camera that looks level or upward and so never meets the ground. Where it
  // does, the distance is capped at twice the reach, so a shallow view does not send the box far
  // away.
  Vector3 focus = eye->position() + eye->forward() * kShadowReach;
  Engine::Plane ground(Vector3::up(), Vector3::zero());
  float along = 0;
  if (ground.Raycast(Engine::Ray(eye->position(), eye->forward()), along))
    focus = eye->position() + eye->forward() * std::min(along, kShadowReach * 2);
  // The sun is set back three reaches and the far plane lies at six, which puts the focus midway
  // in depth. With a reach of 20 that is 60 back with a far plane at 120, leaving room for casters
  // both before and behind the focus.
  const Vector3 sun = focus - lighting.direction * (kShadowReach * 3);
  const Engine::Quaternion facing = Engine::Quaternion::LookRotation(lighting.direction);
  Matrix4x4 flipZ;
  flipZ.m[2][2] = -1.0f;
  // Read from the right: move the sun to the origin, undo its rotation, then flip z, since the
  // engine looks along +z and GL's projection along -z.
  const Matrix4x4 view = flipZ * Matrix4x4::TRS(Vector3::zero(), Engine::Quaternion::Inverse(facing), Vector3::one()) *
                         Matrix4x4::TRS(-sun, Engine::Quaternion::identity(), Vector3::one());
  const Matrix4x4 projection =
      Matrix4x4::Ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 0.1f, kShadowReach * 6);
  const Matrix4x4 lightViewProjection = projection * view;
  // From clip space (-1..1) to the map's texture space and depth (0..1).
  Matrix4x4 bias = Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Engine::Quaternion::identity(), {0.5f, 0.5f, 0.5f});
  // Halving and then adding 0.5 takes -1 to 0 and 1 to 1. The scene's vertex shader uses this
  // matrix, while the map itself is drawn with the one without the bias.
  lighting.shadowMatrix = bias * lightViewProjection;

  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Disable(GL_BLEND);
  // Both sides, pushed back a little, so thin shapes cast and lit faces do not shadow themselves.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(2.0f, 4.0f);
  Program& p = *depth_;
  gl::UseProgram(p.id);
  UploadMatrix(p("uViewProjection"), lightViewProjection);
  const Engine::Frustum reach = Engine::Frustum::FromMatrix(lightViewProjection);
  for (const Engine::Renderer* r : renderers)
    if (CastsShadow(*r) && reach.Intersects(r->bounds())) DrawMesh(p, *r, reach);
  // Offset left on would shift the depths of the filled triangles in the camera passes as well.
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  // The cameras draw to the window's framebuffer, so it must be bound again before DrawCamera
  // runs.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Opaque, lit meshes cast shadows; view cones, sprites, particles and
// see-through surfaces do not.
bool SceneRenderer::CastsShadow(const Engine::Renderer& r) const {
  if (!r.enabled() || !r.gameObject()->activeInHierarchy() || !r.HasGeometry()) return false;
  if (!dynamic_cast<const Engine::MeshRenderer*>(&r) && !dynamic_cast<const Engine::SkinnedMeshRenderer*>(&r))
    return false;
  const Engine::Material* m = r.sharedMaterial();
  // Without a material a mesh counts as opaque, as it does in Collect, which puts it in the
  // geometry queue.
  if (!m) return true;
  return !m->transparent() && m->shader() != kViewConeShader && !m->shader().starts_with(kUnlitPrefix);
}

void SceneRenderer::DrawSprite(const Engine::SpriteRenderer& r, const Engine::Material* material) {
  const Engine::Sprite* sprite = r.sprite();
  Surface surface = SurfaceOf(material, r.color(), false);
  surface.blended = true;
  // The sprite's own texture replaces the material's and must be set before Apply, which binds it.
  surface.texture = cache_.Texture(sprite->texture.get());
  Apply(surface, Matrix4x4::identity());
  gl::Disable(GL_CULL_FACE);

  const Engine::Bounds b = r.localBounds();
  const Rect uv = sprite->texture ? sprite->uvRect() : Rect{0, 0, 1, 1};
  float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
  // Flipping swaps texture coordinates and leaves the corners in place: u from 0.25 to 0.75
  // becomes 0.75 to 0.25, still within the sprite's part of the texture.
  if (r.flipX()) std::swap(u0, u1);
  if (r.flipY()) std::swap(v0, v1);
  const Matrix4x4 toWorld = r.transform()->localToWorldMatrix();
  const Vector3 normal = -r.transform()->forward();
  // sx and sy are -1 or 1 and pick a corner of the local box: centre (0, 0) with extents (1, 0.5)
  // puts the lower left at (-1, -0.5). Depth within the sprite's plane is 0.
  const auto corner = [&](float sx, float sy, float u, float v) {
    const Vector3 local{b.center.x + sx * b.extents.x, b.center.y + sy * b.extents.y, 0};
    return Vertex{toWorld.MultiplyPoint3x4(local), normal, {u, v}, Color::white()};
  };
  const Vertex ll = corner(-1, -1, u0, v0), ul = corner(-1, 1, u0, v1), ur = corner(1, 1, u1, v1),
               lr = corner(1, -1, u1, v0);
  stream_.assign({ll, ul, ur, ll, ur, lr});
  cache_.DrawStream(stream_);
  ++drawCalls_;
}

void SceneRenderer::DrawParticles(const Engine::ParticleSystemRenderer& r, const Engine::Material* material,
                                  const Engine::Camera& camera) {
  const Engine::ParticleSystem& system = *r.system();
  Surface surface = SurfaceOf(material, Color::white(), false);
  surface.blended = true;
  // Has to come before Apply, which binds whatever texture the surface holds at that moment.
  if (!material || !material->mainTexture()) surface.texture = particleTexture_;
  Apply(surface, Matrix4x4::identity());
  gl::Disable(GL_CULL_FACE);

  const bool local = system.simulationSpace == Engine::ParticleSimulationSpace::Local;
  const Matrix4x4 toWorld = r.transform()->localToWorldMatrix();
  const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
  const Vector3 normal = -camera.transform()->forward();
  stream_.clear();
  for (const Engine::Particle& particle : system.particles()) {
    // Only local particles go through the system's transform; the others already hold world
    // positions. Size is not scaled by the transform in either case.
    const Vector3 centre = local ? toWorld.MultiplyPoint3x4(particle.position) : particle.position;
    const float half = particle.size * 0.5f;
    // The quad is spread along the camera's right and up axes, so it faces the camera squarely. A
    // size of 2 reaches 1 to each side of the centre, and corner signs of -1 and 1 become texture
    // coordinates 0 and 1.
    const auto corner = [&](float sx, float sy) {
      return Vertex{centre + right * (sx * half) + up * (sy * half), normal, {(sx + 1) * 0.5f, (sy + 1) * 0.5f},
                    particle.color};
    };
    const Vertex ll = corner(-1, -1), ul = corner(-1, 1), ur = corner(1, 1), lr = corner(1, -1);
    stream_.insert(stream_.end(), {ll, ul, ur, ll, ur, lr});
  }
  // The whole system goes out as one draw, with its particles in the order the system holds them
  // and not sorted by distance.
  cache_.DrawStream(stream_);
  ++drawCalls_;
}

}  // namespace Desktop
