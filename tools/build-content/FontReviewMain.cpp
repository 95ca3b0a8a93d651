// font-review: writes the font specimen sheet at 4x from the glyph source, the fonts' colours and a list
// of texts (one a line; "//" lines are comments).
//   font-review --source DIR --texts FILE --output FILE.png
#include "build-content/FontReview.h"
#include "build-content/JsonSource.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened throws, which main
// turns into a message and exit code 1.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    std::string sources, textsPath, output;
    // Options come in pairs; the i + 1 test keeps argv[i + 1] valid, and a last argument without a
    // value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        (arg == "--source" ? sources : arg == "--texts" ? textsPath : output) = argv[i + 1];
    }
    if (sources.empty() || textsPath.empty() || output.empty()) {
        std::cerr << "usage: font-review --source DIR --texts FILE --output FILE.png\n";
        // Exit code 2 means wrong usage, 1 a fault in the sources or files.
        return 2;
    }
    try {
        content::Diagnostics diagnostics;
        content::GlyphSet set =
            content::parseGlyphs("fonts/glyphs.txt", slurp(sources + "/fonts/glyphs.txt"), diagnostics);
        // Printed before the failure check, so that the reasons are seen when the run stops.
        for (const auto& line : diagnostics.lines())
            std::cerr << line << "\n";
        if (diagnostics.failed())
            return 1;
        content::JsonSource fonts("fonts.json", slurp(sources + "/data/resources/fonts.json"));
        std::vector<content::SpecimenFont> list;
        for (const auto& entry : fonts.root()["fonts"]) {
            // Drops the first character and reads the rest as hex, so "#FF8000FF" becomes
            // 0xFF8000FF, the channel order Image::set takes. Alpha has to be written out:
            // "#FF8000" would give 0x00FF8000, with alpha 0.
            auto colour = [&](const char* key) {
                return static_cast<std::uint32_t>(
                    std::stoul(entry[key].get<std::string>().substr(1), nullptr, 16));
            };
            std::string name = entry["name"].get<std::string>();
            // The name heads the font's column; an id of 3 and the name "title" show as "3 title".
            if (entry.contains("id"))
                name = std::to_string(entry["id"].get<int>()) + " " + name;
            list.push_back({name, colour("fill"), colour("outline")});
        }
        std::vector<std::string> texts;
        std::istringstream in(slurp(textsPath));
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.rfind("//", 0) != 0)
                texts.push_back(line);
        // Opening an ofstream does not create missing directories.
        std::filesystem::create_directories(std::filesystem::path(output).parent_path());
        // The whole picture is encoded in memory before the output is opened, so a fault up to
        // here leaves an existing file untouched.
        auto png = content::encodePng(content::fontSpecimen(set, list, texts, 4));
        std::ofstream(output, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::cout << "font specimen: " << output << "\n";
    } catch (const std::exception& fault) {
        std::cerr << "font-review: " << fault.what() << "\n";
        return 1;
    }
    return 0;
}
