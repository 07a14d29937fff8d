/*
 * Runs a mech's head light and team light from request flags that the two update functions
 * consume. A request starts an effect and sets a lit flag; while that flag holds, each update adds
 * the light's link bit to the mech's synchro flag. Both lights go out when the mech has no pilot.
 */
#include "RigantOnline.h"
#include "GameShared.h"

#include "RigantModel.h"
#include "ZeProperty.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

bool RigantOnline::requestLightOff() {
    // Drops a request still waiting as well as the lit state. The result is false in every case.
    mIsHeadLightEfcReq = false;
    mIsHeadLightEfc = false;
    return false;
}

void RigantOnline::setTeamLightType(s8 type) {
    // Repeating the current type does nothing, so it can be set each frame without restarting the
    // wait; a different type restarts it.
    if (type == mTeamLightEfcType)
        return;
    mIsTeamLightEfcReq = true;
    mTeamLightEfcChangeTimer = kTeamLightWait;
    mTeamLightEfcType = type;
}

void RigantOnline::updateOnline(uRigant& mech, const RigantOnlineLights& lights) {
    if (mIsHeadLightEfcReq) {
        // The request is used up even when the light is already lit, so no second effect starts.
        mIsHeadLightEfcReq = false;
        if (!mIsHeadLightEfc) {
            mIsHeadLightEfc = true;
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind5(lights.mHeadLight, nullptr, nullptr, &mech, 0,
                                           lights.mHeadLightBit, 0, kEffectLine, -1);
        }
    }
    // Comes after the request, so one made for an empty mech is consumed and its lit flag cleared
    // in the same call.
    if (!(mech.mStatus & uRigant::kStatusPiloted))
        mIsHeadLightEfc = false;
    if (mIsHeadLightEfc)
        mech.mSynchroFlag |= lights.mHeadLightBit;
}

void RigantOnline::updateOnline2(uRigant& mech, const RigantOnlineLights& lights) {
    if (mIsTeamLightEfcReq) {
        // The old light goes dark at once and stays so through the wait.
        mIsTeamLightEfc = false;
        if (mTeamLightEfcType == kNoTeamLight) {
            mIsTeamLightEfcReq = false;
        } else if (mTeamLightEfcChangeTimer <= 0.0f) {
            mIsTeamLightEfcReq = false;
            mIsTeamLightEfc = true;
            const u8 type = u8(mTeamLightEfcType);
            sVelderEffect* effect = sVelderEffect::getInstance();
            // The cast turns a negative type into 128 or more, so one comparison keeps the index
            // within 0 to 3.
            if (type < 4 && effect)
                effect->requestEffectKind6(lights.mTeamLight[type], nullptr, nullptr, &mech, 0,
                                           lights.mTeamLightBit, 0, kEffectLine, -1);
        }
    }
    if (!(mech.mStatus & uRigant::kStatusPiloted)) {
        mIsTeamLightEfc = false;
        // Forgetting the type makes the same one count as a change for the next pilot.
        mTeamLightEfcType = kNoTeamLight;
    }
    if (mTeamLightEfcChangeTimer > 0.0f)
        mTeamLightEfcChangeTimer -= frameStep();
    if (mIsTeamLightEfc)
        mech.mSynchroFlag |= lights.mTeamLightBit;
}

void RigantOnline::registerPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage,
                                 cResMan& set) {
    using P = ZeProperty;
    rigant_model::beginPages(mech, list, page, paramPage);
    list.addPage(&mech, "Online", P::FlagNoWrite);
    list.add(P("mIsHeadLightEfcReq", P::TypeBool, 0, &mech, &mIsHeadLightEfcReq));
    list.add(P("mIsHeadLightEfc", P::TypeBool, 0, &mech, &mIsHeadLightEfc));
    list.add(P("mIsTeamLightEfcReq", P::TypeBool, 0, &mech, &mIsTeamLightEfcReq));
    list.add(P("mIsTeamLightEfc", P::TypeBool, 0, &mech, &mIsTeamLightEfc));
    list.add(P("mTeamLightEfcType", P::TypeS8, 0, &mech, &mTeamLightEfcType));
    list.add(P("mTeamLightEfcChangeTimer", P::TypeF32, 0, &mech, &mTeamLightEfcChangeTimer));
    // Closes "Online" first, since the next end, in endPages, is meant for the parameter page.
    list.addPageEnd(&mech);
    rigant_model::endPages(mech, list, set);
}
