/*
 * Talks to an X server over its own connection, which is opened in the constructor and kept until
 * the destructor. A caller finds a window with windowOf, then hands it to answers or close, and
 * both send their message through sendProtocol. Ping replies arrive as events on the root window,
 * so the constructor must select them before the first ping goes out. Without a connection the
 * methods return 0 or false, or do nothing.
 */
#include "tests/devtools/TestWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

namespace walktest {

namespace {

Display* connection(void* display) { return static_cast<Display*>(display); }

bool takesPings(Display* d, Window w, Atom ping) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(d, w, &protocols, &count)) return false;
    bool takes = false;
    // The loop has no early return, so the list that Xlib allocated reaches XFree below.
    for (int i = 0; i < count; ++i) takes = takes || protocols[i] == ping;
    XFree(protocols);
    return takes;
}

// The window's _NET_WM_PID; -1 without one.
long processOf(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) != Success)
        return -1;
    // Xlib hands back format 32 items as longs, eight bytes each on 64-bit Linux, hence the read
    // through unsigned long.
    long pid = data && items == 1 && format == 32 ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : -1;
    if (data) XFree(data);
    return pid;
}

// Sends `window` the window-manager protocol message `protocol` with `stamp`.
void sendProtocol(Display* d, Window window, const char* protocol, long stamp) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, protocol, False));
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(d, window, False, NoEventMask, &event);
    // Without the flush the message could stay in Xlib's output buffer, as close reads no events
    // afterwards that would push it out.
    XFlush(d);
}

}  // namespace

TestWindowManager::TestWindowManager(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    display_ = d;
    // The answers are sent to the root window for its substructure.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
}

TestWindowManager::~TestWindowManager() {
    if (display_) XCloseDisplay(connection(display_));
}

unsigned long TestWindowManager::windowOf(pid_t pid) {
    if (!display_) return 0;
    Display* d = connection(display_);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    // Looks only at direct children of the root, lowest in the stack first, and stops at the first
    // match.
    for (unsigned i = 0; i < count && !found; ++i)
        if (processOf(d, children[i]) == pid && takesPings(d, children[i], ping)) found = children[i];
    if (children) XFree(children);
    return found;
}

void TestWindowManager::close(unsigned long window) {
    if (display_ && window) sendProtocol(connection(display_), window, "WM_DELETE_WINDOW", CurrentTime);
}

// Each call uses a new serial, so a late answer to an earlier ping is dropped and not taken for
// this one.
bool TestWindowManager::answers(unsigned long window, std::chrono::milliseconds limit) {
    if (!display_ || !window) return false;
    Display* d = connection(display_);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
    // The serial stands for the time stamp: the answer carries it back.
    const long serial = ++serial_;
    sendProtocol(d, window, "_NET_WM_PING", serial);
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Empties Xlib's own queue before polling, because poll sees only bytes still in the
        // socket. Events that don't match are discarded.
        while (XPending(d)) {
            XEvent answer;
            XNextEvent(d, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == static_cast<long>(ping) && answer.xclient.data.l[1] == serial)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Checked after the queue is drained, so even a limit of 0 looks once for an answer.
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        // Sleeps at most 100 ms at a time: a limit of 250 ms with no events gives waits of about
        // 100, 100 and 50.
        poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
}

}  // namespace walktest
