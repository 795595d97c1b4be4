#include "platform/kits/scenes/SceneStore.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace ui {
namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

struct StringsDeleter {
    void operator()(gchar** strings) const { g_strfreev(strings); }
};
using Strings = std::unique_ptr<gchar*, StringsDeleter>;

struct TextDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using Text = std::unique_ptr<gchar, TextDeleter>;

constexpr const char* openKey = "open";
const std::string valuePrefix = "value.";

// A few windows take a few hundred bytes each: a file far larger is no file of open windows, and
// reading it whole would hold up the start.
constexpr std::uintmax_t largestFile = 1024 * 1024;

// The groups of a key file, each parsed on its own: a damaged group takes only itself away.
std::vector<KeyFile> parsedGroups(const std::string& text, std::size_t& damaged) {
    std::vector<std::string> chunks;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + start, end - start);
        // A group's line may be indented, as the key file's own reader allows.
        const auto first = line.find_first_not_of(" \t\r\n\f\v");
        if (first != std::string_view::npos && line[first] == '[') {
            chunks.emplace_back();
        }
        // What comes before the first group is comments and blank lines, which belong to none.
        if (!chunks.empty()) {
            chunks.back().append(line);
        }
        start = end;
    }
    std::vector<KeyFile> groups;
    for (const auto& chunk : chunks) {
        KeyFile group(g_key_file_new());
        if (g_key_file_load_from_data(group.get(), chunk.data(), chunk.size(), G_KEY_FILE_NONE, nullptr) != FALSE) {
            groups.push_back(std::move(group));
        } else {
            ++damaged;
        }
    }
    return groups;
}

void collect(GKeyFile* keys, std::vector<StoredScene>& scenes) {
    const Strings groups(g_key_file_get_groups(keys, nullptr));
    for (gchar** group = groups.get(); *group != nullptr; ++group) {
        StoredScene scene{*group, {}};
        const Strings names(g_key_file_get_keys(keys, *group, nullptr, nullptr));
        for (gchar** name = names.get(); name && *name != nullptr; ++name) {
            const std::string_view key(*name);
            if (!key.starts_with(valuePrefix)) {
                continue;
            }
            if (const Text value{g_key_file_get_string(keys, *group, *name, nullptr)}) {
                scene.values.emplace(key.substr(valuePrefix.size()), value.get());
            }
        }
        scenes.push_back(std::move(scene));
    }
}

// Where a save writes: the scenes file, or, when that is a symbolic link (a person who keeps the file
// elsewhere), the file the link leads to, so that the link stays and what it names is replaced whole
// as the scenes file itself would be. No path, and the reason in `whyNot`, when there is no regular
// file to replace there.
std::optional<std::filesystem::path> fileToReplace(const std::filesystem::path& file, std::string& whyNot) {
    // As many links as the system itself follows in one path.
    constexpr int mostLinks = 40;
    std::filesystem::path at = file;
    std::error_code failure;
    for (int links = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(at, failure)); ++links) {
        if (links == mostLinks) {
            whyNot = std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
            return std::nullopt;
        }
        const auto target = std::filesystem::read_symlink(at, failure);
        if (failure) {
            whyNot = failure.message();
            return std::nullopt;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    const auto status = std::filesystem::status(at, failure);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        whyNot = (at == file ? "it" : "it leads to \"" + at.string() + "\", which") + std::string(" is not a regular file");
        return std::nullopt;
    }
    return at;
}

// A group repeated by hand or by damage is a window of its own: it comes back beside the first under
// an identity of its own, so that the next save keeps both.
void giveRepeatsIdentitiesOfTheirOwn(std::vector<StoredScene>& scenes) {
    std::set<std::string> taken;
    for (const StoredScene& scene : scenes) {
        taken.insert(scene.identity);
    }
    std::set<std::string> seen;
    for (StoredScene& scene : scenes) {
        while (!seen.insert(scene.identity).second) {
            do {
                scene.identity = SceneStore::newIdentity();
            } while (taken.contains(scene.identity));
            taken.insert(scene.identity);
        }
    }
}

}  // namespace

std::string SceneStore::newIdentity() {
    const Text text(g_uuid_string_random());
    return text.get();
}

std::filesystem::path SceneStore::defaultFile(std::string_view application) {
    std::filesystem::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg == '/') {
        state = xdg;
    } else {
        state = std::filesystem::path(g_get_home_dir()) / ".local" / "state";
    }
    return state / application / "scenes";
}

std::vector<StoredScene> SceneStore::load() const {
    std::error_code missing;
    const auto size = std::filesystem::file_size(file_, missing);
    if (missing) {
        // No file is the first launch, or the last one closed every window: nothing to say.
        if (missing != std::errc::no_such_file_or_directory) {
            std::cerr << file_.string() << ": no windows restored: " << missing.message() << '\n';
        }
        return {};
    }
    if (size > largestFile) {
        std::cerr << file_.string() << ": no windows restored: the file is larger than " << largestFile / 1024
                  << " KiB\n";
        return {};
    }
    gchar* contents = nullptr;
    gsize length = 0;
    GError* raw = nullptr;
    if (g_file_get_contents(file_.c_str(), &contents, &length, &raw) == FALSE) {
        const std::unique_ptr<GError, ErrorDeleter> error(raw);
        std::cerr << file_.string() << ": no windows restored: " << error->message << '\n';
        return {};
    }
    const Text owned(contents);
    const std::string text(contents, length);

    // Each group on its own: a damaged file keeps what it holds intact, so that those windows come
    // back and are kept.
    std::vector<StoredScene> scenes;
    std::size_t damaged = 0;
    for (const auto& group : parsedGroups(text, damaged)) {
        collect(group.get(), scenes);
    }
    giveRepeatsIdentitiesOfTheirOwn(scenes);
    const std::size_t dropped = scenes.size() > mostScenes ? scenes.size() - mostScenes : 0;
    scenes.resize(std::min(scenes.size(), mostScenes));
    if (damaged > 0 || dropped > 0) {
        std::cerr << file_.string() << ": ";
        if (damaged > 0) {
            std::cerr << damaged << " damaged window" << (damaged == 1 ? "" : "s") << " not restored";
        }
        if (dropped > 0) {
            std::cerr << (damaged > 0 ? "; " : "") << dropped << " window" << (dropped == 1 ? "" : "s")
                      << " beyond the first " << mostScenes << " not restored";
        }
        std::cerr << '\n';
    }
    return scenes;
}

void SceneStore::sayLeftOut(const std::vector<std::string>& reasons) const {
    if (reasons.empty()) {
        return;
    }
    // Each reason once, in the order the windows gave them.
    std::vector<std::pair<std::string, std::size_t>> counted;
    for (const auto& reason : reasons) {
        const auto found = std::find_if(counted.begin(), counted.end(), [&](const auto& entry) { return entry.first == reason; });
        if (found == counted.end()) {
            counted.emplace_back(reason, 1);
        } else {
            ++found->second;
        }
    }
    std::cerr << file_.string() << ": ";
    for (std::size_t index = 0; index < counted.size(); ++index) {
        const auto& [reason, windows] = counted[index];
        std::cerr << (index == 0 ? "" : "; ") << windows << " window" << (windows == 1 ? "" : "s") << " restored without "
                  << reason;
    }
    std::cerr << '\n';
}

void SceneStore::save(const std::vector<StoredScene>& scenes) const {
    KeyFile keys(g_key_file_new());
    for (const StoredScene& scene : scenes) {
        // Every window has its group, even one that keeps no value.
        g_key_file_set_boolean(keys.get(), scene.identity.c_str(), openKey, TRUE);
        for (const auto& [name, value] : scene.values) {
            g_key_file_set_string(keys.get(), scene.identity.c_str(), (valuePrefix + name).c_str(), value.c_str());
        }
    }
    gsize length = 0;
    const Text data(g_key_file_to_data(keys.get(), &length, nullptr));
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::string whyNot;
    const auto replaced = fileToReplace(file_, whyNot);
    GError* raw = nullptr;
    // Writes a temporary file beside it and renames it over the old one.
    if (replaced && g_file_set_contents(replaced->c_str(), data.get(), static_cast<gssize>(length), &raw) == FALSE) {
        const std::unique_ptr<GError, ErrorDeleter> error(raw);
        whyNot = error->message;
    }
    if (!whyNot.empty()) {
        std::cerr << file_.string() << ": the open windows were not saved: " << whyNot << '\n';
    }
}

}  // namespace ui
