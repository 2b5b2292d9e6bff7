/*
 * Checks three parts of a scene's look by asking for single values: the fog at a distance, the sky
 * in a direction and whether a light reaches a point. Nothing is drawn. The fog and sky tests
 * write to the shared RenderSettings::values, which the fixture resets around each test.
 */
#include "tests/platform/render/render_fixture.h"

#include <functional>

namespace RenderTestSupport {
namespace {

using SceneLookTest = RenderTest;

TEST_F(SceneLookTest, FogThickensLinearlyBetweenItsDistances) {
  RenderSettings::values.fogStartDistance = 10;
  RenderSettings::values.fogEndDistance = 30;
  EXPECT_FLOAT_EQ(0.0f, RenderSettings::FogAmount(25));  // fog is off by default
  RenderSettings::values.fog = true;
  struct Case {
    float distance, amount;
  };
  // 15 lies a quarter of the way from 10 to 30. Distances outside that span are held at 0 and 1.
  for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{15, 0.25f}, Case{30, 1}, Case{100, 1}})
    EXPECT_FLOAT_EQ(c.amount, RenderSettings::FogAmount(c.distance)) << c.distance;

  // A wall of fog: nothing before the distance, all of it from there on.
  RenderSettings::values.fogStartDistance = 30;
  // Start and end are now equal, so the linear formula would divide by zero; the change has to be
  // a step.
  EXPECT_FLOAT_EQ(0.0f, RenderSettings::FogAmount(29));
  EXPECT_FLOAT_EQ(1.0f, RenderSettings::FogAmount(30));
}

TEST_F(SceneLookTest, TheSkyIsOneColourOrAGradientDownToTheHorizon) {
  RenderSettings::values.skyColor = Color(0, 0, 1);
  RenderSettings::values.horizonColor = Color(1, 1, 1);
  EXPECT_EQ(Color(0, 0, 1), RenderSettings::SkyColor(Vector3::forward()));
  RenderSettings::values.skyMode = SkyMode::Gradient;
  EXPECT_EQ(Color(0, 0, 1), RenderSettings::SkyColor(Vector3::up()));
  EXPECT_EQ(Color(1, 1, 1), RenderSettings::SkyColor(Vector3::forward()));
  // Below the horizon the gradient goes no further.
  EXPECT_EQ(Color(1, 1, 1), RenderSettings::SkyColor(Vector3::down()));
  // This vector has length 2, so its normalized height is 0.5, and that height is the share of sky
  // colour. A blend by angle would give a third.
  const Color halfway = RenderSettings::SkyColor({0, 1, std::sqrt(3.0f)});  // 30 degrees up
  EXPECT_NEAR(0.5f, halfway.r, 1e-5f);
  EXPECT_NEAR(1.0f, halfway.b, 1e-5f);
}

TEST_F(SceneLookTest, ALightReachesWhatItsTypeRangeAndConeCover) {
  struct Case {
    const char* name;
    LightType type;
    Vector3 point;
    bool reaches;
  };
  // Every light stands at the origin facing +Z with range 10 and a 60 degree cone.
  const Case cases[] = {
      {"sun, far away", LightType::Directional, {0, -500, 0}, true},
      {"lamp, in range", LightType::Point, {0, 0, -9}, true},
      {"lamp, out of range", LightType::Point, {8, 0, 8}, false},
      {"spot, ahead", LightType::Spot, {0, 0, 9}, true},
      {"spot, inside the cone", LightType::Spot, {2, 0, 5}, true},
      {"spot, outside the cone", LightType::Spot, {4, 0, 5}, false},
      {"spot, behind", LightType::Spot, {0, 0, -1}, false},
  };
  GameObject* go = World::Get().CreateObject("Light");
  auto* light = go->AddComponent<Light>();
  light->SetRange(10);
  // The angle is the full cone, 30 degrees to each side. The point (2, 0, 5) is about 22 degrees
  // off the axis and (4, 0, 5) about 39, though both are in range.
  light->SetSpotAngle(60);
  for (const Case& c : cases) {
    light->SetLightType(c.type);
    EXPECT_EQ(c.reaches, light->Reaches(c.point)) << c.name;
  }

  GameObject* off = World::Get().CreateObject("Off");
  off->AddComponent<Light>()->SetEnabled(false);
  // The disabled light has to be absent from the list.
  EXPECT_EQ((std::vector<Light*>{light}), Light::activeLights());
}

}  // namespace
}  // namespace RenderTestSupport
