#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utils {
class AssetManifest;
}

namespace datafuzz {

// A temporary game folder whose manifest lists the given files under assets/data, installed as the
// "default" asset library; removed when it goes.
class DataFolder {
public:
    explicit DataFolder(const std::string& name, const std::vector<std::string>& files);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void write(const std::string& name, const std::uint8_t* data, std::size_t size);
    void write(const std::string& name, std::string_view text) {
        write(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    void install();

private:
    std::filesystem::path m_dir;
    std::shared_ptr<platform::utils::AssetManifest> m_manifest;
};

// The data registry, the game model and the animation cache back to their state before any load.
void resetStatics();

// The input cut at the first separator: the part before it and the part after, or the whole input and
// nothing when it has none.
std::pair<std::string_view, std::string_view> cut(const std::uint8_t* data, std::size_t size,
                                                  std::string_view separator);

// Between the resource file and the behaviour file in one input.
inline constexpr std::string_view separator = "\n--behaviors--\n";

// Opens the bytes as resources.jom and behaviors.jom (split at the separator, else the same bytes for
// both) beside a fixed game and scene list, through the data registry, and builds every resource and
// behaviour definition of every ID. Text errors and the reader's out-of-bounds refusals are answers;
// anything else escapes.
void openData(const std::uint8_t* data, std::size_t size);

} // namespace datafuzz
