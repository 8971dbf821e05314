/*
 * Sorts a humanoid's limbs into coarse body parts and gives each part its lowercase name. The
 * overload taking an optional limb defers to the plain one and treats an absent limb as Other.
 */
#include "kits/shooter/BodyPart.h"

namespace kits::shooter {

using engine::Limb;

std::string_view bodyPartName(BodyPart part) {
    switch (part) {
        case BodyPart::Head:
            return "head";
        case BodyPart::Torso:
            return "torso";
        case BodyPart::Arm:
            return "arm";
        case BodyPart::Leg:
            return "leg";
        case BodyPart::Other:
            break;
    }
    return "other";
}

BodyPart bodyPartOf(Limb limb) {
    switch (limb) {
        case Limb::Head:
            return BodyPart::Head;
        case Limb::Hips:
        case Limb::Spine:
            return BodyPart::Torso;
        case Limb::UpperArmL:
        case Limb::LowerArmL:
        case Limb::UpperArmR:
        case Limb::LowerArmR:
            return BodyPart::Arm;
        case Limb::UpperLegL:
        case Limb::LowerLegL:
        case Limb::UpperLegR:
        case Limb::LowerLegR:
            return BodyPart::Leg;
    }
    // Reached by a value that no case lists. With no default label, the compiler can warn when a
    // newly added Limb is missing above.
    return BodyPart::Other;
}

BodyPart bodyPartOf(std::optional<Limb> limb) { return limb ? bodyPartOf(*limb) : BodyPart::Other; }

}  // namespace kits::shooter
