// Running a piece of a test in a child process, for what must not touch the
// test process itself: dropping privileges, limiting memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tallyquill::test_support {

// Runs `body` in a forked child and returns the text it returned; a child
// that ends without a word gives an empty text.
std::string OutputOfChild(const std::function<std::string()>& body);

// Runs `body` in a child whose address space may grow by only `headroom`
// bytes beyond what it holds when it starts, and returns what it returned
// ("cannot limit memory" when no limit can be set). The address sanitizer
// cannot run under such a limit.
std::string OutputWithLittleMemory(std::size_t headroom, const std::function<std::string()>& body);

// Runs `body` as an unprivileged user (nobody) in a child when the test runs
// as root, whom file permissions do not bind, and returns what it returned;
// otherwise runs it here.
std::string OutputAsUnprivilegedUser(const std::function<std::string()>& body);

}  // namespace tallyquill::test_support
