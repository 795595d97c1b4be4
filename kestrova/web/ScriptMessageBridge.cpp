#include "kestrova/web/ScriptMessageBridge.hpp"

#include "platform/runtime/concurrency/MainActor.hpp"
#include "platform/runtime/concurrency/Spawn.hpp"
#include "kestrova/networking/ServiceHosts.hpp"
#include "kestrova/web/JSMethod.hpp"

#include <cstdio>

namespace kestrova {
namespace {

concurrency::Task<void> perform(JSMethod method) {
    method.handle();
    co_return;
}

void reportRefusal(const webkit::ScriptMessage& message) {
    const std::string line = "kestrova: ignored the script message \"" + message.name + "\" from " +
                             (message.frameInfo.isMainFrame ? "the main frame" : "an inner frame") + " at " +
                             (message.frameURL ? message.frameURL->absoluteString() : "no address") +
                             ": only the service's own page may send them; more from this page are ignored "
                             "without a word\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::vector<std::string> ScriptMessageBridge::registeredNames() {
    std::vector<std::string> names;
    for (const auto method : JSMethod::allCases()) {
        names.emplace_back(method.rawValue());
    }
    return names;
}

bool ScriptMessageBridge::acceptsSender(const webkit::ScriptMessage& message) {
    return message.frameInfo.isMainFrame && message.frameURL && isServiceOrigin(*message.frameURL);
}

void ScriptMessageBridge::didReceiveScriptMessage(const webkit::ScriptMessage& message) {
    if (!acceptsSender(message)) {
        if (pageOfReportedRefusal_ != message.pageNumber) {
            pageOfReportedRefusal_ = message.pageNumber;
            reportRefusal(message);
        }
        return;
    }
    const auto method = JSMethod::fromRawValue(message.name);
    if (!method) {
        // The text is the application's own, spelling included.
        const std::string line = "Unkown JSMethod: " + message.name + "\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        return;
    }
    static_cast<void>(concurrency::spawn(concurrency::MainActor::shared(), perform(*method)));
}

}  // namespace kestrova
