/*
 * Tests render targets and a post-processing pass on a real GL context taken from the fixture's
 * stage. The second test draws a scene directly, then again through a texture that a pass copies
 * to the back buffer, and wants identical pixels. Control there runs from the frame-start
 * listener, which redirects drawing into the texture, through the renderer drawing the scene, to
 * the pass's own listener, which switches back and draws the quad.
 */
#include "platform/gl/Context3D.h"

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/display/RenderFixture.h"
#include "platform/display/Sprite.h"
#include "platform/events/RenderEvent.h"
#include "platform/gl/Program.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/Error.h"

#include <GLES2/gl2.h>

using namespace platform;
using display::BitmapData;

namespace {

class Context3DTest : public rendertest::RenderFixture {};

// A full-screen pass as the engine's post-processing draws it: on "renderOpenGL" it draws its texture
// through a program that only samples it, into the back buffer.
class IdentityPass : public display::DisplayObject {
public:
    // Needs a current GL context, as the texture, the program and the vertex buffer are all made
    // here. The fixed attribute locations 0 and 1 are the ones draw feeds.
    IdentityPass(gl::Context3D& context, int width, int height)
        : m_context(context),
          m_texture(context.createRectangleTexture(width, height, gl::Context3DTextureFormat::BGRA, true)),
          m_program(
              "attribute vec4 aVertex;\nattribute vec2 aTexCoord;\nvarying vec2 vTexCoord;\n"
              "void main() { vTexCoord = aTexCoord; gl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0); }\n",
              "precision mediump float;\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
              "void main() { gl_FragColor = texture2D(uImage0, vTexCoord); }\n",
              {{"aVertex", 0}, {"aTexCoord", 1}}) {
        // Two triangles of three vertices, each as x, y, u, v. Clip corner (-1, -1) takes texture
        // corner (0, 0) and (1, 1) takes (1, 1), so the copy is neither flipped nor scaled.
        const float quad[24] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // The listener holds a bare pointer to this object, so it must not run after the pass is
        // destroyed.
        addEventListener(
            events::RenderEvent::RENDER_OPENGL,
            events::makeListener<events::RenderEvent>([this](events::RenderEvent& e) { draw(e); }));
    }
    // The GL context must still be current here, or the buffer name would be deleted in no context
    // or the wrong one.
    ~IdentityPass() override { glDeleteBuffers(1, &m_buffer); }

    int draws = 0;

    // The engine's capture: render into the texture, clear it, tell the renderer.
    void capture(display::Renderer& renderer) {
        // Spoil the back buffer first, so only the pass can bring the picture back.
        glBindFramebuffer(GL_FRAMEBUFFER, m_context.backBuffer());
        // Magenta stands out from the scene: had the pass not covered the back buffer, the
        // comparison would fail all over.
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_context.setRenderToTexture(m_texture);
        glBindFramebuffer(GL_FRAMEBUFFER, m_texture->glFramebuffer());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.markCleared();
    }

private:
    // Runs while the frame is being rendered, after the content added to the stage before it. It
    // leaves buffer, texture and attribute arrays unbound, so later drawing does not inherit them.
    void draw(events::RenderEvent& event) {
        ++draws;
        // Without this, texels with alpha below one would mix with the cleared back buffer instead
        // of replacing it.
        event.renderer()->setBlendModeNone();
        // The target must be chosen before clear, because clear acts on the chosen target and sets
        // the viewport to its size.
        m_context.setRenderToBackBuffer();
        m_context.clear();
        m_program.bind();
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture->glName());
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // A vertex is four floats, 16 bytes. The position starts at byte 0 and the texture
        // coordinate at byte 8, after two floats.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glUniform1i(m_program.uniform("uImage0"), 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
    }

    gl::Context3D& m_context;
    std::shared_ptr<gl::RectangleTexture> m_texture;
    gl::Program m_program;
    unsigned m_buffer = 0;
};

} // namespace

TEST_F(Context3DTest, RectangleTexturesAndTheirFramebuffers) {
    gl::Context3D& context = *stage->context3D();
    EXPECT_GE(context.maxTextureSize(), 2048);
    auto texture = context.createRectangleTexture(321, 57, gl::Context3DTextureFormat::BGRA, true);
    EXPECT_EQ(texture->width(), 321);
    EXPECT_EQ(texture->height(), 57);
    EXPECT_EQ(texture->target(), unsigned(GL_TEXTURE_2D));
    EXPECT_EQ(texture->internalFormat(), GL_RGBA);
    glBindFramebuffer(GL_FRAMEBUFFER, texture->glFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    texture->dispose();
    EXPECT_FALSE(texture->valid());
    EXPECT_EQ(texture->glFramebuffer(), 0u);
    // A zero side and a side one past the device limit are both refused by exception, not by a
    // null result.
    EXPECT_THROW(context.createRectangleTexture(0, 10), runtime::TextError);
    EXPECT_THROW(context.createRectangleTexture(10, context.maxTextureSize() + 1), runtime::TextError);

    // clear binds the target and sets its viewport.
    auto target = context.createRectangleTexture(7, 5);
    context.setRenderToTexture(target);
    context.clear(1, 0, 0, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 7);
    EXPECT_EQ(viewport[3], 5);
    std::uint8_t pixel[4] = {};
    // Reads the last pixel of the 7 x 5 target, at (6, 4), so the clear must have reached the far
    // corner.
    glReadPixels(6, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    context.setRenderToBackBuffer();
}

TEST_F(Context3DTest, AnIdentityPassLeavesTheFrameUnchanged) {
    auto content = std::make_shared<display::Sprite>();
    auto quad = bitmapOf(2, 2, {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xFFFFFFFF});
    // The six bitmaps differ in scale and fade from alpha 1 to 0.5, and one source pixel is half
    // transparent. Blending therefore has to come out the same in the texture as in the back
    // buffer.
    for (int i = 0; i < 6; ++i) {
        auto bitmap = std::make_shared<display::Bitmap>(quad);
        bitmap->setX(10 + i * 40);
        bitmap->setY(5 + i * 70);
        bitmap->setScaleX(8 + i);
        bitmap->setScaleY(5);
        bitmap->setAlpha(1 - i * 0.1);
        content->addChild(bitmap);
    }
    content->graphics().beginFill(0xFFCC00, 0.75);
    content->graphics().drawCircle(160, 280, 50);
    content->graphics().endFill();
    stage->addChild(content);
    // The reference picture is taken before the pass joins the stage.
    auto direct = frame();

    auto pass = std::make_shared<IdentityPass>(*stage->context3D(), width, height);
    stage->addChild(pass);
    // Redirects at the start of the frame, so the target is in place before the scene is drawn.
    auto capture = events::makeListener([&](events::Event&) { pass->capture(*renderer); });
    stage->addEventListener(events::Event::ENTER_FRAME, capture);
    auto passed = frame();
    // Once more: the target choice must hold across frames.
    auto again = frame();
    stage->removeEventListener(events::Event::ENTER_FRAME, capture);

    int differences = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adds one for each differing pixel, so a pixel wrong in both frames counts twice.
            differences += passed->getPixel32(x, y) != direct->getPixel32(x, y);
            differences += again->getPixel32(x, y) != direct->getPixel32(x, y);
        }
    }
    EXPECT_EQ(differences, 0);
    // One draw for each of the two frames rendered since the pass was added. The pixel check after
    // it makes sure the frames did not agree merely by being blank.
    EXPECT_EQ(pass->draws, 2);
    EXPECT_EQ(direct->getPixel32(10, 5), 0xFFFF0000u);
}
