// Memory bounds in tests: the peak memory a piece of work adds, measured in this process or in a child
// process. A child's work is measured alone (not with the test runner's history), and a reader that
// does not bound itself fails in the child instead of taking the machine down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrilo::test {

struct ChildOutcome {
    bool exited = false; // normally, with `status`; else killed or crashed
    int status = -1;
    long addedKilobytes = -1; // peak resident set during the work minus the resident set before it
};

namespace child {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kB; -1 when missing.
inline long statusKilobytes(const char* key) {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, key, length) == 0) {
            value = std::atol(line + length);
            break;
        }
    std::fclose(file);
    return value;
}

// Starts the process's peak resident set afresh (it is otherwise the highest since the start).
inline void resetPeak() {
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

} // namespace child

// The peak memory of this whole process from now on, above what it holds now: for work that runs on
// threads a child process cannot take along.
class PeakMemory {
public:
    PeakMemory() {
        child::resetPeak();
        before_ = child::statusKilobytes("VmRSS:");
    }
    long addedKilobytes() const { return child::statusKilobytes("VmHWM:") - before_; }

private:
    long before_ = 0;
};

// `work` returns the child's exit status (0..255). The child may map at most `addressLimit` bytes more
// than it has at the start, except under AddressSanitizer, whose shadow memory needs address space.
inline ChildOutcome runInChild(const std::function<int()>& work, std::size_t addressLimit) {
    int report[2];
    if (::pipe(report) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlim_t mapped = rlim_t(std::max(child::statusKilobytes("VmSize:"), 0L)) * 1024;
        const rlimit limit{mapped + addressLimit, mapped + addressLimit};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)addressLimit;
#endif
        const PeakMemory peak; // after fork the peak is the parent's
        const int status = work();
        const long added = peak.addedKilobytes();
        (void)!::write(report[1], &added, sizeof added);
        ::_exit(status);
    }
    ::close(report[1]);
    ChildOutcome outcome;
    if (pid > 0) {
        long added = -1;
        if (::read(report[0], &added, sizeof added) == ssize_t(sizeof added)) outcome.addedKilobytes = added;
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) {
            outcome.exited = WIFEXITED(status);
            outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
        }
    }
    ::close(report[0]);
    return outcome;
}

} // namespace tavrilo::test
