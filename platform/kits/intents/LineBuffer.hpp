#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace intents {

// Bytes read from a stream, cut into lines as they come. Each byte is searched for a line break
// once, however the reads split the lines, and no line longer than the cap is kept: an overlong
// line is reported as soon as it passes the cap, and the rest of it is dropped as it arrives, so
// that the buffer never holds more than the cap and one read.
class LineBuffer {
public:
    explicit LineBuffer(std::size_t longest) : longest_(longest) {}

    struct Line {
        // Without its line break; empty for an overlong line.
        std::string text;
        bool overlong = false;
    };

    void append(std::string_view bytes);
    // The next whole line, or the report of an overlong one; none until more bytes come.
    [[nodiscard]] std::optional<Line> next();
    // The last line, which has no line break (empty while an overlong line is being dropped), and
    // empties the buffer.
    [[nodiscard]] std::string takeRest();

    // The cap as people read it, e.g. "64 MiB".
    [[nodiscard]] std::string longestText() const;

private:
    void drop();

    std::size_t longest_;
    std::string bytes_;
    // Where the next line starts; what comes before it has been taken.
    std::size_t start_ = 0;
    // No line break lies between start_ and here.
    std::size_t scanned_ = 0;
    // Inside an overlong line that was already reported.
    bool dropping_ = false;
};

}  // namespace intents
