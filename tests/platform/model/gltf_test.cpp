#include "tests/platform/model/model_fixture.h"

#include <unistd.h>

#include <cstring>
#include <fstream>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using GltfTest = ModelTest;

// The model's file holds, in glTF's right-handed frame: Root at the origin,
// Mid at (0, 1, 0), Tip at (0.5, 1, 0) under Mid; a strip of four vertices
// on the three joints (the fourth at (-1, 1, 0)); and the clip "Bend". Read
// into our frame, X turns over: Tip stands at (-0.5, 1, 0) and Mid's turn
// about +Z goes the other way.
TEST_F(GltfTest, NodesSkinAndMeshComeInOurFrame) {
  auto model = ThreeJoints();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->nodes.size(), 4u);
  const int root = model->FindNode("Root"), mid = model->FindNode("Mid"), tip = model->FindNode("Tip");
  EXPECT_EQ(model->nodes[size_t(mid)].parent, root);
  EXPECT_EQ(model->nodes[size_t(tip)].parent, mid);
  EXPECT_TRUE(Near(model->nodes[size_t(tip)].position, {-0.5f, 1, 0}));

  ASSERT_EQ(model->parts.size(), 1u);
  const Model::Part& strip = model->parts[0];
  EXPECT_EQ(strip.joints, (std::vector<int>{root, mid, tip}));
  const Mesh& mesh = *strip.mesh;
  ASSERT_EQ(mesh.vertexCount(), 4);
  EXPECT_TRUE(Near(mesh.vertices()[3], {1, 1, 0})) << "written at -1 in glTF's frame";
  EXPECT_EQ(mesh.boneWeights()[2].bone[0], 2);
  EXPECT_FLOAT_EQ(mesh.boneWeights()[2].weight[0], 1);
  // Each inverse bind matrix takes its joint's rest place to the origin.
  ASSERT_EQ(mesh.bindposes().size(), 3u);
  EXPECT_TRUE(Near(mesh.bindposes()[2].MultiplyPoint3x4({-0.5f, 2, 0}), Vector3::zero()));
  // The mirror keeps front faces in front: the strip faces -Z, towards a camera behind it.
  const auto& t = mesh.triangles();
  const Vector3 normal = Vector3::Cross(mesh.vertices()[size_t(t[1])] - mesh.vertices()[size_t(t[0])],
                                        mesh.vertices()[size_t(t[2])] - mesh.vertices()[size_t(t[0])]);
  EXPECT_LT(normal.z, 0);
  ASSERT_NE(strip.material, nullptr);
  EXPECT_EQ(strip.material->name(), "Plain");
}

// Poses of "Bend" at chosen times, worked out by hand:
//   Mid, linear rotation from none to -90 degrees about Z over 1 s: a
//   constant turn, so t degrees * -90 at t seconds, held after 1 s.
//   Tip, stepped translation: (-0.5, 1, 0) until 0.5 s, (-0.5, 2, 0) from then.
//   Root, cubic-spline scale from 1 at 0 s to 3 at 2 s with flat tangents:
//   1 + 2 * (3s^2 - 2s^3) at s = t / 2, so 1.3125 at 0.5 s and 2 at 1 s.
TEST_F(GltfTest, TheClipSamplesTheHandWorkedPoses) {
  auto model = ThreeJoints();
  ASSERT_NE(model, nullptr);
  const int bend = model->FindClip("Bend");
  ASSERT_GE(bend, 0);
  EXPECT_FLOAT_EQ(model->clips[size_t(bend)].length, 2);
  auto target = [&](const char* name) {
    return size_t(std::find(model->targets.begin(), model->targets.end(), name) - model->targets.begin());
  };
  struct Case {
    float time;
    float midDegrees;
    float tipY;
    float rootScale;
  };
  for (const Case c : {Case{0, 0, 1, 1}, Case{0.25f, -22.5f, 1, 1.0f + 2 * (3 * 0.015625f - 2 * 0.001953125f)},
                       Case{0.49f, -44.1f, 1, 1.0f + 2 * (3 * 0.060025f - 2 * 0.014706125f)},
                       Case{0.5f, -45, 2, 1.3125f}, Case{1, -90, 2, 2}, Case{2, -90, 2, 3}, Case{5, -90, 2, 3}}) {
    std::vector<BonePose> poses(model->targets.size());
    model->Sample(bend, c.time, poses);
    SCOPED_TRACE("at " + std::to_string(c.time) + " s");
    EXPECT_TRUE(Near(poses[target("Mid")].rotation, Quaternion::AngleAxis(c.midDegrees, Vector3::forward())));
    EXPECT_TRUE(Near(poses[target("Tip")].position, {-0.5f, c.tipY, 0}));
    EXPECT_TRUE(Near(poses[target("Root")].scale, Vector3::one() * c.rootScale));
    EXPECT_EQ(poses[target("Mid")].mask, BonePose::kRotation);
  }
}

// A scratch content folder with model files written by each test.
class BadModelTest : public GltfTest {
 protected:
  void SetUp() override {
    GltfTest::SetUp();
    root_ = fs::temp_directory_path() / ("tw-model-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "models");
    Content::SetRoot(root_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    GltfTest::TearDown();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / "models" / name, std::ios::binary) << bytes;
  }
  // A binary container around a JSON text, with an optional BIN chunk.
  static std::string Glb(std::string json, const std::string& bin = {}) {
    json.append((4 - json.size() % 4) % 4, ' ');
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const size_t binChunk = bin.empty() ? 0 : 8 + bin.size();
    u32(0x46546C67);
    u32(2);
    u32(uint32_t(12 + 8 + json.size() + binChunk));
    u32(uint32_t(json.size()));
    u32(0x4E4F534A);
    out += json;
    if (!bin.empty()) {
      u32(uint32_t(bin.size()));
      u32(0x004E4942);
      out += bin;
    }
    return out;
  }
  std::string LoadError(const std::string& name) {
    ContentErrors errors;
    EXPECT_EQ(Content::Load<Model>("models/" + name, errors), nullptr);
    return errors.Joined();
  }
  fs::path root_;
};

TEST_F(BadModelTest, ABrokenFileIsAContentErrorNamingIt) {
  std::ifstream good(TestDir() / "three_joints.glb", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
  Write("cut.glb", bytes.substr(0, bytes.size() / 2));
  Write("text.glb", "not a model at all");
  for (const char* name : {"cut.glb", "text.glb"}) {
    const std::string error = LoadError(name);
    EXPECT_NE(error.find(std::string("models/") + name + ": $: expected a glTF 2.0 binary model"), std::string::npos)
        << error;
  }
}

TEST_F(BadModelTest, WhatTheReaderRefusesIsNamed) {
  struct Case {
    const char* name;
    std::string json;
    const char* expected;
  };
  const std::string asset = R"("asset": {"version": "2.0"})";
  // Three floats of a position, then a time and a value of a channel.
  const std::string bin(32, '\0');
  const std::string buffer = R"("buffers": [{"byteLength": 32}], "bufferViews": [{"buffer": 0, "byteLength": 32}])";
  const Case cases[] = {
      // A model may not make the game read another file.
      {"outside.glb", "{" + asset + R"(, "buffers": [{"uri": "../secret.bin", "byteLength": 4}]})",
       "not found : ../secret.bin"},
      {"matrix.glb", "{" + asset + R"(, "nodes": [{"name": "A", "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
       "with translation, rotation and scale, not a matrix"},
      {"loop.glb", "{" + asset + R"(, "nodes": [{"name": "A", "children": [1]}, {"name": "B", "children": [0]}]})",
       "nodes that form trees, not a loop"},
      {"accessor.glb",
       "{" + asset + ", " + buffer + R"(, "nodes": [{"name": "A"}], "accessors": [
          {"bufferView": 0, "componentType": 5126, "count": 100, "type": "SCALAR"},
          {"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC4"}],
        "animations": [{"samplers": [{"input": 0, "output": 1}],
                        "channels": [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}]}]})",
       "that lies inside its buffer"},
      {"primitives.glb",
       "{" + asset + R"(, "nodes": [{"name": "A", "mesh": 0}], "meshes": [{"name": "Two", "primitives": [
          {"attributes": {"POSITION": 0}}, {"attributes": {"POSITION": 0}}]}]})",
       "mesh Two of one primitive"},
      {"weights.glb",
       "{" + asset + ", " + buffer + R"(, "nodes": [{"name": "A"}], "accessors": [
          {"bufferView": 0, "componentType": 5126, "count": 1, "type": "SCALAR"},
          {"bufferView": 0, "byteOffset": 4, "componentType": 5126, "count": 1, "type": "SCALAR"}],
        "animations": [{"samplers": [{"input": 0, "output": 1}],
                        "channels": [{"sampler": 0, "target": {"node": 0, "path": "weights"}}]}]})",
       "of translation, rotation or scale, not weights"},
  };
  for (const Case& c : cases) {
    Write(c.name, Glb(c.json, bin));
    const std::string error = LoadError(c.name);
    EXPECT_NE(error.find(std::string("models/") + c.name + ": $: expected"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
