#include "com/vantrel/behavior/Behavior.h"

namespace com::vantrel::behavior {

Behavior::Behavior(runtime::Dynamic parent, Engine* engine, int ID, std::string name, std::string classname,
                   bool enabled, bool drawable, std::shared_ptr<runtime::Map> attributes, std::string type,
                   bool isEvent)
    : parent(std::move(parent)), engine(engine), enabled(enabled), drawable(drawable), isEvent(isEvent),
      ID(ID), name(std::move(name)), type(std::move(type)), classname(std::move(classname)),
      attributes(attributes ? std::move(attributes) : std::make_shared<runtime::Map>()) {}

} // namespace com::vantrel::behavior
