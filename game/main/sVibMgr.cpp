/*
 * Collects pad vibration and camera shake requests and hands on at most one of each kind when
 * move() runs. Requests go into four slots, a local and a world one per kind. Under the system
 * lock, the request calls decide which request a slot keeps, and move() picks between the two
 * slots of a kind and then empties all four. A request that loses is dropped, not queued. The stop
 * calls empty the slots of their kind and block new requests until the matching resume call.
 */
#include "sVibMgr.h"

#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cPlayer.h"
#include "cPlayerControls.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uModel.h"

ZE_CLASS_DEFINE(sVibMgr, cSystem, System)

sVibMgr* sVibMgr::spInstance = nullptr;

namespace {

/// The local player's character as a model unit, or null.
const uModel* vibCharacter() {
    // Without such a model, worldFactor() leaves the strength unscaled and replacesWorld() goes by
    // priority alone.
    const cPlayer* local = cPlayer::getLocal();
    return local ? cCharacterState::asModel(local->getChar()) : nullptr;
}

}  // namespace

sVibMgr::sVibMgr() {
    spInstance = this;
    mIsMultiThread = 1;
}

sVibMgr::~sVibMgr() {
    // A newer manager may have registered itself since, and its pointer must survive the end of
    // this one.
    if (spInstance == this)
        spInstance = nullptr;
}

void sVibMgr::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    // Each lambda lists one slot as a page, which keeps addPage() and addPageEnd() paired. The
    // position is listed for world slots, as local requests store just a default one.
    auto pad = [&](const char* caption, PadRequest& request, bool world) {
        list.addPage(this, caption, 0);
        list.add(P("isSet", P::TypeBool, 0, this, &request.isSet));
        list.add(P("prio", P::TypeU8, 0, this, &request.prio));
        list.add(P("level", P::TypeU8, 0, this, &request.level));
        list.add(P("startValue", P::TypeU16, 0, this, &request.startValue));
        list.add(P("endValue", P::TypeU16, 0, this, &request.endValue));
        list.add(P("time", P::TypeU16, 0, this, &request.time));
        if (world)
            list.add(P("pos", P::TypeVector3, 0, this, &request.pos));
        list.addPageEnd(this, 0);
    };
    auto cam = [&](const char* caption, CamRequest& request, bool world) {
        list.addPage(this, caption, 0);
        list.add(P("isSet", P::TypeBool, 0, this, &request.isSet));
        list.add(P("prio", P::TypeU8, 0, this, &request.prio));
        list.add(P("vec", P::TypeVector3, 0, this, &request.vec));
        list.add(P("time", P::TypeS16, 0, this, &request.time));
        list.add(P("scale", P::TypeF32, 0, this, &request.scale));
        if (world)
            list.add(P("pos", P::TypeVector3, 0, this, &request.pos));
        list.addPageEnd(this, 0);
    };
    pad("Pad Local", mPadLocal, false);
    pad("Pad World", mPadWorld, true);
    cam("Cam Local", mCamLocal, false);
    cam("Cam World", mCamWorld, true);
    list.add(P("mIsPadVib", P::TypeBool, 0, this, &mIsPadVib));
    list.add(P("mIsStopVibPad", P::TypeBool, 0, this, &mIsStopVibPad));
    list.add(P("mIsStopVibCam", P::TypeBool, 0, this, &mIsStopVibCam));
}

f32 sVibMgr::worldFactor(const ZeVector3& pos, f32 range) {
    const uModel* character = vibCharacter();
    // A negative range turns the fall-off off: full strength at any distance.
    if (range < 0.0f || !character)
        return 1.0f;
    const f32 distance = length(pos - character->getPos());
    // Range 500 at distance 2000 gives 0.25. The division runs only when the distance exceeds a
    // non-negative range, so the divisor is above zero. Range 0 gives 0 everywhere but at the
    // character's exact position.
    return distance <= range ? 1.0f : range / distance;
}

bool sVibMgr::replacesWorld(u8 prio, const ZeVector3& pos, u8 storedPrio, const ZeVector3& stored) {
    if (prio > storedPrio)
        return true;
    const uModel* character = vibCharacter();
    if (!character)
        return false;
    // At an equal or lower priority the nearer source wins: 6 units away beats a stored 10, as 36
    // < 100. A tie keeps the stored request.
    return lengthSq(pos - character->getPos()) < lengthSq(stored - character->getPos());
}

void sVibMgr::requestPadLocal(u8 level, u16 startValue, u16 endValue, u16 time, u8 prio) {
    if (time == 0 || mIsStopVibPad || !mIsPadVib)
        return;
    cSystemLock guard(*this);
    // At equal priority the first request of the frame stays.
    if (mPadLocal.isSet && prio <= mPadLocal.prio)
        return;
    mPadLocal = {true, prio, level, startValue, endValue, time, {}};
}

s32 sVibMgr::requestPadWorld(u8 level, u16 startValue, u16 endValue, u16 time, const ZeVector3& pos, u8 prio,
                             f32 range) {
    if (time == 0 || mIsStopVibPad || !mIsPadVib)
        return 0;
    const f32 k = worldFactor(pos, range);
    cSystemLock guard(*this);
    if (mPadWorld.isSet && !replacesWorld(prio, pos, mPadWorld.prio, mPadWorld.pos))
        return 0;
    // The factor is at most 1, so the scaled values still fit u16; fractions are cut off. The slot
    // holds values already scaled, and move() passes them on unchanged.
    mPadWorld = {true, prio, level, u16(f32(startValue) * k), u16(f32(endValue) * k), time, pos};
    // The result is 0 whether the request was taken or not, so callers can't learn the outcome
    // from it.
    return 0;
}

void sVibMgr::requestCamLocal(const ZeVector3& vec, s16 time, f32 scale, u8 prio) {
    if (time == 0 || mIsStopVibCam)
        return;
    cSystemLock guard(*this);
    if (mCamLocal.isSet && prio <= mCamLocal.prio)
        return;
    mCamLocal = {true, prio, vec, time, scale, {}};
}

s32 sVibMgr::requestCamWorld(const ZeVector3& vec, s16 time, f32 scale, const ZeVector3& pos, u8 prio,
                             f32 range) {
    if (time == 0 || mIsStopVibCam)
        return 0;
    const f32 k = worldFactor(pos, range);
    cSystemLock guard(*this);
    if (mCamWorld.isSet && !replacesWorld(prio, pos, mCamWorld.prio, mCamWorld.pos))
        return 0;
    mCamWorld = {true, prio, vec, time, scale * k, pos};
    return 0;
}

void sVibMgr::stopPad() {
    cSystemLock guard(*this);
    // Slots and flag change under one lock, so move() can't play a leftover request in between.
    mPadLocal = {};
    mPadWorld = {};
    mIsStopVibPad = true;
}

void sVibMgr::resumePad() { mIsStopVibPad = false; }

void sVibMgr::stopCam() {
    cSystemLock guard(*this);
    mCamLocal = {};
    mCamWorld = {};
    // The camera gets a zero quake right here, not at the next move().
    if (uCtrlCamera* camera = cPlayer::getLocalCtrlCam())
        cPlayerControls::addQuake(*camera, {}, 0.0f, 0.0f);
    mIsStopVibCam = true;
}

void sVibMgr::resumeCam() { mIsStopVibCam = false; }

// Each frame: the config's vibration switch, the pads marked while vibration is stopped, then the frame's one
// pad vibration and one camera shake; the world request wins over the local one at an equal or higher
// priority. No pad vibration while benchmarking.
void sVibMgr::move() {
    if (sInfoManager* info = sInfoManager::spInstance; info && (info->mConfigChange & kVibrationChanged)) {
        mIsPadVib = info->mConfig.mTmpData.mIsVib != 0;
        // Clearing the bit consumes the change, so the setting is copied once per change.
        info->mConfigChange &= ~kVibrationChanged;
    }
    sPad* pads = sPad::spInstance;
    if (pads) {
        if (mIsStopVibPad)
            pads->stopAllVibration();
        for (u32 i = 0; i < sPad::kPadNum; ++i) {
            // The mark is set or cleared on every pad each frame, which is why resumePad() only
            // has to drop the flag.
            u32& flags = pads->getPad(i).Input_attr;
            flags = mIsStopVibPad ? flags | sPad::AttrNoVibration : flags & ~u32(sPad::AttrNoVibration);
        }
    }

    cSystemLock guard(*this);
    const sVelderMain* main = sVelderMain::getInstance();
    const bool benchmark = main && (main->mSystemFlag & sVelderMain::SystemBenchmark);
    // The switch is tested again because it may have gone off after a request was stored.
    if (mIsPadVib && !benchmark && pads) {
        const PadRequest* winner = nullptr;
        // With local priority 3, a world request of 3 wins and one of 2 loses.
        if (mPadLocal.isSet)
            winner = mPadWorld.isSet && mPadWorld.prio >= mPadLocal.prio ? &mPadWorld : &mPadLocal;
        else if (mPadWorld.isSet)
            winner = &mPadWorld;
        const sVelderPad* velderPad = sVelderPad::spVelderInstance;
        // Without the game's pad system the first pad is used; an index out of range plays
        // nothing.
        const s32 index = velderPad ? velderPad->getPadIndex() : 0;
        if (winner && winner->time != 0 && index >= 0 && index < s32(sPad::kPadNum)) {
            sPad::Pad& pad = pads->getPad(u32(index));
            if (winner->level == 0)
                pad.vibrateLow(winner->startValue, winner->endValue, winner->time);
            else
                pad.vibrateHigh(winner->startValue, winner->endValue, winner->time);
        }
    }
    // Emptied even when nothing was played, so a request made while benchmarking or without pads
    // doesn't fire later.
    mPadLocal = {};
    mPadWorld = {};

    // Neither the config switch nor benchmarking holds back the camera shake.
    if (uCtrlCamera* camera = cPlayer::getLocalCtrlCam()) {
        const CamRequest* winner = nullptr;
        if (mCamLocal.isSet)
            winner = mCamWorld.isSet && mCamWorld.prio >= mCamLocal.prio ? &mCamWorld : &mCamLocal;
        else if (mCamWorld.isSet)
            winner = &mCamWorld;
        if (winner)
            cPlayerControls::addQuake(*camera, winner->vec, winner->scale, f32(winner->time));
    }
    mCamLocal = {};
    mCamWorld = {};
}
