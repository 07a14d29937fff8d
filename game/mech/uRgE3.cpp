/*
 * Implements fixed mech objects: uRgE3 holds the behaviour, and a macro stamps out three variants
 * that differ in model, collision and page name. Binding and property pages reach the variant's
 * own set, files and names through virtual functions, so a variant needs no code of its own for
 * them. init and move call the character-level steps directly instead of the mech's versions, so a
 * change to the mech's start or frame does not reach these objects by itself.
 */
#include "uRgE3.h"
#include "GameShared.h"
#include "sVelderMain.h"

constinit ZeClassRecord<uRgE3> uRgE3::sClassRecord{"uRgE3", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRgE3::kClassId, 0};
cResMan uRgE3::sResMan;

namespace {

constexpr u8 kRgE3Effects[] = {0x02, 0x00, 0x00, 0x00};
constexpr u8 kRgE3WeaponJoints[] = {1,    0,    2,    0,    0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Just the first row is written out and the language zero-fills the rest, so ride types 1 and 2
// get eight zeros, not null.
constexpr f32 kRgE3Rides[3][uRigant::kRideCheckNum] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 200.0f, 75.0f, 200.0f, 75.0f}};
constexpr u32 kHitSpark = 0x00000002;
constexpr u32 kFlag0Reserved31 = 1u << 31;

}  // namespace

uRgE3::uRgE3() {
    // For a variant this constructor runs first, and the variant's own then replaces mId and
    // mpResMan.
    mId = 0xE3;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 100.0f, ZeVector3(), getCollisionMask(), 1);
    mScrAdj.mSleep = true;
    mpWepJointTable = kRgE3WeaponJoints;
    setRideCheckRange(kRgE3Rides[0]);
    mKind = 0;
    setBlendNum(1);
}

// For a variant this runs after its own destructor has already made the same call with its own
// set, so the release must take effect once per object.
uRgE3::~uRgE3() { releaseResourcesOnce(&sResMan); }

RigantModelFiles uRgE3::files(const char* model, const char* collision) {
    RigantModelFiles list;
    list.mpModel = model;
    list.mpObjAdj = collision;
    list.mpHit = collision;
    list.setEffects(kRgE3Effects);
    return list;
}

RigantModelFiles uRgE3::classFiles() const {
    return files("model\\rg\\rge3\\rge3", "collision\\rg\\rge3\\rge3");
}

bool uRgE3::requestResources() {
    // A static function has no object to ask for classFiles, so the paths are repeated here and
    // must match the ones there.
    return rigant_model::requestResources(sResMan,
                                          files("model\\rg\\rge3\\rge3", "collision\\rg\\rge3\\rge3"));
}

bool uRgE3::bindResources() { return rigant_model::bindResources(*this, classSet(), classFiles()); }

void uRgE3::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::plainPages(*this, list, pageName(), paramPageName(), classSet());
}

void uRgE3::init() {
    uCharacter::init();
    // uCharacter::init can leave the object no longer live; nothing more may be set up then.
    if (!isLive(this))
        return;
    uCharacter::initRoutine();
    // Written after initRoutine so that this value is the one that stands.
    mRno0 = RoutineUpdate;
    mStatus |= kStatusBoardable;
    setRideCheckRange(getRideCheckTable());
    mUCharFlag0 &= ~kFlag0Reserved31;
}

// The cut-down frame of a fixed mech object: only the character steps that keep its body, hits and
// contacts in place, with the hit stop outside a demo.
void uRgE3::move() {
    // Culling comes before the stop test, so it is kept up to date even while the object is
    // stopped.
    updateCulling();
    if (isStopped())
        return;
    saveOldState();
    updateOcclusion();
    stepState();
    if (!mDemoMode) {
        // Clamped at zero: 0.5 left with a frame step of 1 ends at 0, not -0.5. In a demo the
        // timer stands still.
        mHitStopTimer = std::max(0.0f, mHitStopTimer - frameStep());
        mUCharFlag0 &= ~Flag0HitStopNoFreeze;
    }
    updateObjAdjMove();
    updateDrawFlags();
    updateTransform();
    // Both updates come after updateTransform, so they work from this frame's placement.
    mObjAdj.update(false);
    mHit.update();
}

void uRgE3::onHit(cHitTree::Node* node) {
    // A null node, or one that mHit does not hold (index -1), gives no spark, but the sound below
    // still plays.
    if (node && mHit.indexOf(node) != -1)
        spawnAttackHitEffect(node, kHitSpark, nullptr);
    playHitSeArmour(0);
}

const f32* uRgE3::getRideCheckTable() const {
    return mRideWaitType < 3 ? kRgE3Rides[mRideWaitType] : nullptr;
}

// The byte for mId is cut out of the class id: 0x02E40000 >> 16 is 0x02E4, and the cast to u8
// leaves 0xE4. Page must be a string literal, since it is joined with " Param" at compile time.
#define RG_E3_VARIANT_DEFINE(Name, Id, Model, Collision, Page)                                               \
    constinit ZeClassRecord<Name> Name::sClassRecord{#Name, &uRgE3::sClassRecord, ZeHeapSlot::Unit, Id, 0};  \
    cResMan Name::sResMan;                                                                                   \
    Name::Name() {                                                                                           \
        mId = u8(Id >> 16);                                                                                  \
        mpResMan = &sResMan;                                                                                 \
    }                                                                                                        \
    Name::~Name() { releaseResourcesOnce(&sResMan); }                                                        \
    bool Name::requestResources() {                                                                          \
        return rigant_model::requestResources(sResMan, files(Model, Collision));                             \
    }                                                                                                        \
    RigantModelFiles Name::classFiles() const { return files(Model, Collision); }                            \
    const char* Name::pageName() const { return Page; }                                                      \
    const char* Name::paramPageName() const { return Page " Param"; }

// uRgE7 reuses the collision of uRgE3, and uRgE8 that of uRgE4, so editing either collision file
// changes two classes.
RG_E3_VARIANT_DEFINE(uRgE4, 0x02E40000, "model\\rg\\rge4\\rge4", "collision\\rg\\rge4\\rge4", "RgE4")
RG_E3_VARIANT_DEFINE(uRgE7, 0x02E70000, "model\\rg\\rge3\\rge7", "collision\\rg\\rge3\\rge3", "RgE7")
RG_E3_VARIANT_DEFINE(uRgE8, 0x02E80000, "model\\rg\\rge4\\rge8", "collision\\rg\\rge4\\rge4", "RgE8")
#undef RG_E3_VARIANT_DEFINE
