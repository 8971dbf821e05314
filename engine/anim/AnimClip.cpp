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
    {Clip::Idle, "idle", 3.0f, true},     {Clip::Walk, "walk", 1.0f, true},    {Clip::Run, "run", 0.66f, true},
    {Clip::Attack, "attack", 1.0f, true}, {Clip::GetUp, "getup", 1.5f, false},
};

Vec3& at(Pose& p, Limb l) { return p.angles[static_cast<size_t>(l)]; }

// The shape of a stride, in degrees (bob and sway in metres).
struct Gait {
    float legSwing;    // hip swing either way
    float kneeSwing;   // knee fold as the leg comes through
    float kneeStance;  // knee give as the foot takes the weight
    float armSwing;
    float elbowBend;  // held bend, more as the arm comes forward
    float lean;       // trunk forwards
    float twist;      // shoulders against the hips
    float bob;
    float sway;  // hips over the standing foot
};

// Legs swing opposite each other; a knee folds most just after its foot leaves the ground
// and gives a little as the foot lands; arms swing against the legs with the elbow bending
// on the way forward; shoulders turn against the hips; the body dips as the legs pass and
// shifts over the standing foot. `phase` in radians: the left leg is furthest forward at
// pi/2.
void stride(Pose& p, float phase, const Gait& g) {
    const float s = std::sin(phase), c = std::cos(phase);
    // Negative X swings a hanging limb forwards.
    at(p, Limb::UpperLegL).x = -g.legSwing * s;
    at(p, Limb::UpperLegR).x = g.legSwing * s;
    // The left leg travels forwards while cos > 0; its fold peaks early in that travel.
    auto knee = [&](float travel, float landing) {
        const float swing = std::fmax(0.0f, travel);
        return 4 + g.kneeSwing * swing * std::sqrt(swing) + g.kneeStance * std::fmax(0.0f, landing);
    };
    const float early = std::cos(phase + 0.35f);
    // Just after its foot lands (the leg furthest forward), the knee gives under the weight.
    const float landL = std::sin(2 * (phase - kTwoPi / 4)) * (c < 0 ? 1.0f : 0.0f);
    const float landR = std::sin(2 * (phase + kTwoPi / 4)) * (c > 0 ? 1.0f : 0.0f);
    at(p, Limb::LowerLegL).x = knee(early, landL);
    at(p, Limb::LowerLegR).x = knee(-early, landR);
    // Arms against the legs: the left arm forwards as the right leg is.
    at(p, Limb::UpperArmL).x = g.armSwing * s;
    at(p, Limb::UpperArmR).x = -g.armSwing * s;
    at(p, Limb::LowerArmL).x = -g.elbowBend * (1 + 0.5f * std::fmax(0.0f, -s));
    at(p, Limb::LowerArmR).x = -g.elbowBend * (1 + 0.5f * std::fmax(0.0f, s));
    at(p, Limb::UpperArmL).z = -3;
    at(p, Limb::UpperArmR).z = 3;
    at(p, Limb::Hips).y = -0.4f * g.twist * s;
    at(p, Limb::Spine).y = g.twist * s;
    at(p, Limb::Spine).x = g.lean;
    at(p, Limb::Head).x = -g.lean * 0.6f;
    // Lowest as the legs pass each other, twice a cycle.
    p.hipsOffset.y = -g.bob * 0.5f * (1 + std::cos(2 * phase));
    p.hipsOffset.x = g.sway * c;
}

// An unhurried walk, and a run: further forwards, longer strides, heels kicked up behind,
// arms pumping with the elbows bent.
constexpr Gait kWalk{28, 55, 10, 22, 14, 4, 8, 0.03f, 0.02f};
constexpr Gait kRun{50, 100, 18, 42, 80, 16, 10, 0.07f, 0.01f};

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
        case Clip::Walk:
            stride(p, phase, kWalk);
            break;
        case Clip::Run:
            stride(p, phase, kRun);
            break;
        case Clip::Attack: {
            // Both arms come up to reach at the victim (to 35 %), the body lunges after them
            // with the hands closing in (to 60 %), then pulls back to reach again.
            float reach;
            if (u < 0.35f)
                reach = smoothStep(0, 0.6f, u / 0.35f);
            else if (u < 0.6f)
                reach = smoothStep(0.6f, 1, (u - 0.35f) / 0.25f);
            else
                reach = smoothStep(1, 0, (u - 0.6f) / 0.4f);
            const float lunge = std::fmax(0.0f, reach - 0.6f) / 0.4f;  // 0..1 in the lunge only
            const float arm = -55 - 45 * reach;                        // forwards, to shoulder height
            at(p, Limb::UpperArmL).x = arm;
            at(p, Limb::UpperArmR).x = arm;
            at(p, Limb::UpperArmL).z = 6 + 10 * lunge;  // the hands close in as they grab
            at(p, Limb::UpperArmR).z = -6 - 10 * lunge;
            at(p, Limb::LowerArmL).x = -35 + 28 * reach;  // elbows straighten into the reach
            at(p, Limb::LowerArmR).x = -35 + 28 * reach;
            at(p, Limb::Spine).x = 6 + 18 * lunge;
            at(p, Limb::Head).x = -6 - 8 * lunge;  // eyes stay on the victim
            // A step into the lunge: the left foot forwards, the right pushing behind.
            at(p, Limb::UpperLegL).x = -10 - 14 * lunge;
            at(p, Limb::LowerLegL).x = 12 + 16 * lunge;
            at(p, Limb::UpperLegR).x = 10 + 8 * lunge;
            at(p, Limb::LowerLegR).x = 8 + 6 * lunge;
            p.hipsOffset.y = -0.03f - 0.04f * lunge;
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
