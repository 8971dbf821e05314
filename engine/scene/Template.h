// A template: one object tree read from content/templates/NAME.json, checked once and
// shared by every copy made from it. Immutable once loaded.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class Template {
public:
    Template(std::string name, std::string file, std::unique_ptr<BlueprintSource> source, ObjectBlueprint root)
        : name_(std::move(name)), file_(std::move(file)), source_(std::move(source)), root_(std::move(root)) {}

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const ObjectBlueprint& root() const { return root_; }
    size_t objectCount() const { return root_.objectCount; }

private:
    std::string name_;
    std::string file_;
    std::unique_ptr<BlueprintSource> source_;  // the blueprints point into it
    ObjectBlueprint root_;
};

}  // namespace engine
