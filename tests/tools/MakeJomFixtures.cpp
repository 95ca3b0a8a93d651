// Writes the data-file fixtures and the dumps of the readable ones into a folder:
//     jom_make_fixtures tests/fixtures/jom
#include "JomFixtures.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "jom/io/JomReader.h"
#include "jomdump/JomDumper.h"
#include "runtime/Bytes.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: jom_make_fixtures FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    // The bytes of all fixtures are written, the broken ones included; the dump below is made for
    // a part of them.
    for (const auto& fixture : jomfixtures::allFixtures()) {
        std::ofstream out(folder + "/" + fixture.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(fixture.bytes.data()),
                  static_cast<std::streamsize>(fixture.bytes.size()));
        // Broken fixtures and .scn files get no text dump, since the dump needs a file that
        // JomReader can read.
        if (fixture.broken || fixture.name.ends_with(".scn"))
            continue;
        auto reader =
            std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, true);
        reader->readData(std::make_shared<runtime::Bytes>(fixture.bytes));
        // Swaps the last four characters for .txt, so level.abc gives level.txt; names are
        // expected to end in a dot and three letters.
        std::ofstream dump(folder + "/" + fixture.name.substr(0, fixture.name.size() - 4) + ".txt",
                           std::ios::trunc);
        jomdump::JomDumper(dump).dump(*reader);
    }
    return 0;
}
