/*
 * Checks the scene writer's big-endian output, both as exact words and by decoding it again. The
 * file holds one block length per layer, then the blocks: eight bytes of head and eight for each
 * run. cellsOf expands those runs into cells, so runsOf and write are tested together as a round
 * trip.
 */
#include "jomwrite/ScnWriter.h"

#include "jom/JomTestSupport.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using jomtest::words;
using jomwrite::ScnWriter;

// The cast to a signed 16-bit value restores negatives: bytes FF FF give -1, not 65535.
int int16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1)));
}

int int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<int>(static_cast<std::uint32_t>(bytes.at(at)) << 24 | bytes.at(at + 1) << 16 |
                            bytes.at(at + 2) << 8 | bytes.at(at + 3));
}

// Reads one block back the way the scene loader does: runs cover cells in row-major order.
std::vector<ScnWriter::Cell> cellsOf(const std::vector<std::uint8_t>& bytes, std::size_t block, int length,
                                     int cellCount) {
    std::vector<ScnWriter::Cell> cells(static_cast<std::size_t>(cellCount));
    std::size_t cursor = 0;
    for (int record = 0; record < (length - 8) / 8; ++record) {
        std::size_t at = block + 8 + 8 * static_cast<std::size_t>(record);
        int autotile = int16At(bytes, at);
        // A negative first value n stands for the autotile -n - 1, so -1 gives 0 and -6 gives 5.
        ScnWriter::Cell cell{int16At(bytes, at + 2), int16At(bytes, at + 4),
                             autotile < 0 ? -autotile - 1 : autotile};
        for (int k = 0; k < int16At(bytes, at + 6) && cursor < cells.size(); ++k)
            cells[cursor++] = cell;
    }
    return cells;
}

TEST(ScnWriterTest, WritesBlockLengthsThenBlocks) {
    std::vector<ScnWriter::Layer> layers = {{3, {{5, 3, 7, 4}}}, {9, {}}};
    auto bytes = ScnWriter::write(layers);
    // The lengths are 8 + 8 = 16 for the layer with one run and 8 for the empty one.
    auto expected = words({16, 8, 3, 0, 0x00050003, 0x00070004, 9, 0});
    EXPECT_EQ(bytes, expected);
}

TEST(ScnWriterTest, RunsReadBackAsTheCellsTheyCameFrom) {
    std::vector<ScnWriter::Cell> cells(30);
    for (int i = 8; i < 12; ++i)
        cells[static_cast<std::size_t>(i)] = {3, 7, 5};
    cells[20] = {3, 1, 0};
    cells[21] = {3, 1, 2};
    auto runs = ScnWriter::runsOf(cells);
    // The runs cover cells 0-7, 8-11, 12-19, 20, 21 and 22-29. Cells 20 and 21 differ just in
    // their last value, which is enough to keep them apart.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[1].length, 4);
    std::vector<ScnWriter::Layer> layers = {{1, runs}};
    auto bytes = ScnWriter::write(layers);
    EXPECT_EQ(int32At(bytes, 0), 8 + 8 * 6);
    EXPECT_EQ(int32At(bytes, 4), 1);
    EXPECT_EQ(cellsOf(bytes, 4, int32At(bytes, 0), 30), cells);
    EXPECT_TRUE(ScnWriter::runsOf({}).empty());
}

TEST(ScnWriterTest, RefusesValuesOutsideSixteenBits) {
    // 40000 would fit an unsigned field but exceeds the signed limit of 32767.
    for (ScnWriter::TileRun run : {ScnWriter::TileRun{0, 40000, 0, 1}, ScnWriter::TileRun{0, 1, 0, 70000},
                                   ScnWriter::TileRun{-1, 1, 0, 1}}) {
        std::vector<ScnWriter::Layer> layers = {{1, {run}}};
        EXPECT_THROW(ScnWriter::write(layers), runtime::TextError);
    }
}

} // namespace
