/*
 * Checks that a yaw of a degrees turns forward to x = sin a, z = cos a, so 90 faces +x.
 */
#include "platform/engine/math.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Math, YawPointsAlongSinCos) {
  for (float a : {0.0f, 30.0f, 90.0f, 180.0f, -45.0f}) {
    Vector3 f = Quaternion::Euler(0, a, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, std::sin(a * Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(f.z, std::cos(a * Mathf::Deg2Rad), 1e-5f);
  }
}
