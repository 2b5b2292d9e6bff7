// Frame cost of animated characters: 30 characters of 20 bones, each
// sampling its clips (a walk-run blend tree, cross-fading now and then into
// a look-around), blending them, posing its bones and working out the joint
// matrices a skinned mesh is drawn with. Headless, one core; reported per
// frame, with the heap allocations per frame (the goal is none).
#include "bench/alloc_counter.h"
#include "platform/animation/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/model/model.h"
#include "platform/render/renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBones = 20;
constexpr int kKeys = 9;

std::string BoneName(int b) { return "Bone" + std::to_string(b); }

// A clip turning every bone to and fro about X and Z, one cycle of `length`.
AnimationClip SwingClip(const std::string& name, float length, float degrees) {
  AnimationClip clip{name, length, {}};
  for (int b = 0; b < kBones; ++b) {
    AnimationChannel channel;
    channel.target = b;
    channel.path = AnimationPath::Rotation;
    for (int k = 0; k < kKeys; ++k) {
      const float t = length * float(k) / float(kKeys - 1);
      const float phase = 6.2831853f * float(k) / float(kKeys - 1) + float(b);
      const Quaternion q = Quaternion::Euler(degrees * std::sin(phase), 0, degrees * 0.3f * std::cos(phase));
      channel.times.push_back(t);
      channel.values.push_back({q.x, q.y, q.z, q.w});
    }
    clip.channels.push_back(std::move(channel));
  }
  return clip;
}

void BuildModel(Model& model) {
  for (int b = 0; b < kBones; ++b) model.targets.push_back(BoneName(b));
  model.clips = {SwingClip("Walk", 1, 25), SwingClip("Run", 0.7f, 45), SwingClip("Look", 1, 15)};
  auto mesh = std::make_unique<Mesh>();
  std::vector<Matrix4x4> bindposes(kBones);
  for (int b = 0; b < kBones; ++b)
    bindposes[size_t(b)] = Matrix4x4::TRS({0, -0.1f * float(b), 0}, Quaternion::identity(), Vector3::one());
  mesh->SetBindposes(bindposes);
  model.parts.push_back({std::move(mesh), nullptr, -1, {}});
}

void BuildController(AnimatorController& c, Model& model) {
  c.clips.Reset(&model);
  c.parameters = {{"Speed", AnimatorParameterType::Float, {0.5f}}, {"Alert", AnimatorParameterType::Bool, {}}};
  AnimatorState move{.name = "Move", .loop = true};
  move.blend.type = AnimatorBlendType::Blend1D;
  move.blend.parameter = "Speed";
  move.blend.clips = {{1, 0, {}, "Walk"}, {0.7f, 1, {}, "Run"}};
  AnimatorState look{.name = "Look", .clip = "Look", .length = 1, .loop = true};
  AnimatorLayer base{.name = "Base", .defaultState = "Move", .states = {move, look}};
  base.transitions = {{"Move", "Look", {{"Alert", AnimatorConditionMode::If, 0}}, false, 1, 0.25f, true},
                      {"Look", "Move", {{"Alert", AnimatorConditionMode::IfNot, 0}}, false, 1, 0.25f, true}};
  c.layers = {base};
}

// A character: its bones a chain under it, a skinned renderer over them.
SkinnedMeshRenderer* Spawn(int index, AnimatorController& controller, Model& model) {
  GameObject* go = World::Get().CreateObject("Character " + std::to_string(index));
  Transform* parent = go->transform();
  std::vector<Ref<Transform>> bones;
  for (int b = 0; b < kBones; ++b) {
    GameObject* bone = World::Get().CreateObject(BoneName(b), parent);
    bone->transform()->SetLocalPosition({0, 0.1f, 0});
    bones.emplace_back(bone->transform());
    parent = bone->transform();
  }
  auto* skin = go->AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMesh(model.parts[0].mesh.get());
  skin->SetBones(std::move(bones));
  go->AddComponent<Animator>()->SetController(&controller);
  return skin;
}

void BM_AnimatedCharactersFrame(benchmark::State& state) {
  Log::SetStderr(false);
  World::Get().Reset();
  Model model;
  BuildModel(model);
  AnimatorController controller;
  BuildController(controller, model);
  const int count = int(state.range(0));
  std::vector<SkinnedMeshRenderer*> skins;
  for (int i = 0; i < count; ++i) skins.push_back(Spawn(i, controller, model));
  std::vector<Matrix4x4> joints(kBones);
  const int speed = Animator::StringToHash("Speed"), alert = Animator::StringToHash("Alert");
  int frame = 0;
  const auto step = [&] {
    ++frame;
    for (size_t i = 0; i < skins.size(); ++i) {
      auto* animator = skins[i]->gameObject()->GetComponent<Animator>();
      animator->SetFloat(speed, 0.5f + 0.5f * std::sin(float(frame) * kFrame + float(i)));
      // Every character looks around for a second in every four, at its own time.
      animator->SetBool(alert, (frame + int(i) * 7) % 240 < 60);
    }
    World::Get().RunFrame(kFrame);
    for (SkinnedMeshRenderer* skin : skins) {
      skin->JointMatrices(joints);
      benchmark::DoNotOptimize(joints.data());
    }
  };
  for (int i = 0; i < 300; ++i) step();  // every transition has run once
  const long long before = Bench::allocations.load();
  for (auto _ : state) step();
  state.counters["allocs/frame"] = double(Bench::allocations.load() - before) / double(state.iterations());
  state.SetLabel(std::to_string(count) + " characters of " + std::to_string(kBones) + " bones");
  World::Get().Reset();
}
BENCHMARK(BM_AnimatedCharactersFrame)->Arg(30)->Unit(benchmark::kMicrosecond);

// Sampling alone: one clip of 20 rotation channels at a time.
void BM_SampleClip(benchmark::State& state) {
  Model model;
  BuildModel(model);
  std::vector<BonePose> poses(kBones);
  float t = 0;
  for (auto _ : state) {
    t = t > 1 ? 0 : t + kFrame;
    model.Sample(0, t, poses);
    benchmark::DoNotOptimize(poses.data());
  }
  state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_SampleClip);

}  // namespace

BENCHMARK_MAIN();
