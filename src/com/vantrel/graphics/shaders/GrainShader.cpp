/*
 * Holds one fragment source that adds moving noise to the picture, and setters that each pass a
 * value on to one of its uniforms. The pass supplies uTime and uResolution when it draws, so the
 * grain moves without any call from here, and a time scale of 0 freezes it.
 */
#include "com/vantrel/graphics/shaders/GrainShader.h"

namespace com::vantrel::graphics::shaders {

namespace {

// pnoise3D hashes the eight corners of a lattice cell and blends their gradients, with fade
// smoothing the joins. coordRot widens x by the aspect ratio before turning and narrows it after,
// so the turn doesn't shear the grain. The weight pow(lum, 4) removes noise: at lumamount 1 a
// luminance of 0.5 gives 0.0625 and keeps about 94% of it, while black and white both give 1 and
// lose it all, black because the clamped ramp u reaches 1 there.
const char* const grainSource = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform vec2 uResolution;
uniform float uTime;
uniform float grainamount;
uniform float colored;
uniform float coloramount;
uniform float grainsize;
uniform float lumamount;

const float permTexUnit = 1.0 / 256.0;
const float permTexUnitHalf = 0.5 / 256.0;
float width;
float height;

vec4 rnm(vec2 tc) {
    float noise = sin(dot(tc + vec2(uTime, uTime), vec2(12.9898, 78.233))) * 43758.5453;
    return vec4(fract(noise) * 2.0 - 1.0, fract(noise * 1.2154) * 2.0 - 1.0,
                fract(noise * 1.3453) * 2.0 - 1.0, fract(noise * 1.3647) * 2.0 - 1.0);
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

float corner(vec3 pi, vec3 pf, vec2 d, float dz) {
    float perm = rnm(pi.xy + d * permTexUnit).a;
    vec3 grad = rnm(vec2(perm, pi.z + dz * permTexUnit)).rgb * 4.0 - 1.0;
    return dot(grad, pf - vec3(d, dz));
}

float pnoise3D(vec3 p) {
    vec3 pi = permTexUnit * floor(p) + permTexUnitHalf;
    vec3 pf = fract(p);
    vec4 x0 = vec4(corner(pi, pf, vec2(0.0, 0.0), 0.0), corner(pi, pf, vec2(0.0, 0.0), 1.0),
                   corner(pi, pf, vec2(0.0, 1.0), 0.0), corner(pi, pf, vec2(0.0, 1.0), 1.0));
    vec4 x1 = vec4(corner(pi, pf, vec2(1.0, 0.0), 0.0), corner(pi, pf, vec2(1.0, 0.0), 1.0),
                   corner(pi, pf, vec2(1.0, 1.0), 0.0), corner(pi, pf, vec2(1.0, 1.0), 1.0));
    vec4 nx = mix(x0, x1, fade(pf.x));
    vec2 ny = mix(nx.xy, nx.zw, fade(pf.y));
    return mix(ny.x, ny.y, fade(pf.z));
}

vec2 coordRot(vec2 tc, float angle) {
    float aspect = width / height;
    float x = (tc.x * 2.0 - 1.0) * aspect;
    float y = tc.y * 2.0 - 1.0;
    float rx = x * cos(angle) - y * sin(angle);
    float ry = y * cos(angle) + x * sin(angle);
    return vec2((rx / aspect) * 0.5 + 0.5, ry * 0.5 + 0.5);
}

void main() {
    width = uResolution.x;
    height = uResolution.y;
    vec2 s = vec2(width / grainsize, height / grainsize);
    float n = pnoise3D(vec3(coordRot(vTexCoord, uTime + 1.425) * s, 0.0));
    vec3 noise = vec3(n, n, n);
    if (colored == 1.0) {
        noise.g = mix(noise.r, pnoise3D(vec3(coordRot(vTexCoord, uTime + 3.892) * s, 1.0)), coloramount);
        noise.b = mix(noise.r, pnoise3D(vec3(coordRot(vTexCoord, uTime + 5.835) * s, 2.0)), coloramount);
    }
    vec3 col = texture2D(uImage0, vTexCoord).rgb;
    float luminance = lumamount * dot(col, vec3(0.299, 0.587, 0.114));
    float u = clamp((0.2 - luminance) / 0.2, 0.0, 1.0);
    float lum = luminance + u * u * (3.0 - 2.0 * u);
    noise = mix(noise, vec3(0.0), pow(lum, 4.0));
    gl_FragColor = vec4(col + noise * grainamount, 1.0);
}
)";

} // namespace

GrainShader::GrainShader(double grainAmount, bool colored, double colorAmount, double grainSize,
                         double lumAmount) {
    makeModel(grainSource, true);
    setGrainAmount(grainAmount);
    setColorAmount(colorAmount);
    setGrainSize(grainSize);
    setLuminance(lumAmount);
    setProperty("colored", colored ? 1.0 : 0.0);
}

void GrainShader::enableColor() {
    // The source compares with 1.0 exactly, so a value in between counts as off. Colour costs two
    // more noise evaluations per pixel.
    setProperty("colored", 1.0);
}

void GrainShader::disableColor() {
    setProperty("colored", 0.0);
}

void GrainShader::setGrainAmount(double value) {
    setProperty("grainamount", value);
}

void GrainShader::setColorAmount(double value) {
    // 0 gives green and blue the red noise, which looks grey; 1 makes them independent of it. It
    // has no effect while colour is off.
    setProperty("coloramount", value);
}

void GrainShader::setGrainSize(double value) {
    // Divides the resolution: 1.6 on a width of 800 makes 500 noise cells across. It must not be
    // 0.
    setProperty("grainsize", value);
}

void GrainShader::setLuminance(double value) {
    setProperty("lumamount", value);
}

} // namespace com::vantrel::graphics::shaders
