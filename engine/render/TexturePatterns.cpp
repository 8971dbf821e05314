#include "engine/render/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Math.h"

namespace engine {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float random01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Value noise on a lattice of `period` cells across the tile, so it wraps at the edges.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
    float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int cx, int cy) {
        auto wrap = [&](int c) { return static_cast<std::uint32_t>(((c % period) + period) % period); };
        return random01(wrap(cx), wrap(cy), seed);
    };
    float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of value noise, 0..1, starting at `period` cells.
float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(u, v, period, seed + static_cast<std::uint32_t>(o)) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Rgb asphalt(float u, float v, int px, int py, int) {
    float n = fbm(u, v, 8, 4, 11);
    float grain = random01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), 12);
    float k = 0.72f + (n - 0.5f) * 0.25f + (grain - 0.5f) * 0.18f;
    // Bright stones and dark tar specks in the mix.
    if (grain > 0.985f) k += 0.22f;
    if (grain < 0.012f) k -= 0.25f;
    return Rgb{1, 1, 1} * k;
}

Rgb concrete(float u, float v, int px, int py, int size) {
    float n = fbm(u, v, 4, 5, 21);
    float grain = random01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), 22);
    float k = 0.86f + (n - 0.5f) * 0.18f + (grain - 0.5f) * 0.06f;
    // Slab joints along the tile's edges, split across the wrap so the tiles meet cleanly.
    int joint = std::max(1, size / 256);
    if (px < joint || py < joint || px >= size - joint || py >= size - joint) k *= 0.62f;
    return Rgb{1, 1, 1} * k;
}

Rgb lane(float u, float v, int px, int py, int) {
    float wear = fbm(u, v, 16, 3, 31);
    float grain = random01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), 32);
    float k = 0.93f - smooth(0.62f, 0.8f, wear) * 0.35f - (grain > 0.97f ? 0.2f : 0.0f);
    return Rgb{1, 1, 0.98f} * k;
}

// Red and white blocks across u, for kerbs and barriers.
Rgb kerb(float u, float v, int, int, int) {
    bool red = std::fmod(u * 4, 1.0f) < 0.5f;
    float n = fbm(u, v, 8, 3, 41);
    Rgb c = red ? Rgb{0.86f, 0.1f, 0.08f} : Rgb{0.95f, 0.95f, 0.93f};
    return c * (0.88f + n * 0.12f);
}

Rgb grass(float u, float v, int px, int py, int) {
    float patches = fbm(u, v, 4, 4, 51);
    float blades = random01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), 52);
    float k = 0.7f + (blades - 0.5f) * 0.3f + (patches - 0.5f) * 0.3f;
    // Dry, yellower patches here and there.
    Rgb tint = mix(Rgb{1, 1, 1}, Rgb{1.25f, 1.05f, 0.6f}, smooth(0.58f, 0.75f, patches));
    return tint * k;
}

Rgb sand(float u, float v, int px, int py, int) {
    float n = fbm(u, v, 4, 4, 61);
    // Wind ripples, bent by the noise.
    float ripple = std::sin((v * 12 + n * 3.5f) * (2 * kPi)) * 0.5f + 0.5f;
    float grain = random01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), 62);
    float k = 0.84f + (n - 0.5f) * 0.2f + (ripple - 0.5f) * 0.05f + (grain - 0.5f) * 0.1f;
    return Rgb{1, 1, 1} * k;
}

// Two storeys of two windows per tile: plain wall round dark glass, a sill under each, and
// some windows lit from inside.
Rgb facade(float u, float v, int, int, int) {
    float n = fbm(u, v, 8, 3, 71);
    Rgb wall = Rgb{1, 1, 1} * (0.86f + (n - 0.5f) * 0.12f);
    float cu = std::fmod(u * 2, 1.0f), cv = std::fmod(v * 2, 1.0f);
    auto cellX = static_cast<std::uint32_t>(u * 2), cellY = static_cast<std::uint32_t>(v * 2);
    bool inWindow = cu > 0.2f && cu < 0.8f && cv > 0.28f && cv < 0.85f;
    bool sill = cu > 0.16f && cu < 0.84f && cv > 0.22f && cv <= 0.28f;
    bool frame = cu > 0.17f && cu < 0.83f && cv > 0.25f && cv < 0.88f;
    if (inWindow) {
        bool lit = random01(cellX, cellY, 72) > 0.6f;
        Rgb glass = lit ? Rgb{0.95f, 0.82f, 0.5f} : Rgb{0.22f, 0.28f, 0.36f};
        // A mullion down the middle and a brighter pane at the top.
        if (std::fabs(cu - 0.5f) < 0.015f) return Rgb{0.3f, 0.3f, 0.32f};
        return glass * (0.85f + 0.3f * smooth(0.5f, 0.85f, cv));
    }
    if (sill) return Rgb{0.97f, 0.97f, 0.95f};
    if (frame) return Rgb{0.35f, 0.35f, 0.37f};
    return wall;
}

// A shop's ground floor, one storey high: a dark plinth, wide display windows (warm light
// inside, mullions between the panes), a frame, and a plain sign band that the material's
// colour tints.
Rgb shopfront(float u, float v, int, int, int) {
    float n = fbm(u, v, 8, 3, 91);
    if (v < 0.08f) return Rgb{0.3f, 0.3f, 0.32f} * (0.9f + n * 0.2f);
    float cu = std::fmod(u * 2, 1.0f);
    bool mullion = cu < 0.03f || cu > 0.97f;
    if (v < 0.66f && !mullion) {
        // Glass darker at the top; the lit interior shows most low down.
        float inside = smooth(0.66f, 0.1f, v);
        return mix(Rgb{0.2f, 0.25f, 0.32f}, Rgb{0.7f, 0.6f, 0.4f}, inside * (0.2f + n * 0.3f));
    }
    if (v < 0.72f || mullion) return Rgb{0.22f, 0.22f, 0.24f};
    if (v < 0.9f) return Rgb{1, 1, 1} * (0.92f + n * 0.08f);
    return Rgb{0.82f, 0.82f, 0.8f} * (0.9f + n * 0.1f);
}

// Rows of roof tiles along u, staggered every other row, each shaded from its lower edge
// (lit, overlapping the next row) to its top (in the shadow of the row above).
Rgb tiles(float u, float v, int, int, int) {
    constexpr float kRows = 8;
    float row = std::floor(v * kRows);
    float inRow = v * kRows - row;
    float shift = std::fmod(row, 2.0f) * 0.5f;
    float cu = std::fmod(u * kRows * 0.5f + shift, 1.0f);
    auto tile = static_cast<std::uint32_t>(u * kRows * 0.5f + shift) % 4;  // four tiles a row, wrapping
    float k = 0.62f + 0.34f * smooth(0.0f, 0.85f, inRow);
    if (cu < 0.04f) k *= 0.6f;
    k *= 0.9f + 0.2f * random01(tile, static_cast<std::uint32_t>(row), 92);
    return Rgb{1, 1, 1} * k;
}

// Broad bands across u, full and half tone, for awnings the material's colour tints.
Rgb stripes(float u, float v, int, int, int) {
    float n = fbm(u, v, 8, 2, 95);
    bool full = std::fmod(u * 4, 1.0f) < 0.5f;
    return Rgb{1, 1, 1} * ((full ? 0.95f : 0.5f) + (n - 0.5f) * 0.06f);
}

Rgb checker(float u, float v, int, int, int) {
    bool white = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0;
    return white ? Rgb{0.95f, 0.95f, 0.95f} : Rgb{0.06f, 0.06f, 0.06f};
}

// Brushed metal: fine streaks along u.
Rgb metal(float u, float v, int, int py, int) {
    float streak = random01(0, static_cast<std::uint32_t>(py), 81);
    float n = fbm(u, v, 4, 3, 82);
    return Rgb{1, 1, 1} * (0.84f + (streak - 0.5f) * 0.1f + (n - 0.5f) * 0.1f);
}

struct Pattern {
    std::string_view name;
    Rgb (*shade)(float, float, int, int, int);
};

const Pattern kPatterns[] = {
    {"asphalt", asphalt}, {"concrete", concrete},   {"lane", lane},     {"kerb", kerb},
    {"grass", grass},     {"sand", sand},           {"facade", facade}, {"checker", checker},
    {"metal", metal},     {"shopfront", shopfront}, {"tiles", tiles},   {"stripes", stripes},
};

std::uint8_t toByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

const std::vector<std::string_view>& texturePatternNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Pattern& p : kPatterns) out.push_back(p.name);
        return out;
    }();
    return names;
}

bool isTexturePattern(std::string_view name) {
    return std::any_of(std::begin(kPatterns), std::end(kPatterns), [&](const Pattern& p) { return p.name == name; });
}

std::vector<std::uint8_t> texturePatternPixels(std::string_view name, int size) {
    const Pattern* pattern = nullptr;
    for (const Pattern& p : kPatterns)
        if (p.name == name) pattern = &p;
    if (!pattern || size < 8) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb c =
                pattern->shade((static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv, x, y, size);
            std::uint8_t* p =
                &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = 255;
        }
    }
    return out;
}

}  // namespace engine
