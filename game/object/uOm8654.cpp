/*
 * Breaks two rock structures apart section by section, driven by one table of values per class.
 * damagePartHook takes a hit off the struck section's life and marks the sections that go with it,
 * modeHandler3 turns ended lives and marks into breaks through breakSection, and modeAction
 * carries each section from flying through fading to gone. mSectionState holds that progress and
 * only moves forward, while mSectionLife and mSectionPending link the hook to the handler. Once no
 * section is left, modeAction requests mode 4, which hides the parts and ends the object.
 */
#include "uOm8654.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "cResMan.h"
#include "sHavok.h"

#include <cmath>
#include <initializer_list>

OM86_MEMBER_DEFINE(8654, uOm86XX)
OM86_MEMBER_DEFINE(8655, uOm86XX)
cResMan uOm8654::sResMan;
cResMan uOm8655::sResMan;

namespace {

constexpr uOmInitParam k8654Param = {2000, 0, 3, 0x00017FFF, 5, 5};
constexpr uOmInitParam k8655Param = {2300, 0, 3, 0x00017FFF, 5, 5};
constexpr s16 kSectionScore = 5;
constexpr f32 kOm8654ShakeFrames = 8.0f;
constexpr s32 kOm8654ContactStepsMin = 5;
constexpr u8 kOm8654FadedOut = 3;
constexpr u32 kBreakingPart = 20;  // intact part of piece k: k + 20
constexpr u32 kMomentSectioned = 0x800;
constexpr u8 kOm8654None = 0xFF;
constexpr f32 kOm8654Push[3] = {5.0f, 7.0f, 8.0f};  // by hit strength

// Sets bit s for section s, so sections 3 and 4 give 0x18. The 16 bits have room for sections 0 to
// 15.
constexpr u16 om8654Bits(std::initializer_list<u32> sections) {
    u16 mask = 0;
    for (u32 s : sections)
        mask = u16(mask | (1u << s));
    return mask;
}

// The two structures' values: each section's fragments, hit and collision nodes, half and the sections
// it drags along, then the sections of each hit node and of each fragment.
const Om8654Rock k8654 = {
    7,
    17,
    {
        {{0, 1, 2, 3, 4, 5}, 6, {0, 1}, 2, {}, 0, 0, 0},
        {{9, 10}, 2, {6, 7, 8}, 3, {2, 3}, 2, 0, 0},
        {{11, 12}, 2, {4, 5}, 2, {4, 5}, 2, 0, 0},
        {{13, 14}, 2, {9, 10}, 2, {6, 7}, 2, 1, 0},
        {{15, 16}, 2, {11, 12, 13}, 3, {1}, 1, 1, 0},
        {{6}, 1, {2}, 1, {}, 0, 0, om8654Bits({0, 1, 2})},
        {{7, 8}, 2, {3}, 1, {}, 0, 1, om8654Bits({3, 4})},
    },
    {0, 0, 5, 6, 2, 2, 1, 1, 1, 3, 3, 4, 4, 4, kOm8654None, kOm8654None},
    {0, 0, 0, 0, 0, 0, 5, 6, 6, 1, 1, 2, 2, 3, 3, 4, 4, kOm8654None},
    14,
    1000,
    &k8654Param,
    18,
    "om8654",
    "model\\om\\om8654\\om8654",
    "collision\\om\\om8654\\om8654",
    278,
    "tool\\Havok\\LinkCollision\\om8654_%02u",
    1.0f,
    {om8654Bits({0, 1, 2, 5}), om8654Bits({3, 4, 6})},
    true,
};

// Section 8 counts to half B but stands in neither half mask and in no section's marks, so it
// falls only when its own life ends or a strong hit marks every section.
const Om8654Rock k8655 = {
    9,
    18,
    {
        {{17, 0}, 2, {15}, 1, {9}, 1, 0, 0},
        {{15}, 1, {0, 1, 2}, 3, {0}, 1, 0, 0},
        {{14}, 1, {8, 9}, 2, {6}, 1, 0, 0},
        {{13}, 1, {13, 14}, 2, {7}, 1, 1, 0},
        {{16}, 1, {3, 4, 5}, 3, {1, 2}, 2, 0, 0},
        {{12}, 1, {10, 11}, 2, {5}, 1, 1, 0},
        {{1, 2, 3, 4}, 4, {6}, 1, {3}, 1, 0, om8654Bits({0, 1, 4})},
        {{5, 6, 7, 8}, 4, {7}, 1, {4}, 1, 1, om8654Bits({2, 3, 5})},
        {{9, 10, 11}, 3, {12}, 1, {8}, 1, 1, 0},
    },
    {1, 1, 1, 4, 4, 4, 6, 7, 2, 2, 5, 5, 8, 3, 3, 0},
    {0, 6, 6, 7, 7, 6, 6, 7, 7, 8, 8, 8, 5, 3, 2, 1, 4, 0},
    16,
    1200,
    &k8655Param,
    19,
    "om8655",
    "model\\om\\om8655\\om8655",
    "collision\\om\\om8655\\om8655",
    322,
    "tool\\Havok\\LinkCollision\\om8655_%02u",
    0.5f,
    {om8654Bits({0, 1, 2, 4, 6}), om8654Bits({3, 5, 7})},
    false,
};

bool requestRock(cResMan& set, const Om8654Rock& r) {
    // The effect number is split into two bytes, low byte first, with a zero pair after it: 278 is
    // 0x0116 and becomes 0x16, 0x01, 0, 0.
    const u8 effects[4] = {u8(r.mEffect), u8(r.mEffect >> 8), 0, 0};
    if (!set.create(r.mOtherNum) || !set.setArchive(r.mpArchive) || !set.setModel(r.mpModel) ||
        !set.setHit(r.mpCollision) || !set.setObjAdj(r.mpCollision) ||
        !set.setEffectList(effects, sizeof(effects)) || !set.setSe("OM\\OM_8654\\OM_8654", 0) ||
        !OmShared::setLayouts(set, 0, r.mPieceNum, r.mpLayout))
        return false;
    // The layouts fill slots 0 to mPieceNum - 1 and the rock sounds take the next one, so
    // mOtherNum has to be one more than the piece count: 18 for 17 pieces.
    return set.setOtherSe(r.mPieceNum, "MT\\MT_ROCK\\MT_ROCK");
}

/// The object's rotation and position, its rotation rows scaled by `scale`.
ZeMatrix objectMatrix(const uCharacter& prop, const ZeVector3& scale) {
    // Scaling the rows applies the scale along the object's own axes, before the rotation. The
    // position goes into row 3 afterwards and stays unscaled.
    ZeMatrix m = quatToMatrix(prop.getQuat());
    const f32 s[3] = {scale.x, scale.y, scale.z};
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 4; ++c)
            m.m[r][c] *= s[r];
    }
    m.setRow(3, prop.getPos(), 1.0f);
    return m;
}

}  // namespace

uOm8654::uOm8654() : uOm8654(sResMan, sClassRecord.getId(), k8654) {}

// The table comes in as an argument because a call of rock() from this constructor would resolve
// to uOm8654's version even while a uOm8655 is being built.
uOm8654::uOm8654(cResMan& set, u32 id, const Om8654Rock& r) {
    mpResMan = &set;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = id;
    for (u32 s = 0; s < kSectionMax && s < r.mSectionNum; ++s) {
        mSectionLife[s] = r.mSectionLife;
        mSectionScore[s] = kSectionScore;
    }
    for (u32 k = 0; k < r.mPieceNum; ++k) {
        // Piece 3, for example, is drawn as part 23 while intact and as part 3 once it is a fading
        // fragment.
        uModel::setPartsDisp(k, false);
        uModel::setPartsDisp(k + kBreakingPart, true);
    }
    setNetFlag(1);
}

uOm8654::~uOm8654() {
    // The bodies go first, because their layouts are borrowed from the set released next. The set
    // is reached through mpResMan, not sResMan, so this destructor also serves uOm8655.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(*mpResMan);
}

const Om8654Rock& uOm8654::rock() const { return k8654; }

bool uOm8654::requestResources() { return requestRock(sResMan, k8654); }

bool uOm8654::bindResources() {
    const Om8654Rock& r = rock();
    cResMan& set = *mpResMan;
    if (!requestHeldSet(set, [&] { return requestRock(set, r); }) || !set.applyModel(this) ||
        !set.applyHit(this) || !set.applyObjAdj(this) || !set.applySound(this, 0))
        return false;
    return OmShared::bindPieceLayouts(set, mpPieceLayout, 0, r.mPieceNum) &&
           set.registerOtherSe(r.mPieceNum, this, OmShared::kRockTable);
}

void uOm8654::initRoutine() {
    const Om8654Rock& r = rock();
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    if (r.mScale != 1.0f)
        setScale(r.mScale, r.mScale, r.mScale, r.mScale);
    setInitParam(r.mpInitParam);
    mMutekiTimer = std::fmax(mMutekiTimer, OmShared::kMutekiMin);
}

void uOm8654::update() {
    mMomentFlag |= kMomentSectioned;
    // Cleared ahead of the update, so a mark set by breakSection stays up until the next call.
    // mBroken is not cleared here and stays set after the first break.
    mIsBroken = 0;
    uOm::update();
}

// A node without a section gives the section count, which callers must test for before they index:
// on the smaller rock node 14 gives 7, one past the last section.
u32 uOm8654::sectionOf(u32 part) const {
    const Om8654Rock& r = rock();
    const u8 s = part < r.mNodeNum ? r.mNodeSection[part] : kOm8654None;
    return s == kOm8654None ? r.mSectionNum : s;
}

bool uOm8654::isPieceAlive(u32 piece) const {
    const Om8654Rock& r = rock();
    const u8 s = piece < r.mPieceNum ? r.mPieceSection[piece] : kOm8654None;
    // A piece outside the map counts as alive.
    return s == kOm8654None || mSectionLife[s] > 0;
}

bool uOm8654::damagePartHook(u32 part, s32 damage, u32 flags, u32 flags2) {
    const Om8654Rock& r = rock();
    const u32 s = sectionOf(part);
    if (s < r.mSectionNum) {
        mSectionLife[s] -= damage;
        // A life never stays below zero: 1000 less 1200 ends at 0. The marks set here only queue
        // the other sections, and modeHandler3 does the breaking.
        if (mSectionLife[s] <= 0) {
            mSectionLife[s] = 0;
            for (u32 j = 0; j < kSectionMax && j < r.mSectionNum; ++j) {
                if (r.mSections[s].mMarks & (1u << j))
                    mSectionPending[j] = 1;
            }
            if (mIsPlayerHit)
                addScore(u32(mSectionScore[s]));
            // Zeroed when the life first ends, whoever dealt the damage, so the score is paid at
            // most once and later player hits on the section add 0.
            mSectionScore[s] = 0;
        }
    }
    mLastPart = u8(part);
    // The hit path takes the damage off the object's own life next: given back here, it never changes.
    mLife += f32(damage);
    uOm86XX::damagePartHook(part, damage, flags, flags2);
    return true;
}

void uOm8654::modeHandler3() {
    const Om8654Rock& r = rock();
    if (mRno2 == 0) {
        startQuake(kOm8654ShakeFrames, &mShakeSize, QuakePosition);
        if (mMutekiTimer < 0.0f)
            mMutekiTimer = 0.0f;
        mShakeSize = -mShakeSize;
    }
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    // Without a flagged hit the direction and strength keep their earlier values. Strong is tested
    // before medium, so an attack that carries both flags counts as strong.
    if (hit && hit->Flag) {
        mHitDir = packDir(hit->DmgVec);
        const u32 level = hit->AtckDestructionLevel;
        mHitStrength = (level & cHitAttr::DestructionStrong)   ? 2
                       : (level & cHitAttr::DestructionMedium) ? 1
                                                               : 0;
    }
    const u32 last = sectionOf(mLastPart);
    const bool isLastOut = last < r.mSectionNum && mSectionLife[last] <= 0;
    // A strength byte from another machine above 2 counts as a weak hit.
    const u32 strength = mHitStrength <= 2 ? mHitStrength : 0;
    mPushScale = kOm8654Push[strength];
    // A strong hit that ends a section marks all of them, a medium one the half it belongs to: on
    // the smaller rock, ending section 1 marks 0, 1, 2 and 5. A weak hit adds nothing to the marks
    // from damagePartHook.
    if (isLastOut && strength == 2) {
        for (u32 s = 0; s < kSectionMax && s < r.mSectionNum; ++s)
            mSectionPending[s] = 1;
    } else if (isLastOut && strength == 1) {
        const u16 half = r.mMediumMarks[r.mSections[last].mHalf];
        for (u32 s = 0; s < kSectionMax && s < r.mSectionNum; ++s) {
            if (half & (1u << s))
                mSectionPending[s] = 1;
        }
    }
    bool isAnyBroken = false;
    // The life stays at 0 after the break, so it is the state test that keeps a section from
    // breaking twice.
    if (isLastOut && mSectionState[last] == SectionStanding) {
        breakSection(last);
        isAnyBroken = true;
    }
    // The pending chain, and the sections whose life another machine ended.
    for (u32 j = 0; j < kSectionMax && j < r.mSectionNum;) {
        // Each break takes one section out of the standing state, so the restarts from 0 must come
        // to an end. When a weak hit ends section 5 of the smaller rock, that section breaks
        // above, and 0, 1 and 2 then break here.
        if (mSectionState[j] != SectionStanding) {
            ++j;
            continue;
        }
        // A marked section may still have life; it is set to 0 so that isPieceAlive reports its
        // pieces as gone too. The marked section's own mMarks are not read here, so the chain from
        // a damaged section is one link deep.
        if (mSectionPending[j] && mSectionLife[j] > 0) {
            mSectionPending[j] = 0;
            mSectionLife[j] = 0;
        } else if (mSectionLife[j] > 0) {
            ++j;
            continue;
        }
        breakSection(j);
        isAnyBroken = true;
        j = 0;
    }
    if (!isAnyBroken)
        return;
    // One effect and one sound serve the whole call, however many sections fell in it.
    mBroken = 1;
    requestOwnEffect(r.mEffect);
    OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 1);
}

// The section's hit and collision nodes leave, and its fragments become bodies pushed along the last
// hit. On the re-anchored rock the one shared collision node moves to the joints still standing, or
// leaves once nothing holds it.
void uOm8654::breakSection(u32 section) {
    const Om8654Rock& r = rock();
    const Om8654Rock::Section& s = r.mSections[section];
    for (u32 i = 0; i < s.mHitNodeNum; ++i) {
        if (cHitTree::Node* node = mHit.getNode(s.mHitNodes[i]))
            node->mEntry = false;
    }
    for (u32 i = 0; i < s.mObjAdjNodeNum; ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(s.mObjAdjNodes[i]))
            node->mEntry = false;
    }
    // Sections 0, 5 and 6 of the smaller rock have no collision node of their own and share node
    // 0. Joint 6 belongs to section 5, joints 7 and 8 to section 6. If 5 falls first, the node
    // moves to 7 and 8, and the fall of 6 then finds joint 7 and removes it. If 6 falls first,
    // mJnt1 becomes 6, which tells the fall of 5 to remove it.
    if (r.mIsReanchored && s.mObjAdjNodeNum == 0) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(0)) {
            // Only an end still at joint 0 is moved; after a fall of section 5 it is already at 7
            // and has to stay there.
            if (section == 0 && node->mJnt0 == 0) {
                node->mJnt0 = 6;
            } else if (section == 5) {
                if (node->mJnt1 == 6) {
                    node->mEntry = false;
                } else {
                    node->mJnt0 = 7;
                    node->mJnt1 = 8;
                }
            } else if (section == 6) {
                if (node->mJnt0 == 7)
                    node->mEntry = false;
                else
                    node->mJnt1 = 6;
            }
        }
    }
    sHavok* havok = sHavok::spInstance;
    // Each fragment of the section gets this same push, applied at the object's position and not
    // at the point of the hit.
    const ZeVector3 push = unpackDir(mHitDir) * mPushScale;
    const ZeVector3 origin = getPos();
    for (u32 i = 0; i < s.mPieceNum && havok; ++i) {
        const u32 k = s.mPieces[i];
        const Joint* joint = getJoint(k);
        if (!joint)
            continue;
        const HavokInfo info(joint->mWorldMat.translation(), ZeVector3(r.mScale, r.mScale, r.mScale), -1.0f,
                             s32(mCharMaterial), 0, 0.0f, 0.0f, 1.0f, 0.1f, OmShared::kPieceFilter);
        mpPieceBody[k] =
            havok->createShapeBodyFromInfo(mpPieceLayout[k], joint->mWorldMat.getEulerZXY(), info);
        if (!mpPieceBody[k])
            continue;
        // Both marks depend on a body having been made; a section that yields none leaves them as
        // they were.
        mBreakReport = 1;
        mIsBroken = 1;
        havok->applyForce(push, origin, OmShared::kPushTime, mpPieceBody[k]);
        havok->addContactListener(mpPieceBody[k], this, 1, 0);
    }
    // Set even if no body could be made, so that the section still runs through its flight time
    // and fade and the rock can end.
    mSectionState[section] = SectionFlying;
}

// Called at the end of the flight, not at the break: the intact parts stay shown while the section
// flies, and the fragment parts replace them for the fade.
void uOm8654::showBreakingParts(u32 section) {
    const Om8654Rock::Section& s = rock().mSections[section];
    for (u32 i = 0; i < s.mPieceNum; ++i) {
        uModel::setPartsDisp(s.mPieces[i] + kBreakingPart, false);
        uModel::setPartsDisp(s.mPieces[i], true);
    }
}

// Each fragment joint of the section takes its body's pose, with the object's scale put back on for a rock
// of another scale than 1; the walk stops at the first fragment without a body.
void uOm8654::followSectionBodies(u32 section) {
    const Om8654Rock& r = rock();
    const Om8654Rock::Section& s = r.mSections[section];
    sHavok* havok = sHavok::spInstance;
    for (u32 i = 0; i < s.mPieceNum && havok; ++i) {
        cPhysicsBody* body = mpPieceBody[s.mPieces[i]];
        if (!body)
            return;
        OmShared::followBody(*this, s.mPieces[i], body);
        Joint* joint = getJoint(s.mPieces[i]);
        if (joint && r.mScale != 1.0f) {
            const f32 scale[3] = {getScale().x, getScale().y, getScale().z};
            for (u32 row = 0; row < 3; ++row) {
                for (u32 c = 0; c < 4; ++c)
                    joint->mWorldMat.m[row][c] *= scale[row];
            }
        }
    }
}

// Each frame: flying sections follow their bodies for `kFlightFrames`, then fade by three a frame at
// normal speed (at least one); a faded section loses its bodies and parts. Once every section is gone the
// rock goes on to mode 4.
void uOm8654::modeAction() {
    const Om8654Rock& r = rock();
    const f32 speed = om86::gameSpeed();
    // The product is cut to a whole number: speed 1 gives 3, speed 0.5 gives 1, and speed 0.2
    // gives 0, which is raised to 1 so that the fade cannot stall.
    u8 fade = u8(s32(3.0f * speed));
    if (fade == 0)
        fade = 1;
    u32 gone = 0;
    for (u32 i = 0; i < kSectionMax && i < r.mSectionNum; ++i) {
        if (mSectionState[i] == SectionFlying) {
            followSectionBodies(i);
            mSectionTimer[i] += speed;
            if (mSectionTimer[i] >= kFlightFrames) {
                mSectionState[i] = SectionFading;
                showBreakingParts(i);
            }
        } else if (mSectionState[i] == SectionFading) {
            followSectionBodies(i);
            // The section number also serves as the material number. From 255 in steps of 3, 84
            // calls bring the value down to 3, where it is set to 0 and the section is gone.
            mMaterialTransparency[i] = u8(mMaterialTransparency[i] - fade);
            if (mMaterialTransparency[i] <= kOm8654FadedOut) {
                mMaterialTransparency[i] = 0;
                mSectionState[i] = SectionGone;
                const Om8654Rock::Section& s = r.mSections[i];
                for (u32 p = 0; p < s.mPieceNum; ++p) {
                    if (sHavok* havok = sHavok::spInstance)
                        havok->removeBody(&mpPieceBody[s.mPieces[p]]);
                    uModel::setPartsDisp(s.mPieces[p], false);
                }
            }
        } else if (mSectionState[i] == SectionGone) {
            ++gone;
        }
    }
    // A section that turned gone in this call is not counted until the next one, so mode 4 is
    // requested one call after the last fade ends.
    if (gone == r.mSectionNum) {
        mStatus |= StatusDeathAction;
        requestAction(4, 0);
    }
}

void uOm8654::modeHandler4() {
    const u32 last = rock().mPieceNum;  // parts 0 to 17 or 0 to 18
    // The bound is inclusive. The intact parts from 20 on were already hidden by showBreakingParts
    // when their sections began to fade.
    for (u32 p = 0; p <= last; ++p)
        uModel::setPartsDisp(p, false);
    end();
}

void uOm8654::updateWorldMatrix() {
    if (mBroken) {
        const Om8654Rock& r = rock();
        // The bodies leave the joints in world space, and this inverse brings them back into the
        // object's space. On the larger rock it must include the 0.5 scale, because
        // followSectionBodies puts that scale on the joints.
        const ZeMatrix toObject =
            inverse(objectMatrix(*this, r.mScale != 1.0f ? getScale() : ZeVector3(1.0f, 1.0f, 1.0f)));
        for (u32 k = 0; k < r.mPieceNum; ++k) {
            // The smaller rock rewrites its fragment joints whether or not they have a body; on
            // the larger one a joint without a body keeps its local pose.
            if (!r.mIsReanchored && !mpPieceBody[k])
                continue;
            Joint* joint = getJoint(k);
            if (!joint)
                continue;
            // The larger form keeps its pieces under their parent joints.
            if (r.mIsReanchored)
                om86::setPieceLocal(*joint, toObject);
            else
                om86::setPieceLocalUnderParent(*this, *joint, toObject);
        }
    }
    // Comes last, so that the base update starts from the local poses set above.
    uOm86XX::updateWorldMatrix();
}

void uOm8654::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::impactEffect(record, kOm8654ContactStepsMin);
}

// Hands over its own set, id and table; afterwards the rock() override steers the inherited code
// to k8655.
uOm8655::uOm8655() : uOm8654(sResMan, sClassRecord.getId(), k8655) {}

const Om8654Rock& uOm8655::rock() const { return k8655; }

bool uOm8655::requestResources() { return requestRock(sResMan, k8655); }
