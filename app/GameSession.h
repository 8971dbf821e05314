// Everything a run of the game needs around the runtime: registered classes, the preferences
// store, audio, adverts and the scene loader, then the first scene. Shared by the window, the
// headless console and the tools.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Console.h"
#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

namespace app {

class GameSession {
public:
    GameSession();
    ~GameSession();

    // Reads the settings file (reporting a damaged one) and lays the command line over it;
    // open() does it when nobody did before (the window needs its size before it opens).
    const engine::Settings& prepareSettings(const Options& o);

    // An error message when the game cannot start (bad store path, bad first scene).
    std::optional<std::string> open(const Options& o, bool windowed);
    // Runs inside open() once the store and services are up, just before the first scene
    // loads (a replay records or seeds what the run reads from there on).
    void setBeforeFirstScene(std::function<void(engine::Runtime&)> f) { beforeFirstScene_ = std::move(f); }
    // The sound device a windowed run opens (the window's SDL output); without one, or
    // headless, the mix is not played.
    void setAudioDevice(engine::AudioSystem::DeviceOpener open) { audioDevice_ = std::move(open); }
    // The runtime is told the game quits, which commits the store a last time. What could
    // not be saved and why ("3 changes were not saved to PATH: disk full"), else nothing;
    // only the first call answers.
    std::optional<std::string> close();

    engine::Runtime& runtime() { return *runtime_; }
    ConsoleHost consoleHost();

    std::optional<std::string> loadIndex(int index);
    std::optional<std::string> loadFile(const std::string& path);

private:
    std::unique_ptr<engine::Runtime> runtime_;
    bool closed_ = false;
    // Why the store given could not be used, so this run keeps nothing (empty when it could).
    std::string refusedStore_;
    bool prepared_ = false;
    std::string settingsPath_;
    engine::Settings savedSettings_, settings_;
    std::function<void(engine::Runtime&)> beforeFirstScene_;
    engine::AudioSystem::DeviceOpener audioDevice_;
};

}  // namespace app
