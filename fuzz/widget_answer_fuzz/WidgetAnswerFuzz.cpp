// Reads arbitrary bytes as the widget host reads an answer line of its extension (the JSON after
// the marker): widgets, an entry or a timeline with their pictures, or an error. Besides never
// crashing: a text is either refused with the protocol's error (a std::exception saying what is
// wrong), or read into an answer that is written as one marked line, which reads back to an answer
// with the same pictures, written to the very same line.

#include "fuzz/support/FuzzFailure.hpp"
#include "platform/kits/intents/ExtensionMessage.hpp"
#include "platform/kits/widgetkit/WidgetProtocol.hpp"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using widgetkit::protocol::Answer;

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("widget_answer_fuzz", what, input);
    }
}

std::string_view lineJSON(const std::string& line) {
    check(line.size() >= 2 && line.front() == intents::ExtensionMessage::marker && line.back() == '\n' &&
              line.find('\n') == line.size() - 1,
          "an answer is written as something other than one marked line");
    return std::string_view(line).substr(1, line.size() - 2);
}

// Every picture of the answer, in order.
std::vector<std::vector<std::uint8_t>> pictures(const Answer& answer) {
    std::vector<std::vector<std::uint8_t>> all;
    if (answer.entry) {
        all.push_back(answer.entry->png);
    }
    if (answer.timeline) {
        for (const auto& entry : answer.timeline->entries) {
            all.push_back(entry.png);
        }
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), size);
    Answer answer;
    try {
        answer = Answer::parse(input);
    } catch (const std::exception&) {
        return 0;
    } catch (...) {
        check(false, "an answer was refused with something other than an exception saying why");
    }
    std::string written;
    try {
        written = answer.line();
    } catch (const std::exception&) {
        check(false, "an answer that was read cannot be written");
    }
    try {
        const auto reread = Answer::parse(lineJSON(written));
        check(pictures(reread) == pictures(answer), "the pictures read back as other pictures");
        check(reread.line() == written, "what was written reads back as another answer");
    } catch (const std::exception&) {
        check(false, "what was written is refused");
    }
    return 0;
}
