/*
 * Creates groups of one-part fragments at a creature's pose and lets them drop under a light
 * gravity until their life runs out. `spawnSet` makes the units and writes their part, size and
 * parent; `initRoutine` reads those fields, so they must be in place before it runs. From there
 * `update` turns gravity into speed and counts the life down, while `move` turns the speed into
 * position, so the two share `mSpd`.
 */
#include "uOm4013.h"

#include "GameShared.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

namespace {

constexpr const char* kOm4013Model = "model\\gh\\gh04\\om4013";
constexpr u32 kTrailEffect = 0x43;
constexpr u32 kOm4013PartWordNum = 8;

struct SetType {
    u8 mFirstPart;
    u8 mCount;
    u8 mSize;
};
// A row covers parts `mFirstPart` to `mFirstPart + mCount - 1`: the first is 11-24, and the large
// rows run on without a gap to 58. The small rows cover 3-10, the same parts `kTrailJoint` has
// joints for.
constexpr SetType kOm4013Sets[uOm4013::kSetTypeNum] = {
    {11, 14, uOm4013::SizeLarge}, {25, 17, uOm4013::SizeLarge}, {42, 17, uOm4013::SizeLarge},
    {3, 2, uOm4013::SizeSmall},   {5, 2, uOm4013::SizeSmall},   {9, 2, uOm4013::SizeSmall},
    {7, 2, uOm4013::SizeSmall},
};

/// The joint of the trail effect of parts 3-10.
constexpr u8 kTrailJoint[8] = {3, 5, 8, 11, 15, 18, 22, 24};
constexpr u32 kTrailFirstPart = 3;

struct SizeRow {
    f32 mGravity;
    f32 mLife;
};
// Indexed by the `Size` value, where Large is 1 and Medium is 2, so the rows are not in order of
// size.
constexpr SizeRow kOm4013Sizes[3] = {{-5.0f, 60.0f}, {-2.0f, 90.0f}, {-1.0f, 120.0f}};

u32 om4013Draw() {
    sVelderMain* main = sVelderMain::getInstance();
    // Without the main system the draw is a fixed 10, which makes both push components 3 × (1 -
    // 10/255), about 2.88.
    return main ? main->rand() : 10;
}

/// ((r1 AND 15) - 7) × (1 - (r2 AND 63) / 255).
f32 pushComponent() {
    const f32 r1 = f32(s32(om4013Draw() & 15) - 7);
    return r1 * (1.0f - f32(om4013Draw() & 63) / 255.0f);
}

}  // namespace

uOm4013::uOm4013() {
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 |= Flag1AreaOverForceOff;
    mpResMan = &sResMan;
}

uOm4013::~uOm4013() { releaseHeldSet(sResMan); }

bool uOm4013::requestResources() {
    constexpr u8 kEffects[4] = {u8(kTrailEffect), 0, 0, 0};
    return sResMan.create(0) && sResMan.setModel(kOm4013Model) &&
           sResMan.setEffectList(kEffects, sizeof(kEffects));
}

void uOm4013::releaseResources() { sResMan.release(); }

bool uOm4013::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}

void uOm4013::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "Om4013", "Om4013 Param");
    list.add(P("mPartsType", P::TypeU8, 0, this, &mPartsType));
    list.add(P("mPartsNo", P::TypeU8, 0, this, &mPartsNo));
    list.add(P("mSize", P::TypeU8, 0, this, &mSize));
    list.add(P("mLife", P::TypeF32, 0, this, &mLife));
    list.add(P("mResist", P::TypeF32, 0, this, &mResist));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mpParent", P::TypeClassRef, 0, this, &mpParent));
    endMemberPages(list, &sResMan);
}

// Spawns the set's fragments at the creature's place and turn, one part each; true when any was made.
bool uOm4013::spawnSet(uCharacter* creature, u32 type) {
    if (!creature || type >= kSetTypeNum)
        return false;
    const SetType& set = kOm4013Sets[type];
    cObjSetRecord record;
    record.mState = 3;
    record.mControlStatus = 5;
    record.mEnabled = 1;
    record.mGroup = GroupObject;
    // The class id is cut into bytes: 0x06401300 gives id 0x40 and type 0x13.
    record.mId = u8(kClassId >> 16);
    record.mType = u8(kClassId >> 8);
    bool isAny = false;
    for (u32 i = 0; i < set.mCount; ++i) {
        uCharacter* unit = nullptr;
        // A failed spawn skips that one part and the loop goes on, so a set may come out
        // incomplete.
        if (!spawnFromSetRecord(record, &unit) || !unit)
            continue;
        auto* fragment = zeCast<uOm4013>(unit);
        if (!fragment)
            continue;
        fragment->mPartsType = u8(type);
        fragment->mpParent = creature;
        fragment->mSize = set.mSize;
        fragment->mPartsNo = u8(set.mFirstPart + i);
        fragment->setPos(creature->getPos());
        fragment->setAngle(creature->getAngle());
        isAny = true;
    }
    return isAny;
}

// A fragment without its creature goes at once. Otherwise it shows its one part (some with a trail), takes
// its size row's gravity and life, and a random push in the plane.
void uOm4013::initRoutine() {
    uOm::initRoutine();
    if (!mpParent) {
        kill();
        return;
    }
    mUCharFlag1 &= ~Flag1Alive;
    mRno0 = RoutineUpdate;
    setScale(kScale, kScale, kScale, 1.0f);
    // Eight words of 32 bits clear parts 0-255, the full range of the u8 `mPartsNo`.
    for (u32 w = 0; w < kOm4013PartWordNum; ++w) {
        for (u32 b = 0; b < 32; ++b)
            setPartsDisp(w * 32 + b, false);
    }
    setPartsDisp(mPartsNo, true);
    // Part 9 is entry 6 of the table, so its trail hangs on joint 22.
    if (mPartsNo >= kTrailFirstPart && mPartsNo < kTrailFirstPart + sizeof(kTrailJoint)) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(kTrailEffect, nullptr, nullptr, this,
                                   kTrailJoint[mPartsNo - kTrailFirstPart], 0, 0, kEffectLine);
    }
    const SizeRow& size = kOm4013Sizes[mSize < 3 ? mSize : u8(SizeSmall)];
    mGravity = size.mGravity;
    mLife = size.mLife;
    const f32 x = pushComponent();
    const f32 z = pushComponent();
    mSpd = ZeVector3(x, 0.0f, z);
}

void uOm4013::update() {
    const f32 step = frameStep();
    mSpd.y += mGravity * step;
    mLife -= step;
    if (mLife <= 0.0f)
        kill();
}

void uOm4013::move() {
    if (!OmShared::beginMove(*this))
        return;
    stepState();
    // In demo mode the speed is not applied, but the draw state and transform are still brought up
    // to date.
    if (!mDemoMode) {
        setPos(getPos() + (mSpd + mAdjVec) * frameStep());
        setAngle(getAngle());
    }
    updateDrawFlags();
    updateTransform();
    mObjAdj.update(true);
    moveCloth();
}

void uOm4013::updateCollision() {
    // The parent is dropped once it is disabled, so the fragment does not hold on to a unit that
    // has ended.
    if (mpParent && !mpParent->isEnable())
        mpParent = nullptr;
}
