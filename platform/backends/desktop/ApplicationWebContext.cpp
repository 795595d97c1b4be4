#include "platform/backends/desktop/ApplicationWebContext.hpp"

#include "platform/backends/desktop/ScriptMessageChannel.hpp"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace desktop {
namespace {

// The application's folder under each XDG base folder, named like the application's other state.
constexpr const char* folderName = "kestrova";

// The folder under `base`, made when missing; the session's cookies are in it, so it is the user's
// alone even when an earlier run or another tool made it with the default mode.
std::string privateFolder(const char* base) {
    const std::string folder = std::string(base) + "/" + folderName;
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0 || g_chmod(folder.c_str(), 0700) != 0) {
        // The engine then keeps what it can in memory: the session lasts until the application quits.
        std::fprintf(stderr, "kestrova: cannot make the folder %s for the web views' data: %s\n", folder.c_str(),
                     std::strerror(errno));
    }
    return folder;
}

// Every handler name that a web view was made with, in the order they came.
std::vector<std::string>& scriptMessageNames() {
    static auto* const names = new std::vector<std::string>;
    return *names;
}

}  // namespace

WebKitWebContext* applicationWebContext() {
    static WebKitWebContext* const context = [] {
        const std::string data = privateFolder(g_get_user_data_dir());
        const std::string cache = privateFolder(g_get_user_cache_dir());
        g_autoptr(WebKitWebsiteDataManager) manager = WEBKIT_WEBSITE_DATA_MANAGER(webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
        WebKitWebContext* made = webkit_web_context_new_with_website_data_manager(manager);
        webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                     (data + "/cookies.sqlite").c_str(),
                                                     WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        // Where the install puts it relative to the program's own folder, then the build tree's, for
        // the build tree's own programs alone: an installed one never loads a module from wherever a
        // build happens to lie.
        const auto fromBuildTree = program.lexically_relative(KESTROVA_BUILD_TREE);
        const bool inBuildTree = !error && !fromBuildTree.empty() && *fromBuildTree.begin() != "..";
        const auto folder = scriptMessageExtensionFolder({
            error ? std::filesystem::path() : program.parent_path() / KESTROVA_SCRIPT_MESSAGES_FROM_PROGRAM,
            inBuildTree ? std::filesystem::path(KESTROVA_SCRIPT_MESSAGES_BUILD_TREE) : std::filesystem::path(),
        });
        if (folder) {
            webkit_web_context_set_web_extensions_directory(made, folder->c_str());
        }
        return made;
    }();
    return context;
}

std::optional<std::filesystem::path> scriptMessageExtensionFolder(const std::vector<std::filesystem::path>& folders) {
    std::string searched;
    for (const auto& folder : folders) {
        if (folder.empty()) {
            continue;  // a place that does not apply to this program
        }
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / scriptmessages::moduleFileName, error)) {
            return folder;
        }
        searched += (searched.empty() ? "" : ", ") + folder.string();
    }
    // Without it no page reaches the application at all, which is no state to run on unnoticed.
    std::fprintf(stderr, "kestrova: the pages cannot post script messages: %s is in none of the folders %s\n",
                 scriptmessages::moduleFileName, searched.c_str());
    std::fflush(stderr);
    return std::nullopt;
}

void offerScriptMessageNames(const std::vector<std::string>& names) {
    auto& offered = scriptMessageNames();
    bool added = false;
    for (const auto& name : names) {
        if (std::find(offered.begin(), offered.end(), name) == offered.end()) {
            offered.push_back(name);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE(scriptmessages::namesType));
    for (const auto& name : offered) {
        g_variant_builder_add(&builder, "s", name.c_str());
    }
    webkit_web_context_set_web_extensions_initialization_user_data(applicationWebContext(),
                                                                   g_variant_builder_end(&builder));
}

}  // namespace desktop
