/*
 * Runs two small exploding creatures on top of a larger creature's base class. Each model has one
 * static resource set: bindResources requests it, applies it to the instance and marks it held,
 * and the destructor hands it back. The constructor picks the set, the parameter record and the
 * collider, then initRoutine shrinks the body and its collision nodes once the base start has run.
 * Both models share nearly all of the code, with mId choosing the effects, the sound and the blast
 * record. Touching a mech stores the host, a joint and an offset within that joint.
 */
#include "uGh14.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uRigant.h"
#include "uShellEffectA3.h"

#include <array>
#include <bit>

namespace {

constexpr u32 kDieStartOptions = 0x20000000;
constexpr f32 kBlastLift = 10.0f;
constexpr u32 kScaledAdjNodes = 2, kScaledHitNodes = 3;

constexpr u32 kEffectIds14[] = {0x500001F, 0x5000020, 0x44,      0x45,      0x0,       0x2,       0x4000080,
                                0x5000021, 0x9000003, 0x7000008, 0xA000005, 0x800000F, 0xA000006, 0x8000010,
                                0x500007F, 0x5000080, 0x9000004, 0x7000009, 0xA000007, 0x8000011, 0xA000008,
                                0x8000012, 0xA7,      0xA8,      0x40000FE, 0x4000138};
// Equals the list above except that the first id is replaced and two ids are added at the end, 28
// against 26. The three new ids are the ones startBodyEffect and explode request for this model,
// so a change there has to be matched here.
constexpr u32 kEffectIds24[] = {0x50001B1, 0x5000020, 0x44,      0x45,      0x0,       0x2,       0x4000080,
                                0x5000021, 0x9000003, 0x7000008, 0xA000005, 0x800000F, 0xA000006, 0x8000010,
                                0x500007F, 0x5000080, 0x9000004, 0x7000009, 0xA000007, 0x8000011, 0xA000008,
                                0x8000012, 0xA7,      0xA8,      0x40000FE, 0x4000138, 0x50001B2, 0x50001B3};
// Packed at compile time into bytes, the form in which requestChain passes the list and its size
// to the set.
constexpr auto kEffects14 = packEffectIds(kEffectIds14);
constexpr auto kEffects24 = packEffectIds(kEffectIds24);

// Keeps the exact bit pattern of a float, so float and integer fields can share one table of u32
// words.
constexpr u32 gh14Bits(f32 value) { return std::bit_cast<u32>(value); }
// Must stay at 16 words in this order: the table is reinterpreted as a whole cShellA3Param below,
// and std::bit_cast does not compile when the sizes differ.
constexpr std::array<u32, 16> kBlastWords14 = {300,
                                               0x01F403E8,
                                               0x00050003,
                                               gh14Bits(5.0f),
                                               25,
                                               0,
                                               35,
                                               0,
                                               16,
                                               0,
                                               gh14Bits(3.0f),
                                               gh14Bits(100.0f),
                                               gh14Bits(40.0f),
                                               gh14Bits(20.0f),
                                               0,
                                               0};
// Differs from the table above in words 0, 1, 4 and 6, counted from 0; the other twelve are equal.
constexpr std::array<u32, 16> kBlastWords24 = {100,
                                               0x00640064,
                                               0x00050003,
                                               gh14Bits(5.0f),
                                               0,
                                               0,
                                               0x00100023,
                                               0,
                                               16,
                                               0,
                                               gh14Bits(3.0f),
                                               gh14Bits(100.0f),
                                               gh14Bits(40.0f),
                                               gh14Bits(20.0f),
                                               0,
                                               0};

// Values the young's record leaves open beyond life and energy: a light body that sees little.
cCharParamData makeGh14Param() {
    return gharl_model::paramRecord({.mLifeMax = 150,
                                     .mEnergyMax = 10,
                                     .mWeight = 5,
                                     .mAnchorReaction = 3,
                                     .mDestructionLevel = 95863,
                                     .mShrinkPointMax = 50,
                                     .mShrinkPointRecover = 1,
                                     .mBlownPointMax = 100,
                                     .mBlownPointRecover = 1,
                                     .mAttackRange = {300, 800, 0},
                                     .mViewRange = 3000,
                                     .mViewAngle = 1024,
                                     .mDetectionRange = 1500,
                                     .mLostTimeLimit = 240,
                                     .mDieEnergyValue = 10,
                                     .mFearLimit = 100,
                                     .mTerritory = 5000,
                                     .mHearingRange = 3000,
                                     .mPatrolArea = 1000,
                                     .mCoreRatio = {100, 100, 100},
                                     .mDefeatScore = 20,
                                     .mSecondScore = 20});
}

// Shared by both models, which differ here in model, motion and effect list but use the same
// archive, collision and sound bank. The && chain stops at the first request that fails, so later
// ones are not made.
bool requestChain(cResMan& set, const char* model, const char* motion, const u8* effects, u32 effectSize) {
    if (!set.create(0))
        return false;
    if (!(set.setArchive("gh14") && set.setModel(model) && set.setMotion(motion, 0) &&
          set.setObjAdj("collision\\gh\\gh05\\gh05") && set.setHit("collision\\gh\\gh05\\gh05") &&
          set.setSe("GH\\GH_0500\\GH_0500", 0) && set.setSe(uGharl::kCommonBank, uGharl::kCommonSoundSlot) &&
          set.setEffectList(effects, effectSize))) {
        // Gives back the requests that did succeed. The common set has not been requested at this
        // point, so only this set is released.
        set.release();
        return false;
    }
    // The common set's answer is not asked; the release gives back what it took either way.
    uGharl::requestCommonResources();
    return true;
}

// Used by both models, since the variant does not override the death handlers. Its effect ids
// therefore have to be in both effect lists.
constexpr uGharl::DieEffects kGh14Death = {.mFrozenStart = 0x9000004,
                                           .mFrozenStartFlags = 0,
                                           .mStart = 0x7000009,
                                           .mStartFlags = kDieStartOptions,
                                           .mFrozenStartSe = 31,
                                           .mStartSe = 22,
                                           .mFrozenBody = 0xA000007,
                                           .mFrozenBodyAt = 0xA000008,
                                           .mBody = 0x8000011,
                                           .mBodyAt = 0x8000012,
                                           .mFrozenBodySe = 34,
                                           .mBodySe = 27};

}  // namespace

const cCharParamData uGh14::sParam14 = makeGh14Param();
// Row 0 is for model 14 and row 1 for model 24; explode indexes the table in that order.
const cShellA3Param uGh14::sBlast14[2] = {std::bit_cast<cShellA3Param>(kBlastWords14),
                                          std::bit_cast<cShellA3Param>(kBlastWords24)};

uGh14::uGh14() {
    mpResMan = &sResMan14;
    setBlendNum(1);
    mScrAdj.setup(50.0f, 0.0f, ZeVector3(0.0f, 25.0f, 0.0f), getCollisionMask(), 1);
    applyCharParam(&sParam14);
    mJump.mRno = cJump::PhaseOff;
}

// Destroying a uGh24 runs its own destructor first and then this one, which is why the release
// must take effect once and not once per class.
uGh14::~uGh14() { releaseChainOnce(releaseResources); }

bool uGh14::requestResources() {
    return requestChain(sResMan14, "model\\gh\\gh05\\gh05", "motion\\gh\\gh14\\gh14", kEffects14.data(),
                        u32(kEffects14.size()));
}

void uGh14::releaseResources() {
    sResMan14.release();
    uGharl::releaseCommonResources();
}

bool uGh14::bindSet(cResMan& set, bool isTaken) {
    if (!isTaken)
        return false;
    // Set before anything is applied, so the set still counts as held when one of the steps below
    // fails and the instance is left half bound.
    mIsChainHeld = true;
    return set.applyModel(this) && set.applyMotion(this, 0) && set.applyObjAdj(this) && set.applyHit(this) &&
           set.applySound(this, 0) && set.applySound(this, kCommonSoundSlot);
}

bool uGh14::bindResources() { return bindSet(sResMan14, requestResources()); }

void uGh14::registerProperties(ZePropertyList& list) {
    uGh05::registerProperties(list);
    gharl_model::beginPages(*this, list, "Gh14", "Gh14 Param");
    gharl_model::endPages(*this, list, sResMan14);
}

void uGh14::initRoutine() {
    // In demo mode the base start, the shrinking and the check for a missing set are all skipped.
    if (mDemoMode)
        return;
    uGh05::initRoutine();
    // Comes after the base start, so the fifth scale replaces any size chosen there.
    setScale(ZeVector3(kBodyScale, kBodyScale, kBodyScale));
    const auto shrink = [](cVelderTree::Node* node) {
        if (!node)
            return;
        // The collision radii are not covered by setScale here and are multiplied in place: a
        // radius of 50 becomes 10. Running this twice on the same node would leave 2.
        node->mRadius *= kBodyScale;
        node->mRadiusTimeNow = 0;
    };
    // The adjuster and hit trees have their own counts, 2 and 3 nodes; a missing node is skipped
    // by the lambda.
    for (u32 i = 0; i < kScaledAdjNodes; ++i)
        shrink(mObjAdj.getNode(i));
    for (u32 i = 0; i < kScaledHitNodes; ++i)
        shrink(mHit.getNode(i));
    if (!mpResMan)
        kill();
}

void uGh14::explode() {
    const ZeVector3 at = getPos() + ZeVector3(0.0f, kBlastLift, 0.0f);
    if (sVelderEffect* fx = effects()) {
        if (mId == kId14) {
            fx->requestEffectKind5(0x5000080, &at, nullptr, nullptr, 0, 0, 0, 0, -1);
        } else {
            fx->requestEffectKind5(0x50001B2, &at, nullptr, nullptr, 0, 0, 0, 0, -1);
            fx->requestEffectKind5(0x50001B3, &at, nullptr, nullptr, 0, 0, 0, 0, -1);
        }
    }
    // An id that is neither of the two models gives -1, which the check below turns into silence.
    const s32 no = mId == kId14 ? 39 : mId == kId24 ? 42 : -1;
    if (sVelderSound* sound = sVelderSound::spInstance; sound && no >= 0)
        sound->playSeAt(getCommonSeBank(), no, this, at, this, 0);
    // The shell is built in memory from the effect unit allocator. When that has no room the blast
    // is dropped, though its effects and sound have already started.
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3));
    if (!memory)
        return;
    // The same point is given as start and as target, since the blast is not aimed anywhere. Any
    // id but 24 uses row 0.
    auto* blast = new (memory) uShellEffectA3(at, at, this, this, &sBlast14[mId == kId24 ? 1 : 0], kBlastKind,
                                              0, 0, uShellEffectA3::kOwnRadius);
    gharl_model::addShell(blast, mControlStatus);
}

void uGh14::startBodyEffect() {
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind5(mId == kId14 ? 0x500007F : 0x50001B1, nullptr, nullptr, this, 0, kSynchroBody,
                               0, 0, -1);
    // The same bit goes with the effect request and into the creature's flags, and it is raised
    // even when there is no effect manager.
    mSynchroFlag |= kSynchroBody;
}

void uGh14::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    // The base handling runs for every victim; the clinging below is for mechs alone.
    uGharl::onAttackContact(attack, damage, victim);
    auto* mech = zeCast<uRigant>(victim);
    if (!mech)
        return;
    mIsContact = 1;
    mpHost = mech;
    const cAtckParam* record = attack ? attack->getAtckParam() : nullptr;
    // Stays -1 when the attack record or the damaged node is missing, so one test below covers
    // these cases and a failed conversion.
    s8 joint = -1;
    ZeVector3 local;
    if (record && damage)
        cHit::toJointLocal(damage, record->mPos, joint, local);
    if (joint < 0) {
        // Without a joint there is nothing to hold on to, so the host is dropped again, while
        // mIsContact stays 1.
        mpHost = nullptr;
        return;
    }
    mHostJoint = u8(joint);
    // Kept in the joint's own space and not the world's, so the place remains valid while the mech
    // moves.
    mLatchOfs = local;
}

void uGh14::onDieStart() { playDieStart(kGh14Death); }

void uGh14::onDieBody(const ZeVector3* position) { playDieBody(kGh14Death, position); }

// The base constructor has already run and pointed mpResMan at the set of model 14; this replaces
// it. The parameter record of model 14 stays in use.
uGh24::uGh24() { mpResMan = &sResMan24; }

uGh24::~uGh24() { releaseChainOnce(releaseResources); }

bool uGh24::requestResources() {
    return requestChain(sResMan24, "model\\gh\\gh25\\gh25", "motion\\gh\\gh24\\gh24", kEffects24.data(),
                        u32(kEffects24.size()));
}

void uGh24::releaseResources() {
    sResMan24.release();
    uGharl::releaseCommonResources();
}

bool uGh24::bindResources() { return bindSet(sResMan24, requestResources()); }

void uGh24::registerProperties(ZePropertyList& list) {
    uGh14::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "uGh24", "uGh24 Param");
    list.add(P("mNeonRno", P::TypeU8, 0, this, &mNeonRno));
    list.add(P("mNeonType", P::TypeU8, 0, this, &mNeonType));
    list.add(P("mNeonRatio", P::TypeF32, 0, this, &mNeonRatio));
    list.add(P("mNeonKeepTimer", P::TypeF32, 0, this, &mNeonKeepTimer));
    gharl_model::endPages(*this, list, sResMan24);
}

void uGh24::updateBodyLight() {
    // The pulse's phase, type, level and hold time are members, so each creature keeps its own
    // rhythm.
    pulseBodyLight(mNeonRno, mNeonType, mNeonRatio, mNeonKeepTimer, frameStep(), kNeonStep, kNeonKeep);
}
