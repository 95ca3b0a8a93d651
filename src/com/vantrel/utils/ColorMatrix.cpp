/*
 * Builds colour transforms as a matrix of four rows (red, green, blue, alpha) and five columns,
 * the fifth an offset on the 0..255 scale. Most adjusting methods fill a temporary entry list and
 * pass it to multiply, which puts it to the right of the current matrix; colours therefore meet
 * the newest step first. The hue rotation instead builds its helper matrices with applyAfter,
 * which puts the step on the left. The result is applied to colours by transformVector and
 * applyMatrix, or exported through toArray and getFilter.
 */
#include "com/vantrel/utils/ColorMatrix.h"

#include "com/vantrel/utils/ARGB.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "platform/filters/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel::utils {

namespace {

// Degrees to radians, the engine's own factor.
constexpr double rad = 0.01745329251994278;
constexpr double inv255 = 0.00392156862745098;

using Entries = ColorMatrix::Entries;

// Row by row, so that the entry at row * 5 + col is the same one in every list here: 4, 9, 14 and
// 19 are the offsets, and 0, 6, 12 and 18 the diagonal.
constexpr double ColorMatrix::*fields[20] = {
    &ColorMatrix::m11, &ColorMatrix::m12, &ColorMatrix::m13, &ColorMatrix::m14, &ColorMatrix::m15,
    &ColorMatrix::m21, &ColorMatrix::m22, &ColorMatrix::m23, &ColorMatrix::m24, &ColorMatrix::m25,
    &ColorMatrix::m31, &ColorMatrix::m32, &ColorMatrix::m33, &ColorMatrix::m34, &ColorMatrix::m35,
    &ColorMatrix::m41, &ColorMatrix::m42, &ColorMatrix::m43, &ColorMatrix::m44, &ColorMatrix::m45,
};

// The product of two entry lists under the engine's rule: the left offsets drop out.
Entries product(const Entries& m, const Entries& a) {
    // A result offset is the left row's weights times the right offsets, and mr[4] is not added. A
    // left red row of 2, 0, 0, 0, 10 with a right red offset of 5 and no other offsets gives 10,
    // not 20. Which operand stands on the left thus decides whose offsets survive.
    Entries out{};
    for (int row = 0; row < 4; ++row) {
        const double* mr = &m[static_cast<std::size_t>(row * 5)];
        for (int col = 0; col < 5; ++col) {
            out[static_cast<std::size_t>(row * 5 + col)] =
                mr[0] * a[static_cast<std::size_t>(col)] + mr[1] * a[static_cast<std::size_t>(5 + col)] +
                mr[2] * a[static_cast<std::size_t>(10 + col)] + mr[3] * a[static_cast<std::size_t>(15 + col)];
        }
    }
    return out;
}

// The identity with the three colour rows replaced.
Entries colourRows(const std::array<double, 5>& red, const std::array<double, 5>& green,
                   const std::array<double, 5>& blue) {
    Entries a{};
    std::copy(red.begin(), red.end(), a.begin());
    std::copy(green.begin(), green.end(), a.begin() + 5);
    std::copy(blue.begin(), blue.end(), a.begin() + 10);
    a[18] = 1;
    return a;
}

// The identity with the alpha row replaced.
Entries alphaRow(const std::array<double, 5>& alpha) {
    Entries a{};
    a[0] = 1;
    a[6] = 1;
    a[12] = 1;
    std::copy(alpha.begin(), alpha.end(), a.begin() + 15);
    return a;
}

// Colour-deficiency simulations: red, green and blue weights of the three colour rows.
constexpr double deficiencies[8][9] = {
    {0.567, 0.433, 0, 0.558, 0.442, 0, 0, 0.242, 0.758},             // Protanopia
    {0.817, 0.183, 0, 0.333, 0.667, 0, 0, 0.125, 0.875},             // Protanomaly
    {0.625, 0.375, 0, 0.7, 0.3, 0, 0, 0.3, 0.7},                     // Deuteranopia
    {0.8, 0.2, 0, 0.258, 0.742, 0, 0, 0.142, 0.858},                 // Deuteranomaly
    {0.95, 0.05, 0, 0, 0.433, 0.567, 0, 0.475, 0.525},               // Tritanopia
    {0.967, 0.033, 0, 0, 0.733, 0.267, 0, 0.183, 0.817},             // Tritanomaly
    {0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114}, // Achromatopsia
    {0.618, 0.32, 0.062, 0.163, 0.775, 0.062, 0.163, 0.32, 0.516},   // Achromatomaly
};

Entries identityOps() {
    Entries a{};
    a[0] = 1;
    a[6] = 1;
    a[12] = 1;
    a[18] = 1;
    return a;
}

// Rotations about one channel's axis work on the block of the two other colour channels.
Entries redRotation(double degrees) {
    // At 90 degrees green takes minus blue and blue takes green; red and alpha pass through.
    const double theta = degrees * rad;
    Entries a = identityOps();
    a[6] = std::cos(theta);
    a[7] = -std::sin(theta);
    a[11] = std::sin(theta);
    a[12] = std::cos(theta);
    return a;
}

Entries greenRotation(double degrees) {
    // The signs are mirrored against the other two rotations: at 90 degrees red takes blue and
    // blue takes minus red.
    const double theta = degrees * rad;
    Entries a = identityOps();
    a[0] = std::cos(theta);
    a[2] = std::sin(theta);
    a[10] = -std::sin(theta);
    a[12] = std::cos(theta);
    return a;
}

Entries blueRotation(double degrees) {
    const double theta = degrees * rad;
    Entries a = identityOps();
    a[0] = std::cos(theta);
    a[1] = -std::sin(theta);
    a[5] = std::sin(theta);
    a[6] = std::cos(theta);
    return a;
}

Entries blueShear(double red, double green) {
    // Blue becomes blue + red weight * r + green weight * g. Since r and g pass unchanged, the
    // same shear with negated weights undoes it exactly.
    Entries a = identityOps();
    a[10] = red;
    a[11] = green;
    return a;
}

int channelOf(double value) {
    // Adding a half before truncation rounds 54.6 to 55. The clamp then catches results outside a
    // byte, such as 300 to 255.
    return std::clamp(detail::truncToInt(value + 0.5), 0, 255);
}

} // namespace

ColorMatrix::ColorMatrix() : m_matrix(std::make_shared<std::vector<double>>()) {}

ColorMatrix::~ColorMatrix() = default;

Entries ColorMatrix::entries() const {
    Entries out{};
    for (std::size_t i = 0; i < 20; ++i) {
        out[i] = this->*fields[i];
    }
    return out;
}

void ColorMatrix::set(const Entries& values) {
    for (std::size_t i = 0; i < 20; ++i) {
        this->*fields[i] = values[i];
    }
}

Entries ColorMatrix::identityEntries() {
    return identityOps();
}

ColorMatrix& ColorMatrix::multiply(const Entries& a) {
    set(product(entries(), a));
    return *this;
}

void ColorMatrix::mul(const Entries& a) {
    multiply(a);
}

ColorMatrix& ColorMatrix::invert() {
    // Applied to a colour, the step maps 200 to 55, and it leaves alpha alone.
    return multiply(colourRows({-1, 0, 0, 0, 255}, {0, -1, 0, 0, 255}, {0, 0, -1, 0, 255}));
}

ColorMatrix& ColorMatrix::adjustSaturation(double s) {
    // At s = 1 the luma shares vanish and the step is the identity; at 0 all three rows are equal,
    // as in desaturate. Values above 1 push the channels further from grey.
    const double i = 1 - s;
    const double lr = LUMA_R * i;
    const double lg = LUMA_G * i;
    const double lb = LUMA_B * i;
    return multiply(colourRows({lr + s, lg, lb, 0, 0}, {lr, lg + s, lb, 0, 0}, {lr, lg, lb + s, 0, 0}));
}

ColorMatrix& ColorMatrix::adjustBrightnessRGB(double r, double g, double b) {
    // The arguments are fractions of full range: 0.1 adds 25.5 to a channel.
    return multiply(colourRows({1, 0, 0, 0, 255 * r}, {0, 1, 0, 0, 255 * g}, {0, 0, 1, 0, 255 * b}));
}

ColorMatrix& ColorMatrix::adjustBrightness(double v) {
    return adjustBrightnessRGB(v, v, v);
}

ColorMatrix& ColorMatrix::adjustContrastRGB(double r, double g, double b) {
    // The offset keeps 128 fixed while the other values move away from it: with 0.5, 128 gives 192
    // - 64 = 128 and 200 gives 300 - 64 = 236. At -1 everything becomes 128.
    return multiply(
        colourRows({1 + r, 0, 0, 0, -128 * r}, {0, 1 + g, 0, 0, -128 * g}, {0, 0, 1 + b, 0, -128 * b}));
}

ColorMatrix& ColorMatrix::adjustContrast(double v) {
    return adjustContrastRGB(v, v, v);
}

ColorMatrix& ColorMatrix::adjustHue(double degrees) {
    // At 0 degrees the cosine terms cancel the luma weights and the identity remains. This is one
    // closed formula, independent of the helper matrices that rotateHue uses.
    const double theta = degrees * rad;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double lr = LUMA_R;
    const double lg = LUMA_G;
    const double lb = LUMA_B;
    return multiply(
        colourRows({lr + c * (1 - lr) - s * lr, lg - c * lg - s * lg, lb - c * lb + s * (1 - lb), 0, 0},
                   {lr - c * lr + 0.143 * s, lg + c * (1 - lg) + 0.14 * s, lb - c * lb - 0.283 * s, 0, 0},
                   {lr - c * lr - s * (1 - lr), lg - c * lg + s * lg, lb + c * (1 - lb) + s * lb, 0, 0}));
}

ColorMatrix& ColorMatrix::luminance2Alpha() {
    // The colour rows have no weights, just offsets of 255, so the step yields white. Alpha is
    // taken from luma, and the incoming alpha is ignored because entry 18 stays 0.
    Entries a{};
    a[4] = 255;
    a[9] = 255;
    a[14] = 255;
    a[15] = LUMA_R;
    a[16] = LUMA_G;
    a[17] = LUMA_B;
    return multiply(a);
}

ColorMatrix& ColorMatrix::adjustAlphaContrast(double v) {
    return multiply(alphaRow({0, 0, 0, 1 + v, -128 * v}));
}

ColorMatrix& ColorMatrix::colorize(int color, double amount) {
    // The top byte of the colour is not read. An amount of 0 gives the identity; at 1 each row is
    // the luma scaled by the tint's channel, so 0xff0000 leaves shades of red.
    const double r = ((color >> 16) & 0xFF) * inv255;
    const double g = ((color >> 8) & 0xFF) * inv255;
    const double b = (color & 0xFF) * inv255;
    const double i = 1 - amount;
    const double lr = LUMA_R;
    const double lg = LUMA_G;
    const double lb = LUMA_B;
    return multiply(colourRows({i + amount * r * lr, amount * r * lg, amount * r * lb, 0, 0},
                               {amount * g * lr, i + amount * g * lg, amount * g * lb, 0, 0},
                               {amount * b * lr, amount * b * lg, i + amount * b * lb, 0, 0}));
}

ColorMatrix& ColorMatrix::setChannels(int red, int green, int blue, int alpha) {
    Entries a{};
    const int masks[4] = {red, green, blue, alpha};
    for (int row = 0; row < 4; ++row) {
        // Bits 0 to 3 of a mask pick red, green, blue and alpha as sources, and the picked ones
        // are averaged: a red mask of 3 gives half red plus half green.
        int n = 0;
        for (int bit = 0; bit < 4; ++bit) {
            n += (masks[row] >> bit) & 1;
        }
        // An empty mask leaves its row at zero, which blanks that channel, and avoids the division
        // by 0 below.
        if (n == 0) {
            continue;
        }
        const double share = 1.0 / n;
        for (int bit = 0; bit < 4; ++bit) {
            if ((masks[row] >> bit) & 1) {
                a[static_cast<std::size_t>(row * 5 + bit)] = share;
            }
        }
    }
    return multiply(a);
}

ColorMatrix& ColorMatrix::average(double r, double g, double b) {
    // The weights are used as given, without normalising: 1, 1, 1 sums the channels instead of
    // averaging them.
    return multiply(colourRows({r, g, b, 0, 0}, {r, g, b, 0, 0}, {r, g, b, 0, 0}));
}

ColorMatrix& ColorMatrix::threshold(double threshold, double factor) {
    // Computes factor * (luma - threshold), with the threshold on the 0..255 scale. With 128 and a
    // factor of 256, a luma of 127 gives -256 and 129 gives 256, so clamping turns them into black
    // and white. A smaller factor leaves a soft ramp.
    const std::array<double, 5> row = {LUMA_R * factor, LUMA_G * factor, LUMA_B * factor, 0,
                                       -factor * threshold};
    return multiply(colourRows(row, row, row));
}

ColorMatrix& ColorMatrix::desaturate() {
    const std::array<double, 5> row = {LUMA_R, LUMA_G, LUMA_B, 0, 0};
    return multiply(colourRows(row, row, row));
}

ColorMatrix& ColorMatrix::setMultiplicators(double red, double green, double blue, double alpha) {
    Entries a{};
    a[0] = red;
    a[6] = green;
    a[12] = blue;
    a[18] = alpha;
    return multiply(a);
}

ColorMatrix& ColorMatrix::thresholdAlpha(double threshold, double factor) {
    return multiply(alphaRow({0, 0, 0, factor, -factor * threshold}));
}

ColorMatrix& ColorMatrix::averageRGB2Alpha() {
    return rgb2Alpha(INV3, INV3, INV3);
}

ColorMatrix& ColorMatrix::invertAlpha() {
    return multiply(alphaRow({0, 0, 0, -1, 255}));
}

ColorMatrix& ColorMatrix::rgb2Alpha(double r, double g, double b) {
    Entries a{};
    a[4] = 255;
    a[9] = 255;
    a[14] = 255;
    a[15] = r;
    a[16] = g;
    a[17] = b;
    return multiply(a);
}

ColorMatrix& ColorMatrix::setAlpha(double alpha) {
    // Scales the existing alpha and does not replace it: 0.5 turns 200 into 100.
    return multiply(alphaRow({0, 0, 0, alpha, 0}));
}

ColorMatrix& ColorMatrix::applyColorDeficiency(ColorDeficiencyTypes kind) {
    // The enum's value is the row in the table, so both must keep the same order. A value outside
    // it leaves the matrix unchanged.
    const auto index = static_cast<std::size_t>(kind);
    if (index >= 8) {
        return *this;
    }
    const double* w = deficiencies[index];
    return multiply(colourRows({w[0], w[1], w[2], 0, 0}, {w[3], w[4], w[5], 0, 0}, {w[6], w[7], w[8], 0, 0}));
}

ColorMatrix& ColorMatrix::rotateRed(double degrees) {
    return multiply(redRotation(degrees));
}

ColorMatrix& ColorMatrix::rotateGreen(double degrees) {
    return multiply(greenRotation(degrees));
}

ColorMatrix& ColorMatrix::rotateBlue(double degrees) {
    return multiply(blueRotation(degrees));
}

ColorMatrix& ColorMatrix::shearRed(double green, double blue) {
    Entries a = identityEntries();
    a[1] = green;
    a[2] = blue;
    return multiply(a);
}

ColorMatrix& ColorMatrix::shearGreen(double red, double blue) {
    Entries a = identityEntries();
    a[5] = red;
    a[7] = blue;
    return multiply(a);
}

ColorMatrix& ColorMatrix::shearBlue(double red, double green) {
    return multiply(blueShear(red, green));
}

void ColorMatrix::initHue() {
    if (m_hueInitialized) {
        return;
    }
    m_hueInitialized = true;
    // preHue turns the grey axis toward blue and shears the luminance plane flat; postHue undoes it. Each
    // step is applied after the ones before it, so a rotation about blue in between keeps luminance.
    constexpr double redAngle = 45;
    constexpr double greenAngle = -39.182655;
    m_preHue = std::make_unique<ColorMatrix>();
    // These steps carry no offsets, so applyAfter loses nothing by having them on the left.
    m_preHue->applyAfter(redRotation(redAngle));
    m_preHue->applyAfter(greenRotation(greenAngle));
    // Rotating the luminance weights like a colour gives the weights that measure luminance in the
    // rotated space, since a rotation keeps dot products. Dividing by the blue weight gives the
    // shear that makes blue proportional to luminance; a rotation about blue then leaves it alone.
    // The trailing 1 is the alpha slot, which does not enter the colour rows.
    std::vector<double> lum = {LUMA_R2, LUMA_G2, LUMA_B2, 1};
    m_preHue->transformVector(lum);
    const double red = lum[0] / lum[2];
    const double green = lum[1] / lum[2];
    m_preHue->applyAfter(blueShear(red, green));

    m_postHue = std::make_unique<ColorMatrix>();
    // The inverses run in reverse order: the shear was last in preHue and must be undone first.
    m_postHue->applyAfter(blueShear(-red, -green));
    m_postHue->applyAfter(greenRotation(-greenAngle));
    m_postHue->applyAfter(redRotation(-redAngle));
}

ColorMatrix& ColorMatrix::rotateHue(double degrees) {
    initHue();
    // Colours go through preHue, then the rotation, then postHue.
    return multiply(product(product(m_postHue->entries(), blueRotation(degrees)), m_preHue->entries()));
}

ColorMatrix& ColorMatrix::applyAfter(const Entries& step) {
    set(product(step, entries()));
    return *this;
}

ColorMatrix& ColorMatrix::identity() {
    set(identityEntries());
    return *this;
}

ColorMatrix& ColorMatrix::clearChannels(bool red, bool green, bool blue, bool alpha) {
    const bool rows[4] = {red, green, blue, alpha};
    for (std::size_t row = 0; row < 4; ++row) {
        // A cleared row loses its offset too, so the channel comes out as 0. Later multiply calls
        // keep it at 0, because the row's weights are all zero.
        if (rows[row]) {
            for (std::size_t col = 0; col < 5; ++col) {
                this->*fields[row * 5 + col] = 0;
            }
        }
    }
    return *this;
}

std::shared_ptr<platform::filters::ColorMatrixFilter> ColorMatrix::getFilter() {
    // The same vector is refilled at every call and passed to each new filter. Changes to the
    // matrix reach it only when getFilter runs again.
    toArray(*m_matrix);
    return std::make_shared<platform::filters::ColorMatrixFilter>(m_matrix);
}

std::vector<double>& ColorMatrix::toArray(std::vector<double>& list) const {
    // A longer list keeps its size and whatever follows the first 20 values.
    if (list.size() < 20) {
        list.resize(20);
    }
    for (std::size_t i = 0; i < 20; ++i) {
        list[i] = this->*fields[i];
    }
    return list;
}

std::vector<double>& ColorMatrix::transformVector(std::vector<double>& list) const {
    // Missing channels count as 0, alpha included. All four are read before any is written, as the
    // result replaces them in the same list; it is neither rounded nor clamped.
    const auto read = [&](std::size_t i) { return i < list.size() ? list[i] : 0.0; };
    const double r = read(0);
    const double g = read(1);
    const double b = read(2);
    const double a = read(3);
    if (list.size() < 4) {
        list.resize(4);
    }
    list[0] = m11 * r + m12 * g + m13 * b + m14 * a + m15;
    list[1] = m21 * r + m22 * g + m23 * b + m24 * a + m25;
    list[2] = m31 * r + m32 * g + m33 * b + m34 * a + m35;
    list[3] = m41 * r + m42 * g + m43 * b + m44 * a + m45;
    return list;
}

ARGB& ColorMatrix::applyMatrix(const ARGB& color, ARGB& result) const {
    // The colour's channels go in as bytes, and the results come back as fractions.
    const double r = color.getR8();
    const double g = color.getG8();
    const double b = color.getB8();
    const double a = color.getA8();
    // The clamping in channelOf matters because set32 keeps just the low 8 bits: an unclamped 256
    // would turn into 0. The inputs are already copied, so result may be the same object as color.
    const int outA = channelOf(m41 * r + m42 * g + m43 * b + m44 * a + m45);
    const int outR = channelOf(m11 * r + m12 * g + m13 * b + m14 * a + m15);
    const int outG = channelOf(m21 * r + m22 * g + m23 * b + m24 * a + m25);
    const int outB = channelOf(m31 * r + m32 * g + m33 * b + m34 * a + m35);
    result.set32(outA, outR, outG, outB);
    return result;
}

ColorMatrix& ColorMatrix::mulMatrixMatrix(const ColorMatrix& a, const ColorMatrix& b, ColorMatrix& result) {
    // Applied to a colour, b acts first and then a, whose offsets drop out. Both are copied before
    // result is written, so it may be either of them.
    result.set(product(a.entries(), b.entries()));
    return result;
}

ColorMatrix& ColorMatrix::blendMatrixMatrix(const ColorMatrix& a, const ColorMatrix& b, ColorMatrix& result,
                                            double t) {
    const Entries ea = a.entries();
    const Entries eb = b.entries();
    Entries out{};
    for (std::size_t i = 0; i < 20; ++i) {
        // t = 0 gives a and 1 gives b, offsets included; a t outside that range extrapolates.
        out[i] = ea[i] * (1 - t) + eb[i] * t;
    }
    result.set(out);
    return result;
}

} // namespace com::vantrel::utils
