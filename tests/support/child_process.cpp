/*
 * Runs a callable in a forked child and sends the string it returns back through a pipe; the
 * parent reads until end of file, then reaps the child. The two wrappers prepare the child before
 * calling the body. One caps the address space at its current size plus a headroom. The other
 * switches to group and user 65534 when the test runs as root.
 */
#include "support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace tallyquill::test_support {

std::string OutputOfChild(const std::function<std::string()>& body) {
    int channel[2];
    // A pipe failure comes back as the output text itself, so the caller sees it as the body's
    // result.
    if (::pipe(channel) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string output = body();
        // _exit skips the parent's atexit handlers and stdio flushes inherited by the forked copy.
        // A failed write ends with status 3, which the parent does not read.
        if (::write(channel[1], output.data(), output.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string output;
    char buffer[4096];
    // Read returns 0 only once every write end is closed. The parent closed its own copy above, so
    // the loop ends when the child exits.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return output;
}

std::string OutputWithLittleMemory(std::size_t headroom, const std::function<std::string()>& body) {
    return OutputOfChild([&]() -> std::string {
        std::ifstream status("/proc/self/status");
        std::size_t usedKiB = 0;
        for (std::string line; std::getline(status, line);) {
            // The line reads like "VmSize:   123456 kB". stoull skips the spaces and stops at "
            // kB", giving 123456 KiB.
            if (line.starts_with("VmSize:")) usedKiB = std::stoull(line.substr(7));
        }
        // Soft limit = used bytes + headroom, hard limit unlimited. For example, 200000 KiB used
        // and 1 MiB headroom gives 205848576 bytes.
        const rlimit limit{usedKiB * 1024 + headroom, RLIM_INFINITY};
        // A count of 0 means no VmSize line was found.
        if (usedKiB == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) return "cannot limit memory";
        return body();
    });
}

std::string OutputAsUnprivilegedUser(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    return OutputOfChild([&] {
        const uid_t nobody = 65534;
        // The group must be dropped first, because after setuid gives up root, setgid would be
        // refused.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return std::string("cannot drop privileges");
        return body();
    });
}

}  // namespace tallyquill::test_support
