/*
 * Reads a JSON object of named materials into a list of entries, checking each property before it
 * is stored. Checking continues past a bad property or material, so one run gathers the problems
 * of the whole file. The result is all or nothing: a single problem in the file empties the list.
 * Properties left out keep the defaults of MaterialEntry.
 */
#include "engine/scene/MaterialFile.h"

#include <filesystem>

#include "engine/render/TexturePatterns.h"
#include "engine/scene/JsonFile.h"

namespace engine {

std::vector<MaterialEntry> readMaterialFile(const std::string& file, ContentProblems& problems) {
    // A local list, because the final test must see only this file's problems and not those the
    // caller already holds.
    ContentProblems found;
    auto doc = readJsonFile(file, found);
    std::vector<MaterialEntry> out;
    // A null document has already left its reason in the list, so only a parsed value of the wrong
    // kind is reported here.
    if (doc && !doc->is_object()) found.add(file, "", "expected an object of materials by name");
    if (doc && doc->is_object()) {
        // nlohmann's default object iterates in key order, so materials come out sorted by name
        // rather than in file order.
        for (auto& [name, def] : doc->items()) {
            std::string at = pointerTo("", name);
            if (!def.is_object()) {
                found.add(file, at, "expected a material {\"color\", \"roughness\", \"emissive\"}");
                continue;
            }
            MaterialEntry m;
            m.name = name;
            for (auto& [key, value] : def.items()) {
                // Fresh for each property, so ok() speaks of this one alone and a bad color does
                // not stop a good roughness from being read.
                FieldCheck c;
                c.pointer = pointerTo(at, key);
                if (key == "color" || key == "emissive") {
                    FieldTraits<Color>::check(value, c);
                    // Assignment and the value.get calls below rely on a passed check; on the
                    // wrong JSON type, get would throw.
                    if (c.ok())
                        FieldTraits<Color>::assign(key == "color" ? m.color : m.emissive, value, RefResolver::none());
                } else if (key == "opacity") {
                    FieldTraits<float>::check(value, c);
                    if (c.ok() && (value.get<double>() < 0 || value.get<double>() > 1))
                        c.fail("opacity must be in 0..1");
                } else if (key == "roughness") {
                    FieldTraits<float>::check(value, c);
                    // Both ends are allowed: 0 and 1 pass, 1.01 fails. The range test runs only
                    // once the value is known to be a number.
                    if (c.ok() && (value.get<double>() < 0 || value.get<double>() > 1))
                        c.fail("roughness must be in 0..1");
                    if (c.ok()) m.roughness = value.get<float>();
                } else if (key == "texture") {
                    FieldTraits<std::string>::check(value, c);
                    if (c.ok()) {
                        m.texture = value.get<std::string>();
                        // Used only for the existence test; the entry keeps the name as written.
                        // The name is taken relative to the material file's own folder, so
                        // "tex/road.png" in content/materials.json is looked for at
                        // content/tex/road.png. An absolute name replaces the folder.
                        std::string path = (std::filesystem::path(file).parent_path() / m.texture).string();
                        if (!fileExists(path)) c.fail("texture file not found: " + m.texture);
                    }
                } else if (key == "uvScale") {
                    FieldTraits<Vec2>::check(value, c);
                    if (c.ok()) m.uvScale = {value[0].get<float>(), value[1].get<float>()};
                } else if (key == "pattern") {
                    FieldTraits<std::string>::check(value, c);
                    // The message lists the known patterns from the same module that judges the
                    // name, so the two need no separate upkeep here.
                    if (c.ok() && !isTexturePattern(value.get<std::string>())) {
                        std::string known;
                        for (std::string_view n : texturePatternNames())
                            known += (known.empty() ? "" : ", ") + std::string(n);
                        c.fail("unknown pattern \"" + value.get<std::string>() + "\" (the patterns are " + known + ")");
                    }
                    if (c.ok()) m.pattern = value.get<std::string>();
                } else if (key == "worldTile") {
                    FieldTraits<float>::check(value, c);
                    // Zero is refused as well as negatives. As repeats per metre, 0.5 means one
                    // repeat every 2 metres.
                    if (c.ok() && !(value.get<double>() > 0)) c.fail("worldTile must be above 0 (repeats per metre)");
                    if (c.ok()) m.worldTile = value.get<float>();
                } else if (key == "flatTops") {
                    // Only JSON true and false are accepted; 0, 1 and "true" are problems.
                    if (!value.is_boolean())
                        c.fail("expected true or false");
                    else
                        m.flatTops = value.get<bool>();
                } else if (key == "dust") {
                    if (!value.is_boolean())
                        c.fail("expected true or false");
                    else
                        m.dust = value.get<bool>();
                } else if (key == "clearCoat") {
                    FieldTraits<float>::check(value, c);
                    if (c.ok() && (value.get<double>() < 0 || value.get<double>() > 1))
                        c.fail("clearCoat must be in 0..1");
                    if (c.ok()) m.clearCoat = value.get<float>();
                } else {
                    // Unknown keys are errors, so a misspelt property is reported instead of being
                    // ignored. A new property needs both a branch above and a mention in this
                    // text.
                    c.fail(
                        "unknown key \"" + key +
                        "\" (a material has color, opacity, roughness, emissive, texture, pattern, uvScale, worldTile, "
                        "flatTops, clearCoat, dust)");
                }
                // Runs for each key, adding nothing when its check found no problem.
                found.addAll(file, c.own);
            }
            out.push_back(std::move(m));
        }
    }
    problems.append(found);
    // Callers never get a partial list, so an empty result can mean either a failed file or one
    // with no materials; the problem list tells which.
    if (!found.empty()) out.clear();
    return out;
}

}  // namespace engine
