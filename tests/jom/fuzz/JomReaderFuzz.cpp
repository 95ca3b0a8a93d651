// libFuzzer target for the data-file reader; the corpus to start from is tests/fixtures/jom.
#include "fuzz/ReadEverything.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jomfuzz::readEverything(data, size);
    return 0;
}
