#include "platform/kits/intents/ExtensionChannel.hpp"

#include "platform/kits/intents/LineBuffer.hpp"

#include "platform/runtime/concurrency/MainActor.hpp"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>

namespace intents {

struct ExtensionChannel::State {
    explicit State(std::size_t longestLine) : lines(longestLine) {}

    GMainLoop* loop = nullptr;
    // The reader thread's while it runs.
    LineBuffer lines;
    std::mutex output;
    bool closed = false;  // guarded by output
};

ExtensionChannel::ExtensionChannel(std::size_t longestLine) : state_(std::make_unique<State>(longestLine)) {}

ExtensionChannel::~ExtensionChannel() = default;

void ExtensionChannel::run(Handlers handlers) {
    concurrency::MainActor::shared();
    state_->loop = g_main_loop_new(g_main_context_default(), FALSE);
    std::thread reader([&handlers, &lines = state_->lines] {
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            lines.append(std::string_view(buffer, static_cast<std::size_t>(count)));
            while (auto line = lines.next()) {
                if (line->overlong) {
                    concurrency::MainActor::shared().enqueue([&handlers] { handlers.overlong(); });
                    continue;
                }
                concurrency::MainActor::shared().enqueue(
                    [&handlers, text = std::move(line->text)]() mutable { handlers.received(std::move(text)); });
            }
        }
        concurrency::MainActor::shared().enqueue([&handlers] { handlers.ended(); });
    });
    g_main_loop_run(state_->loop);
    reader.join();
    g_main_loop_unref(state_->loop);
    state_->loop = nullptr;
}

void ExtensionChannel::quit() {
    g_main_loop_quit(state_->loop);
}

void ExtensionChannel::write(std::string_view line) {
    const std::lock_guard lock(state_->output);
    if (state_->closed) {
        return;
    }
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

std::string ExtensionChannel::longestLineText() const {
    return state_->lines.longestText();
}

void ExtensionChannel::closeOutput() {
    const std::lock_guard lock(state_->output);
    state_->closed = true;
}

}  // namespace intents
