#include "platform/runtime/foundation/core/Hasher.hpp"
#include "platform/runtime/foundation/core/URL.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace foundation {
namespace {

using std::nullopt;

TEST(URLParsing, ReadsTheComponentsAndKeepsTheText) {
    struct Case {
        const char* text;
        std::string scheme;
        std::optional<std::string> host;
        std::optional<int> port;
        std::string path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
        std::optional<std::string> user;
        std::optional<std::string> password;
    };
    const Case cases[] = {
        {"https://api.example", "https", "api.example", nullopt, "", nullopt, nullopt, nullopt, nullopt},
        {"HTTPS://Web.Example:8443/a/b?x=1#top", "https", "Web.Example", 8443, "/a/b", "x=1", "top", nullopt,
         nullopt},
        {"http://[::1]:8080/x", "http", "::1", 8080, "/x", nullopt, nullopt, nullopt, nullopt},
        {"http://[fe80::1%25eth0]/", "http", "fe80::1%eth0", nullopt, "/", nullopt, nullopt, nullopt,
         nullopt},
        {"ftp://ann:s%3Acret@files.example:21/", "ftp", "files.example", 21, "/", nullopt, nullopt, "ann",
         "s:cret"},
        {"http://@host.example/", "http", "host.example", nullopt, "/", nullopt, nullopt, "", nullopt},
        {"http://host.example:/", "http", "host.example", nullopt, "/", nullopt, nullopt, nullopt, nullopt},
        {"kestrova:///open?url=x", "kestrova", nullopt, nullopt, "/open", "url=x", nullopt, nullopt, nullopt},
        {"kestrova://", "kestrova", nullopt, nullopt, "", nullopt, nullopt, nullopt, nullopt},
        {"file:///tmp/a%20b/", "file", nullopt, nullopt, "/tmp/a b", nullopt, nullopt, nullopt, nullopt},
        {"mailto:ann@example.org", "mailto", nullopt, nullopt, "ann@example.org", nullopt, nullopt, nullopt,
         nullopt},
        {"http://x.example/a%2Fb%41?q=%20#%2F", "http", "x.example", nullopt, "/a/bA", "q=%20", "%2F",
         nullopt, nullopt},
        {"http://x.example?#", "http", "x.example", nullopt, "", "", "", nullopt, nullopt},
        {"/relative/path?q", "", nullopt, nullopt, "/relative/path", "q", nullopt, nullopt, nullopt},
        {"page.html#x", "", nullopt, nullopt, "page.html", nullopt, "x", nullopt, nullopt},
        {"?only=query", "", nullopt, nullopt, "", "only=query", nullopt, nullopt, nullopt},
        {"//cdn.example/lib.js", "", "cdn.example", nullopt, "/lib.js", nullopt, nullopt, nullopt, nullopt},
        {"a/b:c", "", nullopt, nullopt, "a/b:c", nullopt, nullopt, nullopt, nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = URL::fromString(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
        EXPECT_EQ(url->user(), c.user);
        EXPECT_EQ(url->password(), c.password);
    }
}

TEST(URLParsing, RefusesWhatIsNoURLReference) {
    const std::string_view texts[] = {
        "",
        "a b",
        "http://x.example/a b",
        "http://x.example/caf\u00e9",
        "http://caf\u00e9.example/",
        "http://x.example/%zz",
        "http://x.example/%4",
        "http://x.example:port/",
        "http://x.example:99999/",
        "http://x.example:1:2/",
        "http://[::1/",
        "http://[::1]x/",
        "http://x.example]/",
        "http://a@b@c.example/",
        "http://x.example/#a#b",
        "http://x.example/[a]",
        "http://x.example/a|b",
        "http://x.example/\"q\"",
        "http://x.example/<b>",
        "http://x.example/{b}",
        "http://x.example/a^b",
        "http://x.example/a`b",
        "http://x.example/a\\b",
        "http://x.example/a\tb",
        "http://x.example/a\x7f",
        std::string_view("http://x.example/a\0b", 20),
        ":no-scheme",
        "1http://x.example",
    };
    for (const auto text : texts) {
        EXPECT_FALSE(URL::fromString(text).has_value()) << text;
    }
}

TEST(URLParsing, IsFileURLByScheme) {
    EXPECT_TRUE(URL::fromString("file:///tmp/x")->isFileURL());
    EXPECT_TRUE(URL::fromString("FILE:///tmp/x")->isFileURL());
    EXPECT_FALSE(URL::fromString("https://x.example/file")->isFileURL());
    EXPECT_FALSE(URL::fromString("/tmp/x")->isFileURL());
}

TEST(URLEquality, ComparesAndHashesTheText) {
    const auto a = URL::fromString("https://x.example/A");
    EXPECT_EQ(a, URL::fromString("https://x.example/A"));
    EXPECT_EQ(hashValue(*a), hashValue(*URL::fromString("https://x.example/A")));
    // Equivalent spellings stay different texts, as the platform's URL keeps them.
    EXPECT_NE(a, URL::fromString("https://x.example/%41"));
    EXPECT_NE(a, URL::fromString("HTTPS://x.example/A"));
}

TEST(URLAppendingPathComponent, JoinsWithOneSlashAndEncodes) {
    struct Case {
        const char* base;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"https://api.example", "/auth", "https://api.example/auth"},
        {"https://api.example", "/entries/create", "https://api.example/entries/create"},
        {"https://api.example", "journals/42", "https://api.example/journals/42"},
        {"https://web.example/", "home", "https://web.example/home"},
        {"https://web.example/", "/login", "https://web.example/login"},
        {"https://web.example/", "ann/daily-notes", "https://web.example/ann/daily-notes"},
        {"https://web.example/", "j\u00f6rg mayer/x", "https://web.example/j%C3%B6rg%20mayer/x"},
        {"https://web.example/", "what?#%[]", "https://web.example/what%3F%23%25%5B%5D"},
        {"https://web.example/dir", "sub/", "https://web.example/dir/sub/"},
        {"https://web.example/a?x=1#f", "b", "https://web.example/a/b?x=1#f"},
        {"https://web.example/a%2Fb%7e", "c", "https://web.example/a%2Fb%7e/c"},
        {"https://u:p@web.example:8443", "x", "https://u:p@web.example:8443/x"},
        {"file:///tmp/", "boundary.tmp", "file:///tmp/boundary.tmp"},
        {"mailto:ann@example.org", "x", "mailto:ann@example.org/x"},
        {"?q", "a:b", "/a:b?q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.component);
        const auto base = URL::fromString(c.base);
        ASSERT_TRUE(base.has_value());
        EXPECT_EQ(base->appendingPathComponent(c.component).absoluteString(), c.expected);
    }
}

TEST(URLFileURL, EncodesThePathAndReadsItBack) {
    struct Case {
        const char* path;
        bool isDirectory;
        const char* expected;
        const char* pathBack;
    };
    const Case cases[] = {
        {"/tmp/upload.bin", false, "file:///tmp/upload.bin", "/tmp/upload.bin"},
        {"/tmp/a b/\u00fc#1?.txt", false, "file:///tmp/a%20b/%C3%BC%231%3F.txt", "/tmp/a b/\u00fc#1?.txt"},
        {"/tmp/100%25/x", false, "file:///tmp/100%2525/x", "/tmp/100%25/x"},
        {"/tmp", true, "file:///tmp/", "/tmp"},
        {"/tmp/", true, "file:///tmp/", "/tmp"},
        {"/", false, "file:///", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto url = URL::fileURL(c.path, c.isDirectory);
        EXPECT_EQ(url.absoluteString(), c.expected);
        EXPECT_TRUE(url.isFileURL());
        EXPECT_EQ(url.host(), nullopt);
        EXPECT_EQ(url.path(), c.pathBack);
        EXPECT_EQ(URL::fromString(url.absoluteString()), url);
    }
}

TEST(URLFileURL, TakesARelativePathFromTheCurrentDirectory) {
    const auto url = URL::fileURL("notes.txt");
    EXPECT_EQ(url.path(), (std::filesystem::current_path() / "notes.txt").string());
}

TEST(URLFileURL, AppendsInsideADirectory) {
    const auto directory = URL::fileURL("/tmp/kestrova dir", true);
    EXPECT_EQ(directory.appendingPathComponent("b0undary.tmp").path(), "/tmp/kestrova dir/b0undary.tmp");
}

}  // namespace
}  // namespace foundation
