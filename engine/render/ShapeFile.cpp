/*
 * Reads named shapes from JSON and builds one mesh for each, as a single loft or a list of
 * primitive parts merged together. Each shape gets its own Reader, which checks and builds in the
 * same pass and keeps going after an error, so one run can report several faults. Errors collect
 * in the caller's list as source, path and message. A shape with an error is left out while the
 * others are still returned, so a caller must look at the error list as well as the result.
 */
#include "engine/render/ShapeFile.h"

#include "engine/render/Loft.h"
#include "engine/render/Primitives.h"

#include <cmath>
#include <fstream>

namespace engine {

namespace {

using json = nlohmann::json;

// Checks and builds one shape. After a failure its methods return a fallback, such as 1 for a
// size, just to carry on; ok is then false and stays so, and parseShapes() drops the mesh. It
// holds references only, so the source text and the error list must outlive it.
struct Reader {
    const std::string& source;
    std::vector<std::string>& errors;
    bool ok = true;

    // The path names the faulty spot from the top of the document, for example
    // "/crate/parts/0/box".
    void fail(const std::string& at, const std::string& message) {
        errors.push_back(source + ": " + at + ": " + message);
        ok = false;
    }
    // The type test comes first because get<double>() throws on a string or a list.
    bool number(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }
    // An array of `n` finite numbers.
    bool numbers(const json& j, std::size_t n) {
        if (!j.is_array() || j.size() != n) return false;
        for (const auto& e : j)
            if (!number(e)) return false;
        return true;
    }
    Vec3 vec3(const json& j, const std::string& at, Vec3 fallback) {
        if (!numbers(j, 3)) {
            fail(at, "expected [x, y, z] of finite numbers");
            return fallback;
        }
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    float positive(const json& j, const std::string& at) {
        if (!number(j) || j.get<double>() <= 0) {
            fail(at, "expected a number above 0");
            return 1;
        }
        return j.get<float>();
    }
    // A missing key is the normal case and gives the fallback without an error; it must be tested
    // first, as operator[] on a const object needs the key to exist.
    int segments(const json& part, const std::string& at, int fallback) {
        if (!part.contains("segments")) return fallback;
        const json& s = part["segments"];
        if (!s.is_number_integer() || s.get<int>() < 3 || s.get<int>() > 96) {
            fail(at + "/segments", "expected a whole number in 3..96");
            return fallback;
        }
        return s.get<int>();
    }

    MeshData loft(const json& j, const std::string& at) {
        if (!j.is_object()) {
            fail(at, "expected a loft {\"sections\", \"corner\", \"step\", \"arches\"}");
            return {};
        }
        primitives::LoftOptions options;
        std::vector<primitives::LoftSection> sections;
        for (const auto& [key, value] : j.items()) {
            const std::string here = at + "/" + key;
            if (key == "corner") {
                if (!number(value) || value.get<double>() < 0)
                    fail(here, "expected a radius of 0 or more");
                else
                    options.corner = value.get<float>();
            } else if (key == "step") {
                // A valid but tiny step is raised silently: 0.001 becomes 0.01.
                options.step = std::max(positive(value, here), 0.01f);
            } else if (key == "sections") {
                if (!value.is_array() || value.size() < 2) {
                    fail(here, "expected at least two sections");
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const json& s = value[i];
                    if (!numbers(s, 5)) {
                        fail(here + "/" + std::to_string(i),
                             "expected [z, halfWidthBottom, halfWidthTop, bottom, top]");
                        continue;
                    }
                    primitives::LoftSection sec{s[0].get<float>(), s[1].get<float>(), s[2].get<float>(),
                                                s[3].get<float>(), s[4].get<float>()};
                    // Each section must lie ahead of the last accepted one: with z values -1, 0, 0
                    // the third is refused. Rejected sections are not compared against.
                    if (sec.halfWidthBottom <= 0 || sec.halfWidthTop <= 0 || sec.top <= sec.bottom)
                        fail(here + "/" + std::to_string(i),
                             "half widths must be above 0 and the top above the underside");
                    else if (!sections.empty() && sec.z <= sections.back().z)
                        fail(here + "/" + std::to_string(i), "sections must go forward in z");
                    else
                        sections.push_back(sec);
                }
            } else if (key == "arches") {
                if (!value.is_array()) {
                    fail(here, "expected a list of [z, y, radius]");
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (!numbers(value[i], 3) || value[i][2].get<double>() <= 0) {
                        fail(here + "/" + std::to_string(i), "expected [z, y, radius] with a radius above 0");
                        continue;
                    }
                    options.arches.push_back(
                        {value[i][0].get<float>(), value[i][1].get<float>(), value[i][2].get<float>()});
                }
            } else {
                fail(here, "unknown loft key (a loft has sections, corner, step, arches)");
            }
        }
        // Tested apart from the count below, as a list that is too short has already been reported
        // above.
        if (!j.contains("sections")) fail(at, "a loft needs \"sections\"");
        // Rejected entries can leave fewer than two sections, which is too little to span a
        // surface.
        if (sections.size() < 2) return {};
        return primitives::loft(std::move(sections), options);
    }

    // Builds one part at its final place. The values of at, turn and scale are collected first and
    // applied after the loop, so the order of the keys does not matter.
    MeshData part(const json& p, const std::string& at) {
        if (!p.is_object()) {
            fail(at, "expected a part such as {\"box\": [x, y, z]}");
            return {};
        }
        MeshData mesh;
        int kinds = 0;
        Vec3 at3{0, 0, 0}, turn{0, 0, 0}, scale{1, 1, 1};
        for (const auto& [key, value] : p.items()) {
            const std::string here = at + "/" + key;
            if (key == "box") {
                // Counted before the value is checked, so a malformed box is not also reported as
                // a part without a kind.
                ++kinds;
                Vec3 size = vec3(value, here, {1, 1, 1});
                float corner = 0;
                if (p.contains("corner")) {
                    if (!number(p["corner"]) || p["corner"].get<double>() < 0)
                        fail(at + "/corner", "expected a radius of 0 or more");
                    else
                        corner = p["corner"].get<float>();
                }
                // A rounded box is a loft of two equal sections: size [2, 1, 4] gives half widths
                // of 1, heights from -0.5 to 0.5 and z from -2 to 2, with the step equal to the
                // length 4.
                if (corner > 0) {
                    primitives::LoftOptions o;
                    o.corner = corner;
                    o.step = size.z;
                    float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
                    mesh = primitives::loft({{-hz, hx, hx, -hy, hy}, {hz, hx, hx, -hy, hy}}, o);
                } else {
                    mesh = primitives::box(size);
                }
            } else if (key == "cylinder") {
                ++kinds;
                if (!numbers(value, 2) || value[0].get<double>() <= 0 || value[1].get<double>() <= 0)
                    fail(here, "expected [radius, length] above 0");
                else
                    mesh = primitives::cylinder(value[0].get<float>(), value[1].get<float>(), segments(p, at, 16));
            } else if (key == "sphere") {
                ++kinds;
                float r = positive(value, here);
                int s = segments(p, at, 16);
                // The last argument is half the segments but at least 4: 16 gives 8, and 3 gives 4
                // rather than 1.
                mesh = primitives::sphere(r, s, std::max(s / 2, 4));
            } else if (key == "wheel") {
                ++kinds;
                if (!numbers(value, 2) || value[0].get<double>() <= 0 || value[1].get<double>() <= 0)
                    fail(here, "expected [radius, width] above 0");
                else
                    mesh = primitives::wheel(value[0].get<float>(), value[1].get<float>(), segments(p, at, 24));
            } else if (key == "loft") {
                ++kinds;
                mesh = loft(value, here);
            } else if (key == "at") {
                at3 = vec3(value, here, at3);
            } else if (key == "turn") {
                turn = vec3(value, here, turn);
            } else if (key == "scale") {
                scale = vec3(value, here, scale);
            } else if (key != "corner" && key != "segments") {
                // The keys corner and segments are let through in silence, because the kinds that
                // use them read them on their own.
                fail(here,
                     "unknown part key (a part is one of box, cylinder, sphere, wheel, loft, with at, turn, scale, "
                     "corner, segments)");
            }
        }
        // With two kinds the later one has overwritten mesh, so the count is the only sign of the
        // first.
        if (kinds != 1) fail(at, "a part is exactly one of box, cylinder, sphere, wheel, loft");
        MeshData out;
        out.append(mesh, Mat4::trs(at3, Quat::fromEuler(turn), scale));
        return out;
    }
};

}  // namespace

std::vector<NamedMesh> parseShapes(const json& doc, const std::string& source, std::vector<std::string>& errors) {
    std::vector<NamedMesh> out;
    if (!doc.is_object()) {
        errors.push_back(source + ": /: expected an object of shapes by name");
        return out;
    }
    for (const auto& [name, def] : doc.items()) {
        // A new Reader per shape starts with ok true, so one faulty shape does not block the next.
        Reader r{source, errors};
        const std::string at = "/" + name;
        MeshData mesh;
        // Exactly one key is allowed, so giving both loft and parts is refused, as is an extra key
        // beside either.
        if (!def.is_object() || def.size() != 1 || !(def.contains("loft") || def.contains("parts"))) {
            r.fail(at, "expected {\"loft\": {...}} or {\"parts\": [...]}");
            continue;
        }
        if (def.contains("loft")) {
            mesh = r.loft(def["loft"], at + "/loft");
        } else if (!def["parts"].is_array() || def["parts"].empty()) {
            r.fail(at + "/parts", "expected a list of parts");
        } else {
            for (std::size_t i = 0; i < def["parts"].size(); ++i)
                mesh.append(r.part(def["parts"][i], at + "/parts/" + std::to_string(i)));
        }
        // Only asked when nothing else failed, to avoid a second message for a mesh that is empty
        // because of an earlier error.
        if (r.ok && mesh.indices.empty()) r.fail(at, "the shape has no triangles");
        if (r.ok) out.push_back({name, std::move(mesh)});
    }
    return out;
}

std::vector<NamedMesh> readShapeFile(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot open the shapes file");
        return {};
    }
    // The last argument turns exceptions off, so bad syntax yields a discarded value to test for.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return {};
    }
    return parseShapes(doc, path, errors);
}

// Lists names without checking the shapes, so it can include some that parseShapes() would drop.
// An unreadable or invalid file gives an empty list and no message. Names come sorted rather than
// in file order, as nlohmann::json keeps object keys in a sorted map.
std::vector<std::string> shapeNames(const std::string& path) {
    std::ifstream in(path);
    json doc = json::parse(in, nullptr, false);
    std::vector<std::string> out;
    if (doc.is_object())
        for (const auto& [name, def] : doc.items()) out.push_back(name);
    return out;
}

}  // namespace engine
