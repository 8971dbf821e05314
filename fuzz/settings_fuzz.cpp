// The settings file holding arbitrary bytes. Whatever they are, load() gives settings inside
// their ranges and never crashes; a file it calls damaged is kept aside byte for byte and
// replaced by one that reads cleanly; and whatever it read saves and reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/settings/SettingsFile.h"
#include "fuzz/FuzzTemp.h"

namespace {

using engine::Settings;
using engine::SettingsFile;

// A broken promise is reported like a crash, naming the promise.
#define REQUIRE(what)                                                   \
    do {                                                                \
        if (!(what)) {                                                  \
            std::fprintf(stderr, "settings_fuzz: broken: %s\n", #what); \
            std::abort();                                               \
        }                                                               \
    } while (0)

bool inRange(const Settings& s) {
    auto unit = [](float v) { return v >= 0 && v <= 1; };
    return s.quality >= 0 && s.quality <= 5 && s.width >= 160 && s.width <= 16384 && s.height >= 120 &&
           s.height <= 16384 && unit(s.masterVolume) && unit(s.effectsVolume) && unit(s.engineVolume) &&
           engine::knownLanguage(s.language);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearTempFolder();
    const std::string path = (fuzz::tempFolder() / "settings.json").string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeTempFile("settings.json", bytes);

    engine::SettingsLoad loaded = SettingsFile::load(path);
    REQUIRE(inRange(loaded.settings));
    if (loaded.warning.find("damaged") != std::string::npos) {
        REQUIRE(fuzz::readFile(path + ".damaged") == bytes);
        REQUIRE(SettingsFile::load(path).warning.empty());
    }
    std::string error;
    REQUIRE(SettingsFile::save(path, loaded.settings, error));
    engine::SettingsLoad again = SettingsFile::load(path);
    REQUIRE(again.warning.empty());
    REQUIRE(again.settings == loaded.settings);
    return 0;
}
