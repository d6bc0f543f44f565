// Runs a fuzz target over the files named on the command line, so that the
// targets build and run with any compiler and every saved input stays a
// regression test. Built with clang's -fsanitize=fuzzer instead, libFuzzer
// provides main().
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        std::cout << "ran " << argv[i] << '\n';
    }
    return 0;
}
