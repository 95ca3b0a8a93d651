// libFuzzer entry: see readerfuzz::openShader.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerfuzz::openShader(data, size);
    return 0;
}
