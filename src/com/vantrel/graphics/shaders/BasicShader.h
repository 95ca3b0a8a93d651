#pragma once

#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::vantrel::graphics::shaders {

// The base of the full-screen effects: one pass, its uniforms by name, and chaining, in which each
// effect works on the picture of the one before.
class BasicShader : public runtime::Object {
public:
    BasicShader() = default;
    ~BasicShader() override;

    void setProperty(const std::string& name, PostProcess::Value value);
    double getProperty(const std::string& name) const;
    void tweenProperty(const std::string& name, double targetValue, double duration = 1,
                       const utils::motion::EasingFunction* easing = nullptr);
    // Installs this effect and every effect before it; a chain that loops back is refused with a trace.
    void enable();
    // Takes every installed effect off the screen.
    void disable();
    void setTimeScale(double value);
    // This effect's pass draws into the given one's; returns it, so calls can be chained.
    std::shared_ptr<BasicShader> combine(const std::shared_ptr<BasicShader>& shader);

    std::shared_ptr<BasicShader> multipassParent;
    // Weak, so that a chain is not a cycle of owners.
    std::weak_ptr<BasicShader> multipassTarget;
    std::shared_ptr<PostProcess> model;

protected:
    // The pass of a literal fragment source, or of a shader file under "assets/data/".
    void makeModel(const std::string& shader, bool literalText);
};

// An effect whose fragment stage comes from a shader file under "assets/data/".
class ExternalShader : public BasicShader {
public:
    explicit ExternalShader(const std::string& name);
};

// An effect whose fragment stage is given as text.
class InlineShader : public BasicShader {
public:
    explicit InlineShader(const std::string& source);
};

} // namespace com::vantrel::graphics::shaders
