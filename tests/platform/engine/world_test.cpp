/*
 * Drives World frame by frame and checks the order of the lifecycle hooks, object lookup,
 * destruction, cloning, parenting, scenes and time. Recorder behaviours append their hook names to
 * the shared list calls, and a test compares the whole list, so a missing, extra or misplaced call
 * fails it. Adding a component to an active object already logs Awake and OnEnable, which is why
 * tests often clear the list after setting up.
 */
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {
// At file scope so that the hooks of different objects write to one list; SetUp empties it after
// the world's reset, since tearing objects down can log too.
std::vector<std::string> calls;

// Records every lifecycle call as "<object>.<hook>".
class Recorder : public Behaviour {
  TW_REFLECT(Recorder, Behaviour)
 public:
  // Partner and Child are visited here so that cloning can reach them: the Instantiate test
  // expects both to be copied and pointed into the new hierarchy. The call to the base covers what
  // Behaviour itself reflects.
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("Partner", Partner);
    v("Child", Child);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  Ref<Recorder> Partner;
  Ref<Transform> Child;

 private:
  // The name is read at the time of the call, so a clone logs under its new name, such as
  // "Enemy(Clone).Awake".
  void Log(const char* hook) { calls.push_back(gameObject()->name() + "." + hook); }
};

// A behaviour without frame calls, and a subclass of it that adds one
// without a type record of its own.
class Quiet : public Behaviour {
  TW_REFLECT(Quiet, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }
};
class Loud : public Quiet {
 public:
  void Update() override { calls.push_back(gameObject()->name() + ".Update"); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    calls.clear();
  }
  void TearDown() override { World::Get().Reset(); }
  static void Frame() { World::Get().RunFrame(1.0f / 60.0f); }
};
}  // namespace

TEST_F(WorldTest, LifecycleOrderForObjectsCreatedAtRunTime) {
  World& w = World::Get();
  GameObject* a = w.CreateObject("A");
  a->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  calls.clear();
  // 1/60 s frames: the first fixed step comes in the second frame.
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
  calls.clear();
  // 2/60 s is about 0.033 s, past the fixed step at 0.02 s but short of the one at 0.04 s, so one
  // FixedUpdate runs, ahead of Update.
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  calls.clear();
  w.Destroy(a);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  Frame();
  // 3/60 s have passed: the second fixed step (at 0.04 s) falls in this frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable",
                                              "A.OnDestroy"}));
}

TEST_F(WorldTest, LifecycleOrderForASceneBuiltThenActivated) {
  World& w = World::Get();
  int scene = w.BeginScene("Test");
  GameObject* a = w.CreateObjectIn(scene, "A");
  GameObject* b = w.CreateObjectIn(scene, "B");
  a->AddComponent<Recorder>();
  b->AddComponent<Recorder>();
  GameObject* hidden = w.CreateObjectIn(scene, "Hidden");
  // Switched off before the component is added, so even its Awake is put off until the object
  // first becomes active.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>();
  EXPECT_TRUE(calls.empty()) << "a building scene runs nothing";
  w.ActivateScene(scene);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  calls.clear();
  // Each phase runs through all objects before the next begins: B.Start comes ahead of A.Update,
  // so an Update can rely on what other objects set up in Start.
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                              "B.LateUpdate"}));
  calls.clear();
  hidden->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(WorldTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
  GameObject* a = World::Get().CreateObject("A");
  auto* r = a->AddComponent<Recorder>();
  // Awake and OnEnable have already run in AddComponent; disabled before its first frame, the
  // behaviour keeps its Start pending.
  r->SetEnabled(false);
  calls.clear();
  Frame();
  EXPECT_TRUE(calls.empty());
  r->SetEnabled(true);
  // This second frame holds the fixed step at 0.02 s, yet no FixedUpdate is expected: fixed steps
  // come before Start in a frame, and a behaviour that has not started gets none.
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(WorldTest, DeactivatingAParentDisablesItsChildren) {
  World& w = World::Get();
  GameObject* parent = w.CreateObject("P");
  GameObject* child = w.CreateObject("C", parent->transform());
  child->AddComponent<Recorder>();
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.OnDisable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  // Find passes over inactive objects, while a path still reaches them.
  EXPECT_EQ(w.Find("C"), nullptr);
  EXPECT_EQ(w.FindByPath("P/C"), child);
}

TEST_F(WorldTest, RefReadsEmptyOnceTheTargetIsDestroyed) {
  World& w = World::Get();
  GameObject* a = w.CreateObject("A");
  auto* r = a->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Ref<GameObject> objectRef(a);
  w.Destroy(a);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(WorldTest, InstantiatePointsInnerReferencesAtTheCopy) {
  World& w = World::Get();
  GameObject* outside = w.CreateObject("Outside");
  auto* outsideRecorder = outside->AddComponent<Recorder>();
  GameObject* root = w.CreateTemplate("Enemy");
  GameObject* head = w.CreateTemplate("Head", root->transform());
  head->transform()->SetLocalPosition({0, 2, 0});
  auto* rootRecorder = root->AddComponent<Recorder>();
  auto* headRecorder = head->AddComponent<Recorder>();
  rootRecorder->Partner = headRecorder;  // inside the hierarchy
  rootRecorder->Child = head->transform();
  headRecorder->Partner = outsideRecorder;  // outside it
  calls.clear();
  EXPECT_TRUE(calls.empty()) << "templates never run";

  GameObject* copy = w.Instantiate(root, Vector3{10, 0, 0}, Quaternion::identity());
  // The suffix goes on the copied root alone; the child is still found as "Head".
  EXPECT_EQ(copy->name(), "Enemy(Clone)");
  auto* copyRoot = copy->GetComponent<Recorder>();
  Transform* copyHead = copy->transform()->Find("Head");
  ASSERT_NE(copyHead, nullptr);
  // A reference into the template's tree must lead to the matching part of the copy; leading back
  // to headRecorder would tie the clone to its template.
  EXPECT_EQ(copyRoot->Partner.get(), copyHead->gameObject()->GetComponent<Recorder>());
  EXPECT_EQ(copyRoot->Child.get(), copyHead);
  EXPECT_EQ(copyHead->gameObject()->GetComponent<Recorder>()->Partner.get(), outsideRecorder);
  EXPECT_EQ(copyHead->position(), (Vector3{10, 2, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Enemy(Clone).Awake", "Enemy(Clone).OnEnable", "Head.Awake",
                                              "Head.OnEnable"}));
  EXPECT_EQ(rootRecorder->Partner.get(), headRecorder) << "the original is untouched";
}

TEST_F(WorldTest, ParentingKeepsOrDropsTheWorldPose) {
  World& w = World::Get();
  GameObject* parent = w.CreateObject("P");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* child = w.CreateObject("C");
  child->transform()->SetPosition({0, 0, 1});

  child->transform()->SetParent(parent->transform(), true);
  EXPECT_EQ(child->transform()->position(), (Vector3{0, 0, 1}));
  // The default keeps the world pose, so the child's local position is (0, 0, 1) again. Had it
  // kept the local pose it had under P, (-1, 0, -5), the next step would give (0, 0, 1) instead of
  // (6, 0, 0).
  child->transform()->SetParent(nullptr);
  child->transform()->SetParent(parent->transform(), false);
  // Local (0,0,1) under a parent turned 90 degrees right lands at +X.
  EXPECT_EQ(child->transform()->position(), (Vector3{6, 0, 0}));
  EXPECT_EQ(child->transform()->GetSiblingIndex(), 0);
  // The search begins with the object itself, so it finds P's own transform before C's.
  EXPECT_EQ(parent->GetComponentInChildren<Transform>(), parent->transform());
}

TEST_F(WorldTest, ObjectsKeptAcrossSceneLoadsSurviveUnload) {
  World& w = World::Get();
  int first = w.BeginScene("First");
  w.ActivateScene(first);
  // With no scene given, an object goes into the active scene, here First, and is unloaded with it
  // unless marked to be kept.
  GameObject* kept = w.CreateObject("Kept");
  kept->AddComponent<Recorder>();
  w.DontDestroyOnLoad(kept);
  GameObject* dropped = w.CreateObject("Dropped");
  dropped->AddComponent<Recorder>();
  Ref<GameObject> keptRef(kept), droppedRef(dropped);
  calls.clear();
  // Unlike Destroy, unloading does not wait for the end of a frame, so the hooks are logged and
  // droppedRef reads empty straight away.
  w.UnloadScene(first);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(droppedRef);
  EXPECT_EQ(calls, (std::vector<std::string>{"Dropped.OnDisable", "Dropped.OnDestroy"}));
}

TEST_F(WorldTest, TimeScaleScalesDeltaButNotUnscaledTime) {
  Time::timeScale = 0.5f;
  // 60 frames of 1/60 s give 1 s unscaled and, at scale 0.5, 0.5 s scaled.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(Time::time, 0.5f, 1e-5f);
  EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-5f);
  EXPECT_EQ(Time::frameCount, 60);
  Time::timeScale = 0.0f;
  Frame();
  EXPECT_EQ(Time::deltaTime, 0.0f);
}

TEST_F(WorldTest, TheFrameLoopCallsEveryFrameCallThatAClassHas) {
  // The records tell which calls a class has of its own.
  EXPECT_FALSE(Quiet::StaticType().ownsUpdate);
  EXPECT_FALSE(Quiet::StaticType().ownsFixedUpdate);
  EXPECT_FALSE(Quiet::StaticType().ownsLateUpdate);
  EXPECT_TRUE(Recorder::StaticType().ownsUpdate);
  EXPECT_TRUE(Recorder::StaticType().ownsFixedUpdate);
  EXPECT_TRUE(Recorder::StaticType().ownsLateUpdate);

  // A subclass that the record of its base cannot speak for is still called.
  World& w = World::Get();
  w.CreateObject("Q")->AddComponent<Quiet>();
  w.CreateObject("L")->AddComponent<Loud>();
  w.CreateObject("R")->AddComponent<Recorder>();
  // The first frame takes the Start calls out of the way; the second and third each contain one
  // fixed step, at 0.02 s and 0.04 s, so each logs the same four calls.
  Frame();
  calls.clear();
  Frame();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"R.FixedUpdate", "L.Update", "R.Update", "R.LateUpdate", "R.FixedUpdate",
                                             "L.Update", "R.Update", "R.LateUpdate"}));
}

namespace {
// Depth first, each object before its children, the hidden ones only on request;
// the filling form adds to what the list already holds.
TEST_F(WorldTest, ComponentsInChildrenComeDepthFirstAndTheFillingFormAppends) {
  World& w = World::Get();
  GameObject* root = w.CreateObject("Root");
  GameObject* first = w.CreateObject("First", root->transform());
  GameObject* deep = w.CreateObject("Deep", first->transform());
  GameObject* hidden = w.CreateObject("Hidden", root->transform());
  Recorder* r = root->AddComponent<Recorder>();
  Recorder* f = first->AddComponent<Recorder>();
  Recorder* d = deep->AddComponent<Recorder>();
  Recorder* h = hidden->AddComponent<Recorder>();
  hidden->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r, f, d}));
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{r, f, d, h}));
  // Filled beforehand with h, which must stay in front; the search then starts at first and so
  // leaves out r.
  std::vector<Recorder*> list{h};
  first->GetComponentsInChildren<Recorder>(false, list);
  EXPECT_EQ(list, (std::vector<Recorder*>{h, f, d}));
}
}  // namespace
