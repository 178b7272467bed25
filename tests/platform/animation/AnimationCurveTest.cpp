/*
 * Checks the curve maths behind animations: the presets, Hermite interpolation with explicit
 * tangents, sorted key insertion and the tangents chosen by Smooth. Expected values come from the
 * cubic formulas, and inputs outside the keys or not a number must still give a usable result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/animation/AnimationCurve.h"

using platform::AnimationCurve;
using platform::Keyframe;

TEST(AnimationCurve, EvaluatesPresetsAndClampsOutsideTheKeys) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
  };
  // Times outside the keys take the value of the nearest end key, and a curve without keys gives
  // 0. The ease preset follows 3t² - 2t³, so t = 0.1 gives 0.03 - 0.002 = 0.028.
  const Case cases[] = {
      {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"linear before start", AnimationCurve::Linear(1, 3, 2, 5), -10.0f, 3.0f},
      {"linear after end", AnimationCurve::Linear(1, 3, 2, 5), 10.0f, 5.0f},
      {"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
      {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease slow start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f, 0.028f},
      {"ease after end", AnimationCurve::EaseInOut(0, 0, 1, 1), 1.5f, 1.0f},
      {"empty", AnimationCurve(), 0.5f, 0.0f},
      {"single key", AnimationCurve({{0.5f, 2.0f, 0, 0}}), 3.0f, 2.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-4f) << c.name;
}

TEST(AnimationCurve, HermiteUsesTangentsAndStepsOnInfiniteTangent) {
  // Slope 1 at both ends of a 0→1 segment is the straight line.
  AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
  EXPECT_NEAR(line.Evaluate(0.25f), 0.25f, 1e-6f);
  // A steep out-tangent overshoots early in the segment.
  AnimationCurve overshoot({{0, 0, 0, 6}, {1, 1, 0, 0}});
  // At 0.4 the end value contributes 0.352 and the out-tangent 6 × 0.144 = 0.864, together about
  // 1.22.
  EXPECT_GT(overshoot.Evaluate(0.4f), 1.0f);
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent turns the segment into a step that holds 2 until the next key's time is
  // reached.
  AnimationCurve step({{0, 2, 0, inf}, {1, 5, inf, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 2.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndSmoothLoopHasMatchingEndSlopes) {
  AnimationCurve c;
  c.AddKey(1.0f, 10.0f);
  c.AddKey(0.0f, 0.0f);
  // AddKey returns the index after sorting, here between the keys at 0 and 1.
  EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1);
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.keys()[2].time, 1.0f);
  EXPECT_FLOAT_EQ(c.EndTime(), 1.0f);

  const auto loop = AnimationCurve::Smooth({{0, 0}, {0.25f, 1}, {0.5f, 0}, {0.75f, -1}, {1, 0}}, true);
  // Equal slopes on both sides of the seam keep a repeating curve free of a kink; the open curve
  // below gets flat ends instead.
  EXPECT_FLOAT_EQ(loop.keys().front().outTangent, loop.keys().back().inTangent);
  EXPECT_GT(loop.keys().front().outTangent, 0.0f);
  const auto open = AnimationCurve::Smooth({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_FLOAT_EQ(open.keys().front().outTangent, 0.0f);
  EXPECT_FALSE(std::isnan(open.Evaluate(std::nanf(""))));
}
