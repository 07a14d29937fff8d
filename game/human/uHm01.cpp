/*
 * Defines six plain soldier classes that differ only in model path, parameter record, joint table,
 * starting gun and update. Each has its own static resource set and hands construction, request,
 * binding and release to cHmResources. Three of them replace the base update with a shorter one.
 */
#include "uHm01.h"

#include "cHmResources.h"
#include "cResMan.h"

// One set per class: objects of a class share its loads, and releasing one class does not touch
// another.
cResMan uHm01::sResMan;
cResMan uHm02::sResMan;
cResMan uHm03::sResMan;
cResMan uHm06::sResMan;
cResMan uHm08::sResMan;
cResMan uHm09::sResMan;

namespace {

// Only the model path varies; the motion and collision paths are the ones uHuman defines. The null
// paths and zero counts make the common file step skip the class bank, footsteps, effects,
// textures and voices, and the final false skips the cloth. The values go by position, so they
// must follow the order of cHmFiles.
constexpr cHmFiles plainFiles(const char* model) {
    return {model,
            {uHuman::kMotion, nullptr},
            {0, 0},
            uHuman::kCollision,
            uHuman::kCollision,
            nullptr,
            nullptr,
            0,
            0,
            nullptr,
            0,
            0,
            nullptr,
            0,
            nullptr,
            0,
            false};
}

constexpr cHmFiles kFiles01 = plainFiles("model\\hm\\hm01\\hm01");
constexpr cHmFiles kFiles02 = plainFiles("model\\hm\\hm02\\hm02");
constexpr cHmFiles kFiles03 = plainFiles("model\\hm\\hm03\\hm03");
constexpr cHmFiles kFiles06 = plainFiles("model\\hm\\hm06\\hm06");
constexpr cHmFiles kFiles08 = plainFiles("model\\hm\\hm08\\hm08");
constexpr cHmFiles kFiles09 = plainFiles("model\\hm\\hm09\\hm09");

/// The machine gun in slot 0, when one could be made.
void equipMachineGun(uHuman& human) {
    uCharacter* gun = uCharacter::create(uCharacter::GroupWeapon, 1, 0, 0);
    // Without a gun the human is still built, with nothing put in slot 0.
    if (!gun)
        return;
    // The control state and ally type are copied once, here, so a later change on the human does
    // not reach the gun through this function.
    gun->mControlStatus = human.mControlStatus;
    // Both branches are needed: the bit has to match the human whatever value the new gun starts
    // with.
    if (human.mControlStatus)
        gun->mStatus |= uCharacter::StatusControlled;
    else
        gun->mStatus &= ~uCharacter::StatusControlled;
    gun->mAllyType = human.mAllyType;
    // Equipped last, once its control state and side agree with the human's.
    human.equipWeapon(gun, 0);
}

}  // namespace

uHm01::uHm01() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordB, cHmResources::kJoints2028,
                            cHmResources::EnergyFixed);
    // Follows construct, so the weapon joint table is in place before a gun is equipped.
    equipMachineGun(*this);
}
uHm01::~uHm01() { cHmResources::release(sResMan, *this); }
bool uHm01::requestResources() { return cHmResources::request(sResMan, kFiles01); }
// The texture array may be null because the file table lists no textures.
bool uHm01::bindResources() { return cHmResources::bind(sResMan, *this, kFiles01, nullptr); }
void uHm01::initRoutine() {
    uHuman::initRoutine();
    // The base routine runs first, then this class moves the routine number on by one itself.
    ++mRno0;
}

uHm02::uHm02() {
    mpResMan = &sResMan;
    // Record C, and no gun is made here.
    cHmResources::construct(*this, cHmResources::kRecordC, cHmResources::kJoints2028,
                            cHmResources::EnergyFixed);
}
uHm02::~uHm02() { cHmResources::release(sResMan, *this); }
bool uHm02::requestResources() { return cHmResources::request(sResMan, kFiles02); }
bool uHm02::bindResources() { return cHmResources::bind(sResMan, *this, kFiles02, nullptr); }
void uHm02::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
}

uHm03::uHm03() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordD, cHmResources::kJoints2028,
                            cHmResources::EnergyFixed);
    // As in uHm01, the gun comes after construct has set the joint table.
    equipMachineGun(*this);
}
uHm03::~uHm03() { cHmResources::release(sResMan, *this); }
bool uHm03::requestResources() { return cHmResources::request(sResMan, kFiles03); }
bool uHm03::bindResources() { return cHmResources::bind(sResMan, *this, kFiles03, nullptr); }
void uHm03::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
}

uHm06::uHm06() {
    // Each class points mpResMan at its own set, the same one its bind and release use.
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordA, cHmResources::kJoints2928,
                            cHmResources::EnergyFixed);
}
uHm06::~uHm06() { cHmResources::release(sResMan, *this); }
bool uHm06::requestResources() { return cHmResources::request(sResMan, kFiles06); }
bool uHm06::bindResources() { return cHmResources::bind(sResMan, *this, kFiles06, nullptr); }
void uHm06::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
}
void uHm06::update() {
    // uHuman::update is not called, so a step added there does not reach this class. The request
    // is applied first so that runMode already works with it in the same frame.
    applyActionRequest();
    runMode();
}

uHm08::uHm08() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordA, cHmResources::kJoints2928,
                            cHmResources::EnergyFixed);
}
uHm08::~uHm08() { cHmResources::release(sResMan, *this); }
bool uHm08::requestResources() { return cHmResources::request(sResMan, kFiles08); }
bool uHm08::bindResources() { return cHmResources::bind(sResMan, *this, kFiles08, nullptr); }
void uHm08::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
}
void uHm08::update() {
    // The same two steps as uHm06, in the same order.
    applyActionRequest();
    runMode();
}

uHm09::uHm09() {
    mpResMan = &sResMan;
    // Shares record A and the joint table with uHm06 and uHm08; only the model differs.
    cHmResources::construct(*this, cHmResources::kRecordA, cHmResources::kJoints2928,
                            cHmResources::EnergyFixed);
}
uHm09::~uHm09() { cHmResources::release(sResMan, *this); }
bool uHm09::requestResources() { return cHmResources::request(sResMan, kFiles09); }
bool uHm09::bindResources() { return cHmResources::bind(sResMan, *this, kFiles09, nullptr); }
void uHm09::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
}
void uHm09::update() {
    // A change to this short update has to be made in uHm06 and uHm08 as well if the three are to
    // stay alike.
    applyActionRequest();
    runMode();
}
