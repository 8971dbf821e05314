// Reads the object trees of scene and template files into ObjectSpecs, reporting every
// problem of shape: unknown keys, wrong types of the object's own values, unknown component
// types and fields, templates that are missing, broken or part of a cycle, override paths
// that lead nowhere. Field values are only located here; SpecChecker checks them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentProblems.h"
#include "engine/scene/ObjectSpec.h"

namespace engine {

class TemplateLibrary;

class SpecReader {
public:
    // Deeper nesting than this is refused (it would only exhaust the stack).
    static constexpr int kMaxDepth = 128;

    SpecReader(std::string file, TemplateLibrary& templates, ContentProblems& problems,
               std::vector<std::string>& templateChain);

    // A plain object or a template instance at `at`. A template's root may leave out its
    // name: `defaultName` is used then.
    void readObject(const Json& j, const std::string& at, ObjectSpec& out, int depth = 0,
                    const std::string* defaultName = nullptr);
    bool failed() const { return failed_; }
    // Some object could not be read at all (not an object, too deep, a broken template), so
    // a path that finds nothing may be pointing into it.
    bool incomplete() const { return incomplete_; }

private:
    void fail(const std::string& at, std::string message);
    void readTransformKey(const std::string& key, const Json& v, const std::string& at, ObjectSpec& out);
    void readComponent(const Json& j, const std::string& at, ComponentSpec& out);
    void readInstance(const Json& j, const std::string& at, ObjectSpec& out);
    void readOverride(const Json& j, const std::string& at, const ObjectSpec& instance, OverrideSpec& out);
    bool readFields(const ClassInfo& type, const Json& j, const std::string& at, std::vector<FieldValue>& out,
                    std::optional<bool>& enabled, bool skipType);

    std::string file_;
    TemplateLibrary& templates_;
    ContentProblems& problems_;
    std::vector<std::string>& chain_;
    bool failed_ = false;
    bool incomplete_ = false;
};

}  // namespace engine
