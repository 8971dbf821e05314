#include "engine/anim/AnimClip.h"

#include <cmath>

namespace engine {
namespace {

struct ClipRow {
    Clip clip;
    const char* name;
    float length;
    bool loops;
};

const ClipRow kClips[] = {
    {Clip::Idle, "idle", 3.0f, true},
    {Clip::Walk, "walk", 1.0f, true},
    {Clip::Run, "run", 0.66f, true},
    {Clip::Attack, "attack", 1.0f, true},
    {Clip::GetUp, "getup", 1.5f, false},
};

Vec3& at(Pose& p, Limb l) { return p.angles[static_cast<size_t>(l)]; }

// A stride: legs swing opposite each other, knees bend as the leg comes forward, arms swing
// against the legs. `phase` in radians; amplitudes in degrees; bob in metres.
void stride(Pose& p, float phase, float legSwing, float kneeBend, float armSwing, float elbowBend, float lean,
            float bob) {
    const float s = std::sin(phase);
    // Negative X swings a hanging limb forwards.
    at(p, Limb::UpperLegL).x = -legSwing * s;
    at(p, Limb::UpperLegR).x = legSwing * s;
    // A knee folds while its leg travels forwards (cos > 0 for the left leg).
    at(p, Limb::LowerLegL).x = 5 + kneeBend * std::fmax(0.0f, std::cos(phase));
    at(p, Limb::LowerLegR).x = 5 + kneeBend * std::fmax(0.0f, -std::cos(phase));
    at(p, Limb::UpperArmL).x = armSwing * s;
    at(p, Limb::UpperArmR).x = -armSwing * s;
    at(p, Limb::LowerArmL).x = -elbowBend;
    at(p, Limb::LowerArmR).x = -elbowBend;
    at(p, Limb::Spine).x = lean;
    at(p, Limb::Spine).y = 6 * s;  // shoulders turn against the hips
    at(p, Limb::Head).x = -lean * 0.5f;
    // Lowest as the legs pass each other, twice a cycle.
    p.hipsOffset.y = -bob * 0.5f * (1 + std::cos(2 * phase));
}

}  // namespace

std::string_view clipName(Clip clip) { return kClips[static_cast<int>(clip)].name; }

std::optional<Clip> clipFromName(std::string_view name) {
    for (const ClipRow& row : kClips)
        if (name == row.name) return row.clip;
    return std::nullopt;
}

float clipLength(Clip clip) { return kClips[static_cast<int>(clip)].length; }
bool clipLoops(Clip clip) { return kClips[static_cast<int>(clip)].loops; }

Pose samplePose(Clip clip, float seconds) {
    const float length = clipLength(clip);
    float t = std::isfinite(seconds) ? seconds : 0.0f;
    if (clipLoops(clip)) {
        t = std::fmod(t, length);
        if (t < 0) t += length;
    } else {
        t = clamp(t, 0.0f, length);
    }
    const float u = t / length;  // 0..1 through the cycle
    const float phase = u * kTwoPi;
    Pose p;
    switch (clip) {
    case Clip::Idle: {
        const float breath = std::sin(phase);
        at(p, Limb::Spine).x = 2 + 1.5f * breath;
        at(p, Limb::Head).x = -1.5f * breath;
        at(p, Limb::UpperArmL).z = -4 - 1.5f * breath;
        at(p, Limb::UpperArmR).z = 4 + 1.5f * breath;
        at(p, Limb::LowerArmL).x = -8;
        at(p, Limb::LowerArmR).x = -8;
        at(p, Limb::LowerLegL).x = 3;
        at(p, Limb::LowerLegR).x = 3;
        p.hipsOffset.y = -0.008f * (1 + breath);
        break;
    }
    case Clip::Walk: stride(p, phase, 25, 35, 20, 15, 5, 0.03f); break;
    case Clip::Run: stride(p, phase, 45, 80, 40, 70, 15, 0.06f); break;
    case Clip::Attack: {
        // Raise over the first 40 %, strike down to 70 %, recover.
        float raise;
        if (u < 0.4f)
            raise = smoothStep(0, 1, u / 0.4f);
        else if (u < 0.7f)
            raise = smoothStep(1, -0.2f, (u - 0.4f) / 0.3f);
        else
            raise = smoothStep(-0.2f, 0, (u - 0.7f) / 0.3f);
        const float arm = -30 - 110 * raise;  // forwards and up
        at(p, Limb::UpperArmL).x = arm;
        at(p, Limb::UpperArmR).x = arm;
        at(p, Limb::LowerArmL).x = -20 - 20 * raise;
        at(p, Limb::LowerArmR).x = -20 - 20 * raise;
        at(p, Limb::Spine).x = 10 - 15 * raise;  // leans back to raise, lunges to strike
        at(p, Limb::UpperLegL).x = -10;
        at(p, Limb::LowerLegL).x = 15;
        at(p, Limb::UpperLegR).x = 12;
        at(p, Limb::LowerLegR).x = 8;
        p.hipsOffset.y = -0.04f;
        break;
    }
    case Clip::GetUp: {
        // Standing, still bent forward and crouched early on; the Animator blends into this
        // from the pose the limbs were left in.
        const float bent = 1 - smoothStep(0, 1, u);
        at(p, Limb::Spine).x = 40 * bent;
        at(p, Limb::UpperLegL).x = -50 * bent;
        at(p, Limb::UpperLegR).x = -50 * bent;
        at(p, Limb::LowerLegL).x = 80 * bent;
        at(p, Limb::LowerLegR).x = 80 * bent;
        at(p, Limb::UpperArmL).x = -30 * bent;
        at(p, Limb::UpperArmR).x = -30 * bent;
        p.hipsOffset.y = -0.35f * bent;
        break;
    }
    }
    return p;
}

}  // namespace engine
