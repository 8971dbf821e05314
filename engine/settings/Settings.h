// The player's settings: what the game's settings screen and the command line choose and the
// settings file keeps between runs. Plain data with its defaults; apart from the game's
// store, which holds the game's own keys only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The player actions a key can be bound to. Names are the settings file's keys.
enum class BoundAction { Throttle, Brake, SteerLeft, SteerRight, Handbrake, EnterExit, ResetReload, Count };
inline constexpr size_t kBoundActionCount = size_t(BoundAction::Count);

const char* boundActionName(BoundAction a);

// Key names as the window's keyboard spells its key positions ("W", "Space", "Left Shift").
using KeyBindings = std::array<std::string, kBoundActionCount>;
KeyBindings defaultKeyBindings();

struct Settings {
    int quality = 3;      // graphics quality, 0 fastest .. 5 finest
    bool shadows = true;  // soft shadows from the sun; false: none
    bool fullscreen = false;
    int width = 1280;  // windowed size, pixels
    int height = 720;
    bool vsync = true;
    float masterVolume = 1;  // linear gains 0..1
    float effectsVolume = 1;
    float engineVolume = 1;
    std::string language = "ru";  // "ru" or "en"
    KeyBindings keys = defaultKeyBindings();

    bool operator==(const Settings&) const = default;
};

inline constexpr std::array<std::string_view, 2> kLanguages{"ru", "en"};
bool knownLanguage(std::string_view code);

nlohmann::json toJson(const Settings& s);
// Reads what `j` holds over the defaults. A value of the wrong type or out of range keeps its
// default and adds a problem naming the key; unknown keys are ignored (a newer game's file).
Settings settingsFromJson(const nlohmann::json& j, std::vector<std::string>& problems);

}  // namespace engine
