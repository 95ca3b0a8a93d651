/*
 * Prepares source trees, runs content builds and reads their results back as bytes, text, pixels
 * or glyph tables for the tests to compare. A typical test takes a fresh folder, copies a source
 * tree into it, changes a file, builds and inspects the output. Function-local statics hold what
 * lasts for the whole process: the folders to delete, whether the content has been built, and the
 * parsed catalogue.
 */
#include "content/ContentTestSupport.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stb/stb_image.h>
#include <system_error>
#include <vector>

namespace contenttest {

namespace {
// Each folder is named by the process, so nothing else reuses it: it goes when the test program ends,
// or every run would leave its built trees behind.
struct MadeFolders {
    std::vector<fs::path> paths;
    // Runs when the program's statics are destroyed. The error_code overload keeps a failed
    // removal from throwing out of a destructor, which would terminate the process.
    ~MadeFolders() {
        std::error_code ignored;
        for (const fs::path& path : paths)
            fs::remove_all(path, ignored);
    }
};
} // namespace

fs::path freshFolder(const std::string& name) {
    static MadeFolders made;
    fs::path folder = fs::path(testing::TempDir()) / ("content-" + name + "-" + std::to_string(::getpid()));
    // The same name can be asked for again within one process, so what an earlier call left is
    // removed first. The path is then listed twice, which is harmless, as removing a missing
    // folder is no error.
    fs::remove_all(folder);
    fs::create_directories(folder);
    made.paths.push_back(folder);
    return folder;
}

std::string copySources(const std::string& from, const fs::path& folder) {
    fs::path to = folder / "content";
    fs::create_directories(folder);
    // No overwrite option is given, so files already present under the target make the copy throw.
    // Pass a folder that has no content tree yet.
    fs::copy(from, to, fs::copy_options::recursive);
    return to.string();
}

std::string BuildResult::errors() const {
    std::string out;
    for (const auto& line : summary.errors)
        out += line + "\n";
    return out;
}

BuildResult build(const std::string& sources, const std::string& output, std::vector<std::string> scales,
                  bool strict) {
    content::BuildOptions options;
    options.sources = sources;
    options.output = output;
    options.scales = std::move(scales);
    options.strict = strict;
    content::ContentBuilder builder(options);
    BuildResult result;
    result.status = builder.run();
    // Taken after the run and kept in the result, since the builder itself ends with this call.
    result.summary = builder.summary();
    return result;
}

const std::string& builtContent() {
    static const std::string folder = CONTENT_BUILT;
    // The variable's presence is what counts, whatever its value: the fixture has then built the
    // folder and no build runs here.
    static bool built = std::getenv("CONTENT_BUILT_BY_FIXTURE") != nullptr;
    if (!built) {
        // Set before the build, so a failing build is reported once and not run again by each
        // later caller. The folder is returned even then.
        built = true;
        // The builder's cache keeps a build of unchanged sources short.
        try {
            const BuildResult result = build(contentSources, folder);
            EXPECT_EQ(result.status, 0) << "building the content into " << folder << ":\n" << result.errors();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "building the content into " << folder << ": " << error.what();
        }
    }
    return folder;
}

// A file that cannot be opened gives an empty result, not a fault. Binary mode keeps line ends as
// they are on disk.
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::string& path) {
    auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text can be read
    // back as soon as the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::map<std::string, Bytes> treeOf(const fs::path& folder) {
    std::map<std::string, Bytes> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::string relative = fs::relative(entry.path(), folder).generic_string();
        // Paths use forward slashes on every platform. Only a cache at the top of the tree is left
        // out; one in a subfolder would be kept.
        if (relative != "content-cache.json")
            tree[relative] = readBytes(entry.path().string());
    }
    return tree;
}

fs::file_time_type modified(const std::string& path) {
    return fs::last_write_time(path);
}

content::Image loadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives RGBA pixels whatever the file holds. A file that fails to load
    // gives a default image.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    content::Image image;
    if (!data)
        return image;
    image = content::Image(w, h);
    // The cast comes first so that the product is computed in size_t and not in int. A 16 by 8
    // image copies 512 bytes.
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, image.pixels.begin());
    stbi_image_free(data);
    return image;
}

content::Palette palette() {
    content::Diagnostics diagnostics;
    auto result =
        content::Palette::parse("palette.txt", readText(contentSources + "/art/palette.txt"), diagnostics);
    EXPECT_FALSE(diagnostics.failed());
    return result;
}

// An escape is ~x and four hex digits. "A~x00e9" gives 65 and 233: at i = 1 the test 1 + 5 < 7
// shows that the escape fits, and i += 5 with the loop's own step passes its six characters. A
// cut-off escape is taken byte by byte.
std::vector<int> Fnt::codes(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 5 < text.size() && text[i + 1] == 'x') {
            out.push_back(static_cast<int>(std::stoul(text.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else {
            out.push_back(static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

std::vector<std::string> fixedTexts() {
    std::vector<std::string> out;
    std::istringstream lines(readText(CONTENT_TESTS "/texts.txt"));
    // Empty lines and lines that start with // are skipped.
    for (std::string text; std::getline(lines, text);)
        if (!text.empty() && text.rfind("//", 0) != 0)
            out.push_back(text);
    return out;
}

Fnt parseFnt(const std::string& text) {
    Fnt fnt;
    auto attribute = [](const std::string& element, const std::string& name) {
        std::smatch match;
        // The word boundary stops a match on the tail of a longer name, and the equals sign one on
        // its start, so x is not found in xoffset. An absent attribute reads as 0.
        std::regex pattern("\\b" + name + "=\"([^\"]*)\"");
        return std::regex_search(element, match, pattern) ? match[1].str() : std::string("0");
    };
    // The space after the name keeps a chars element from being taken for a char.
    std::regex elements("<(info|common|char) [^>]*>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), elements); it != std::sregex_iterator();
         ++it) {
        std::string element = it->str();
        std::string kind = (*it)[1].str();
        if (kind == "info") {
            // stoi stops at the first character that is no digit, so a pair such as "2,1" gives 2.
            fnt.spacing = std::stoi(attribute(element, "spacing"));
        } else if (kind == "common") {
            fnt.lineHeight = std::stoi(attribute(element, "lineHeight"));
            fnt.base = std::stoi(attribute(element, "base"));
        } else {
            FntChar c;
            c.x = std::stoi(attribute(element, "x"));
            c.y = std::stoi(attribute(element, "y"));
            c.width = std::stoi(attribute(element, "width"));
            c.height = std::stoi(attribute(element, "height"));
            c.xoffset = std::stoi(attribute(element, "xoffset"));
            c.yoffset = std::stoi(attribute(element, "yoffset"));
            c.xadvance = std::stoi(attribute(element, "xadvance"));
            fnt.chars[std::stoi(attribute(element, "id"))] = c;
        }
    }
    return fnt;
}

const nlohmann::ordered_json& catalogue() {
    // Parsed on the first call; the ordered type keeps the keys in the order of the file.
    static const auto table = nlohmann::ordered_json::parse(readText(CONTENT_TESTS "/catalogue.json"));
    return table;
}

} // namespace contenttest
