// The settings file: $XDG_CONFIG_HOME/drivetown/settings.json (else ~/.config/drivetown/),
// JSON, written whole to a temporary file beside it, flushed to disk and renamed over the old
// one, so a crash or a full disk leaves either the old file or the new, never half of one.
//
// A missing file gives the defaults quietly. A file that is not JSON is moved aside to
// settings.json.damaged (kept for the player, never deleted) and replaced by the defaults; a
// file with some bad values keeps the rest and the defaults stand in for those. Both are
// reported in `warning`.
#pragma once

#include <string>

#include "engine/settings/Settings.h"

namespace engine {

struct SettingsLoad {
    Settings settings;
    std::string warning;  // empty: the file was read as it is, or there was none
};

class SettingsFile {
public:
    // The default location; creates the folder. ":memory:" stands for keeping nothing.
    static std::string defaultPath();
    static constexpr const char* kNoFile = ":memory:";

    static SettingsLoad load(const std::string& path);
    // False and a message when the file cannot be written; the old one is then untouched.
    static bool save(const std::string& path, const Settings& settings, std::string& error);
};

}  // namespace engine
