// The settings of this run, as a runtime service: what the file holds, with the command
// line's choices laid over it for this run only. The settings screen changes them through
// change(), which applies a change to both, so the player's choice is kept and an override
// is not; the file is rewritten soon after (at most every kSaveInterval, and at pause and
// quit). The service applies what the engine owns: the mixer's volumes, the shadows
// switch and the language of the texts; it follows the graphics quality the game sets. The window reads the rest
// (fullscreen, vsync, size, keys) and watches version() for changes.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Service.h"
#include "engine/settings/Settings.h"

namespace engine {

class Runtime;

class SettingsService : public Service {
public:
    static constexpr std::chrono::milliseconds kSaveInterval{500};

    // `path` may be SettingsFile::kNoFile to keep nothing.
    SettingsService(Runtime& runtime, std::string path, Settings saved, Settings inForce);

    const Settings& current() const { return inForce_; }
    const Settings& saved() const { return saved_; }
    const std::string& path() const { return path_; }

    template <class F>
    void change(F&& f) {
        Settings before = inForce_;
        f(inForce_);
        Settings savedBefore = saved_;
        f(saved_);
        if (!(savedBefore == saved_)) dirty_ = true;
        if (!(before == inForce_)) {
            ++version_;
            apply();
        }
    }
    // Bumps on every change of what is in force.
    unsigned version() const { return version_; }

    // Key rebinding: the screen asks for the next key, the window supplies it.
    void beginRebind(BoundAction a) { rebinding_ = a; }
    void cancelRebind() { rebinding_.reset(); }
    std::optional<BoundAction> rebinding() const { return rebinding_; }
    // Binds the awaited action to `keyName`; an action already on that key takes this one's
    // old key, so no key drives two actions.
    void finishRebind(const std::string& keyName);

    // The mixer, the shadows switch, the quality and the language as the settings say.
    void apply();
    // Writes the file now if anything changed; false (and the message printed once) when
    // it cannot be written.
    bool saveNow();

    void endFrame() override;
    void pause() override { saveNow(); }
    void quit() override { saveNow(); }

private:
    Runtime& runtime_;
    std::string path_;
    Settings saved_, inForce_;
    unsigned version_ = 0;
    bool dirty_ = false;
    bool reportedFailure_ = false;
    std::optional<BoundAction> rebinding_;
    std::chrono::steady_clock::time_point lastSave_{};
};

}  // namespace engine
