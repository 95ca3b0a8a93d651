/*
 * Declares a movable view of one record: the static descriptors say where a field lies within a
 * record, while the instance supplies the store and the record's address. Moving the address makes
 * the same object show another record, so one view can walk through many. The list getters return
 * references to the three private views, which are reused from call to call.
 */
#pragma once

#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "com/vantrel/io/jom/snippet/JomBlock.h"
#include "com/vantrel/io/jom/snippet/JomEvent.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
// A forward declaration is enough here because the header only keeps pointers to the class; the
// source file includes the full type to call getAddress.
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::snippet {

// A behaviour definition: its script class, kind, attached-event flag and attribute definitions.
class JomSnippetDef : public ::jom::core::JomObject {
public:
    // Null until initializeType has run; a non-null value is what tells that method to return at
    // once.
    inline static ::jom::core::ComposedType* JOM_SNIPPET_DEF = nullptr;
    // These descriptors hold a field's place in the record, not its value, and all instances share
    // them. They stay null until initializeType has run.
    inline static ::jom::core::JomField* attachedEvent = nullptr;
    inline static ::jom::core::JomField* actorID = nullptr;
    inline static ::jom::core::JomField* classname = nullptr;
    inline static ::jom::core::JomField* description = nullptr;
    inline static ::jom::core::JomField* design = nullptr;
    inline static ::jom::core::JomField* drawOrder = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* packageName = nullptr;
    inline static ::jom::core::JomField* sceneID = nullptr;
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* attributes = nullptr;
    inline static ::jom::core::JomField* blocks = nullptr;
    inline static ::jom::core::JomField* events = nullptr;

    // The same store is passed to the base class and to the three list views, so lists and record
    // always share one address space.
    explicit JomSnippetDef(std::shared_ptr<::jom::io::JomIO> data);

    // Returns the static pointer without building it, which suffices because the constructor has
    // already run initializeType.
    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    bool getAttachedEvent() const;
    void setAttachedEvent(bool value);
    int getActorID() const;
    void setActorID(int value);
    const std::string& getClassname() const;
    void setClassname(const std::string& value);
    const std::string& getDescription() const;
    void setDescription(const std::string& value);
    bool getDesign() const;
    void setDesign(bool value);
    int getDrawOrder() const;
    void setDrawOrder(int value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getPackageName() const;
    void setPackageName(const std::string& value);
    int getSceneID() const;
    void setSceneID(int value);
    const std::string& getType() const;
    void setType(const std::string& value);
    ::jom::io::JomListOf<JomAttributeDef>& getAttributes();
    ::jom::io::JomListOf<JomAttributeDef>& createAttributes(int length);
    ::jom::io::JomListOf<JomBlock>& getBlocks();
    ::jom::io::JomListOf<JomBlock>& createBlocks(int length);
    ::jom::io::JomListOf<JomEvent>& getEvents();
    ::jom::io::JomListOf<JomEvent>& createEvents(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // Can be called repeatedly: after the first call it leaves the type and its descriptors alone.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    // The caller shares ownership of the list view, unlike the references from the list getters,
    // which live inside their record view.
    static std::shared_ptr<::jom::io::JomListOf<JomSnippetDef>>
    new_JomSnippetDef_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomAttributeDef> _attributes;
    ::jom::io::JomListOf<JomBlock> _blocks;
    ::jom::io::JomListOf<JomEvent> _events;
};

} // namespace com::vantrel::io::jom::snippet
