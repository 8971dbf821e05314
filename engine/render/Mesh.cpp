/*
 * Copies a MeshData into static GPU buffers on construction and deletes them on destruction;
 * afterwards the object keeps just the GL names, the index count and the bounds.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

Mesh::Mesh(const MeshData& data) : indexCount_(static_cast<int>(data.indices.size())), bounds_(data.bounds()) {
    static_assert(sizeof(Vertex) == 8 * sizeof(float), "Vertex must be tightly packed for the GPU");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // One pointer reads both u and v, which relies on v directly following u in Vertex.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // The element buffer binding is recorded in the bound vertex array, so this must happen before
    // the array is unbound below, or draws would find no indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

Mesh::~Mesh() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

}  // namespace engine
