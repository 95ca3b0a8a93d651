/*
 * Puts one pass behind a set of named properties and links effects into chains. A subclass
 * constructor creates the pass through makeModel and can set properties only after that, since the
 * setters skip a missing pass. enable checks the chain and hands the pass to the engine, which
 * must exist by then; otherwise nothing is installed.
 */
#include "com/vantrel/graphics/shaders/BasicShader.h"

#include "com/vantrel/Engine.h"
#include "runtime/Trace.h"

#include <set>

namespace com::vantrel::graphics::shaders {

BasicShader::~BasicShader() {
    // The engine may still hold the pass.
    if (model && model->basicShader == this) {
        model->basicShader = nullptr;
    }
}

void BasicShader::makeModel(const std::string& shader, bool literalText) {
    model = std::make_shared<PostProcess>(this, shader, literalText);
}

void BasicShader::setProperty(const std::string& name, PostProcess::Value value) {
    if (model) {
        model->setUniform(name, std::move(value));
    }
}

double BasicShader::getProperty(const std::string& name) const {
    // -1 also stands for a property that was never set, so it can't be told from a stored -1.
    return model ? model->getUniform(name) : -1;
}

void BasicShader::tweenProperty(const std::string& name, double targetValue, double duration,
                                const utils::motion::EasingFunction* easing) {
    if (model) {
        model->tweenUniform(name, targetValue, duration, easing);
    }
}

void BasicShader::enable() {
    // Installing follows the parents until one has none; a loop would never end.
    std::set<const BasicShader*> seen;
    for (const BasicShader* shader = this; shader; shader = shader->multipassParent.get()) {
        if (!seen.insert(shader).second) {
            runtime::trace("Cannot enable a shader chain that loops back on itself.");
            return;
        }
    }
    if (Engine::engine && model) {
        Engine::engine->addShader(*model);
    }
}

void BasicShader::disable() {
    if (Engine::engine) {
        Engine::engine->clearShaders();
    }
}

void BasicShader::setTimeScale(double value) {
    if (model) {
        model->timeScale = value;
    }
}

std::shared_ptr<BasicShader> BasicShader::combine(const std::shared_ptr<BasicShader>& shader) {
    multipassTarget = shader;
    if (shader) {
        // shared_from_this needs an effect already owned by a shared_ptr, so this can't run in a
        // constructor. After a->combine(b)->combine(c), c owns b and b owns a: keeping c keeps the
        // chain, and c is the one to enable.
        shader->multipassParent = std::static_pointer_cast<BasicShader>(shared_from_this());
    }
    return shader;
}

ExternalShader::ExternalShader(const std::string& name) {
    makeModel("assets/data/" + name, false);
}

InlineShader::InlineShader(const std::string& source) {
    makeModel(source, true);
}

} // namespace com::vantrel::graphics::shaders
