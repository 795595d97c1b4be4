#include "tests/support/ResidentMemory.hpp"

#include <fstream>
#include <string>
#include <string_view>

namespace testsupport {

namespace {

// The size in KiB that the process's status gives for the field, such as "VmHWM:".
std::int64_t statusKilobytes(const std::string& statusPath, std::string_view field) {
    std::ifstream status(statusPath);
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) {
            return std::stoll(line.substr(field.size()));
        }
    }
    return -1;
}

}  // namespace

std::int64_t peakResidentKilobytes() {
    return statusKilobytes("/proc/self/status", "VmHWM:");
}

std::int64_t residentKilobytes(pid_t process) {
    return statusKilobytes("/proc/" + std::to_string(process) + "/status", "VmRSS:");
}

bool restartPeakResident() {
    // "5" resets the high-water mark (proc(5), clear_refs).
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return clearRefs.good();
}

}  // namespace testsupport
