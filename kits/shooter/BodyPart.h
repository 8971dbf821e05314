// The body parts a shot can hit on a humanoid, for the weapon's damage multipliers.
#pragma once

#include <optional>
#include <string_view>

#include "engine/anim/Humanoid.h"

namespace kits::shooter {

enum class BodyPart {
    Head,
    Torso,  // hips and spine
    Arm,
    Leg,
    Other,  // anything that is not a limb of a humanoid
};

std::string_view bodyPartName(BodyPart part);  // "head", "torso", "arm", "leg", "other"
BodyPart bodyPartOf(engine::Limb limb);
BodyPart bodyPartOf(std::optional<engine::Limb> limb);

}  // namespace kits::shooter
