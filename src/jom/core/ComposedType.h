#pragma once

#include "jom/core/JomType.h"

#include <memory>
#include <string>
#include <vector>

namespace jom::core {

class JomField;

// A record type: its own fields in storage order after its parent's, and the factory of its views.
class ComposedType : public JomType {
public:
    using Instantiator = std::shared_ptr<JomObject> (*)(const std::shared_ptr<io::JomIO>& io);

    explicit ComposedType(std::string name);
    ~ComposedType() override;

    // A record type that lives for the whole run, as every record class's type does.
    static ComposedType* create(std::string name);

    // Called before the first createField: own fields then follow the parent's bytes.
    void inherit(const ComposedType* parent);
    // Appends a field at the current size and grows the size by the field type's size.
    JomField* createField(std::string name, const JomType* type);

    const ComposedType* getParent() const { return m_parent; }
    // Own fields only; the parent's stay in the parent.
    const std::vector<std::unique_ptr<JomField>>& getFields() const { return m_fields; }
    void setInstantiator(Instantiator instantiator) { m_instantiator = instantiator; }

    std::shared_ptr<JomObject> createInstance(const std::shared_ptr<io::JomIO>& io) const override;

protected:
    const ComposedType* m_parent = nullptr;
    std::vector<std::unique_ptr<JomField>> m_fields;
    Instantiator m_instantiator = nullptr;
};

} // namespace jom::core
