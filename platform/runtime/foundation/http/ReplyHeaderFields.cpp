#include "platform/runtime/foundation/http/ReplyHeaderFields.hpp"

#include <new>

namespace foundation {
namespace {

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

bool ReplyHeaderFields::receive(std::string_view line) noexcept {
    line = withoutLineEnd(line);
    try {
        const bool folded = line.starts_with(' ') || line.starts_with('\t');
        if (folded && !foldedInto_.empty()) {
            // A value that was all on the following lines starts there, without the space.
            const auto more = HTTPHeaderFields::withoutOptionalWhitespace(line);
            const bool joins = !more.empty() && !fields_.existingValue(foldedInto_)->empty();
            fields_.append(foldedInto_, more, joins ? " " : "");
            return true;
        }
        foldedInto_.clear();
        if (line.starts_with("HTTP/")) {
            fields_ = HTTPHeaderFields();
        } else if (const auto colon = line.find(':'); !folded && colon != std::string_view::npos && colon > 0) {
            const auto value = HTTPHeaderFields::withoutOptionalWhitespace(line.substr(colon + 1));
            fields_.append(line.substr(0, colon), value, ", ");
            foldedInto_ = line.substr(0, colon);
            if (fields_.fields().size() > maximumFields) {
                exceeded_ = true;
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ReplyHeaderFields::endsFields(std::string_view line) noexcept {
    return withoutLineEnd(line).empty();
}

}  // namespace foundation
