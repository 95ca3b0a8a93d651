/*
 * Records on actors and regions which contacts touch them, and disables the contacts of sensor
 * pairs before they are solved. Each contact is sorted by its two owners: a region with an
 * ordinary actor updates the region's actors and the actor's region contacts, while other pairs go
 * into the contact tables of both owners. The end sorts the contact afresh, so owners and their
 * kinds must still be those of the begin for the same records to be undone.
 */
#include "physics/dynamics/PhContactListener.h"

#include "physics/dynamics/PhActor.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"

namespace physics::dynamics {

using contacts::PhContact;

namespace {

// Shared by every listener, like the engine's table of collision responses it mirrors.
PhContactListener::SensorResponses s_sensorResponses;

// A region contact joins a region with an actor that is neither a region nor terrain; any other pair of
// parties is an actor contact.
struct Parties {
    PhActor* a;
    PhActor* b;
    PhActor* region = nullptr;
    PhActor* actor = nullptr;
};

bool isRegion(const PhActor* x) {
    return x && x->isRegion();
}
bool isTerrain(const PhActor* x) {
    return x && x->isTerrain();
}

Parties classify(const PhContact* contact) {
    Parties p{contact->getFixtureA()->getUserData(), contact->getFixtureB()->getUserData()};
    // Two regions, or a region with terrain, leave region null and so count as an actor contact. A
    // region whose partner has no actor still sets region, with actor null, and then nothing is
    // recorded.
    if (isRegion(p.a) && !isRegion(p.b) && !isTerrain(p.b)) {
        p.region = p.a;
        p.actor = p.b;
    } else if (isRegion(p.b) && !isRegion(p.a) && !isTerrain(p.a)) {
        p.region = p.b;
        p.actor = p.a;
    }
    return p;
}

bool hasRegionContactWith(const PhActor& actor, const PhActor* region) {
    const PhContactTable* table = actor.getRegionContacts();
    if (!table) {
        return false;
    }
    for (const auto& entry : *table) {
        const PhContact* c = entry.second;
        if (c->getFixtureA()->getUserData() == region || c->getFixtureB()->getUserData() == region) {
            return true;
        }
    }
    return false;
}

} // namespace

PhContactListener PhContactListener::ph_defaultListener;
int PhContactListener::KEY_LOCK = 0;

void PhContactListener::setSensorResponses(SensorResponses responses) {
    s_sensorResponses = std::move(responses);
}

const PhContactListener::SensorResponses& PhContactListener::getSensorResponses() {
    return s_sensorResponses;
}

void PhContactListener::beginContact(PhContact* contact) {
    contact->key = KEY_LOCK;
    KEY_LOCK = KEY_LOCK + 1;
    contact->m_flags |= PhContact::e_reportedFlag;
    const Parties p = classify(contact);
    if (p.region) {
        if (p.actor) {
            p.region->addActor(p.actor);
            p.actor->addRegionContact(contact);
        }
        return;
    }
    if (p.a) {
        p.a->addContact(contact);
    }
    if (p.b) {
        p.b->addContact(contact);
    }
}

void PhContactListener::endContact(PhContact* contact) {
    if (!(contact->m_flags & PhContact::e_reportedFlag)) {
        return;
    }
    contact->m_flags &= ~PhContact::e_reportedFlag;
    const Parties p = classify(contact);
    if (p.region) {
        if (!p.actor) {
            return;
        }
        p.actor->removeRegionContact(contact);
        // The ended contact must already be out of the table, or it would match itself. A match
        // left over is another overlap with the same region: an actor with two fixtures inside
        // stays when the first leaves and goes with the second. A recycled actor goes at once.
        if (hasRegionContactWith(*p.actor, p.region) && !p.actor->isRecycled()) {
            return;
        }
        p.region->removeActor(p.actor);
        return;
    }
    if (p.a) {
        p.a->removeContact(contact);
    }
    if (p.b) {
        p.b->removeContact(contact);
    }
}

void PhContactListener::preSolve(PhContact* contact, const collision::PhManifold&) {
    const SensorResponses& responses = s_sensorResponses;
    // The bodies' groups count here, not the fixtures' own. Only A's row is read, so a pair marked
    // in one order alone depends on which fixture is A.
    const int gA = contact->getFixtureA()->getBody()->groupID;
    const int gB = contact->getFixtureB()->getBody()->groupID;
    if (gA < 0 || gA >= static_cast<int>(responses.size())) {
        return;
    }
    const std::vector<bool>& row = responses[static_cast<size_t>(gA)];
    if (gB >= 0 && gB < static_cast<int>(row.size()) && row[static_cast<size_t>(gB)]) {
        contact->setEnabled(false);
    }
}

} // namespace physics::dynamics
