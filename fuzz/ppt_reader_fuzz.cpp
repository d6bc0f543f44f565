// Fuzz target for the binary presentation reader (and the compound file
// reader under it). Built with -fsanitize=fuzzer it is a libFuzzer target;
// otherwise it is a plain program that replays the files named on its
// command line, so that it is built, and its crashers rerun, with every build.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "error.h"
#include "extract/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        tallyquill::ReadPresentationTextFromMemory(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const tallyquill::Error&) {
        // A clear error is a correct answer to a bad file.
    }
    return 0;
}

#ifndef TALLYQUILL_LIBFUZZER
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be opened\n";
            return 1;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string input = bytes.str();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::cout << "replayed " << (argc - 1) << " input(s)\n";
    return 0;
}
#endif
