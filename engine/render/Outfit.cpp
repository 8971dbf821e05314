/*
 * Chooses materials for an object's renderers from a running hash. The hash starts from the seed,
 * the position and a counter shared by all outfits, then moves on once per swap entry, so both the
 * start order and the order of entries affect the picks.
 */
#include "engine/render/Outfit.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::uint32_t mix(std::uint32_t h, std::uint32_t v) {
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

// Works in steps of 10 cm: 1.26 m gives 13. Going through a signed integer lets negative positions
// wrap to a defined value.
std::uint32_t quantised(float metres) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(metres * 10)));
}

// "material=a,b,c" into the material and its choices; empty choices when malformed.
void parseSwap(const std::string& text, std::string& material, std::vector<std::string>& choices) {
    choices.clear();
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return;
    material = text.substr(0, eq);
    std::size_t from = eq + 1;
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        // Skips empty choices, so "a,,b" gives just a and b, and a trailing comma adds nothing.
        if (comma > from) choices.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
}

}  // namespace

void Outfit::start() {
    static std::uint32_t dressed = 0;
    const Vec3 p = object().transform().position();
    std::uint32_t h =
        mix(mix(mix(mix(static_cast<std::uint32_t>(seed), quantised(p.x)), quantised(p.z)), quantised(p.y)), dressed++);
    std::vector<Renderer*> renderers = object().getComponentsInChildren<Renderer>();
    std::string material;
    std::vector<std::string> choices;
    for (const std::string& swap : swaps) {
        parseSwap(swap, material, choices);
        // Comes before the empty check, so a malformed entry still moves the hash on and later
        // picks do not depend on whether it parsed.
        h = mix(h, static_cast<std::uint32_t>(swaps.size()));
        if (choices.empty()) continue;
        const std::string& pick = choices[(h >> 8) % choices.size()];
        for (Renderer* r : renderers)
            if (r->materialName() == material) r->setMaterial(pick);
    }
}

void registerOutfit(Registry& r) {
    r.add<Outfit>("Outfit").field("swaps", &Outfit::swaps).field("seed", &Outfit::seed);
}

}  // namespace engine
