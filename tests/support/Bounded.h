#pragma once
// Runs a piece of work in a child process with a ceiling on its CPU time and,
// outside address-sanitized builds (the sanitizer reserves terabytes of
// address space up front), on its address space: hostile input that makes
// the work run away ends the child instead of the whole test binary.

#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIX_TEST_ASAN 1
#endif
#endif

namespace tavix::test {

// True when work() returned true in a child that stayed within cpuSeconds
// of CPU time and megabytes of address space.
inline bool runBounded(const std::function<bool()>& work, int cpuSeconds = 20, long megabytes = 2048)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
#ifndef TAVIX_TEST_ASAN
        rlimit as{static_cast<rlim_t>(megabytes) << 20, static_cast<rlim_t>(megabytes) << 20};
        setrlimit(RLIMIT_AS, &as);
#else
        (void)megabytes;
#endif
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            ok = false;
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tavix::test
