#include "platform/runtime/foundation/core/URL.hpp"
#include "platform/runtime/foundation/core/URLComponents.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace foundation {
namespace {

using std::nullopt;
using Items = std::vector<URLQueryItem>;

URLComponents parsed(std::string_view text) {
    auto components = URLComponents::fromString(text);
    if (!components) {
        ADD_FAILURE() << "does not parse: " << text;
        return {};
    }
    return *components;
}

TEST(URLComponentsParsing, KeepsPartsAsWritten) {
    const auto components = parsed("HTTP://ann:pw%40@[::1]:080/a%7e/?q=%2b#Top");
    EXPECT_EQ(components.scheme(), "HTTP");
    EXPECT_EQ(components.user(), "ann");
    EXPECT_EQ(components.password(), "pw@");
    EXPECT_EQ(components.percentEncodedPassword(), "pw%40");
    EXPECT_EQ(components.host(), "::1");
    EXPECT_EQ(components.percentEncodedHost(), "[::1]");
    EXPECT_EQ(components.port(), 80);
    EXPECT_EQ(components.path(), "/a~/");
    EXPECT_EQ(components.percentEncodedPath(), "/a%7e/");
    EXPECT_EQ(components.query(), "q=+");
    EXPECT_EQ(components.percentEncodedQuery(), "q=%2b");
    EXPECT_EQ(components.fragment(), "Top");
}

TEST(URLComponentsParsing, TellsAnEmptyHostFromNone) {
    const auto link = parsed("kestrova://");
    EXPECT_EQ(link.scheme(), "kestrova");
    EXPECT_EQ(link.host(), "");
    EXPECT_EQ(link.path(), "");
    EXPECT_EQ(parsed("kestrova:/open").host(), nullopt);
    EXPECT_EQ(parsed("/open").host(), nullopt);
}

TEST(URLComponentsParsing, RebuildsEveryParsedTextByteForByte) {
    const char* texts[] = {
        "https://web.example",
        "HTTP://X.Example/%7e%41?a=%2b+b&&c=#%2F",
        "http://ann:@h.example:/",
        "http://@h.example:080",
        "https://[fe80::1%25eth0]:8443/p;x=1/q",
        "kestrova://",
        "kestrova:///create-entry?journalId=7",
        "mailto:ann@example.org",
        "//cdn.example",
        "//",
        "?",
        "#",
        "relative/path?x#y",
    };
    for (const auto* text : texts) {
        EXPECT_EQ(parsed(text).string(), text);
    }
}

TEST(URLComponentsParsing, MadeFromAURLNeverResolves) {
    const URLComponents components(*URL::fromString("../up/one?x=1"));
    EXPECT_EQ(components.scheme(), nullopt);
    EXPECT_EQ(components.path(), "../up/one");
    EXPECT_EQ(components.url()->absoluteString(), "../up/one?x=1");
}

TEST(URLComponentsQueryItems, ReadInOrderDecoded) {
    struct Case {
        const char* query;
        Items items;
    };
    const Case cases[] = {
        {"a=1&b&c=", {{"a", "1"}, {"b", nullopt}, {"c", ""}}},
        {"q=a+b%20c", {{"q", "a+b c"}}},
        {"x=1=2", {{"x", "1=2"}}},
        {"%3D=%26&%C3%BC=%E6%97%A5", {{"=", "&"}, {"\u00fc", "\u65e5"}}},
        {"a&&b", {{"a", nullopt}, {"", nullopt}, {"b", nullopt}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(parsed(std::string("https://x.example/?") + c.query).queryItems(), c.items);
    }
    EXPECT_EQ(parsed("https://x.example/").queryItems(), nullopt);
}

TEST(URLComponentsQueryItems, FindsTheFirstItemOfAName) {
    const auto components = parsed("kestrova:///create-entry?journalId=12&journalId=13&flag");
    EXPECT_EQ(components.queryItem("journalId"), (URLQueryItem{"journalId", "12"}));
    EXPECT_EQ(components.queryItem("flag"), (URLQueryItem{"flag", nullopt}));
    EXPECT_EQ(components.queryItem("journalid"), nullopt);
    EXPECT_EQ(parsed("kestrova:///open").queryItem("url"), nullopt);
}

TEST(URLComponentsQueryItems, WriteEncodedAndReadBackUnchanged) {
    struct Case {
        Items items;
        const char* query;
    };
    const Case cases[] = {
        {{{"a", nullopt}}, "a"},
        {{{"a", ""}}, "a="},
        {{{"a", "1"}, {"b", nullopt}, {"c", ""}}, "a=1&b&c="},
        {{{"q", "x y"}}, "q=x%20y"},
        {{{"q", "a&b=c+d#e"}}, "q=a%26b%3Dc%2Bd%23e"},
        {{{"k&=+#", "v"}}, "k%26%3D%2B%23=v"},
        {{{"\u00fc", "\u65e5\u672c"}}, "%C3%BC=%E6%97%A5%E6%9C%AC"},
        {{{"path", "/a?b:c@d!$'()*,;"}}, "path=/a?b:c@d!$'()*,;"},
        {{{"pct", "100%"}}, "pct=100%25"},
        // Escaped like any other byte, not taken for the end of the text.
        {{{std::string("n\0k", 3), std::string("a\0b", 3)}}, "n%00k=a%00b"},
        {{{"", ""}}, "="},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto components = parsed("https://x.example/p");
        components.setQueryItems(c.items);
        EXPECT_EQ(components.string(), std::string("https://x.example/p?") + c.query);
        const auto url = components.url();
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(URLComponents(*url).queryItems(), c.items);
    }
}

TEST(URLComponentsQueryItems, NoItemsRemoveTheQuery) {
    auto components = parsed("https://x.example/p?a=1#f");
    components.setQueryItems(nullopt);
    EXPECT_EQ(components.string(), "https://x.example/p#f");
}

TEST(URLComponentsQueryItems, CarryAWholeURLThroughOneItem) {
    const std::string page = "https://beta.web.example/ann/notes?sort=new&tag=a%2Bb&q=x+y#comment-3";
    auto link = parsed("kestrova:///open");
    link.setQueryItems(Items{{"url", page}});
    const auto url = link.url();
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->absoluteString(),
              "kestrova:///open?url=https://beta.web.example/ann/notes"
              "?sort%3Dnew%26tag%3Da%252Bb%26q%3Dx%2By%23comment-3");
    EXPECT_EQ(url->fragment(), nullopt);

    const auto item = URLComponents(*url).queryItem("url");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->value, page);
    EXPECT_EQ(URL::fromString(*item->value)->absoluteString(), page);
}

TEST(URLComponentsBuilding, CreateEntryLinks) {
    struct Case {
        Items items;
        const char* expected;
    };
    const Case cases[] = {
        {{{"journalId", "7"}}, "kestrova:///create-entry?journalId=7"},
        {{{"journalId", "0"}}, "kestrova:///create-entry?journalId=0"},
        {{{"journalId", "-3"}}, "kestrova:///create-entry?journalId=-3"},
        {{{"username", "u1"}, {"journalSlug", "morning-pages"}, {"journalId", "7"}},
         "kestrova:///create-entry?username=u1&journalSlug=morning-pages&journalId=7"},
        {{{"username", "ann lee"}, {"journalSlug", "caf\u00e9 notes"}, {"journalId", "7"}},
         "kestrova:///create-entry?username=ann%20lee&journalSlug=caf%C3%A9%20notes&journalId=7"},
        {{{"username", "\u5c71\u7530"}, {"journalSlug", "d\u00fcr\u00fcm"}, {"journalId", "12"}},
         "kestrova:///create-entry?username=%E5%B1%B1%E7%94%B0&journalSlug=d%C3%BCr%C3%BCm&journalId=12"},
    };
    for (const auto& c : cases) {
        auto components = parsed("kestrova://");
        components.setPath("/create-entry");
        components.setQueryItems(c.items);
        const auto url = components.url();
        ASSERT_TRUE(url.has_value()) << c.expected;
        EXPECT_EQ(url->absoluteString(), c.expected);
        EXPECT_EQ(url->scheme(), "kestrova");
        EXPECT_EQ(url->path(), "/create-entry");
    }
}

TEST(URLComponentsBuilding, DecodedSettersEncode) {
    struct Case {
        const char* name;
        std::function<void(URLComponents&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"path", [](URLComponents& c) { c.setPath("/a b/\u00fc?#%"); },
         "https://h.example/a%20b/%C3%BC%3F%23%25"},
        {"path with a NUL", [](URLComponents& c) { c.setPath(std::string("/a\0b/c", 6)); },
         "https://h.example/a%00b/c"},
        {"query", [](URLComponents& c) { c.setQuery("a b&c=d#"); }, "https://h.example/p?a%20b&c=d%23"},
        {"fragment", [](URLComponents& c) { c.setFragment("a b#c?"); }, "https://h.example/p#a%20b%23c?"},
        {"user", [](URLComponents& c) { c.setUser("a:b@"); }, "https://a%3Ab%40@h.example/p"},
        {"password",
         [](URLComponents& c) {
             c.setUser("ann");
             c.setPassword("p:w@");
         },
         "https://ann:p:w%40@h.example/p"},
        {"password without user", [](URLComponents& c) { c.setPassword("pw"); }, "https://:pw@h.example/p"},
        {"host", [](URLComponents& c) { c.setHost("b c.example"); }, "https://b%20c.example/p"},
        {"IPv6 host", [](URLComponents& c) { c.setHost("::1"); }, "https://[::1]/p"},
        {"port", [](URLComponents& c) { c.setPort(8080); }, "https://h.example:8080/p"},
        {"no port", [](URLComponents& c) { c.setPort(nullopt); }, "https://h.example/p"},
        {"scheme", [](URLComponents& c) { c.setScheme("kestrova+beta"); }, "kestrova+beta://h.example/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto components = parsed("https://h.example/p");
        c.set(components);
        EXPECT_EQ(components.string(), c.expected);
    }
}

TEST(URLComponentsBuilding, PartsThatMakeNoURLGiveNoValue) {
    struct Case {
        const char* name;
        const char* start;
        std::function<void(URLComponents&)> set;
    };
    const Case cases[] = {
        {"path without slash after a host", "https://h.example/p", [](URLComponents& c) { c.setPath("p"); }},
        {"path without slash after an empty host", "kestrova://",
         [](URLComponents& c) { c.setPath("open"); }},
        {"double slash without a host", "https://h.example/p",
         [](URLComponents& c) {
             c.setHost(nullopt);
             c.setPath("//p");
         }},
        {"port without a host", "https://h.example:8080/p", [](URLComponents& c) { c.setHost(nullopt); }},
        {"user without a host", "https://ann@h.example/p", [](URLComponents& c) { c.setHost(nullopt); }},
        {"scheme starting with a digit", "https://h.example/p",
         [](URLComponents& c) { c.setScheme("1http"); }},
        {"empty scheme", "https://h.example/p", [](URLComponents& c) { c.setScheme(""); }},
        {"port out of range", "https://h.example/p", [](URLComponents& c) { c.setPort(70000); }},
        {"negative port", "https://h.example/p", [](URLComponents& c) { c.setPort(-1); }},
        {"colon in a first relative segment", "p", [](URLComponents& c) { c.setPath("a:b"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto components = parsed(c.start);
        c.set(components);
        EXPECT_EQ(components.string(), nullopt);
        EXPECT_EQ(components.url(), nullopt);
    }
    EXPECT_EQ(URLComponents().string(), "");
    EXPECT_EQ(URLComponents().url(), nullopt);
}

TEST(URLComponentsBuilding, RefusesABadlyEncodedPathAndKeepsTheOld) {
    auto components = parsed("https://h.example/old%20path");
    for (const char* path : {"/a b", "/a%zz", "/a?b", "/a#b", "/\u00e9"}) {
        EXPECT_THROW(components.setPercentEncodedPath(path), std::invalid_argument) << path;
    }
    EXPECT_EQ(components.string(), "https://h.example/old%20path");
}

TEST(URLComponentsBuilding, ReplacingTheHostKeepsEverythingElse) {
    struct Case {
        const char* original;
        const char* host;
        const char* expected;
    };
    const Case cases[] = {
        {"https://web.example/ann/daily-notes?tab=all&x=%7e%2f#c-1", "beta.web.example",
         "https://beta.web.example/ann/daily-notes?tab=all&x=%7e%2f#c-1"},
        {"https://ann:p%40ss@beta.web.example:08443/a%20b;c/%e2%82%AC?q=a+b&&r=%3d#%2F", "web.example",
         "https://ann:p%40ss@web.example:08443/a%20b;c/%e2%82%AC?q=a+b&&r=%3d#%2F"},
        {"http://web.example", "beta.web.example", "http://beta.web.example"},
        {"https://web.example:/?#", "beta.web.example", "https://beta.web.example:/?#"},
        {"https://[::1]:80/x", "web.example", "https://web.example:80/x"},
        {"https://web.example/x", "::1", "https://[::1]/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        auto components = URLComponents(*URL::fromString(c.original));
        components.setHost(c.host);
        const auto url = components.url();
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), c.expected);
    }
}

}  // namespace
}  // namespace foundation
