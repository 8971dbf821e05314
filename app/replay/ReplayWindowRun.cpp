// `drivetown replay FILE`: a replay watched in the window. The recorded run is played again
// frame by frame with its recorded frame lengths; the keys choose how it is watched:
//
//   C or 1/2/3   chase (the game's own camera), bonnet, orbit camera
//   Space or P   pause / go on
//   + / -        playback speed up / down: 0.25, 0.5, 1, 2, 4
//   Escape       quit
//
// The part before `viewFrom` (the garage before a mode's run) is played at once, unseen.
// The cameras only move the view for drawing and are put back before the next frame runs,
// so watching never changes what the replay does.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRun.h"
#include "app/window/GameWindow.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/FollowCamera.h"
#include "game/GameTags.h"

namespace app {

namespace {

constexpr float kSpeeds[] = {0.25f, 0.5f, 1, 2, 4};
enum class View { Chase, Bonnet, Orbit };
const char* viewName(View v) { return v == View::Chase ? "chase" : v == View::Bonnet ? "bonnet" : "orbit"; }

// Draws through the window with the chosen camera, then puts the game's camera back.
class ReplayView : public engine::FrontEnd {
public:
    explicit ReplayView(GameWindow& w) : window_(w) {}
    View view = View::Chase;
    float orbitDegrees = 0;

    void render(engine::Runtime& rt) override {
        engine::Object* cam = rt.scene() ? rt.scene()->findByTag(game::tags::kCamera) : nullptr;
        engine::Object* car = target(rt, cam);
        if (view == View::Chase || !cam || !car) return window_.render(rt);
        engine::Transform& t = cam->transform();
        const engine::Vec3 savedPos = t.position();
        const engine::Quat savedRot = t.rotation();
        const engine::Transform& c = car->transform();
        if (view == View::Bonnet) {
            t.setPositionAndRotation(c.position() + c.rotation() * engine::Vec3{0, 1.25f, 0.9f}, c.rotation());
        } else {
            float a = orbitDegrees * engine::kPi / 180;
            engine::Vec3 at = c.position() + engine::Vec3{0, 0.8f, 0};
            t.setPosition(at + engine::Vec3{std::sin(a) * 8, 3, std::cos(a) * 8});
            t.lookAt(at);
        }
        window_.render(rt);
        t.setPositionAndRotation(savedPos, savedRot);
    }

private:
    static engine::Object* target(engine::Runtime& rt, engine::Object* cam) {
        if (auto* follow = cam ? cam->getComponent<engine::FollowCamera>() : nullptr)
            if (engine::Object* o = follow->target()) return o;
        return rt.scene() ? rt.scene()->findByTag(game::tags::kCar) : nullptr;
    }
    GameWindow& window_;
};

double now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int runReplayWindowed(const Options& base, const std::string& path) {
    replay::LoadedReplay loaded = replay::loadReplayFile(path);
    if (!loaded.replay) {
        std::fprintf(stderr, "drivetown: %s\n", loaded.error.c_str());
        return 1;
    }
    const replay::Replay& r = *loaded.replay;
    Options o = replayOptions(r, base);
    GameWindow window;
    replay::ReplayPlayer player(window.runtime(), r);
    window.session().setBeforeFirstScene([&](engine::Runtime&) { player.prepare(); });
    if (auto error = window.open(o)) {
        std::fprintf(stderr, "drivetown: %s\n", error->c_str());
        return 1;
    }
    ReplayView view(window);
    player.attach(&view, window.session().consoleHost());
    window.setPauseOnFocusLoss(false);

    auto fail = [&](const std::string& e) {
        std::fprintf(stderr, "drivetown: %s: %s\n", path.c_str(), e.c_str());
        return 1;
    };
    // The lead-in, unseen.
    player.setDrawing(false);
    while (player.frame() < r.viewFrom && !player.finished())
        if (auto e = player.step()) return fail(*e);

    int speed = 2;
    bool paused = false;
    double last = now(), owed = 0;
    auto title = [&] {
        char t[160];
        std::snprintf(t, sizeof t, "drivetown replay: %s camera, %gx%s%s  (C camera, Space pause, +/- speed)",
                      viewName(view.view), kSpeeds[speed], paused ? ", paused" : "",
                      player.finished() ? ", ended" : "");
        SDL_SetWindowTitle(SDL_GL_GetCurrentWindow(), t);
    };
    title();
    while (window.pumpEvents()) {
        for (const SDL_Event& e : window.takeEvents()) {
            if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                    return 0;
                case SDL_SCANCODE_C:
                    view.view = View((int(view.view) + 1) % 3);
                    break;
                case SDL_SCANCODE_1:
                    view.view = View::Chase;
                    break;
                case SDL_SCANCODE_2:
                    view.view = View::Bonnet;
                    break;
                case SDL_SCANCODE_3:
                    view.view = View::Orbit;
                    break;
                case SDL_SCANCODE_SPACE:
                case SDL_SCANCODE_P:
                    paused = !paused;
                    break;
                case SDL_SCANCODE_EQUALS:
                case SDL_SCANCODE_KP_PLUS:
                case SDL_SCANCODE_RIGHTBRACKET:
                    speed = std::min(speed + 1, 4);
                    break;
                case SDL_SCANCODE_MINUS:
                case SDL_SCANCODE_KP_MINUS:
                case SDL_SCANCODE_LEFTBRACKET:
                    speed = std::max(speed - 1, 0);
                    break;
                default:
                    break;
            }
            title();
        }
        double t = now();
        double real = std::min(t - last, 0.1);
        last = t;
        view.orbitDegrees = std::fmod(view.orbitDegrees + float(real) * 25, 360.0f);
        if (!paused && !player.finished()) owed += real * kSpeeds[speed];
        // Only the last of the frames owed this time round is drawn.
        int due = 0;
        for (double sum = 0; !player.finished() && due < 32 && sum + player.nextFrameSeconds() <= owed + 1e-9; ++due)
            sum += player.nextFrameSeconds();
        for (int i = 0; i < due; ++i) {
            owed -= player.nextFrameSeconds();
            player.setDrawing(i == due - 1);
            if (auto e = player.step()) return fail(*e);
        }
        if (due == 0) view.render(window.runtime());
        if (player.finished()) {
            owed = 0;
            title();
        }
    }
    return 0;
}

}  // namespace app
