#include "com/vantrel/io/jom/Typedefs.h"
#include "jom/io/JomReader.h"
#include "jomdump/JomDumper.h"
#include "runtime/Bytes.h"

#include <exception>
#include <iostream>
#include <sstream>

// jomdump FILE: prints a data file as text; a broken file ends with the reader's message and status 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: jomdump FILE\n";
        return 2;
    }
    const std::string path = argv[1];
    const runtime::Bytes::WholeFile read = runtime::Bytes::readWhole(path);
    const std::shared_ptr<runtime::Bytes>& bytes = read.bytes;
    if (!bytes) {
        std::cerr << "jomdump: " << (read.refused.empty() ? "cannot read " + path : read.refused) << "\n";
        return 2;
    }
    try {
        auto reader =
            std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, true);
        reader->readData(bytes);
        // Printed only once the whole file has been walked, so a broken file prints nothing but the error.
        std::ostringstream text;
        jomdump::JomDumper(text).dump(*reader);
        std::cout << text.str();
    } catch (const std::exception& error) {
        std::cerr << "jomdump: " << path << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
