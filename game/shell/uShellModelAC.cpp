#include "uShellModelAC.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE_EX(uShellModelAC, uShellModel, Unit, uShellModelAC::kClassId, 0)

namespace {

constexpr u8 kShACHiddenPasses = 0x0C;  // draw-pass bits 2 and 3
constexpr u16 kLayerHold = 0x40;
constexpr u8 kNoPair = 99;
constexpr u32 kSwellJoint = 2;
constexpr u32 kShACShownParts = 4;
cResMan sShACResMan;

bool shACFillSet() {
    return sShACResMan.create(0) && sShACResMan.setModel("model\\sh\\shac\\shac") &&
           sShACResMan.setSe("SH\\SH_AC13\\SH_AC13", 0);
}

}  // namespace

const uShellModelAC::AttachRow uShellModelAC::kAttachTable[kRowNum] = {
    {0x01000000, 0, {{2, 8}, {3, 2}, {4, 5}}},
    {0x02040000, 1, {{kNoPair, kNoPair}, {5, 4}, {6, 9}}},
    {0x02000000, 2, {{kNoPair, kNoPair}, {7, 3}, {8, 7}}},
    {0x02010000, 3, {{kNoPair, kNoPair}, {9, 5}, {10, 14}}},
};

uShellModelAC::uShellModelAC() {
    mpResMan = &sShACResMan;
    setUnitCode(kModelId, 0);
    requestAction(ModeAction, ActWait);
}

// The marker starts on its character, with that character's class code to pick its row.
uShellModelAC::uShellModelAC(uCharacter* parent) : mpOyaChar(parent) {
    mDrawPassReq &= u8(~kShACHiddenPasses);
    mpResMan = &sShACResMan;
    setUnitCode(kModelId, 0);
    if (parent) {
        setPos(parent->getPos());
        setQuat(parent->getQuat());
        mOyaUnitCode = u32(parent->mGroup) << 24 | u32(parent->mId) << 16;
    }
    requestAction(ModeAction, ActWait);
    mFadeTimer = 0.0f;
}

uShellModelAC::~uShellModelAC() {
    releaseOnce(mIsResRequested, [] { sShACResMan.release(); });
}

bool uShellModelAC::create(uCharacter* parent) {
    sUnit* units = sUnit::spInstance;
    if (!parent || !units)
        return false;
    auto* shell = new uShellModelAC(parent);
    if (!shell)
        return false;
    shell->setControlStatus(ControlNone);
    if (units->addUnit(kLine, shell))
        return true;
    delete shell;
    return false;
}

bool uShellModelAC::requestResources() { return shACFillSet(); }

void uShellModelAC::releaseResources() { sShACResMan.release(); }

void uShellModelAC::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addPage(this, "ShellModelAC Parameter");
    list.add(P("mpOyaChar", P::TypeClassRef, 0, this, &mpOyaChar));
    list.add(P("mResMan", P::TypeClass, 0, this, &sShACResMan));
    list.addPageEnd(this);
    uShellModel::registerProperties(list);
}

void uShellModelAC::dropDeadParent() {
    if (mpOyaChar && !mpOyaChar->isEnable())
        mpOyaChar = nullptr;
}

void uShellModelAC::start() {
    uShellModel::start();
    dropDeadParent();
}

void uShellModelAC::updateCollision() {
    uShellModel::updateCollision();
    dropDeadParent();
}

bool uShellModelAC::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    return bindHeldSet(mIsResRequested, &shACFillSet, sShACResMan);
}

void uShellModelAC::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
}

// Its own frame, outside the character routine: the step, the move, the draw flags, the matrices and hits.
void uShellModelAC::move() {
    mOldPos = getPos();
    mMomentOldFlag = mMomentFlag;
    mMomentFlag = 0;
    mSynchroFlag = 0;
    stepState();
    const ZeVector3 angles = getAngle();
    setPos(getPos() + (mSpd + mAdjVec) * sVelderMain::getStepDelta());
    setAngle(angles);
    updateTransparency();
    applyAreaDrawFlags();
    updateLocalMatrix();
    updateWorldMatrix();
    mHit.update();
}

void uShellModelAC::updateWorldMatrix() {
    uShellModel::updateWorldMatrix();
    if (mpOyaChar)
        attachToOyaChar();
}

// Shows the part that fits the marked character's class and pins the marker's joints onto the class's
// joints; a class without a row shows the common part unpinned.
void uShellModelAC::attachToOyaChar() {
    const AttachRow* row = nullptr;
    for (const AttachRow& r : kAttachTable) {
        if (r.mUnitCode == mOyaUnitCode) {
            row = &r;
            break;
        }
    }
    for (u32 part = 0; part < kShACShownParts; ++part)
        setPartsDisp(part, false);
    if (!row) {
        setPartsDisp(1, true);
        return;
    }
    setPartsDisp(row->mPart, true);
    for (const auto& pair : row->mPair) {
        Joint* own = getJoint(pair[0]);
        const Joint* other = mpOyaChar ? mpOyaChar->getJoint(pair[1]) : nullptr;
        if (!own || !other)
            continue;
        for (u32 k = 0; k < 4; ++k)
            own->mWorldMat.m[3][k] = other->mWorldMat.m[3][k];
    }
}

void uShellModelAC::update() {
    applyActionRequest();
    runMode();
}

void uShellModelAC::runMode() {
    // Without a parent (made by class name, or dropped when it died) the marker stays as it is.
    if (mpOyaChar && mRno1 == ModeAction)
        modeAction();
}

// Waits one frame, then throbs until the adhesion ends, then fades.
void uShellModelAC::modeAction() {
    switch (mRno2) {
    case ActWait:
        if (mRno3 == 0)
            mRno3 = 1;
        else
            requestAction(ModeAction, ActPulse);
        break;
    case ActPulse:
        actPulse();
        break;
    case ActFade:
        actFade();
        break;
    default:
        break;
    }
}

f32 uShellModelAC::shrink(f32 value, f32 rate) const {
    const f32 dt = getDeltaTime();
    const f32 whole = std::floor(dt);
    for (s32 i = 0; i < s32(whole); ++i)
        value *= rate;
    return value * ((1.0f - (dt - whole)) * rate);
}

void uShellModelAC::setLayerBit(bool on) {
    for (u32 layer = 0; layer < getBlendNum() && layer < kLayerNum; ++layer) {
        Motion& motion = getMotion(layer);
        motion.mAttr = u16(on ? motion.mAttr | kLayerHold : motion.mAttr & ~kLayerHold);
    }
}

void uShellModelAC::playPulse() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sShACResMan.getSound(0); sound && request)
        sound->playSeAt(request, kPulseSe, this, getPos(), this, 1);
}

// Throbs: each pulse of 50 frames swells the marker and lets it settle; once the marked character is free
// of the adhesion it stops and fades.
void uShellModelAC::actPulse() {
    if (mRno3 == 0) {
        setLayerBit(true);
        playPulse();
        mRno3 = 1;
        mFTimer1 = kPulseTime;
        mFTimer0 = 1.0f;
    }
    Joint* swell = getJoint(kSwellJoint);
    if (!swell)
        return;
    swell->mScale.x = swell->mScale.z = mFTimer0 * 0.5f + 1.0f;
    mFTimer0 = std::max(shrink(mFTimer0, 0.75f), 0.0f);
    mFTimer1 -= getDeltaTime();
    if (mFTimer1 <= 0.0f)
        mRno3 = 0;
    if (!mpOyaChar || !(mpOyaChar->mUCharFlag0 & Flag0Adhesion)) {
        setLayerBit(false);
        swell->mScale.x = swell->mScale.z = 1.0f;
        mRno2 = ActFade;
        mRno3 = 0;
    }
}

// Once the adhesion is over: a last pulse, then the marker flattens over 30 frames, fades out over 50 and
// ends.
void uShellModelAC::actFade() {
    switch (mRno3) {
    case 0:
        playPulse();
        mRno3 = 1;
        mFTimer1 = 30.0f;
        mFTimer0 = 1.0f;
        break;
    case 1:
        if (mFTimer1 > 0.0f) {
            setScale(ZeVector3(getScale().x, mFTimer0 + 0.1f, getScale().z));
            mFTimer0 = shrink(mFTimer0, 0.55f);
            mFTimer1 -= getDeltaTime();
            break;
        }
        mFadeTimer = 50.0f;
        mFTimer1 = 50.0f;
        mRno3 = 2;
        break;
    case 2:
        if (mFadeTimer > 0.0f) {
            mRenderInfo.setTransparency(mFadeTimer / mFTimer1);
            mFadeTimer -= getDeltaTime();
            break;
        }
        end();
        break;
    default:
        break;
    }
}
