/*
 * Runs the app's window either inside an SDL window or headless, on the main run loop. With an SDL
 * window, a repeating timer turns SDL events into touches, text and life-cycle notifications, then
 * presents a frame if something changed. Separately, a chain of callbacks polls until start-up is
 * quiet, writes the screenshot if one was asked for, and stops the loop when headless. sdl_ is set
 * only while an SDL window exists, so it doubles as the test for one. The order is start, run the
 * loop, finish.
 */
#include "platform/ui/Host.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/media/AudioSession.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Application.h"

namespace ui {

using foundation::Point;

// The SDL side: window, renderer, texture, and the fingers the mouse and
// wheel stand in for.
struct Host::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    double pointsPerPixel = 1;  // window pixels to points
    // The single finger held down by the left button; null while there is none.
    TouchPtr mouse;
    TouchSet panPair;                // two fingers moving together
    TouchSet wheelPair;              // two fingers pinching or turning
    std::shared_ptr<foundation::Timer> wheelEnd;
    // The gap in points and the angle in radians between the wheel's two fingers, kept from tick
    // to tick so that wheel turns add up.
    double wheelSpread = 0, wheelAngle = 0;
    Point wheelCenter;
    std::shared_ptr<foundation::Timer> frameTimer;
    // Each simulated finger takes the next number, so a new press is never mistaken for an earlier
    // one.
    int nextId = 1;

    // Timers stop first so that none fires into a half-destroyed object; then texture, renderer
    // and window go, each before the one it was made from. The pointers are tested because
    // openWindow() can drop this object before all of them are set.
    ~Sdl() {
        if (frameTimer) frameTimer->invalidate();
        if (wheelEnd) wheelEnd->invalidate();
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Host::Host(HostOptions options) : options_(std::move(options)) {
    // The Window exists from here on, at the size of the device's screen, so it can be filled
    // before an SDL window opens or without one.
    window_ = std::make_shared<Window>(foundation::Device::current().screenBounds());
    headless_ = options_.headless;
}

Host::~Host() {
    if (sdl_) sys::Application::shared().setIconObserver(nullptr);
}

bool Host::displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && *driver);
}

bool Host::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        foundation::logf("Could not start the display: %s", SDL_GetError());
        return false;
    }
    // From here on an early return destroys this local object, whose destructor closes what was
    // opened and balances the SDL_InitSubSystem() above. sdl_ is set only once both window and
    // renderer exist.
    auto sdl = std::make_unique<Sdl>();
    foundation::Size points = window_->bounds().size;
    // As large as fits the display's height, never larger than one pixel a point.
    double fit = 1;
    SDL_DisplayMode mode;
    // Leaves a tenth of the display's height free: 900 points on a display 720 high give 0.9 * 720
    // / 900 = 0.72, while on one 1000 high they give 1.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) fit = std::fmin(1.0, 0.9 * mode.h / points.height);
    int w = int(std::lround(points.width * fit)), h = int(std::lround(points.height * fit));
    sdl->window = SDL_CreateWindow("Velta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl->window) {
        foundation::logf("Could not open a window: %s", SDL_GetError());
        return false;
    }
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl->renderer) sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl->renderer) {
        foundation::logf("Could not draw into the window: %s", SDL_GetError());
        return false;
    }
    // Mouse positions come in window units, so they are scaled back to points: 400 points shown
    // 300 wide give about 1.33 points a unit.
    sdl->pointsPerPixel = points.width / w;
    SDL_StartTextInput();
    sdl_ = std::move(sdl);
    // The app's icon choice, now and after every change.
    sys::Application::shared().setIconObserver([this](const std::string& name) { showIcon(name); });
    showIcon(sys::Application::shared().alternateIconName());
    // Needs sdl_ in place, since handleEvent() dereferences it.
    takeMappingEvents();
    return true;
}

// The events of the window being mapped (shown, exposed, focus) come from
// the display server in its own time: taken before the app starts, they
// cannot land between its first steps.
void Host::takeMappingEvents() {
    constexpr Uint32 kLimitMs = 2000;
    const Uint32 start = SDL_GetTicks();
    bool exposed = false;
    SDL_Event e;
    // Waits in slices of at most 50 ms, so the limit is checked even when no event comes. Events
    // that arrive before the exposure are handled as usual, not dropped. The unsigned difference
    // stays right when the tick counter wraps.
    while (!exposed && sdl_ && SDL_GetTicks() - start < kLimitMs) {
        if (!SDL_WaitEventTimeout(&e, 50)) continue;
        exposed = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED;
        handleEvent(&e);
    }
}

// The window shows the icon's picture ("AppIcon" for the primary icon) when
// the picture catalogue has one.
void Host::showIcon(const std::string& name) {
    if (!sdl_ || !sdl_->window) return;
    auto picture = graphics::PictureCatalogue::shared().picture(name.empty() ? "AppIcon" : name, 2);
    if (!picture) return;
    // The surface borrows the picture's pixels instead of copying them, so picture has to stay
    // alive until the surface is freed below.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture->data()),
                                                              picture->pixelWidth(), picture->pixelHeight(), 32,
                                                              picture->stride(), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(sdl_->window, surface);
    SDL_FreeSurface(surface);
}

bool Host::open() {
    // Opening is tried once. Later calls only report the outcome, and a failed attempt leaves the
    // host headless.
    if (!opened_) {
        opened_ = true;
        if (!headless_ && (!displayAvailable() || !openWindow())) headless_ = true;
    }
    return !headless_;
}

int Host::run() {
    auto& loop = foundation::RunLoop::main();
    start();
    double started = loop.now();
    // Queued rather than called directly, so that the first check, which may end up stopping the
    // loop, runs inside it.
    loop.async([this, started] { whenSettled(started); });
    loop.run();
    finish();
    return status_;
}

void Host::start() {
    // Takes effect once, so run() can follow an earlier start() without creating a second frame
    // timer.
    if (started_) return;
    started_ = true;
    open();
    window_->makeKeyAndVisible();
    if (sdl_) {
        sdl_->frameTimer = foundation::RunLoop::main().schedule(kFrameInterval, true, [this](foundation::Timer&) {
            // Events come before drawing, so a frame already shows the effect of the input taken
            // in the same tick.
            pumpEvents();
            present();
        });
    }
}

void Host::finish() {
    terminate();
    // Dropping sdl_ ends the frame timer together with the window, so no more events are pumped or
    // frames drawn.
    sdl_.reset();
}

bool Host::hasFrameToPresent() const { return sdl_ && (window_->needsDisplay() || window_->hasAnimations()); }

// ---- Life cycle

void Host::setActive(bool active) {
    // Several window events can report one change: minimised followed by hidden posts a single
    // pair of notices. Once the host has terminated, nothing more is posted here.
    if (active == active_ || terminated_) return;
    active_ = active;
    namespace names = foundation::notifications;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    if (active) {
        centre.post(names::kApplicationWillEnterForeground);
        centre.post(names::kApplicationDidBecomeActive);
    } else {
        window_->cancelAllTouches();
        centre.post(names::kApplicationWillResignActive);
        centre.post(names::kApplicationDidEnterBackground);
    }
}

void Host::terminate() {
    if (terminated_) return;
    // Set before posting, so an observer whose reaction leads back here does not cause a second
    // notice.
    terminated_ = true;
    foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kApplicationWillTerminate);
}

void Host::whenSettled(double started) {
    auto& loop = foundation::RunLoop::main();
    // Layout comes first, so that any work it starts is already visible to the test below.
    window_->layoutIfNeeded();
    // Transfers count too, so what their answers write (caches, packs) is
    // on disk before a headless run ends.
    bool quiet = !window_->hasEndingAnimations() && net::HttpClient::shared().activeCount() == 0;
    double waited = loop.now() - started;
    // Looks again every 0.1 s. With the defaults, a start-up that is quiet at 0.2 s still waits
    // until about 0.5 s, and one still busy at 10 s is waited for no longer. Quiet is judged at
    // the moment of each check, not over the time between checks.
    if ((!quiet || waited < options_.settleSeconds) && waited < options_.maximumSettleSeconds) {
        loop.after(0.1, [this, started] { whenSettled(started); });
        return;
    }
    settled();
}

void Host::settled() {
    if (settledOnce_) return;
    settledOnce_ = true;
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!writeScreenshot(options_.screenshot, foundation::Device::current().scale, &error)) {
            foundation::logf("Could not write the screenshot %s: %s", options_.screenshot.c_str(), error.c_str());
            // Only the exit status records the failure; a run with a window carries on until it is
            // closed.
            status_ = 1;
        }
    }
    if (headless_) foundation::RunLoop::main().stop();
}

bool Host::writeScreenshot(const std::filesystem::path& path, double scale, std::string* error) {
    auto image = window_->render(scale);
    if (!image) {
        if (error) *error = "nothing to draw";
        return false;
    }
    return graphics::ImageCodec::writePNG(*image, path, error);
}

// Draws what changed and hands only that to the texture; a frame in which
// nothing changed is not presented.
void Host::present() {
    if (!hasFrameToPresent()) return;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    // Taken from the renderer's real output, which can be larger than the window on a high-density
    // display: 800 pixels across 400 points give a scale of 2.
    double scale = pw / window_->bounds().width();
    auto image = window_->render(scale);
    if (!image) return;
    // Asked for after render(), because it describes the frame just drawn.
    std::vector<PixelRect> damage = window_->frameDamage();
    if (!sdl_->texture || sdl_->textureW != image->pixelWidth() || sdl_->textureH != image->pixelHeight()) {
        if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
        sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          image->pixelWidth(), image->pixelHeight());
        sdl_->textureW = image->pixelWidth();
        sdl_->textureH = image->pixelHeight();
        // A new texture holds nothing of earlier frames, so the whole picture has to be uploaded.
        damage = {{0, 0, image->pixelWidth(), image->pixelHeight()}};
    }
    if (!sdl_->texture || damage.empty()) return;
    uploadFrameDamage(*image, damage, [this](const PixelRect& r, const uint8_t* pixels, int pitch) {
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(sdl_->texture, &rect, pixels, pitch);
    });
    // The texture keeps its pixels between frames but the back buffer may not, so all of the
    // texture is copied even when only a small rectangle was updated.
    SDL_RenderClear(sdl_->renderer);
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
    // Has to happen before SDL_RenderPresent(), after which the back buffer's contents can no
    // longer be relied on.
    if (options_.keepPresentedFrames) keepPresented(pw, ph);
    SDL_RenderPresent(sdl_->renderer);
    ++framesPresented_;
}

// Reads the frame about to be presented back from the renderer: what the
// window shows, whatever the way there (texture, scaling, pixel format).
void Host::keepPresented(int pixelWidth, int pixelHeight) {
    auto frame = graphics::Image::create(pixelWidth, pixelHeight);
    if (!frame || SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->data(), frame->stride()) != 0) {
        foundation::logf("Could not read the window's frame back: %s", SDL_GetError());
        // The earlier frame is dropped as well, so presentedFrame() does not hand out an outdated
        // picture.
        presented_.reset();
        return;
    }
    // The screen has no transparency: a window's pixels are opaque.
    for (int y = 0; y < pixelHeight; ++y) {
        uint32_t* px = frame->row(y);
        // In ARGB8888 alpha is the top byte: 0x00204060 becomes 0xff204060, with the colour
        // untouched.
        for (uint32_t* end = px + pixelWidth; px != end; ++px) *px |= 0xff000000u;
    }
    frame->markDirty();
    presented_ = std::move(frame);
}

namespace {

// Puts the fingers half the spread to either side of c: centre (100, 50), spread 40 and angle 0
// give (80, 50) and (120, 50). The pair must already hold two touches. The caller still has to
// send them to the window.
void place(const TouchSet& pair, Point c, double spread, double angle, double now, TouchPhase phase) {
    double dx = spread / 2 * std::cos(angle), dy = spread / 2 * std::sin(angle);
    pair[0]->moveTo({c.x - dx, c.y - dy}, now, phase);
    pair[1]->moveTo({c.x + dx, c.y + dy}, now, phase);
}

// The middle button, or the left one with Alt held, puts two fingers down
// side by side that move together: a two-finger pan.
bool startsTwoFingerPan(const SDL_MouseButtonEvent& button) {
    return button.button == SDL_BUTTON_MIDDLE || (button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_ALT));
}

constexpr double kPanFingerGap = 40;

// Gap and angle stay fixed, so both fingers move by the same amount and the movement contains no
// pinch or turn.
void placePair(const TouchSet& pair, Point c, double now, TouchPhase phase) {
    place(pair, c, kPanFingerGap, 0, now, phase);
}

}  // namespace

void Host::pumpEvents() {
    SDL_Event e;
    // sdl_ is tested on every round, because handling an event can run app code that finishes the
    // host.
    while (sdl_ && SDL_PollEvent(&e)) {
        handleEvent(&e);
        if (e.type == SDL_QUIT) return;
    }
}

void Host::handleWindowEvent(int event) {
    switch (event) {
        // Without this mark present() would skip an otherwise unchanged window, and the uncovered
        // area would not be redrawn.
        case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SIZE_CHANGED: window_->setNeedsDisplay(); break;
        case SDL_WINDOWEVENT_MINIMIZED: case SDL_WINDOWEVENT_HIDDEN: setActive(false); break;
        case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_MAXIMIZED:
            setActive(true);
            window_->setNeedsDisplay();
            break;
        default: break;  // focus gained or lost: still active
    }
}

// The argument must point to an SDL_Event; the untyped pointer keeps SDL out of the header. sdl_
// must be set.
void Host::handleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    auto& loop = foundation::RunLoop::main();
    double now = loop.now();
    Sdl& s = *sdl_;
    auto toPoint = [&](int x, int y) { return Point{x * s.pointsPerPixel, y * s.pointsPerPixel}; };
    switch (e.type) {
        case SDL_QUIT:
            window_->cancelAllTouches();
            loop.stop();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The pan is tested first because Alt with the left button would also pass the plain
            // left-button test below.
            if (startsTwoFingerPan(e.button) && !s.mouse && s.panPair.empty()) {
                s.panPair = {std::make_shared<Touch>(s.nextId++, Point{}, now),
                             std::make_shared<Touch>(s.nextId++, Point{}, now)};
                // Both touches are created at the origin and get their real positions here, before
                // the window sees them.
                placePair(s.panPair, toPoint(e.button.x, e.button.y), now, TouchPhase::Began);
                window_->sendTouches(s.panPair);
            } else if (e.button.button == SDL_BUTTON_LEFT && !s.mouse) {
                s.mouse = std::make_shared<Touch>(s.nextId++, toPoint(e.button.x, e.button.y), now);
                // SDL counts quick successive clicks, so the second press of a double click
                // arrives with a tap count of 2.
                s.mouse->setTapCount(e.button.clicks);
                window_->sendTouches({s.mouse});
            }
            break;
        case SDL_MOUSEMOTION:
            if (!s.panPair.empty()) {
                placePair(s.panPair, toPoint(e.motion.x, e.motion.y), now, TouchPhase::Moved);
                window_->sendTouches(s.panPair);
            } else if (s.mouse) {
                s.mouse->moveTo(toPoint(e.motion.x, e.motion.y), now, TouchPhase::Moved);
                window_->sendTouches({s.mouse});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The pair does not record which button put it down, and Alt may be up again by now,
            // so either button lifts it.
            if (!s.panPair.empty() && (e.button.button == SDL_BUTTON_MIDDLE || e.button.button == SDL_BUTTON_LEFT)) {
                placePair(s.panPair, toPoint(e.button.x, e.button.y), now, TouchPhase::Ended);
                window_->sendTouches(s.panPair);
                s.panPair.clear();
            } else if (e.button.button == SDL_BUTTON_LEFT && s.mouse) {
                s.mouse->moveTo(toPoint(e.button.x, e.button.y), now, TouchPhase::Ended);
                window_->sendTouches({s.mouse});
                s.mouse.reset();
            }
            break;
        case SDL_MOUSEWHEEL: {
            SDL_Keymod mods = SDL_GetModState();
            bool pinch = mods & KMOD_CTRL, turn = mods & KMOD_SHIFT;
            // The wheel alone does nothing here. Ctrl and Shift held together pinch and turn at
            // once.
            if (!pinch && !turn) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            // Some platforms turn the wheel sideways while Shift is held, so the horizontal amount
            // is used when the vertical one is zero.
            double ticks = e.wheel.y != 0 ? e.wheel.y : e.wheel.x;
            if (s.wheelPair.empty()) {
                // Fixed at the first tick: later ticks of the same gesture keep this centre even
                // if the pointer moves.
                s.wheelCenter = toPoint(mx, my);
                // Close together, so both fingers land on a small view under
                // the pointer (a short caption); the scale is a ratio anyway.
                s.wheelSpread = 40;
                s.wheelAngle = 0;
                s.wheelPair = {std::make_shared<Touch>(s.nextId++, Point{}, now),
                               std::make_shared<Touch>(s.nextId++, Point{}, now)};
                place(s.wheelPair, s.wheelCenter, s.wheelSpread, s.wheelAngle, now, TouchPhase::Began);
                window_->sendTouches(s.wheelPair);
            }
            // A factor per tick keeps the spread positive, and a tick back undoes a tick forward:
            // two ticks up give 40 * 1.21 = 48.4 points.
            if (pinch) s.wheelSpread *= std::pow(1.1, ticks);
            // In radians, so a tick turns the pair by a little under 6 degrees.
            if (turn) s.wheelAngle += 0.1 * ticks;
            place(s.wheelPair, s.wheelCenter, s.wheelSpread, s.wheelAngle, now, TouchPhase::Moved);
            window_->sendTouches(s.wheelPair);
            // The fingers lift once the wheel rests.
            if (s.wheelEnd) s.wheelEnd->invalidate();
            // Each tick replaces the timer, so the lift comes 0.3 s after the last one. The
            // callback looks sdl_ up again instead of using s, since the window may be gone by
            // then.
            s.wheelEnd = loop.after(0.3, [this] {
                if (!sdl_ || sdl_->wheelPair.empty()) return;
                double t = foundation::RunLoop::main().now();
                // Ended where they already are, so that lifting adds no movement to the gesture.
                for (auto& f : sdl_->wheelPair) f->moveTo(f->windowLocation(), t, TouchPhase::Ended);
                window_->sendTouches(sdl_->wheelPair);
                sdl_->wheelPair.clear();
            });
            break;
        }
        case SDL_TEXTINPUT:
            // Ordinary characters come in here, after keyboard layout and input method; the
            // key-down case handles keys that yield no text event.
            window_->insertText(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: window_->deleteBackward(); break;
                case SDLK_RETURN: case SDLK_KP_ENTER: window_->insertText("\n"); break;
                case SDLK_F11: case SDLK_VOLUMEDOWN: media::AudioSession::sharedInstance().stepOutputVolume(-1); break;
                case SDLK_F12: case SDLK_VOLUMEUP: media::AudioSession::sharedInstance().stepOutputVolume(+1); break;
                default: break;
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window.event);
            break;
        default:
            break;
    }
}

}  // namespace ui
