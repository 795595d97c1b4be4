#pragma once

#include <sys/types.h>

#include <cstdint>

namespace testsupport {

// The process's peak resident size so far (VmHWM), in KiB; -1 when unknown.
std::int64_t peakResidentKilobytes();

// The resident size of another process at this moment (VmRSS), in KiB; -1
// when unknown, as for a process that has ended.
std::int64_t residentKilobytes(pid_t process);

// Lowers the peak to the resident size of this moment, so that a measure
// from here is not hidden under a peak an earlier test left; false when the
// kernel refuses.
bool restartPeakResident();

}  // namespace testsupport
