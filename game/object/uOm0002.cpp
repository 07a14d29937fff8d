/*
 * Drives a nine-part billboard that belongs to a mech. The mech pointer decides its life: start
 * and updateCollision clear it once the mech is dead, and the next update then ends the object.
 * While the pointer is set, update polls the mech for a request, steps mRno2 through start, grow
 * and done, and places the object; afterTransform rebuilds the world matrix from that position.
 * The model sits in one static resource set, which bindResources requests and the destructor
 * releases.
 */
#include "uOm0002.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "cPilotedMech.h"
#include "cResMan.h"
#include "sVelderSound.h"

#include <algorithm>

namespace {

constexpr const char* kOm0002Model = "model\\om\\om0002\\om0002";
// Indexed by the whole part of the grow count, so count 0 shows part 8 and count 8 shows part 0.
constexpr u8 kPartOrder[uOm0002::kPartNum] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr s32 kOm0002TurnAtOnce = 4096;

enum Om0002Step : u8 { StepStart, StepGrow, StepDone };

struct MechLook {
    f32 mStartScale;
    f32 mGrowth;  // per frame step
    const char* mpBank;
    s32 mSounds[2];
};
// At a game speed of 1 the nine grow steps add 9 * 0.0375, taking this look from 1.5 to 1.8375;
// the other one goes from 0.6 to 0.7125.
constexpr MechLook kLook42 = {1.5f, 0.0375f, "RG\\RG42\\RG_4200", {113, 114}};
constexpr MechLook kLook41 = {0.6f, 0.0125f, "RG\\RG41\\RG_4100", {97, 98}};

}  // namespace

uOm0002::uOm0002() {
    mpResMan = &sResMan;
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 = (mUCharFlag1 | Flag1AreaOverForceOff) & ~Flag1Alive;
}

uOm0002::~uOm0002() { releaseHeldSet(sResMan); }

void uOm0002::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "uOm0002", "uOm0002 Param");
    list.add(P("mIsDisp", P::TypeBool, 0, this, &mIsDisp));
    list.add(P("mCalcAlpha", P::TypeF32, 0, this, &mCalcAlpha));
    list.add(P("mCalcScale", P::TypeF32, 0, this, &mCalcScale));
    list.add(P("mCalcCnt", P::TypeF32, 0, this, &mCalcCnt));
    endMemberPages(list, &sResMan);
}

bool uOm0002::requestResources() { return sResMan.create(0) && sResMan.setModel(kOm0002Model); }

void uOm0002::releaseResources() { sResMan.release(); }

bool uOm0002::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}

void uOm0002::forgetDeadMech() {
    // update tests the pointer only for null before it uses it, so a dead mech has to be cleared
    // here.
    if (mpMech && !isLive(mpMech))
        mpMech = nullptr;
}

void uOm0002::start() {
    forgetDeadMech();
    uCharacter::start();
}

void uOm0002::updateCollision() {
    forgetDeadMech();
    uCharacter::updateCollision();
}

void uOm0002::initRoutine() {
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    mScrAdj.mSleep = true;
    mObjAdj.mSleep = true;
    setJumpRno4();
    setLightMapScale(ZeVector3(4.0f, 4.0f, 4.0f));
}

const uCharacter* uOm0002::localChar() {
    const uCharacter* unit = OmShared::localCharacter();
    return isLive(unit) ? unit : nullptr;
}

// Each frame: a barrier request from the piloted mech (0x41 or 0x42) restarts the sequence: the mech's two
// sounds, then the billboard grows for about nine frames, showing its parts one a frame from the last. It
// sits on the mech facing the local character, and ends without its mech.
void uOm0002::update() {
    if (mDemoMode)
        return;
    if (!mpMech) {
        end();
        return;
    }
    bool raised = false;
    const MechLook* look = nullptr;
    const bool large = mpMech->mId == 0x42;
    if (mpMech->mGroup == GroupMech && (large || mpMech->mId == 0x41)) {
        if (cPilotedMech* mech = mpMech->getPilotedMech()) {
            // Asked even in the middle of a sequence, so a new request starts the growth over.
            raised = mech->takeBarrierRequest();
            look = large ? &kLook42 : &kLook41;
        }
    }
    // The switch below reads the look, so the display must be off whenever there is none.
    if (!look) {
        mIsDisp = false;
    } else if (raised) {
        mRno2 = StepStart;
        mIsDisp = true;
    }
    // Only the part of this frame shows.
    for (u32 part = 0; part < kPartNum; ++part)
        setPartsDisp(part, false);
    if (mIsDisp) {
        switch (mRno2) {
        // This frame sets the scale and plays the sounds but shows no part; the first part appears
        // on the next update.
        case StepStart:
            mCalcAlpha = 1.0f;
            mCalcScale = look->mStartScale;
            if (sVelderSound* sound = sVelderSound::spInstance) {
                for (s32 no : look->mSounds)
                    sound->playSeByNameAt(look->mpBank, no, this, getPos(), this, 1);
            }
            mCalcCnt = 0.0f;
            mRno2 = StepGrow;
            break;
        case StepGrow: {
            const f32 step = om86::gameSpeed();
            mCalcScale = mCalcScale > 0.0f ? mCalcScale + look->mGrowth * step : 0.0f;
            // Truncation picks the part: at speed 0.5 the counts 0 and 0.5 both show part 8, while
            // at 1.5 the counts 0, 1.5 and 3 show parts 8, 7 and 5.
            setPartsDisp(kPartOrder[std::min(u32(mCalcCnt), kPartNum - 1)], true);
            mCalcCnt += step;
            // At speed 1 a count of 8 stays in this step, shows part 0 next and reaches 9, which
            // ends the growth. The display goes off one update later, in the default case.
            if (mCalcCnt > 8.0f)
                mRno2 = StepDone;
            break;
        }
        default:
            mIsDisp = false;
            break;
        }
        setTrans(true);
        setScale(ZeVector3(mCalcScale, mCalcScale, mCalcScale));
    }
    if (!mIsDisp)
        setTrans(false);
    ZeVector3 at = mpMech->getPos();
    // The 0x41 look follows a joint; in the other cases the mech's own position stands.
    if (look == &kLook41)
        mpMech->getJointWorldPos(at, kJointRg41);
    mOldPos = at;
    setPos(at);
    if (const uCharacter* target = localChar())
        turnTowardRaw(target->getPos(), kOm0002TurnAtOnce, 0);
}

void uOm0002::onDie() {
    uCharacter::onDie();
    kill();
}

void uOm0002::afterTransform() {
    if (!mpMech)
        return;
    const uCharacter* target = localChar();
    ZeVector3 forward = (target ? target->getPos() : getPos()) - getPos();
    ZeVector3 up(0.0f, 1.0f, 0.0f);
    makeBasisFromAxes(mWorldMatrix, forward, up);
    mWorldMatrix.setRow(3, getPos(), 1.0f);
    updateBounds();
}
