// Reads arbitrary bytes as a widget extension reads a request line from its host (the JSON after
// the marker). Besides never crashing: a text is either refused with the protocol's error (a
// std::exception saying what is wrong), or read into a request that is written as one marked line,
// which reads back to a request written to the very same line.

#include "fuzz/support/FuzzFailure.hpp"
#include "kestrova/intents/IntentSchema.hpp"
#include "platform/kits/intents/ExtensionMessage.hpp"
#include "platform/kits/widgetkit/WidgetProtocol.hpp"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("widget_request_fuzz", what, input);
    }
}

// The JSON of a line the other side reads: the marker, no line break inside, one at the end.
std::string_view lineJSON(const std::string& line) {
    check(line.size() >= 2 && line.front() == intents::ExtensionMessage::marker && line.back() == '\n' &&
              line.find('\n') == line.size() - 1,
          "a request is written as something other than one marked line");
    return std::string_view(line).substr(1, line.size() - 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrova::registerIntentSchema();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), size);
    widgetkit::protocol::Request request;
    try {
        request = widgetkit::protocol::Request::parse(input);
    } catch (const std::exception&) {
        return 0;
    } catch (...) {
        check(false, "a request was refused with something other than an exception saying why");
    }
    std::string written;
    try {
        written = request.line();
    } catch (const std::exception&) {
        check(false, "a request that was read cannot be written");
    }
    try {
        check(widgetkit::protocol::Request::parse(lineJSON(written)).line() == written,
              "what was written reads back as another request");
    } catch (const std::exception&) {
        check(false, "what was written is refused");
    }
    return 0;
}
