// Particles: short-lived soft sprites for effects (tyre smoke, dust, exhaust, sparks, skid
// marks, muzzle flashes, hits), simulated on the CPU each frame and drawn by the renderer in
// one blended call after the solid geometry. A window's runtime carries one as a service;
// headless runs have none, so effects cost nothing there: emitters look the service up and
// do nothing without it.
//
// Styles are named ("tyre-smoke", "dust", "exhaust", "spark", "skid", "muzzle-flash",
// "impact", "hit-burst"); an unknown name emits nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Service.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct ParticleStyle {
    // Display colours (sRGB) and opacity at birth and at death.
    Color start{1, 1, 1, 1}, end{1, 1, 1, 0};
    float life = 1;                       // seconds
    float sizeStart = 0.3f, sizeEnd = 1;  // metres across
    float gravity = 0;                    // m/s² downwards (negative rises)
    float drag = 0;                       // share of the speed lost per second
    float spread = 0.5f;                  // random speed added in every direction, m/s
    bool additive = false;                // light (sparks, flashes) rather than smoke
    bool flat = false;                    // lies on the ground (skid marks) instead of facing the camera
};

// One particle as the renderer draws it.
struct ParticleSprite {
    Vec3 position;
    float size = 0;
    Color color;
    bool additive = false, flat = false;
};

class ParticleSystem : public Service {
public:
    // At most this many live at once; the oldest make room for new ones.
    static constexpr std::size_t kCapacity = 3000;

    static const ParticleStyle* style(std::string_view name);

    // `count` particles of a style at `position`, moving at `velocity` plus the style's spread.
    void emit(std::string_view style, Vec3 position, Vec3 velocity = {}, int count = 1);
    void emit(const ParticleStyle& style, Vec3 position, Vec3 velocity = {}, int count = 1);
    void clear() { particles_.clear(); }

    void update(float dt) override;

    std::size_t size() const { return particles_.size(); }
    // How many of the live particles are of the named style.
    std::size_t count(std::string_view style) const;
    // The live particles as sprites, oldest first.
    const std::vector<ParticleSprite>& sprites();

private:
    struct Particle {
        const ParticleStyle* style;
        Vec3 position, velocity;
        float age = 0;
    };
    float random();

    std::vector<Particle> particles_;
    std::vector<ParticleSprite> sprites_;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
