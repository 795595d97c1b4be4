#include "kestrova/shell/MainWindowContent.hpp"

#include "kestrova/networking/ServiceHosts.hpp"
#include "kestrova/state/AppState.hpp"

namespace kestrova {
namespace {

constexpr const char* urlKey = "url";

}  // namespace

MainWindowContent::MainWindowContent(const std::map<std::string, std::string>& restored)
    : wrapper(AppState::shared(), true, "Kestrova") {
    // The file of open windows is the user's to edit or damage: a kept page is shown only when it is
    // a page of the service, else the window starts on its start page and says which page it left.
    const auto found = restored.find(urlKey);
    if (found == restored.end()) {
        return;
    }
    if (found->second.find('\0') != std::string::npos) {
        leftOut_ = "a page holding a NUL byte";
        return;
    }
    const auto url = foundation::URL::fromString(found->second);
    auto page = url ? servicePage(*url) : std::nullopt;
    if (!page) {
        leftOut_ = "a page that is not the service's";
        return;
    }
    wrapper.url = std::move(*page);
}

std::vector<std::string> MainWindowContent::leftOut() const {
    return leftOut_ ? std::vector<std::string>{*leftOut_} : std::vector<std::string>{};
}

ui::View MainWindowContent::body() {
    return wrapper.body();
}

bool MainWindowContent::openURL(const foundation::URL& url) {
    return wrapper.openURL(url);
}

std::map<std::string, std::string> MainWindowContent::sceneStorage() const {
    return {{urlKey, wrapper.url.absoluteString()}};
}

}  // namespace kestrova
