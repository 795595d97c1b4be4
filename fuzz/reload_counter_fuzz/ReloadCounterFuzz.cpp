// Reads arbitrary bytes as the counter of widget reload requests in the
// app-group directory, then makes a request, as any process does that asks
// for new widget timelines. Besides never crashing:
// - the count read is the number the file's first line says, or 0 for a
//   counter that cannot be read;
// - the request raises that count by exactly one, whatever the file held (the
//   largest count goes round to 0), so that the widget host, which looks for
//   a count other than the last it saw, sees it; the counter is then one
//   whole line, and nothing but the counter and its lock is left beside it.

#include "fuzz/support/FuzzFailure.hpp"
#include "fuzz/support/ProcessScratchDirectory.hpp"
#include "platform/kits/widgetkit/ReloadRequests.hpp"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("reload_counter_fuzz", what, input);
    }
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The file's first line as a number is written, without the zeros it may be padded with.
std::string_view firstLineDigits() {
    std::string_view line = input.substr(0, input.find('\n'));
    while (line.size() > 1 && line.front() == '0') {
        line.remove_prefix(1);
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto group = fuzzsupport::scratchDirectory() / "app-group";
    std::filesystem::create_directory(group);
    ::setenv("KESTROVA_APP_GROUP_DIR", group.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), size);
    const auto file = widgetkit::ReloadRequests::counterFile();
    {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const std::uint64_t before = widgetkit::ReloadRequests::count();
    check(before == 0 || firstLineDigits() == std::to_string(before), "the count read is not what the file says");

    try {
        widgetkit::ReloadRequests::post();
    } catch (const std::exception&) {
        check(false, "a request after this counter fails");
    }
    const std::uint64_t after = widgetkit::ReloadRequests::count();
    check(after == before + 1, "a request does not raise the count read by one");
    check(contents(file) == std::to_string(after) + "\n", "the raised counter is not one whole line");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const auto name = entry.path().filename().string();
        check(name == "widget-reloads" || name == "widget-reloads.lock", "a request leaves a stray file behind");
        ++files;
    }
    check(files == 2, "the counter or its lock is missing after a request");
    return 0;
}
