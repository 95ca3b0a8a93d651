/*
 * Gives access to an animation record and to the two lists that hang from it. Scalar accessors
 * read or write at m_address plus the offset of a static field handle. A list is not stored inside
 * the record: the field holds only the list's address, and the members _durations and _shapes are
 * reusable views that get pointed at it. For writing, the record must be allocated before the
 * setters or the create methods are used, because these store into the current record. The
 * constructor builds the type description, so the handles are in place for each instance.
 */
#include "com/vantrel/io/jom/actortype/JomAnimation.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::actortype {

// The pointer goes to the base and to both list views so that all three work on the same data,
// which is what makes an address read from the record valid for the lists. Moving it into the
// first of them could leave the others with null.
JomAnimation::JomAnimation(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _durations(data), _shapes(data) {
    initializeType();
}

const ::jom::core::JomType* JomAnimation::getJomType() const {
    return JOM_ANIMATION;
}

void JomAnimation::allocateNew() {
    // The new record's list fields are not filled here; createDurations and createShapes do that
    // once the view stands on the record.
    setAddress(m_data->allocate(JOM_ANIMATION->getSize()));
}

int JomAnimation::getAcross() const {
    return m_data->readInt(m_address + JomAnimation::across->getAddress());
}

void JomAnimation::setAcross(int value) {
    m_data->writeInt(m_address + JomAnimation::across->getAddress(), value);
}

int JomAnimation::getDown() const {
    return m_data->readInt(m_address + JomAnimation::down->getAddress());
}

void JomAnimation::setDown(int value) {
    m_data->writeInt(m_address + JomAnimation::down->getAddress(), value);
}

::jom::io::JomIntList& JomAnimation::getDurations() {
    // The address is read again on each call because the view may have moved to another record
    // since the last one. The reference returned is to the same member every time, so a second
    // call after a move also changes what an earlier reference shows.
    _durations.setAddress(m_data->readInt(m_address + JomAnimation::durations->getAddress()));
    return _durations;
}

::jom::io::JomIntList& JomAnimation::createDurations(int length) {
    // Must come before the write below: only after allocation does getAddress give the new list's
    // place. For example, if the list lands at 640, then 640 is what the durations field receives.
    _durations.allocateNew(length);
    // Links the list to the record at m_address. If the view were moved first, the link would end
    // up in a different record.
    m_data->writeInt(m_address + JomAnimation::durations->getAddress(), _durations.getAddress());
    return _durations;
}

int JomAnimation::getHeight() const {
    return m_data->readInt(m_address + JomAnimation::height->getAddress());
}

void JomAnimation::setHeight(int value) {
    m_data->writeInt(m_address + JomAnimation::height->getAddress(), value);
}

int JomAnimation::getId() const {
    return m_data->readInt(m_address + JomAnimation::id->getAddress());
}

void JomAnimation::setId(int value) {
    m_data->writeInt(m_address + JomAnimation::id->getAddress(), value);
}

bool JomAnimation::getLoop() const {
    return m_data->readBool(m_address + JomAnimation::loop->getAddress());
}

void JomAnimation::setLoop(bool value) {
    m_data->writeBool(m_address + JomAnimation::loop->getAddress(), value);
}

const std::string& JomAnimation::getName() const {
    // No copy is made, so a caller who needs the text independently of the data should copy it
    // into a string of its own.
    return m_data->readString(m_address + JomAnimation::name->getAddress());
}

void JomAnimation::setName(const std::string& value) {
    m_data->writeString(m_address + JomAnimation::name->getAddress(), value);
}

int JomAnimation::getNumFrames() const {
    // This is a stored field, read separately from the durations list; nothing here keeps the
    // count and the list length in step.
    return m_data->readInt(m_address + JomAnimation::numFrames->getAddress());
}

void JomAnimation::setNumFrames(int value) {
    m_data->writeInt(m_address + JomAnimation::numFrames->getAddress(), value);
}

int JomAnimation::getOriginX() const {
    return m_data->readInt(m_address + JomAnimation::originX->getAddress());
}

void JomAnimation::setOriginX(int value) {
    m_data->writeInt(m_address + JomAnimation::originX->getAddress(), value);
}

int JomAnimation::getOriginY() const {
    return m_data->readInt(m_address + JomAnimation::originY->getAddress());
}

void JomAnimation::setOriginY(int value) {
    m_data->writeInt(m_address + JomAnimation::originY->getAddress(), value);
}

bool JomAnimation::getSync() const {
    return m_data->readBool(m_address + JomAnimation::sync->getAddress());
}

void JomAnimation::setSync(bool value) {
    m_data->writeBool(m_address + JomAnimation::sync->getAddress(), value);
}

int JomAnimation::getVersion() const {
    return m_data->readInt(m_address + JomAnimation::version->getAddress());
}

void JomAnimation::setVersion(int value) {
    m_data->writeInt(m_address + JomAnimation::version->getAddress(), value);
}

int JomAnimation::getWidth() const {
    return m_data->readInt(m_address + JomAnimation::width->getAddress());
}

void JomAnimation::setWidth(int value) {
    m_data->writeInt(m_address + JomAnimation::width->getAddress(), value);
}

::jom::io::JomListOf<JomAnimShape>& JomAnimation::getShapes() {
    _shapes.setAddress(m_data->readInt(m_address + JomAnimation::shapes->getAddress()));
    return _shapes;
}

::jom::io::JomListOf<JomAnimShape>& JomAnimation::createShapes(int length) {
    // The shapes are records too, so the list returned is where the caller then fills in each
    // JomAnimShape; only the list's address goes into the animation.
    _shapes.allocateNew(length);
    m_data->writeInt(m_address + JomAnimation::shapes->getAddress(), _shapes.getAddress());
    return _shapes;
}

::jom::io::JomListBase* JomAnimation::listNamed(std::string_view field) {
    // Returns the member view as it stands, without pointing it at the current record as
    // getDurations does, so the caller has to see to its address. The strings must match the names
    // passed to createField.
    if (field == "durations")
        return &_durations;
    if (field == "shapes")
        return &_shapes;
    // Names this class does not know go to the base, which decides the result.
    return ::jom::core::JomObject::listNamed(field);
}

void JomAnimation::initializeType() {
    // Returning early keeps the handles stable: views already in use share them, and a second
    // round would replace them.
    if (JOM_ANIMATION)
        return;
    JOM_ANIMATION = ::jom::core::ComposedType::create("JomAnimation");
    JOM_ANIMATION->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomAnimation>(data);
        });
    across = JOM_ANIMATION->createField("across", ::jom::core::JomTypes::INTEGER());
    down = JOM_ANIMATION->createField("down", ::jom::core::JomTypes::INTEGER());
    // Declared as LIST, but the accessors treat the field as an int, namely the address of the
    // list.
    durations = JOM_ANIMATION->createField("durations", ::jom::core::JomTypes::LIST());
    height = JOM_ANIMATION->createField("height", ::jom::core::JomTypes::INTEGER());
    id = JOM_ANIMATION->createField("id", ::jom::core::JomTypes::INTEGER());
    loop = JOM_ANIMATION->createField("loop", ::jom::core::JomTypes::BOOLEAN());
    name = JOM_ANIMATION->createField("name", ::jom::core::JomTypes::STRING());
    numFrames = JOM_ANIMATION->createField("numFrames", ::jom::core::JomTypes::INTEGER());
    originX = JOM_ANIMATION->createField("originX", ::jom::core::JomTypes::INTEGER());
    originY = JOM_ANIMATION->createField("originY", ::jom::core::JomTypes::INTEGER());
    sync = JOM_ANIMATION->createField("sync", ::jom::core::JomTypes::BOOLEAN());
    version = JOM_ANIMATION->createField("version", ::jom::core::JomTypes::INTEGER());
    width = JOM_ANIMATION->createField("width", ::jom::core::JomTypes::INTEGER());
    shapes = JOM_ANIMATION->createField("shapes", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomAnimation::staticType() {
    initializeType();
    return JOM_ANIMATION;
}

std::shared_ptr<::jom::io::JomListOf<JomAnimation>>
JomAnimation::new_JomAnimation_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The result is a list of animation views over the given data, not yet tied to any address.
    return std::make_shared<::jom::io::JomListOf<JomAnimation>>(std::move(data));
}

} // namespace com::vantrel::io::jom::actortype
