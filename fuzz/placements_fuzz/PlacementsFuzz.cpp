// Reads arbitrary bytes as the widget host's file of placed widgets, as the
// host does when it starts. Besides never crashing:
// - a file is read whole or refused with a line on the error stream that
//   names it; a refused file is left as it was, byte for byte, and copied
//   whole beside it, since the host then saves its defaults over it;
// - the widgets read, saved and read back are the same widgets, with the same
//   journals, and saving them again writes the same file.

#include "fuzz/support/FuzzFailure.hpp"
#include "fuzz/support/ProcessScratchDirectory.hpp"
#include "kestrova/intents/IntentSchema.hpp"
#include "tools/widgethost/PlacementStore.hpp"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("placements_fuzz", what, input);
    }
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// What the host shows of a widget: its kind, its family and the journal it shows.
bool sameWidget(const widgethost::Placement& one, const widgethost::Placement& other) {
    if (one.kind != other.kind || one.family != other.family ||
        (one.configuration == nullptr) != (other.configuration == nullptr)) {
        return false;
    }
    if (one.configuration == nullptr) {
        return true;
    }
    const auto journal = one.configuration->journal();
    const auto otherJournal = other.configuration->journal();
    if (journal == nullptr || otherJournal == nullptr) {
        return journal == otherJournal;
    }
    return journal->identifier() == otherJournal->identifier() &&
           journal->displayString() == otherJournal->displayString() &&
           journal->pronunciationHint() == otherJournal->pronunciationHint();
}

bool sameWidgets(const std::vector<widgethost::Placement>& one, const std::vector<widgethost::Placement>& other) {
    return std::equal(one.begin(), one.end(), other.begin(), other.end(), sameWidget);
}

void save(const widgethost::PlacementStore& store, const std::vector<widgethost::Placement>& placements) {
    try {
        store.savePlacements(placements);
    } catch (const std::exception&) {
        check(false, "the widgets read cannot be saved");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrova::registerIntentSchema();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), size);
    const auto& folder = fuzzsupport::scratchDirectory();
    std::filesystem::create_directories(folder / "read");
    const auto file = folder / "read" / "placements";
    {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    std::ostringstream errors;
    const auto placements = widgethost::PlacementStore(folder / "read", errors).placements();
    if (!placements) {
        check(errors.str().find(file.string() + " is damaged") != std::string::npos,
              "a refused file is not said on the error stream");
        check(contents(file) == input, "a refused file is changed");
        check(contents(folder / "read" / "placements.damaged") == input, "a refused file is not kept whole");
        return 0;
    }
    check(errors.str().empty(), "a file read whole is said to be damaged");

    const widgethost::PlacementStore saved(folder / "saved", errors);
    save(saved, *placements);
    const std::string written = contents(folder / "saved" / "placements");
    const auto again = saved.placements();
    check(again.has_value(), "the widgets saved cannot be read back");
    check(sameWidgets(*again, *placements), "the widgets saved come back as other widgets");
    save(saved, *again);
    check(contents(folder / "saved" / "placements") == written, "the widgets read back and saved write another file");
    return 0;
}
