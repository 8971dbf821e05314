/*
 * Sets up the services a run needs around one runtime, loads its first scene and shuts it down
 * again. open() goes from settings to the preferences store, audio, render assets, graphics
 * quality and language, and loads the scene last, so that all of these are in place by then. It
 * stops at the first failure that matters and returns its text; lesser troubles go to standard
 * error and the run continues. close() quits the runtime and then asks what could not be saved.
 * The preferences service, held by the runtime, links the two and also supplies the console's
 * store.
 */
#include "app/GameSession.h"

#include <cstdio>

#include "app/TerminationSignal.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoadService.h"
#include "engine/scene/SceneLoader.h"
#include "engine/settings/SettingsFile.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/TextLanguage.h"
#include "game/GameTypes.h"

namespace app {

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

// The command line's choices over the settings, for this run.
engine::Settings withOverrides(engine::Settings s, const Options& o) {
    // Quality is tested with >= because 0 is a real choice, while a width or height of 0 counts as
    // not given. The two flags work one way only: the command line can turn fullscreen on or vsync
    // off, but not the reverse.
    if (o.quality >= 0) s.quality = o.quality;
    if (o.width > 0) s.width = o.width;
    if (o.height > 0) s.height = o.height;
    if (o.fullscreen) s.fullscreen = true;
    if (!o.vsync) s.vsync = false;
    if (!o.lang.empty()) s.language = o.lang;
    return s;
}

}  // namespace

GameSession::GameSession() : runtime_(std::make_unique<engine::Runtime>()) {}

// The message from close() is dropped here, so a caller who wants to report lost changes must call
// close() first.
GameSession::~GameSession() { close(); }

const engine::Settings& GameSession::prepareSettings(const Options& o) {
    // The first call decides: later ones return the same settings even when given other options.
    // This lets open() call it again after the window has done so.
    if (prepared_) return settings_;
    prepared_ = true;
    settingsPath_ = o.settings.empty() ? engine::SettingsFile::defaultPath() : o.settings;
    auto loaded = engine::SettingsFile::load(settingsPath_);
    if (!loaded.warning.empty()) std::fprintf(stderr, "drivetown: %s\n", loaded.warning.c_str());
    // The file's own values are kept apart from the ones in force, so choices made for this run
    // can be told from saved ones. Both go to the SettingsService.
    savedSettings_ = loaded.settings;
    settings_ = withOverrides(loaded.settings, o);
    return settings_;
}

std::optional<std::string> GameSession::open(const Options& o, bool windowed) {
    prepareSettings(o);
    game::registerGameTypes();
    runtime_->setSeed(o.seed);

    app::installTerminationHandler();
    std::string path = o.prefs.empty() ? engine::PrefsStore::defaultPath() : o.prefs;
    auto opened = engine::PrefsStore::open(path);
    if (!opened.warning.empty()) std::fprintf(stderr, "drivetown: %s\n", opened.warning.c_str());
    if (!opened.store) {
        // A store we cannot read safely is left alone; this run keeps nothing.
        std::fprintf(stderr, "drivetown: %s; this run will not save\n", opened.error.c_str());
        // Copied before opened is replaced below. A non-empty reason later tells close() that this
        // run's keys lived in memory only.
        refusedStore_ = opened.error;
        opened = engine::PrefsStore::open(":memory:");
        if (!opened.store) return "cannot start the preferences store: " + opened.error;
    }
    // The service takes ownership of the store, so from here on it is reached through the service
    // and opened.store is empty.
    runtime_->services().emplace<engine::PrefsService>(std::move(opened.store));

    auto& audio = runtime_->services().emplace<engine::AudioSystem>(*runtime_);
    std::vector<std::string> problems;
    if (!audio.loadClips(engine::ClipLibrary::defaultPath(), problems)) return joinLines(problems);
    // A sound device that will not open costs only a warning, unlike the clips above, whose
    // failure stops the start.
    if (windowed) {
        std::string warning;
        if (!audio.openDevice(audioDevice_, warning) && !warning.empty())
            std::fprintf(stderr, "drivetown: %s\n", warning.c_str());
    }

    // Headless runs repeat exactly: background loads finish in the frame that starts them.
    if (!windowed) engine::SceneLoadService::of(*runtime_).setDeterministic(true);

    // The named meshes and materials, before any scene: renderers draw them and mesh
    // colliders take their shapes.
    auto& assets = runtime_->services().emplace<engine::RenderAssets>();
    const engine::ContentDir content = engine::ContentDir::standard();
    std::vector<std::string> assetProblems;
    assets.loadMaterials(content.materials(), assetProblems);
    // Shapes are optional: without the file they are skipped. Passing ec keeps exists() from
    // throwing, and an error there counts as absent.
    if (std::error_code ec; std::filesystem::exists(content.shapes(), ec))
        assets.loadShapes(content.shapes(), assetProblems);
    // Materials and shapes share this list, so one failed start reports the problems of both.
    if (!assetProblems.empty()) return joinLines(assetProblems);

    runtime_->services().emplace<engine::GraphicsQuality>(&runtime_->events(), settings_.quality);
    runtime_->services().emplace<engine::SettingsService>(*runtime_, settingsPath_, savedSettings_, settings_).apply();

    // Every text is shown in the chosen language; the scenes are written in Russian.
    auto& language = runtime_->services().emplace<engine::TextLanguage>();
    // Russian needs no table as it is the language of the scenes. For another language a table
    // that fails to load ends the start.
    if (settings_.language != "ru") {
        std::vector<std::string> tableProblems;
        if (!language.load(content.textTable(settings_.language), settings_.language, tableProblems))
            return joinLines(tableProblems);
    }

    if (beforeFirstScene_) beforeFirstScene_(*runtime_);
    // A scene file wins over a scene number, and the default of -1 becomes scene 0.
    if (!o.sceneFile.empty()) return loadFile(o.sceneFile);
    return loadIndex(o.scene >= 0 ? o.scene : 0);
}

std::optional<std::string> GameSession::close() {
    if (closed_ || !runtime_) return std::nullopt;
    // Set before quitting, so the destructor's later call finds the session closed and does not
    // quit the runtime twice.
    closed_ = true;
    runtime_->quit();
    // Asked only after quit(), which makes the last commit and so settles what was lost. The
    // service is missing when open() was not called or failed before creating it.
    auto* prefs = runtime_->service<engine::PrefsService>();
    if (!prefs) return std::nullopt;
    // A failed last commit is reported first. Otherwise the key count stands for the number of
    // changes, since the replacement store began empty: three keys give "3 changes were not
    // saved". A run given ":memory:" on purpose has no refusal reason and reports nothing.
    if (!prefs->lostAtQuit().empty()) return prefs->lostAtQuit();
    // Kept in memory only: every key this run wrote is lost.
    if (const size_t n = prefs->store().keyCount(); n > 0 && !refusedStore_.empty())
        return std::to_string(n) + (n == 1 ? " change was" : " changes were") + " not saved: " + refusedStore_;
    return std::nullopt;
}

std::optional<std::string> GameSession::loadIndex(int index) {
    auto result = engine::SceneLoader::standard().loadNow(*runtime_, index);
    if (!result) return joinLines(result.problems);
    return std::nullopt;
}

std::optional<std::string> GameSession::loadFile(const std::string& path) {
    auto result = engine::SceneLoader::standard().loadFileNow(*runtime_, path);
    if (!result) return joinLines(result.problems);
    return std::nullopt;
}

ConsoleHost GameSession::consoleHost() {
    ConsoleHost host;
    // The hooks capture this session, so the host must not be used after the session is gone.
    host.loadIndex = [this](int i) { return loadIndex(i); };
    host.loadFile = [this](const std::string& p) { return loadFile(p); };
    // The pointer is taken once, at this call, so the host has to be made after open() has created
    // the service; made earlier, it gets no store from here.
    if (auto* p = runtime_->service<engine::PrefsService>()) host.prefs = &p->store();
    return host;
}

}  // namespace app
