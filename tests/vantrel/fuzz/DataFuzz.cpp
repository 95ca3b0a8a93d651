// libFuzzer entry: arbitrary resources.jom and behaviors.jom bytes opened through the data registry.
#include "OpenData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    datafuzz::openData(data, size);
    return 0;
}
