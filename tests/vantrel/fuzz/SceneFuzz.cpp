// libFuzzer entry: see readerfuzz::openScene.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerfuzz::openScene(data, size);
    return 0;
}
