#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using WebKitWebContext = struct _WebKitWebContext;

namespace desktop {

// The one engine context of the application's web views. Its website data persists, as a browser's
// does, so that the session survives a relaunch: cookies in an SQLite file, local storage and the
// other stores under $XDG_DATA_HOME/kestrova, the caches under $XDG_CACHE_HOME/kestrova, both folders
// readable by the user alone. Made on first use, on the main thread.
// A web-process extension of the application's, found beside the program or in the build tree, gives
// the pages their script messages (ScriptMessageChannel.hpp); without it the pages post nothing, and the
// first call says so on standard error.
WebKitWebContext* applicationWebContext();

// The first of these folders that holds the script-message extension; none, said on standard error,
// when none does.
std::optional<std::filesystem::path> scriptMessageExtensionFolder(const std::vector<std::filesystem::path>& folders);

// Adds these handler names to those that the pages of web processes started from now on find under
// window.webkit.messageHandlers. A web view offers its names before its first load starts its
// process. On the main thread.
void offerScriptMessageNames(const std::vector<std::string>& names);

}  // namespace desktop
