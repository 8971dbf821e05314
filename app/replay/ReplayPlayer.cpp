/*
 * Drives a runtime through a Replay, and loads replay files for that purpose. step takes the
 * record that next_ points at, runs its actions and sets input_ and switchThisFrame_, then runs
 * the frame; readInput and the scene switch gate hand those two to the runtime. prepare belongs
 * before the first scene, and attach before the first step, because step uses the console that
 * attach makes. The Replay is held by reference and must outlive the player.
 */
#include "app/replay/ReplayPlayer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/Options.h"
#include "app/ScriptLexer.h"
#include "app/replay/ContentHash.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/core/Object.h"
#include "engine/prefs/PrefsService.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoadService.h"
#include "engine/ui/InputField.h"
#include "kits/ads/AdSdk.h"
#include "kits/ads/AppKeySetting.h"

namespace app::replay {

ReplayPlayer::ReplayPlayer(engine::Runtime& runtime, const Replay& replay) : runtime_(runtime), replay_(replay) {}

// The gate captures this, so it has to go before the player does. The runtime must therefore still
// be alive here.
ReplayPlayer::~ReplayPlayer() {
    if (auto* s = runtime_.service<engine::SceneLoadService>()) s->setSwitchGate(nullptr);
}

void ReplayPlayer::prepare() {
    if (auto* prefs = runtime_.service<engine::PrefsService>())
        for (auto& v : replay_.stored) {
            if (v.type == engine::PrefsStore::ValueType::Float)
                prefs->store().setFloat(v.key, v.f);
            else
                prefs->store().setInt(v.key, v.i);
        }
    // Adverts come as they came in the recorded run: a key of the right form (the local
    // network only checks the form) or one it refuses, whatever this machine's settings say.
    setenv(kits::ads::kAppKeyVariable, replay_.adverts ? std::string(48, '0').c_str() : "none", 1);
    // The gate is asked later, while frames run, and answers with whatever step last set. Until a
    // record says otherwise that is false, and a finished background load waits.
    engine::SceneLoadService::of(runtime_).setSwitchGate([this](uint64_t) { return switchThisFrame_; });
}

void ReplayPlayer::attach(engine::FrontEnd* inner, ConsoleHost host) {
    inner_ = inner;
    console_ = std::make_unique<Console>(runtime_, std::move(host), consoleOut_, dt_);
    runtime_.setFrontEnd(this);
}

float ReplayPlayer::nextFrameSeconds() const {
    // Looks at the next record without using it up, so it may be called any number of times before
    // step. Without a new length there, the current one stays in force.
    if (next_ < replay_.frames.size() && replay_.frames[next_].frame == frame() + 1 && replay_.frames[next_].dt)
        return *replay_.frames[next_].dt;
    return dt_;
}

bool ReplayPlayer::finished() const {
    // Running all frames is not enough: a record at frameCount + 1 may still hold actions, and it
    // takes one more step to play them.
    return runtime_.time().frameCount >= replay_.frameCount && next_ >= replay_.frames.size();
}

bool ReplayPlayer::windowOnly(const std::string& line) {
    LexResult lexed = lexLine(line);
    const auto& w = lexed.line.words;
    if (lexed.error || w.empty()) return false;
    if (w[0] == kCloseAdvert) {
        kits::ads::adSdk(runtime_).closeInterstitial();
        return true;
    }
    if (w[0] != "field-insert" && w[0] != "field-erase" && w[0] != "field-end") return false;
    engine::Object* o = w.size() >= 2 && runtime_.scene() ? runtime_.scene()->findPath(w[1]) : nullptr;
    auto* field = o ? o->getComponent<engine::InputField>() : nullptr;
    // A field gone or shut now was gone or shut in the recorded run too: nothing to do.
    if (!field || !field->acceptsUser()) return true;
    // A field-insert with no text, or with more than one word of it, does nothing and still counts
    // as handled.
    if (w[0] == "field-insert" && w.size() == 3) field->insertByUser(w[2]);
    if (w[0] == "field-erase") field->eraseByUser();
    if (w[0] == "field-end") field->endEditByUser();
    return true;
}

std::optional<std::string> ReplayPlayer::step() {
    if (finished()) return std::nullopt;
    // frameCount is that of the last frame run, so the record for the coming frame bears the next
    // number.
    const uint64_t f = frame() + 1;
    const bool afterLastFrame = frame() >= replay_.frameCount;
    // Both belong to one frame only. Left over, they would restore an old input or let a load
    // switch in too early.
    input_.reset();
    switchThisFrame_ = false;
    if (next_ < replay_.frames.size() && replay_.frames[next_].frame == f) {
        const FrameChanges& c = replay_.frames[next_++];
        if (c.dt) dt_ = *c.dt;
        for (const std::string& line : c.actions) {
            // Has to come before the check below: changesTheGame does not know the window's own
            // actions and would have them refused.
            if (windowOnly(line)) continue;
            // Only what a recorder writes: no queries, and no frames run outside the count.
            if (!changesTheGame(line))
                return "frame " + std::to_string(f) + ": \"" + line + "\" is not a recorded action";
            if (auto e = console_->execute(line))
                return "frame " + std::to_string(f) + ": the game refused \"" + line + "\": " + *e;
        }
        input_ = c.input;
        switchThisFrame_ = c.sceneSwitch;
    }
    // What the run did after its last frame is done, and no frame more.
    if (afterLastFrame) {
        // With frameCount 100 this is reached when frame() is 100 and f is 101. Jumping to the end
        // of the list makes finished() true, so a caller's loop ends.
        next_ = replay_.frames.size();
        return std::nullopt;
    }
    // Drops the text of earlier actions, which would otherwise pile up over a long replay.
    consoleOut_.str({});
    runtime_.frame(dt_);
    return std::nullopt;
}

void ReplayPlayer::readInput(engine::Runtime& rt) {
    if (input_) rt.input().restore(*input_);
}

void ReplayPlayer::render(engine::Runtime& rt) {
    if (inner_ && drawing_) inner_->render(rt);
}

LoadedReplay loadReplayFile(const std::string& path) {
    LoadedReplay out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "cannot read the replay " + path;
        return out;
    }
    // No replay of ours comes near this; a bigger file is not one.
    constexpr std::streamoff kMaxBytes = 256 << 20;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed tellg gives -1, so an unseekable path is turned away here along with an oversized
    // file.
    if (size < 0 || size > kMaxBytes) {
        out.error = path + ": not a drivetown replay";
        return out;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodeResult d = decode(bytes);
    if (!d.replay) {
        out.error = path + ": " + d.error;
        return out;
    }
    // Compared only after decode has accepted the file, so the hash and the version named in the
    // message come from bytes that passed the checksum.
    if (d.replay->contentHash != contentHash(engine::ContentDir::standard().root)) {
        out.error = path + ": recorded by drivetown " + d.replay->gameVersion +
                    " against other content than this game's; it cannot be played back";
        return out;
    }
    out.replay = std::move(d.replay);
    return out;
}

}  // namespace app::replay
