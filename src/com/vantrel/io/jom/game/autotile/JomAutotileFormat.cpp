/*
 * Gives access to an autotile format record that mixes integers and a name with the addresses of
 * two lists. Plain values are read and written at the record's address plus the field's; corners
 * and flags take one more step, through an address stored in the record. The corners list holds
 * JomCorners records, while flags is a list of bare integers. To write a format, place the record
 * with allocateNew, then set the values and create the lists in whatever order suits, as each
 * writes to its own field.
 */
#include "com/vantrel/io/jom/game/autotile/JomAutotileFormat.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game::autotile {

// Both lists receive the same data pointer as the base, so addresses stored in the record mean the
// same to them.
JomAutotileFormat::JomAutotileFormat(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _corners(data), _flags(data) {
    initializeType();
}

const ::jom::core::JomType* JomAutotileFormat::getJomType() const {
    return JOM_AUTOTILE_FORMAT;
}

void JomAutotileFormat::allocateNew() {
    setAddress(m_data->allocate(JOM_AUTOTILE_FORMAT->getSize()));
}

int JomAutotileFormat::getId() const {
    return m_data->readInt(m_address + JomAutotileFormat::id->getAddress());
}

void JomAutotileFormat::setId(int value) {
    m_data->writeInt(m_address + JomAutotileFormat::id->getAddress(), value);
}

const std::string& JomAutotileFormat::getName() const {
    // Passes on the reference that readString returns, without making a copy here; a caller that
    // needs the text for longer should copy it.
    return m_data->readString(m_address + JomAutotileFormat::name->getAddress());
}

void JomAutotileFormat::setName(const std::string& value) {
    m_data->writeString(m_address + JomAutotileFormat::name->getAddress(), value);
}

int JomAutotileFormat::getAcross() const {
    return m_data->readInt(m_address + JomAutotileFormat::across->getAddress());
}

void JomAutotileFormat::setAcross(int value) {
    // Stored as given: neither this nor setDown checks for zero or negative values, or compares
    // them with the length of a list.
    m_data->writeInt(m_address + JomAutotileFormat::across->getAddress(), value);
}

int JomAutotileFormat::getDown() const {
    return m_data->readInt(m_address + JomAutotileFormat::down->getAddress());
}

void JomAutotileFormat::setDown(int value) {
    m_data->writeInt(m_address + JomAutotileFormat::down->getAddress(), value);
}

::jom::io::JomListOf<JomCorners>& JomAutotileFormat::getCorners() {
    // Not const, unlike getAcross, because the call moves the member list.
    _corners.setAddress(m_data->readInt(m_address + JomAutotileFormat::corners->getAddress()));
    return _corners;
}

::jom::io::JomListOf<JomCorners>& JomAutotileFormat::createCorners(int length) {
    _corners.allocateNew(length);
    m_data->writeInt(m_address + JomAutotileFormat::corners->getAddress(), _corners.getAddress());
    return _corners;
}

::jom::io::JomIntList& JomAutotileFormat::getFlags() {
    // Suppose the record is at 300, flags at 20 and the slot holds 900: the integer at 320 is read
    // and _flags moves to 900.
    _flags.setAddress(m_data->readInt(m_address + JomAutotileFormat::flags->getAddress()));
    return _flags;
}

::jom::io::JomIntList& JomAutotileFormat::createFlags(int length) {
    // The length is the caller's to choose; it isn't derived from across, down or the corners
    // list.
    _flags.allocateNew(length);
    m_data->writeInt(m_address + JomAutotileFormat::flags->getAddress(), _flags.getAddress());
    return _flags;
}

::jom::io::JomListBase* JomAutotileFormat::listNamed(std::string_view field) {
    // Only the two list fields are answered here. Asking for "name" or "across" goes to the base
    // class, as those have no list view.
    if (field == "corners")
        return &_corners;
    if (field == "flags")
        return &_flags;
    return ::jom::core::JomObject::listNamed(field);
}

void JomAutotileFormat::initializeType() {
    // Guards against declaring the six fields a second time.
    if (JOM_AUTOTILE_FORMAT)
        return;
    JOM_AUTOTILE_FORMAT = ::jom::core::ComposedType::create("JomAutotileFormat");
    JOM_AUTOTILE_FORMAT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomAutotileFormat>(data);
        });
    // The kind declared for a field has to agree with the call its accessor makes, as INTEGER does
    // with readInt and STRING with readString; change both together.
    id = JOM_AUTOTILE_FORMAT->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_AUTOTILE_FORMAT->createField("name", ::jom::core::JomTypes::STRING());
    across = JOM_AUTOTILE_FORMAT->createField("across", ::jom::core::JomTypes::INTEGER());
    down = JOM_AUTOTILE_FORMAT->createField("down", ::jom::core::JomTypes::INTEGER());
    corners = JOM_AUTOTILE_FORMAT->createField("corners", ::jom::core::JomTypes::LIST());
    flags = JOM_AUTOTILE_FORMAT->createField("flags", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomAutotileFormat::staticType() {
    initializeType();
    return JOM_AUTOTILE_FORMAT;
}

std::shared_ptr<::jom::io::JomListOf<JomAutotileFormat>>
JomAutotileFormat::new_JomAutotileFormat_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomAutotileFormat>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game::autotile
