/*
 * Plays the treads of a piloted mech as separate child objects. spawnFor makes a tread and parents
 * it to the mech, bindResources loads its model and motion, and initRoutine picks the first
 * motion. After that, update reads the mech's tread state through liveMech, turns it into a signed
 * speed and hands it to playTread. A demo tread skips both initRoutine and update. uOmCater13
 * reuses this with its own model and resource set.
 */
#include "uOmCater.h"

#include "OmShared.h"
#include "ZeProperty.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cPilotedMech.h"

namespace {

constexpr const char* kOmCaterModel = "model\\rg\\rg03\\om0014";
constexpr const char* kOmCaterModel13 = "model\\rg\\rg13\\om0024";
constexpr const char* kOmCaterMotion = "motion\\om\\om0014\\om0014";
constexpr u32 kParentMotionStop = 3;
constexpr u32 kParentMotionRollA = 4;
constexpr u32 kParentMotionRollB = 147;
constexpr f32 kScriptedSpeed = 20.0f;
constexpr u32 kOmCaterHitOption = 1;
constexpr u32 kOmCaterDrawn = cUnit::AttrTrans | cUnit::AttrDrawEnable;

/// The live drill mech `parent`, its treads into `treads`; null for another parent.
const uCharacter* liveMech(const cUnit* parent, cPilotedMech::Treads& treads) {
    // A mech still in the created state counts as live too, though update draws the tread only for
    // an alive parent. The early null return leaves treads untouched, so callers test the result
    // before reading it.
    const u32 state = parent ? parent->getState() : cUnit::StateNone;
    if (state != cUnit::StateCreated && state != cUnit::StateAlive)
        return nullptr;
    const auto* mech = zeCast<uCharacter>(parent);
    const cPilotedMech* piloted = mech ? mech->getPilotedMech() : nullptr;
    return piloted && piloted->getTreads(treads) ? mech : nullptr;
}

u32 omCaterMotionOf(const uModel& model) { return model.getMotion(0).getMotionNo(); }

bool omCaterRequestSet(cResMan& set, const char* model) {
    return set.create(0) && set.setModel(model) && set.setMotion(kOmCaterMotion, 0);
}

}  // namespace

uOmCater::uOmCater() {
    mpResMan = &sResMan;
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 &= ~Flag1Alive;
}

uOmCater::~uOmCater() { releaseHeldSet(sResMan); }

bool uOmCater::requestResources() { return omCaterRequestSet(sResMan, kOmCaterModel); }

void uOmCater::releaseResources() { sResMan.release(); }

uOmCater* uOmCater::spawnFor(uCharacter* mech, u8 side, u32 joint) {
    if (!mech)
        return nullptr;
    cObjSetRecord record = OmShared::classRecord(kClassId);
    record.mParam[0] = side;
    uCharacter* unit = nullptr;
    auto* tread = spawnUnitFromSetRecord(record, &unit) ? zeCast<uOmCater>(unit) : nullptr;
    if (!tread)
        return nullptr;
    // initRoutine returns before it reads user word 0 on a demo unit, so this store gives a demo
    // tread its side.
    tread->mSide = side;
    tread->setParent(mech, s32(joint));
    tread->mDemoMode = mech->mDemoMode;
    if (mech->mDemoMode)
        tread->setTrans(false);
    return tread;
}

void uOmCater::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uOm::registerProperties(list);
    beginMemberPages(list, "OmCater", "OmCater Param");
    list.add(P("mSide", P::TypeU8, 0, this, &mSide));
    list.add(P("mRotDir", P::TypeU8, 0, this, &mRotDir));
    list.add(P("mRotSpd", P::TypeF32, 0, this, &mRotSpd));
    endMemberPages(list, &sResMan);
}

bool uOmCater::bindSet(cResMan& set, const char* model) {
    return requestHeldSet(set, [&] { return omCaterRequestSet(set, model); }) && set.applyModel(this) &&
           set.applyMotion(this, 0);
}

bool uOmCater::bindResources() { return bindSet(sResMan, kOmCaterModel); }

void uOmCater::initRoutine() {
    if (mDemoMode)
        return;
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    setJumpRno4();
    mSide = u8(getUserWork(0));
    cPilotedMech::Treads treads;
    const uCharacter* mech = liveMech(getParent(), treads);
    // The null test comes first because treads holds no mech's data when there is none; such a
    // tread starts out standing.
    const bool stands = !mech || treads.mIsStop || omCaterMotionOf(*mech) == kParentMotionStop;
    const u32 motion = stands ? kMotionStand : kMotionRoll;
    if (omCaterMotionOf(*this) != motion)
        uModel::setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0);
}

void uOmCater::playTread(u32 motion, f32 speed) {
    // update comes here on each pass, so a motion that already runs only has its speed changed;
    // setting it again would restart the animation.
    if (omCaterMotionOf(*this) == motion)
        getMotion(0).mSpeed = speed;
    else
        uModel::setMotion(0, motion, 0.0f, 0.0f, speed, 0);
}

void uOmCater::update() {
    if (mDemoMode)
        return;
    const cUnit* parent = getParent();
    cPilotedMech::Treads treads;
    const uCharacter* mech = liveMech(parent, treads);
    if (!parent) {
        end();
        return;
    }
    // Both attribute bits are needed, so losing either one on the parent hides the tread. This
    // comes before the mech test, so a parent that is no piloted mech still governs visibility.
    setTrans(parent->getState() == StateAlive && (parent->getAttr() & kOmCaterDrawn) == kOmCaterDrawn);
    if (!mech)
        return;
    // A mech under its own control gives this side's turn; a scripted mech with its treads going turns them
    // forward at a fixed speed in its stop and roll motions (the roll motion only in the roll ones) and
    // holds them otherwise.
    f32 base = mBaseMotSpd;
    if (treads.mIsSlow == 1)
        base *= kSlowFactor;
    bool rolling = false;
    const u32 motion = omCaterMotionOf(*mech);
    if (!(mech->mUCharFlag0 & Flag0Puppet)) {
        // The mask keeps the index at 0 or 1 whatever byte mSide holds.
        const u32 side = mSide & 1;
        mRotDir = treads.mRotDir[side];
        mRotSpd = treads.mRotSpd[side];
        rolling = !treads.mIsStop && motion != kParentMotionStop;
    } else if (treads.mIsStop) {
        mRotDir = 0;
        mRotSpd = 0.0f;
    } else if (motion == kParentMotionStop || motion == kParentMotionRollA || motion == kParentMotionRollB) {
        mRotDir = 1;
        mRotSpd = kScriptedSpeed;
        rolling = motion != kParentMotionStop;
    } else {
        mRotDir = 0;
        mRotSpd = 0.0f;
    }
    // For a scripted mech at speed 20 with a base of 1, the result is -20, since mRotDir is 1
    // there, or -14 once the slow factor makes the base 0.7. The stand motion takes this speed
    // too.
    f32 speed = mRotSpd > kSpeedFloor ? mRotSpd * base : 0.0f;
    if (mRotDir)
        speed = -speed;
    playTread(rolling ? kMotionRoll : kMotionStand, speed);
}

void uOmCater::onDie() {
    uCharacter::onDie();
    kill();
}

void uOmCater::onHit(cHitTree::Node* node) { spawnAttackHitEffect(node, kOmCaterHitOption, nullptr); }

// The base constructor has already set mpResMan to uOmCater's set; here sResMan is this class's
// own.
uOmCater13::uOmCater13() { mpResMan = &sResMan; }

uOmCater13::~uOmCater13() { releaseHeldSet(sResMan); }

void uOmCater13::registerProperties(ZePropertyList& list) {
    uOmCater::registerProperties(list);
    beginMemberPages(list, "uOmCater13", "uOmCater13 Param");
    endMemberPages(list, &sResMan);
}

bool uOmCater13::requestResources() { return omCaterRequestSet(sResMan, kOmCaterModel13); }

void uOmCater13::releaseResources() { sResMan.release(); }

bool uOmCater13::bindResources() { return bindSet(sResMan, kOmCaterModel13); }
