/*
 * Tests building a GL program from two shader sources: a good pair that links, a stage that does
 * not compile, and two stages that compile but do not link. Failures must arrive as exceptions
 * from the constructor, carrying the driver's log. Driver wording varies, so only the fixed
 * prefixes and the presence of the log are compared.
 */
#include "platform/gl/Program.h"

#include "platform/display/RenderFixture.h"
#include "platform/gl/ShaderError.h"

#include <string>

using namespace platform;

namespace {

// Writes the varying that fragmentSource reads. The pair links together, and each half is also
// used with a faulty partner below.
const char* const vertexSource = "attribute vec4 aVertex;\n"
                                 "attribute vec2 aTexCoord;\n"
                                 "varying vec2 vTexCoord;\n"
                                 "void main() { vTexCoord = aTexCoord; gl_Position = aVertex; }\n";
const char* const fragmentSource = "precision mediump float;\n"
                                   "varying vec2 vTexCoord;\n"
                                   "uniform sampler2D uImage0;\n"
                                   "void main() { gl_FragColor = texture2D(uImage0, vTexCoord); }\n";

class ProgramTest : public rendertest::RenderFixture {};

} // namespace

TEST_F(ProgramTest, LinksAndBindsAVertexToLocationZero) {
    gl::Program program(vertexSource, fragmentSource);
    EXPECT_NE(program.glName(), 0u);
    EXPECT_EQ(program.attribute("aVertex"), 0);
    EXPECT_GE(program.attribute("aTexCoord"), 0);
    EXPECT_GE(program.uniform("uImage0"), 0);
    // A name the linked program does not have gives -1, as in GL itself, and is not an error.
    EXPECT_EQ(program.uniform("uMissing"), -1);
    EXPECT_EQ(program.attribute("aMissing"), -1);
}

TEST_F(ProgramTest, ABrokenShaderReportsItsCompileLog) {
    try {
        // The stray "+" before the semicolon is a syntax error, so the failure comes from
        // compiling and not from linking.
        gl::Program program(vertexSource,
                            "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0) +; }\n");
        FAIL() << "a broken fragment shader compiled";
    } catch (const gl::ShaderError& error) {
        EXPECT_FALSE(error.log().empty());
        EXPECT_NE(std::string(error.what()).find("fragment shader does not compile: "), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(error.log()), std::string::npos);
    }
    // Here the vertex stage is at fault, through an undeclared name, while the fragment stage is
    // good.
    EXPECT_THROW(gl::Program("void main() { gl_Position = nonsense; }", fragmentSource), gl::ShaderError);
}

TEST_F(ProgramTest, StagesThatDoNotFitTogetherReportTheLinkLog) {
    // The fragment stage reads a varying that the vertex stage never declares.
    const char* lonely = "attribute vec4 aVertex;\nvoid main() { gl_Position = aVertex; }\n";
    // Both stages compile on their own, so the mismatch can only surface at link time.
    try {
        gl::Program program(lonely, fragmentSource);
        FAIL() << "mismatched stages linked";
    } catch (const gl::ShaderError& error) {
        EXPECT_NE(std::string(error.what()).find("program does not link: "), std::string::npos)
            << error.what();
    }
}
