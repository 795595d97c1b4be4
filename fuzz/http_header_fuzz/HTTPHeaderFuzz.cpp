// Hands arbitrary bytes, line by line, to the URL session's reader of a
// reply's header lines, as curl's header callback does, and makes the
// response of the fields it read. Besides never crashing:
// - a status line opens a new reply, with no fields yet;
// - a field line's value, without the white space around it, is what its
//   name looks up, in any case of the name: the value alone the first time,
//   else joined after ", " to those before; the first spelling of the name
//   stays, and no two fields share a name;
// - a line that starts with white space goes on the value of the field above
//   it after one space (or makes it, when that was empty), and is never a
//   field of its own; any other line changes nothing;
// - only the empty line ends the fields;
// - a reply of more fields than the reader takes is refused, and only such;
// - the fields take no more room than the lines and their separators, and
//   the response reads its media type and length from them.

#include "fuzz/support/FuzzFailure.hpp"
#include "platform/runtime/foundation/http/HTTPURLResponse.hpp"
#include "platform/runtime/foundation/http/ReplyHeaderFields.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

// curl ends a transfer whose header lines take more than this; no reply the reader sees is longer.
constexpr std::size_t largestHeader = 300 * 1024;
constexpr std::size_t mostFields = foundation::ReplyHeaderFields::maximumFields;

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("http_header_fuzz", what, input);
    }
}

std::string inCase(std::string_view text, bool upper) {
    std::string changed(text);
    for (char& c : changed) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return changed;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The value looked up under the name as given, in lower case and in upper case, which must agree.
std::optional<std::string> lookUp(const foundation::HTTPHeaderFields& fields, std::string_view name) {
    auto value = fields.value(name);
    check(fields.value(inCase(name, false)) == value && fields.value(inCase(name, true)) == value,
          "a field's value depends on the case of its name");
    return value;
}

// How the name of the field there under the name is spelt.
std::string spellingOf(const foundation::HTTPHeaderFields& fields, std::string_view name) {
    const auto field = std::ranges::find_if(
        fields.fields(), [&](const auto& each) { return inCase(each.first, false) == inCase(name, false); });
    check(field != fields.fields().end(), "a field that looks up is not among the fields");
    return field->first;
}

// What the response reads from the fields it was made with.
void checkResponse(foundation::HTTPHeaderFields fields) {
    const auto contentType = fields.value("content-type");
    const auto contentLength = fields.value("CONTENT-LENGTH");
    const foundation::HTTPURLResponse response(*foundation::URL::fromString("https://api.kestrova.example/"), 200,
                                               fields);
    for (const auto& [name, value] : response.allHeaderFields().fields()) {
        check(response.value(inCase(name, true)) == value, "the response looks up another value");
    }
    std::optional<std::string> mimeType;
    if (contentType) {
        const auto type = trimmed(std::string_view(*contentType).substr(0, contentType->find(';')));
        if (!type.empty()) {
            mimeType = inCase(type, false);
        }
    }
    check(response.mimeType() == mimeType, "the response's media type is not the Content-Type field's");
    std::int64_t length = foundation::URLResponse::unknownLength;
    if (contentLength) {
        const auto text = trimmed(*contentLength);
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && number >= 0) {
            length = number;
        }
    }
    check(response.expectedContentLength() == length, "the response's length is not the Content-Length field's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), std::min(size, largestHeader));
    foundation::ReplyHeaderFields reader;
    // The name of the field the line before gave or went on, which a folded line goes on.
    std::optional<std::string> above;
    std::size_t lines = 0;
    for (std::string_view rest = input; !rest.empty(); ++lines) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        std::string_view text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.remove_suffix(1);
        }
        check(foundation::ReplyHeaderFields::endsFields(line) == text.empty(),
              "the end of the fields is not the empty line");

        const bool folded = text.starts_with(' ') || text.starts_with('\t');
        const auto colon = text.find(':');
        const bool field = !folded && colon != std::string_view::npos && colon > 0;
        const bool continues = folded && above;
        const std::string_view name = field ? text.substr(0, colon) : continues ? std::string_view(*above) : "";
        const std::size_t count = reader.fields().fields().size();
        const auto before = field || continues ? lookUp(reader.fields(), name) : std::nullopt;
        const auto spelling = before ? spellingOf(reader.fields(), name) : std::string();

        if (!reader.receive(line)) {
            // The transfer ends there.
            check(reader.exceededLimit() && reader.fields().fields().size() > mostFields,
                  "a header line is refused, though the reply has no more fields than it may");
            return 0;
        }
        check(reader.fields().fields().size() <= mostFields,
              "a reply has more fields than it may");
        const auto& fields = reader.fields().fields();
        if (text.starts_with("HTTP/")) {
            check(fields.empty(), "a status line keeps the fields of the reply before");
            above.reset();
        } else if (field) {
            const auto value = std::string(trimmed(text.substr(colon + 1)));
            if (before) {
                check(lookUp(reader.fields(), name) == *before + ", " + value,
                      "a field given again is not joined to its value");
                check(fields.size() == count, "a field given again is added again");
                check(spellingOf(reader.fields(), name) == spelling,
                      "a field given again changes the spelling of its name");
            } else {
                check(fields.size() == count + 1 && fields.back().first == name && fields.back().second == value,
                      "a new field is not added as given");
            }
            above = std::string(name);
        } else if (continues) {
            const auto more = std::string(trimmed(text));
            const auto joined = before->empty() || more.empty() ? *before + more : *before + " " + more;
            check(lookUp(reader.fields(), name) == joined, "a folded line does not go on the value above it");
            check(fields.size() == count, "a folded line adds a field");
        } else {
            check(fields.size() == count, "a line that is no field adds one");
            above.reset();
        }
    }

    std::set<std::string> names;
    std::size_t room = 0;
    for (const auto& [name, value] : reader.fields().fields()) {
        check(!name.empty() && name.find(':') == std::string::npos && !name.starts_with(' ') &&
                  !name.starts_with('\t'),
              "a field has a name no field line gives");
        check(names.insert(inCase(name, false)).second, "two fields share a name");
        room += name.size() + value.size();
    }
    check(room <= input.size() + 2 * lines, "the fields take more room than their lines");
    checkResponse(reader.take());
    return 0;
}
