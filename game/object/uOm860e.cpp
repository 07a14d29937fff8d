/*
 * Implements props that react to hits and finally blow up or splinter, with helpers shared between
 * them. A rigid body is made late, by a hit or by a mission bit, and offline only; update then
 * lets the object follow it. modeHandler3 plays the hit reaction and modeHandler4 the destruction,
 * both stepping through mRno2, where 0 is the first frame. For uOm860e and uOm8639 the fragments
 * are joints of the model, moved by hand through stepPieceFlight with one velocity per joint. The
 * two cans share their code and differ in resource set and push factors.
 */
#include "uOm860e.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rHavokLinkCollisionLayout.h"
#include "rTexture.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectA3.h"

#include <cstdio>

OM86_MEMBER_DEFINE(860e, uOm86XX)
OM86_MEMBER_DEFINE(8639, uOm86XX)
OM86_MEMBER_DEFINE(864d, uOm86XX)
OM86_MEMBER_DEFINE(864e, uOm86XX)
cResMan uOm860e::sResMan;
cResMan uOm8639::sResMan;
cResMan uOm864d::sResMan;
cResMan uOm864e::sResMan;

namespace {

// The users differ in two values: uOm860e blows with 3000 over a radius of 300, the cans with 800
// over 350.
constexpr cShellA3Param burstBlast(s16 blownPoint, f32 radius) {
    return om86::blastRow(cHitParamRecord::attack(700, 1500, blownPoint, 5, 20, 5.0f, 10, 0x23, 4), 10.0f,
                          radius);
}

constexpr uOmInitParam k860eParam = {200, 75, 1, 0x04017FFF, 22, 10};
constexpr uOmInitParam k8639Param = {100, 0, 3, 0x04017FFF, 10, 5};
constexpr uOmInitParam kCanParam = {10000, 0, 1, 0x04017FFF, 32, 5};
constexpr const char* kOm860eWeaponBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";
constexpr s32 kOm860eBurstSound = 12;
constexpr s32 kDentSound = 12;
constexpr s32 kOm860eImpactSound = 13;
constexpr u32 kOm860eBurstEffect = 214;
constexpr f32 kBlastRaise = 50.0f;
constexpr f32 kPowerScale = 0.045f;
constexpr f32 kRiseScale = 0.3f;
constexpr f32 kDrag = 0.95f;
constexpr f32 kOm860eFall = 1.9f;
constexpr s32 kImpactSoundSteps = 10;
constexpr f32 kImpactSpeed = 200.0f;
constexpr f32 kOm860eContactFramesLeft = 20.0f;
constexpr u8 kDrawShadow = 0x8;
constexpr u8 kOm860eDrawBits23 = 0x4 | 0x8;
constexpr u32 kOm860eWakeWord = 4;
constexpr u32 kLinkWord = 10;
constexpr u32 kLinkedWork = 8;  // user word naming the bit of mission word 10 that wakes the prop
constexpr u32 kLinkWork = 9;    // user word naming the bit a hit sets
constexpr u32 kSplinterEffect = 209;
constexpr s32 kSplinterSound = 13;
constexpr u32 kSplinterDamageEffect = 0x900000D0;
constexpr f32 kSplinterSpreadXZ = 0.1f;
constexpr f32 kSplinterSpreadY = 0.2f;

// Stages on which the props cast shadows.
constexpr u32 k860eShadowStages[] = {0x102, 0x104, 0x105, 0x106, 0x121, 0x124, 0x132, 0x202,
                                     0x211, 0x221, 0x401, 0x413, 0x601, 0x602, 0x611};
constexpr u32 k8639ShadowStages[] = {0x106, 0x121, 0x123, 0x124, 0x132, 0x141, 0x204, 0x221, 0x413, 0x611};

// The range test keeps a bad word number from reading past the flag array. Without sVelderMain the
// answer is false, so callers treat the bit as not set.
bool isMissionBit(u32 word, u32 number) {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && word < sVelderMain::kMissionEventNum &&
           (main->mMissionEventFlag[word] & om86::missionEventBit(number));
}

// Taking the table by reference lets N follow its length, so stages can be added without touching
// a count.
template <size_t N>
void setShadowByStage(uOm86XX& prop, const u32 (&stages)[N]) {
    const u32 stage = OmShared::stageNumber();
    bool isListed = false;
    for (u32 s : stages)
        isListed = isListed || s == stage;
    // Both bits are set or cleared together and the rest stay as they were: 0x01 becomes 0x0D on a
    // listed stage, and 0x0D becomes 0x01 on any other.
    prop.mDrawPassReq =
        isListed ? u8(prop.mDrawPassReq | kOm860eDrawBits23) : u8(prop.mDrawPassReq & ~kOm860eDrawBits23);
}

// Gives null when there is no sHavok. The update methods test mpHavokBody again on their next
// call, so a body that could not be made is tried again while the mission bit stays set.
cPhysicsBody* makeBody(uOm86XX& prop, const rHavokLinkCollisionLayout* layout) {
    sHavok* havok = sHavok::spInstance;
    return havok ? OmShared::createBody(*havok, prop, layout, prop.getPos(), prop.getAngle(),
                                        OmShared::kBodyFlags)
                 : nullptr;
}

/// The explosion of the burst props and the cans, 50 above the object.
void explode(uOm86XX& prop, const cShellA3Param& blast) {
    const ZeVector3 at = prop.getPos();
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kOm860eWeaponBank, kOm860eBurstSound, &prop, at, &prop, 0);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(kOm860eBurstEffect, &at, &up, &prop, 0, 0, 0, uOm::kEffectLine);
    const ZeVector3 centre = at + ZeVector3(0.0f, kBlastRaise, 0.0f);
    OmShared::startBlast(prop, centre, blast, blast);
}

/// Part 0 swapped for the dented part 1 on the first hit; true when it was swapped.
bool dent(uOm86XX& prop) {
    // The visibility of part 0 doubles as the record that the prop is still undented. A second hit
    // finds it hidden and returns false, which is why uOm860e plays the dent sound once.
    if (!prop.isPartsDisp(0))
        return false;
    prop.uModel::setPartsDisp(0, false);
    prop.uModel::setPartsDisp(1, true);
    return true;
}

/// Step 1 of a hit reaction.
void endReaction(uOm86XX& prop) {
    prop.mStatus &= ~uCharacter::StatusDeathAction;
    prop.mSpd = ZeVector3();
}

}  // namespace

const cShellA3Param uOm860e::kBlast = burstBlast(3000, 300.0f);
const cShellA3Param uOm864d::kBlast = burstBlast(800, 350.0f);
const cHitParamRecord uOm864d::kAttack = {1, 1, 1, 3, 10, 3.0f, 0, 0, 0, 0x08000006, 0x800, 0.0f};

// uOm860e.

uOm860e::uOm860e() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setNetFlag(1);
    mUCharFlag1 &= ~Flag1Alive;
}

uOm860e::~uOm860e() { releaseHeldSet(sResMan); }

bool uOm860e::requestResources() {
    // Seven entries, 0 to 6: the textures start at 0, the layout is at 5 and the material sound at
    // 6. More than five variants would run into the layout's entry.
    if (!sResMan.create(7) || !sResMan.setModel("model\\om\\om860e\\om860e") ||
        !sResMan.setObjAdj("collision\\om\\om860e\\om860e") ||
        !sResMan.setHit("collision\\om\\om860e\\om860e"))
        return false;
    for (u32 v = 0; v < kVariantNum; ++v) {
        char path[64];
        // File numbers start at 01 while entries start at 0, so entry 0 holds the texture ending
        // in 01.
        std::snprintf(path, sizeof(path), "model\\om\\om860e\\om860e_BM-%02u", v + 1);
        if (!sResMan.setOther(v, &rTexture::sClassRecord, path))
            return false;
    }
    const u8 effects[4] = {u8(kOm860eBurstEffect), 0, 0, 0};
    return sResMan.setOther(5, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om860e") &&
           sResMan.setOtherSe(6, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL") &&
           sResMan.setSe("OM\\om_860e\\om_860e", 0) && sResMan.setSe(kOm860eWeaponBank, 3) &&
           sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm860e::bindResources() {
    // The set has two sound banks. The weapon bank sits in slot 3 and is applied here by its own
    // call.
    if (!holdAndApply(sResMan, requestResources) || !sResMan.applySound(this, 3))
        return false;
    for (u32 v = 0; v < kVariantNum; ++v) {
        cResource* found = nullptr;
        // One missing texture fails the whole bind, so after a successful bind the variant table
        // has no gaps.
        if (!sResMan.getOtherTexture(v, &found) || !found)
            return false;
        mpAlbedoVariant[v] = static_cast<rTexture*>(found);
    }
    mpLinkLayout = OmShared::otherLayout(sResMan, 5);
    return mpLinkLayout && sResMan.registerOtherSe(6, this, 22);
}

void uOm860e::applyMaterial(cTrans* ctx, cMaterial* material) {
    uOm86XX::applyMaterial(ctx, material);
    // The variants are 1 to 5; any other word keeps the model's own map rather than reading past them.
    const u32 variant = mUserWork[1];
    if (variant == 0 || variant > kVariantNum || !ctx)
        return;
    // Runs after the base class has set up the material, so this map replaces the model's own.
    // User word 3 picks entry 2, the texture ending in 03.
    if (const rTexture* map = mpAlbedoVariant[variant - 1])
        ctx->setTexture(CvSamplerAlbedoMap, map->getTexture());
}

void uOm860e::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&k860eParam);
    mDrawPassReq &= u8(~kDrawShadow);
    // Part 0 is the whole prop and stays visible. Part 1 is the dented look and 2 to 26 are the
    // fragments, which wait hidden for their step.
    for (u32 part = 1; part <= 26; ++part)
        uModel::setPartsDisp(part, false);
}

s32 uOm860e::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) {
    return OmShared::ignoreDamage(damage);
}

void uOm860e::createBody() {
    // Several callers may ask for the body. This test keeps the first one and also makes sure the
    // contact listener is added once per body.
    if (mpHavokBody)
        return;
    mpHavokBody = makeBody(*this, mpLinkLayout);
    if (sHavok* havok = sHavok::spInstance; havok && mpHavokBody)
        havok->addContactListener(mpHavokBody, this, 1, 0);
}

void uOm860e::update() {
    OmShared::updateFromBody(*this);
    // modeHandler4 removes the body at the burst. Without this return, a mission bit that is still
    // set would make a new one while the fragments fly.
    if (mRno1 == ModeDie)
        return;
    const u32 linked = mUserWork[kLinkedWork];
    if (linked > 0 && isMissionBit(kLinkWord, linked) && !sNetwork::isOnlinePlay() && !mpHavokBody)
        createBody();
}

void uOm860e::modeAction() {
    // A second way to wake, besides the link in update: user word 2 names a bit of mission word 4.
    if (isMissionBit(kOm860eWakeWord, mUserWork[2]) && !sNetwork::isOnlinePlay() && !mpHavokBody)
        createBody();
    setShadowByStage(*this, k860eShadowStages);
}

// Offline, the first hit on a prop of kind 0 makes its body (raising its linked mission bit), and each hit
// pushes the body by the hit's damage; every hit shakes it and may dent it.
void uOm860e::modeHandler3() {
    if (mRno2 == 0) {
        if (!sNetwork::isOnlinePlay()) {
            // Props of another kind get no body from a hit; they wait for one of the mission bits
            // and until then just shake and dent.
            if (!mpHavokBody && mKind == 0) {
                createBody();
                // Raising the bit lets one hit wake a group: with user word 9 at 3 here, props
                // whose user word 8 is 3 find the bit in their own update and make their bodies
                // too.
                const u32 link = mUserWork[kLinkWork];
                if (sVelderMain* main = sVelderMain::getInstance(); main && link > 0)
                    main->setMissionEventFlag(om86::missionEventBit(link), kLinkWord);
            }
            const cHit::DmgInfo* hit = mHit.mpDmgInfo;
            // The body may have been made a few lines above, so the very first hit already pushes
            // it. Damage of 200 scales the hit vector by 200 * 0.045 = 9.
            if (sHavok* havok = sHavok::spInstance; havok && mpHavokBody && hit && hit->Flag)
                havok->applyForce(hit->DmgVec * (f32(hit->DmgPoint) * kPowerScale), hit->DmgPos,
                                  OmShared::kPushTime, mpHavokBody);
        }
        OmShared::guardedShake(*this, 5.0f);
        if (dent(*this))
            OmShared::playSetSound(*this, kDentSound, getPos(), 0);
        mStatus |= StatusDeathAction;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        endReaction(*this);
    }
}

void uOm860e::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    // Contacts that follow too soon on the last report are dropped, as are those in the last 20
    // frames of the burst, when the prop is about to end.
    if (!contact || contact->mStepsSinceReport < OmShared::kContactSteps ||
        (mRno1 == ModeDie && mFTimer0 < kOm860eContactFramesLeft))
        return;
    OmShared::impactEffect(record, OmShared::kContactSteps);
    const f32 speedA = length(contact->mLinearVelocityA);
    const f32 speedB = length(contact->mLinearVelocityB);
    // The sound has stricter limits than the effect above: more than 10 steps since the last
    // report and a combined speed above 200. Two bodies at 90 each give the effect but stay
    // silent.
    if (contact->mStepsSinceReport <= kImpactSoundSteps || speedA + speedB <= kImpactSpeed)
        return;
    const f32 kA = contact->mMassA;
    const f32 kB = contact->mMassB;
    // The average of one term per body. A term is 0 at speed 1 and nears 1 as the speed grows:
    // with both masses 1 and both speeds 199, each is 1 - 2/200 = 0.99, and so is the volume.
    const f32 volume =
        ((1.0f - (kB + 1.0f) / (kB * speedB + 1.0f)) + (1.0f - (kA + 1.0f) / (kA * speedA + 1.0f))) * 0.5f;
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(0);
    if (!sound || !bank)
        return;
    sound->playSeAt(bank, kOm860eImpactSound, this, getPos(), this, 0);
    sound->setSeVolume(bank, kOm860eImpactSound, this, volume, 0);
}

// Moves one joint in world space and then works out its local values against the reference. The
// reference has to be the frame the joint hangs in, or the model's joint update would rebuild the
// piece in another place. uOm8639 uses this too, and a joint the model lacks is passed over.
void uOm860e::stepPieceFlight(uModel& model, u32 joint, const ZeVector3& displacement,
                              const ZeMatrix& reference) {
    Joint* piece = model.getJoint(joint);
    if (!piece)
        return;
    piece->mWorldMat.setRow(3, piece->mWorldMat.translation() + displacement, 1.0f);
    om86::setPieceLocal(*piece, inverse(reference));
}

// The first frame blasts, drops the body and swaps the whole look for the fragments (parts 2 to 26), each
// flying out from joint 0 as far as it sits from it, higher for the rise factor. Then they fly with drag
// and fall until `kBurstFrames` end the prop.
void uOm860e::modeHandler4() {
    if (mRno2 == 0) {
        explode(*this, kBlast);
        if (sHavok* havok = sHavok::spInstance)
            havok->removeBody(&mpHavokBody);
        requestQuake(0);
        // Either look may be showing, depending on whether a hit has dented the prop, so both are
        // hidden.
        uModel::setPartsDisp(0, false);
        uModel::setPartsDisp(1, false);
        for (u32 part = 2; part <= 26; ++part)
            uModel::setPartsDisp(part, true);
        setContactsAsleep(true);
        mFTimer0 = kBurstFrames;
        const Joint* reference = getJoint(0);
        // Joint 0 is the centre the others fly from, so it gets no velocity and the loops start at
        // 1.
        for (u32 j = 1; j < kJointNum; ++j) {
            const Joint* piece = getJoint(j);
            if (!piece || !reference)
                continue;
            mPieceVel[j] = piece->mWorldMat.translation() - reference->mWorldMat.translation();
            // The velocity is the piece's offset from joint 0, so outer pieces fly faster, with
            // the vertical part cut to 0.3: an offset of (100, 100, 0) starts as (100, 30, 0).
            mPieceVel[j].y *= kRiseScale;
        }
        mStatus |= StatusDeathAction;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    const f32 speed = om86::gameSpeed();
    for (u32 j = 1; j < kJointNum; ++j) {
        const Joint* piece = getJoint(j);
        if (!piece)
            continue;
        // A parent index outside the joint array marks a joint without a parent; the object's own
        // matrix is its frame. The parent's matrix is read anew for each piece, because a parent
        // stepped earlier in this loop has already moved.
        const Joint* parent = piece->mParent < getJointNum() ? &getJoints()[piece->mParent] : nullptr;
        const ZeMatrix reference = parent ? parent->mWorldMat : getOwnWorldMatrix();
        stepPieceFlight(*this, j, mPieceVel[j] * speed, reference);
        mPieceVel[j].x *= kDrag * speed;
        mPieceVel[j].z *= kDrag * speed;
        mPieceVel[j].y -= kOm860eFall;
    }
    mFTimer0 -= speed;
    if (mFTimer0 <= 0.0f) {
        end();
        setTrans(false);
    }
}

// uOm8639.

uOm8639::uOm8639() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    mUCharFlag1 &= ~Flag1Alive;
    setNetFlag(1);
}

uOm8639::~uOm8639() { releaseHeldSet(sResMan); }

bool uOm8639::requestResources() {
    // Two effect numbers of four bytes each, low byte first: 208 and 209.
    const u8 effects[8] = {208, 0, 0, 0, u8(kSplinterEffect), 0, 0, 0};
    return sResMan.create(2) && sResMan.setModel("model\\om\\om8639\\om8639") &&
           sResMan.setObjAdj("collision\\om\\om8639\\om8639") &&
           sResMan.setHit("collision\\om\\om8639\\om8639") && sResMan.setSe("OM\\om_8639\\om_8639", 0) &&
           sResMan.setOther(0, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om8639") &&
           sResMan.setOtherSe(1, "MT\\MT_WOOD\\MT_WOOD") && sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm8639::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    mpLinkLayout = OmShared::otherLayout(sResMan, 0);
    return mpLinkLayout && sResMan.registerOtherSe(1, this, 10);
}

void uOm8639::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    mDmgHmEfc = kSplinterDamageEffect;
    mDmgRgEfc = kSplinterDamageEffect;
    // Shows the intact part alone. modeHandler4 runs the same loop with the test turned round to
    // show the splinters.
    for (u32 part = 0; part < kPartNum; ++part)
        uModel::setPartsDisp(part, part == kIntactPart);
    mDrawPassReq &= u8(~kDrawShadow);
    setInitParam(&k8639Param);
    // Stands after setInitParam, so nothing later in this routine replaces the zero: with user
    // word 1 at 1 the prop starts with no life left.
    if (mUserWork[1] == 1)
        mLife = 0;
}

void uOm8639::update() {
    OmShared::updateFromBody(*this);
    if (mRno1 == ModeDie)
        return;
    const u32 linked = mUserWork[kLinkedWork];
    // Unlike uOm860e, this body gets no contact listener here, and hits do not make one; the
    // linked mission bit is the one trigger in this class.
    if (linked > 0 && isMissionBit(kLinkWord, linked) && !sNetwork::isOnlinePlay() && !mpHavokBody)
        mpHavokBody = makeBody(*this, mpLinkLayout);
}

void uOm8639::modeAction() { setShadowByStage(*this, k8639ShadowStages); }

void uOm8639::modeHandler3() { OmShared::hitShakeNarrow(*this); }

// The first frame swaps the look for the splinters, which fly out from the last hit (or the centre) by
// their distance from it; they fall with the game speed and fade out.
void uOm8639::modeHandler4() {
    if (mRno2 == 0) {
        for (u32 part = 0; part < kPartNum; ++part)
            uModel::setPartsDisp(part, part != kIntactPart);
        if (sHavok* havok = sHavok::spInstance)
            havok->removeBody(&mpHavokBody);
        OmShared::playSetSound(*this, kSplinterSound, getPos(), 0);
        requestQuake(0);
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        mFTimer0 = kSplinterFrames;
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        const ZeVector3 origin = hit && hit->Flag ? hit->DmgPos : getPos();
        for (u32 j = 1; j < kJointNum; ++j) {
            if (const Joint* piece = getJoint(j)) {
                const ZeVector3 d = piece->mWorldMat.translation() - origin;
                // The spread is a share of the distance from the origin: a piece 100 to the side
                // and 50 above starts at (10, 10, 0). Pieces below the origin start downwards.
                mPieceVel[j] =
                    ZeVector3(d.x * kSplinterSpreadXZ, d.y * kSplinterSpreadY, d.z * kSplinterSpreadXZ);
            }
        }
        mRno2 = 1;
        requestOwnEffect(kSplinterEffect);
        return;
    }
    if (mRno2 != 1)
        return;
    const f32 speed = om86::gameSpeed();
    // One object matrix serves as the frame for the whole set of pieces, where uOm860e looks up
    // each joint's parent.
    const ZeMatrix world = getOwnWorldMatrix();
    for (u32 j = 1; j < kJointNum; ++j) {
        uOm860e::stepPieceFlight(*this, j, mPieceVel[j] * speed, world);
        // The fall follows the game speed: at speed 1 a piece rising at 10 goes on at 8.1, then
        // 6.2, and is on its way down after six frames.
        mPieceVel[j].y -= kOm860eFall * speed;
    }
    OmShared::breakFade(*this, true);
}

// uOm864d and uOm864e.

namespace {

// The digits go into the resource paths; the factors are the push for a strong, middle and weak
// attack. A strong kick scales the hit vector by 1.8 here and by 6 for the other can.
constexpr uOm864d::Can k864d = {"864d", 1.8f, 1.2f, 0.4f};
constexpr uOm864d::Can k864e = {"864e", 6.0f, 3.0f, 1.0f};

}  // namespace

uOm864d::uOm864d() : uOm864d(sResMan, sClassRecord.getId(), k864d) {}

uOm864d::uOm864d(cResMan& set, u32 id, const Can& can) : mpCan(&can) {
    mpResMan = &set;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = id;
    mUCharFlag1 &= ~Flag1Alive;
}

// Goes through mpResMan rather than the static set, so that a uOm864e gives back its own set and
// not this class's.
uOm864d::~uOm864d() { releaseHeldSet(*mpResMan); }

// Static and given its set, because both cans load the same kinds of resource under different
// digits. "864d" turns the layout path into one ending in om864d_1.
bool uOm864d::requestCan(cResMan& set, const Can& can) {
    char model[64], collision[64], layout[64];
    std::snprintf(model, sizeof(model), "model\\om\\om%s\\om%s", can.mpDigits, can.mpDigits);
    std::snprintf(collision, sizeof(collision), "collision\\om\\om%s\\om%s", can.mpDigits, can.mpDigits);
    std::snprintf(layout, sizeof(layout), "tool\\Havok\\LinkCollision\\om%s_1", can.mpDigits);
    const u8 effects[4] = {u8(kOm860eBurstEffect), 0, 0, 0};
    return set.create(2) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision) &&
           set.setOther(0, &rHavokLinkCollisionLayout::sClassRecord, layout) &&
           set.setOtherSe(1, "MT\\MT_HAVOK_OILCAN\\MT_HAVOK_OILCAN") &&
           set.setEffectList(effects, sizeof(effects));
}

bool uOm864d::requestResources() { return requestCan(sResMan, k864d); }

bool uOm864d::bindResources() {
    if (!holdAndApply(sResMan, requestResources, false))
        return false;
    mpLinkLayout = OmShared::otherLayout(sResMan, 0);
    return mpLinkLayout && sResMan.registerOtherSe(1, this, 32);
}

void uOm864d::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kCanParam);
}

void uOm864d::update() { OmShared::updateFromBody(*this); }

void uOm864d::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactSoundEffect(*this, record);
}

// The kick: offline, the can's body (made now for kind 0) is pushed by the hit with the can's factor for
// the attack's strength and its attack is armed; online it only shakes and dents. Every frame of the
// reaction sets the life back to `kKickedLife`.
void uOm864d::modeHandler3() {
    if (mRno2 == 0) {
        sHavok* havok = sHavok::spInstance;
        if (havok && !sNetwork::isOnlinePlay()) {
            // A can of another kind gets no body from a kick, so without one it is neither pushed
            // nor armed.
            if (!mpHavokBody && mKind == 0)
                mpHavokBody = makeBody(*this, mpLinkLayout);
            if (mpHavokBody) {
                havok->addContactListener(mpHavokBody, this, 1, 0);
                if (const cHit::DmgInfo* hit = mHit.mpDmgInfo; hit && hit->Flag) {
                    const f32 factor = om86::pushStrength(hit->AtckDestructionLevel, mpCan->mStrong,
                                                          mpCan->mMiddle, mpCan->mWeak);
                    havok->applyForce(hit->DmgVec * factor, hit->DmgPos, OmShared::kPushTime, mpHavokBody);
                }
                // Arms the moving can as an attack of its own. The new id sets this kick's attack
                // apart from the one before it.
                if (cHitTree::Node* node = mHit.getNode(kAttackNode)) {
                    node->mEntry = true;
                    node->mUniqueID = cHitUniqueID::newId();
                    node->setAtckParam(&kAttack);
                }
            }
        }
        OmShared::guardedShake(*this, 5.0f);
        dent(*this);
        mStatus |= StatusDeathAction;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        endReaction(*this);
    }
    // Stands outside both steps, so damage does not add up from kick to kick: after each reaction
    // frame the life is the same again.
    mLife = kKickedLife;
}

// The explosion: the can's parts vanish with the sound, blast and effect; after `kBurstFrames` it ends
// offline, while online it stays hidden and comes back after `kHiddenFrames`.
void uOm864d::modeHandler4() {
    const f32 speed = om86::gameSpeed();
    switch (mRno2) {
    case 0:
        // Played by bank name, since requestCan puts no sound bank of its own into the set.
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kOm860eWeaponBank, kOm860eBurstSound, this, getPos(), this, 0);
        requestQuake(0);
        uModel::setPartsDisp(0, false);
        uModel::setPartsDisp(1, false);
        mStatus |= StatusDeathAction;
        mFTimer0 = kBurstFrames;
        setContactsAsleep(true);
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            const ZeVector3 at = getPos();
            const ZeVector3 up(0.0f, 1.0f, 0.0f);
            effects->requestEffect(kOm860eBurstEffect, &at, &up, this, 0, 0, 0, kEffectLine);
        }
        OmShared::startBlast(*this, getPos() + ZeVector3(0.0f, kBlastRaise, 0.0f), kBlast, kBlast);
        mRno2 = 1;
        break;
    case 1:
        mFTimer0 -= speed;
        if (mFTimer0 > 0.0f)
            break;
        setTrans(false);
        // Online the object is kept, hidden, for a second wait; offline it ends here.
        if (sNetwork::isOnlinePlay()) {
            mFTimer0 = kHiddenFrames;
            mRno2 = 2;
        } else {
            end();
        }
        break;
    case 2:
        mFTimer0 -= speed;
        if (mFTimer0 > 0.0f)
            break;
        // Part 0 alone returns, so the can comes back undented and dent can swap it again. The
        // lines below undo what the explosion set: the hidden model, the status bit and the
        // sleeping contacts.
        uModel::setPartsDisp(0, true);
        setTrans(true);
        mUCharFlag0 &= ~Flag0LifeOut;
        mStatus &= ~StatusDeathAction;
        mRno0 = RoutineUpdate;
        setContactsAsleep(false);
        break;
    default:
        break;
    }
}

// sResMan and sClassRecord are looked up in this class first, so the shared constructor receives
// this can's own set and id.
uOm864e::uOm864e() : uOm864d(sResMan, sClassRecord.getId(), k864e) {}

bool uOm864e::requestResources() { return requestCan(sResMan, k864e); }

// Repeats the steps of uOm864d because the set and the request function are statics: the inherited
// method would fill and read the other can's set, while mpResMan points at this one.
bool uOm864e::bindResources() {
    if (!holdAndApply(sResMan, requestResources, false))
        return false;
    mpLinkLayout = OmShared::otherLayout(sResMan, 0);
    return mpLinkLayout && sResMan.registerOtherSe(1, this, 32);
}
