/*
 * Owns the window, its GL context and the widget painting, and drives the session's runtime frame
 * by frame. open builds the parts in the order they need one another and makes the window the
 * runtime's front end. In run, pumpEvents sorts SDL's events into window matters, handled at once,
 * and a queue of input; frame feeds that queue to the game and runs the runtime, which draws
 * through render. A window that loses focus or is minimised is suspended, with frames and sound
 * stopped. Settings changes are picked up at the start of a frame, by version number.
 */
#include "app/window/GameWindow.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/TerminationSignal.h"
#include "app/window/DrawDataRenderer.h"
#include "app/window/InterstitialView.h"
#include "app/window/ScreenshotFolder.h"
#include "app/window/WidgetPainter.h"
#include "app/window/WidgetTextures.h"
#include "app/window/WindowIcon.h"
#include "app/window/WindowKeys.h"
#include "app/window/WindowTexts.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/GlContext.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/ContentDir.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/TextLanguage.h"
#include "game/GameTags.h"
#include "kits/ads/AdSdk.h"

namespace app {

using engine::Vec2;

namespace {

double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

std::string timestampedName() {
    std::time_t t = std::time(nullptr);
    char stamp[32] = "now";
    if (std::tm* local = std::localtime(&t)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    return std::string("drivetown-") + stamp + ".png";
}

}  // namespace

// input_ is built on the session's runtime, so session_ has to be declared before it in the class.
GameWindow::GameWindow() : input_(session_.runtime()) {}

GameWindow::~GameWindow() {
    if (open_) {
        // With the front end detached, nothing that happens while the session closes can draw
        // through this window. After run the session is closed already, so this is a second close.
        runtime().setFrontEnd(nullptr);
        session_.close();
    }
    if (textInput_) SDL_StopTextInput();
    // The painter was given a pointer to the textures and goes before them. All three go while gl_
    // still holds the context.
    painter_.reset();
    textures_.reset();
    drawData_.reset();
    if (imgui_) ImGui::DestroyContext(imgui_);
    // The pads are closed before the SDL subsystem they belong to is shut down.
    input_.controls().closePads();
    if (gl_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns nothing on success and a message otherwise. After a failure open_ stays false: frame
// does nothing, and the destructor releases just the parts that were made.
std::optional<std::string> GameWindow::open(const Options& o, bool hidden) {
    // Fingers and the mouse are told apart here, so SDL must not copy one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    const engine::Settings& settings = session_.prepareSettings(o);
    engine::GlContextOptions g;
    g.width = settings.width;
    g.height = settings.height;
    // fullscreen_ remembers the mode the window is made with, so applySettings switches only on a
    // real change.
    g.fullscreen = fullscreen_ = settings.fullscreen;
    g.vsync = settings.vsync;
    g.hidden = hidden;
    std::string error;
    gl_ = engine::GlContext::create(g, error);
    if (!gl_) return error;
    setWindowIcon(gl_->window(), engine::ContentDir::standard().root + "/icon.png");
    forward_ = engine::ForwardRenderer::create(gl_->isEs(), error);
    if (!forward_) return error;
    drawData_ = DrawDataRenderer::create(gl_->isEs(), error);
    if (!drawData_) return error;
    // Missing gamepad support is reported but does not stop the game.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "drivetown: gamepads are off: %s\n", SDL_GetError());

    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Allows lists of more than 65536 vertices with 16-bit indices; DrawDataRenderer honours the
    // offset in each command.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (std::string fontError; !fonts_.build(*io.Fonts, fontError)) return fontError;
    // Reads the atlas that fonts_.build has just filled, and needs the GL context made above.
    drawData_->uploadFonts(*io.Fonts);
    textures_ = std::make_unique<WidgetTextures>(engine::ContentDir::standard().root);
    painter_ = std::make_unique<WidgetPainter>(fonts_, textures_.get());

    session_.setAudioDevice(engine::openSdlAudioOutput);
    if (auto e = session_.open(o, /*windowed=*/true)) return e;
    auto& assets = runtime().services().emplace<engine::RenderAssets>();
    sceneRenderer_ = std::make_unique<engine::SceneRenderer>(*forward_, assets);
    // Effects exist only where they are seen: headless runs carry no particle system.
    runtime().services().emplace<engine::ParticleSystem>();
    runtime().setFrontEnd(this);
    // SDL starts with text input on; it is wanted only while a field is being edited.
    SDL_StopTextInput();
    open_ = true;
    return std::nullopt;
}

int GameWindow::width() const { return gl_ ? gl_->drawableWidth() : 0; }
int GameWindow::height() const { return gl_ ? gl_->drawableHeight() : 0; }

// Passes on the size in drawable pixels and in window points. The two differ on high-density
// displays, where SDL gives mouse positions in points.
RoutingView GameWindow::routingView() const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(gl_->window(), &ww, &wh);
    return {screen(), {float(ww), float(wh)}};
}

Vec2 GameWindow::toWindowPoint(Vec2 pixels) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(gl_->window(), &ww, &wh);
    // With 2560 pixels across a 1280-point window, pixel 1000 becomes point 500. The floor of 1
    // avoids a division by zero.
    return {pixels.x * float(ww) / float(std::max(width(), 1)), pixels.y * float(wh) / float(std::max(height(), 1))};
}

const engine::RenderStats& GameWindow::sceneStats() const { return sceneRenderer_->stats(); }
int GameWindow::widgetDrawCalls() const { return drawData_->drawCalls(); }

int GameWindow::run(const Options& o) {
    const bool shot = !o.screenshot.empty();
    // A screenshot run is a fixed number of fixed-length frames, whatever the focus does.
    if (shot) pauseOnFocus_ = false;
    const int frames = std::max(o.frames, 1);
    double last = seconds();
    for (int done = 0; pumpEvents();) {
        // The null event pointer leaves whatever arrives in SDL's queue for pumpEvents. Moving
        // `last` along keeps the time spent suspended out of the next frame's length.
        if (suspended_) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = seconds();
            continue;
        }
        double now = seconds();
        // A stall longer than 0.1 s counts as 0.1 s, so the game does not take one huge step.
        float dt = shot ? 1.0f / 60 : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        // Asked for before the last frame, because render saves the picture at its end: with 3
        // frames, that is when done is 2.
        if (shot && done == frames - 1) requestScreenshot(o.screenshot);
        frame(dt);
        if (shot && ++done >= frames) {
            int status = closeSession(/*tellPlayer=*/false);
            if (screenshotError_) {
                std::fprintf(stderr, "drivetown: %s\n", screenshotError_->c_str());
                return 1;
            }
            return status;
        }
        if (app::terminationRequested() || runtime().quitRequested()) break;
    }
    // After a termination request no box is shown, as it would hold up the exit until someone
    // clicked it.
    return closeSession(/*tellPlayer=*/!app::terminationRequested());
}

// Gives 0 when the session closed without loss and 1 otherwise, which run returns as its status.
int GameWindow::closeSession(bool tellPlayer) {
    // Worded before the session (and its language table) goes.
    const std::string notSaved = texts::shown(runtime().service<engine::TextLanguage>(), texts::kNotSaved);
    auto lost = session_.close();
    if (!lost) return 0;
    std::fprintf(stderr, "drivetown: %s\n", lost->c_str());
    // The player is still at the window: say it there before it closes.
    if (tellPlayer) {
        std::string text = notSaved + "\n\n" + *lost;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "drivetown", text.c_str(), gl_ ? gl_->window() : nullptr);
    }
    return 1;
}

// Empties SDL's queue and returns false once the window or the game asks to quit. Input stays in
// queue_ until feedInput routes it, or a caller takes it with takeEvents.
bool GameWindow::pumpEvents() {
    const Uint32 id = windowId();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESIZED:
                        // The player's size is kept for the next run; full screen's is not theirs.
                        if (!fullscreen_ && open_)
                            if (auto* s = runtime().service<engine::SettingsService>()) {
                                const int w = e.window.data1, h = e.window.data2;
                                // Smaller sizes are not kept, so the next run does not open as a
                                // sliver.
                                if (w >= 160 && h >= 120)
                                    s->change([w, h](engine::Settings& x) {
                                        x.width = w;
                                        x.height = h;
                                    });
                            }
                        break;
                    default:
                        break;
                }
                break;
            // Handled at once rather than queued: a suspension clears the queue, and a pad plugged
            // in or pulled out would go unnoticed.
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                input_.controls().handle(e);
                break;
            case SDL_KEYDOWN:
                // A key the window uses itself never reaches the queue, and so not the game
                // either.
                if (windowKeyDown(e.key)) break;
                queue_.push_back(e);
                break;
            default:
                if (isFrameInput(e.type)) queue_.push_back(e);
                break;
        }
    }
    // Judged once after the whole batch, so focus lost and regained within it causes no
    // suspension.
    updateSuspension();
    return !quit_ && !runtime().quitRequested();
}

bool GameWindow::windowKeyDown(const SDL_KeyboardEvent& key) {
    switch (windowKey(key)) {
        case WindowKey::Fullscreen:
            toggleFullscreen();
            return true;
        case WindowKey::FrameStats:
            showStats_ = !showStats_;
            return true;
        case WindowKey::Screenshot:
            requestScreenshot(screenshotFolder() + "/" + timestampedName());
            // Set only for the key, so a picture requested by run is saved without a line on
            // stderr; run prints its error itself.
            announceScreenshot_ = true;
            return true;
        case WindowKey::None:
            return false;
    }
    return false;
}

void GameWindow::updateSuspension() {
    // With pauseOnFocus_ off, even a minimised window keeps running, which screenshot runs and
    // replays rely on.
    bool want = pauseOnFocus_ && (!focused_ || minimized_);
    if (want && !suspended_)
        suspend();
    else if (!want && suspended_)
        resume();
}

void GameWindow::resetInput() {
    queue_.clear();
    input_.reset();
    // Comes after the reset, so a held mouse or an open text input is let go to match the cleared
    // state.
    syncPointerModes();
}

void GameWindow::setUserActionListener(std::function<void(const std::string&)> f) {
    input_.setUserActionListener(std::move(f));
}

Uint32 GameWindow::windowId() const { return SDL_GetWindowID(gl_->window()); }

void GameWindow::suspend() {
    suspended_ = true;
    runtime().pause();
    resetInput();
    if (auto* audio = runtime().service<engine::AudioSystem>()) {
        // Kept so that resume can restore it. Only the mixer is muted; the player's volume setting
        // is not touched.
        savedVolume_ = audio->mixer().masterVolume();
        audio->mixer().setMasterVolume(0);
    }
}

// Brings back the sound but makes no call to undo runtime().pause().
void GameWindow::resume() {
    suspended_ = false;
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->mixer().setMasterVolume(savedVolume_);
}

void GameWindow::frame(float secondsLong) {
    if (suspended_ || !open_) return;
    frameSeconds_ = secondsLong;
    // The work time shown by the overlay counts from here, so it includes routing the input.
    frameStart_ = seconds();
    // Input goes in first, so the frame about to run already sees the keys and touches that led up
    // to it.
    feedInput(runtime());
    runtime().frame(secondsLong);
}

bool GameWindow::interstitialShowing() {
    auto* ads = kits::ads::findAdSdk(runtime());
    return ads && ads->interstitialShowing();
}

// Compares what the input wants with what SDL was last told, so SDL is called only when a mode
// changes.
void GameWindow::syncPointerModes() {
    // The pointer is hidden and held while the right button turns the view.
    if (input_.lookDragging() != relativeMouse_ && gl_) {
        relativeMouse_ = input_.lookDragging();
        SDL_SetRelativeMouseMode(relativeMouse_ ? SDL_TRUE : SDL_FALSE);
    }
    // SDL's text input (and a screen keyboard) only while a field is being edited.
    if (input_.pointer().editing() != textInput_) {
        textInput_ = input_.pointer().editing();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

bool GameWindow::hasPlayer() const {
    // The cast is there because runtime() is not const; the scene is only searched.
    engine::Scene* s = const_cast<GameWindow*>(this)->runtime().scene();
    return s && (s->findByTag(game::tags::kCar) || s->findByTag(game::tags::kWalker));
}

std::string GameWindow::screenshotFolder() { return app::screenshotFolder(); }

// Changes only the setting. applySettings switches the window itself at the start of the next
// frame, so the key and a settings menu take the same path.
void GameWindow::toggleFullscreen() {
    if (auto* s = runtime().service<engine::SettingsService>())
        s->change([](engine::Settings& x) { x.fullscreen = !x.fullscreen; });
}

void GameWindow::applySettings() {
    auto* s = runtime().service<engine::SettingsService>();
    if (!s || s->version() == settingsVersion_) return;
    // The value ~0u stands for nothing applied yet. Vsync was already passed to the context in
    // open, so the first pass leaves it alone.
    const bool first = settingsVersion_ == ~0u;
    settingsVersion_ = s->version();
    const engine::Settings& now = s->current();
    if (now.fullscreen != fullscreen_) {
        fullscreen_ = now.fullscreen;
        // The desktop kind of full screen keeps the display's resolution instead of switching its
        // mode.
        SDL_SetWindowFullscreen(gl_->window(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (!first) gl_->setVsync(now.vsync);
    for (const std::string& name : input_.controls().setBindings(now.keys))
        std::fprintf(stderr, "drivetown: the settings bind an unknown key \"%s\"; its default key is used\n",
                     name.c_str());
    // The on-foot view names the key that is bound now, so it is told after each change of
    // bindings.
    hud_.setGetInKey(SDL_GetScancodeName(input_.controls().boundKey(engine::BoundAction::EnterExit)));
}

void GameWindow::feedInput(engine::Runtime& rt) {
    // ImGui's current context is global, so it is chosen again before each use.
    ImGui::SetCurrentContext(imgui_);
    applySettings();
    TouchControls& touch = input_.touch();
    // Decided before routing, so that this frame's touches meet the controls as they are now:
    // hidden under an advert and in scenes without a car or walker.
    touch.setShown(touch.seen() && !interstitialShowing() && hasPlayer());
    input_.route(queue_, routingView());
    queue_.clear();
    // Routing first turns the events into control states; this hands them to the runtime's input.
    input_.applyControls(rt.input());
    syncPointerModes();
}

void GameWindow::render(engine::Runtime& rt) {
    const int w = width(), h = height();
    engine::Scene* scene = rt.scene();
    if (auto* q = rt.service<engine::GraphicsQuality>()) sceneRenderer_->applyQuality(*q);
    auto* particles = rt.service<engine::ParticleSystem>();
    // A new scene starts without the last one's smoke.
    if (particles && scene != particleScene_) particles->clear();
    particleScene_ = scene;
    if (scene) {
        sceneRenderer_->render(*scene, w, h, particles);
    } else {
        // Without a scene nothing else clears the buffer, and the widgets would land on old
        // contents.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // The display size is given in drawable pixels, so DrawDataRenderer's scale from points to
    // pixels is normally 1.
    io.DisplaySize = {float(std::max(w, 1)), float(std::max(h, 1))};
    // ImGui requires a time step above zero.
    io.DeltaTime = std::max(frameSeconds_, 1e-4f);
    ImGui::NewFrame();
    if (scene) {
        engine::UiLayout layout = engine::layoutUi(*scene, screen());
        // The clock wraps each second and the caret shows for the first half. Unscaled time keeps
        // it blinking when game time is slowed or stopped.
        caretClock_ = std::fmod(caretClock_ + rt.time().unscaledDeltaTime, 1.0);
        // The on-foot view goes over the scene and under the widgets.
        hud_.paint(*ImGui::GetBackgroundDrawList(), rt, screen(), fonts_, rt.time().deltaTime);
        painter_->paint(*ImGui::GetBackgroundDrawList(), layout, input_.pointer(), caretClock_ < 0.5);
    }
    ImDrawList& top = *ImGui::GetForegroundDrawList();
    if (scene && input_.focus().focused()) {
        engine::UiLayout layout = engine::layoutUi(*scene, screen());
        engine::Component* focused = input_.focus().reachableFocus(layout);
        if (const engine::UiElement* e = focused ? findElement(layout, &focused->object()) : nullptr) {
            // The focus ring follows the visible part of the element, cut by its clip, and is then
            // widened by 3 units at the layout's scale.
            engine::UiRect r = e->rect.intersect(e->clip);
            const float grow = 3 * e->scale.y;
            top.AddRect({r.min.x - grow, r.min.y - grow}, {r.max.x + grow, r.max.y + grow}, IM_COL32(255, 204, 38, 255),
                        4 * e->scale.y, 0, std::max(2.0f, 3 * e->scale.y));
        }
    }
    const auto* language = rt.service<engine::TextLanguage>();
    input_.touch().paint(top, screen(), fonts_, language);
    // This list is painted in order: the advert covers the touch controls, and the figures lie
    // over both.
    if (interstitialShowing()) InterstitialView::paint(top, screen(), fonts_, input_.advertClosePressed(), language);
    if (showStats_) stats_.paint(top, fonts_, float(h) / 720.0f);
    ImGui::Render();
    drawData_->render(*ImGui::GetDrawData(), w, h);

    // Pictures are read before the swap, after which the back buffer's contents are undefined.
    // They include the widgets.
    if (!screenshotPath_.empty()) saveScreenshot(w, h);
    if (capture_) {
        captured_ = engine::readBackBuffer(w, h);
        capture_ = false;
    }
    // Measured before the swap, which may wait for vsync.
    const double work = seconds() - frameStart_;
    gl_->swap();

    FrameFigures f;
    f.frameSeconds = frameSeconds_;
    f.workSeconds = work;
    f.scene = sceneRenderer_->stats();
    f.widgetDrawCalls = drawData_->drawCalls();
    if (auto* q = rt.service<engine::GraphicsQuality>()) f.quality = q->level();
    // Added after painting, so the overlay shows figures up to the frame before.
    stats_.add(f);
}

void GameWindow::saveScreenshot(int w, int h) {
    std::string path = std::move(screenshotPath_);
    // A moved-from string has no guaranteed contents. Emptying it makes each request count once,
    // even if saving fails.
    screenshotPath_.clear();
    std::string error;
    if (engine::saveScreenshot(path, w, h, error)) {
        // Forgets an earlier failure, so run judges by the latest picture.
        screenshotError_.reset();
        if (announceScreenshot_) std::fprintf(stderr, "drivetown: screenshot saved to %s\n", path.c_str());
    } else {
        screenshotError_ = "cannot save the screenshot " + path + ": " + error;
        if (announceScreenshot_) std::fprintf(stderr, "drivetown: %s\n", screenshotError_->c_str());
    }
    announceScreenshot_ = false;
}

}  // namespace app
