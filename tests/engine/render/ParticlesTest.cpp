// The particle system: styles by name, particles that move, fade and die on time, a cap on
// how many live at once, and nothing made from bad input.
#include "engine/render/Particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Particles, EmitMoveFadeAndDieOnTime) {
    ParticleSystem fx;
    const ParticleStyle* spark = ParticleSystem::style("spark");
    ASSERT_NE(spark, nullptr);
    fx.emit("spark", {0, 1, 0}, {0, 5, 0}, 10);
    fx.emit("no-such-style", {0, 1, 0}, {}, 10);
    ASSERT_EQ(fx.size(), 10u);
    EXPECT_EQ(fx.count("spark"), 10u);
    EXPECT_EQ(fx.count("dust"), 0u);
    const float start = fx.sprites()[0].color.a;
    fx.update(spark->life * 0.5f);
    ASSERT_EQ(fx.size(), 10u);
    for (const ParticleSprite& s : fx.sprites()) {
        EXPECT_TRUE(s.additive);
        EXPECT_GT(s.position.y, 1.0f);  // thrown up faster than gravity pulls in that time
        EXPECT_LT(s.color.a, start);    // fading
    }
    fx.update(spark->life * 0.6f);
    EXPECT_EQ(fx.size(), 0u);
    // Skid marks lie flat; a zero or negative step changes nothing.
    fx.emit("skid", {0, 0, 0});
    fx.update(0);
    fx.update(-1);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx.count("skid"), 1u);
    EXPECT_TRUE(fx.sprites()[0].flat);
}

TEST(Particles, HoldsAtMostItsCapacityAndIgnoresNonFiniteInput) {
    ParticleSystem fx;
    for (int i = 0; i < 10; ++i) fx.emit("exhaust", {float(i), 0, 0}, {}, 1000);
    EXPECT_LE(fx.size(), ParticleSystem::kCapacity);
    EXPECT_GT(fx.size(), ParticleSystem::kCapacity / 2);
    // The newest survive: the last burst is all there.
    EXPECT_FLOAT_EQ(std::round(fx.sprites().back().position.x), 9.0f);
    fx.clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    fx.emit("dust", {nan, 0, 0});
    fx.emit("dust", {0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(fx.size(), 0u);
}

}  // namespace
}  // namespace engine
