/*
 * Turns the JSON of one engine into an EngineRecipe, checking the values as it reads them.
 * Problems go to the shared RecipeReader and parsing carries on where it can, so one pass can
 * report several mistakes; the caller must look at the reader's errors before using the result.
 * The turbo block goes to a helper that fills the recipe's own TurboSettings in place.
 */
#include "kits/enginesound/EngineRecipe.h"

#include "engine/audio/RecipeReader.h"

namespace kits::enginesound {

namespace {

constexpr float kNyquist = 24000.0f;

void parseTurbo(const nlohmann::json& v, const std::string& at, TurboSettings& t, engine::RecipeReader& r) {
    if (!r.object(v, at, {"whistle", "minFrequency", "maxFrequency", "spool", "onsetRpm", "blowoff"})) return;
    // The fallback is 0.1, not the struct's 0, so a turbo object without "whistle" still whistles,
    // while leaving the whole object out keeps 0.
    t.whistle = r.number(v, "whistle", at, 0.1f, 0.0f, 2.0f);
    t.minFrequency = r.number(v, "minFrequency", at, t.minFrequency, 100.0f, kNyquist);
    t.maxFrequency = r.number(v, "maxFrequency", at, t.maxFrequency, 100.0f, kNyquist);
    t.spool = r.number(v, "spool", at, t.spool, 0.01f, 10.0f);
    t.onsetRpm = r.number(v, "onsetRpm", at, t.onsetRpm, 0.0f, 30000.0f);
    t.blowoff = r.number(v, "blowoff", at, t.blowoff, 0.0f, 2.0f);
    // Left-out limits take part with their defaults: a lone maxFrequency of 2000 is in range but
    // fails here against the default minimum of 2500. Equal values pass and give a fixed pitch.
    if (t.maxFrequency < t.minFrequency)
        r.error(engine::RecipeReader::child(at, "maxFrequency"), "must not be below minFrequency");
}

}  // namespace

EngineRecipe parseEngineRecipe(const std::string& name, const nlohmann::json& v, const std::string& at,
                               engine::RecipeReader& r) {
    EngineRecipe e;
    e.name = name;
    if (!r.object(v, at,
                  {"cylinders", "idleRpm", "limiterRpm", "limiterRate", "pulseWidth", "unevenness", "roughness",
                   "muffler", "body", "resonances", "intake", "intakeFrequency", "mechanical", "turbo", "gain"}))
        return e;
    if (r.require(v, "cylinders", at)) e.cylinders = r.integer(v, "cylinders", at, 4, 1, 16);
    e.idleRpm = r.number(v, "idleRpm", at, e.idleRpm, 100.0f, 5000.0f);
    e.limiterRpm = r.number(v, "limiterRpm", at, e.limiterRpm, 1000.0f, 25000.0f);
    // The two ranges overlap, so idleRpm 3000 with limiterRpm 2000 fits both. EngineVoice clamps
    // between these values and divides by their difference, which makes equality an error too.
    if (e.limiterRpm <= e.idleRpm) r.error(engine::RecipeReader::child(at, "limiterRpm"), "must be above idleRpm");
    e.limiterRate = r.number(v, "limiterRate", at, e.limiterRate, 1.0f, 60.0f);
    // EngineVoice divides by this, so the lower bound must stay above zero.
    e.pulseWidth = r.number(v, "pulseWidth", at, e.pulseWidth, 0.05f, 1.0f);
    e.unevenness = r.number(v, "unevenness", at, e.unevenness, 0.0f, 0.5f);
    e.roughness = r.number(v, "roughness", at, e.roughness, 0.0f, 2.0f);
    e.muffler = r.number(v, "muffler", at, e.muffler, 50.0f, 12000.0f);
    e.body = r.number(v, "body", at, e.body, 0.0f, 4.0f);
    e.intake = r.number(v, "intake", at, e.intake, 0.0f, 2.0f);
    e.intakeFrequency = r.number(v, "intakeFrequency", at, e.intakeFrequency, 50.0f, 12000.0f);
    e.mechanical = r.number(v, "mechanical", at, e.mechanical, 0.0f, 2.0f);
    e.gain = r.number(v, "gain", at, e.gain, 0.0f, 8.0f);

    if (auto it = v.find("resonances"); it != v.end()) {
        const std::string ra = engine::RecipeReader::child(at, "resonances");
        if (!it->is_array() || it->size() > 4) {
            r.error(ra, "expected an array of at most 4 resonances");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string ia = engine::RecipeReader::child(ra, i);
                const nlohmann::json& item = (*it)[i];
                // A malformed entry is skipped so that later ones are still checked.
                if (!r.object(item, ia, {"frequency", "q", "gain"})) continue;
                Resonance res;
                if (r.require(item, "frequency", ia))
                    res.frequency = r.number(item, "frequency", ia, res.frequency, 20.0f, 12000.0f);
                res.q = r.number(item, "q", ia, res.q, 0.3f, 40.0f);
                res.gain = r.number(item, "gain", ia, res.gain, 0.0f, 4.0f);
                e.resonances.push_back(res);
            }
        }
    }
    if (auto it = v.find("turbo"); it != v.end()) parseTurbo(*it, engine::RecipeReader::child(at, "turbo"), e.turbo, r);
    return e;
}

}  // namespace kits::enginesound
