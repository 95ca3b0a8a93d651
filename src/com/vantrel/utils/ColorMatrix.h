#pragma once

#include "com/vantrel/utils/ColorDeficiencyTypes.h"

#include <array>
#include <memory>
#include <vector>

namespace platform::filters {
class ColorMatrixFilter;
}

namespace com::vantrel::utils {

struct ARGB;

// A 4 x 5 colour matrix: rows give output red, green, blue and alpha from input red, green, blue and
// alpha plus an offset, on the 0..255 scale. It starts as the identity, is changed by chained operations
// and is handed to the display as a colour-matrix filter.
//
// The multiplying operations replace the matrix M by M x A, where A is the operation's matrix: new mRC is
// mR1 A1C + mR2 A2C + mR3 A3C + mR4 A4C. M's own offsets do not enter the result, so offsets built up by
// earlier operations are replaced by A's offsets seen through M.
class ColorMatrix {
public:
    using Entries = std::array<double, 20>;

    ColorMatrix();
    ColorMatrix(const ColorMatrix&) = delete;
    ColorMatrix& operator=(const ColorMatrix&) = delete;
    ~ColorMatrix();

    double m11 = 1, m12 = 0, m13 = 0, m14 = 0, m15 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0, m25 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0, m35 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1, m45 = 0;

    // Luminance weights; the operations read them at every call.
    static inline double LUMA_R = 0.212671;
    static inline double LUMA_G = 0.71516;
    static inline double LUMA_B = 0.072169;
    // Weights of the hue rotation's set-up only.
    static inline double LUMA_R2 = 0.3086;
    static inline double LUMA_G2 = 0.6094;
    static inline double LUMA_B2 = 0.082;
    static inline double INV3 = 1.0 / 3.0;

    // --- Multiplying operations (all return the matrix) ---
    ColorMatrix& invert();
    // 1 leaves colours as they are, 0 gives grey.
    ColorMatrix& adjustSaturation(double s);
    // Fractions of full scale: 1 adds 255.
    ColorMatrix& adjustBrightnessRGB(double r, double g, double b);
    ColorMatrix& adjustBrightness(double v);
    ColorMatrix& adjustContrastRGB(double r, double g, double b);
    ColorMatrix& adjustContrast(double v);
    // A luminance-preserving hue rotation, in degrees.
    ColorMatrix& adjustHue(double degrees);
    ColorMatrix& luminance2Alpha();
    ColorMatrix& adjustAlphaContrast(double v);
    // Tints toward the colour (0xRRGGBB; higher bits ignored) by the amount.
    ColorMatrix& colorize(int color, double amount = 1);
    // Each argument is a bit mask of the input channels (1 red, 2 green, 4 blue, 8 alpha) that the output
    // channel averages.
    ColorMatrix& setChannels(int red = 1, int green = 2, int blue = 4, int alpha = 8);
    ColorMatrix& average(double r = 0.33333333, double g = 0.33333333, double b = 0.33333333);
    ColorMatrix& threshold(double threshold, double factor = 256);
    ColorMatrix& desaturate();
    ColorMatrix& setMultiplicators(double red = 1, double green = 1, double blue = 1, double alpha = 1);
    ColorMatrix& thresholdAlpha(double threshold, double factor = 256);
    ColorMatrix& averageRGB2Alpha();
    ColorMatrix& invertAlpha();
    ColorMatrix& rgb2Alpha(double r, double g, double b);
    // A factor on alpha.
    ColorMatrix& setAlpha(double alpha);
    ColorMatrix& applyColorDeficiency(ColorDeficiencyTypes kind);
    // Multiplies in 20 entries in row order.
    void mul(const Entries& a);

    // Rotations about one channel's axis (degrees) and shears of one channel by the two others, multiplied
    // in like the operations above.
    ColorMatrix& rotateRed(double degrees);
    ColorMatrix& rotateGreen(double degrees);
    ColorMatrix& rotateBlue(double degrees);
    ColorMatrix& shearRed(double green, double blue);
    ColorMatrix& shearGreen(double red, double blue);
    ColorMatrix& shearBlue(double red, double green);
    // A hue rotation that keeps the luminance of the second weights (LUMA_R2, LUMA_G2, LUMA_B2).
    ColorMatrix& rotateHue(double degrees);
    // Builds the two matrices of rotateHue once per matrix.
    void initHue();

    // --- Direct writes ---
    ColorMatrix& identity();
    void set(const Entries& entries);
    // Zeroes the whole row (offset included) of each channel whose argument is true.
    ColorMatrix& clearChannels(bool red = false, bool green = false, bool blue = false, bool alpha = false);

    // --- Conversions ---
    // Writes the entries into this matrix's own list and makes a filter over that list: every filter of one
    // matrix shares it, so a later getFilter changes what the earlier filters hold.
    std::shared_ptr<platform::filters::ColorMatrixFilter> getFilter();
    // Writes the entries into elements 0 to 19, growing a shorter list.
    std::vector<double>& toArray(std::vector<double>& list) const;
    // Transforms the colour in elements 0 to 3 (missing ones read as 0) and writes it back.
    std::vector<double>& transformVector(std::vector<double>& list) const;
    // Each channel of result from the matching row applied to the colour, on the 0..255 scale, plus 0.5,
    // truncated and limited to 0..255.
    ARGB& applyMatrix(const ARGB& color, ARGB& result) const;

    // result := a x b; result may be a, and b too.
    static ColorMatrix& mulMatrixMatrix(const ColorMatrix& a, const ColorMatrix& b, ColorMatrix& result);
    // result := a (1 - t) + b t entry by entry; t is not limited.
    static ColorMatrix& blendMatrixMatrix(const ColorMatrix& a, const ColorMatrix& b, ColorMatrix& result,
                                          double t);

    Entries entries() const;
    const std::shared_ptr<std::vector<double>>& matrix() const { return m_matrix; }
    bool hueInitialized() const { return m_hueInitialized; }

private:
    static Entries identityEntries();
    // M := M x A.
    ColorMatrix& multiply(const Entries& a);
    // M := A x M: the step acts on colours after M.
    ColorMatrix& applyAfter(const Entries& step);

    std::shared_ptr<std::vector<double>> m_matrix;
    std::unique_ptr<ColorMatrix> m_preHue;
    std::unique_ptr<ColorMatrix> m_postHue;
    bool m_hueInitialized = false;
};

} // namespace com::vantrel::utils
