// Frame cost of the animators of a crowded level: a thousand characters, each
// in a looping 1D blend tree with footstep events and transitions waiting on
// parameters that the game sets every frame.
#include "platform/animation/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Footsteps : public Engine::Behaviour {
  TW_REFLECT(Footsteps, Engine::Behaviour)
 public:
  // Ties the event name to a method. The walk state's events carry the string "Step", so this
  // string and the one in BuildWalker must stay the same.
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("Step", &Footsteps::Step);
  }
  void Step() { ++steps; }
  int steps = 0;
};

void BuildWalker(Engine::AnimatorController& c) {
  using namespace Engine;
  c.parameters = {{"Speed", AnimatorParameterType::Float, {0.5f}},
                  {"Alert", AnimatorParameterType::Bool, {}},
                  {"Shot", AnimatorParameterType::Trigger, {}}};
  AnimatorState walk;
  walk.name = "Walk";
  walk.loop = true;
  walk.blend.type = AnimatorBlendType::Blend1D;
  walk.blend.parameter = "Speed";
  // The second numbers, 0, 0.5 and 1, span the same range that BM_AnimatorFrame feeds into Speed,
  // so the blend moves across all three clips during a run.
  walk.blend.clips = {{1.2f, 0, {}}, {0.8f, 0.5f, {}}, {0.5f, 1, {}}};
  walk.events = {{0.25f, "Step", "", 0, 0}, {0.75f, "Step", "", 0, 0}};
  AnimatorState aim;
  aim.name = "Aim";
  aim.loop = true;
  AnimatorState die;
  die.name = "Die";
  AnimatorLayer base;
  base.name = "Base";
  base.states = {walk, aim, die};
  // States are referred to by name here, so renaming one above means renaming it here too.
  // BM_AnimatorFrame keeps each of these waiting: it never sets Alert or Shot, and Speed stays at
  // 1 or below while the Walk to Walk condition asks for more than 2. What is timed is therefore
  // the checking of conditions, not the transitions.
  base.transitions = {
      {"Walk", "Aim", {{"Alert", AnimatorConditionMode::If, 0}}, false, 1, 0.2f, true},
      {"Aim", "Walk", {{"Alert", AnimatorConditionMode::IfNot, 0}}, false, 1, 0.2f, true},
      {"Walk", "Walk", {{"Speed", AnimatorConditionMode::Greater, 2}}, true, 0.9f, 0, true},
      {std::string(AnimatorController::kAnyState), "Die", {{"Shot", AnimatorConditionMode::If, 0}}, false, 1, 0, false}};
  c.layers = {base};
}

void BM_AnimatorFrame(benchmark::State& state) {
  using namespace Engine;
  Log::SetStderr(false);
  World::Get().Reset();
  AnimationEvents::Register<Footsteps>();
  AnimatorController controller;
  BuildWalker(controller);
  const int count = int(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    GameObject* go = World::Get().CreateObject("Walker " + std::to_string(i));
    go->AddComponent<Footsteps>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(&controller);
    animators.push_back(a);
  }
  // Hashed once before the loop, so the frame timing holds no name hashing; BM_SetParameter
  // measures that cost by itself.
  const int speed = Animator::StringToHash("Speed");
  // One frame outside the timing keeps first-frame work out of the result.
  World::Get().RunFrame(kFrame);
  float t = 0;
  for (auto _ : state) {
    t += kFrame;
    // The index shifts the phase, so characters blend at different points in the same frame. The
    // sine is scaled to 0 to 1: at t = 0, character 0 gets 0.5 and character 1 about 0.92.
    for (size_t i = 0; i < animators.size(); ++i) animators[i]->SetFloat(speed, 0.5f + 0.5f * std::sin(t + float(i)));
    World::Get().RunFrame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * count);
  // The animators were given the address of the local controller, so the world is emptied before
  // the controller goes out of scope.
  World::Get().Reset();
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Setting a parameter by name hashes the name first; by id it does not.
void BM_SetParameter(benchmark::State& state) {
  using namespace Engine;
  Log::SetStderr(false);
  World::Get().Reset();
  AnimatorController controller;
  BuildWalker(controller);
  auto* a = World::Get().CreateObject("Walker")->AddComponent<Animator>();
  a->SetController(&controller);
  const bool byName = state.range(0) == 0;
  const int id = Animator::StringToHash("Speed");
  float v = 0;
  // No frame runs in this loop, so the time is that of the set alone.
  for (auto _ : state) {
    v += 0.001f;
    if (byName)
      a->SetFloat("Speed", v);
    else
      a->SetFloat(id, v);
  }
  state.SetLabel(byName ? "by name" : "by id");
  World::Get().Reset();
}
BENCHMARK(BM_SetParameter)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
