// GroundSurfaces: what is drawn on the ground at a point. Roads, lines, kerbs and lawns are
// often thin slabs drawn without colliders over one wide ground collider, so the collider a
// wheel rests on does not tell asphalt from grass; effects that care (dust or tyre smoke)
// ask here for the topmost level renderer at the contact point instead.
//
// A scene service made on first use. It files the scene's level, thin renderers (at most
// kMaxThickness tall, their up axis near vertical) on a grid of the ground, and files them
// again when components have joined the scene since, at most every kReindexSeconds (those
// destroyed read as gone at once); a query tests the few renderers of one cell. Each is
// tested where it is now but filed where it was when indexed: right for the ground, which
// stays put. A renderer's footprint is its mesh's bounding box, exact for the slabs and
// planes grounds are drawn with.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/render/MeshData.h"

namespace engine {

class RenderAssets;
class Renderer;
class Scene;

class GroundSurfaces : public Service {
public:
    // Metres: taller renderers are not ground.
    static constexpr float kMaxThickness = 2.0f;
    // Seconds between re-indexings while the scene's objects keep changing.
    static constexpr float kReindexSeconds = 2.0f;
    // Metres across a grid cell.
    static constexpr float kCell = 32.0f;

    // `assets` may be null: the built-in meshes are used.
    GroundSurfaces(const Scene& scene, const RenderAssets* assets);
    // The scene's own, made on first use with the runtime's assets.
    static GroundSurfaces& of(Scene& scene);

    // The enabled renderer drawn topmost over `point` whose top lies at most `above` metres
    // over it (and no more than a few centimetres under it); null where none is.
    const Renderer* at(Vec3 point, float above = 0.3f);

    void update(float dt) override { sinceIndexed_ += dt; }

private:
    struct Entry {
        Ref<Renderer> renderer;
        Bounds local;
    };
    void index();
    void file(std::uint32_t entry, const Bounds& world);
    void test(const Entry& e, Vec3 point, float above, const Renderer*& best, float& bestTop) const;

    const Scene& scene_;
    const RenderAssets* assets_;
    std::vector<Entry> entries_;
    // Entries by cell; those spanning too many cells are tested everywhere instead.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> everywhere_;
    // The scene's count of joined components as of the last indexing.
    std::uint64_t indexedAt_ = 0;
    bool indexed_ = false;
    float sinceIndexed_ = 0;
};

}  // namespace engine
