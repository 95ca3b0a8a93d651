#pragma once

#include "platform/filters/BitmapFilter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::filters {

// A 4 x 5 colour matrix on straight 0..255 channels. The list of 20 numbers is held by reference,
// never copied: every filter made from one list sees later changes to it when it is applied.
class ColorMatrixFilter : public BitmapFilter {
public:
    using Matrix = std::vector<double>;

    // A null list, or one shorter than 20, reads the missing entries as the identity's.
    explicit ColorMatrixFilter(std::shared_ptr<Matrix> matrix = nullptr);

    const std::shared_ptr<Matrix>& matrix() const { return m_matrix; }
    void setMatrix(std::shared_ptr<Matrix> matrix) { m_matrix = std::move(matrix); }

    // The 20 values as they stand now (identity entries where the list is short).
    std::array<double, 20> values() const;

    // Row k: v = m[5k]·R + m[5k+1]·G + m[5k+2]·B + m[5k+3]·A + m[5k+4]; rounded half up, clamped.
    std::uint32_t applyToPixel(std::uint32_t argb) const;
    static std::uint32_t applyToPixel(const std::array<double, 20>& m, std::uint32_t argb);

    std::shared_ptr<BitmapFilter> clone() const override;

private:
    std::shared_ptr<Matrix> m_matrix;
};

} // namespace platform::filters
