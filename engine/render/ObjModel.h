// Model files: a subset of the Wavefront OBJ text format, read in this game's own axes.
//
//   # comment                     ignored, as are blank lines
//   v  x y z                      a position in metres (+X right, +Y up, +Z forward)
//   vt u v                        a texture coordinate
//   vn x y z                      a normal (need not be unit length)
//   f  a b c ...                  a face of 3 or more corners, each `v`, `v/vt`, `v//vn`
//                                 or `v/vt/vn`; indices count from 1, negative ones count
//                                 back from the latest entry; polygons are split as fans
//   o, g, s, usemtl, mtllib       accepted and ignored (one mesh, one material)
//
// Any other statement, a bad number or an index out of range is an error naming the line.
// Face winding: listed so that cross(b - a, c - a) points out of the front. Where a face's
// corners carry normals, the winding follows those normals instead, so files written with
// the opposite convention still read correctly. Faces without normals are flat shaded.
#pragma once

#include "engine/render/MeshData.h"

#include <string>
#include <string_view>

namespace engine {

struct ModelResult {
    MeshData mesh;
    // Empty on success, else "source:line: message".
    std::string error;
    bool ok() const { return error.empty(); }
};

// `sourceName` only labels messages.
ModelResult parseObjModel(std::string_view text, std::string_view sourceName);
ModelResult loadObjModel(const std::string& path);

}  // namespace engine
