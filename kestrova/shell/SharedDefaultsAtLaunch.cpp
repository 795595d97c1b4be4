#include "kestrova/shell/SharedDefaultsAtLaunch.hpp"

#include "kestrova/model/SharedDefaults.hpp"
#include "platform/kits/appkit/Alert.hpp"
#include "platform/runtime/foundation/defaults/UserDefaultsError.hpp"

#include <cctype>
#include <string>

namespace kestrova {

bool openSharedDefaultsAtLaunch(bool alertsUser) {
    try {
        static_cast<void>(openSharedDefaults());
        return true;
    } catch (const foundation::UserDefaultsError& error) {
        reportUnopenedSharedDefaults(error);
        if (alertsUser) {
            // The error names the file and the cause: "cannot open the defaults database "…": …".
            std::string reason = error.what();
            if (!reason.empty()) {
                reason.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
            }
            appkit::Alert alert;
            alert.alertStyle = appkit::AlertStyle::critical;
            alert.messageText = "Kestrova cannot start";
            alert.informativeText = reason + ".\n\nNothing was changed: the file stays as it is.";
            alert.addButton("Quit");
            static_cast<void>(alert.runModal());
        }
        return false;
    }
}

}  // namespace kestrova
