// What one frame draws: (mesh, material, world matrix) items. The renderer culls them per
// camera and draws each run of the same mesh and material as one instanced call. Meshes and
// materials are not owned and must outlive the frame.
#pragma once

#include "engine/render/RenderMath.h"

#include <vector>

namespace engine {

class Mesh;
struct Material;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    // Mesh space to world space (translation, rotation, scale).
    gfx::Mat4 world;
    bool castShadows = true;
};

class DrawList {
public:
    void add(const Mesh* mesh, const Material* material, const gfx::Mat4& world, bool castShadows = true) {
        if (mesh && material) items_.push_back({mesh, material, world, castShadows});
    }
    void clear() { items_.clear(); }
    const std::vector<DrawItem>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
