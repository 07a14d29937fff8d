/*
 * Runs a small mech that borrows its body views, water probes, boarding motions and pilot damage
 * poses from uRg04, together with an online variant that swaps the id, resource set, model and
 * effects. Construction loads the parameters and the default part display; init then settles turn
 * speed and detection range, and each update runs the base frame before the engine sound.
 * Boarding, kneeling, zooming and destruction work on the same engine state and the same sound
 * bank, which is reached through mpResMan. Damage to the core node goes to part 0 alone. The
 * pilot's pose is derived from the mech's own motions in syncPilot.
 */
#include "uRg05.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cMissionStage.h"
#include "sVelderEffect.h"
#include "uRg04.h"

// constinit forces constant initialisation, so the record and its link to the base record are in
// place before any dynamic initialiser runs.
constinit ZeClassRecord<uRg05> uRg05::sClassRecord{"uRg05", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg05::kClassId, 0};
constinit ZeClassRecord<uRg55> uRg55::sClassRecord{"uRg55", &uRg05::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg55::kClassId, 0};
cResMan uRg05::sResMan;
cResMan uRg55::sResMan;
const RigantOnlineLights uRg55::kLights = {
    0x05000196, 0x1000000, {0x060000B5, 0x060000B6, 0x060000B7, 0x060000B8}, 0x2000000};

namespace {

constexpr u32 kLightBit = 2;
constexpr u32 kDetectionStage = 0x124;
constexpr s32 kRg05StageDetection = 2700;

// These numbers pair with ids used elsewhere here: 406 is 0x196 and 181 to 184 are 0xB5 to 0xB8,
// as in kLights, while 185 is 0xB9, as in onPublicReq0. Keep the table in step when one of those
// ids changes.
constexpr u32 kRg55EffectIds[] = {effectId(0, 1),   effectId(0, 20),  effectId(5, 275), effectId(5, 276),
                                  effectId(4, 261), effectId(4, 262), effectId(4, 263), effectId(4, 264),
                                  effectId(4, 260), effectId(4, 275), effectId(5, 389), effectId(6, 181),
                                  effectId(6, 182), effectId(6, 183), effectId(6, 184), effectId(6, 185),
                                  effectId(5, 406)};
constexpr auto kRg05Effects = packEffectIds(cRigantFiles::kRg05Effects);
constexpr auto kRg55Effects = packEffectIds(kRg55EffectIds);

constexpr u8 kRg05WeaponJoints[] = {37,   0,    38,   0,    35,   0,    36,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The row is mRideWaitType, so the three rows match the bound of 3 tested in getRideCheckTable.
constexpr f32 kRg05Rides[3][uRigant::kRideCheckNum] = {
    {270.0f, 220.0f, 250.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {250.0f, 220.0f, 320.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {400.0f, 100.0f, 290.0f, 260.0f, 210.0f, 75.0f, 180.0f, 75.0f}};
// Bits 21 to 23 fall in the range setPartGroup switches for side 0 and 36 to 38 in that of side 1;
// the kHidden bits lie outside both ranges.
constexpr u8 kShown[] = {21, 22, 23, 36, 37, 38};
constexpr u8 kHidden[] = {63, 64, 65, 70, 71, 72};

// The single mPartsLife value belongs to part 0, the one damageCore charges.
cCharParamData lightRecord() {
    return rigant_model::groundRecord({.mLifeMax = 5000,
                                       .mWeight = 2500,
                                       .mShrinkPointMax = 1200,
                                       .mBlownPointMax = 2000,
                                       .mPartsLife = {400},
                                       .mSpirit = 20,
                                       .mEnergyNmlDecTimerMax = 7,
                                       .mEnergyColdDecTimerMax = 7,
                                       .mAttackRange = {600, 2500, 5000},
                                       .mViewRange = 8000,
                                       .mDetectionRange = 6000,
                                       .mDefeatScore = 400,
                                       .mSecondScore = 200});
}

const cCharParamData kRg05Param = lightRecord();

}  // namespace

uRg05::uRg05() {
    mId = 0x05;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 180.0f, ZeVector3(), 0x106000, 1);
    // Virtual calls made during construction resolve to this class, so a derived class's overrides
    // of these two are not reached from here.
    setupModelParams();
    resetParts();
    mpWepJointTable = kRg05WeaponJoints;
    u32 bytes = 0;
    const WaterProbe* probes = uRg04::getBodyWaterProbes(bytes);
    setWaterProbes(probes, bytes);
}

uRg05::~uRg05() {
    // The engine stops before the release because stopEngine looks up its bank through the
    // resource set.
    stopEngine(mEngine);
    releaseResourcesOnce(&sResMan);
}

RigantModelFiles uRg05::files() {
    RigantModelFiles list;
    list.mOtherNum = 4;
    list.mpModel = cRigantFiles::kRg05Model;
    list.mpMotion = cRigantFiles::kRg05Motion;
    list.mpObjAdj = cRigantFiles::kRg05Collision;
    list.mpHit = cRigantFiles::kRg05Collision;
    list.mpSound[0] = cRigantFiles::kRg04Bank;
    list.mpConstraint = cRigantFiles::kRg05Constraint;
    list.mpEngineWed = cRigantFiles::kRg04Engine;
    list.mpEngineRrd = cRigantFiles::kRg04Engine;
    list.mpEngineSe = cRigantFiles::kRg04EngineBank;
    list.setEffects(kRg05Effects);
    return list;
}

bool uRg05::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg05::bindResources() { return rigant_model::bindWithEngine(*this, sResMan, files(), mEngine); }

void uRg05::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg05", "Rg05 Param");
    // The property points at the live engine level and is typed as a signed 32-bit value, so the
    // type given here has to follow any change to mLevel.
    list.add(ZeProperty("mAccele", ZeProperty::TypeS32, 0, this, &mEngine.mLevel));
    rigant_model::endPages(*this, list, sResMan);
}

void uRg05::setupModelParams() { rigant_model::applyParams(*this, kRg05Param); }

// Turn speed is applied only once initUpdateRoutine succeeds and something controls the mech; with
// ControlNone it is left as it was.
void uRg05::startLight() {
    if (!initUpdateRoutine())
        return;
    if (mControlStatus != ControlNone)
        applyControlTurnSpeed();
}

void uRg05::init() {
    startLight();
    // On this stage the detection range drops from the record's 6000 to 2700. The override is
    // applied even when startLight returned early.
    if (cMissionStage::getStageNo() == kDetectionStage)
        mCharParam.mDetectionRange = kRg05StageDetection;
}

void uRg05::update() {
    uRigant::update();
    updateEngine(mEngine);
}

void uRg05::updateEngine(RigantEngineSe& engine) {
    // A false result from the engine update also ends the zoom loop, so that loop cannot outlast
    // the engine sound.
    if (!engine.update(*this, kEngineJoint, false))
        stopBankLoopSe(kLoopZoom, getEngineBank(), 0, this);
}

void uRg05::stopEngine(RigantEngineSe& engine) {
    engine.stop(*this);
    stopBankLoopSe(kLoopZoom, getEngineBank(), 0, this);
}

rSoundRequest* uRg05::getEngineBank() const {
    return mpResMan ? mpResMan->getSound(getEngineBankSlot()) : nullptr;
}

void uRg05::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    uRg04::getBodyBoarding(mRideWaitType, sides, motion, offset);
}

u16 uRg05::getRideWaitMotion() const { return uRg04::getBodyRideWaitMotion(mRideWaitType); }

const f32* uRg05::getRideCheckTable() const {
    return mRideWaitType < 3 ? kRg05Rides[mRideWaitType] : nullptr;
}

const CameraViewParam* uRg05::getCameraViewTable(u32& count) const { return uRg04::getBodyViews(count); }

void uRg05::resetParts() {
    for (u8 bit : kShown)
        setPartsDisp(bit, true);
    for (u8 bit : kHidden)
        setPartsDisp(bit, false);
}

// A hit on another node, or on a part 0 already broken, returns true and costs the part nothing.
// Otherwise the damage is passed on negated, and the result is true only if flag bit 0 or 1 is
// set: flags of 4 give false, flags of 6 give true.
bool uRg05::damageCore(u32 node, u32 kind, s32 damage, u32 flags) {
    if (node != kind || isPartsBreak(0))
        return true;
    damagePart(0, -damage);
    return (flags & 3u) != 0;
}

bool uRg05::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    return damageCore(node, kCoreNode, damage, flags);
}

// Pending break requests are dropped without being acted on, so none carries over to a later call.
void uRg05::breakParts() {
    for (bool& request : mIsPartsBreakReq)
        request = false;
}

void uRg05::restoreCore() { restorePart(0); }

void uRg05::onStartUp() { restoreCore(); }

void uRg05::onPublicReq0() {
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        if (mId == 0x55)
            effect->requestEffectKind6(0x060000B9, nullptr, nullptr, this, 0, kLightBit, 0, kEffectLine, -1);
        else
            effect->requestEffectKind5(0x05000114, nullptr, nullptr, this, 0, kLightBit, 0, kEffectLine, -1);
    }
    // The bit is the same one handed to the effect request, and it is raised even when no effect
    // manager exists.
    mSynchroFlag |= kLightBit;
}

void uRg05::keepPilotedEffects() {
    if ((mStatus & kStatusPiloted) && mRno1 != ModeDie)
        mSynchroFlag |= kLightBit;
}

// Side 0 covers bits 12 to 25 with joints 1 and 3, side 1 covers bits 26 to 38 with joints 5 and
// 7, and larger values are ignored. The joint effects are requested for showing as well as hiding.
void uRg05::setPartGroup(u32 side, bool on) {
    if (side > 1)
        return;
    const u32 first = side == 1 ? 26 : 12;
    const u32 last = side == 1 ? 38 : 25;
    for (u32 bit = first; bit <= last; ++bit)
        setPartsDisp(bit, on);
    const u32 joints[2] = {side == 1 ? 5u : 1u, side == 1 ? 7u : 3u};
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        for (u32 joint : joints)
            effect->requestEffect(0x00000001, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}

void uRg05::dispatchAction() {
    // Action 22 is taken here, so afterAction has to be called by hand on this path.
    if (mRno2 != 22) {
        uRigant::dispatchAction();
        return;
    }
    actWalkTimed();
    afterAction();
}

void uRg05::modeHandler1() {
    if (mRno2 != 0)
        return;
    restOnIdle();
}

void uRg05::afterTransform() {
    alignJointPair(0, 29, 30);
    alignJointPair(0, 33, 34);
    updateBounds();
}

void uRg05::onZoomStart() { playBankLoopSe(kLoopZoom, getEngineBank(), 0, kEngineJoint, -1.0f); }

void uRg05::onZoomEnd() {
    stopZoomSe();
    playNamedSe("RG\\RG04\\RG_0400", 1, kEngineJoint, -1.0f);
}

void uRg05::stopZoomSe() { stopBankLoopSe(kLoopZoom, getEngineBank(), 0, this); }

void uRg05::playModelSe(const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
        sound->playSeAt(getEngineBank(), 58, this, position, this, 0);
}

void uRg05::initRideWait() {
    uRigant::initRideWait();
    applyControlTurnSpeed();
    // Naming the class bypasses any override of requestAction.
    uCharacter::requestAction(5, 0);
}

void uRg05::actBoard() { rigant_model::boardWithEngine(*this, mEngine); }

void uRg05::startKneel() {
    mStatus |= kStatusLocked;
    // Moves actKneel on to its waiting branch, so the motions and the voice start only once.
    mRno3 = 1;
    playLayer(2, getKneelMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    startMotion(getRideMotion5(), 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
    resetWeaponCharge();
    playKneelVoice();
}

void uRg05::actKneel() {
    if (mRno3 == 0) {
        startKneel();
        return;
    }
    // The ride type returns to 0 only after the kneel has ended, which also selects row 0 of the
    // ride table from then on.
    if (unlockAtMotionEnd()) {
        mRideWaitType = 0;
        stopEngine(mEngine);
    }
}

void uRg05::syncPilotMotion(uCharacter* pilot) { syncPilot(pilot, &uRg04::getBodyPilotPose, ZeVector3()); }

// The pilot's pose each frame, placed at `seat`: the rest pose on idling, jumping and falling, the damage
// poses `poseOf` gives for the mech's hit motions, and the walk and run poses kept in step with the legs.
void uRg05::syncPilot(uCharacter* pilot, u16 (*poseOf)(u16 motion), const ZeVector3& seat) {
    if (!pilot)
        return;
    const auto rest = [&](u32 attr) {
        pilot->setMotion(0, kPilotRestMotion, kBlend, 0.0f, mBaseMotSpd, attr);
        // The second layer is cleared so that an old pose does not stay blended over the rest
        // pose; a pilot with one layer has nothing to clear.
        if (pilot->getBlendNum() > 1)
            pilot->setMotion(1, kNoMotion, 10.0f, 0.0f, 1.0f, 0);
    };
    // At most two layers are mirrored, fewer if the pilot has fewer.
    const u32 layers = pilot->getBlendNum() < 2 ? pilot->getBlendNum() : 2;
    // Idle, jump and damage poses are chosen only on the frame the action changes, so a running
    // pose is not restarted on each call.
    if (mActNo != mActOldNo) {
        if (isIdleAction() && pilot->getMotion(0).mMotionNo != kPilotRestMotion)
            rest(0);
        else if (isJumpAction() && pilot->getMotion(0).mMotionNo != kPilotRestMotion)
            rest(kAttrFollow);
        if (isDamageMode()) {
            bool any = false;
            for (u32 layer = 0; layer < layers; ++layer) {
                const u16 pose = poseOf(getMotion(layer).mMotionNo);
                if (pose == 0)
                    continue;
                any = true;
                pilot->setMotion(layer, pose, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
                // Copying the weight keeps the pilot's mix of layers equal to the mech's.
                pilot->getMotion(layer).mBlend = getMotion(layer).mBlend;
            }
            if (!any)
                rest(0);
        }
    }
    // Falling can begin without a change of action, so it is tested on every call. Damage is
    // excluded to keep its pose from being replaced.
    if (mJump.mRno == cJump::PhaseFall && !isDamageMode() &&
        pilot->getMotion(0).mMotionNo != kPilotRestMotion)
        rest(kAttrFollow);
    if (isWalkAction() || isRunAction()) {
        // Four motions map one to one onto four poses. Walk motion 18 gives 2053 + 18 - 16 = 2055,
        // and run motion 20 gives 2049.
        const u16 base = isWalkAction() ? 16 : 20;
        const u16 poses = isWalkAction() ? 2053 : 2049;
        bool any = false;
        for (u32 layer = 0; layer < layers; ++layer) {
            const Motion& body = getMotion(layer);
            if (body.mMotionNo < base || body.mMotionNo > base + 3)
                continue;
            any = true;
            const u16 pose = u16(poses + body.mMotionNo - base);
            // A new pose starts at the mech's current frame to stay in step; one already playing
            // is left alone and only its weight is refreshed.
            if (pilot->getMotion(layer).mMotionNo != pose)
                pilot->setMotion(layer, pose, kBlend, body.mFrame, mBaseMotSpd, kAttrFollow);
            pilot->getMotion(layer).mBlend = body.mBlend;
        }
        if (!any && pilot->getMotion(0).mMotionNo != kPilotRestMotion)
            rest(kAttrFollow);
    }
    pilot->setPos(seat);
    pilot->setQuat(ZeQuaternion::identity());
}

uRg55::uRg55() {
    // The base constructor has already run with id 0x05 and its own resource set, so both are
    // replaced here. onPublicReq0 later tests this id to pick the light effect.
    mId = 0x55;
    mpResMan = &sResMan;
}

uRg55::~uRg55() {
    stopEngine(mEngine);
    releaseResourcesOnce(&sResMan);
}

RigantModelFiles uRg55::files() {
    // Starting from the base list means a change there to motions, collision, constraints or
    // engine files reaches this model too.
    RigantModelFiles list = uRg05::files();
    list.mpModel = "model\\rg\\rg55\\rg55";
    list.setEffects(kRg55Effects);
    return list;
}

bool uRg55::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg55::bindResources() { return rigant_model::bindWithEngine(*this, sResMan, files(), mEngine); }

void uRg55::registerProperties(ZePropertyList& list) {
    uRg05::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg55", "uRg55 Param", sResMan);
}
