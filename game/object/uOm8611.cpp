/*
 * Builds a family of mostly motionless props from tables: a StaticSet names what a class loads,
 * and shared helpers request it, bind it and set up the object. Each class owns a static resource
 * set, and mpResMan records which one the object uses so that the base destructor can release it.
 * Every start passes through uOm8611::initRoutine, after which a member may put in its own
 * parameters, scale or physics body. Two members react to play: uOm863d swaps its parts when hit
 * and raises a mission event, and uOm8668 waits for a mission event and then follows a falling
 * body.
 */
#include "uOm8611.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uShellEffect.h"
#include "uShellModel.h"

// Gives each class an sResMan of its own. Inside a member the plain name sResMan therefore means
// that member's set and hides the one inherited from uOm8611.
#define OM8611_RECORDS(Digits, Parent)                                                                       \
    OM86_MEMBER_DEFINE(Digits, Parent)                                                                       \
    cResMan uOm##Digits::sResMan;

OM8611_RECORDS(8611, uOm86XX)
OM8611_RECORDS(861a, uOm8611)
OM8611_RECORDS(863d, uOm8611)
OM8611_RECORDS(820f, uOm8611)
OM8611_RECORDS(8222, uOm8611)
OM8611_RECORDS(8640, uOm8611)
OM8611_RECORDS(8641, uOm8611)
OM8611_RECORDS(8668, uOm8611)
OM8611_RECORDS(8676, uOm8611)
OM8611_RECORDS(8679, uOm8611)
OM8611_RECORDS(867a, uOm8611)
OM8611_RECORDS(867b, uOm8611)

#undef OM8611_RECORDS

namespace {

constexpr uOmInitParam k8611Param = {1, 0, 3, 0, 22, 5};
constexpr uOmInitParam k861aParam = {10000, 0, 3, 0, 22, 5};
constexpr uOmInitParam k863dParam = {100, 0, 3, 0, 3, 5};
constexpr uOmInitParam k8668Param = {100, 0, 3, 0, 35, 5};
constexpr uOmInitParam k867xParam = {50, 0, 3, 0, 3, 5};
constexpr const char* kOm8611HardMetal = "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL";
constexpr u32 kOm8611MotionFixed = 2;
constexpr u32 kOm8611EventWord = 9;
constexpr u32 kDropWord = 10;
constexpr f32 kFollowFrames = 900.0f;
constexpr u32 kBreakGlow = 0x0600006D;
constexpr u32 kOm8611BreakEffect = 215;
constexpr s32 kOm8611BreakSound = 13;
constexpr s32 kDropSound = 12;
constexpr const ZeVector3 kBreakOffset{486.5479f, 95.5935f, 557.7145f};
constexpr const ZeVector3 kRaised{0.0f, 15.0f, 0.0f};

/// What a class of the family requests: its model and collision, its other-slot count, its effect ids,
/// its sound bank in slot 0, its body layout in other slot 0, and its material bank with the slot and the
/// sound-table index it is registered under.
struct StaticSet {
    const char* mpModel;
    const char* mpCollision;
    // Must be greater than the highest other slot in use: k8668 fills slots 0 and 1 and so asks
    // for 2.
    u32 mOtherNum;
    u32 mEffects[2];
    u32 mEffectNum;
    const char* mpBank;
    const char* mpLayout;
    const char* mpMaterial;
    u32 mMaterialSlot;
    u32 mMaterialTable;
};

// Stops at the first request that fails and returns false. A null path or a zero effect count
// means the class has no such resource and counts as success.
bool requestStatic(cResMan& set, const StaticSet& d) {
    if (!set.create(d.mOtherNum) || !set.setModel(d.mpModel) || !set.setObjAdj(d.mpCollision) ||
        !set.setHit(d.mpCollision))
        return false;
    if (d.mEffectNum) {
        // Room for the two ids mEffects can hold, at four bytes each; a longer mEffects needs a
        // longer list here.
        u8 list[8];
        packEffectIds(list, d.mEffects, d.mEffectNum);
        if (!set.setEffectList(list, 4 * d.mEffectNum))
            return false;
    }
    return (!d.mpBank || set.setSe(d.mpBank, 0)) &&
           (!d.mpLayout || set.setOther(0, &rHavokLinkCollisionLayout::sClassRecord, d.mpLayout)) &&
           (!d.mpMaterial || set.setOtherSe(d.mMaterialSlot, d.mpMaterial));
}

// Holds the set first, then looks up the layout and registers the material bank, as both are read
// from the held set. `layout` is null for members without a body. For the others a layout that
// cannot be found fails the bind, and *layout is written only on success.
bool bindStatic(uOm8611& prop, cResMan& set, const StaticSet& d, rHavokLinkCollisionLayout** layout) {
    if (!prop.holdAndApply(
            set, [&] { return requestStatic(set, d); }, d.mpBank != nullptr))
        return false;
    if (layout) {
        rHavokLinkCollisionLayout* found = OmShared::otherLayout(set, 0);
        if (!found)
            return false;
        *layout = found;
    }
    return !d.mpMaterial || set.registerOtherSe(d.mMaterialSlot, &prop, d.mMaterialTable);
}

constexpr StaticSet k8611 = {"model\\om\\om8611\\om8611",
                             "collision\\om\\om8611\\om8611",
                             1,
                             {},
                             0,
                             nullptr,
                             nullptr,
                             kOm8611HardMetal,
                             0,
                             22};
constexpr StaticSet k861a = {"model\\om\\om861a\\om861a",
                             "collision\\om\\om861a\\om861a",
                             1,
                             {},
                             0,
                             nullptr,
                             nullptr,
                             kOm8611HardMetal,
                             0,
                             22};
constexpr StaticSet k863d = {"model\\om\\om863d\\om863d",
                             "collision\\om\\om863d\\om863d",
                             1,
                             {kBreakGlow, kOm8611BreakEffect},
                             2,
                             "OM\\OM_863D\\OM_863D",
                             nullptr,
                             "MT\\MT_METAL\\MT_METAL",
                             0,
                             3};
constexpr StaticSet k820f = {
    "model\\om\\om820f\\om820f", "collision\\om\\om820f\\om820f", 0, {}, 0, nullptr, nullptr, nullptr, 0, 0};
constexpr StaticSet k8222 = {
    "model\\om\\om8222\\om8222", "collision\\om\\om8222\\om8222", 0, {}, 0, nullptr, nullptr, nullptr, 0, 0};
constexpr StaticSet k8640 = {"model\\om\\om8640\\om8640",
                             "collision\\om\\om8640\\om8640",
                             1,
                             {},
                             0,
                             nullptr,
                             "tool\\Havok\\LinkCollision\\om8640",
                             nullptr,
                             0,
                             0};
constexpr StaticSet k8641 = {
    "model\\om\\om8641\\om8641", "collision\\om\\om8641\\om8641", 0, {}, 0, nullptr, nullptr, nullptr, 0, 0};
// The model path lies in the om8640 folder, while collision and layout have their own names. The
// layout takes other slot 0, so the material bank goes to slot 1.
constexpr StaticSet k8668 = {
    "model\\om\\om8640\\om8668",          "collision\\om\\om8668\\om8668", 2, {}, 0, "OM\\OM_8668\\OM_8668",
    "tool\\Havok\\LinkCollision\\om8668", "MT\\MT_HAVOK_TANK\\MT_TANK",    1, 35};
constexpr StaticSet k8676 = {
    "model\\om\\om8676\\om8676", "collision\\om\\om8676\\om8676", 1, {}, 0, nullptr, nullptr, nullptr, 0, 0};
constexpr StaticSet k8679 = {
    "model\\om\\om8679\\om8679", "collision\\om\\om8679\\om8679", 1, {}, 0, nullptr, nullptr, nullptr, 0, 0};
constexpr StaticSet k867a = {"model\\om\\om867a\\om867a",
                             "collision\\om\\om867a\\om867a",
                             1,
                             {},
                             0,
                             nullptr,
                             "tool\\Havok\\LinkCollision\\om867a",
                             nullptr,
                             0,
                             0};
constexpr StaticSet k867b = {"model\\om\\om867b\\om867b",
                             "collision\\om\\om867b\\om867b",
                             1,
                             {},
                             0,
                             nullptr,
                             "tool\\Havok\\LinkCollision\\om867b",
                             nullptr,
                             0,
                             0};

/// The member's set in its constructor, with the screen adjust raised or not.
void om8611SetupMember(uOm8611& prop, cResMan& set, u32 id, bool isRaised) {
    // Runs after the uOm8611 constructor, which has already entered its own set and id, and so
    // replaces both with the member's.
    prop.mpResMan = &set;
    prop.mScrAdj.setup(5.0f, 5.0f, isRaised ? kRaised : ZeVector3(), kScrAdjAttribute, 1);
    prop.mGITK = id;
}

/// The unit that scores for `attacker`: a model shell's hit parent, an effect shell's owner, else itself.
const uCharacter* scorerOf(cUnit* attacker) {
    // Shells are tested first because the score belongs to whoever stands behind them. A shell
    // whose parent or owner is no uCharacter gives null and does not fall back to the shell
    // itself.
    if (const auto* model = zeCast<uShellModel>(attacker))
        return zeCast<uCharacter>(model->mpHitParent);
    if (const auto* effect = zeCast<uShellEffect>(attacker))
        return zeCast<uCharacter>(effect->mpOwner);
    return zeCast<uCharacter>(attacker);
}

}  // namespace

// uOm8611.

uOm8611::uOm8611() {
    om8611SetupMember(*this, sResMan, sClassRecord.getId(), false);
    setInitParam(&k8611Param);
}

uOm8611::~uOm8611() {
    // Goes through the pointer because sResMan here would be uOm8611's set even when a derived
    // member is being destroyed.
    if (mpResMan)
        releaseHeldSet(*mpResMan);
}

bool uOm8611::requestResources() { return requestStatic(sResMan, k8611); }

bool uOm8611::bindResources() { return bindStatic(*this, sResMan, k8611, nullptr); }

void uOm8611::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    // Set again after the base start, so that these values are the last written; startStatic may
    // then replace them with a member's record.
    setInitParam(&k8611Param);
    setJumpRno4();
    // The same bit of word 9 that uOm863d sets when it breaks. Clearing it at the start keeps an
    // earlier break from counting for the new object.
    const u32 bit = om86::missionEventBit(getUserWork(1));
    sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mMissionEventFlag[kOm8611EventWord] & bit))
        main->clearMissionEventFlag(bit, kOm8611EventWord);
}

void uOm8611::startStatic(const uOmInitParam* own) {
    // The qualified name matters: a plain initRoutine() would dispatch to the member's override,
    // which calls startStatic again without end.
    uOm8611::initRoutine();
    // Null keeps k8611Param from the call above.
    if (own)
        setInitParam(own);
}

// Places the body at the object's present position and angle, so callers run it after the start.
// Callers must accept null, which comes back without a physics system, without a layout or when
// creation fails.
cPhysicsBody* uOm8611::makeBody(const rHavokLinkCollisionLayout* layout, bool isFixed) {
    sHavok* havok = sHavok::spInstance;
    if (!havok || !layout)
        return nullptr;
    cPhysicsBody* body =
        OmShared::createBody(*havok, *this, layout, getPos(), getAngle(), OmShared::kBodyFlags);
    // Without this change of motion type the body keeps the one it was created with, as uOm8668
    // needs for its fall.
    if (body && isFixed)
        havok->setMotionType(kOm8611MotionFixed, body);
    return body;
}

// The scenery members.

#define OM8611_PLAIN(Digits, Set, IsRaised, Layout)                                                          \
    uOm##Digits::uOm##Digits() { om8611SetupMember(*this, sResMan, sClassRecord.getId(), IsRaised); }        \
    bool uOm##Digits::requestResources() { return requestStatic(sResMan, Set); }                             \
    bool uOm##Digits::bindResources() { return bindStatic(*this, sResMan, Set, Layout); }

// The layout argument is expanded inside the member's own bindResources, so &mpLinkLayout is that
// object's field. Members 8222, 8641, 8676 and 8679 have no start of their own and run
// uOm8611::initRoutine directly, with k8611Param.
OM8611_PLAIN(820f, k820f, true, nullptr)
OM8611_PLAIN(8222, k8222, true, nullptr)
OM8611_PLAIN(8640, k8640, true, &mpLinkLayout)
OM8611_PLAIN(8641, k8641, true, nullptr)
OM8611_PLAIN(8676, k8676, false, nullptr)
OM8611_PLAIN(8679, k8679, false, nullptr)
OM8611_PLAIN(867a, k867a, false, &mpLinkLayout)
OM8611_PLAIN(867b, k867b, false, &mpLinkLayout)

#undef OM8611_PLAIN

uOm861a::uOm861a() {
    om8611SetupMember(*this, sResMan, sClassRecord.getId(), true);
    mUCharFlag0 &= ~Flag0NearFade;
}

bool uOm861a::requestResources() { return requestStatic(sResMan, k861a); }

bool uOm861a::bindResources() { return bindStatic(*this, sResMan, k861a, nullptr); }

void uOm861a::initRoutine() { startStatic(&k861aParam); }

void uOm820f::initRoutine() {
    // No record of its own, so k8611Param stays in force; only the scale differs.
    startStatic(nullptr);
    setScale(0.7f, 0.7f, 0.7f, 0.7f);
}

void uOm8640::initRoutine() {
    startStatic(nullptr);
    // A fixed body: uOm8611::update is empty, so neither the prop nor this code moves it
    // afterwards.
    mpHavokBody = makeBody(mpLinkLayout, true);
}

void uOm867a::initRoutine() {
    startStatic(&k867xParam);
    mpHavokBody = makeBody(mpLinkLayout, true);
}

void uOm867b::initRoutine() {
    startStatic(&k867xParam);
    mpHavokBody = makeBody(mpLinkLayout, true);
}

// uOm863d.

uOm863d::uOm863d() {
    om8611SetupMember(*this, sResMan, sClassRecord.getId(), true);
    // Part 0 is the intact prop and parts 1 to 3 the broken one; receiveHit swaps the two groups.
    uModel::setPartsDisp(0, true);
    for (u32 p = 1; p <= 3; ++p)
        uModel::setPartsDisp(p, false);
}

bool uOm863d::requestResources() { return requestStatic(sResMan, k863d); }

bool uOm863d::bindResources() { return bindStatic(*this, sResMan, k863d, nullptr); }

void uOm863d::initRoutine() {
    startStatic(&k863dParam);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(kBreakGlow, nullptr, nullptr, this, 0, 0, 0, 0, -1);
    mSynchroFlag = 1;
    // The offset is given in the prop's own axes, so it is turned by the prop's rotation before it
    // is added. Unrotated at the origin, the prop ends up at about (486.5, 95.6, 557.7). It adds
    // to the current position, so a second run would shift the prop again.
    setPos(getPos() + transformVector(kBreakOffset, quatToMatrix(getQuat())));
    // Keeps the old position equal to the shifted one, so that the jump does not show as a
    // difference between them.
    mOldPos = getPos();
    // The complement is widened to int, hence the cast back to u8; the other pass bits stay as
    // they were.
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
}

void uOm863d::update() {
    // Once bit 0 of mBreakFlag is set, the sync flag is no longer renewed here.
    if (mBreakFlag == 0)
        mSynchroFlag = 1;
}

void uOm863d::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    if (!damage)
        return;
    // Only hit node 0 breaks the prop; hits on other nodes go straight to the base handler at the
    // end.
    if (mHit.indexOf(damage) == 0) {
        // Node 0 leaves both the hit set and the push-apart set, so the broken prop neither takes
        // hits there nor blocks with it.
        if (cHitTree::Node* node = mHit.getNode(0))
            node->mEntry = false;
        if (cObjAdjTree::Node* node = mObjAdj.getNode(0))
            node->mEntry = false;
        mBreakFlag |= 1;
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(kOm8611BreakEffect, nullptr, nullptr, this, 0, 0, 0, 0);
        OmShared::playSetSound(*this, kOm8611BreakSound, getPos(), 0);
        // User word 1 picks the bit, as in uOm8611::initRoutine, which clears it at the next
        // start.
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(om86::missionEventBit(getUserWork(1)), kOm8611EventWord);
        uModel::setPartsDisp(0, false);
        for (u32 p = 1; p <= 3; ++p)
            uModel::setPartsDisp(p, true);
        if (attacker) {
            addScoreIfPlayer(scorerOf(attacker), mScoreValue);
            // Zeroed once awarded, so the same prop cannot pay twice. Without an attacker the
            // value is left untouched.
            mScoreValue = 0;
        }
    }
    uCharacter::receiveHit(damage, attack, attacker);
}

// uOm8668.

uOm8668::uOm8668() { om8611SetupMember(*this, sResMan, sClassRecord.getId(), true); }

bool uOm8668::requestResources() { return requestStatic(sResMan, k8668); }

bool uOm8668::bindResources() { return bindStatic(*this, sResMan, k8668, &mpLinkLayout); }

void uOm8668::initRoutine() {
    startStatic(&k8668Param);
    // Kept for update, which puts the prop back here in every frame until it has a body.
    mInitPos = getPos();
    // Filled at the start but counted down only while a body exists, so the wait before the drop
    // uses none of it.
    mFTimer0 = kFollowFrames;
    const u32 word = getUserWork(8);
    // The drop event has already happened before this object started, so the prop ends at once
    // instead of hanging and falling again. User word 8 at 0 means that no event is tied to it.
    if (word != 0 && OmShared::missionBit(kDropWord, om86::missionEventBit(word)))
        end();
}

void uOm8668::update() {
    if (mpHavokBody) {
        // The time left is tested before the subtraction, so the pose is still read on the call
        // that reaches 0. After that the prop keeps the last pose read, whatever the body does.
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= om86::gameSpeed();
            readBodyTransform();
        }
    } else {
        setPos(mInitPos);
    }
    const u32 word = getUserWork(8);
    // All four conditions must allow the drop: an event is tied to the prop, its bit is set, play
    // is offline and no body exists yet. The last one makes the drop happen once.
    if (word == 0 || !OmShared::missionBit(kDropWord, om86::missionEventBit(word)) ||
        sNetwork::isOnlinePlay() || mpHavokBody)
        return;
    OmShared::playSetSound(*this, kDropSound, getPos(), 0);
    mpHavokBody = makeBody(mpLinkLayout, false);
    // spInstance needs no test of its own here, since makeBody returns a body only when the
    // physics system exists. The listener is what leads contacts to onPhysicsContact and its
    // impact sound.
    if (mpHavokBody)
        sHavok::spInstance->addContactListener(mpHavokBody, this, 2, 0);
}

void uOm8668::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactSound(*this, record);
}
