/*
 * Records a windowed session and writes parts of it out as replay files. The calls come in the
 * order install, attach, finish: install leaves a hook that makes the recorder, and the later
 * calls do nothing while there is none. After attach, the end of each recorded frame compares the
 * scene's build index with scene_, and a change writes out the mode that was left.
 */
#include "app/replay/WindowRecording.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/window/GameWindow.h"
#include "engine/prefs/PrefsStore.h"
#include "game/records/GhostStore.h"

namespace app::replay {

namespace fs = std::filesystem;

namespace {

// Must equal the "race" case of modeName, as keepModeRun tests the same build index against both.
constexpr int kRaceScene = 4;

// The scenes that are runs of a mode, by build index, and the names their replays take.
const char* modeName(int sceneIndex) {
    // Null tells the callers that a scene is no mode; -1, used for no scene, ends there too.
    switch (sceneIndex) {
        case 2:
            return "freeroam";
        case 3:
            return "hunt";
        case 4:
            return "race";
        case 5:
            return "speedtest";
        case 6:
            return "desert";
        default:
            return nullptr;
    }
}

std::string localStamp() {
    std::time_t t = std::time(nullptr);
    char stamp[32] = "now";
    if (std::tm* local = std::localtime(&t)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    return stamp;
}

}  // namespace

std::string defaultReplayFolder() {
    return (fs::path(engine::PrefsStore::defaultPath()).parent_path() / "replays").string();
}

void pruneReplays(const std::string& folder, size_t keep) {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    // With error codes instead of exceptions, a missing folder just ends the loop and nothing is
    // removed.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".dtreplay") files.push_back({it->last_write_time(ec), it->path()});
    // The best race's replay stays whatever else comes.
    std::erase_if(files, [](const auto& f) { return f.second.filename().string().rfind("best-", 0) == 0; });
    if (files.size() <= keep) return;
    // Pairs compare by time first, so the oldest files come to the front.
    std::sort(files.begin(), files.end());
    // With 23 files and keep at 20, i takes 0, 1 and 2: the three oldest go.
    for (size_t i = 0; i + keep < files.size(); ++i) fs::remove(files[i].second, ec);
}

WindowRecording::WindowRecording(const Options& o) : options_(o), folder_(defaultReplayFolder()) {}

void WindowRecording::install(GameWindow& window) {
    // The hook captures this object, which must still exist when the first scene loads.
    window.session().setBeforeFirstScene([this](engine::Runtime& rt) {
        recorder_ = std::make_unique<ReplayRecorder>(rt, options_, /*windowed=*/true);
        runtime_ = &rt;
        // The ghost's best laps live beside the replays.
        if (options_.keepReplays) game::GhostStore::of(rt).setFolder(folder_);
    });
}

void WindowRecording::attach(GameWindow& window) {
    if (!recorder_) return;
    recorder_->attach(&window);
    recorder_->setOnFrameEnd([this](engine::Runtime& rt) { frameEnded(rt); });
    window.setUserActionListener([this](const std::string& line) { recorder_->action(line); });
    // Starting from the scene already loaded keeps the first frame's end from looking like a
    // change.
    if (engine::Scene* s = window.runtime().scene()) scene_ = s->buildIndex();
}

void WindowRecording::frameEnded(engine::Runtime& rt) {
    const int now = rt.scene() ? rt.scene()->buildIndex() : -1;
    if (now == scene_) return;
    // The old run is written before setViewFrom moves the mark on to the next one.
    keepModeRun(scene_);
    scene_ = now;
    // The next mode's run is watched from the first frame of its scene.
    if (modeName(now)) recorder_->setViewFrom(rt.time().frameCount + 1);
}

void WindowRecording::keepModeRun(int sceneIndex) {
    const char* mode = modeName(sceneIndex);
    if (!mode || !recorder_ || !options_.keepReplays) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string path = (fs::path(folder_) / (std::string(mode) + "-" + localStamp() + ".dtreplay")).string();
    // A failed write returns before pruning, so it costs no older replay.
    if (auto e = writeReplayFile(path, encode(recorder_->snapshot()))) {
        std::fprintf(stderr, "drivetown: %s\n", e->c_str());
        return;
    }
    pruneReplays(folder_, kKeptReplays);
    // A race whose lap became the ghost is the best race: its replay is kept apart.
    const int improvements = runtime_ ? game::GhostStore::of(*runtime_).improvements() : 0;
    // An unchanged count means this race set no new ghost, and the best race stays as it was.
    if (sceneIndex == kRaceScene && improvements != ghostImprovements_) {
        ghostImprovements_ = improvements;
        std::error_code copyError;
        fs::copy_file(path, fs::path(folder_) / "best-race.dtreplay", fs::copy_options::overwrite_existing, copyError);
    }
}

void WindowRecording::finish() {
    if (!recorder_) return;
    // Closing the window changes no scene, so frameEnded would not keep this run.
    keepModeRun(scene_);
    if (!options_.record.empty())
        if (auto e = writeReplayFile(options_.record, encode(recorder_->snapshot())))
            std::fprintf(stderr, "drivetown: %s\n", e->c_str());
    // At -1 a second call finds no mode to keep.
    scene_ = -1;
}

}  // namespace app::replay
