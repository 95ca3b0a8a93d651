/*
 * Supplies the fragment sources of the effects that read neighbouring texels or depend on the
 * pixel's row, with the setters for their uniforms. Each constructor builds the pass before
 * setting values, as the setters need it. Offsets are in texture coordinates, 0 to 1 across the
 * picture, so blur and sharpen divide by uResolution, which the pass fills in when it draws. The
 * bloom source is assembled at program start, so a BloomShader must not be created by another
 * file's static initialiser that could run earlier.
 */
#include "com/vantrel/graphics/shaders/FilterShaders.h"

#include <string>

namespace com::vantrel::graphics::shaders {

namespace {

#define VANTREL_SHADER_HEAD                                                                                  \
    "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"

// The nine weights add up to 1, so an even area keeps its brightness. One step is radius / width
// on both axes: at 800 by 600 with radius 2 it is 0.0025, 2 pixels across but 1.5 down, and the
// outermost taps lie four steps away. (dirx, diry) isn't normalised, so its length scales the
// reach too.
const char* const blurSource = VANTREL_SHADER_HEAD R"(
uniform vec2 uResolution;
uniform float radius;
uniform float dirx;
uniform float diry;
void main() {
    float step = radius / uResolution.x;
    vec2 dir = vec2(dirx, diry) * step;
    vec4 sum = texture2D(uImage0, vTexCoord) * 0.2270270270;
    sum += texture2D(uImage0, vTexCoord - 1.0 * dir) * 0.1945945946;
    sum += texture2D(uImage0, vTexCoord + 1.0 * dir) * 0.1945945946;
    sum += texture2D(uImage0, vTexCoord - 2.0 * dir) * 0.1216216216;
    sum += texture2D(uImage0, vTexCoord + 2.0 * dir) * 0.1216216216;
    sum += texture2D(uImage0, vTexCoord - 3.0 * dir) * 0.0540540541;
    sum += texture2D(uImage0, vTexCoord + 3.0 * dir) * 0.0540540541;
    sum += texture2D(uImage0, vTexCoord - 4.0 * dir) * 0.0162162162;
    sum += texture2D(uImage0, vTexCoord + 4.0 * dir) * 0.0162162162;
    gl_FragColor = vec4(sum.rgb, 1.0);
}
)";

// Adds amount times the difference from each of four neighbours. In an even area the differences
// are 0 and the colour stays; amount 0 leaves the colour as it is everywhere.
const char* const sharpenSource = VANTREL_SHADER_HEAD R"(
uniform vec2 uResolution;
uniform float amount;
void main() {
    float reach = 1.0 / uResolution.x;
    vec4 c = texture2D(uImage0, vTexCoord);
    vec4 sum = c;
    sum += amount * (c - texture2D(uImage0, vec2(vTexCoord.x + reach, vTexCoord.y)));
    sum += amount * (c - texture2D(uImage0, vec2(vTexCoord.x - reach, vTexCoord.y)));
    sum += amount * (c - texture2D(uImage0, vec2(vTexCoord.x, vTexCoord.y + reach)));
    sum += amount * (c - texture2D(uImage0, vec2(vTexCoord.x, vTexCoord.y - reach)));
    gl_FragColor = vec4(sum.rgb, 1.0);
}
)";

// nx bounds the offsets in y and ny those in x. With the defaults i runs from -4 to 3 and j from
// -3 to 2, so 48 samples are summed; on white that is 48 * 0.25 = 12, and 144 * 0.0075 = 1.08 is
// added. neighborPixelWeight is the sample spacing in texture coordinates, while currPixelWeight
// scales each sample.
const std::string bloomSource = std::string(VANTREL_SHADER_HEAD) +
                                "const int MAX_SAMPLES = " + std::to_string(BloomShader::MAX_SAMPLES) +
                                ";\n" + R"(
uniform float currPixelWeight;
uniform float neighborPixelWeight;
uniform float sampleX;
uniform float sampleY;
uniform float lowThreshold;
uniform float mediumThreshold;
uniform float lowMultiplier;
uniform float mediumMultiplier;
uniform float highMultiplier;
void main() {
    vec4 o = texture2D(uImage0, vTexCoord);
    vec4 sum = vec4(0.0);
    // int() truncates toward zero, as the counts are meant.
    int nx = int(sampleX);
    int ny = int(sampleY);
    for (int a = 0; a < 2 * MAX_SAMPLES; a++) {
        int i = a - nx;
        if (i >= nx) break;
        for (int b = 0; b < 2 * MAX_SAMPLES; b++) {
            int j = b - ny;
            if (j >= ny) break;
            sum += texture2D(uImage0, vTexCoord + vec2(float(j), float(i)) * neighborPixelWeight) * currPixelWeight;
        }
    }
    // A texel of exactly a threshold's value may be sampled a rounding step below it, at medium precision;
    // the nudge, under half an 8-bit step, keeps it in the band above, as the comparison means.
    float red = o.r + 0.001;
    if (red < lowThreshold) {
        gl_FragColor = sum * sum * lowMultiplier + o;
    } else if (red < mediumThreshold) {
        gl_FragColor = sum * sum * mediumMultiplier + o;
    } else {
        gl_FragColor = sum * sum * highMultiplier + o;
    }
}
)";

// At scale 2, rows 0 and 1 form band 0 and are black, rows 2 and 3 form band 1 and show the
// picture. scale is a divisor and must not be 0.
const char* const scanlineSource = VANTREL_SHADER_HEAD R"(
uniform vec2 uResolution;
uniform float scale;
void main() {
    float band = floor(vTexCoord.y * uResolution.y / scale);
    if (mod(band, 2.0) == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
    } else {
        gl_FragColor = texture2D(uImage0, vTexCoord);
    }
}
)";

#undef VANTREL_SHADER_HEAD

} // namespace

BlurShader::BlurShader(double radius, double dirx, double diry) {
    makeModel(blurSource, true);
    setRadius(radius);
    setDirectionX(dirx);
    setDirectionY(diry);
}

void BlurShader::setRadius(double radius) {
    setProperty("radius", radius);
}

void BlurShader::setDirectionX(double x) {
    setProperty("dirx", x);
}

void BlurShader::setDirectionY(double y) {
    setProperty("diry", y);
}

SharpenShader::SharpenShader(double amount) {
    makeModel(sharpenSource, true);
    setAmount(amount);
}

void SharpenShader::setAmount(double amount) {
    setProperty("amount", amount);
}

BloomShader::BloomShader(double currPixelWeight, double neighborPixelWeight, double sampleX, double sampleY,
                         double lowThreshold, double mediumThreshold, double lowMultiplier,
                         double mediumMultiplier, double highMultiplier) {
    makeModel(bloomSource, true);
    setProperty("currPixelWeight", currPixelWeight);
    setProperty("neighborPixelWeight", neighborPixelWeight);
    setProperty("sampleX", sampleX);
    setProperty("sampleY", sampleY);
    setProperty("lowThreshold", lowThreshold);
    setProperty("mediumThreshold", mediumThreshold);
    setProperty("lowMultiplier", lowMultiplier);
    setProperty("mediumMultiplier", mediumMultiplier);
    setProperty("highMultiplier", highMultiplier);
}

ScanlineShader::ScanlineShader(double scale) {
    makeModel(scanlineSource, true);
    setScale(scale);
}

void ScanlineShader::setScale(double scale) {
    setProperty("scale", scale);
}

} // namespace com::vantrel::graphics::shaders
