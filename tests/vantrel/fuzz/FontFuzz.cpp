// libFuzzer entry: see readerfuzz::openFont.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerfuzz::openFont(data, size);
    return 0;
}
