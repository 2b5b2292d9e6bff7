/*
 * Checks what renderers report about themselves: whether the main camera sees them, where their
 * bounds lie, how a sprite sits on its pivot and which level of detail applies. The tests build
 * objects in the world, change a transform or a setting and ask again at once. No frame is run in
 * between, so the answers have to follow the current state.
 */
#include "tests/platform/render/render_fixture.h"

#include <functional>
#include <memory>

namespace RenderTestSupport {
namespace {

class RendererTest : public RenderTest {
 protected:
  MeshRenderer* MakeBox(Vector3 position) {
    GameObject* go = World::Get().CreateObject("Box");
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    return go->AddComponent<MeshRenderer>();
  }
};

TEST_F(RendererTest, VisibleMeansSeenByTheMainCamera) {
  struct Case {
    const char* name;
    Vector3 position;
    // Applied after the camera and the box exist and before visibility is asked for.
    std::function<void(MeshRenderer&, Camera&)> change;
    bool visible;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, [](MeshRenderer&, Camera&) {}, true},
      {"reaching over the left edge", {-3.6f, 0, 10}, [](MeshRenderer&, Camera&) {}, true},
      {"wide of the left edge", {-4.5f, 0, 10}, [](MeshRenderer&, Camera&) {}, false},
      {"behind", {0, 0, -10}, [](MeshRenderer&, Camera&) {}, false},
      {"beyond the far plane", {0, 0, 1200}, [](MeshRenderer&, Camera&) {}, false},
      {"renderer off", {0, 0, 10}, [](MeshRenderer& r, Camera&) { r.SetEnabled(false); }, false},
      {"object inactive", {0, 0, 10}, [](MeshRenderer& r, Camera&) { r.gameObject()->SetActive(false); }, false},
      {"layer not seen", {0, 0, 10},
       [](MeshRenderer& r, Camera& c) {
         r.gameObject()->SetLayer(8);
         // Clears bit 8 alone, so the camera sees every layer but the box's.
         c.SetCullingMask(Layers::kAll & ~(1u << 8));
       },
       false},
      {"no main camera", {0, 0, 10}, [](MeshRenderer&, Camera& c) { c.SetEnabled(false); }, false},
      {"no mesh", {0, 0, 10},
       [](MeshRenderer& r, Camera&) { r.GetComponent<MeshFilter>()->SetPrimitive(PrimitiveType::None); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh world, or the cameras and boxes of earlier cases would remain. The
    // unit cube at x -3.6 spans -4.1 to -3.1 and the one at -4.5 spans -5 to -4, so the two cases
    // bracket the view's left edge at that depth.
    World::Get().Reset();
    Camera* cam = MakeCamera({0, 0, 0});
    MeshRenderer* box = MakeBox(c.position);
    c.change(*box, *cam);
    EXPECT_EQ(c.visible, box->isVisible());
  }
}

TEST_F(RendererTest, BoundsFollowTheTransformAndTheRootBone) {
  MeshRenderer* box = MakeBox({1, 2, 3});
  box->transform()->SetLocalScale({4, 1, 1});
  box->transform()->SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near({1, 2, 3}, box->bounds().center, 1e-5f));
  // The box is 4 long on its own x axis, and the quarter turn about Y lays that length along z,
  // giving half sizes 0.5, 0.5 and 2. The centre stays put.
  EXPECT_TRUE(Near({0.5f, 0.5f, 2}, box->bounds().extents, 1e-5f));

  GameObject* body = World::Get().CreateObject("Body");
  GameObject* hips = World::Get().CreateObject("Hips", body->transform());
  hips->transform()->SetLocalPosition({0, 1, 0});
  auto* skin = body->AddComponent<SkinnedMeshRenderer>();
  EXPECT_FALSE(skin->HasGeometry());
  Mesh shape;
  shape.SetVertices(std::vector<Vector3>{{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}});
  shape.SetTriangles(std::vector<int>{0, 1, 2});
  skin->SetSharedMesh(&shape);
  skin->SetRootBone(hips->transform());
  EXPECT_TRUE(skin->HasGeometry());
  // The mesh's own bounds are centred on (0, 1, 0), and the hips stand one unit up. Measured from
  // the body at the origin, the centre would be at y 1 instead of 2.
  EXPECT_TRUE(Near({0, 2, 0}, skin->bounds().center, 1e-5f));
  EXPECT_TRUE(Near({1, 1, 0}, skin->bounds().extents, 1e-5f));
}

TEST_F(RendererTest, ASpriteQuadSitsOnItsPivotAndFlipsAboutIt) {
  Texture sheet;
  // Four bytes for each pixel.
  ASSERT_TRUE(sheet.SetPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)));
  const uint32_t version = sheet.version();
  // 64 x 64 pixels need 16384 bytes and only 8192 are given. The refusal has to leave size,
  // version and pixels as they were.
  EXPECT_FALSE(sheet.SetPixels(64, 64, std::vector<uint8_t>(64 * 32 * 4, 0)));
  EXPECT_EQ(32, sheet.height());
  EXPECT_EQ(version, sheet.version());
  EXPECT_EQ(Color::white(), sheet.GetPixel(10, 10));
  Sprite sprite;
  sprite.texture.Reset(&sheet);
  // 40 x 20 pixels at 10 per unit make a quad of 4 x 2 units. With the pivot in the corner its
  // centre lies at (2, 1), and each flip mirrors that centre about the pivot.
  sprite.rect = {0, 0, 40, 20};
  sprite.pivot = {0, 0};
  sprite.pixelsPerUnit = 10;
  GameObject* go = World::Get().CreateObject("Blob");
  auto* r = go->AddComponent<SpriteRenderer>();
  EXPECT_FALSE(r->HasGeometry());
  r->SetSprite(&sprite);

  struct Case {
    bool flipX, flipY;
    Vector3 centre;
  };
  for (const Case& c : {Case{false, false, {2, 1, 0}}, Case{true, false, {-2, 1, 0}}, Case{true, true, {-2, -1, 0}}}) {
    r->SetFlipX(c.flipX);
    r->SetFlipY(c.flipY);
    EXPECT_TRUE(Near(c.centre, r->localBounds().center, 1e-6f));
    EXPECT_TRUE(Near({2, 1, 0}, r->localBounds().extents, 1e-6f));
  }
  go->transform()->SetPosition({10, 0, 0});
  // The sprite is still flipped both ways from the last case, so its centre is (10, 0) plus (-2,
  // -1).
  EXPECT_TRUE(Near({8, -1, 0}, r->bounds().center, 1e-5f));
}

TEST_F(RendererTest, ALodGroupPicksTheLevelByTheShareOfTheScreenItFills) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->SetFieldOfView(90);  // the view is 2 * distance tall
  MeshRenderer* high = MakeBox({0, 0, 0});
  MeshRenderer* low = MakeBox({0, 0, 0});
  GameObject* tree = World::Get().CreateObject("Tree");
  auto* lod = tree->AddComponent<LODGroup>();
  lod->SetSize(2);
  LOD near;
  // A level applies from its own height upwards, down to the next one's; below the last height no
  // level is active and the answer is -1.
  near.screenRelativeTransitionHeight = 0.5f;
  near.renderers = {Ref<Renderer>(high)};
  LOD far;
  far.screenRelativeTransitionHeight = 0.1f;
  far.renderers = {Ref<Renderer>(low)};
  lod->SetLODs({near, far});

  struct Case {
    float distance;
    int level;
  };
  // A size of 2 in a view 2 * distance tall fills 1 / distance of it: 0.67 picks level 0, 0.4 and
  // 0.2 pick level 1, and 0.05 is below both.
  for (const Case& c : {Case{1.5f, 0}, Case{2.5f, 1}, Case{5.0f, 1}, Case{20.0f, -1}}) {
    SCOPED_TRACE(c.distance);
    tree->transform()->SetPosition({0, 0, c.distance});
    EXPECT_NEAR(1.0f / c.distance, lod->RelativeHeight(*cam), 1e-5f);
    EXPECT_EQ(c.level, lod->ActiveLOD(*cam));
  }
  // The group still stands at distance 20, where it had no active level before it grew.
  tree->transform()->SetLocalScale({3, 3, 3});
  EXPECT_EQ(1, lod->ActiveLOD(*cam));  // 6 units tall at 20: 0.15 of the view
}

}  // namespace
}  // namespace RenderTestSupport
