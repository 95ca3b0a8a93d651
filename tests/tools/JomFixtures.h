#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jomfixtures {

struct Fixture {
    std::string name; // file name in tests/fixtures/jom
    std::vector<std::uint8_t> bytes;
    bool broken = false; // the reader or the dump refuses it
};

// Every fixture file, built anew by the writer (the broken ones are good files with bytes patched).
std::vector<Fixture> allFixtures();

} // namespace jomfixtures
