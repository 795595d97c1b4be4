// The command line as a user runs it.

#include "tests/support/FloodingExtension.hpp"
#include "tests/support/ScratchDirectory.hpp"
#include "tests/support/Subprocess.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using testsupport::Subprocess;

Subprocess::Outcome widgethost(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KESTROVA_WIDGETHOST_TOOL);
    return Subprocess::run(arguments);
}

TEST(WidgetHostProcessTest, ExitsWithTwoOnABadCommandLineAndZeroForHelp) {
    const auto bad = widgethost({"render", "DailyWidget", "--family", "systemSmall"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.errors, HasSubstr("widgethost: render needs --family and --out\n"));
    EXPECT_THAT(bad.errors, HasSubstr("usage: widgethost render KIND"));
    EXPECT_EQ(bad.output, "");

    const auto help = widgethost({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr("usage: widgethost render KIND"));
    EXPECT_EQ(help.errors, "");
}

TEST(WidgetHostProcessTest, AnExtensionThatCannotBeStartedFailsWithTheReasonAndWritesNothing) {
    const testsupport::ScratchDirectory scratch;
    const auto out = scratch / "x.png";
    const auto run = widgethost({"render", "DailyWidget", "--family", "systemMedium", "--out", out.string(),
                                 "--extension", (scratch / "no-extension").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errors, HasSubstr("widgethost: "));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "no picture and no temporary file";
}

// The cap, not the bound of a timeline (90 s), ends these floods: the tool fails at once, naming
// the cap, having read no more than the cap and one read of what came, and writes no picture.
TEST(WidgetHostProcessTest, AnExtensionThatFloodsItsChannelFailsNamingTheCap) {
    using Flood = testsupport::FloodingExtension::Flood;
    constexpr std::size_t cap = std::size_t{32} << 20;
    const std::vector<std::pair<Flood, std::size_t>> floods = {{Flood::endlessLine, 2 * cap},
                                                               {Flood::longAnswer, cap + (std::size_t{1} << 20)}};
    for (const auto& [flood, bytes] : floods) {
        SCOPED_TRACE(bytes);
        const testsupport::ScratchDirectory scratch;
        const testsupport::FloodingExtension extension(flood, bytes);
        const auto run = widgethost({"render", "DailyWidget", "--family", "systemLarge", "--out",
                                     (scratch / "x.png").string(), "--extension", extension.script().string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors,
                  "widgethost: the widget extension wrote a line longer than the 32 MiB a message may have while "
                  "answering the timeline of DailyWidget and was stopped\n");
        EXPECT_LE(extension.written(), cap + testsupport::FloodingExtension::channelBuffers);
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
    }
}

}  // namespace
