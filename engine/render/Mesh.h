// A mesh in GPU memory: vertex and index buffers with a vertex array, made from MeshData.
// Vertex attributes: 0 position, 1 normal, 2 texture coordinate; 3..6 are the columns of a
// per-instance world matrix, which the renderer points at its own instance buffer.
// Needs a current GL context to make and to destroy.
#pragma once

#include "engine/render/MeshData.h"

#include <cstdint>

namespace engine {

class Mesh {
public:
    explicit Mesh(const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    unsigned vertexArray() const { return vao_; }
    int indexCount() const { return indexCount_; }
    // Local bounds, for culling.
    const Bounds& bounds() const { return bounds_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    int indexCount_ = 0;
    Bounds bounds_;
};

}  // namespace engine
