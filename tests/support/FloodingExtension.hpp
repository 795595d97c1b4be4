#pragma once

#include "tests/support/ScratchDirectory.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fake extension (FloodingExtensionProgram.cpp) that reads its host's first request and then
// floods the host, keeping count of the bytes it has written.
class FloodingExtension {
public:
    enum class Flood {
        // A line of `bytes` bytes that never ends; then it waits to be stopped.
        endlessLine,
        // One answer line longer than `bytes`, which the host's protocol reads.
        longAnswer,
        // `bytes` bytes, one every 100 ms, none a line break, then a whole answer: an error to
        // request 1.
        trickle,
    };

    // Room for what the channel's socket buffers hold besides the host's one read: a host that keeps
    // its cap leaves at most the cap and this much written.
    static constexpr std::size_t channelBuffers = std::size_t{4} << 20;

    FloodingExtension(Flood flood, std::size_t bytes);

    [[nodiscard]] std::vector<std::string> command() const;
    // A script that runs the command, for a tool that takes the extension as one path.
    [[nodiscard]] std::filesystem::path script() const;
    // The bytes it has written so far: what its host read, and what waits in the channel's buffers.
    [[nodiscard]] std::size_t written() const;

private:
    ScratchDirectory scratch_;
    std::vector<std::string> command_;
};

}  // namespace testsupport
