#include "tests/support/BlankPNG.hpp"

#include "tests/support/ContentCoding.hpp"

#include <zlib.h>

#include <string>
#include <string_view>

namespace testsupport {
namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data.
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

}  // namespace

std::vector<std::uint8_t> blankPNG(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // Depth 1, greyscale, deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {1, 0, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    // Each row: the filter type "none", then its bits, all zero.
    const std::string row(1 + (static_cast<std::size_t>(width) + 7) / 8, '\0');
    const std::string rows = encodedBody("deflate", row, height, {});
    appendChunk(png, "IDAT", std::vector<std::uint8_t>(rows.begin(), rows.end()));
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace testsupport
