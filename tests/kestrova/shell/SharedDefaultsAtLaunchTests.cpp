#include "kestrova/shell/SharedDefaultsAtLaunch.hpp"

#include "platform/backends/headless/HeadlessBackend.hpp"
#include "platform/runtime/foundation/defaults/AppGroup.hpp"
#include "platform/runtime/foundation/defaults/UserDefaults.hpp"
#include "tests/support/ScratchDirectory.hpp"
#include "tests/support/SuiteDamage.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kestrova {
namespace {

// A launch whose shared defaults cannot be opened ends with the file untouched: standard error says
// why and, for a person who started the application, so does an alert, naming the file and the cause
// and saying that nothing was changed. In a process of its own, whose suite is damaged before anything
// opens it.
TEST(SharedDefaultsAtLaunchTest, ADamagedSuiteEndsTheLaunchSayingWhyAndChangesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string said = "kestrova: cannot open the shared defaults: cannot open the defaults database \"[^\"]*\": file "
                             "is not a database\n";
    struct Case {
        bool alertsUser;
        std::string effects;
    };
    const Case cases[] = {
        {true, "effect: alert: critical \"Kestrova cannot start\" \"Cannot open the defaults database \"[^\"]*\": file is "
               "not a database.\n\nNothing was changed: the file stays as it is.\" buttons \\[Quit\\] -> dismissed\n"},
        {false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                const auto file = foundation::UserDefaults::databaseFile(foundation::AppGroup::identifier());
                std::filesystem::create_directories(file.parent_path());
                const std::string damaged = testsupport::damageSuite(file, testsupport::SuiteDamage::notADatabase);
                const bool opened = openSharedDefaultsAtLaunch(c.alertsUser);
                for (const auto& line : headless::HeadlessBackend::installed().effects().lines()) {
                    std::fprintf(stderr, "effect: %s\n", line.c_str());
                }
                const bool unchanged = testsupport::ScratchDirectory::read(file) == damaged;
                std::fprintf(stderr, "opened=%d unchanged=%d\n", opened, unchanged);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "^" + said + c.effects + "opened=0 unchanged=1\n$")
            << "alerts user: " << c.alertsUser;
    }
}

}  // namespace
}  // namespace kestrova
