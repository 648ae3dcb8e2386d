#pragma once
// Puts a window on screen: a phone-shaped SDL2 window (mouse as a finger,
// Ctrl+wheel pinches, Shift+wheel rotates, the middle button or Alt+drag
// pans with two fingers, typed keys go to the first
// responder, F11/F12 and the keyboard's volume keys step the audio
// session's output volume, closing ends the run) or, headless, an
// off-screen picture.
//
// run() drives the main run loop. Headless, it returns once start-up has
// settled (no animation running, no network transfer of the shared HTTP
// client under way, nothing due for a moment; at most maximumSettleSeconds);
// with a window it returns when the window is closed. Either way the
// screenshot, when asked for, is written (as PNG, at the device scale) once
// start-up settled.
//
// Life cycle, posted from the default notification centre on the main
// thread: minimising or hiding the window posts ApplicationWillResignActive
// then ApplicationDidEnterBackground; showing it again posts
// ApplicationWillEnterForeground then ApplicationDidBecomeActive. Focus
// moving to another window changes nothing. ApplicationWillTerminate is
// posted once when the run ends, before the window closes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/Window.h"

namespace ui {

struct HostOptions {
    bool headless = false;
    std::filesystem::path screenshot;  // empty: none
    double settleSeconds = 0.5;         // quiet time that counts as settled
    double maximumSettleSeconds = 10;   // give up waiting for quiet after this
    // Reads every frame the window presents back from it, for presentedFrame().
    bool keepPresentedFrames = false;
};

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const std::shared_ptr<Window>& window() const { return window_; }
    // Whether a display server (or an SDL video driver) is named in the environment.
    static bool displayAvailable();
    // Opens the window unless headless was asked for; without a display (or
    // when SDL cannot start) the host goes headless. Returns true with a window.
    bool open();
    bool isHeadless() const { return headless_; }
    void setScreenshot(std::filesystem::path path) { options_.screenshot = std::move(path); }

    // Runs until closed (window) or settled (headless), opening first if
    // needed. Returns the exit status (1 when the screenshot failed).
    int run();
    // What run() does before it runs the loop: opens when needed, shows the
    // window and starts its frames (each refresh, kFrameInterval apart on
    // the main loop's clock, draws the window when it was marked for
    // redrawing or something in it animates). For a caller that drives the
    // main loop itself, such as a walk on the virtual clock; finish() ends it.
    void start();
    void finish();
    static constexpr double kFrameInterval = 1.0 / 60;
    // Whether the next refresh draws a frame.
    bool hasFrameToPresent() const;
    // The last frame the window presented, as read back from it (opaque, in
    // window pixels); nullptr headless, before the first frame, or without
    // keepPresentedFrames.
    const graphics::ImagePtr& presentedFrame() const { return presented_; }
    // How many frames the window has presented (a refresh in which nothing
    // changed presents none).
    uint64_t framesPresented() const { return framesPresented_; }
    // Writes what the screen shows as PNG at `scale` pixels per point.
    bool writeScreenshot(const std::filesystem::path& path, double scale, std::string* error = nullptr);

private:
    struct Sdl;
    bool openWindow();
    void takeMappingEvents();
    void showIcon(const std::string& name);
    bool opened_ = false;
    void pumpEvents();
    void present();
    void keepPresented(int pixelWidth, int pixelHeight);
    void handleEvent(const void* sdlEvent);
    void handleWindowEvent(int event);
    void setActive(bool active);
    void terminate();
    void whenSettled(double started);
    void settled();

    HostOptions options_;
    std::shared_ptr<Window> window_;
    std::unique_ptr<Sdl> sdl_;
    bool headless_ = false;
    bool settledOnce_ = false;
    bool active_ = true;
    bool terminated_ = false;
    bool started_ = false;
    int status_ = 0;
    graphics::ImagePtr presented_;
    uint64_t framesPresented_ = 0;
};

}  // namespace ui
