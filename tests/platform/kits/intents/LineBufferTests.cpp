// Cutting what an extension's channel brings into lines, whatever the reads are.

#include "platform/kits/intents/LineBuffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace intents {
namespace {

// Each line as it comes out, an overlong one as "<overlong>", then "rest:" and the unfinished rest.
std::vector<std::string> cut(std::size_t longest, const std::vector<std::string>& reads) {
    LineBuffer lines(longest);
    std::vector<std::string> out;
    for (const auto& read : reads) {
        lines.append(read);
        while (const auto line = lines.next()) {
            out.push_back(line->overlong ? "<overlong>" : line->text);
        }
    }
    out.push_back("rest:" + lines.takeRest());
    return out;
}

TEST(LineBufferTest, CutsLinesAndRefusesThoseOverTheCap) {
    struct Case {
        std::string label;
        std::vector<std::string> reads;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"lines split across reads", {"ab", "c\nde", "\n\nf"}, {"abc", "de", "", "rest:f"}},
        {"a line of exactly the cap", {"12345678\n"}, {"12345678", "rest:"}},
        // Reported once, as soon as it passes the cap; the line after it is whole again.
        {"an overlong line in pieces", {"1234", "56789", "abc", "def\nok\n"}, {"<overlong>", "ok", "rest:"}},
        {"an overlong line in one read", {"123456789\nok\n"}, {"<overlong>", "ok", "rest:"}},
        {"an overlong line that never ends", {"123456789", "abc"}, {"<overlong>", "rest:"}},
        {"an overlong line cut right after the cap", {"123456789", "\nok"}, {"<overlong>", "rest:ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cut(8, c.reads), c.lines);
    }
}

// A buffer that looked for the line break from the start at every read would take some 10^11 steps.
TEST(LineBufferTest, LooksAtEachByteOnceWhateverTheReads) {
    constexpr std::size_t length = std::size_t{1} << 20;
    LineBuffer lines(length);
    for (std::size_t index = 0; index < length; ++index) {
        lines.append("x");
        ASSERT_FALSE(lines.next());
    }
    lines.append("\n");
    const auto line = lines.next();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text.size(), length);
}

}  // namespace
}  // namespace intents
