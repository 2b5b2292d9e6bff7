#include "platform/model/model_visual.h"
#include "tests/platform/model/model_fixture.h"

#include <vector>

using namespace Engine;

namespace {

class ModelVisualTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    model_ = ThreeJoints();
    ASSERT_NE(model_, nullptr);
    controller_.clips.Reset(model_.get());
    AnimatorState still{.name = "Still", .length = 1, .loop = true};
    AnimatorState bend{.name = "Bend", .clip = "Bend", .length = 2};
    controller_.layers = {{.name = "Base", .defaultState = "Bend", .states = {still, bend}}};
  }
  // An object with the model on it and an animator playing the controller.
  GameObject* Spawn() {
    GameObject* object = World::Get().CreateObject("Thing");
    auto* visual = object->AddComponent<ModelVisual>();
    visual->SetModel(model_.get());
    visual->Build();
    object->AddComponent<Animator>()->SetController(&controller_);
    return object;
  }
  // A model under "Visual" following a ragdoll skeleton ("Ragdoll/Root/Mid")
  // of the same names; no animator yet.
  struct Followed {
    GameObject* thing;
    Transform* visual;
    Transform* ragdollMid;  // the ragdoll's Mid
    Transform* bone;        // the model's Mid
  };
  Followed FollowARagdoll() {
    GameObject* thing = World::Get().CreateObject("Thing");
    GameObject* ragdoll = World::Get().CreateObject("Ragdoll", thing->transform());
    GameObject* visual = World::Get().CreateObject("Visual", thing->transform());
    GameObject* mid =
        World::Get().CreateObject("Mid", World::Get().CreateObject("Root", ragdoll->transform())->transform());
    mid->transform()->SetLocalPosition({0, 1, 0});
    auto* model = thing->AddComponent<ModelVisual>();
    model->SetModel(model_.get());
    model->SetSkeletonRoot(visual->transform());
    model->SetFollowBones(ragdoll->transform());
    model->Build();
    return {thing, visual->transform(), mid->transform(), visual->transform()->Find("Root/Mid")};
  }
  Animator* Animate(const Followed& followed) {
    auto* animator = followed.thing->AddComponent<Animator>();
    animator->SetAvatarRoot(followed.visual);
    animator->SetController(&controller_);
    return animator;
  }
  static void Seconds(float seconds) {
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) World::Get().RunFrame(1.0f / 60);
  }
  static Quaternion MidTurn(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::forward()); }

  std::unique_ptr<Model> model_;
  AnimatorController controller_;
};

TEST_F(ModelVisualTest, BonesBecomeChildObjectsThatTheClipMoves) {
  GameObject* thing = Spawn();
  Transform* mid = thing->transform()->Find("Root/Mid");
  ASSERT_NE(mid, nullptr);
  Transform* tip = mid->Find("Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(Near(tip->localPosition(), {-0.5f, 1, 0}));
  auto* skin = thing->transform()->Find("Strip")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  EXPECT_TRUE(skin->IsSkinned());
  EXPECT_EQ(skin->bones()[1].get(), mid);

  // The state stretches the 2 s clip over its 2 s: half a second in, Mid has
  // turned 45 degrees, and the tip's vertex went along with its bone.
  Seconds(0.5f);
  EXPECT_TRUE(Near(mid->localRotation(), MidTurn(-45)));
  EXPECT_TRUE(Near(tip->localPosition(), {-0.5f, 2, 0}));
  Matrix4x4 joints[3];
  skin->JointMatrices(joints);
  EXPECT_TRUE(Near(joints[2].MultiplyPoint3x4({-0.5f, 2, 0}), tip->position()));
  EXPECT_TRUE(Near(joints[0].MultiplyPoint3x4(Vector3::zero()), Vector3::zero()));
}

TEST_F(ModelVisualTest, ABoneThePrefabHasKeepsItsObjectAndRestPose) {
  GameObject* thing = World::Get().CreateObject("Thing");
  GameObject* root = World::Get().CreateObject("Root", thing->transform());
  GameObject* mid = World::Get().CreateObject("Mid", root->transform());
  mid->transform()->SetLocalPosition({0, 3, 0});
  auto* visual = thing->AddComponent<ModelVisual>();
  visual->SetModel(model_.get());
  visual->Build();
  thing->AddComponent<Animator>()->SetController(&controller_);
  EXPECT_EQ(thing->transform()->Find("Root/Mid"), mid->transform());
  EXPECT_EQ(root->transform()->childCount(), 1);
  EXPECT_NE(mid->transform()->Find("Tip"), nullptr) << "the missing bone is made under the one that was there";
  // Building again finds everything it made.
  visual->Build();
  EXPECT_EQ(mid->transform()->childCount(), 1);
  Seconds(1);
  EXPECT_TRUE(Near(mid->transform()->localPosition(), {0, 3, 0})) << "the clip turns Mid, it does not move it";
  EXPECT_TRUE(Near(mid->transform()->localRotation(), MidTurn(-90)));
}

// Blending: half way through a one-second cross-fade from a state without a
// clip (the rest pose) into Bend at its 0.5 s, Mid stands half way to -45.
TEST_F(ModelVisualTest, ACrossFadeBlendsFromTheRestPose) {
  GameObject* thing = Spawn();
  auto* animator = thing->GetComponent<Animator>();
  animator->Play("Still");
  Seconds(0.1f);
  Transform* mid = thing->transform()->Find("Root/Mid");
  EXPECT_TRUE(Near(mid->localRotation(), Quaternion::identity()));
  animator->CrossFadeInFixedTime("Bend", 1);
  Seconds(0.5f);
  EXPECT_TRUE(Near(mid->localRotation(), MidTurn(-22.5f)));
  Seconds(0.5f);
  EXPECT_FALSE(animator->IsInTransition(0));
  Seconds(0.1f);
  EXPECT_TRUE(Near(mid->localRotation(), MidTurn(-90))) << "Bend is 1.1 s in, past its last key";
}

// Copies of one model side by side under one animator (the looks of a
// weapon, one shown at a time) all take the clip's pose, the hidden ones too,
// so whichever is shown next stands as the others do.
TEST_F(ModelVisualTest, EveryCopyOfTheModelUnderTheAnimatorTakesThePose) {
  GameObject* thing = World::Get().CreateObject("Thing");
  std::vector<GameObject*> looks;
  for (const char* name : {"First", "Second", "Third"}) {
    looks.push_back(World::Get().CreateObject(name, thing->transform()));
    auto* visual = looks.back()->AddComponent<ModelVisual>();
    visual->SetModel(model_.get());
    visual->Build();
  }
  looks[1]->SetActive(false);
  thing->AddComponent<Animator>()->SetController(&controller_);
  Seconds(0.5f);
  for (GameObject* look : looks) {
    Transform* mid = look->transform()->Find("Root/Mid");
    ASSERT_NE(mid, nullptr);
    EXPECT_TRUE(Near(mid->localRotation(), MidTurn(-45))) << look->name();
  }
}

// A second layer lies over the first by its weight, on the bones it moves.
TEST_F(ModelVisualTest, LayersLieOverEachOtherByWeight) {
  controller_.layers.push_back({.name = "Over", .weight = 0.5f, .defaultState = "Bend",
                                .states = {{.name = "Bend", .clip = "Bend", .length = 1}}});
  GameObject* thing = Spawn();
  thing->GetComponent<Animator>()->Play("Still", 0);
  Seconds(0.5f);
  // The base layer rests; the second is at its 1 s point (-90), weighed one half.
  EXPECT_TRUE(Near(thing->transform()->Find("Root/Mid")->localRotation(), MidTurn(-45)));
}

// A model animating apart from a second skeleton of the same names (a
// ragdoll): while its animator runs, the other skeleton is left alone;
// once the animator is off, the model's bones take the other's world poses;
// when it is on again they start from their rest pose.
TEST_F(ModelVisualTest, AModelFollowsItsRagdollWhileItsAnimatorIsOff) {
  const Followed followed = FollowARagdoll();
  Transform* mid = followed.ragdollMid;
  Transform* bone = followed.bone;
  ASSERT_NE(bone, nullptr);
  Animator* animator = Animate(followed);

  Seconds(0.5f);
  EXPECT_TRUE(Near(bone->localRotation(), MidTurn(-45)));
  EXPECT_TRUE(Near(mid->localRotation(), Quaternion::identity())) << "the ragdoll stays as it was";

  // The ragdoll falls: the model goes with it, every frame.
  animator->SetEnabled(false);
  mid->SetPosition({3, 0.2f, 1});
  mid->SetRotation(Quaternion::Euler(0, 0, 80));
  Seconds(0.1f);
  EXPECT_TRUE(Near(bone->position(), {3, 0.2f, 1}));
  EXPECT_TRUE(Near(bone->rotation(), Quaternion::Euler(0, 0, 80)));

  animator->SetEnabled(true);
  Seconds(1.0f / 60);
  EXPECT_TRUE(Near(bone->localPosition(), {0, 1, 0})) << "back on the model's own skeleton";
}

// When the ragdoll takes over from a running animator, the model's bones ease
// from the pose they had into the ragdoll's instead of jumping there on the
// first frame; the ragdoll is left where it is. A model that was never
// animated lies on its ragdoll at once.
TEST_F(ModelVisualTest, AModelEasesFromItsAnimatedPoseIntoItsRagdoll) {
  const Followed followed = FollowARagdoll();
  Transform* mid = followed.ragdollMid;
  Transform* bone = followed.bone;
  ASSERT_NE(bone, nullptr);
  mid->SetLocalRotation(MidTurn(30));
  Seconds(1.0f / 60);
  EXPECT_TRUE(Near(bone->rotation(), mid->rotation())) << "never animated: on the ragdoll at once";
  mid->SetLocalRotation(Quaternion::identity());

  Animator* animator = Animate(followed);
  Seconds(0.5f);
  ASSERT_TRUE(Near(bone->localRotation(), MidTurn(-45)));

  animator->SetEnabled(false);
  Seconds(1.0f / 60);
  const float w = (1.0f / 60) / ModelVisual::kFollowBlendSeconds;
  EXPECT_TRUE(Near(bone->localRotation(), MidTurn(-45 * (1 - w)))) << "a first step from the animated pose";
  EXPECT_FALSE(Near(bone->localRotation(), Quaternion::identity()));
  EXPECT_TRUE(Near(mid->localRotation(), Quaternion::identity())) << "the ragdoll is not moved";
  EXPECT_TRUE(Near(mid->localPosition(), {0, 1, 0}));

  Seconds(ModelVisual::kFollowBlendSeconds + 1.0f / 60);
  EXPECT_TRUE(Near(bone->rotation(), mid->rotation()));
  EXPECT_TRUE(Near(bone->position(), mid->position()));
}

}  // namespace
