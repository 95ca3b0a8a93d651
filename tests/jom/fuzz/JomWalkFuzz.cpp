// The lighter libFuzzer target for the data-file reader: one read, one walk; seeds in tests/fixtures/jom.
#include "fuzz/ReadEverything.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jomfuzz::readAndWalk(data, size);
    return 0;
}
