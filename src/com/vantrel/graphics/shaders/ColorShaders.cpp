/*
 * Supplies the fragment sources of the colour effects and the setters that feed their uniforms.
 * Each constructor passes its source to makeModel first and sets any uniforms afterwards, because
 * a property set without a pass is dropped. The names given to setProperty have to match the
 * uniforms in the source letter for letter; an unknown name is ignored without a message.
 */
#include "com/vantrel/graphics/shaders/ColorShaders.h"

#include <numbers>

namespace com::vantrel::graphics::shaders {

namespace {

// A macro, not a constant, because only adjacent literals are joined by the compiler. The line
// breaks matter: a GLSL directive needs a line of its own.
#define VANTREL_SHADER_HEAD                                                                                  \
    "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"

// The zero fourth weight keeps alpha out of the sums. The red weights add up to 1.351, so bright
// texels exceed 1 and are clamped when written to a normalised target.
const char* const sepiaSource = VANTREL_SHADER_HEAD R"(
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    gl_FragColor = vec4(dot(c, vec4(0.393, 0.769, 0.189, 0.0)),
                        dot(c, vec4(0.349, 0.686, 0.168, 0.0)),
                        dot(c, vec4(0.272, 0.534, 0.131, 0.0)), c.a);
}
)";

const char* const grayscaleSource = VANTREL_SHADER_HEAD R"(
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(y, y, y, 1.0);
}
)";

const char* const invertSource = VANTREL_SHADER_HEAD R"(
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    gl_FragColor = vec4(1.0 - c.r, 1.0 - c.g, 1.0 - c.b, c.a);
}
)";

const char* const tintSource = VANTREL_SHADER_HEAD R"(
uniform float amount;
uniform float red;
uniform float green;
uniform float blue;
vec3 _mix(vec3 a, vec3 b, float t) { return a * (1.0 - t) + b * t; }
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    gl_FragColor = vec4(_mix(c.rgb, vec3(red, green, blue), amount), 1.0);
}
)";

// The order is brightness, saturation, contrast, and each step works on the result of the one
// before. Factors above 1 extrapolate: contrast 2 takes 0.75 to 0.5 * -1 + 0.75 * 2 = 1.0, away
// from the middle grey.
const char* const csbSource = VANTREL_SHADER_HEAD R"(
uniform float contrast;
uniform float brightness;
uniform float saturation;
vec3 _mix(vec3 a, vec3 b, float t) { return a * (1.0 - t) + b * t; }
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    vec3 p = c.rgb * brightness;
    float i = dot(p, vec3(0.2125, 0.7154, 0.0721));
    vec3 s = _mix(vec3(i, i, i), p, saturation);
    gl_FragColor = vec4(_mix(vec3(0.5, 0.5, 0.5), s, contrast), 1.0);
}
)";

const char* const hueSource = VANTREL_SHADER_HEAD R"(
uniform float hue;
const mat3 rgb2yiq = mat3(0.299, 0.595716, 0.211456, 0.587, -0.274453, -0.522591, 0.114, -0.321263, 0.311135);
const mat3 yiq2rgb = mat3(1.0, 1.0, 1.0, 0.9563, -0.2721, -1.1070, 0.6210, -0.6474, 1.7046);
void main() {
    vec4 c = texture2D(uImage0, vTexCoord);
    vec3 yiq = rgb2yiq * c.rgb;
    float chroma = sqrt(yiq.y * yiq.y + yiq.z * yiq.z);
    // atan(0, 0) is undefined: a grey pixel has no angle to turn.
    if (chroma > 0.00001) {
        float angle = atan(yiq.z, yiq.y) + hue;
        yiq.y = chroma * cos(angle);
        yiq.z = chroma * sin(angle);
    }
    gl_FragColor = vec4(yiq2rgb * yiq, 1.0);
}
)";

#undef VANTREL_SHADER_HEAD

} // namespace

SepiaShader::SepiaShader() {
    makeModel(sepiaSource, true);
}

GrayscaleShader::GrayscaleShader() {
    makeModel(grayscaleSource, true);
}

InvertShader::InvertShader() {
    makeModel(invertSource, true);
}

TintShader::TintShader(int color, double amount) {
    makeModel(tintSource, true);
    setColor(color);
    setAmount(amount);
}

void TintShader::setColor(int color) {
    // For 0xFF8000 this gives red 1, green 128 / 255 = 0.502 and blue 0; bits above the low 24 are
    // masked off.
    setProperty("red", ((color >> 16) & 0xFF) / 255.0);
    setProperty("green", ((color >> 8) & 0xFF) / 255.0);
    setProperty("blue", (color & 0xFF) / 255.0);
}

void TintShader::setAmount(double amount) {
    setProperty("amount", amount);
}

CSBShader::CSBShader(double contrast, double brightness, double saturation) {
    makeModel(csbSource, true);
    setContrast(contrast);
    setBrightness(brightness);
    setSaturation(saturation);
}

void CSBShader::setContrast(double value) {
    setProperty("contrast", value);
}

void CSBShader::setBrightness(double value) {
    setProperty("brightness", value);
}

void CSBShader::setSaturation(double value) {
    setProperty("saturation", value);
}

std::shared_ptr<CSBShader> CSBShader::create(const std::optional<std::string>& property, double value) {
    // No name means contrast, but an unrecognised one falls through to brightness at the end.
    const std::string name = property.value_or("contrast");
    if (name == "contrast") {
        return std::make_shared<CSBShader>(value, 1.0, 1.0);
    }
    if (name == "saturation") {
        return std::make_shared<CSBShader>(1.0, 1.0, value);
    }
    return std::make_shared<CSBShader>(1.0, value, 1.0);
}

HueShader::HueShader(double hue, bool degrees) {
    makeModel(hueSource, true);
    setHue(hue, degrees);
}

void HueShader::setHue(double hue, bool degrees) {
    // The shader adds this to an atan result, so it has to be in radians: 90 degrees become
    // 1.5708.
    setProperty("hue", degrees ? hue * std::numbers::pi / 180 : hue);
}

} // namespace com::vantrel::graphics::shaders
