/*
 * Checks a prop that breaks on its first counted hit, drops its pieces as physics bodies and ends
 * 150 frames later. A hit reaches it in two ways: hit() writes the damage record and the mark
 * directly, while a striker sends one through the real hit path. Mode 3 is the broken state,
 * entered after a hit or, for a hidden placement, after a mission event bit. The event word and
 * the online switch are global, so the fixture resets both.
 */
#include "uOm8601.h"
#include "../OmTestRig.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cThink.h"
#include "sHavok.h"

#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8601Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8601\\om8601", 9, false);
        // Three push-apart and hit nodes; hit node 2 is the falling pieces' contact attack.
        writeCollision("collision\\om\\om8601\\om8601", 3);
        // Saved over the path writeCollision has just used, with the same three nodes, so the prop
        // finds a contact node at kAttackNode.
        rHit hit;
        hit.resizeNodes(3);
        static_cast<rHit::Node*>(hit.getNode(uOm8601::kAttackNode))->mType = cHitTree::Node::TypeContact;
        writeFile("collision\\om\\om8601\\om8601", "hit", saveBytes(hit));
        mpBank = writeSound("OM\\om_8601\\om_8601", 14);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8601", {10.0f, 10.0f, 10.0f}, 2.0f);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeEffects({0x040000C1});
    }
    // The event word and the online state outlive the prop and would change how the next test's
    // prop behaves.
    void TearDown() override {
        mpMain->mMissionEventFlag[uOm8601::kEventWord] = 0;
        setOnline(false);
        OmTestRig::TearDown();
    }
    /// A prop spawned with its brain, placed with `words` 1 and 2 and the Euler angles `angles`, after its
    /// first frames.
    uOm8601* standing(u32 word1 = 0, u32 word2 = 0, const ZeVector3& angles = {}) {
        uOm8601* prop = spawnFromRecord<uOm8601>(kAt);
        // EXPECT_ is used here because the ASSERT_ macros of googletest need a function that
        // returns void.
        EXPECT_NE(prop, nullptr);
        // Words and angles have to be set before the first frame, since what the prop shows and
        // waits for is settled by the end of these two frames.
        prop->mUserWork[1] = word1;
        prop->mUserWork[2] = word2;
        prop->setAngle(angles);
        frame(2);
        EXPECT_EQ(prop->getState(), cUnit::StateAlive);
        // Drops what the first frames raised, so a test sees only what its own actions cause.
        takeSounds();
        takeEffects();
        return prop;
    }
    /// A counted hit whose attack carries `attribute`, as the hit set leaves it for the brain.
    static void hit(uOm8601& prop, u64 attribute, bool isValid = true) {
        // Only the validity, the attack flags and the mark are written. No damage is dealt, so
        // life stays full whatever the brain decides.
        prop.mHit.mpDmgInfo->Flag = isValid;
        prop.mHit.mpDmgInfo->Attribute = attribute;
        prop.mUCharFlag0 |= uCharacter::Flag0Damaged;
    }
    // Zero while the prop stands whole, kPieceNum once it has broken.
    static u32 bodies(const uOm8601& prop) {
        u32 n = 0;
        for (const cPhysicsBody* body : prop.mpPieceBody)
            n += body ? 1 : 0;
        return n;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8601Test, spawnedItGetsItsOwnBrainAndRecordAndStandsWhole) {
    uOm8601* prop = standing();
    const cThink* brain = spawnedBrain(prop);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm8601");
    EXPECT_EQ(prop->mLifeMax, 300.0f);
    EXPECT_EQ(prop->mDestructionLevel, 0x04017FFFu);
    EXPECT_EQ(prop->mCharMaterial, 22u);
    EXPECT_EQ(prop->mGITK, 0x06860100u);
    EXPECT_FALSE(prop->mUCharFlag1 & (1u << 5));
    EXPECT_TRUE(prop->isPartsDisp(0));
    EXPECT_TRUE(prop->isPartsDisp(7));
    EXPECT_EQ(prop->mRno1, uCharacter::ModeAction);
}

TEST_F(Om8601Test, theFirstCountedHitBreaksItUnlessItsAttackIsSpared) {
    // The fourth case sets two unrelated bits, to show that a non-zero attribute alone does not
    // spare the prop.
    const struct {
        const char* mpName;
        u64 mAttribute;
        bool mIsValid;
        bool mBreaks;
    } cases[] = {
        {"a plain attack", 0, true, true},
        {"attack flag 0x01000000", 0x01000000, true, false},
        {"attack flag 0x20000000", 0x20000000, true, false},
        {"other flags", 0x02000000 | 0x10, true, true},
        {"no valid damage record", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8601* prop = standing();
        hit(*prop, c.mAttribute, c.mIsValid);
        frame(1);
        EXPECT_EQ(prop->mRno1 == 3, c.mBreaks);
        EXPECT_EQ(bodies(*prop), c.mBreaks ? uOm8601::kPieceNum : 0u);
        EXPECT_EQ(takeSounds(), (c.mBreaks ? Plays{{mpBank, 12}} : Plays{}));
        EXPECT_FALSE(prop->mUCharFlag0 & uCharacter::Flag0Damaged) << "the mark is taken";
        EXPECT_EQ(prop->mLife, prop->mLifeMax) << "life never decides";
        // Killed and stepped out before the next case places a new prop at the same spot.
        prop->kill();
        frame(2);
    }

    // Through the hit path an attack kind outside the prop's level is not counted and breaks nothing.
    std::unique_ptr<uOm86XX> striker;
    cHitTree::Node* attack = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeStriker(striker, attack));
    attack->getAtckParam()->mParam.Point = 10;
    // The prop's level is 0x04017FFF. It shares no bit with 0x08000000, so that hit is not
    // counted, while 0x10 lies within it and breaks the prop.
    for (const u32 kind : {0x08000000u, 0x10u}) {
        SCOPED_TRACE(kind);
        uOm8601* prop = standing();
        attack->getAtckParam()->mParam.DestructionLevel = kind;
        ASSERT_NO_FATAL_FAILURE(landHit(attack, prop->mHit.getNode(0), *prop));
        frame(1);
        EXPECT_EQ(prop->mRno1 == 3, kind == 0x10u);
        prop->kill();
        frame(2);
    }

    // Online every machine breaks its own copy from the hit it sees: nothing is sent, not even for a life
    // run out.
    setOnline(true);
    uOm8601* prop = standing();
    // The net flag and the life-out mark are both set, so the unchanged request count also covers
    // a prop that takes part online and has run out of life.
    prop->mNetFlag = 1;
    // The count is a running total, so it is read before the hit and compared afterwards instead
    // of being expected to be 0.
    const u32 sent = sItemManager::spInstance->getRequestNum();
    hit(*prop, 0);
    prop->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    frame(1);
    EXPECT_EQ(prop->mRno1, 3);
    EXPECT_EQ(sItemManager::spInstance->getRequestNum(), sent);
}

TEST_F(Om8601Test, theBreakArmsTheFallingAttackUnlessTheMemberStandsTilted) {
    // A lean about X or Z disarms the attack, here by 10 degrees or about 0.17 radians, but a turn
    // about Y leaves the prop upright. Word 1 disarms it without any angle.
    const struct {
        const char* mpName;
        u32 mWord1;
        ZeVector3 mAngles;
        bool mAttacks;
    } cases[] = {
        {"upright", 0, {}, true},
        {"tilted by 10 degrees about X", 0, {10.0f * kZePi / 180.0f, 0.0f, 0.0f}, false},
        {"tilted by 10 degrees about Z", 0, {0.0f, 0.0f, 10.0f * kZePi / 180.0f}, false},
        {"turned by 45 degrees about Y", 0, {0.0f, 0.25f * kZePi, 0.0f}, true},
        {"word 1 = 1", 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8601* prop = standing(c.mWord1, 0, c.mAngles);
        // Parts 0 and 7 are shown only on a member whose fall will hurt. The others have them
        // hidden from the start, not just after the break.
        EXPECT_EQ(prop->isPartsDisp(0), c.mAttacks);
        EXPECT_EQ(prop->isPartsDisp(7), c.mAttacks);
        const cHitTree::Node* node = prop->mHit.getNode(uOm8601::kAttackNode);
        ASSERT_NE(node, nullptr);
        // Read before the break, so that the attack can be seen to have been entered under a new
        // id.
        const u32 idBefore = node->mUniqueID;
        hit(*prop, 0);
        frame(1);
        ASSERT_EQ(prop->mRno1, 3);
        EXPECT_FALSE(prop->isPartsDisp(0));
        EXPECT_FALSE(prop->isPartsDisp(7));
        EXPECT_TRUE(prop->isBroken());
        EXPECT_EQ(bool(node->mEntry), c.mAttacks);
        // The attack values are checked only where the node was entered.
        if (c.mAttacks) {
            EXPECT_NE(node->mUniqueID, idBefore);
            ASSERT_NE(node->mpAtckParam, nullptr);
            EXPECT_EQ(node->mpAtckParam->mParam.Point, 1000);
            EXPECT_EQ(node->mpAtckParam->mParam.ShrinkPoint, 3000);
            EXPECT_EQ(node->mpAtckParam->mParam.DestructionLevel, 0x10u);
            EXPECT_EQ(node->mpAtckParam->mParam.MutekiTimer, 10);
        }
        prop->kill();
        frame(2);
    }
}

TEST_F(Om8601Test, onlyTheFirstStageContactOfTheFirstPieceRaisesDustAndItsSound) {
    uOm8601* prop = standing();
    hit(*prop, 0);
    frame(1);
    takeSounds();
    takeEffects();
    takeEffects(uOm::kEffectLine);
    // A contact built by hand and passed straight to the callback, so the order and flags of the
    // contacts do not depend on how the bodies happen to fall. The index 0 passed with it stands
    // for the first piece.
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mMaterialA = 4;
    contact.mMeshFlags = 0;
    prop->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{}) << "a contact off the stage";
    // A contact off the stage must not use up the one landing the piece is armed for; otherwise
    // the real one would stay silent.
    EXPECT_EQ(prop->mLandArmed, 1);
    contact.mMeshFlags = 1;
    prop->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(0x040000C1)})
        << "the dust on the effect line";
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 13}}));
    EXPECT_FALSE(prop->mHit.getNode(uOm8601::kAttackNode)->mEntry) << "the falling attack ends";
    // The flags are still non-zero, so the silence below is not the off-stage case again but the
    // result of the landing already spent.
    contact.mMeshFlags = 2;
    prop->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{}) << "a bounce";
    EXPECT_EQ(takeSounds(), Plays{});
}

TEST_F(Om8601Test, thePiecesFallFor150FramesFadingInTheLast20ThenItEnds) {
    uOm8601* prop = standing();
    hit(*prop, 0);
    frame(1);
    // Read after the break's own frame, when the pieces already have their bodies, as the height
    // to compare the fall with.
    const ZeVector3 start = prop->getJoint(uOm8601::kFirstPieceJoint)->mWorldMat.translation();
    frame(60);
    EXPECT_LT(prop->getJoint(uOm8601::kFirstPieceJoint)->mWorldMat.translation().y, start.y)
        << "the first piece's joint follows its falling body";
    EXPECT_EQ(prop->mOmTransparency, 1.0f);
    // 60 + 80 = 140 frames after the break. The fade covers the last 20 of 150, from 130 on, so it
    // must have begun here and not yet at 60.
    frame(80);
    EXPECT_LT(prop->mOmTransparency, 1.0f);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    // 149 frames, one short of the end; the single frame below reaches 150.
    frame(9);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled) << "150 frames after the break's own";
}

TEST_F(Om8601Test, aPieceJointUnderAnotherJointTakesItsBodysPoseInItsParentsFrame) {
    // Joints 3 to 8 hang under joint 1, which stands 100 above the object.
    std::vector<u8> parents = {0xFF, 0xFF, 0xFF};
    // 0xFF marks a joint without a parent, as 0 to 2 are. Joints 3 to 8 follow with parent 1 and
    // stand 30 to 80 along x, so index and joint number agree in both lists.
    std::vector<ZeVector3> offsets = {{}, {0.0f, 100.0f, 0.0f}, {}};
    for (u32 j = 3; j <= 8; ++j) {
        parents.push_back(1);
        offsets.push_back({10.0f * f32(j), 0.0f, 0.0f});
    }
    // Replaces the model from SetUp, so it has to be written before the prop is created.
    writeJointModel("model\\om\\om8601\\om8601", parents, offsets);
    uOm8601* prop = standing();
    hit(*prop, 0);
    frame(3);
    ASSERT_NE(prop->mpPieceBody[0], nullptr);
    ZeVector3 body;
    ZeQuaternion turn;
    sHavok::spInstance->getBodyTransform(body, turn, prop->mpPieceBody[0]);
    // Run directly after the body's pose is read, with no physics step between, so the joint is
    // computed from that same pose.
    prop->modeHandler3();
    const uModel::Joint* piece = prop->getJoint(uOm8601::kFirstPieceJoint);
    const ZeVector3 parent = prop->getJoint(1)->mWorldMat.translation();
    // Joint 1 is not rotated, so subtracting its position is enough. With joint 1 at height 400, a
    // body at 390 gives -10; measured from the object at 300 it would be 90.
    EXPECT_NEAR(piece->mTrans.x, body.x - parent.x, 1e-2f);
    EXPECT_NEAR(piece->mTrans.y, body.y - parent.y, 1e-2f) << "local to joint 1, not to the object";
    EXPECT_NEAR(piece->mTrans.z, body.z - parent.z, 1e-2f);
}

TEST_F(Om8601Test, aHiddenPlacementAppearsAndBreaksOnItsEventBitAndOutlivesItsEnd) {
    // The bit is counted from the top of the word: 31 - 3 = 28. Only the low five bits of word 2
    // count, so 35 - 32 = 3 gives the same one.
    const struct {
        const char* mpName;
        u32 mWord2;
        u32 mBit;
    } cases[] = {
        {"word 2 = 3", 3, 1u << 28},
        {"word 2 = 35 addresses the same bit", 35, 1u << 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8601* prop = place<uOm8601>(kAt);
        prop->mUserWork[2] = c.mWord2;
        frame(2);
        // Hidden by the draw flag alone; draw-enable stays on throughout, so the two must not be
        // taken for one switch.
        EXPECT_FALSE(prop->getAttr() & cUnit::AttrTrans) << "the draw flag";
        EXPECT_TRUE(prop->isDrawEnable());
        EXPECT_EQ(prop->mWaitEvent, 1);
        EXPECT_EQ(prop->mControlStatus, 3);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusControlled);
        // Sets every bit except the one waited for, so a test for a non-zero word would fail here.
        mpMain->mMissionEventFlag[uOm8601::kEventWord] = ~c.mBit;
        frame(5);
        EXPECT_FALSE(prop->getAttr() & cUnit::AttrTrans) << "another bit";
        EXPECT_TRUE(prop->isDrawEnable());
        EXPECT_EQ(prop->mRno1, uCharacter::ModeAction);
        mpMain->mMissionEventFlag[uOm8601::kEventWord] = c.mBit;
        // The prop appears on this frame and only requests the break; the mode changes on the
        // next.
        frame(1);
        EXPECT_TRUE(prop->getAttr() & cUnit::AttrTrans) << "the draw flag";
        EXPECT_TRUE(prop->isDrawEnable());
        frame(1);
        EXPECT_EQ(prop->mRno1, 3) << "the break it requested";
        EXPECT_EQ(bodies(*prop), uOm8601::kPieceNum);
        // Longer than the 150 frames of the fall, so the end has passed and the prop must still be
        // on its line.
        frame(160);
        EXPECT_TRUE(isOnLine(prop)) << "control status 3 keeps it after its end";
        // Left set, the bit would reveal the next case's prop during the frames in which it should
        // be hidden.
        mpMain->mMissionEventFlag[uOm8601::kEventWord] = 0;
        prop->kill();
        frame(2);
    }
}
