/*
 * Hands out contacts by pair of shape kinds and takes them back into pools instead of freeing
 * them. A symmetric table leads from two kinds to one register, which holds the create function,
 * the pool and the kind that must come first. Contacts are owned by m_contacts for as long as they
 * stay there; the pools merely link them through m_next.
 */
#include "physics/dynamics/contacts/PhContactFactory.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"

#include <algorithm>

namespace physics::dynamics::contacts {

namespace {

bool knownKind(int type) {
    return type >= 0 && type < PhContactFactory::shapeKindCount;
}

} // namespace

PhContactFactory::PhContactFactory() {
    initializeRegisters();
}

void PhContactFactory::initializeRegisters() {
    m_registers = {};
    m_registerStore.clear();
    for (int i = 0; i < shapeKindCount; ++i) {
        for (int j = 0; j < shapeKindCount; ++j) {
            // The mirrored entry is filled along with its twin, so (1, 0) and (0, 1) share one
            // register and one pool. Growing the store moves only the owning pointers, so the
            // table's addresses stay valid.
            if (!m_registers[i][j]) {
                m_registerStore.push_back(std::make_unique<PhContactRegister>());
                m_registers[i][j] = m_registerStore.back().get();
                m_registers[j][i] = m_registers[i][j];
            }
        }
    }
    addType(PhCircleContact::create, PhCircleContact::destroy, 0, 0);
    addType(PhPolyAndCircleContact::create, PhPolyAndCircleContact::destroy, 1, 0);
    addType(PhPolygonContact::create, PhPolygonContact::destroy, 1, 1);
    addType(PhEdgeAndCircleContact::create, PhEdgeAndCircleContact::destroy, 2, 0);
    addType(PhPolyAndEdgeContact::create, PhPolyAndEdgeContact::destroy, 1, 2);
}

void PhContactFactory::addType(PhContactCreateFcn createFcn, PhContactDestroyFcn destroyFcn, int type1,
                               int type2) {
    PhContactRegister* reg = m_registers[type1][type2];
    reg->createFcn = createFcn;
    reg->destroyFcn = destroyFcn;
    // Remembers which kind the pair class expects as fixture A. For the pair 1 and 2 this is 1, so
    // create swaps fixtures that arrive as 2 and 1.
    reg->primary = type1;
}

PhContact* PhContactFactory::create(PhFixture* fixtureA, PhFixture* fixtureB) {
    const int typeA = fixtureA->getType();
    const int typeB = fixtureB->getType();
    if (!knownKind(typeA) || !knownKind(typeB)) {
        return nullptr;
    }
    PhContactRegister* reg = m_registers[typeA][typeB];
    PhContact* c = nullptr;
    if (reg->pool) {
        c = reg->pool;
        reg->pool = c->m_next;
        --reg->poolCount;
    } else if (!reg->createFcn) {
        return nullptr;
    } else {
        // Dry: half as many again as the kind has made wait in its pool, below any given back later, so a
        // peak a little past the last one takes blank contacts rather than allocate in a step.
        const int more = std::max(1, reg->made / 2);
        reg->made += more;
        for (int i = 1; i < more; ++i) {
            m_contacts.push_back(reg->createFcn());
            PhContact* spare = m_contacts.back().get();
            spare->m_next = reg->pool;
            reg->pool = spare;
            ++reg->poolCount;
        }
        m_contacts.push_back(reg->createFcn());
        c = m_contacts.back().get();
    }
    if (typeA == reg->primary) {
        c->reset(fixtureA, fixtureB);
    } else {
        c->reset(fixtureB, fixtureA);
    }
    return c;
}

void PhContactFactory::destroy(PhContact* contact) {
    // The fixtures must still be set and have their bodies here. Bodies resting on this contact
    // lose their support, so they are woken to react.
    if (contact->m_manifold->m_pointCount > 0) {
        contact->m_fixtureA->getBody()->setAwake(true);
        contact->m_fixtureB->getBody()->setAwake(true);
    }
    PhContactRegister* reg = m_registers[contact->m_fixtureA->getType()][contact->m_fixtureB->getType()];
    ++reg->poolCount;
    // This overwrites the link to the next contact, so the contact must already be out of any list
    // that runs through m_next.
    contact->m_next = reg->pool;
    reg->pool = contact;
    reg->destroyFcn(contact);
}

} // namespace physics::dynamics::contacts
