#include "uPublicReq.h"

#include "GameShared.h"
#include "OnlineShared.h"
#include "ZeColor.h"
#include "ZeProperty.h"
#include "cEffectUnits.h"
#include "cPilotedMech.h"
#include "cStageDebris.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVibMgr.h"
#include "uModel.h"

// Registered as a plain unit; its fields follow the coordinate part.
ZE_CLASS_DEFINE(uPublicReq, cUnit, Unit)

namespace {

constexpr const char* kParamNames[uPublicReq::kParamNum] = {
    "mParam[0]", "mParam[1]", "mParam[2]", "mParam[3]", "mParam[4]", "mParam[5]", "mParam[6]", "mParam[7]"};
constexpr const char* kParamFNames[uPublicReq::kParamFNum] = {"mParamF[0]", "mParamF[1]", "mParamF[2]",
                                                              "mParamF[3]"};

u32 subtitleFlags(s32 mode) {
    if (mode == 1)
        return 0x1000;
    return mode == 2 ? 0x5000 : 0;
}

/// Trigger byte `value` - 1 of a blade group; values past the blades do nothing.
void raiseBladeTrigger(bool* group, u32 bladeNum, s32& value) {
    if (value == 0)
        return;
    if (value > 0 && u32(value) <= bladeNum)
        group[value - 1] = true;
    value = 0;
}

}  // namespace

uPublicReq::uPublicReq() { setTransMode(1); }

void uPublicReq::registerProperties(ZePropertyList& list) {
    uCoord::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uPublicReq");
    list.add(P("mIsSet", P::TypeBool, 0, this, &mIsSet));
    list.add(P("mReqId", P::TypeU8, 0, this, &mReqId));
    for (u32 i = 0; i < kParamNum; ++i)
        list.add(P(kParamNames[i], P::TypeS32, 0, this, &mParam[i]));
    for (u32 i = 0; i < kParamFNum; ++i)
        list.add(P(kParamFNames[i], P::TypeF32, 0, this, &mParamF[i]));
    list.addGroupEnd(this);
}

// Each raise runs its request for one move; the trail and blur effects stay until a move finds no request
// raised.
void uPublicReq::move() {
    if (!mIsSet) {
        if (mReqId == ReqTrail)
            dropEffect(mpTrail);
        else if (mReqId == ReqBlur)
            dropEffect(mpBlur);
        return;
    }
    switch (mReqId) {
    case ReqPadVib:
        if (sVibMgr* vib = sVibMgr::spInstance)
            vib->requestPadLocal(u8(mParam[0]), u16(mParam[1]), u16(mParam[2]), u16(mParam[3]), 0);
        break;
    case ReqCamShake:
        if (sVibMgr* vib = sVibMgr::spInstance)
            vib->requestCamLocal(ZeVector3(f32(mParam[0]), f32(mParam[1]), f32(mParam[2])), s16(mParam[3]),
                                 f32(mParam[4]), 0);
        break;
    case ReqDebris:
        throwDebris();
        break;
    case ReqTrail:
        raiseTrail();
        break;
    case ReqBlur:
        raiseBlur();
        break;
    default:
        return;
    }
    mIsSet = false;
}

// Every `mParamF[1]` frames: debris of the kind in `mParam[3]` at the parent's joint or own matrix, or at the
// request's place and yaw without a parent.
void uPublicReq::throwDebris() {
    mIntervalTimer -= sVelderMain::getStepDelta();
    if (mIntervalTimer > 0.0f)
        return;
    const u8 kind = u8(mParam[3]);
    if (mpParent && mpParent->isEnable()) {
        const ZeMatrix* matrix = nullptr;
        if (auto* model = zeCast<uModel>(mpParent);
            model && mParentNo >= 0 && model->getJoint(u32(mParentNo)))
            matrix = model->getWorldMatrix(mParentNo);
        else if (auto* coord = zeCast<uCoord>(mpParent))
            matrix = &coord->getOwnWorldMatrix();
        if (matrix)
            cStageDebris::getInstance().spawnDebris(kind, *matrix, true, mParamF[0]);
    } else {
        cStageDebris::getInstance().spawnDebrisAtYaw(
            kind, ZeVector3(f32(mParam[0]), f32(mParam[1]), f32(mParam[2])), f32(mParam[4]), true,
            mParamF[0]);
    }
    mIntervalTimer += mParamF[1];
}

// The blade trail once; on an arm-bladed mech the request also sets the blade length and raises its appear
// and off triggers, else the trigger parameters are cleared.
void uPublicReq::raiseTrail() {
    auto* model = mpParent && mpParent->isEnable() ? zeCast<uModel>(mpParent) : nullptr;
    if (!model)
        return;
    if (!mIsCreated) {
        if (cUnit* trail = cEffectUnits::createBladeTrail(model, 1, u8(mParam[0]))) {
            sUnit::spInstance->addUnit(kTrailLine, trail);
            mpTrail = trail;
            mIsCreated = 1;
        }
    }
    const cPilotedMech::BladeRequests blades = cPilotedMech::bladeRequestsOf(model);
    if (blades.mKind == cPilotedMech::BladeRequests::KindArm) {
        *blades.mpLength = mParamF[0];
        *blades.mpParamType = u32(mParam[1]);
        raiseBladeTrigger(blades.mpAppearReq, blades.mBladeNum, mParam[2]);
        raiseBladeTrigger(blades.mpOffReq, blades.mBladeNum, mParam[3]);
        raiseBladeTrigger(blades.mpBlurAppearReq, blades.mBladeNum, mParam[4]);
        raiseBladeTrigger(blades.mpBlurOffReq, blades.mBladeNum, mParam[5]);
    } else {
        for (u32 i = 2; i < 6; ++i)
            mParam[i] = 0;
    }
}

// The blade blur once; each appear or off request goes to an arm-bladed mech's own blur or to the actor's.
void uPublicReq::raiseBlur() {
    auto* model = mpParent && mpParent->isEnable() ? zeCast<uModel>(mpParent) : nullptr;
    if (!model)
        return;
    if (!mIsCreated) {
        if (cUnit* blur = cEffectUnits::createBladeBlur(model, 1, u32(mParam[0]))) {
            sUnit::spInstance->addUnit(kBlurLine, blur);
            mpBlur = blur;
            mIsCreated = 1;
        }
    }
    const bool appear = mParam[4] != 0, off = mParam[5] != 0;
    mParam[4] = mParam[5] = 0;
    if (const cPilotedMech::BladeRequests blades = cPilotedMech::bladeRequestsOf(model);
        blades.mKind == cPilotedMech::BladeRequests::KindArm) {
        *blades.mpOwnBlurAppearReq |= appear;
        *blades.mpOwnBlurOffReq |= off;
    } else {
        cEffectUnits::requestActorBlur(model, appear, off);
    }
}

void uPublicReq::dropEffect(cUnit*& unit) {
    if (unit)
        unit->kill();
    unit = nullptr;
    mIsCreated = 0;
}

void uPublicReq::move3() {
    online::forgetGone(mpTrail);
    online::forgetGone(mpBlur);
}

void uPublicReq::draw(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    sMessage* message = sMessage::spInstance;
    if (!mIsSet || mReqId != ReqSubtitle || !info || !info->mConfig.mTmpData.mIsSubtitle || !message)
        return;
    const sMessage::Box box{f32(mParam[2]), f32(mParam[3]), f32(mParam[4]), f32(mParam[5])};
    sMessage::TextStyle style;
    style.mColour = gZeColorSilver;
    style.mFlags = subtitleFlags(mParam[6]);
    message->drawMessageSet1(context, 0, s32(u16(mParam[0])), box, style);
}
