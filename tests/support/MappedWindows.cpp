#include "tests/support/MappedWindows.hpp"

#include <X11/Xlib.h>
#include <poll.h>

#include <stdexcept>
#include <thread>

namespace testsupport {

struct MappedWindows::Connection {
    Display* display = nullptr;
};

MappedWindows::MappedWindows() : connection_(std::make_unique<Connection>()) {
    // The server resets when its last client leaves, as a program a test ran just did, and refuses
    // connections until it has: try again for a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((connection_->display = XOpenDisplay(nullptr)) == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (connection_->display == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    // The root's children are the top-level windows: their maps are reported to the root.
    XSelectInput(connection_->display, DefaultRootWindow(connection_->display), SubstructureNotifyMask);
    XSync(connection_->display, False);
}

MappedWindows::~MappedWindows() {
    XCloseDisplay(connection_->display);
}

bool MappedWindows::anyMapped() {
    Display* display = connection_->display;
    // A round trip: every event the server sent before it answers is queued after it.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            mapped_ = true;
            lastMapped_ = event.xmap.window;
        }
    }
    return mapped_;
}

bool MappedWindows::closeLastMapped() {
    if (!anyMapped()) {
        return false;
    }
    Display* display = connection_->display;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = lastMapped_;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, lastMapped_, False, NoEventMask, &message);
    XFlush(display);
    return true;
}

bool MappedWindows::waitForOne(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!anyMapped()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd events{ConnectionNumber(connection_->display), POLLIN, 0};
        poll(&events, 1, static_cast<int>(left.count()));
    }
    return true;
}

}  // namespace testsupport
