// Reads arbitrary bytes as the text of a URL, as the application reads one from
// a link handed to it, a restored window, a redirect's Location, an update
// feed or a query item, and checks what the URL types promise:
// - a URL parses exactly when its components do, and they rebuild its text
//   byte for byte, since every part is kept as written;
// - the accessors read any parsed URL, and appending a path component to one
//   always gives a URL;
// - query items read back as they were set, whatever bytes they hold, the
//   input among them, so a page wrapped in a link comes out unchanged;
// - each part set from decoded text reads back as that text.

#include "fuzz/support/FuzzFailure.hpp"
#include "platform/runtime/foundation/core/URL.hpp"
#include "platform/runtime/foundation/core/URLComponents.hpp"
#include "platform/runtime/foundation/core/URLQueryItem.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using foundation::URL;
using foundation::URLComponents;
using foundation::URLQueryItem;

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("url_fuzz", what, input);
    }
}

void checkParsing(std::string_view text) {
    const auto components = URLComponents::fromString(text);
    const auto url = URL::fromString(text);
    check(url.has_value() == (components.has_value() && !text.empty()),
          "URL and URLComponents disagree on whether the text is a URL");
    if (!components) {
        return;
    }
    check(components->string() == std::string(text), "the components do not rebuild the text they were read from");
    if (!url) {
        return;
    }
    check(url->absoluteString() == text, "the URL does not keep its text");
    check(URLComponents(*url) == *components, "the URL's components differ from the text's");
    // Each accessor reads every URL; a throw or a crash here is the finding.
    static_cast<void>(url->scheme());
    static_cast<void>(url->user());
    static_cast<void>(url->password());
    static_cast<void>(url->host());
    static_cast<void>(url->port());
    static_cast<void>(url->path());
    static_cast<void>(url->query());
    static_cast<void>(url->fragment());
    static_cast<void>(url->isFileURL());
    static_cast<void>(url->appendingPathComponent("entries/1"));
}

// The one list that cannot come back is a single item with neither name nor
// value: it is written as an empty query, which holds no items.
bool survivesAsQuery(const std::vector<URLQueryItem>& items) {
    return !(items.size() == 1 && items.front().name.empty() && !items.front().value);
}

void checkQueryItems(const std::vector<URLQueryItem>& items) {
    URLComponents components = *URLComponents::fromString("kestrova:///open");
    components.setQueryItems(items);
    const auto text = components.string();
    check(text.has_value(), "query items make no URL");
    const auto readBack = URLComponents::fromString(*text);
    check(readBack.has_value(), "the text made of query items does not parse");
    if (survivesAsQuery(items)) {
        check(readBack->queryItems() == items, "query items do not read back as they were set");
    }
}

void checkQueryItemsOf(std::string_view text) {
    const auto components = URLComponents::fromString(text);
    if (!components) {
        return;
    }
    if (const auto items = components->queryItems()) {
        checkQueryItems(*items);
    }
}

// The input as the decoded value of each part of a URL that otherwise holds
// every part: when the parts still make a URL, the part reads back as the input.
void checkDecodedParts(const std::string& text) {
    struct Part {
        const char* name;
        std::function<void(URLComponents&)> set;
        std::function<std::optional<std::string>(const URLComponents&)> get;
    };
    const std::vector<Part> parts = {
        {"user", [&](URLComponents& c) { c.setUser(text); }, [](const URLComponents& c) { return c.user(); }},
        {"password", [&](URLComponents& c) { c.setPassword(text); },
         [](const URLComponents& c) { return c.password(); }},
        {"host", [&](URLComponents& c) { c.setHost(text); }, [](const URLComponents& c) { return c.host(); }},
        {"path", [&](URLComponents& c) { c.setPath(text); },
         [](const URLComponents& c) { return std::optional(c.path()); }},
        {"query", [&](URLComponents& c) { c.setQuery(text); }, [](const URLComponents& c) { return c.query(); }},
        {"fragment", [&](URLComponents& c) { c.setFragment(text); },
         [](const URLComponents& c) { return c.fragment(); }},
    };
    for (const auto& part : parts) {
        URLComponents components = *URLComponents::fromString("https://ann:secret@kestrova.example:8443/a?b=c#d");
        part.set(components);
        check(part.get(components) == text, std::string(part.name) + " set from text does not read back as it");
        const auto written = components.string();
        if (!written) {
            continue;
        }
        const auto readBack = URLComponents::fromString(*written);
        check(readBack.has_value(), std::string("the URL written with the ") + part.name + " does not parse");
        check(part.get(*readBack) == text, std::string(part.name) + " does not survive the URL's text");
    }
}

void checkAppendedComponent(const std::string& text) {
    const URL base = *URL::fromString("https://kestrova.example/ann?tab=1");
    const URL appended = base.appendingPathComponent(text);
    std::string expected = "/ann/" + text.substr(std::min(text.find_first_not_of('/'), text.size()));
    if (expected.ends_with('/')) {
        expected.pop_back();
    }
    check(appended.path() == expected, "an appended path component does not read back as the path's end");
    check(appended.query() == base.query(), "appending a path component changes the query");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), size);
    const std::string text(input);
    checkParsing(input);
    checkQueryItemsOf(input);
    checkQueryItems({{"url", text}});
    checkQueryItems({{text, std::nullopt}, {"journalId", "7"}, {text, text}});
    checkDecodedParts(text);
    checkAppendedComponent(text);
    return 0;
}
