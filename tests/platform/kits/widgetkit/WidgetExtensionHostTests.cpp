// The widget host's side of a widget extension, with fake extensions that flood it.

#include "platform/kits/widgetkit/WidgetExtensionHost.hpp"
#include "platform/kits/widgetkit/WidgetProtocol.hpp"
#include "tests/support/FloodingExtension.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

namespace widgetkit {
namespace {

using ::testing::HasSubstr;

// Each ends within its bound with an error that says why, and the host reads no more than the cap
// and one read of what comes.
TEST(WidgetExtensionHostTest, StopsAnExtensionThatFloodsItsChannel) {
    using Flood = testsupport::FloodingExtension::Flood;
    constexpr std::size_t cap = protocol::longestLine;
    const std::string overlong =
        "the widget extension wrote a line longer than the 32 MiB a message may have while answering the "
        "placeholder of DailyWidget and was stopped";
    struct Case {
        std::string label;
        Flood flood;
        std::size_t bytes;
        // The cap ends the floods long before a bound that only a host that misses it reaches.
        std::chrono::milliseconds bound;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"an endless line", Flood::endlessLine, 2 * cap, std::chrono::seconds(60), overlong},
        {"one answer line over the cap", Flood::longAnswer, cap + (std::size_t{1} << 20), std::chrono::seconds(60),
         overlong},
        // The late answer comes three seconds after the request, long past the bound.
        {"a trickle that ends no line within the bound", Flood::trickle, 30, std::chrono::milliseconds(300),
         "did not answer the placeholder of DailyWidget within 300 ms and was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const testsupport::FloodingExtension extension(c.flood, c.bytes);
        WidgetExtensionHost host(extension.command(), nullptr, {.immediate = c.bound, .timeline = c.bound});
        try {
            (void)host.placeholder({.kind = "DailyWidget",
                                    .family = WidgetFamily::systemSmall,
                                    .scale = 2,
                                    .isPreview = false,
                                    .configuration = {}});
            ADD_FAILURE() << "answered";
        } catch (const WidgetExtensionError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.error));
        }
        EXPECT_EQ(host.finish(), 128 + SIGKILL) << "the extension was not stopped";
        EXPECT_LE(extension.written(), cap + testsupport::FloodingExtension::channelBuffers);
    }
}

}  // namespace
}  // namespace widgetkit
