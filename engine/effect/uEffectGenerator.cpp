/*
 * Runs an emission schedule that spawns whole effect units instead of particles, while the
 * spawning point follows a motion of its own. Two elements share one work block: element 0 counts
 * out the emission through emitCount, and element 1 moves a single particle whose place becomes
 * the unit's mPos. In a frame the mover goes first and the emitter then runs its steps, so
 * children start from the place just reached. The block must exist before either can run, so it is
 * built when the list is set or else on the first move.
 */
#include "uEffectGenerator.h"

#include "EffectDirection.h"
#include "EffectMotion.h"
#include "EffectPath.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "ZeRandom.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "sUnit.h"
#include "uCoord.h"

#include <cstring>
#include <new>

ZE_CLASS_DEFINE(uEffectGenerator, uEffectEdit, Unit)

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

// Root block fields of the generator.
constexpr u32 kMoverShapeKind = 1;
constexpr u32 kSpawnTurnAxis = 3;
constexpr u32 kRootFlags = 52;
constexpr u32 kMoverSeed = 148;
constexpr u32 kMoverStart = 160;
constexpr u32 kSerialByBurst = 0x100;
constexpr u32 kMoverAtStart = 0x400;
constexpr u8 kMoverTrackNo[uEffectEdit::kTrackNum] = {0, 1, 2, 3, 4, 5, 6, 12};
// With this axis value the spawn point and direction are left unturned.
constexpr u8 kNoTurn = 6;
// Must equal EmitDone in uEffectEditStep.cpp, whose enum is local to that file; emitStep compares
// the emitter's state with it.
constexpr u8 kEmitDone = 5;

// Rounded up to 16 so that the mover's particle behind the two elements starts at an aligned
// offset. buildElements and getMover both depend on it.
constexpr u64 kRecordsSize = ElementParam::align16(2 * sizeof(Element));

}  // namespace

uEffectGenerator::uEffectGenerator() { init(nullptr, 0, nullptr, nullptr, 0); }

// A life of zero means no limit: move counts down only when mGeneratorLifeFrame is set.
bool uEffectGenerator::init(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                            u32 synchroFlag) {
    if (!uEffectEdit::init(model, jointNo, pos, dir, synchroFlag))
        return false;
    mGeneratorLoopFrame = mGeneratorLoopCount = 1;
    mGeneratorLifeFrame = mGeneratorLifeCount = 0;
    return true;
}

// The group and material numbers are stored before the list, because setting the list can build
// the elements at once. A failure flagged by then ends the unit.
bool uEffectGenerator::setup(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                             u32 synchroFlag, rEffectSetDataList* list, s32 groupNo, s32 materialNo) {
    init(model, jointNo, pos, dir, synchroFlag);
    mGroupNo = groupNo;
    mMaterialNo = materialNo;
    setSetDataList(list);
    if (mEditFlag & EditFailureMask) {
        endUnit();
        return false;
    }
    return true;
}

void uEffectGenerator::setSetDataList(rEffectSetDataList* list) {
    if (takeSetDataList(list))
        buildElements();
}

// Zero is taken as one. Setting the current value again leaves the running count alone, while a
// new value restarts it.
void uEffectGenerator::setGeneratorLoopFrame(u32 frame) {
    if (frame == mGeneratorLoopFrame)
        return;
    mGeneratorLoopFrame = frame == 0 ? 1 : u16(frame);
    mGeneratorLoopCount = mGeneratorLoopFrame;
}

void uEffectGenerator::resetFrames() {
    uEffectEdit::resetFrames();
    mGeneratorLoopCount = mGeneratorLoopFrame;
    mGeneratorLifeCount = mGeneratorLifeFrame;
}

// Null until both elements exist, so moveMover, which uses the result unchecked, may run only
// after a successful build.
Particle* uEffectGenerator::getMover() const {
    return mpElement && mElementNum == 2
               ? reinterpret_cast<Particle*>(reinterpret_cast<u8*>(mpElement) + kRecordsSize)
               : nullptr;
}

// When the list is set (or on the first move): one zeroed work block holds the emitter and mover elements
// and the mover's particle. Only the emitter counts as active; the mover carries the generator.
bool uEffectGenerator::buildElements() {
    resetFrames();
    const u8* root = getRootBlock();
    // The block holds the two elements, then the mover's particle, then the data its shape kind
    // needs, sized from the root block.
    const u64 total =
        kRecordsSize +
        ElementParam::align16(sizeof(Particle) + getShapePartSize(root[kMoverShapeKind], root[51] != 0));
    u8* block = static_cast<u8*>(allocWork(total));
    if (!block) {
        mEditFlag |= EditWorkFailed;
        mActiveElementNum = mElementNum = 0;
        mWorkSize = 0;
        return false;
    }
    // The shape data behind the particle gets no constructor here, so this gives it a defined
    // start.
    std::memset(block, 0, size_t(total));
    mWorkSize = u32(total);
    mElementNum = 2;
    mActiveElementNum = 1;
    mpElement = reinterpret_cast<Element*>(block);
    // The mover is not registered as the root element, so stepMover keeps a mover of shape kind 0
    // at mPos instead of sending it along a parent or spawn path.
    mpRootElement = nullptr;
    for (u32 i = 0; i < 2; ++i)
        initElement(*new (mpElement + i) Element(), nullptr, 0, 0);
    new (block + kRecordsSize) Particle();
    mpRandomIndex = &mRandomIndex;
    if (!buildRootElement(mpElement[0]) || !buildMover(mpElement[1])) {
        mEditFlag |= EditBuildFailed;
        freeElements();
        return false;
    }
    // Set only after both elements are set up; from then on move no longer tries to build.
    mIsBuilt = 1;
    return true;
}

bool uEffectGenerator::buildMover(Element& element) {
    // A seed of zero or more is used as it stands, so it is the same at each start; a negative one
    // is replaced by a draw from 0 to 4095.
    const s32 seed = read<s32>(getRootBlock(), kMoverSeed);
    return setupRootRecord(element, 1, seed >= 0 ? u32(seed) : mpRandom->next() & 0xFFF, kMoverTrackNo);
}

// Each frame: builds on the first move, counts down the generator's own life, moves the mover once, then
// runs one emitter step per whole step due. The generator ends when its build fails, its life runs out or
// its emitter's schedule is done.
void uEffectGenerator::move() {
    if (!mIsBuilt && mpSetDataList && !buildElements()) {
        end();
        return;
    }
    if (!beginFrame())
        return;
    if (mEditFlag & EditSleep)
        return;
    mpRandomIndex = &mRandomIndex;
    calcStepCount();
    const u32 steps = getStepNum();
    if (mGeneratorLifeFrame) {
        // Testing before subtracting keeps the unsigned count from wrapping. A life of 10 at 3
        // steps a frame goes 7, 4, 1 and ends in the fourth frame, before that frame moves or
        // emits.
        if (mGeneratorLifeCount <= steps) {
            mGeneratorLifeCount = 0;
            end();
            return;
        }
        mGeneratorLifeCount = u16(mGeneratorLifeCount - steps);
    }
    onFrame();
    // Takes all of the frame's steps at once, so children from every emitter step below share the
    // final mPos.
    moveMover();
    for (u32 s = 0; s < steps; ++s) {
        onStep();
        emitStep();
    }
    if (mActiveElementNum == 0)
        end();
}

void uEffectGenerator::move3() {
    if (!(mEditFlag & EditSleep))
        advanceTimer();
}

// One step of the root emitter: each particle it would emit becomes a child effect unit instead, placed
// on the strip or by the position spread and started on the next move line. The generator stays active
// until the emitter's schedule is done.
void uEffectGenerator::emitStep() {
    Element& emitter = mpElement[0];
    emitter.mFlag ^= FlagParity;
    mpRandomIndex = &emitter.mRandomIndex;
    onElement(emitter);
    // emitCount only reads out the number due; the create and burst counts are advanced below, as
    // updateElement does for ordinary elements.
    const u32 count = emitCount(emitter);
    if (count > 0) {
        const u8* root = getRootBlock();
        EffectMotion::SpawnPoint record = {};
        record.mPos = mOffsetVec;
        // Fallback direction for children whose spawn point yields none: the unit's own, if it is
        // tracked and the emitter's space mode is not 1.
        const ZeVector3* follow =
            emitter.getSpaceMode() != 1 && (mDirectionFlag & DirTracked) ? &mDir : nullptr;
        const bool byBurst = (read<u32>(root, kRootFlags) & kSerialByBurst) != 0;
        const bool strip = emitter.mpSetEntry && emitter.mpSetEntry->mpStrip;
        for (u32 i = 0; i < count; ++i) {
            // By burst, all children of one burst share a serial. With bursts of 2, the third
            // burst gives 2 and 2; by creation it gives 4 and 5.
            const u32 serial = byBurst ? emitter.mBurstCount : emitter.mCreateCount;
            ZeVector3 q, d;
            bool world = false;
            if (strip) {
                ZeVector3 d0;
                // The answer tells whether q is already in world space, which decides below if the
                // generator's own place is added.
                world = spawnOnPath(emitter, true, serial, record, q, d0);
                d = getSpawnDirection(emitter, world ? ZeVector3() : q, d0);
            } else {
                q = (emitter.mState & StateKeySecond) ? effectSpreadPositionCurve(*this, emitter, serial)
                                                      : effectSpreadPosition(emitter, *this, serial);
                d = getSpawnDirection(emitter, q, ZeVector3());
            }
            // A point not in world space is local to the generator: offset on a model, else turned with the
            // generator's direction about the root's axis and moved to its position.
            ZeVector3 p = q;
            bool worldSpace = false;
            if (!world) {
                if (mpModel) {
                    p = q + mOffsetVec;
                } else {
                    const u8 axis = root[kSpawnTurnAxis];
                    if (axis != kNoTurn) {
                        p = effectRotateByAxis(axis, mDir, q);
                        // A zero direction means none was given and has to stay zero, since the
                        // choice of `follow` below tests for it.
                        if (!effectIsZero(d))
                            d = effectRotateByAxis(axis, mDir, d);
                    }
                    p += mPos;
                }
            } else if (emitter.mShapeKind == 0 && (emitter.mPathByte[2] & EffectSpawnFlag::kModel)) {
                // The computed point is dropped here: a child mover of shape kind 0 with a strip
                // finds its place in followSpawnPath, from the record copied below.
                p = ZeVector3();
                worldSpace = mpModel != nullptr;
            }
            if (uEffectEdit* child = createChild(p, effectIsZero(d) ? follow : &d, mpModel, serial)) {
                initChild(*child);
                if (Element* mover = child->getRootElement()) {
                    mover->mRandomStart = emitter.mRandomStart;
                    // The record goes behind the child's root particle, at the offset where
                    // followSpawnPath reads it. It has to be there before the child's first move,
                    // so it is written before addUnit.
                    if (mover->mShapeKind == 0)
                        std::memcpy(reinterpret_cast<u8*>(mover + 1) + mover->mShapeOffset, &record,
                                    sizeof(record));
                }
                child->mModelWmatType = worldSpace ? 1 : 0;
                if (sUnit::spInstance)
                    sUnit::spInstance->addUnit(getMoveLine() + 1, child);
            }
            ++emitter.mCreateCount;
        }
        ++emitter.mBurstCount;
    }
    // move ends the generator when this reaches zero. Further steps in the same frame do no harm,
    // as emitCount returns 0 once done.
    mActiveElementNum = emitter.mEmitState != kEmitDone ? 1 : 0;
}

// The top bit of the serial is masked off so that it stays non-negative as an s32: 0x80000001 is
// passed as 1.
uEffectEdit* uEffectGenerator::createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model,
                                           u32 serial) {
    uEffectEdit* child = new uEffectEdit;
    if (child)
        child->setup(model, mJntNo, &pos, dir, mSynchroFlag, mpSetDataList, mGroupNo, mMaterialNo,
                     s32(serial & 0x7FFFFFFF));
    return child;
}

// Children get mLifeFrame as their life; mGeneratorLifeFrame limits the generator alone and is not
// handed on.
void uEffectGenerator::initChild(uEffectEdit& child) {
    child.setTransView(getTransView());
    child.setEventMode(getEventMode());
    child.setDecreaseMode(getDecreaseMode());
    child.setLoopFrame(mLoopFrame);
    child.setLifeFrame(mLifeFrame);
    child.mDeltaTimeCoef = mDeltaTimeCoef;
}

// Once a frame: the mover carries the generator. When `EditRootPlace` is set (at start) it is placed at the
// generator's position or the root's fixed start; then it moves once per whole step.
void uEffectGenerator::moveMover() {
    Element& mover = mpElement[1];
    Particle& particle = *getMover();
    mover.mFlag ^= FlagParity;
    mpRandomIndex = &mover.mRandomIndex;
    onElement(mover);
    mover.mWorldDir = mDir;
    // The matrix and then the path lengths are brought up to date before the mover is placed or
    // stepped, the same order as in updateElement.
    updateElementMatrix(mover);
    if (mover.mpPathCur)
        updatePathLength(mover, false);
    // With neither model nor parent, placeMover and stepMover also copy the mover's place into
    // mOffsetVec.
    const bool free = !mpModel && !mpParentMatrix;
    u32 result = 0;
    if (mEditFlag & EditRootPlace) {
        // Only the running state is cleared, since placeMover writes both positions. It also
        // clears EditRootPlace, so this happens once per start.
        particle.mpPrev = particle.mpNext = nullptr;
        particle.mLive = 1;
        particle.mCur = 0;
        particle.mWork = 0;
        particle.mPtclFlag = 0;
        const u8* root = getRootBlock();
        ZeVector3 start = mPos;
        if (read<u32>(root, kRootFlags) & kMoverAtStart)
            start = ZeVector3(read<f32>(root, kMoverStart), read<f32>(root, kMoverStart + 4),
                              read<f32>(root, kMoverStart + 8));
        // An end reported at placement is carried into stepMover, which tests it along with the
        // result of its first step.
        result = placeMover(mover, particle, mOffsetVec, mDirectionVec, start, free);
    }
    stepMover(mover, particle, result, free);
}

// Starts from cUnit's list, not uEffectEdit's, and takes the shared entries through addModeEntries
// and addControlEntries.
void uEffectGenerator::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using G = uEffectGenerator;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    addModeEntries(list);
    list.add(P("DecreaseMode", P::TypeBool, 0, this, zePropertyGetter<&G::getDecreaseMode>,
               zePropertySetter<&G::setDecreaseMode>));
    list.addGroupEnd(this);
    list.add(P("FINISH", P::TypeEvent, kEvent, this, &G::onFinish));
    list.add(P("RESTART", P::TypeEvent, kEvent, this, &G::onRestart));
    list.add(P("CLEAR", P::TypeEvent, kEvent, this, &G::onClear));
    list.addGroup(this, "Edit Resource");
    // Written through setSetDataList, so assigning a list here can build the elements at once.
    list.addResource(this, "mpSetDataList", zePropertyGetter<&G::getSetDataList>,
                     zePropertySetter<&G::setSetDataList>);
    list.add(P("mGroupNo", P::TypeS32, 0, this, zePropertyGetter<&G::getGroupNo>,
               zePropertySetter<&G::setGroupNo>));
    list.add(P("mMaterialNo", P::TypeS32, 0, this, zePropertyGetter<&G::getMaterialNo>,
               zePropertySetter<&G::setMaterialNo>));
    list.addGroupEnd(this);
    addControlEntries(list);
    list.add(P("mGeneratorLoopFrame", P::TypeU32, 0, this, zePropertyGetter<&G::getGeneratorLoopFrame>,
               zePropertySetter<&G::setGeneratorLoopFrame>));
    // This life is passed to each child, while the next entry sets the generator's own.
    list.add(P("mLifeFrame", P::TypeU32, 0, this, zePropertyGetter<&G::getLifeFrameWord>,
               zePropertySetter<&G::setLifeFrame>));
    list.add(P("mGeneratorLifeFrame", P::TypeU32, 0, this, zePropertyGetter<&G::getGeneratorLifeFrame>,
               zePropertySetter<&G::setGeneratorLifeFrame>));
    list.add(P("mPos", P::TypeVector3, 0, this, zePropertyGetter<&G::getPos>, zePropertySetter<&G::setPos>));
    list.add(P("mDir", P::TypeVector3, 0, this, zePropertyGetter<&G::getDir>, zePropertySetter<&G::setDir>));
    list.add(P("mForceVec", P::TypeVector3, 0, this, &mForce));
    list.addGroupEnd(this);
}
