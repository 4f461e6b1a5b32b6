#pragma once

// While it lives, the process can open no more files: its limit of open files is lowered to the
// lowest free descriptor, so open() fails with "Too many open files" whoever runs it, root included.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tavrilo::test {

class NoFreeDescriptor {
public:
    NoFreeDescriptor() {
        ::getrlimit(RLIMIT_NOFILE, &previous_);
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest < 0) return;
        ::close(lowest);
        rlimit limited = previous_;
        limited.rlim_cur = rlim_t(lowest);
        limited_ = ::setrlimit(RLIMIT_NOFILE, &limited) == 0;
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &previous_); }
    NoFreeDescriptor(const NoFreeDescriptor&) = delete;
    NoFreeDescriptor& operator=(const NoFreeDescriptor&) = delete;

    explicit operator bool() const { return limited_; }

private:
    rlimit previous_{};
    bool limited_ = false;
};

} // namespace tavrilo::test
