#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kolabrix::testing {

// Simulates a full disk for the lifetime of the object: no file can grow beyond `bytes`.
// SIGXFSZ is ignored meanwhile, so a write past the limit fails instead of ending the process.
// Works as root, unlike permission-based faults.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction{};
};

} // namespace kolabrix::testing
