// libFuzzer entry: see readerfuzz::openConfig.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerfuzz::openConfig(data, size);
    return 0;
}
