#pragma once

#include "platform/kits/webkit/ScriptMessageHandler.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The one handler that a window's web view registers under every name of registeredNames(). Only a
// message's name and its sender count; its body is never read. One per web view: it remembers the
// page whose refused messages it has already reported.
class ScriptMessageBridge final : public webkit::ScriptMessageHandler {
public:
    // The raw values of every JSMethod, in their order.
    static std::vector<std::string> registeredNames();

    // Whether the message's sender may drive the application: only the main frame showing a page of
    // the service's origin may. An inner frame (an advert, another site's embed, even one of the
    // service's own pages) and a main frame that went elsewhere may not.
    static bool acceptsSender(const webkit::ScriptMessage& message);

    // On the main thread. A message from a sender that acceptsSender() refuses does nothing; the first
    // one of each page is reported on standard error, so that a flood of them says one line. Otherwise
    // a known name starts a main-actor task that performs its action, and any other name prints
    // "Unkown JSMethod: " and the name, and nothing else happens.
    void didReceiveScriptMessage(const webkit::ScriptMessage& message) override;

private:
    std::optional<std::uint64_t> pageOfReportedRefusal_;
};

}  // namespace kestrova
