// libFuzzer entry: see contentfuzz::readSource.
#include "content/fuzz/ReadSources.h"

// Hands the bytes on unchanged; 0 is the result libFuzzer expects from an accepted input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    contentfuzz::readSource(data, size);
    return 0;
}
