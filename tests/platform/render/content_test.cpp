/*
 * Writes small PNG and JSON assets, loads them through Content and checks the resulting objects or
 * the text of the errors. Each load gets a ContentErrors to fill, and a message is expected to
 * name the file and, for a bad field, its JSON path. Some faults stop a load, while others leave a
 * usable object that reports its own problem later. Content keeps a cache, so tests use separate
 * asset names or clear it when they need a fresh read.
 */
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "tests/platform/render/render_fixture.h"

namespace RenderTestSupport {
namespace {

using RenderContent = RenderContentTest;

// A PNG of `width` x `height` RGBA pixels given top row first, as images are stored.
std::string Png(int width, int height, const std::vector<uint8_t>& topRowFirst) {
  std::string out;
  // The encoder hands its bytes to the callback, which appends them to `out` through the context
  // pointer. The last argument is the row length in bytes, 8 for a picture 2 pixels wide, so the
  // vector must hold width * height * 4 bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size_t(size)); },
      &out, width, height, 4, topRowFirst.data(), width * 4);
  return out;
}

TEST_F(RenderContent, AMaterialLoadsItsShaderQueueTextureAndProperties) {
  // Top row red, green; bottom row blue, white.
  Write("textures/Checker.png", Png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
  // The three properties cover the accepted forms: a plain number, a colour as an array and a
  // colour as a hex string.
  Write("materials/Smoke.json", R"({"type": "Material", "fields": {
    "shader": "Unlit/Transparent", "color": [1, 1, 1, 0.5], "mainTexture": "textures/Checker.png",
    "renderQueue": 3000, "properties": {"_Emission": 0.75, "_RimColor": [1, 0.5, 0], "_Tint": "#FF0000"}}})");
  ContentErrors errors;
  auto* m = Content::Load<Material>("materials/Smoke", errors);
  ASSERT_NE(nullptr, m) << errors.Joined();
  EXPECT_EQ("Unlit/Transparent", m->shader());
  EXPECT_EQ(Color(1, 1, 1, 0.5f), m->color());
  EXPECT_TRUE(m->transparent());
  EXPECT_FLOAT_EQ(0.75f, m->GetFloat("_Emission"));
  EXPECT_EQ(Color(1, 0.5f, 0), m->GetColor("_RimColor"));
  EXPECT_EQ(Color(1, 0, 0), m->GetColor("_Tint"));

  const Texture* t = m->mainTexture();
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(2, t->width());
  EXPECT_EQ(2, t->height());
  // Kept bottom row first: (0, 0) is the bottom-left pixel.
  EXPECT_EQ(Color(0, 0, 1), t->GetPixel(0, 0));
  // The second pixel of the bottom row, whose alpha byte of 128 reads as about 0.502.
  EXPECT_EQ(Color(1, 1, 1, 128 / 255.0f), t->GetPixel(1, 0));
  EXPECT_EQ(Color(1, 0, 0), t->GetPixel(0, 1));
  EXPECT_EQ(Color(0, 1, 0), t->GetPixel(1, 1));
  // One past the last column: reading outside the picture gives clear instead of wrapping round or
  // stopping at the edge.
  EXPECT_EQ(Color::clear(), t->GetPixel(2, 0));
}

TEST_F(RenderContent, APropertyOfNoKnownTypeNamesTheFileAndThePath) {
  struct Case {
    const char* property;
    const char* expected;
  };
  // The form of the value picks the message. An array or a string is taken as an attempt at a
  // colour, while a boolean or an object fits neither kind and is told about both. "_Color" is
  // refused even though its value is a good colour, because the main colour has a field of its
  // own.
  const Case cases[] = {
      {R"("_Emission": true)", "$.fields.properties._Emission: expected a number (a float property) or a colour"},
      {R"("_Wind": {"x": 1})", "$.fields.properties._Wind: expected a number (a float property) or a colour"},
      {R"("_Rim": [1, 0])", "$.fields.properties._Rim: expected a colour"},
      {R"("_Tint": "orange")", "$.fields.properties._Tint: expected a colour"},
      {R"("_Color": [1, 0, 0])", "$.fields.properties._Color: expected the main colour in the field \"color\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    // Each case gets its own name, so no load can be answered from an earlier one.
    const std::string name = "materials/Bad" + std::to_string(n++);
    // The text opens three braces and the closing part ends them after the bad property. "_Fine"
    // is valid and must add no error of its own.
    Write(name + ".json", std::string(R"({"type": "Material", "fields": {"properties": {"_Fine": 1, )") +
                              c.property + "}}}");
    ContentErrors errors;
    Content::Load<Material>(name, errors);
    // Exactly one error is wanted, and the ASSERT also keeps lines[0] below from reading an empty
    // list.
    ASSERT_EQ(1u, errors.lines.size()) << errors.Joined();
    EXPECT_NE(std::string::npos, errors.lines[0].find(name + ".json")) << errors.lines[0];
    EXPECT_NE(std::string::npos, errors.lines[0].find(c.expected)) << errors.lines[0];
  }
}

TEST_F(RenderContent, ImagesThatCannotBeDecodedAreReportedNotCrashedOn) {
  // Begins with the PNG signature but has no header after it, so looking at the signature alone
  // would not reject it.
  Write("textures/Broken.png", "\x89PNG\r\n\x1a\n not really");
  Write("textures/Empty.png", "");
  for (const char* path : {"textures/Broken.png", "textures/Empty.png", "textures/Missing.png"}) {
    SCOPED_TRACE(path);
    ContentErrors errors;
    EXPECT_EQ(nullptr, Content::Load<Texture>(path, errors));
    ASSERT_FALSE(errors.ok());
    EXPECT_NE(std::string::npos, errors.lines[0].find(path)) << errors.Joined();
  }
  ContentErrors errors;
  // A second load of the same broken file must report the fault again, not fail silently because
  // it was tried before.
  Content::Load<Texture>("textures/Broken.png", errors);
  EXPECT_NE(std::string::npos, errors.Joined().find("expected a PNG image")) << errors.Joined();
}

// Loading reads an image's header; its pixels are decoded when first asked
// for. One cut short after its header loads with its size: drawn, it is
// clear; check-content reports it.
TEST_F(RenderContent, AnImageCutShortAfterItsHeaderIsReportedByCheckContentAndDrawnClear) {
  // The signature takes 8 bytes and the header chunk 25, so the first 40 bytes hold the whole
  // header and just 7 bytes of what follows.
  Write("textures/Cut.png", Png(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)).substr(0, 40));
  const std::string checked = Content::CheckAll().Joined();
  EXPECT_NE(std::string::npos, checked.find("textures/Cut.png: $: expected a PNG image (the decoder says: "))
      << checked;

  // Makes the load below start afresh instead of reusing what CheckAll may have left in the cache.
  Content::ClearCache();
  ContentErrors errors;
  const auto* cut = Content::Load<Texture>("textures/Cut.png", errors);
  ASSERT_NE(nullptr, cut) << errors.Joined();
  EXPECT_EQ(4, cut->width());
  EXPECT_EQ(2, cut->height());
  EXPECT_EQ(std::vector<uint8_t>(4 * 2 * 4, 0), cut->pixels());
  std::vector<std::string> problems;
  cut->CheckWhole(problems);
  EXPECT_EQ(1u, problems.size()) << "the fault is kept once the pixels were asked for";
}

TEST_F(RenderContent, ASpriteCutsItsTextureAndSizesByPixelsPerUnit) {
  Write("textures/Atlas.png", Png(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)));
  Write("sprites/Right.json", R"({"type": "Sprite", "fields": {"texture": "textures/Atlas.png",
    "rect": [2, 0, 2, 2], "pivot": [0, 0], "pixelsPerUnit": 4}})");
  ContentErrors errors;
  auto* s = Content::Load<Sprite>("sprites/Right", errors);
  ASSERT_NE(nullptr, s) << errors.Joined();
  // The rect starts at pixel 2 of 4 and is 2 wide, so u starts at 0.5 and spans 0.5; its height of
  // 2 covers the full v range.
  EXPECT_EQ(Rect(0.5f, 0, 0.5f, 1), s->uvRect());
  // 2 pixels at 4 pixels per unit make 0.5 units. With the pivot at the bottom-left corner the
  // centre lies half of that away, at 0.25.
  EXPECT_EQ(Vector2(0.5f, 0.5f), s->size());
  EXPECT_TRUE(Near({0.25f, 0.25f, 0}, s->localBounds().center, 1e-6f));
}

TEST_F(RenderContent, AMeshAssetWithABadIndexLoadsButSaysWhyItCannotDraw) {
  Write("meshes/Wedge.json", R"({"type": "Mesh", "fields": {
    "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 5]}})");
  ContentErrors errors;
  auto* mesh = Content::Load<Mesh>("meshes/Wedge", errors);
  ASSERT_NE(nullptr, mesh) << errors.Joined();
  // Three vertices allow indexes 0 to 2. The asset still loads, and the fault is kept on the mesh
  // for whoever wants to draw it.
  EXPECT_EQ("triangle index 5 is outside its 3 vertices", mesh->Problem());
  // The bounds come from the vertices, which span 0 to 1 in x and y, so the bad triangle does not
  // disturb them.
  EXPECT_TRUE(Near({0.5f, 0.5f, 0}, mesh->bounds().center, 1e-6f));
}

TEST_F(RenderContent, RenderSettingsComeFromAnAsset) {
  Write("settings/Night.json", R"({"type": "RenderSettingsAsset", "fields": {
    "skyMode": "Gradient", "skyColor": [0, 0, 0.2], "horizonColor": [0.2, 0.2, 0.4],
    "ambientLight": [0.1, 0.1, 0.2], "fog": true, "fogColor": "#101020",
    "fogStartDistance": 10, "fogEndDistance": 30}})");
  ContentErrors errors;
  auto* night = Content::Load<RenderSettingsAsset>("settings/Night", errors);
  ASSERT_NE(nullptr, night) << errors.Joined();
  // Loading alone changes nothing here; Apply puts the asset's values into the global settings
  // that FogAmount reads.
  RenderSettings::Apply(*night);
  EXPECT_EQ(SkyMode::Gradient, RenderSettings::values.skyMode);
  EXPECT_EQ(Color(0.1f, 0.1f, 0.2f), RenderSettings::values.ambientLight);
  EXPECT_TRUE(RenderSettings::values.fog);
  // Fog grows linearly from 10 to 30, so at 20 it is (20 - 10) / (30 - 10) = 0.5.
  EXPECT_FLOAT_EQ(0.5f, RenderSettings::FogAmount(20));

  Write("settings/Typo.json", R"({"type": "RenderSettingsAsset", "fields": {"skyMode": "Stars"}})");
  Content::Load<RenderSettingsAsset>("settings/Typo", errors);
  EXPECT_NE(std::string::npos, errors.Joined().find("settings/Typo.json: $.fields.skyMode: expected one of"))
      << errors.Joined();
}

TEST_F(RenderContent, AParticleSystemTakesRangesOrConstants) {
  Write("prefabs/Sparks.json", R"({"root": {"name": "Sparks", "components": [{"type": "ParticleSystem",
    "fields": {"looping": false, "startLifetime": [0.4, 0.8], "startSpeed": 3,
               "bursts": [{"time": 0, "count": 20}], "stopAction": "Disable"}}]}})");
  ContentErrors errors;
  auto* prefab = Content::Load<GameObject>("prefabs/Sparks", errors);
  ASSERT_NE(nullptr, prefab) << errors.Joined();
  const auto* ps = prefab->GetComponent<ParticleSystem>();
  // An array sets min and max apart, while the single number 3 fills both ends of the range.
  EXPECT_FLOAT_EQ(0.4f, ps->startLifetime.min);
  EXPECT_FLOAT_EQ(0.8f, ps->startLifetime.max);
  EXPECT_FLOAT_EQ(3.0f, ps->startSpeed.min);
  EXPECT_FLOAT_EQ(3.0f, ps->startSpeed.max);
  ASSERT_EQ(1u, ps->bursts.size());
  EXPECT_EQ(20, ps->bursts[0].count);

  Write("prefabs/Fizzle.json", R"({"root": {"name": "Fizzle", "components": [{"type": "ParticleSystem",
    "fields": {"startSpeed": "fast", "startSize": [1, 2, 3]}}]}})");
  Content::Load<GameObject>("prefabs/Fizzle", errors);
  // Both bad fields are reported in one load, so reading goes on after the first. The count also
  // shows that the valid prefab above left no error in the same list.
  ASSERT_EQ(2u, errors.lines.size()) << errors.Joined();
  EXPECT_NE(std::string::npos, errors.lines[0].find("fields.startSpeed: expected a number or [min, max]"))
      << errors.lines[0];
  EXPECT_NE(std::string::npos, errors.lines[1].find("fields.startSize: expected a number or [min, max]"))
      << errors.lines[1];
}

TEST_F(RenderContent, APrefabWithACameraAndAShapeLoadsAndIsSeen) {
  Write("materials/Red.json", R"({"type": "Material", "fields": {"color": "#FF0000"}})");
  Write("prefabs/Room.json", R"({"root": {"name": "Room", "children": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "farClipPlane": 50}}]},
    {"name": "Box", "position": [0, 0, 5], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
      {"type": "MeshRenderer", "fields": {"materials": ["materials/Red"]}}]}]}})");
  ContentErrors errors;
  auto* prefab = Content::Load<GameObject>("prefabs/Room", errors);
  ASSERT_NE(nullptr, prefab) << errors.Joined();
  // The camera found as main below is the copy's, so the tagged camera inside the loaded prefab
  // does not count as part of the scene.
  GameObject* room = Instantiate(prefab);
  Camera* eye = room->GetComponentInChildren<Camera>();
  auto* box = room->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(nullptr, eye);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(eye, Camera::main());
  EXPECT_FLOAT_EQ(40, eye->fieldOfView());
  EXPECT_EQ(Color::red(), box->sharedMaterial()->color());
  EXPECT_TRUE(box->isVisible());
  // The eye is at z = -10 and the box at z = 5, 15 units ahead. A far plane of 50 takes it in, but
  // one of 10 ends the view at z = 0, short of the box.
  eye->SetFarClipPlane(10);
  EXPECT_FALSE(box->isVisible());
}

}  // namespace
}  // namespace RenderTestSupport
