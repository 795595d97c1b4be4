#pragma once

#include "platform/kits/webkit/FrameInfo.hpp"
#include "platform/runtime/foundation/core/URL.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace webkit {

// What a page posted with window.webkit.messageHandlers.NAME.postMessage(body).
struct ScriptMessage {
    std::string name;
    // The body as JSON text.
    std::string body;
    // The frame whose script posted it: any frame of the page, an inner frame of another site's
    // included.
    FrameInfo frameInfo;
    // The address of that frame's document when it posted; none for a document without one.
    std::optional<foundation::URL> frameURL;
    // The page of the web view during which it arrived: the number grows with each document that the
    // main frame shows, so that a handler tells one page's messages from the next one's.
    std::uint64_t pageNumber = 0;
};

}  // namespace webkit
