#include "kestrova/shell/MainWindowContent.hpp"

#include "kestrova/state/AppState.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// The file of open windows is the user's to edit or damage: only a page of the service comes back in a
// window; anything else gives the window its start page, and the window says which page it left out.
TEST(MainWindowContentTest, AKeptPageComesBackOnlyWhenItIsAPageOfTheService) {
    AppState::shared().user = std::nullopt;
    const std::string start = "https://kestrova.example/login";
    const std::string foreign = "a page that is not the service's";
    struct Case {
        std::string kept;
        std::string shown;
        std::string leftOut;  // none when the page came back
    };
    const Case cases[] = {
        {"https://kestrova.example/ann/daily?x=1#c", "https://kestrova.example/ann/daily?x=1#c", ""},
        {"https://beta.kestrova.example/home", "https://beta.kestrova.example/home", ""},
        {"http://kestrova.example/ann", "https://kestrova.example/ann", ""},
        {"http://kestrova.example:18100/", start, foreign},
        {"https://kestrova.example:18100/", start, foreign},
        {"https://example.org/", start, foreign},
        {"javascript://kestrova.example/%0Awindow.webkit.messageHandlers.onLogout.postMessage(1)", start, foreign},
        {"file:///home/ann/Downloads/", start, foreign},
        {"data:text/html,<script>alert(1)</script>", start, foreign},
        {"kestrova:///open?url=https://kestrova.example/home", start, foreign},
        {"not a URL", start, foreign},
        {std::string("https://kestrova.example/ann\0/daily", 35), start, "a page holding a NUL byte"},
    };
    for (const auto& c : cases) {
        const MainWindowContent content(std::map<std::string, std::string>{{"url", c.kept}});
        EXPECT_EQ(content.wrapper.url.absoluteString(), c.shown) << c.kept;
        EXPECT_EQ(content.sceneStorage().at("url"), c.shown) << c.kept;
        EXPECT_EQ(content.leftOut(), c.leftOut.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.leftOut})
            << c.kept;
    }
    // A new window kept nothing, and leaves nothing out.
    EXPECT_EQ(MainWindowContent({}).leftOut(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrova
