#include "engine/render/GroundSurfaces.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// How far a surface's top may lie under the point asked about: the ground plane drawn on
// a collider's face sits exactly there, give or take rounding.
constexpr float kBelow = 0.05f;
// Wider entries are tested at every point rather than filed in every cell they cover.
constexpr long kMostCells = 256;
// Metres from the origin within which the grid files entries (far past the world's limits).
constexpr float kFarthest = 1e6f;
// Level enough to be ground: the up axis within about 25 degrees of vertical.
constexpr float kLevel = 0.9f;

bool filed(float x, float z) { return std::fabs(x) <= kFarthest && std::fabs(z) <= kFarthest; }

long cellOf(float metres) { return static_cast<long>(std::floor(metres / GroundSurfaces::kCell)); }

std::uint64_t key(long x, long z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

}  // namespace

GroundSurfaces::GroundSurfaces(const Scene& scene, const RenderAssets* assets) : scene_(scene), assets_(assets) {}

GroundSurfaces& GroundSurfaces::of(Scene& scene) {
    if (GroundSurfaces* s = scene.service<GroundSurfaces>()) return *s;
    Runtime* rt = scene.runtime();
    return scene.services().emplace<GroundSurfaces>(scene, rt ? rt->service<RenderAssets>() : nullptr);
}

void GroundSurfaces::index() {
    static const RenderAssets builtIn;
    const RenderAssets& assets = assets_ ? *assets_ : builtIn;
    entries_.clear();
    cells_.clear();
    everywhere_.clear();
    std::map<std::string, Bounds, std::less<>> meshBounds;
    scene_.forEachObject([&](Object& o) {
        if (!o.live()) return;
        Renderer* r = o.getComponent<Renderer>();
        if (!r || !r->enabled()) return;
        const Transform& t = o.transform();
        if ((t.rotation() * Vec3::up()).y < kLevel) return;
        auto known = meshBounds.find(r->mesh.name);
        if (known == meshBounds.end()) {
            const MeshData* mesh = assets.mesh(r->mesh.name);
            if (!mesh || mesh->vertices.empty()) return;
            known = meshBounds.emplace(r->mesh.name, mesh->bounds()).first;
        }
        const Bounds world = worldBounds(known->second, t.localToWorld());
        if (!(world.max.y - world.min.y <= kMaxThickness)) return;
        entries_.push_back({r, known->second});
        file(static_cast<std::uint32_t>(entries_.size() - 1), world);
    });
    indexedAt_ = scene_.componentsJoined();
    indexed_ = true;
    sinceIndexed_ = 0;
}

void GroundSurfaces::file(std::uint32_t entry, const Bounds& world) {
    if (!std::isfinite(world.min.x + world.min.z + world.max.x + world.max.z)) return;
    // Counted in floating point first: the cells of a vast entry would not fit the integers.
    const float across = std::floor(world.max.x / kCell) - std::floor(world.min.x / kCell) + 1;
    const float along = std::floor(world.max.z / kCell) - std::floor(world.min.z / kCell) + 1;
    if (across * along > static_cast<float>(kMostCells) || !filed(world.min.x, world.min.z) ||
        !filed(world.max.x, world.max.z)) {
        everywhere_.push_back(entry);
        return;
    }
    const long x0 = cellOf(world.min.x), x1 = cellOf(world.max.x);
    const long z0 = cellOf(world.min.z), z1 = cellOf(world.max.z);
    for (long x = x0; x <= x1; ++x)
        for (long z = z0; z <= z1; ++z) cells_[key(x, z)].push_back(entry);
}

void GroundSurfaces::test(const Entry& e, Vec3 point, float above, const Renderer*& best, float& bestTop) const {
    const Renderer* r = e.renderer.get();
    if (!r || !r->isActiveAndEnabled()) return;
    const Transform& t = r->object().transform();
    const Vec3 local = t.inverseTransformPoint(point);
    if (local.x < e.local.min.x || local.x > e.local.max.x || local.z < e.local.min.z || local.z > e.local.max.z)
        return;
    const float top = t.transformPoint({local.x, e.local.max.y, local.z}).y;
    if (top < point.y - kBelow || top > point.y + above || (best && top <= bestTop)) return;
    best = r;
    bestTop = top;
}

const Renderer* GroundSurfaces::at(Vec3 point, float above) {
    if (!std::isfinite(point.x + point.y + point.z)) return nullptr;
    if (!indexed_ || (scene_.componentsJoined() != indexedAt_ && sinceIndexed_ >= kReindexSeconds)) index();
    const Renderer* best = nullptr;
    float bestTop = 0;
    if (filed(point.x, point.z))
        if (auto cell = cells_.find(key(cellOf(point.x), cellOf(point.z))); cell != cells_.end())
            for (std::uint32_t i : cell->second) test(entries_[i], point, above, best, bestTop);
    for (std::uint32_t i : everywhere_) test(entries_[i], point, above, best, bestTop);
    return best;
}

}  // namespace engine
