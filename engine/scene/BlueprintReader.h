// Reads the object trees of scene and template files into ObjectBlueprints, reporting every
// problem of shape: unknown keys, wrong types of the object's own values, unknown component
// types and fields, templates that are missing, broken or part of a cycle, override paths
// that lead nowhere. Field values are only located (and kept as nlohmann::json in the
// file's value store); BlueprintChecker checks them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ContentProblems.h"
#include "engine/scene/JsonTree.h"
#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class TemplateLibrary;

class BlueprintReader {
public:
    // Deeper nesting than this is refused (it would only exhaust the stack).
    static constexpr int kMaxDepth = 128;

    // Field values go to `values`, which must live as long as the blueprints read.
    BlueprintReader(std::string file, TemplateLibrary& templates, ContentProblems& problems,
                    std::vector<std::string>& templateChain, std::deque<Json>& values);

    // A plain object or a template instance at `at`. A template's root may leave out its
    // name: `defaultName` is used then.
    void readObject(JsonRef j, const std::string& at, ObjectBlueprint& out, int depth = 0,
                    const std::string* defaultName = nullptr);
    bool failed() const { return failed_; }
    // Some object could not be read at all (not an object, too deep, a broken template), so
    // a path that finds nothing may be pointing into it.
    bool incomplete() const { return incomplete_; }

private:
    void fail(const std::string& at, std::string message);
    bool readString(JsonRef v, const std::string& objectAt, std::string& out);
    bool readBool(JsonRef v, const std::string& objectAt, bool& out);
    bool readVector(JsonRef v, const std::string& objectAt, Vec3& out);
    void readComponent(JsonRef j, const std::string& at, ComponentBlueprint& out);
    void readInstance(JsonRef j, const std::string& at, ObjectBlueprint& out);
    void readOverride(JsonRef j, const std::string& at, const ObjectBlueprint& instance, OverrideBlueprint& out);
    void readFields(const ClassInfo& type, JsonRef j, const std::string& at, std::vector<FieldValue>& out,
                    std::optional<bool>& enabled, bool skipType);

    std::string file_;
    TemplateLibrary& templates_;
    ContentProblems& problems_;
    std::vector<std::string>& chain_;
    std::deque<Json>& values_;
    bool failed_ = false;
    bool incomplete_ = false;
};

}  // namespace engine
