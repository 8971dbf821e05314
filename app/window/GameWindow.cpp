#include "app/window/GameWindow.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/window/DrawDataRenderer.h"
#include "app/window/ScreenshotFolder.h"
#include "app/window/InterstitialView.h"
#include "app/window/WidgetPainter.h"
#include "app/window/WidgetTextures.h"
#include "app/window/WindowIcon.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/GlContext.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Particles.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/ContentDir.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/Button.h"
#include "game/GameTags.h"
#include "game/platform/ShooterKit.h"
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

// Degrees the view turns per pixel the mouse moves, and per drawable pixel a finger drags.
constexpr float kMouseLookDegrees = 0.18f;
constexpr float kTouchLookDegrees = 0.25f;

bool isPointerEvent(Uint32 type) {
    switch (type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return true;
        default: return false;
    }
}

}  // namespace

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    if (open_) {
        runtime().setFrontEnd(nullptr);
        session_.close();
    }
    if (textInput_) SDL_StopTextInput();
    painter_.reset();
    textures_.reset();
    drawData_.reset();
    if (imgui_) ImGui::DestroyContext(imgui_);
    controls_.closePads();
    if (gl_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<std::string> GameWindow::open(const Options& o, bool hidden) {
    // Fingers and the mouse are told apart here, so SDL must not copy one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    const engine::Settings& settings = session_.prepareSettings(o);
    engine::GlContextOptions g;
    g.width = settings.width;
    g.height = settings.height;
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
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "drivetown: gamepads are off: %s\n", SDL_GetError());

    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (std::string fontError; !fonts_.build(*io.Fonts, fontError)) return fontError;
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

Vec2 GameWindow::fromWindowPoint(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(gl_->window(), &ww, &wh);
    return {x * float(width()) / float(std::max(ww, 1)), y * float(height()) / float(std::max(wh, 1))};
}

Vec2 GameWindow::toWindowPoint(Vec2 pixels) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(gl_->window(), &ww, &wh);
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
        if (suspended_) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = seconds();
            continue;
        }
        double now = seconds();
        float dt = shot ? 1.0f / 60 : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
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
        if (engine::PrefsStore::terminationRequested() || runtime().quitRequested()) break;
    }
    return closeSession(/*tellPlayer=*/!engine::PrefsStore::terminationRequested());
}

int GameWindow::closeSession(bool tellPlayer) {
    auto lost = session_.close();
    if (!lost) return 0;
    std::fprintf(stderr, "drivetown: %s\n", lost->c_str());
    // The player is still at the window: say it there before it closes.
    if (tellPlayer) {
        std::string text = "Your progress could not be saved.\n\n" + *lost;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "drivetown", text.c_str(), gl_ ? gl_->window() : nullptr);
    }
    return 1;
}

bool GameWindow::pumpEvents() {
    const Uint32 id = windowId();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                    case SDL_WINDOWEVENT_RESIZED:
                        // The player's size is kept for the next run; full screen's is not theirs.
                        if (!fullscreen_ && open_)
                            if (auto* s = runtime().service<engine::SettingsService>()) {
                                const int w = e.window.data1, h = e.window.data2;
                                if (w >= 160 && h >= 120) s->change([w, h](engine::Settings& x) {
                                    x.width = w;
                                    x.height = h;
                                });
                            }
                        break;
                    default: break;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED: controls_.handle(e); break;
            case SDL_CONTROLLERBUTTONDOWN: queue_.push_back(e); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                      ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                        e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                                       (e.key.keysym.mod & KMOD_ALT)))) {
                    toggleFullscreen();
                    break;
                }
                if (e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) {
                    showStats_ = !showStats_;
                    break;
                }
                if (e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) {
                    requestScreenshot(screenshotFolder() + "/" + timestampedName());
                    announceScreenshot_ = true;
                    break;
                }
                queue_.push_back(e);
                break;
            case SDL_KEYUP:
            case SDL_TEXTINPUT: queue_.push_back(e); break;
            default:
                if (isPointerEvent(e.type)) queue_.push_back(e);
                break;
        }
    }
    updateSuspension();
    return !quit_ && !runtime().quitRequested();
}

void GameWindow::updateSuspension() {
    bool want = pauseOnFocus_ && (!focused_ || minimized_);
    if (want && !suspended_) suspend();
    else if (!want && suspended_) resume();
}

void GameWindow::resetInput() {
    queue_.clear();
    controls_.releaseKeys();
    touch_.releaseAll();
    focus_.clear();
    pointer_.cancel();
    mouseFire_ = mouseFireTapped_ = false;
    widgetFinger_ = -1;
    endLookDrag();
    lookFinger_ = -1;
    look_ = {};
    adClosePressed_ = false;
    runtime().input().releaseAll();
}

void GameWindow::setUserActionListener(std::function<void(const std::string&)> f) {
    userAction_ = f;
    pointer_.onUserAction = std::move(f);
}

Uint32 GameWindow::windowId() const { return SDL_GetWindowID(gl_->window()); }

void GameWindow::suspend() {
    suspended_ = true;
    runtime().pause();
    resetInput();
    if (auto* audio = runtime().service<engine::AudioSystem>()) {
        savedVolume_ = audio->mixer().masterVolume();
        audio->mixer().setMasterVolume(0);
    }
}

void GameWindow::resume() {
    suspended_ = false;
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->mixer().setMasterVolume(savedVolume_);
}

void GameWindow::frame(float secondsLong) {
    if (suspended_ || !open_) return;
    frameSeconds_ = secondsLong;
    frameStart_ = seconds();
    feedInput(runtime());
    runtime().frame(secondsLong);
}

bool GameWindow::interstitialShowing() {
    auto* ads = kits::ads::findAdSdk(runtime());
    return ads && ads->interstitialShowing();
}

bool GameWindow::playerOnFoot() { return game::ShooterKit(&runtime()).playerOnFoot(); }

void GameWindow::endLookDrag() {
    if (lookDrag_ && gl_) SDL_SetRelativeMouseMode(SDL_FALSE);
    lookDrag_ = false;
}

bool GameWindow::hasPlayer() const {
    engine::Scene* s = const_cast<GameWindow*>(this)->runtime().scene();
    return s && (s->findByTag(game::tags::kCar) || s->findByTag(game::tags::kWalker));
}

std::string GameWindow::screenshotFolder() { return app::screenshotFolder(); }

void GameWindow::toggleFullscreen() {
    if (auto* s = runtime().service<engine::SettingsService>())
        s->change([](engine::Settings& x) { x.fullscreen = !x.fullscreen; });
}

void GameWindow::applySettings() {
    auto* s = runtime().service<engine::SettingsService>();
    if (!s || s->version() == settingsVersion_) return;
    const bool first = settingsVersion_ == ~0u;
    settingsVersion_ = s->version();
    const engine::Settings& now = s->current();
    if (now.fullscreen != fullscreen_) {
        fullscreen_ = now.fullscreen;
        SDL_SetWindowFullscreen(gl_->window(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (!first) gl_->setVsync(now.vsync);
    for (const std::string& name : controls_.setBindings(now.keys))
        std::fprintf(stderr, "drivetown: the settings bind an unknown key \"%s\"; its default key is used\n", name.c_str());
    hud_.setGetInKey(SDL_GetScancodeName(controls_.boundKey(engine::BoundAction::EnterExit)));
}

bool GameWindow::inMenu() const {
    engine::Runtime& rt = const_cast<GameWindow*>(this)->runtime();
    if (rt.timeScale() == 0) return true;
    bool following = false;
    if (engine::Scene* scene = rt.scene())
        scene->forEachObject([&](engine::Object& o) {
            if (following || !o.live()) return;
            auto* f = o.getComponent<engine::FollowCamera>();
            following = f && f->enabled();
        });
    return !following;
}

void GameWindow::feedInput(engine::Runtime& rt) {
    ImGui::SetCurrentContext(imgui_);
    applySettings();
    engine::Scene* scene = rt.scene();
    auto layOut = [&] {
        if (scene) return engine::layoutUi(*scene, screen());
        engine::UiLayout empty;
        empty.screen = screen();
        return empty;
    };
    engine::UiLayout layout = layOut();
    const bool ad = interstitialShowing();
    touch_.setShown(touch_.seen() && !ad && hasPlayer());

    for (const SDL_Event& e : queue_) {
        switch (e.type) {
            case SDL_KEYDOWN: handleKeyDown(e, layout); break;
            case SDL_CONTROLLERBUTTONDOWN: handlePadButton(e, layout); break;
            case SDL_KEYUP: controls_.handle(e); break;
            case SDL_TEXTINPUT: pointer_.text(e.text.text); break;
            default:
                handlePointer(e, layout);
                // A press or release may have shown, hidden or moved widgets.
                if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) layout = layOut();
                break;
        }
    }
    queue_.clear();

    if (pointer_.editing() != textInput_) {
        textInput_ = pointer_.editing();
        if (textInput_) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    if (interstitialShowing()) {
        // The advert has the screen: the car and the walker get nothing meanwhile.
        PlayerControls none;
        none.apply(rt.input(), {}, false);
        return;
    }
    ExtraControls extra = touch_.takeControls();
    // A click shorter than a frame still fires once.
    extra.fire = mouseFire_ || mouseFireTapped_;
    mouseFireTapped_ = false;
    // The game says who the player is: its walker, on foot or riding in the car.
    const bool onFoot = playerOnFoot();
    if (!onFoot) endLookDrag();
    if (onFoot) rt.input().addLook(look_.yaw, look_.pitch);
    look_ = {};
    controls_.apply(rt.input(), extra, onFoot);
}

void GameWindow::handleKeyDown(const SDL_Event& e, const engine::UiLayout& layout) {
    const SDL_Scancode key = e.key.keysym.scancode;
    if (interstitialShowing()) {
        if (key == SDL_SCANCODE_ESCAPE) {
            if (userAction_) userAction_("close-advert");
            kits::ads::findAdSdk(runtime())->closeInterstitial();
        }
        return;
    }
    // The settings screen waits for a key to bind: this one, or Escape to keep the old.
    if (auto* s = runtime().service<engine::SettingsService>(); s && s->rebinding() && !e.key.repeat) {
        if (key == SDL_SCANCODE_ESCAPE) s->cancelRebind();
        else s->finishRebind(SDL_GetScancodeName(key));
        return;
    }
    if (key == SDL_SCANCODE_ESCAPE && (pointer_.closeList() || pointer_.key(WidgetPointer::Key::Escape))) return;
    if (pointer_.editing()) {
        // Every other key is the text's (it arrives as text input).
        if (key == SDL_SCANCODE_BACKSPACE) pointer_.key(WidgetPointer::Key::Backspace);
        else if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) pointer_.key(WidgetPointer::Key::Enter);
        return;
    }
    if (key == SDL_SCANCODE_TAB) {
        focus_.move(layout, (e.key.keysym.mod & KMOD_SHIFT) ? WidgetFocus::Move::Previous : WidgetFocus::Move::Next);
        return;
    }
    const bool menu = inMenu();
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
        if (!e.key.repeat) focus_.activate(layout, pointer_);
        return;
    }
    if (key == SDL_SCANCODE_ESCAPE && !e.key.repeat && focus_.back(layout)) return;
    if (menu) {
        std::optional<WidgetFocus::Move> m;
        if (key == SDL_SCANCODE_UP) m = WidgetFocus::Move::Up;
        if (key == SDL_SCANCODE_DOWN) m = WidgetFocus::Move::Down;
        if (key == SDL_SCANCODE_LEFT) m = WidgetFocus::Move::Left;
        if (key == SDL_SCANCODE_RIGHT) m = WidgetFocus::Move::Right;
        // The arrows also reach the game: a menu scene may still have a car to steer.
        if (m) focus_.move(layout, *m);
    }
    controls_.handle(e);
}

void GameWindow::handlePadButton(const SDL_Event& e, const engine::UiLayout& layout) {
    if (interstitialShowing()) {
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) kits::ads::findAdSdk(runtime())->closeInterstitial();
        return;
    }
    // In play the pad drives (its buttons are read as held); the menu keys are for menus.
    if (!inMenu() || pointer_.editing()) return;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: focus_.move(layout, WidgetFocus::Move::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: focus_.move(layout, WidgetFocus::Move::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: focus_.move(layout, WidgetFocus::Move::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: focus_.move(layout, WidgetFocus::Move::Right); break;
        case SDL_CONTROLLER_BUTTON_A: focus_.activate(layout, pointer_); break;
        case SDL_CONTROLLER_BUTTON_B:
            if (!pointer_.closeList()) focus_.back(layout);
            break;
        default: break;
    }
}

void GameWindow::handlePointer(const SDL_Event& e, const engine::UiLayout& layout) {
    const Vec2 size = screen();
    auto* ads = kits::ads::findAdSdk(runtime());
    const bool ad = ads && ads->interstitialShowing();
    const engine::UiRect close = InterstitialView::closeButton(size);

    auto adPress = [&](Vec2 p) { adClosePressed_ = close.contains(p); };
    auto adRelease = [&](Vec2 p) {
        if (adClosePressed_ && close.contains(p)) {
            if (userAction_) userAction_("close-advert");
            ads->closeInterstitial();
        }
        adClosePressed_ = false;
    };

    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                // Held, it turns the view on foot; the pointer is hidden and held meanwhile.
                if (!ad && playerOnFoot() && !lookDrag_) {
                    lookDrag_ = true;
                    SDL_SetRelativeMouseMode(SDL_TRUE);
                }
                return;
            }
            if (e.button.button != SDL_BUTTON_LEFT || widgetFinger_ >= 0) return;
            Vec2 p = fromWindowPoint(float(e.button.x), float(e.button.y));
            if (ad) return adPress(p);
            // Whatever the widgets do not take is the game's: the left button fires.
            if (!pointer_.press(layout, p)) mouseFire_ = mouseFireTapped_ = true;
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (e.button.button == SDL_BUTTON_RIGHT) return endLookDrag();
            if (e.button.button != SDL_BUTTON_LEFT || widgetFinger_ >= 0) return;
            Vec2 p = fromWindowPoint(float(e.button.x), float(e.button.y));
            mouseFire_ = false;
            if (ad) return adRelease(p);
            pointer_.release(layout, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || ad) return;
            if (lookDrag_) {
                look_.yaw += float(e.motion.xrel) * kMouseLookDegrees;
                look_.pitch -= float(e.motion.yrel) * kMouseLookDegrees;
                return;
            }
            if (widgetFinger_ >= 0) return;
            pointer_.move(layout, fromWindowPoint(float(e.motion.x), float(e.motion.y)));
            return;
        }
        case SDL_FINGERDOWN: {
            touch_.noticeTouch();
            Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (ad) return adPress(p);
            if (touch_.fingerDown(e.tfinger.fingerId, p, size)) return;
            if (widgetFinger_ < 0 && !pointer_.down()) {
                widgetFinger_ = e.tfinger.fingerId;
                if (pointer_.press(layout, p)) return;
                // Open ground: on foot the finger drags the view round instead.
                if (lookFinger_ < 0 && playerOnFoot()) {
                    pointer_.cancel();
                    widgetFinger_ = -1;
                    lookFinger_ = e.tfinger.fingerId;
                    lookFingerAt_ = p;
                }
            }
            return;
        }
        case SDL_FINGERMOTION: {
            Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (touch_.fingerMove(e.tfinger.fingerId, p, size)) return;
            if (e.tfinger.fingerId == lookFinger_) {
                look_.yaw += (p.x - lookFingerAt_.x) * kTouchLookDegrees;
                look_.pitch -= (p.y - lookFingerAt_.y) * kTouchLookDegrees;
                lookFingerAt_ = p;
                return;
            }
            if (e.tfinger.fingerId == widgetFinger_ && !ad) pointer_.move(layout, p);
            return;
        }
        case SDL_FINGERUP: {
            Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (touch_.fingerUp(e.tfinger.fingerId)) return;
            if (e.tfinger.fingerId == lookFinger_) {
                lookFinger_ = -1;
                return;
            }
            if (e.tfinger.fingerId != widgetFinger_) {
                if (ad) adRelease(p);
                return;
            }
            widgetFinger_ = -1;
            if (ad) {
                pointer_.cancel();
                return adRelease(p);
            }
            pointer_.release(layout, p);
            return;
        }
        default: return;
    }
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
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {float(std::max(w, 1)), float(std::max(h, 1))};
    io.DeltaTime = std::max(frameSeconds_, 1e-4f);
    ImGui::NewFrame();
    if (scene) {
        engine::UiLayout layout = engine::layoutUi(*scene, screen());
        caretClock_ = std::fmod(caretClock_ + rt.time().unscaledDeltaTime, 1.0);
        // The on-foot view goes over the scene and under the widgets.
        hud_.paint(*ImGui::GetBackgroundDrawList(), rt, screen(), fonts_, rt.time().deltaTime);
        painter_->paint(*ImGui::GetBackgroundDrawList(), layout, pointer_, caretClock_ < 0.5);
    }
    ImDrawList& top = *ImGui::GetForegroundDrawList();
    if (scene && focus_.focused()) {
        engine::UiLayout layout = engine::layoutUi(*scene, screen());
        if (const engine::UiElement* e = findElement(layout, &focus_.focused()->object())) {
            engine::UiRect r = e->rect.intersect(e->clip);
            const float grow = 3 * e->scale.y;
            top.AddRect({r.min.x - grow, r.min.y - grow}, {r.max.x + grow, r.max.y + grow}, IM_COL32(255, 204, 38, 255),
                        4 * e->scale.y, 0, std::max(2.0f, 3 * e->scale.y));
        }
    }
    touch_.paint(top, screen(), fonts_);
    if (interstitialShowing()) InterstitialView::paint(top, screen(), fonts_, adClosePressed_);
    if (showStats_) stats_.paint(top, fonts_, float(h) / 720.0f);
    ImGui::Render();
    drawData_->render(*ImGui::GetDrawData(), w, h);

    if (!screenshotPath_.empty()) saveScreenshot(w, h);
    if (capture_) {
        captured_ = engine::readBackBuffer(w, h);
        capture_ = false;
    }
    const double work = seconds() - frameStart_;
    gl_->swap();

    FrameFigures f;
    f.frameSeconds = frameSeconds_;
    f.workSeconds = work;
    f.scene = sceneRenderer_->stats();
    f.widgetDrawCalls = drawData_->drawCalls();
    if (auto* q = rt.service<engine::GraphicsQuality>()) f.quality = q->level();
    stats_.add(f);
}

void GameWindow::saveScreenshot(int w, int h) {
    std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    std::string error;
    if (engine::saveScreenshot(path, w, h, error)) {
        screenshotError_.reset();
        if (announceScreenshot_) std::fprintf(stderr, "drivetown: screenshot saved to %s\n", path.c_str());
    } else {
        screenshotError_ = "cannot save the screenshot " + path + ": " + error;
        if (announceScreenshot_) std::fprintf(stderr, "drivetown: %s\n", screenshotError_->c_str());
    }
    announceScreenshot_ = false;
}

}  // namespace app
