#include "tests/support/FloodingExtension.hpp"

#include <string>

namespace testsupport {
namespace {

const char* floodName(FloodingExtension::Flood flood) {
    switch (flood) {
        case FloodingExtension::Flood::endlessLine:
            return "endless";
        case FloodingExtension::Flood::longAnswer:
            return "answer";
        case FloodingExtension::Flood::trickle:
            return "trickle";
    }
    return "";
}

}  // namespace

FloodingExtension::FloodingExtension(Flood flood, std::size_t bytes)
    : command_{KESTROVA_FLOODING_EXTENSION, floodName(flood), std::to_string(bytes), (scratch_ / "written").string()} {}

std::vector<std::string> FloodingExtension::command() const {
    return command_;
}

std::filesystem::path FloodingExtension::script() const {
    std::string text = "#!/bin/sh\nexec";
    for (const auto& argument : command_) {
        text += " '" + argument + "'";
    }
    const auto file = scratch_.write("flooding-extension", text + "\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

std::size_t FloodingExtension::written() const {
    const auto text = ScratchDirectory::read(scratch_ / "written");
    return text.empty() ? 0 : std::stoull(text);
}

}  // namespace testsupport
