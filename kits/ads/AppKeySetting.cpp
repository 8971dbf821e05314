/*
 * Looks up the advertising key and tests its form. readAppKey prefers a non-empty environment
 * variable, then the settings file; a missing, oversized or unparsable file gives an empty string.
 * It does not test the form, which takes a separate call to isWellFormedAppKey.
 */
#include "kits/ads/AppKeySetting.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kits::ads {

namespace {

// A settings file is a few dozen bytes; anything far larger is not one.
constexpr std::streamsize kMaxSettingsBytes = 64 * 1024;

std::string keyFromFile(const std::filesystem::path& path) {
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // One byte of room past the limit tells the sizes apart: a file of 65,536 bytes is accepted,
    // one of 65,537 or more is refused.
    std::string text(static_cast<size_t>(kMaxSettingsBytes) + 1, '\0');
    in.read(text.data(), kMaxSettingsBytes + 1);
    std::streamsize got = in.gcount();
    if (got > kMaxSettingsBytes) return {};
    text.resize(static_cast<size_t>(got));
    auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return {};
    auto it = doc.find("appKey");
    if (it == doc.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

}  // namespace

std::filesystem::path adSettingsPath() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value counts as unset, and HOME is tried instead.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "drivetown" / "ads.json";
}

std::string readAppKey() {
    if (const char* fromEnv = std::getenv(kAppKeyVariable); fromEnv && *fromEnv) return fromEnv;
    return keyFromFile(adSettingsPath());
}

bool isWellFormedAppKey(std::string_view key) {
    if (key.size() != 48) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace kits::ads
