/*
 * Applies a colour matrix to single pixels. The values are first gathered into a full array of 20,
 * read from the shared list at that moment, and each output channel is then one row's weighted
 * sum, rounded and clamped. For many pixels, call values() once and pass the array to the static
 * overload, which skips the gathering.
 */
#include "platform/filters/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace platform::filters {

namespace {

constexpr std::array<double, 20> identityMatrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                   0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Round half up, then clamp to a channel.
std::uint32_t toChannel(double v) {
    double r = std::floor(v + 0.5);
    // Written as a negated test so that NaN also ends up as 0 and never reaches the integer cast.
    if (!(r >= 0)) {
        return 0;
    }
    return r > 255 ? 255u : static_cast<std::uint32_t>(r);
}

} // namespace

ColorMatrixFilter::ColorMatrixFilter(std::shared_ptr<Matrix> matrix) : m_matrix(std::move(matrix)) {}

std::array<double, 20> ColorMatrixFilter::values() const {
    std::array<double, 20> m = identityMatrix;
    if (m_matrix) {
        // Entries past the twentieth are ignored.
        std::size_t n = std::min<std::size_t>(m_matrix->size(), 20);
        for (std::size_t i = 0; i < n; ++i) {
            m[i] = (*m_matrix)[i];
        }
    }
    return m;
}

std::uint32_t ColorMatrixFilter::applyToPixel(std::uint32_t argb) const {
    return applyToPixel(values(), argb);
}

std::uint32_t ColorMatrixFilter::applyToPixel(const std::array<double, 20>& m, std::uint32_t argb) {
    double a = double((argb >> 24) & 0xFF);
    double r = double((argb >> 16) & 0xFF);
    double g = double((argb >> 8) & 0xFF);
    double b = double(argb & 0xFF);
    std::uint32_t out[4];
    for (int k = 0; k < 4; ++k) {
        // A row of 0, 0, 1, 0, 10 with blue 48 gives 58.
        const double* row = &m[5 * k];
        out[k] = toChannel(row[0] * r + row[1] * g + row[2] * b + row[3] * a + row[4]);
    }
    // Rows run red, green, blue, alpha, so the last result goes into the top byte.
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

std::shared_ptr<BitmapFilter> ColorMatrixFilter::clone() const {
    // The clone gets its own list, so later changes to the original's no longer reach it; a null
    // list becomes an empty one, which still reads as the identity.
    return std::make_shared<ColorMatrixFilter>(std::make_shared<Matrix>(m_matrix ? *m_matrix : Matrix{}));
}

} // namespace platform::filters
