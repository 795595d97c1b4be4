#include "platform/backends/desktop/DesktopBackend.hpp"
#include "platform/runtime/foundation/core/DevelopmentCertificate.hpp"
#include "kestrova/intents/IntentSchema.hpp"
#include "kestrova/networking/ServiceHosts.hpp"
#include "kestrova/shell/Kestrova.hpp"
#include "kestrova/shell/SharedDefaultsAtLaunch.hpp"

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

int main(int argc, char** argv) {
    // Activities handed over on the bus carry intents, which decode only by their class names.
    kestrova::registerIntentSchema();
    // A development server's certificate vouches for the service's hosts, and for the foreign site
    // on "www." that the local stand-in serves beside them, so that its pages and frames load as
    // another site's would; for nothing else.
    auto developmentHosts = kestrova::serviceHosts();
    developmentHosts.push_back("www." + std::string(kestrova::webHost()));
    foundation::DevelopmentCertificate::limitToHosts(std::move(developmentHosts));
    std::optional<std::string> noDisplay;
    try {
        desktop::installAll(desktop::ApplicationIdentity{kestrova::Kestrova::applicationIdentifier(), "kestrova"});
    } catch (const std::exception& error) {
        noDisplay = error.what();
    }
    // A suite that cannot be opened is said before anything else, in an alert too when there is a
    // display to show one on and a person who started the application: not when it was started
    // windowless for its actions.
    const bool startedForActions = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string_view(argument) == "--gapplication-service";
    });
    if (!kestrova::openSharedDefaultsAtLaunch(!noDisplay && !startedForActions)) {
        return 1;
    }
    if (noDisplay) {
        std::cerr << "kestrova: " << *noDisplay << '\n';
        return 1;
    }
    return kestrova::Kestrova::main(argc, argv);
}
