#include "platform/kits/intents/LineBuffer.hpp"

namespace intents {

void LineBuffer::append(std::string_view bytes) {
    // Only the unfinished line is left when more is read: moving it to the front copies each byte
    // at most once per line.
    if (start_ > 0) {
        bytes_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    bytes_.append(bytes);
}

std::optional<LineBuffer::Line> LineBuffer::next() {
    for (;;) {
        const auto end = bytes_.find('\n', scanned_);
        if (end == std::string::npos) {
            scanned_ = bytes_.size();
            if (dropping_) {
                drop();
                return std::nullopt;
            }
            if (scanned_ - start_ > longest_) {
                drop();
                dropping_ = true;
                return Line{{}, true};
            }
            return std::nullopt;
        }
        const std::size_t begin = start_;
        start_ = scanned_ = end + 1;
        if (dropping_) {
            // The overlong line's end: the next line is whole again.
            dropping_ = false;
            continue;
        }
        if (end - begin > longest_) {
            return Line{{}, true};
        }
        return Line{bytes_.substr(begin, end - begin), false};
    }
}

std::string LineBuffer::takeRest() {
    std::string rest = dropping_ ? std::string() : bytes_.substr(start_);
    drop();
    dropping_ = false;
    return rest;
}

std::string LineBuffer::longestText() const {
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    if (longest_ % mebibyte == 0) {
        return std::to_string(longest_ / mebibyte) + " MiB";
    }
    return std::to_string(longest_) + " bytes";
}

void LineBuffer::drop() {
    // Released, not only cleared: an overlong line's room is not kept.
    bytes_ = std::string();
    start_ = scanned_ = 0;
}

}  // namespace intents
