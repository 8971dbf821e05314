/*
 * Builds up a Replay while the game runs. action queues lines in pending_, and readInput moves
 * them into the current frame's record together with a changed length or input; a frame with no
 * change gets no record. A scene switch joins the same record through current. snapshot copies
 * what there is so far and adds the end digest, so recording can go on after it. Records must
 * arrive in ascending frame order, because encode stores the gaps between them.
 */
#include "app/replay/ReplayRecorder.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/ScriptLexer.h"
#include "app/Version.h"
#include "app/replay/ContentHash.h"
#include "app/replay/EndState.h"
#include "engine/prefs/PrefsService.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoadService.h"
#include "kits/ads/AppKeySetting.h"

namespace app::replay {

ReplayRecorder::ReplayRecorder(engine::Runtime& runtime, const Options& o, bool windowed) : runtime_(runtime) {
    replay_.gameVersion = kVersion;
    replay_.contentHash = contentHash(engine::ContentDir::standard().root);
    replay_.seed = o.seed;
    replay_.windowed = windowed;
    replay_.adverts = kits::ads::isWellFormedAppKey(kits::ads::readAppKey());
    // A scene file wins over a scene number. Its path is made absolute so that playback from
    // another directory finds it; if that fails, the path is kept as given. Without a file, a
    // negative number becomes scene 0.
    if (!o.sceneFile.empty()) {
        std::error_code ec;
        auto abs = std::filesystem::absolute(o.sceneFile, ec);
        replay_.sceneIndex = -1;
        replay_.sceneFile = ec ? o.sceneFile : abs.string();
    } else {
        replay_.sceneIndex = o.scene >= 0 ? o.scene : 0;
    }
    if (auto* prefs = runtime_.service<engine::PrefsService>()) prefs->store().trackFirstReads(true);
    // The callback captures this, so the destructor clears it.
    engine::SceneLoadService::of(runtime_).setOnSwitch([this](uint64_t frame) { current(frame).sceneSwitch = true; });
}

ReplayRecorder::~ReplayRecorder() {
    if (auto* s = runtime_.service<engine::SceneLoadService>()) s->setOnSwitch(nullptr);
    if (auto* prefs = runtime_.service<engine::PrefsService>()) prefs->store().trackFirstReads(false);
}

void ReplayRecorder::attach(engine::FrontEnd* inner) {
    inner_ = inner;
    runtime_.setFrontEnd(this);
}

void ReplayRecorder::action(std::string line) { pending_.push_back(std::move(line)); }

// Gives one record per frame: if readInput opened one for frame 12 and a load switches in at the
// end of 12, the flag lands in that record. The reference holds only until the next record is
// added.
FrameChanges& ReplayRecorder::current(uint64_t frame) {
    if (replay_.frames.empty() || replay_.frames.back().frame != frame)
        replay_.frames.push_back(FrameChanges{frame, std::nullopt, std::nullopt, {}, false});
    return replay_.frames.back();
}

void ReplayRecorder::readInput(engine::Runtime& rt) {
    // The inner front end goes first, so that the state read below already holds this frame's
    // input.
    if (inner_) inner_->readInput(rt);
    const uint64_t frame = rt.time().frameCount;
    const float dt = rt.time().unscaledDeltaTime;
    const engine::Input::State input = rt.input().state();
    // lastDt_ is empty at first, so the first frame always records its length. Later the bits are
    // compared, since playback needs the exact float.
    const bool dtChanged = !lastDt_ || std::memcmp(&*lastDt_, &dt, sizeof dt) != 0;
    if (dtChanged || input != lastInput_ || !pending_.empty()) {
        FrameChanges& c = current(frame);
        if (dtChanged) c.dt = dt;
        if (input != lastInput_) c.input = input;
        c.actions = std::move(pending_);
        // A moved-from vector has no promised content, so it is emptied explicitly before new
        // actions are queued.
        pending_.clear();
    }
    lastDt_ = dt;
    lastInput_ = input;
    replay_.frameCount = frame;
}

void ReplayRecorder::render(engine::Runtime& rt) {
    if (inner_) inner_->render(rt);
    if (onFrameEnd_) onFrameEnd_(rt);
}

Replay ReplayRecorder::snapshot() {
    auto* prefs = runtime_.service<engine::PrefsService>();
    if (prefs) {
        replay_.stored = prefs->store().firstReads();
        // The digest reads the store too; that read is not the run's.
        prefs->store().trackFirstReads(false);
    }
    replay_.endDigest = endStateDigest(runtime_);
    if (prefs) prefs->store().trackFirstReads(true);
    // The queued actions go into the copy alone. pending_ keeps them, so the next frame still
    // records them if the run goes on.
    Replay r = replay_;
    // Actions after the last frame are played back after it, in a frame that never runs.
    if (!pending_.empty()) r.frames.push_back({replay_.frameCount + 1, std::nullopt, std::nullopt, pending_, false});
    return r;
}

bool changesTheGame(std::string_view line) {
    LexResult lexed = lexLine(line);
    if (lexed.error || lexed.line.words.empty()) return false;
    // Playback accepts a console line only if its first word is listed here, so a new command that
    // changes the game must be added or its replays stop with an error.
    static const char* const kChanging[] = {"load", "load-file", "click", "slide", "pick",       "type",     "drag",
                                            "call", "send",      "set",   "move",  "set-static", "set-prefs"};
    for (const char* c : kChanging)
        if (lexed.line.words[0] == c) return true;
    return false;
}

std::optional<std::string> writeReplayFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    // The temporary file stands beside the final one, which keeps the rename within one directory.
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write the replay " + path;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return "cannot write the replay " + path + " (disk full?)";
        }
    }
    // The block above has closed the stream by now, so the file is complete before it takes its
    // final name.
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "cannot write the replay " + path + ": " + ec.message();
    }
    return std::nullopt;
}

}  // namespace app::replay
