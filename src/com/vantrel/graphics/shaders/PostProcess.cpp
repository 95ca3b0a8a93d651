/*
 * Draws a captured picture as a full-screen quad through one shader program, into the next
 * effect's texture or onto the screen. capture, or the pass before it in a chain, fills this
 * pass's texture; renderGL, run by the render event, then reads it, so the filling has to come
 * first in a frame. Values set by name wait in a queue until the draw, when the program is bound,
 * and tweens feed the same queue. The GL buffer belongs to the context generation in which the
 * constructor ran.
 */
#include "com/vantrel/graphics/shaders/PostProcess.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/shaders/BasicShader.h"
#include "com/vantrel/graphics/shaders/Shader.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/events/RenderEvent.h"
#include "platform/gl/Context3D.h"
#include "platform/gl/RectangleTexture.h"
#include "platform/utils/Assets.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <GLES2/gl2.h>
#include <cmath>
#include <pugixml.hpp>

namespace com::vantrel::graphics::shaders {

namespace {

void sendUniform1f(int location, float value) {
    glUniform1f(location, value);
}

void sendUniform1fv(int location, int count, const float* values) {
    glUniform1fv(location, count, values);
}

platform::gl::Context3D* context3D() {
    return Engine::stage ? Engine::stage->context3D() : nullptr;
}

// The element's one text or CDATA child; anything else is an error of the file.
std::string innerText(const pugi::xml_node& element, const std::string& file) {
    std::string text;
    int texts = 0;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const std::string value = child.value();
            // White space around a CDATA section is not part of the source.
            if (child.type() == pugi::node_pcdata &&
                value.find_first_not_of(" \t\r\n") == std::string::npos) {
                continue;
            }
            text = value;
            ++texts;
        } else if (child.type() != pugi::node_comment) {
            texts = 2;
        }
    }
    if (texts != 1) {
        throw runtime::TextError(file + ": <" + element.name() + "> must hold its source text alone");
    }
    return text;
}

} // namespace

PostProcess::Stages PostProcess::readShaderFile(const std::string& name) {
    const std::optional<std::string> text = platform::utils::Assets::getText(name);
    if (!text) {
        throw runtime::TextError("Shader file not found: " + name);
    }
    const bool xml = name.size() > 6 && name.compare(name.size() - 6, 6, ".glslx") == 0;
    if (!xml) {
        return {PostProcess::vertexShader, *text};
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text->data(), text->size(), pugi::parse_default);
    if (!result) {
        throw runtime::TextError(name + ": " + result.description() + " at offset " +
                                 std::to_string(result.offset));
    }
    const pugi::xml_node root =
        document.first_child().type() == pugi::node_element
            ? document.first_child()
            : document.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!root) {
        throw runtime::TextError(name + ": no element");
    }
    const pugi::xml_node fragment = root.child("fragment");
    if (!fragment) {
        throw runtime::TextError(name + ": no <fragment> element");
    }
    const pugi::xml_node vertex = root.child("vertex");
    // Only the vertex stage has a default. One given in the file must still call its inputs
    // aVertex and aTexCoord, since the constructor looks the slots up by those names.
    return {vertex ? innerText(vertex, name) : PostProcess::vertexShader, innerText(fragment, name)};
}

namespace {

// A list counts as 0, both when read back and as the start of a tween.
double asNumber(const PostProcess::Value& value) {
    const double* number = std::get_if<double>(&value);
    return number ? *number : 0;
}

} // namespace

const std::string PostProcess::vertexShader =
    "\n#ifdef GL_ES\n\tprecision mediump float;\n#endif\n\nattribute vec4 aVertex;\n\nattribute vec2 "
    "aTexCoord;\n"
    "varying vec2 vTexCoord;\n\nvoid main() {\n\tvTexCoord = aTexCoord;\n\tgl_Position = vec4(aVertex.x, "
    "aVertex.y, "
    "0.0, 1.0);\n}";

UniformCalls PostProcess::uniformCalls = {sendUniform1f, sendUniform1fv};

// Two triangles covering clip space, each vertex as x, y, u, v. Texture point (0, 0) goes with
// (-1, -1), the bottom left corner.
std::vector<double> PostProcess::get_vertices() {
    return {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
}

PostProcess::PostProcess(BasicShader* owner, const std::string& shader, bool literalText)
    : gl(context3D()), basicShader(owner), m_generation(platform::gl::Context3D::generation()) {
    // The file is read first: a bad one leaves nothing made.
    const Stages stages = literalText ? Stages{vertexShader, shader} : readShaderFile(shader);
    // rebuild comes before the check, which looks at the texture's framebuffer and returns at once
    // when there is no context and so no texture. The buffer is made with direct GL calls, so a GL
    // context must be current here.
    rebuild();
    checkFramebuffer();
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    std::vector<float> data;
    for (const double v : get_vertices()) {
        data.push_back(static_cast<float>(v));
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    fullScreenShader =
        std::make_unique<Shader>(std::vector<ShaderSource>{{stages.vertex, false}, {stages.fragment, true}});
    imageUniform = fullScreenShader->uniform("uImage0");
    timeUniform = fullScreenShader->uniform("uTime");
    resolutionUniform = fullScreenShader->uniform("uResolution");
    resolutionUsUniform = fullScreenShader->uniform("uResolutionUs");
    vertexSlot = fullScreenShader->attribute("aVertex");
    texCoordSlot = fullScreenShader->attribute("aTexCoord");
    addEventListener(
        platform::events::RenderEvent::RENDER_OPENGL,
        platform::events::makeListener([this](platform::events::Event& event) { renderGL(event); }));
}

PostProcess::~PostProcess() {
    // A running tween would call back into this pass.
    for (auto& [name, tween] : uniformTweens) {
        if (tween->active()) {
            utils::motion::TweenManager::cancel(*tween);
        }
        // The callback holds a raw pointer to this pass. It is emptied for idle tweens too, in
        // case something else still holds the tween object.
        tween->doOnUpdate({});
    }
    if (texture) {
        texture->dispose();
    }
    // Buffer names belong to the context that made them. After the generation has changed, the
    // same number could name another buffer, and deleting it would destroy that one.
    if (buffer != 0 && m_generation == platform::gl::Context3D::generation()) {
        glDeleteBuffers(1, &buffer);
    }
}

platform::gl::Context3D* PostProcess::liveContext() const {
    return m_generation == platform::gl::Context3D::generation() ? gl : nullptr;
}

void PostProcess::checkFramebuffer() {
    if (!texture) {
        return;
    }
    // The pass's own framebuffer, not whatever happens to be bound.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, texture->glFramebuffer());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        return;
    }
    if (status == GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT) {
        runtime::trace("FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
    } else if (status == GL_FRAMEBUFFER_UNSUPPORTED) {
        runtime::trace("GL_FRAMEBUFFER_UNSUPPORTED");
    } else {
        runtime::trace("Check frame buffer: " + std::to_string(status));
    }
}

void PostProcess::rebuild() {
    if (texture) {
        texture->dispose();
    }
    // Window sizes are cut to whole pixels, 800.7 to 800. Uniforms, program and buffer stay as
    // they are; the new texture has no picture until something is drawn into it.
    createTexture(static_cast<int>(std::trunc(Universal::windowWidth)),
                  static_cast<int>(std::trunc(Universal::windowHeight)));
}

void PostProcess::createTexture(int width, int height) {
    platform::gl::Context3D* context = context3D();
    if (!context) {
        // Without a texture, capture, checkFramebuffer and renderGL return early instead of using
        // a disposed one.
        texture.reset();
        return;
    }
    texture =
        context->createRectangleTexture(width, height, platform::gl::Context3DTextureFormat::BGRA, true);
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    // Core ES 2 can sample a texture whose sides aren't powers of two only with clamped edges and
    // no mipmap filter; otherwise it counts as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // ES 2 wants the data format equal to the internal one.
    glTexImage2D(GL_TEXTURE_2D, 0, texture->internalFormat(), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void PostProcess::capture() {
    platform::gl::Context3D* context = context3D();
    if (!context || !texture) {
        return;
    }
    context->setRenderToTexture(texture);
    // Bound directly as well, so that the glClear below reaches this pass's texture whether the
    // context binds its target at once or later.
    glBindFramebuffer(GL_FRAMEBUFFER, texture->glFramebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Engine::stage && Engine::stage->renderer()) {
        Engine::stage->renderer()->markCleared();
    }
}

void PostProcess::renderGL(platform::events::Event& event) {
    auto* renderEvent = dynamic_cast<platform::events::RenderEvent*>(&event);
    platform::gl::Context3D* context = context3D();
    if (!renderEvent || !stage() || !visible() || !context || !texture) {
        return;
    }
    if (platform::display::Renderer* renderer = renderEvent->renderer()) {
        renderer->setBlendModeNone();
    }
    // With a->combine(b), a draws into b's texture and b, having no target, draws to the screen,
    // so a has to draw before b. The screen is also used when the owner or the target effect is
    // gone.
    const std::shared_ptr<BasicShader> target = basicShader ? basicShader->multipassTarget.lock() : nullptr;
    if (target && target->model && target->model->texture) {
        context->setRenderToTexture(target->model->texture);
    } else {
        context->setRenderToBackBuffer();
    }
    context->clear(0, 0, 0, 1, 1, 0, platform::gl::Context3D::clearAll);
    // Advances only on draws that get this far, so a hidden pass stands still. A timeScale of 0.5
    // halves the speed of uTime, 0 stops it.
    time += Engine::elapsedTime * timeScale;
    // A program that did not link draws nothing; its target stays black.
    if (!fullScreenShader->linked()) {
        return;
    }

    fullScreenShader->bind();
    // A slot is negative when the program doesn't use that attribute; cast to GLuint it would be
    // an invalid index.
    if (vertexSlot >= 0) {
        glEnableVertexAttribArray(GLuint(vertexSlot));
    }
    if (texCoordSlot >= 0) {
        glEnableVertexAttribArray(GLuint(texCoordSlot));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (vertexSlot >= 0) {
        // 16 bytes are the four floats of a vertex; the position starts at byte 0, the texture
        // coordinate at byte 8.
        glVertexAttribPointer(GLuint(vertexSlot), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    }
    if (texCoordSlot >= 0) {
        glVertexAttribPointer(GLuint(texCoordSlot), 2, GL_FLOAT, GL_FALSE, 16,
                              reinterpret_cast<const void*>(8));
    }
    const double stageWidth = Engine::stage->stageWidth();
    const double stageHeight = Engine::stage->stageHeight();
    // Unit 0 is where the captured texture was bound above. glUniform calls ignore a location of
    // -1, so a source may leave out built-in uniforms it doesn't need.
    glUniform1i(imageUniform, 0);
    uniformCalls.uniform1f(timeUniform, static_cast<float>(time));
    glUniform2f(resolutionUniform, static_cast<float>(std::trunc(stageWidth)),
                static_cast<float>(std::trunc(stageHeight)));
    glUniform2f(resolutionUsUniform,
                static_cast<float>(std::trunc(stageWidth / (Engine::SCALE * Engine::screenScaleX))),
                static_cast<float>(std::trunc(stageHeight / (Engine::SCALE * Engine::screenScaleY))));
    // Last in, first out, as many as were queued when the draw began.
    for (std::size_t n = changedUniforms.size(); n > 0; --n) {
        // An entry queued twice is the same shared object, so both sends carry its latest value
        // and the reverse order does no harm. The program keeps its uniforms between draws, so a
        // value needs sending only after a change.
        const std::shared_ptr<Uniform> entry = changedUniforms.back();
        changedUniforms.pop_back();
        if (const auto* list = std::get_if<std::vector<double>>(&entry->value)) {
            // An empty list is skipped and the program keeps its earlier value. The count is the
            // list's length, so more than one number needs a float array in the source.
            if (!list->empty()) {
                std::vector<float> values(list->begin(), list->end());
                uniformCalls.uniform1fv(entry->id, static_cast<int>(values.size()), values.data());
            }
        } else {
            uniformCalls.uniform1f(entry->id, static_cast<float>(asNumber(entry->value)));
        }
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (vertexSlot >= 0) {
        glDisableVertexAttribArray(GLuint(vertexSlot));
    }
    if (texCoordSlot >= 0) {
        glDisableVertexAttribArray(GLuint(texCoordSlot));
    }
    glUseProgram(0);
    if (platform::display::Renderer* renderer = renderEvent->renderer()) {
        // The draw changed GL state with direct calls, so the renderer must not count on what it
        // had set before.
        renderer->resetState();
    }
}

void PostProcess::setUniform(const std::string& name, Value value) {
    if (const auto found = uniforms.find(name); found != uniforms.end()) {
        // The entry is changed in place, not replaced, because a tween's callback holds it.
        // Setting a value doesn't stop such a tween; its next update overwrites the value.
        found->second->value = std::move(value);
        changedUniforms.push_back(found->second);
        return;
    }
    const int location = fullScreenShader->uniform(name);
    if (location == UNIFORM_NOT_FOUND) {
        // No entry is made, so getUniform answers -1 for this name and tweenUniform ignores it.
        return;
    }
    auto entry = std::make_shared<Uniform>(Uniform{location, std::move(value)});
    uniforms.emplace(name, entry);
    changedUniforms.push_back(entry);
}

double PostProcess::getUniform(const std::string& name) const {
    const auto found = uniforms.find(name);
    return found == uniforms.end() ? -1 : asNumber(found->second->value);
}

void PostProcess::tweenUniform(const std::string& name, double targetValue, double duration,
                               const utils::motion::EasingFunction* easing) {
    const double ms = duration * 1000;
    const auto found = uniforms.find(name);
    if (found == uniforms.end()) {
        return;
    }
    const std::shared_ptr<Uniform> entry = found->second;
    std::shared_ptr<utils::motion::TweenFloat>& tween = uniformTweens[name];
    if (!tween) {
        tween = std::make_shared<utils::motion::TweenFloat>();
        utils::motion::TweenFloat* raw = tween.get();
        // The tween is captured raw: a shared_ptr to itself inside its own callback would keep it
        // alive forever. Sharing the entry keeps that valid, and the destructor clears this
        // callback before the pass goes.
        tween->doOnUpdate([this, raw, entry] {
            entry->value = raw->value();
            changedUniforms.push_back(entry);
        });
    }
    // One tween serves each name, so a new call starts from the value reached so far. Seconds
    // become whole milliseconds, 0.25 to 250.
    tween->tween(asNumber(entry->value), targetValue, easing, static_cast<int>(std::trunc(ms)));
}

} // namespace com::vantrel::graphics::shaders
