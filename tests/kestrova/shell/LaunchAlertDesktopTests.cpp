// The dialog a launch shows when the shared defaults cannot be opened, as GTK shows it on a virtual X
// server (ctest runs this under Xvfb): found among the toplevel windows, read, and answered.
#include "kestrova/shell/SharedDefaultsAtLaunch.hpp"
#include "platform/backends/desktop/DesktopPanelService.hpp"
#include "platform/runtime/base/Installable.hpp"
#include "platform/runtime/foundation/defaults/AppGroup.hpp"
#include "platform/runtime/foundation/defaults/UserDefaults.hpp"
#include "tests/support/CapturedOutput.hpp"
#include "tests/support/GtkWidgetSearch.hpp"
#include "tests/support/ScopedEnvironment.hpp"
#include "tests/support/ScratchDirectory.hpp"
#include "tests/support/SuiteDamage.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using testsupport::ScratchDirectory;

// What the dialog showed when it was answered.
struct Shown {
    std::vector<std::string> texts;
    bool answered = false;
};

// Answers the alert dialog once it is on the screen with its one button, noting its texts first.
gboolean answerTheDialog(gpointer data) {
    auto& shown = *static_cast<Shown*>(data);
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
            dialog = GTK_WIDGET(item->data);
        }
    }
    g_list_free(toplevels);
    if (dialog == nullptr) {
        return G_SOURCE_CONTINUE;
    }
    for (GtkWidget* label : testsupport::widgetsMatching(dialog, [](GtkWidget* widget) {
             return GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget);
         })) {
        shown.texts.emplace_back(gtk_label_get_text(GTK_LABEL(label)));
    }
    if (GtkWidget* quit = testsupport::buttonLabelled(dialog, "Quit")) {
        shown.answered = true;
        gtk_button_clicked(GTK_BUTTON(quit));
    }
    return G_SOURCE_REMOVE;
}

TEST(LaunchAlertDesktopTest, ADamagedSuiteIsShownInADialogNamingTheFileAndTheCauseAndNothingChanges) {
    const ScratchDirectory scratch;
    testsupport::ScopedEnvironment environment;
    environment.set("KESTROVA_APP_GROUP_DIR", scratch.path().string());
    const auto file = foundation::UserDefaults::databaseFile(foundation::AppGroup::identifier());
    const std::string damaged = testsupport::damageSuite(file, testsupport::SuiteDamage::notADatabase);
    const std::string reason = "cannot open the defaults database \"" + file.string() + "\": file is not a database";

    Shown shown;
    const guint watch = g_timeout_add(20, answerTheDialog, &shown);
    const testsupport::CapturedOutput errors(STDERR_FILENO);
    EXPECT_FALSE(kestrova::openSharedDefaultsAtLaunch(true));
    if (!shown.answered) {
        g_source_remove(watch);
    }
    EXPECT_TRUE(shown.answered);
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"Kestrova cannot start",
                                                     "C" + reason.substr(1) + ".\n\nNothing was changed: the file stays as it is.",
                                                     "Quit"}));
    EXPECT_EQ(errors.text(), "kestrova: cannot open the shared defaults: " + reason + "\n");
    EXPECT_EQ(ScratchDirectory::read(file), damaged);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        std::cerr << "cannot open the display\n";
        return 1;
    }
    base::installNew<desktop::DesktopPanelService>();
    return RUN_ALL_TESTS();
}
