/*
 * Checks when renderers share a material and when they get their own. sharedMaterial() returns
 * what the renderer currently draws with, while the first material() call swaps in a private copy
 * and later calls return that same copy. The fixture owns one shared material and gives renderers
 * a bare pointer to it, so changes that leak into it show up in the tests.
 */
#include "tests/platform/render/render_fixture.h"

#include <memory>

namespace RenderTestSupport {
namespace {

class MaterialTest : public RenderTest {
 protected:
  MeshRenderer* MakeRenderer(const char* name) {
    GameObject* go = World::Get().CreateObject(name);
    go->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared.get());
    return r;
  }
  void SetUp() override {
    // The base fixture is set up first, before anything of this one is made.
    RenderTest::SetUp();
    shared = std::make_unique<Material>();
    shared->SetName("Guard");
    shared->SetFloat("_Emission", 0.25f);
  }
  std::unique_ptr<Material> shared;
};

TEST_F(MaterialTest, TheFirstMaterialCallCopiesAndLeavesTheSharedOneAlone) {
  MeshRenderer* flashing = MakeRenderer("Hit guard");
  MeshRenderer* other = MakeRenderer("Other guard");

  Material* own = flashing->material();
  ASSERT_NE(nullptr, own);
  EXPECT_NE(shared.get(), own);
  // The copy takes over the properties of its source, but its name gets a suffix that tells the
  // two apart.
  EXPECT_EQ("Guard (Instance)", own->name());
  EXPECT_FLOAT_EQ(0.25f, own->GetFloat("_Emission"));

  own->SetFloat("_Emission", 2.0f);
  own->SetColor(Color::red());
  EXPECT_FLOAT_EQ(2.0f, own->GetFloat("_Emission"));
  EXPECT_FLOAT_EQ(0.25f, shared->GetFloat("_Emission"));
  EXPECT_EQ(Color::white(), shared->color());

  EXPECT_EQ(own, flashing->material());
  // After the swap both accessors give the copy, while the other renderer still has the shared
  // one.
  EXPECT_EQ(own, flashing->sharedMaterial());
  EXPECT_EQ(shared.get(), other->sharedMaterial());
}

TEST_F(MaterialTest, AClonedRendererDrawsWithTheOriginalsCopyUntilItAsksForItsOwn) {
  MeshRenderer* original = MakeRenderer("Guard");
  Material* tinted = original->material();
  tinted->SetColor(Color::green());

  MeshRenderer* clone = World::Get().Instantiate(original);
  EXPECT_EQ(tinted, clone->sharedMaterial());
  // The copy must outlive the renderer it was made for, because the clone still draws with it.
  World::Get().DestroyImmediate(original->gameObject());
  ASSERT_EQ(tinted, clone->sharedMaterial());
  EXPECT_EQ(Color::green(), clone->sharedMaterial()->color());

  // The clone's own copy is taken from the tinted material, not from the fixture's, so it starts
  // green.
  Material* own = clone->material();
  EXPECT_NE(tinted, own);
  EXPECT_EQ(Color::green(), own->color());
}

TEST_F(MaterialTest, PropertiesReadBackAndTheMainColourIsAProperty) {
  Material m;
  EXPECT_FALSE(m.HasProperty("_Emission"));
  EXPECT_FLOAT_EQ(0.0f, m.GetFloat("_Emission"));
  m.SetFloat("_Emission", 1.5f);
  EXPECT_TRUE(m.HasProperty("_Emission"));
  EXPECT_FLOAT_EQ(1.5f, m.GetFloat("_Emission"));

  // "_Color" exists without having been set and is another way to the value color() returns. Other
  // names that were not set read as 0 or clear.
  EXPECT_TRUE(m.HasProperty("_Color"));
  m.SetColor("_Color", Color::blue());
  EXPECT_EQ(Color::blue(), m.color());
  m.SetColor("_RimColor", Color::yellow());
  EXPECT_EQ(Color::yellow(), m.GetColor("_RimColor"));
  EXPECT_EQ(Color::clear(), m.GetColor("_Unset"));

  EXPECT_FALSE(m.transparent());
  m.SetRenderQueue(RenderQueue::Transparent);
  EXPECT_TRUE(m.transparent());
}

TEST_F(MaterialTest, ARendererWithoutAMaterialGetsAFreshOneOfItsOwn) {
  GameObject* go = World::Get().CreateObject("Bare");
  auto* r = go->AddComponent<MeshRenderer>();
  EXPECT_EQ(nullptr, r->sharedMaterial());
  // With nothing to copy, the call makes a new material with the Standard shader and assigns it,
  // so the renderer has one from then on.
  Material* own = r->material();
  ASSERT_NE(nullptr, own);
  EXPECT_EQ("Standard", own->shader());
  EXPECT_EQ(own, r->sharedMaterial());
}

}  // namespace
}  // namespace RenderTestSupport
