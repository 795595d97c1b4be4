#include "tools/widgethost/PlacementStore.hpp"

#include "tools/widgethost/AtomicFile.hpp"
#include "platform/kits/intents/KeyedArchiver.hpp"
#include "platform/kits/intents/KeyedUnarchiver.hpp"
#include "platform/runtime/foundation/coding/Decoder.hpp"
#include "platform/runtime/foundation/coding/Encoder.hpp"
#include "platform/runtime/foundation/coding/JSONDecoder.hpp"
#include "platform/runtime/foundation/coding/JSONEncoder.hpp"
#include "platform/runtime/foundation/coding/KeyedDecodingContainer.hpp"
#include "platform/runtime/foundation/coding/KeyedEncodingContainer.hpp"
#include "platform/runtime/foundation/coding/UnkeyedDecodingContainer.hpp"
#include "platform/runtime/foundation/coding/UnkeyedEncodingContainer.hpp"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace widgethost {

std::shared_ptr<const kestrova::SelectJournalIntent> journalConfiguration(std::string identifier,
                                                                          std::string display) {
    auto intent = std::make_shared<kestrova::SelectJournalIntent>();
    intent->setJournal(std::make_shared<kestrova::IntentJournal>(std::move(identifier), std::move(display),
                                                                 std::nullopt));
    return intent;
}

namespace {

// The configuration is kept as the intent's keyed archive, the form the extension reads it in.
struct ArchivedConfiguration {
    std::shared_ptr<const kestrova::SelectJournalIntent> intent;

    void encode(foundation::Encoder& encoder) const { intents::KeyedArchiver::encodeObject(encoder, *intent); }
    static ArchivedConfiguration decode(foundation::Decoder& decoder) {
        return {intents::KeyedUnarchiver::checkedCast<kestrova::SelectJournalIntent>(
            intents::KeyedUnarchiver::decodeObject(decoder))};
    }
};

struct StoredPlacement {
    Placement placement;

    void encode(foundation::Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("kind", placement.kind);
        container.encode("family", std::string(widgetkit::name(placement.family)));
        if (placement.configuration) {
            container.encode("configuration", ArchivedConfiguration{placement.configuration});
        }
    }
    static StoredPlacement decode(foundation::Decoder& decoder) {
        const auto container = decoder.container();
        StoredPlacement stored;
        stored.placement.kind = container.decode<std::string>("kind");
        const auto family = container.decode<std::string>("family");
        const auto known = widgetkit::widgetFamilyNamed(family);
        if (!known) {
            throw std::runtime_error("no widget family is named \"" + family + "\"");
        }
        stored.placement.family = *known;
        if (const auto configuration = container.decodeIfPresent<ArchivedConfiguration>("configuration")) {
            stored.placement.configuration = configuration->intent;
        }
        return stored;
    }
};

struct StoredPlacements {
    std::vector<StoredPlacement> widgets;

    void encode(foundation::Encoder& encoder) const { encoder.container().encode("widgets", widgets); }
    static StoredPlacements decode(foundation::Decoder& decoder) {
        return {decoder.container().decode<std::vector<StoredPlacement>>("widgets")};
    }
};

// A file of the store longer than any it writes: it is not read into memory, and is damaged.
class OversizedFile : public std::runtime_error {
public:
    explicit OversizedFile(std::uintmax_t longest)
        : std::runtime_error("longer than the " + std::to_string(longest) + " bytes such a file may have") {}
};

std::optional<std::string> contents(const std::filesystem::path& file, std::uintmax_t longest, std::ostream& errors) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    if (const auto size = std::filesystem::file_size(file, error); !error && size > longest) {
        throw OversizedFile(longest);
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Inserting the buffer of an empty file inserts nothing, which the stream takes for a failure; an
    // empty file reads whole, as nothing, and is then judged as any other damaged file.
    if (in && in.peek() != std::ifstream::traits_type::eof()) {
        text << in.rdbuf();
    }
    if (!in || !text) {
        errors << "widgethost: " << file.string() << " cannot be read; starting from the defaults\n";
        return std::nullopt;
    }
    return text.str();
}

// Far above the host's own files: a thousand placed widgets take about 200 KB, a count 21 bytes.
constexpr std::uintmax_t longestPlacements = 4 << 20;
constexpr std::uintmax_t longestReloadCount = 64;

}  // namespace

std::filesystem::path PlacementStore::defaultDirectory() {
    std::filesystem::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg == '/') {
        state = xdg;
    } else {
        const char* home = std::getenv("HOME");
        state = std::filesystem::path(home != nullptr ? home : "/") / ".local" / "state";
    }
    return state / "kestrova" / "widgets";
}

std::optional<std::vector<Placement>> PlacementStore::placements() const {
    const auto file = directory_ / "placements";
    try {
        const auto text = contents(file, longestPlacements, errors_);
        if (!text) {
            return std::nullopt;
        }
        std::vector<Placement> placements;
        for (auto& stored : foundation::JSONDecoder().decode<StoredPlacements>(*text).widgets) {
            placements.push_back(std::move(stored.placement));
        }
        return placements;
    } catch (const std::exception& error) {
        errors_ << "widgethost: " << file.string() << " is damaged (" << error.what() << "); ";
        keepDamaged(file);
        errors_ << "starting from the defaults\n";
        return std::nullopt;
    }
}

void PlacementStore::keepDamaged(const std::filesystem::path& file) const {
    const std::filesystem::path copy = file.string() + ".damaged";
    // Copied by the file system, not through memory: the file may be of any length.
    std::error_code error;
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        errors_ << "no copy of it could be kept (" << error.message() << "); ";
        std::filesystem::remove(copy, error);  // a part written before a full disk is no copy
    } else {
        errors_ << "it is kept as " << copy.string() << "; ";
    }
}

void PlacementStore::savePlacements(const std::vector<Placement>& placements) const {
    StoredPlacements stored;
    for (const auto& placement : placements) {
        stored.widgets.push_back({placement});
    }
    save("placements", foundation::JSONEncoder().encode(stored).view());
}

std::uint64_t PlacementStore::reloadCount() const {
    const auto file = directory_ / "reload-count";
    const auto damaged = [&] {
        errors_ << "widgethost: " << file.string() << " is damaged; reading it as 0\n";
        return std::uint64_t{0};
    };
    std::optional<std::string> text;
    try {
        text = contents(file, longestReloadCount, errors_);
    } catch (const OversizedFile&) {
        return damaged();
    }
    std::uint64_t count = 0;
    if (text) {
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
        if (error != std::errc() || (end != text->data() + text->size() && *end != '\n')) {
            return damaged();
        }
    }
    return count;
}

void PlacementStore::saveReloadCount(std::uint64_t count) const {
    save("reload-count", std::to_string(count) + "\n");
}

void PlacementStore::save(const char* name, std::string_view bytes) const {
    std::error_code ignored;
    std::filesystem::create_directories(directory_, ignored);
    writeAtomically(directory_ / name, bytes);
}

}  // namespace widgethost
