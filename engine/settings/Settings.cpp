/*
 * Converts the player's settings to and from JSON. settingsFromJson() starts from a default
 * Settings and hands the fields to readers that overwrite one only when its value passes the
 * check, so a bad entry costs that field alone and adds a message to the caller's list. toJson()
 * writes the same names: a field added to one function must be added to the other, or it will not
 * survive a save and a load. Key bindings are stored by action name, not by position.
 */
#include "engine/settings/Settings.h"

#include <algorithm>

namespace engine {

namespace {

// Indexed by BoundAction, so the order must follow the enum. A list that is too short still
// compiles and leaves null pointers at its end.
constexpr std::array<const char*, kBoundActionCount> kActionNames{
    "throttle", "brake", "steer-left", "steer-right", "handbrake", "enter-exit", "reset-reload"};

using Json = nlohmann::json;

// Each reader leaves `out` alone and records a problem when the value does not fit.
void readInt(const Json& j, const char* key, int lo, int hi, int& out, std::vector<std::string>& problems) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The range is tested on the JSON number before get<int>() narrows it: 4294967299 is refused,
    // where a 32-bit int would wrap to 3. A value written as 3.0 is a floating-point number to the
    // parser and is refused too.
    if (!it->is_number_integer() || *it < lo || *it > hi) {
        problems.push_back(std::string(key) + ": expected a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi));
        return;
    }
    out = it->get<int>();
}

void readBool(const Json& j, const char* key, bool& out, std::vector<std::string>& problems) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) {
        problems.push_back(std::string(key) + ": expected true or false");
        return;
    }
    out = it->get<bool>();
}

void readVolume(const Json& j, const char* key, float& out, std::vector<std::string>& problems) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The range is written as a negated test so that NaN, which fails both comparisons, is
    // refused.
    if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 1)) {
        problems.push_back(std::string(key) + ": expected a number from 0 to 1");
        return;
    }
    out = it->get<float>();
}

}  // namespace

const char* boundActionName(BoundAction a) { return kActionNames[size_t(a)]; }

// Positional, in BoundAction order; a key left out at the end would become an empty string.
KeyBindings defaultKeyBindings() { return {"W", "S", "A", "D", "Space", "E", "R"}; }

bool knownLanguage(std::string_view code) {
    return std::find(kLanguages.begin(), kLanguages.end(), code) != kLanguages.end();
}

Json toJson(const Settings& s) {
    Json keys = Json::object();
    for (size_t i = 0; i < kBoundActionCount; ++i) keys[kActionNames[i]] = s.keys[i];
    return {{"quality", s.quality},
            {"shadows", s.shadows},
            {"fullscreen", s.fullscreen},
            {"width", s.width},
            {"height", s.height},
            {"vsync", s.vsync},
            {"masterVolume", s.masterVolume},
            {"effectsVolume", s.effectsVolume},
            {"engineVolume", s.engineVolume},
            {"language", s.language},
            {"keys", keys}};
}

Settings settingsFromJson(const Json& j, std::vector<std::string>& problems) {
    Settings s;
    // find() on a non-object finds nothing, so without this test an array would pass for an object
    // with no settings in it and give no message.
    if (!j.is_object()) {
        problems.push_back("expected an object of settings");
        return s;
    }
    readInt(j, "quality", 0, 5, s.quality, problems);
    readBool(j, "shadows", s.shadows, problems);
    readBool(j, "fullscreen", s.fullscreen, problems);
    readInt(j, "width", 160, 16384, s.width, problems);
    readInt(j, "height", 120, 16384, s.height, problems);
    readBool(j, "vsync", s.vsync, problems);
    readVolume(j, "masterVolume", s.masterVolume, problems);
    readVolume(j, "effectsVolume", s.effectsVolume, problems);
    readVolume(j, "engineVolume", s.engineVolume, problems);
    if (auto it = j.find("language"); it != j.end()) {
        // is_string() must come first, since get<std::string>() throws on any other type.
        if (it->is_string() && knownLanguage(it->get<std::string>()))
            s.language = it->get<std::string>();
        else
            problems.push_back("language: expected \"ru\" or \"en\"");
    }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_object()) {
            problems.push_back("keys: expected an object of key names");
        } else {
            for (size_t i = 0; i < kBoundActionCount; ++i) {
                auto k = it->find(kActionNames[i]);
                // An action the file leaves out keeps its default key, with no message.
                if (k == it->end()) continue;
                // Up to 64 bytes: key names are short, and the file is the player's to edit.
                if (k->is_string() && !k->get<std::string>().empty() && k->get<std::string>().size() <= 64)
                    s.keys[i] = k->get<std::string>();
                else
                    problems.push_back(std::string("keys/") + kActionNames[i] + ": expected a key name");
            }
        }
    }
    return s;
}

}  // namespace engine
