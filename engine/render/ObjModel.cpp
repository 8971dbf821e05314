/*
 * Turns OBJ text into one indexed triangle mesh in a single pass over the lines. Position, texture
 * coordinate and normal lines fill growing lists, and a face line resolves its indices against
 * those lists as they stand at that moment, so it can name just the entries above it. Faces are
 * cut into triangles whose corners are shared or duplicated depending on whether they carry a
 * normal. The first bad line ends the parse with a message and an empty mesh.
 */
#include "engine/render/ObjModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace engine {

namespace {

using gfx::Vec3;

// Cuts the next word off the front of `line`; an empty result means the line is used up. Counting
// '\r' as a blank lets files with Windows line ends read the same.
std::string_view nextToken(std::string_view& line) {
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    std::size_t end = line.find_first_of(" \t\r", start);
    std::string_view token = line.substr(start, end == std::string_view::npos ? line.size() - start : end - start);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    return token;
}

// from_chars accepts no leading '+', so one is dropped first. The whole token must be used up, so
// "1.5x" fails, and the finite test turns down "inf" and "nan", which from_chars would take.
bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

bool parseInt(std::string_view s, long& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Resolves a 1-based (or negative, counting back) OBJ index into 0-based; -1 when absent.
bool resolveIndex(std::string_view s, std::size_t count, long& out) {
    if (s.empty()) {
        // An absent index is a success here, so that texture and normal parts may be left out; the
        // face code tests for an empty position itself.
        out = -1;
        return true;
    }
    long i = 0;
    if (!parseInt(s, i) || i == 0) return false;
    // With 8 entries read so far, 1 gives 0, 8 gives 7 and -1 gives 8 - 1 = 7, while 9 and -9 fall
    // out of range and are refused.
    long resolved = i > 0 ? i - 1 : static_cast<long>(count) + i;
    if (resolved < 0 || resolved >= static_cast<long>(count)) return false;
    out = resolved;
    return true;
}

// One face corner as 0-based indices into the three lists; -1 marks a part the file left out.
struct Corner {
    long v = -1, vt = -1, vn = -1;
};

}  // namespace

ModelResult parseObjModel(std::string_view text, std::string_view sourceName) {
    ModelResult result;
    std::vector<Vec3> positions, normals;
    std::vector<std::pair<float, float>> uvs;
    // Shared vertices for corners that name the same position/uv/normal triple.
    std::map<std::tuple<long, long, long>, std::uint32_t> shared;
    MeshData& mesh = result.mesh;
    int lineNumber = 0;

    // Throws away the half-built mesh, so a failed result carries no partial geometry. The line
    // number is captured by reference and is the current one when this is called.
    auto fail = [&](const std::string& message) {
        result.error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + message;
        result.mesh = {};
        return result;
    };

    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::string_view keyword = nextToken(line);
        if (keyword.empty()) continue;

        if (keyword == "v" || keyword == "vn" || keyword == "vt") {
            const int wanted = keyword == "vt" ? 2 : 3;
            float values[3] = {0, 0, 0};
            for (int i = 0; i < wanted; ++i) {
                std::string_view token = nextToken(line);
                if (!parseFloat(token, values[i]))
                    return fail("'" + std::string(keyword) + "' needs " + std::to_string(wanted) + " numbers");
            }
            // Optional w of a position or third texture coordinate is allowed and ignored.
            std::string_view extra = nextToken(line);
            float ignored = 0;
            if (!extra.empty() && (!parseFloat(extra, ignored) || !nextToken(line).empty()))
                return fail("too many values after '" + std::string(keyword) + "'");
            if (keyword == "v") positions.push_back({values[0], values[1], values[2]});
            else if (keyword == "vn") normals.push_back({values[0], values[1], values[2]});
            else uvs.push_back({values[0], values[1]});
        } else if (keyword == "f") {
            std::vector<Corner> corners;
            for (std::string_view token = nextToken(line); !token.empty(); token = nextToken(line)) {
                // "3/5/2" splits into 3, 5 and 2, "3//2" leaves the texture part empty and "3"
                // leaves both others empty. A third slash stays in the normal part, which then
                // fails to parse.
                Corner c;
                std::size_t s1 = token.find('/');
                std::string_view vs = token.substr(0, s1), ts, ns;
                if (s1 != std::string_view::npos) {
                    std::string_view rest = token.substr(s1 + 1);
                    std::size_t s2 = rest.find('/');
                    ts = rest.substr(0, s2);
                    if (s2 != std::string_view::npos) ns = rest.substr(s2 + 1);
                }
                if (vs.empty() || !resolveIndex(vs, positions.size(), c.v))
                    return fail("bad position index '" + std::string(token) + "'");
                if (!resolveIndex(ts, uvs.size(), c.vt))
                    return fail("bad texture coordinate index '" + std::string(token) + "'");
                if (!resolveIndex(ns, normals.size(), c.vn))
                    return fail("bad normal index '" + std::string(token) + "'");
                corners.push_back(c);
            }
            if (corners.size() < 3) return fail("a face needs at least 3 corners");

            // Corners 0 1 2 3 4 become the triangles 0 1 2, 0 2 3 and 0 3 4, a split that suits
            // convex polygons.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
                Corner tri[3] = {corners[0], corners[k], corners[k + 1]};
                Vec3 a = positions[tri[0].v], b = positions[tri[1].v], c = positions[tri[2].v];
                Vec3 faceNormal = gfx::cross(b - a, c - a);
                if (gfx::length(faceNormal) < 1e-12f) continue;  // degenerate: draws nothing
                bool allNormals = tri[0].vn >= 0 && tri[1].vn >= 0 && tri[2].vn >= 0;
                if (allNormals) {
                    // The three normals vote together: if their sum points against the geometric
                    // normal, the corners are listed the other way round. Two corners are then
                    // swapped and the face normal is flipped to match, since it may still serve as
                    // the flat normal below.
                    Vec3 given = normals[tri[0].vn] + normals[tri[1].vn] + normals[tri[2].vn];
                    if (gfx::dot(given, faceNormal) < 0) {
                        std::swap(tri[1], tri[2]);
                        faceNormal = -faceNormal;
                    }
                }
                Vec3 flat = gfx::normalize(faceNormal);
                for (const Corner& corner : tri) {
                    Vertex vertex;
                    vertex.position = positions[corner.v];
                    vertex.normal = corner.vn >= 0 ? gfx::normalize(normals[corner.vn]) : flat;
                    // A unit normal has length 1, so a length under 0.5 marks one without a usable
                    // direction, and the face normal stands in.
                    if (gfx::length(vertex.normal) < 0.5f) vertex.normal = flat;
                    if (corner.vt >= 0) std::tie(vertex.u, vertex.v) = uvs[corner.vt];
                    if (corner.vn >= 0) {
                        auto key = std::make_tuple(corner.v, corner.vt, corner.vn);
                        // Offers the next free slot as the index; a triple seen before keeps its
                        // old one. The vertex is pushed just when the key is new, which keeps
                        // indices and slots in step.
                        auto [it, inserted] = shared.try_emplace(key, static_cast<std::uint32_t>(mesh.vertices.size()));
                        if (inserted) mesh.vertices.push_back(vertex);
                        mesh.indices.push_back(it->second);
                    } else {
                        // A flat normal belongs to this triangle alone, so the vertex is not
                        // shared. The index is taken before the push, while the size still equals
                        // the new slot.
                        mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
                        mesh.vertices.push_back(vertex);
                    }
                }
            }
        } else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "usemtl" || keyword == "mtllib") {
            continue;
        } else {
            return fail("unknown statement '" + std::string(keyword) + "'");
        }
    }
    // Text whose faces are all degenerate ends up here too, not just text without any face. Empty
    // text never enters the loop, so its line number is raised from 0 to 1.
    if (mesh.indices.empty()) {
        lineNumber = std::max(lineNumber, 1);
        return fail("the model has no faces");
    }
    return result;
}

ModelResult loadObjModel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, path + ": cannot open the model file"};
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the call returns, which is long enough because the result
    // holds no views into it.
    return parseObjModel(text.str(), path);
}

}  // namespace engine
