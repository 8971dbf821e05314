// The advertising SDK's application key is a setting, never part of the code. It is read,
// in this order, from:
//   1. the environment variable DRIVETOWN_AD_APP_KEY (when set and not empty);
//   2. "appKey" in $XDG_CONFIG_HOME/drivetown/ads.json, i.e. {"appKey": "..."}
//      (~/.config/drivetown/ads.json when XDG_CONFIG_HOME is unset or not absolute).
// A missing or unreadable file, bad JSON or a non-text "appKey" mean no key: adverts stay
// off and the game runs. The key is never logged or printed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kits::ads {

inline constexpr const char* kAppKeyVariable = "DRIVETOWN_AD_APP_KEY";

// The key from the settings above; empty when none is set.
std::string readAppKey();

// Where the settings file is looked for (empty when neither XDG_CONFIG_HOME nor HOME is set).
std::filesystem::path adSettingsPath();

// The form the SDK accepts: exactly 48 lowercase hexadecimal characters.
bool isWellFormedAppKey(std::string_view key);

}  // namespace kits::ads
