/*
 * Runs four objects that measure their distance to the player characters and act on those close
 * enough: one heals and then disappears, two add energy in repeated portions, and one accepts a
 * carried egg. bindResources passes the static requestResources to holdAndApply to get the class's
 * shared resource set, and initRoutine then sets up parameters, effects, rotor and timers. During
 * play, update calls runMode outside demo mode, and the distance tests sit in modeAction. The
 * object's user words supply the life, portion, interval or team. uOm7106 inherits its behaviour
 * from uOm7103 and changes the resource set.
 */
#include "uOm7002.h"

#include "GameMath.h"
#include "GameShared.h"
#include "OmShared.h"
#include "cGameMission.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sShaderNames.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uFighter.h"

#include <algorithm>

namespace {

constexpr uOmInitParam kInitParam7002 = {0, 0, 0, 0x04000000, 3, 0};
constexpr uOmInitParam kInitParamPost = {1, 0, 3, 0, 3, 0};
constexpr const char* kOm7002MaterialSound = "MT\\MT_METAL\\MT_METAL";
constexpr u32 kOm7002MaterialTable = 3;
constexpr const char* kOm7002SystemSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";

constexpr u32 kEffectHuman = 0x05000086;
constexpr u32 kEffectSpecial = 0x0500013C;
constexpr u32 kEffectOther = 0x0500008B;
constexpr u32 kEffectPost = 0x0500011C;
constexpr u32 kEffects7002[] = {kEffectHuman, kEffectSpecial, kEffectOther};
constexpr u32 kEffectsPost[] = {kEffectHuman, kEffectSpecial, kEffectOther, kEffectPost};

constexpr s32 kOm7002Spin = 0x1E;  // 30/4096 of a turn a frame
constexpr u32 kDefaultLife = 5;
constexpr f32 kHealRange = 200.0f;
constexpr u32 kStatusNoHeal = 0x2;

constexpr f32 kPourRange = 265.0f;
// Lower bound of the pour interval, applied by interval(); a user word of 0 therefore gives 12
// frames.
constexpr f32 kIntervalMin = 12.0f;
constexpr f32 kEffectInterval = 12.0f;
constexpr f32 kHumInterval = 15.0f;
constexpr s32 kSoundHum = 12;
constexpr s32 kSoundPour = 11;
constexpr u32 kOm7002Flag1Collected = 0x8;
constexpr u32 kOm7002RotorJoint = 1;
// In radians, since 2 * pi * 8 / 4096 is about 0.01227; a full turn takes 512 updates.
constexpr f32 kOm7002RotorStep = 0.012271847f;  // 8/4096 of a turn

constexpr u32 kEffectGoal = 0x050001BF;
constexpr u32 kEffectGoalSecond = 0x050001C0;
constexpr u32 kEffectsGoal[] = {kEffectGoal, kEffectGoalSecond};
constexpr f32 kDeliveryRange = 200.0f;
constexpr u32 kStatusNoDelivery = 0x20;
constexpr u8 kEggId = 0x64;
constexpr u32 kGoalHumFrames = 15;

template <size_t N>
bool requestEffects(cResMan& set, const u32 (&ids)[N]) {
    const auto list = packEffectIds(ids);
    return set.setEffectList(list.data(), list.size());
}

/// A capture post's set: its archive, model and bank, the posts' collision, effects and material sound.
bool requestPostSet(cResMan& set, const char* archive, const char* model, const char* bank) {
    // The && chain stops at the first failed request, so true means that all of them succeeded.
    // Both kinds of post use the om7103 collision, whatever archive and model are passed in.
    return set.create(1) && set.setArchive(archive) && set.setModel(model) &&
           set.setObjAdj("collision\\om\\om7103\\om7103") && set.setHit("collision\\om\\om7103\\om7103") &&
           set.setSe(bank, 0) && requestEffects(set, kEffectsPost) && set.setOtherSe(0, kOm7002MaterialSound);
}

}  // namespace

u32 uOm7002::getPickupEffectId(const uCharacter& character) {
    // The group is tested before the id, so a human character gets the human effect even if its id
    // is one of the four special ones below.
    if (character.mGroup == GroupHuman)
        return kEffectHuman;
    const u8 id = character.mId;
    return id == 0x03 || id == 0x13 || id == 0x33 || id == 0x53 ? kEffectSpecial : kEffectOther;
}

uCharacter* uOm7002::getPlayerChar(u32 slot) {
    // Both an empty slot and a slot without a character come back as null, so callers must test
    // the result before using it.
    const cPlayer* player = cPlayer::getSlot(s32(slot));
    return player ? player->getChar() : nullptr;
}

uOm7002::uOm7002() {
    mpResMan = &sResMan;
    mScrAdj.setup(50.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    setNetFlag(1);
    mGITK = sClassRecord.getId();
}

uOm7002::~uOm7002() { releaseHeldSet(sResMan); }

bool uOm7002::requestResources() {
    return sResMan.create(1) && sResMan.setArchive("om7002") &&
           sResMan.setModel("model\\om\\om7002\\om7002") &&
           sResMan.setObjAdj("collision\\om\\om7002\\om7002") &&
           sResMan.setHit("collision\\om\\om7002\\om7002") && requestEffects(sResMan, kEffects7002) &&
           sResMan.setOtherSe(0, kOm7002MaterialSound);
}

bool uOm7002::bindResources() {
    // Index 0 must match the one given to setOtherSe in requestResources. The sound is registered
    // after holdAndApply because it belongs to the set requested there.
    return holdAndApply(sResMan, requestResources, false) &&
           sResMan.registerOtherSe(0, this, kOm7002MaterialTable);
}

void uOm7002::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm70XX::initRoutine();
    setInitParam(&kInitParam7002);
}

void uOm7002::update() {
    // Demo mode stops the spin as well as the healing, because both happen in modeAction; the
    // posts below turn their rotors outside this test.
    if (!mDemoMode)
        runMode();
}

// The item spins; every player character (not a creature) within `kHealRange` this frame is healed by its
// life word (or `kDefaultLife`), scaled by difficulty, and the item then vanishes, or online hides until it
// respawns.
void uOm7002::modeAction() {
    rotateYRaw(kOm7002Spin);
    const sInfoManager* info = sInfoManager::spInstance;
    // The loop does not stop at the first player, so two players in range in the same frame are
    // both healed. The mode change below keeps the item from healing again on later frames.
    for (u32 slot = 0; slot < cPlayer::kSlotNum; ++slot) {
        uCharacter* character = getPlayerChar(slot);
        if (!character || character->mGroup == GroupCreature || (character->mStatus & kStatusNoHeal) ||
            length(character->getPos() - getPos()) > kHealRange)
            continue;
        // A user word of 0 means the default: 5 life, then scaled by difficulty. Without an info
        // manager the unscaled value is used.
        const u32 word = getUserWork(kWorkLife);
        const s32 life = s32(word ? word : kDefaultLife);
        character->addLife(f32(info ? info->mGame.scaleRecoveryByDifficulty(life) : life));
        character->mGetItemId = 1;
        OmShared::requestAttached(getPickupEffectId(*character), character, 0);
        mActNo = mActReqNo = ModeDie;
        // Clearing the sub-steps matters because modeHandler4 starts its sequence at mRno2 == 0.
        mRno2 = mRno3 = 0;
        // Online the object is hidden rather than ended, so that the same item can be moved and
        // shown again by modeHandler10 and onResetPos.
        if (sNetwork::isOnlinePlay()) {
            setTrans(false);
            mActNo = mActReqNo = kModeRespawn;
            mRno1 = kModeRespawn;
        } else {
            mRno1 = ModeDie;
        }
    }
}

void uOm7002::modeHandler4() {
    // Takes two calls: the first sets the busy status and returns, the second ends the object.
    if (mRno2 == 0) {
        mStatus |= OmShared::kStatusBusy;
        mRno2 = 1;
        return;
    }
    end();
}

void uOm7002::modeHandler10() {
    // Only the host chooses the new place, so the machines cannot pick different ones. Elsewhere
    // the item stays hidden in this mode until onResetPos runs.
    if (!sNetwork::spInstance || !sNetwork::spInstance->isHost())
        return;
    // Starts from the current position, which is what gets used when no mission is running.
    ZeVector3 position = getPos();
    if (const cGameMission* mission = cGameMission::getRunning())
        mission->pickNetSpawnPos(cGameMission::NetSpawnObject, position, 1);
    setPos(position);
    if (sItemManager* items = sItemManager::spInstance)
        items->requestResetPos(this, position);
    // The host brings its own item back directly, through the same function that handles a reset
    // arriving on the other machines.
    onResetPos();
}

void uOm7002::onResetPos() {
    // Undoes what modeAction did on collection: the item is visible again and back in the action
    // mode with its steps cleared, ready to heal once more.
    setTrans(true);
    mActNo = mActReqNo = ModeAction;
    mRno1 = mRno2 = mRno3 = 0;
}

uOm7103::uOm7103() {
    mpResMan = &sResMan;
    mScrAdj.setup(50.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    setNetFlag(1);
    mGITK = sClassRecord.getId();
}

uOm7103::~uOm7103() { releaseHeldSet(sResMan); }

bool uOm7103::requestResources() {
    return requestPostSet(sResMan, "om7103", "model\\om\\om7100\\om7103", "OM\\OM_7103\\OM_7103");
}

bool uOm7103::bindResources() {
    return holdAndApply(sResMan, requestResources) && sResMan.registerOtherSe(0, this, kOm7002MaterialTable);
}

// The cast to signed comes before the float conversion, so a word of 0xFFFFFFFF counts as -1 and
// is raised to 12 instead of becoming a huge delay. A word of 60 stays 60, and 5 becomes 12.
f32 uOm7103::interval() const { return std::max(f32(s32(getUserWork(kWorkInterval))), kIntervalMin); }

void uOm7103::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm70XX::initRoutine();
    setInitParam(&kInitParamPost);
    OmShared::requestAttached(kEffectPost, this, 0);
    // The rotation builds on the joint's initial pose; without that joint mRotor stays as it was.
    if (const Joint* joint = getJoint(kOm7002RotorJoint))
        mRotor = joint->mQuat;
    for (u32 i = 0; i < kPlayerNum; ++i) {
        // The two timers start differently on purpose of play: at 0 the effect fires on the first
        // frame in range, while the energy timer makes a player wait one full interval for the
        // first portion.
        mEffectTimer[i] = 0.0f;
        mEnergyTimer[i] = interval();
    }
}

// The post's rotor turns every frame, even in a demo, and the energy posts hum every `kHumInterval`.
void uOm7103::update() {
    // The angle accumulates in mRotor and is copied to the joint, so the joint's own value is
    // never read back after initRoutine.
    rotateQuatY(mRotor, kOm7002RotorStep);
    if (Joint* joint = getJoint(kOm7002RotorJoint))
        joint->mQuat = mRotor;
    if (!mDemoMode)
        runMode();
    // uOm7106 inherits this function, and a plain sResMan here would mean uOm7103's set, so the
    // type picks the bank. Other types return without a hum.
    const cResMan* set = mType == 0x03 ? &uOm7103::sResMan : mType == 0x06 ? &uOm7106::sResMan : nullptr;
    if (!set)
        return;
    mFTimer0 -= sVelderMain::getStepDelta();
    if (mFTimer0 <= 0.0f) {
        // Adding the interval instead of assigning it keeps the overshoot: a timer of -0.5 becomes
        // 14.5, so the average rate holds when the step is not a whole frame.
        mFTimer0 += kHumInterval;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeAt(set->getSound(0), kSoundHum, this, getPos(), nullptr, 0);
    }
}

// Each player's fighter within `kPourRange` gains the post's portion every `interval()` frames, with the
// pour effect and sound every `kEffectInterval`; stepping out resets both timers.
void uOm7103::modeAction() {
    const f32 step = sVelderMain::getStepDelta();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    for (u32 i = 0; i < kPlayerNum; ++i) {
        uCharacter* character = uOm7002::getPlayerChar(i);
        const auto* fighter = zeCast<uFighter>(character);
        // Players skipped here keep their timers as they are, unlike those who walk out of range,
        // so a countdown resumes where it stopped. Without the rule mediator nobody receives
        // energy.
        if (!character || !rules || !rules->isValidPlayer(i) || character->mGroup == GroupCreature ||
            !fighter || fighter->isMainMode4())
            continue;
        if (length(character->getPos() - getPos()) > kPourRange) {
            mEffectTimer[i] = 0.0f;
            mEnergyTimer[i] = interval();
            continue;
        }
        // With an interval of 12 and a step of 1, the portions come on the 12th and 24th frames in
        // range. One call gives at most one portion, however large the step.
        mEnergyTimer[i] -= step;
        if (mEnergyTimer[i] <= 0.0f) {
            mEnergyTimer[i] += interval();
            // The portion is read as signed and raised to at least 1, so a word of 0 still gives
            // energy.
            character->gainEnergy(f32(std::max<s32>(s32(getUserWork(kWorkPortion)), 1)));
            character->mUCharFlag1 |= kOm7002Flag1Collected;
        }
        // With a step of 1 the effect plays on frames 1, 12 and 24 in range: the first pass goes
        // from 0 to -1 and is refilled to 11, later ones refill from exactly 0 to 12.
        mEffectTimer[i] -= step;
        if (mEffectTimer[i] <= 0.0f) {
            mEffectTimer[i] += kEffectInterval;
            OmShared::requestAttached(uOm7002::getPickupEffectId(*character), character, 0);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameJoint(kOm7002SystemSound, kSoundPour, this, this, -1, nullptr, 0);
        }
    }
}

uOm7106::uOm7106() {
    // The uOm7103 constructor has already run and pointed mpResMan at its own set, so this must
    // replace it; the screen adjustment and net flag set there are kept.
    mpResMan = &sResMan;
    mGITK = sClassRecord.getId();
}

uOm7106::~uOm7106() { releaseHeldSet(sResMan); }

bool uOm7106::requestResources() {
    return requestPostSet(sResMan, "om7106", "model\\om\\om7105\\om7106", "OM\\OM_7106\\OM_7106");
}

bool uOm7106::bindResources() {
    // Same text as the uOm7103 version but needed, because both names are static members and
    // resolve here to uOm7106's own set and request function.
    return holdAndApply(sResMan, requestResources) && sResMan.registerOtherSe(0, this, kOm7002MaterialTable);
}

uOm7107::uOm7107() {
    mpResMan = &sResMan;
    mScrAdj.setup(50.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    setNetFlag(1);
    mGITK = sClassRecord.getId();
}

uOm7107::~uOm7107() { releaseHeldSet(sResMan); }

bool uOm7107::requestResources() {
    // Extra entries 0 and 1 hold the textures and entry 2 the material sound; bindResources reads
    // them back by the same indices, so change both together.
    return sResMan.create(3) && sResMan.setArchive("om7107") &&
           sResMan.setModel("model\\om\\om7107\\om7107") &&
           sResMan.setOther(0, &rTexture::sClassRecord, "model\\om\\om7107\\om7107_BM-00_B") &&
           sResMan.setOther(1, &rTexture::sClassRecord, "model\\om\\om7107\\om7107_BM-01_B") &&
           sResMan.setObjAdj("collision\\om\\om7107\\om7107") &&
           sResMan.setHit("collision\\om\\om7107\\om7107") && sResMan.setSe("OM\\OM_7107\\OM_7107", 0) &&
           requestEffects(sResMan, kEffectsGoal) && sResMan.setOtherSe(2, kOm7002MaterialSound);
}

bool uOm7107::bindResources() {
    if (!holdAndApply(sResMan, requestResources) || !sResMan.registerOtherSe(2, this, kOm7002MaterialTable))
        return false;
    for (u32 i = 0; i < 2; ++i) {
        cResource* found = nullptr;
        if (!sResMan.getOtherTexture(i, &found) || !found)
            return false;
        // The cast relies on requestResources having asked for these entries with rTexture's class
        // record.
        mpColourTex[i] = static_cast<rTexture*>(found);
    }
    return true;
}

void uOm7107::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm70XX::initRoutine();
    setInitParam(&kInitParamPost);
    // The effect is chosen once here, whereas applyMaterial reads the team word on each call, so
    // the word must be set before this routine for the two to agree.
    OmShared::requestAttached(getUserWork(kWorkTeam) == kSecondColour ? kEffectGoalSecond : kEffectGoal, this,
                              0);
    if (const Joint* joint = getJoint(kOm7002RotorJoint))
        mRotor = joint->mQuat;
    for (u8& inRange : mIsInRange)
        inRange = 0;
}

void uOm7107::update() {
    rotateQuatY(mRotor, kOm7002RotorStep);
    if (Joint* joint = getJoint(kOm7002RotorJoint))
        joint->mQuat = mRotor;
    if (!mDemoMode)
        runMode();
    const sVelderMain* main = sVelderMain::getInstance();
    // The hum follows the system timer instead of a countdown of its own, so it sounds on counts
    // 0, 15, 30 and so on.
    if (main && main->getSystemTimerVF() % kGoalHumFrames == 0) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeAt(sResMan.getSound(0), kSoundHum, this, getPos(), nullptr, 0);
    }
}

// In an egg-carry match, each player standing (not jumping or anchored) within `kDeliveryRange` with a
// team egg in hand delivers it once per visit when the egg's team is this goal's; leaving the range lets
// the next visit count.
void uOm7107::modeAction() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules || rules->mSessionRule.gameRule != kRuleEggCarry || rules->isGameFinished())
        return;
    for (u32 i = 0; i < kPlayerNum; ++i) {
        uCharacter* character = uOm7002::getPlayerChar(i);
        if (!character || !rules->isValidPlayer(i))
            continue;
        // Skipping before the range test leaves mIsInRange alone, so a jump inside the range does
        // not start a new visit. A visit ends when the player is found outside while neither
        // jumping nor anchored.
        const u32 jump = character->mJump.mRno;
        if (jump == cJump::PhaseRise || jump == cJump::PhaseFall || jump == cJump::PhaseOff ||
            character->isAnchorLocked())
            continue;
        if (length(character->getPos() - getPos()) > kDeliveryRange) {
            mIsInRange[i] = 0;
            continue;
        }
        // Tested after the range check, so a player with this status who walks away still has the
        // visit mark cleared.
        if (character->mStatus & kStatusNoDelivery)
            continue;
        uCharacter* egg = character->mpWp[0];
        if (!egg || !egg->isTeamEgg() || egg->mId != kEggId || mIsInRange[i])
            continue;
        // The mark is set before the team comparison, so an egg of the other team also uses up the
        // visit. Arriving without an egg sets no mark, and an egg taken up inside the range can
        // still be delivered.
        mIsInRange[i] = 1;
        if (egg->getUserWork(0) != getUserWork(kWorkTeam))
            continue;
        OmShared::requestAttached(uOm7002::getPickupEffectId(*character), character, 0);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameJoint(kOm7002SystemSound, kSoundPour, this, this, -1, nullptr, 0);
        egg->requestDelivery();
    }
}

void uOm7107::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base class goes first so that the texture set below replaces whatever it bound for the
    // albedo map.
    uOm70XX::applyMaterial(ctx, material);
    if (getUserWork(kWorkTeam) != kSecondColour || !ctx)
        return;
    // Material i takes texture i, and the count check covers models with fewer than two materials.
    // Goals of any other team word returned above and keep what the base class applied.
    for (u32 i = 0; i < 2 && i < getMaterialNum(); ++i) {
        if (getMaterial(i) == material && mpColourTex[i])
            ctx->setTexture(CvSamplerAlbedoMap, mpColourTex[i]->getTexture());
    }
}
