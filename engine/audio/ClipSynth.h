// Renders clip recipes to samples. Deterministic: the same recipe and seed give the same
// samples, bit for bit, so headless runs repeat exactly.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipe.h"

namespace engine {

// Renders `recipe` (which must have parsed without errors) at kAudioSampleRate. Noise is
// drawn from a generator seeded with `seed`.
AudioClip synthesiseClip(const ClipRecipe& recipe, uint32_t seed);

}  // namespace engine
