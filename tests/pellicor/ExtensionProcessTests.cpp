// The widget extension's process as the widget host runs it.

#include "platform/kits/intents/Intent.hpp"
#include "platform/kits/widgetkit/WidgetExtensionHost.hpp"
#include "platform/kits/widgetkit/WidgetProtocol.hpp"
#include "kestrova/intents/IntentSchema.hpp"
#include "kestrova/intents/SelectJournalIntent.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pellicor {
namespace {

// A request longer than a message may be is refused, its bytes dropped as they come, and the
// requests after it are read as ever.
TEST(WidgetExtensionProcessTest, RefusesARequestOverTheCapAndReadsOn) {
    kestrova::registerIntentSchema();
    auto configuration = std::make_shared<kestrova::SelectJournalIntent>();
    configuration->setParameterValue("notes",
                                     intents::ParameterValue(std::string(widgetkit::protocol::longestLine, 'n')));
    widgetkit::WidgetExtensionHost host({KESTROVA_PELLICOR_PROGRAM}, nullptr);
    try {
        (void)host.placeholder({.kind = "JournalWidget",
                                .family = widgetkit::WidgetFamily::systemSmall,
                                .scale = 1,
                                .isPreview = false,
                                .configuration = configuration});
        ADD_FAILURE() << "answered";
    } catch (const widgetkit::WidgetExtensionError& error) {
        EXPECT_STREQ(error.what(),
                     "the widget extension refused the placeholder of JournalWidget: the request is longer than the "
                     "32 MiB a message may have");
    }
    EXPECT_FALSE(host.widgets().empty());
    EXPECT_EQ(host.finish(), 0) << "the extension did not end of itself";
}

// The scale comes from another process: one whose picture no screen shows is refused before a
// pixel is allocated, and the extension goes on answering.
TEST(WidgetExtensionProcessTest, RefusesAScaleWhosePictureIsLargerThanAnyScreen) {
    kestrova::registerIntentSchema();
    widgetkit::WidgetExtensionHost host({KESTROVA_PELLICOR_PROGRAM}, nullptr);
    for (const double scale : {1e6, 64.0, -1.0, 0.0}) {
        SCOPED_TRACE(scale);
        EXPECT_THROW((void)host.placeholder({.kind = "DailyWidget",
                                             .family = widgetkit::WidgetFamily::systemLarge,
                                             .scale = scale,
                                             .isPreview = false,
                                             .configuration = nullptr}),
                     widgetkit::WidgetExtensionError);
    }
    const auto drawn = host.placeholder({.kind = "DailyWidget",
                                         .family = widgetkit::WidgetFamily::systemLarge,
                                         .scale = 2,
                                         .isPreview = false,
                                         .configuration = nullptr});
    EXPECT_FALSE(drawn.png.empty());
    EXPECT_EQ(host.finish(), 0) << "the extension did not end of itself";
}

}  // namespace
}  // namespace pellicor
