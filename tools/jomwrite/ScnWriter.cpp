/*
 * Turns tile layers into the big-endian bytes of a tile file. A caller can build a layer's runs
 * from its grid with runsOf, then pass the layers to write; the two share no state. A refused
 * value throws, so no partial file is returned.
 */
#include "jomwrite/ScnWriter.h"

#include "runtime/Error.h"

#include <limits>
#include <string>

namespace jomwrite {

namespace {

constexpr int blockHeaderBytes = 8;
constexpr int runBytes = 8;

void putInt32(std::vector<std::uint8_t>& out, int value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void putInt16(std::vector<std::uint8_t>& out, int value, const char* what) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw runtime::TextError(std::string("jomwrite: a tile run's ") + what + " of " +
                                 std::to_string(value) + " does not fit in 16 bits");
    auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
    out.push_back(static_cast<std::uint8_t>(bits));
}

} // namespace

std::vector<std::uint8_t> ScnWriter::write(std::span<const Layer> layers) {
    std::vector<std::uint8_t> out;
    // All block lengths come before the first block, hence two passes over the layers. A length
    // counts the block's 8-byte header but not itself: two runs give 8 + 8 * 2 = 24.
    for (const Layer& layer : layers)
        putInt32(out, blockHeaderBytes + runBytes * static_cast<int>(layer.runs.size()));
    for (const Layer& layer : layers) {
        putInt32(out, layer.layerID);
        putInt32(out, 0); // read and not used by the engine
        for (const TileRun& run : layer.runs) {
            // Checked here because putInt16 lets negatives through, which the two IDs need for -1.
            if (run.autotile < 0)
                throw runtime::TextError("jomwrite: a tile run's autotile value cannot be negative");
            putInt16(out, run.autotile, "autotile value");
            putInt16(out, run.tilesetID, "tileset ID");
            putInt16(out, run.tileID, "tile ID");
            putInt16(out, run.length, "length");
        }
    }
    return out;
}

std::vector<ScnWriter::TileRun> ScnWriter::runsOf(std::span<const Cell> cells) {
    constexpr int longestRun = std::numeric_limits<std::int16_t>::max();
    std::vector<TileRun> runs;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        // A full run is closed at 32767 cells so that its length passes putInt16: 40000 equal
        // cells give runs of 32767 and 7233. The end of a row does not break a run.
        if (!runs.empty() && i > 0 && cells[i - 1] == cell && runs.back().length < longestRun) {
            ++runs.back().length;
            continue;
        }
        runs.push_back({cell.autotile, cell.tilesetID, cell.tileID, 1});
    }
    return runs;
}

} // namespace jomwrite
