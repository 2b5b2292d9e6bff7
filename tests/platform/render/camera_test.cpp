/*
 * Checks the camera's mappings between world, viewport, screen and clip space against geometry
 * worked out by hand. Points are sent one way and compared, and in places brought back through the
 * inverse call or a ray. The expected numbers rest on a screen of 540 by 960 pixels and a 60
 * degree vertical field of view. Screen size and the World are global state, so a test that
 * changes them affects each later camera call.
 */
#include "tests/platform/render/render_fixture.h"

#include <cmath>

namespace RenderTestSupport {
namespace {

using CameraTest = RenderTest;

struct Pose {
  const char* name;
  Vector3 position;
  Vector3 euler;
  bool orthographic;
};

// Together the poses turn about all three axes and cover both projections, so a swapped axis or a
// wrong rotation order has somewhere to show.
const Pose kPoses[] = {
    {"level view", {0, 12, -8}, {50, 0, 0}, false},
    {"turned and rolled", {3, 1, 2}, {-10, 130, 15}, false},
    {"top-down orthographic", {0, 20, 0}, {90, 0, 0}, true},
    {"tilted orthographic", {-4, 6, -4}, {30, 45, 0}, true},
};

TEST_F(CameraTest, WorldToScreenAndBackThroughARayHitsTheSamePoint) {
  const Vector3 offsets[] = {{0, 0, 10}, {2, -1, 6}, {-3, 4, 25}, {0.5f, 0.5f, 1}};
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    // Clears away the camera of the previous pose.
    World::Get().Reset();
    Camera* cam = MakeCamera(pose.position, pose.euler);
    cam->SetOrthographic(pose.orthographic);
    for (Vector3 offset : offsets) {
      // A point in front of the camera, placed in its own frame.
      const Vector3 world = cam->transform()->TransformPoint(offset);
      const Vector3 screen = cam->WorldToScreenPoint(world);
      // The z of a screen point is the distance along the camera's forward, not a normalised
      // depth, which is what lets ScreenToWorldPoint undo the mapping below.
      EXPECT_NEAR(offset.z, screen.z, 1e-3f);

      const Ray ray = cam->ScreenPointToRay(screen);
      // Projects the point onto the ray. GetPoint(along) then gives the nearest point on the ray,
      // which equals `world` only if the ray passes through it.
      const float along = Vector3::Dot(world - ray.origin, ray.direction);
      EXPECT_GT(along, 0.0f);
      EXPECT_TRUE(Near(world, ray.GetPoint(along), 2e-3f));
      EXPECT_TRUE(Near(world, cam->ScreenToWorldPoint(screen), 2e-3f));
    }
  }
}

TEST_F(CameraTest, ViewportCornersSpanTheFieldOfViewAndTheScreen) {
  Camera* cam = MakeCamera({0, 0, 0});
  const float d = 10.0f;
  const float halfHeight = d * std::tan(30.0f * Mathf::Deg2Rad);  // the default 60 degree field of view
  // At distance 10 the half height is 10 * tan(30°), about 5.77, and the half width is 5.77 *
  // 0.5625, about 3.25.
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  struct Corner {
    Vector2 viewport;
    Vector3 world;
    Vector2 pixels;
  };
  // Viewport and screen both start at the bottom left with y going up, and the distance `d` passes
  // through each mapping as the third component.
  const Corner corners[] = {
      {{0, 0}, {-halfWidth, -halfHeight, d}, {0, 0}},
      {{1, 0}, {halfWidth, -halfHeight, d}, {540, 0}},
      {{0, 1}, {-halfWidth, halfHeight, d}, {0, 960}},
      {{1, 1}, {halfWidth, halfHeight, d}, {540, 960}},
      {{0.5f, 0.5f}, {0, 0, d}, {270, 480}},
  };
  for (const Corner& c : corners) {
    SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << ", " << c.viewport.y);
    const Vector3 viewport{c.viewport.x, c.viewport.y, d};
    EXPECT_TRUE(Near(c.world, cam->ViewportToWorldPoint(viewport), 1e-4f));
    EXPECT_TRUE(Near(viewport, cam->WorldToViewportPoint(c.world), 1e-4f));
    EXPECT_TRUE(Near({c.pixels.x, c.pixels.y, d}, cam->ViewportToScreenPoint(viewport), 1e-3f));
    EXPECT_TRUE(Near({c.pixels.x, c.pixels.y, d}, cam->WorldToScreenPoint(c.world), 1e-2f));
  }
}

TEST_F(CameraTest, PointsInFrontLandInsideTheClipVolumeAndPointsBehindDoNot) {
  Camera* cam = MakeCamera({1, 2, 3}, {0, 90, 0});  // looking along +X
  const Matrix4x4 toClip = cam->viewProjectionMatrix();
  auto clipOf = [&](float distance) {
    const Vector3 p = cam->transform()->position() + cam->transform()->forward() * distance;
    return toClip * Vector4(p.x, p.y, p.z, 1);
  };

  // In front: from the near plane (depth -1) to the far plane (depth +1), in order.
  float lastDepth = -2.0f;
  for (float distance : {cam->nearClipPlane(), 1.0f, 10.0f, 500.0f, cam->farClipPlane()}) {
    SCOPED_TRACE(distance);
    const Vector4 clip = clipOf(distance);
    // Comes before the division: a w of zero or less would make the depth meaningless.
    ASSERT_GT(clip.w, 0.0f);
    const float depth = clip.z / clip.w;
    EXPECT_GE(depth, -1.0f - 1e-4f);
    EXPECT_LE(depth, 1.0f + 1e-4f);
    EXPECT_GT(depth, lastDepth);
    lastDepth = depth;
  }
  EXPECT_NEAR(-1.0f, clipOf(cam->nearClipPlane()).z / clipOf(cam->nearClipPlane()).w, 1e-4f);

  // Behind: outside the volume, with a negative distance along the forward.
  const Vector3 behind = cam->transform()->position() - cam->transform()->forward() * 5.0f;
  // Under perspective, w carries the sign of the distance along the forward, so a point 5 units
  // behind gives a negative one.
  EXPECT_LT(clipOf(-5.0f).w, 0.0f);
  EXPECT_NEAR(-5.0f, cam->WorldToViewportPoint(behind).z, 1e-4f);
  EXPECT_FALSE(cam->frustum().Contains(behind));
  EXPECT_TRUE(cam->frustum().Contains(cam->transform()->position() + cam->transform()->forward() * 5.0f));
}

TEST_F(CameraTest, FieldOfViewAspectAndSizeScaleTheProjection) {
  Camera* cam = MakeCamera({0, 0, 0});
  const Vector3 point{1, 1, 10};
  // Measured from the viewport centre, the offset is in direct proportion to the projection's
  // scale, so ratios of offsets can be compared with ratios of tangents.
  auto offsetFromCentre = [&] {
    const Vector3 v = cam->WorldToViewportPoint(point);
    return Vector2{v.x - 0.5f, v.y - 0.5f};
  };

  cam->SetFieldOfView(40);
  const Vector2 narrow = offsetFromCentre();
  cam->SetFieldOfView(80);
  const Vector2 wide = offsetFromCentre();
  // Half angles count: tan(40°) / tan(20°) is about 2.31. The narrower view pushes the same point
  // that much further from the centre.
  const float ratio = std::tan(40.0f * Mathf::Deg2Rad) / std::tan(20.0f * Mathf::Deg2Rad);
  EXPECT_NEAR(ratio, narrow.y / wide.y, 1e-3f);

  // A wider screen fits more across: the same point moves towards the centre.
  const float tallX = offsetFromCentre().x;
  // The camera is not told of the change; it must pick up the new size by itself. The x offset
  // shrinks by 0.5625 / 1.778, about 0.316, while y stays, because the field of view is vertical.
  Screen::width = 1920;
  Screen::height = 1080;
  EXPECT_NEAR(1920.0f / 1080.0f, cam->aspect(), 1e-6f);
  EXPECT_NEAR((540.0f / 960.0f) / (1920.0f / 1080.0f), offsetFromCentre().x / tallX, 1e-3f);
  EXPECT_NEAR(wide.y, offsetFromCentre().y, 1e-5f);
  // A set aspect overrides the screen's until ResetAspect. At 1 the two scales on the projection's
  // diagonal are equal.
  cam->SetAspect(1.0f);
  EXPECT_NEAR(1.0f, cam->projectionMatrix().m[1][1] / cam->projectionMatrix().m[0][0], 1e-5f);
  cam->ResetAspect();
  EXPECT_NEAR(1920.0f / 1080.0f, cam->aspect(), 1e-6f);

  // Orthographic: distance no longer matters, the size does.
  cam->SetOrthographic(true);
  // The size is half the height of the view, so 2 shows 4 units and the size of 4 below shows 8,
  // where 1 unit is 0.125.
  cam->SetOrthographicSize(2);
  EXPECT_NEAR(0.25f, offsetFromCentre().y, 1e-5f);  // 1 unit of a 4 unit tall view
  cam->SetOrthographicSize(4);
  EXPECT_NEAR(0.125f, offsetFromCentre().y, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
  EXPECT_EQ(nullptr, Camera::main());
  // Made first, so picking by creation order without looking at the tag would return this one.
  Camera* untagged = MakeCamera({0, 0, 0}, {}, "Untagged");
  Camera* first = MakeCamera({0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0});
  EXPECT_EQ(first, Camera::main());

  first->SetEnabled(false);
  EXPECT_EQ(second, Camera::main());
  // An inactive object takes its camera out of the running just as a disabled component does.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(nullptr, Camera::main());

  first->SetEnabled(true);
  EXPECT_EQ(first, Camera::main());
  World::Get().Destroy(first->gameObject());
  // Destroy is followed by a frame before the result is checked. `second` is still inactive and
  // the remaining camera has the wrong tag, so there is no main camera.
  Frame();
  EXPECT_EQ(nullptr, Camera::main());

  untagged->SetDepth(5);
  second->gameObject()->SetActive(true);
  second->SetDepth(-1);
  // Sorted by depth, -1 before 5, which is the reverse of the order in which the two were made.
  EXPECT_EQ((std::vector<Camera*>{second, untagged}), Camera::allCameras());

  World::Get().Reset();
  EXPECT_EQ(nullptr, Camera::main());
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace RenderTestSupport
