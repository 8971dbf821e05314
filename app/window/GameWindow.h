// The windowed game: an SDL2 window with its OpenGL context, the game session around the
// runtime, and the front end that feeds the frame real input and draws it.
//
// Each frame: just before the runtime's frame (as the console's commands land between
// frames, so a key that goes down is `pressed` in that very frame) the front end hands the
// queued presses, moves and keystrokes to the InputRouter, which gives each to the advert,
// the widgets, the touch controls or the player and writes the player's controls into the
// runtime's Input; render (step 8) draws the scene through its cameras, then the widgets,
// the touch controls, the interstitial advert and the F3 figures with Dear ImGui draw lists,
// saves a requested screenshot, and presents.
//
// Losing focus or being minimised suspends the loop: no frames run (the game's time scale
// is left alone), the runtime is paused (the store commits), held input is let go and sound
// is muted, until the window comes back.
//
// F12 saves a screenshot (drivetown-YYYYMMDD-HHMMSS.png in $XDG_PICTURES_DIR/drivetown, else
// in screenshots/ of the game's data folder) and prints where; F3 shows the frame figures;
// F11 and Alt+Enter switch full screen.
//
// The player's settings (SettingsService) shape the window: its size and full screen at
// open, then full screen, vsync and the key bindings whenever they change; a resized window
// keeps its new size for the next run. While the settings screen waits for a key, the next
// key pressed is bound (Escape keeps the old one). The window closes when the game asks to
// quit (the garage's Quit button).
//
// Menus without a mouse (WidgetFocus): Tab and Shift+Tab move the focus anywhere; outside
// play (no follow camera on a car or a walker, or the game paused) the arrows and the
// d-pad move it too, Enter or pad A presses, Escape or pad B closes the topmost panel.
// Which input goes where is InputRouter's; the keys the window keeps are WindowKeys'.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/window/FrameStatsView.h"
#include "app/window/InputRouter.h"
#include "app/window/ShooterHud.h"
#include "app/window/WidgetFonts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiLayout.h"

struct ImGuiContext;

namespace engine {
class ForwardRenderer;
class Scene;
class GlContext;
class SceneRenderer;
}  // namespace engine

namespace app {

class DrawDataRenderer;
class WidgetPainter;
class WidgetTextures;

class GameWindow : public engine::FrontEnd {
public:
    GameWindow();
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window (width, height, fullscreen, vsync of `o`; `hidden` for screenshots and
    // tests), then the game (store, sound, quality, first scene). A message when either
    // cannot start, e.g. no display.
    std::optional<std::string> open(const Options& o, bool hidden = false);

    // The real-time loop until the window closes (or, with --screenshot, until the frames
    // are drawn and saved). The process exit status.
    int run(const Options& o);

    // Takes the window's pending events; false once the player closed the window.
    bool pumpEvents();
    // Runs one frame of `seconds` and draws it (nothing while suspended).
    void frame(float seconds);
    bool suspended() const { return suspended_; }
    // Whether losing focus or being minimised suspends the loop (on by default; tests that
    // drive a hidden window turn it off).
    void setPauseOnFocusLoss(bool on) { pauseOnFocus_ = on; }

    // The next frame drawn is saved to `path`; lastScreenshotError() tells how it went.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    const std::optional<std::string>& lastScreenshotError() const { return screenshotError_; }
    // The next frame drawn is kept in memory (RGBA, top row first) for lastFrame().
    void captureNextFrame() { capture_ = true; }
    const std::vector<std::uint8_t>& lastFrame() const { return captured_; }

    // Hears every user action that changes the game but is not Input: the widgets' (see
    // WidgetPointer::onUserAction) and the advert closed ("close-advert"). Replays record them.
    void setUserActionListener(std::function<void(const std::string& line)> f);
    // The keys and pointer events queued since the last frame, taken (a replay's own keys).
    std::vector<SDL_Event> takeEvents() { return std::exchange(queue_, {}); }

    // Lets go of everything held: keys, pads' latches, fingers, the pointer, the mouse's fire.
    void resetInput();
    // SDL's id of the window, which its window events carry.
    Uint32 windowId() const;

    GameSession& session() { return session_; }
    engine::Runtime& runtime() { return session_.runtime(); }
    // The drawable size in pixels, which the widgets and screenshots use.
    int width() const;
    int height() const;
    // A point in drawable pixels as a window coordinate, for feeding mouse events.
    engine::Vec2 toWindowPoint(engine::Vec2 pixels) const;

    const engine::RenderStats& sceneStats() const;
    int widgetDrawCalls() const;
    const WidgetPointer& pointer() const { return input_.pointer(); }
    const WidgetFocus& focus() const { return input_.focus(); }
    // Where F12 saves: $XDG_PICTURES_DIR/drivetown, else screenshots/ in the data folder
    // (created on first use).
    static std::string screenshotFolder();
    const TouchControls& touchControls() const { return input_.touch(); }
    const ShooterHud& shooterHud() const { return hud_; }
    // Gamepads open now.
    size_t padCount() const { return input_.controls().padCount(); }
    const WidgetFonts& fonts() const { return fonts_; }

    // FrontEnd hooks, called by Runtime::frame.
    // Input is fed before the frame begins (feedInput), not in the frame's input step.
    void render(engine::Runtime& runtime) override;

private:
    // Ends the session; changes it could not save are said on stderr and, with
    // `tellPlayer`, in a message box over the window. The exit status: 1 when some were lost.
    int closeSession(bool tellPlayer);
    void feedInput(engine::Runtime& runtime);
    void suspend();
    void resume();
    void updateSuspension();
    // F11, Alt+Enter, F3 and F12 (WindowKeys); false when the key is the frame's.
    bool windowKeyDown(const SDL_KeyboardEvent& key);
    void applySettings();
    void toggleFullscreen();
    bool interstitialShowing();
    RoutingView routingView() const;
    engine::Vec2 screen() const { return {float(width()), float(height())}; }
    bool hasPlayer() const;
    // SDL's relative mouse and text input follow what the routing wants.
    void syncPointerModes();
    void saveScreenshot(int w, int h);

    std::unique_ptr<engine::GlContext> gl_;
    GameSession session_;
    std::unique_ptr<engine::ForwardRenderer> forward_;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
    // The scene the particles belong to; they are dropped when another one shows.
    const engine::Scene* particleScene_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    WidgetFonts fonts_;
    std::unique_ptr<DrawDataRenderer> drawData_;
    std::unique_ptr<WidgetTextures> textures_;
    std::unique_ptr<WidgetPainter> painter_;

    InputRouter input_;
    unsigned settingsVersion_ = ~0u;
    bool fullscreen_ = false;
    ShooterHud hud_;
    FrameStatsView stats_;
    std::vector<SDL_Event> queue_;
    bool open_ = false;
    bool quit_ = false;
    bool relativeMouse_ = false;
    bool textInput_ = false;
    bool showStats_ = false;
    bool announceScreenshot_ = false;  // F12 says where it went; --screenshot stays quiet

    bool pauseOnFocus_ = true;
    bool focused_ = true, minimized_ = false, suspended_ = false;
    float savedVolume_ = 1;

    float frameSeconds_ = 0;
    double frameStart_ = 0;
    double caretClock_ = 0;
    std::string screenshotPath_;
    std::optional<std::string> screenshotError_;
    bool capture_ = false;
    std::vector<std::uint8_t> captured_;
};

}  // namespace app
