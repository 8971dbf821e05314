/*
 * Simulates short-lived particles on the CPU and turns them into sprites to draw. Emitting adds
 * particles that point at a shared style, update moves and ages them and drops the expired, and
 * sprites works out size and colour from age. The particle list stays in order of emission, which
 * lets a full system discard its oldest from the front.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct NamedStyle {
    std::string_view name;
    ParticleStyle style;
};

ParticleStyle make(Color start, Color end, float life, float size0, float size1, float gravity, float drag,
                   float spread, bool additive = false, bool flat = false) {
    ParticleStyle s;
    s.start = start;
    s.end = end;
    s.life = life;
    s.sizeStart = size0;
    s.sizeEnd = size1;
    s.gravity = gravity;
    s.drag = drag;
    s.spread = spread;
    s.additive = additive;
    s.flat = flat;
    return s;
}

// Live particles point into this table, so its entries must not move. Gravity is subtracted from
// the vertical speed, so negative values make smoke and dust rise.
const NamedStyle kStyles[] = {
    {"tyre-smoke", make({0.85f, 0.85f, 0.85f, 0.45f}, {0.9f, 0.9f, 0.9f, 0}, 1.6f, 0.5f, 3.2f, -0.6f, 1.2f, 0.8f)},
    {"dust", make({0.72f, 0.6f, 0.42f, 0.5f}, {0.78f, 0.68f, 0.5f, 0}, 1.8f, 0.6f, 3.5f, -0.2f, 1.0f, 1.0f)},
    {"exhaust", make({0.45f, 0.45f, 0.47f, 0.25f}, {0.6f, 0.6f, 0.62f, 0}, 0.9f, 0.12f, 0.7f, -0.5f, 2.0f, 0.25f)},
    {"spark", make({1.0f, 0.85f, 0.4f, 1}, {1.0f, 0.35f, 0.05f, 0}, 0.45f, 0.07f, 0.03f, 9.0f, 0.5f, 3.5f, true)},
    {"skid", make({0.04f, 0.04f, 0.04f, 0.5f}, {0.04f, 0.04f, 0.04f, 0}, 9.0f, 0.24f, 0.24f, 0, 0, 0, false, true)},
    {"muzzle-flash", make({1.0f, 0.9f, 0.55f, 1}, {1.0f, 0.5f, 0.1f, 0}, 0.06f, 0.35f, 0.5f, 0, 0, 0.2f, true)},
    {"impact", make({0.6f, 0.58f, 0.55f, 0.6f}, {0.7f, 0.68f, 0.65f, 0}, 0.5f, 0.1f, 0.5f, 2.0f, 2.5f, 1.5f)},
    {"hit-burst", make({0.55f, 0.05f, 0.03f, 0.9f}, {0.3f, 0.02f, 0.01f, 0}, 0.6f, 0.12f, 0.3f, 9.0f, 1.0f, 2.5f)},
};

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

const ParticleStyle* ParticleSystem::style(std::string_view name) {
    for (const NamedStyle& s : kStyles)
        if (s.name == name) return &s.style;
    return nullptr;
}

// A seed of zero would stay zero through every shift, so the state must start non-zero.
float ParticleSystem::random() {
    // xorshift: effects need variety, not quality.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits fit a float exactly and are mapped from 0..0xffffff onto -1..1.
    return static_cast<float>(seed_ & 0xffffffu) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}

void ParticleSystem::emit(std::string_view name, Vec3 position, Vec3 velocity, int count) {
    if (const ParticleStyle* s = style(name)) emit(*s, position, velocity, count);
}

// Stores the address of `s`, so a caller's own style must outlive the particles made from it.
void ParticleSystem::emit(const ParticleStyle& s, Vec3 position, Vec3 velocity, int count) {
    // A NaN or infinity in any component makes the sum non-finite, so one test covers all six.
    if (!std::isfinite(position.x + position.y + position.z + velocity.x + velocity.y + velocity.z)) return;
    count = std::clamp(count, 0, static_cast<int>(kCapacity));
    for (int i = 0; i < count; ++i) {
        // Dropping up to 256 of the oldest at once means the remaining particles are not shifted
        // down for each new one.
        if (particles_.size() >= kCapacity)
            particles_.erase(particles_.begin(),
                             particles_.begin() + std::min<std::ptrdiff_t>(256, std::ssize(particles_)));
        Vec3 jitter{random(), random(), random()};
        particles_.push_back({&s, position, velocity + jitter * s.spread, 0.0f});
    }
}

// Compares style addresses, so a particle made from a caller's copy of a named style is not
// counted.
std::size_t ParticleSystem::count(std::string_view name) const {
    const ParticleStyle* s = style(name);
    return s ? static_cast<std::size_t>(
                   std::count_if(particles_.begin(), particles_.end(), [s](const Particle& p) { return p.style == s; }))
             : 0;
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // The floor stops a particle in a long step instead of reversing it: drag 2.5 over 0.5 s
        // gives 1 - 1.25 = -0.25, taken as 0.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.style->drag * dt);
        p.velocity.y -= p.style->gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.style->life; });
}

// Rebuilds one reused list, so the returned reference shows new contents after the next call.
const std::vector<ParticleSprite>& ParticleSystem::sprites() {
    sprites_.clear();
    for (const Particle& p : particles_) {
        // Tyre smoke aged 0.8 of its 1.6 s gives 0.5, so its size is 0.5 + 2.7 * 0.5 = 1.85. The
        // lower bound on life avoids dividing by zero.
        float t = std::clamp(p.age / std::max(p.style->life, 1e-3f), 0.0f, 1.0f);
        const ParticleStyle& s = *p.style;
        sprites_.push_back(
            {p.position, s.sizeStart + (s.sizeEnd - s.sizeStart) * t, lerp(s.start, s.end, t), s.additive, s.flat});
    }
    return sprites_;
}

}  // namespace engine
