#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace jomwrite {

// Writes a scene's raw tile file (".scn"): one block per tile layer, each the layer's ID and the runs
// of its cells in row-major order. The scene record's depth must equal the number of blocks.
class ScnWriter {
public:
    // One run of cells holding the same tile: each value is stored as a 16-bit integer.
    struct TileRun {
        int autotile = 0;   // the cells' autotile value, 0 or more
        int tilesetID = -1; // -1 for none
        int tileID = -1;    // negative for no tile
        int length = 0;     // cells covered
    };
    // One cell of a layer's grid, for runsOf.
    struct Cell {
        int tilesetID = -1;
        int tileID = -1;
        int autotile = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Layer {
        int layerID = 0;
        std::vector<TileRun> runs;
    };

    // The whole file: the block lengths, then the blocks. Values outside 16 bits are refused.
    static std::vector<std::uint8_t> write(std::span<const Layer> layers);
    // Joins neighbouring equal cells of a row-major grid into runs.
    static std::vector<TileRun> runsOf(std::span<const Cell> cells);
};

} // namespace jomwrite
