// A template named in scene data (a file in content/templates/), as a field of a behaviour.
#pragma once

#include "engine/core/FieldTraits.h"

namespace game {

struct TemplateAsset {
    static constexpr const char* kName = "template";
    static constexpr const char* kDescription = "template name";
};
using TemplateRef = engine::AssetRef<TemplateAsset>;

}  // namespace game
