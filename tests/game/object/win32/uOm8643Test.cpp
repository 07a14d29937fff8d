/*
 * Exercises a big tower of 61 pieces and a small one of 31 from spawning through collapse to the
 * contacts of their pieces. The fixture writes models, collisions, layouts, sounds and effects
 * before a tower is placed, so that the tower finds them when it starts. Tests take a settled
 * tower from standing(), let collapse() write its last hit and run the breaking step, then read
 * bodies, blasts and sounds. Blasts, effects and sounds gather in lists that outlive a tower, so
 * they are drained between cases or one tower's output would be counted for the next.
 */
#include "uOm8643.h"
#include "../OmTestRig.h"
#include "GameAreaSupport.h"
#include "UnitLineSupport.h"
#include "cHit.h"
#include "cThink.h"
#include "uShellEffectA3.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;
// blasts() searches this unit line and takeEffects() clears it; both have to name the same line,
// or blasts of one collapse are still found after the next.
constexpr u32 kOm8643ShotLine = 17;

}  // namespace

class Om8643Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // One more than the 61 piece layouts below: entry 0 has no piece, so piece i, its layout
        // number and its part number agree.
        writeModel("model\\om\\om8643\\om8643", 62, false);
        writeCollision("collision\\om\\om8643\\om8643", 6);
        for (u32 i = 1; i <= 61; ++i)
            writePieceLayout("tool\\Havok\\LinkCollision\\om8643-%02u", i, true);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8643", {40.0f, 200.0f, 40.0f}, 50.0f);
        writeModel("model\\om\\om863a\\om863a", 32, false);
        writeCollision("collision\\om\\om863a\\om863a");
        // Numbered from 0, unlike the big tower's: 31 pieces for 32 joints, piece k moving joint k
        // + 1. Layout 5 has no shape, so that one piece ends up without a body.
        for (u32 k = 0; k <= 30; ++k)
            writePieceLayout("tool\\Havok\\LinkCollision\\om863a_%02u", k, k != 5);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om863a", {40.0f, 200.0f, 40.0f}, 50.0f);
        mpYagura = writeSound("MT\\MT_HAVOK_YAGURA\\MT_HAVOK_YAGURA", 9);
        mpWater = writeSound("EF\\EF_WATER\\EF_WATER", 33);
        writeEffects({210, 211, 0x0400012B});
    }
    void TearDown() override {
        takeEffects(kOm8643ShotLine);
        OmTestRig::TearDown();
    }
    /// Piece layout `number` of the path pattern: a small box, or with `isShaped` false an entry without a
    /// shape, of which no body can be made.
    void writePieceLayout(const char* pattern, u32 number, bool isShaped) {
        // The pattern takes exactly one unsigned number: om8643-%02u with 7 gives om8643-07. A
        // path over 63 characters would be cut.
        char path[64];
        std::snprintf(path, sizeof(path), pattern, number);
        if (isShaped)
            writeBoxLayout(path, {4.0f, 4.0f, 4.0f}, 2.0f);
        else
            writeShapelessLayout(path);
    }
    // The section bits and the angle are written between placing the tower and its first frames,
    // so that they are there when it starts. Sounds of the start are dropped, which leaves the
    // list empty for what the test does next.
    template <class T>
    T* standing(u32 sections = 0, f32 turn = 0.0f) {
        T* tower = place<T>(kAt);
        tower->mUserWork[1] = sections;
        tower->setAngleY(turn);
        frame(2);
        EXPECT_TRUE(isOnLine(tower));
        takeSounds();
        return tower;
    }
    /// The collapse step of `tower`, with a flagged hit of `level` along +x unless `isHit` is false.
    template <class T>
    static void collapse(T* tower, bool isHit, u32 level) {
        // The hit record is filled in by hand and no attack is run. With Flag at 0 the other
        // fields are still written, which lets a test show that they are then ignored.
        cHit::DmgInfo* hit = tower->mHit.mpDmgInfo;
        hit->Flag = isHit ? 1 : 0;
        hit->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
        hit->DmgPos = tower->getPos();
        hit->AtckDestructionLevel = level;
        // Action 4 is taken up by the tower's own update. A whole frame would also step the
        // physics, and gravity would have changed the speeds before they could be read.
        tower->requestAction(4, 0);
        tower->update();
    }
    /// The speed of the piece body in entry `entry` after a collapse by a hit of `level`.
    template <class T>
    ZeVector3 pushed(u32 entry, bool isHit, u32 level) {
        // A new tower for each measurement, since a collapse cannot be repeated on the same one.
        // The entry is an index into mpPieceBody: the first piece is 1 for the big tower and 0 for
        // the small one.
        T* tower = standing<T>();
        collapse(tower, isHit, level);
        ZeVector3 velocity;
        EXPECT_NE(tower->mpPieceBody[entry], nullptr);
        sHavok::spInstance->getLinearVelocity(velocity, tower->mpPieceBody[entry]);
        tower->kill();
        frame(2);
        takeEffects(kOm8643ShotLine);
        return velocity;
    }
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(kOm8643ShotLine); }

    // The height of 300 is the towers' base; the water heights of the splash test are chosen
    // around it.
    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpWater = nullptr;
    rSoundRequest* mpYagura = nullptr;
};

TEST_F(Om8643Test, bothTowersStandAsOneKeyframedBodyWithoutAListener) {
    uOm8643* big = spawnFromRecord<uOm8643>(kAt);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(spawnedBrain(big), nullptr);
    EXPECT_STREQ(spawnedBrain(big)->getClassInfo()->getName(), "cThinkOm8643");
    uOm863a* small = spawnFromRecord<uOm863a>(kAt + ZeVector3(500.0f, 0.0f, 0.0f));
    ASSERT_NE(small, nullptr);
    EXPECT_STREQ(spawnedBrain(small)->getClassInfo()->getName(), "cThinkOm863a");
    // Set before the first frames, since the value has to be there when the body's shape is made.
    big->mUserWork[2] = 3;
    frame(2);
    for (uOm* tower : {static_cast<uOm*>(big), static_cast<uOm*>(small)}) {
        SCOPED_TRACE(tower->getClassInfo()->getName());
        EXPECT_EQ(tower->mRno0, uCharacter::RoutineUpdate);
        EXPECT_EQ(tower->mCharMaterial, 20u);
        EXPECT_EQ(tower->mNetFlag, 1);
        ASSERT_NE(tower->mpHavokBody, nullptr);
        EXPECT_EQ(tower->mpHavokBody->getMotionType(), u32(cPhysicsKit::MOTION_KEYFRAMED));
        EXPECT_TRUE(tower->mpHavokBody->getCollisionListeners().empty());
    }
    EXPECT_EQ(big->mLifeMax, 4000.0f);
    EXPECT_EQ(small->mLifeMax, 2000.0f);
    // The low half is the material and the high half is mUserWork[2]: 20 | 3 << 16 is 196608 + 20
    // = 196628, as the shift binds before the or.
    EXPECT_EQ(big->mpHavokBody->getShape()->getUserData(), s32(20 | 3 << 16));
}

TEST_F(Om8643Test, fifteenLeavesOutTheFourSectionsButTheirPiecesStillFall) {
    // Each of the four bits stands for four parts from 46 on: 15 hides 46 to 61, and the value 2
    // further down hides 50 to 53. Hit nodes 2 to 5 go with them, while nodes 0 and 1 stay.
    uOm8643* tower = standing<uOm8643>(15);
    for (u32 part = 1; part < 62; ++part)
        EXPECT_EQ(tower->isPartsDisp(part), part < 46) << part;
    for (u32 node = 0; node < 6; ++node)
        EXPECT_EQ(tower->mObjAdj.getNode(node)->mEntry, node < 2) << node;
    collapse(tower, false, 0);
    EXPECT_EQ(tower->mpHavokBody, nullptr) << "the intact body is gone";
    EXPECT_EQ(tower->mpPieceBody[0], nullptr);
    for (u32 i = 1; i < 62; ++i) {
        ASSERT_NE(tower->mpPieceBody[i], nullptr) << i;
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, tower->mpPieceBody[i]);
        EXPECT_GT(velocity.y, 0.0f) << i;
        // Just entries 16, 32 and 48 have a listener. Entry 0 would match the rule too, but it has
        // no body.
        EXPECT_EQ(tower->mpPieceBody[i]->getCollisionListeners().size(), i % 16 == 0 ? 1u : 0u) << i;
    }
    EXPECT_TRUE(tower->mHit.mSleep);
    EXPECT_TRUE(tower->mObjAdj.mSleep);
    EXPECT_EQ(tower->mFTimer0, 150.0f);

    // Half a section: one bit hides its own parts only.
    uOm8643* other = standing<uOm8643>(2);
    // Starts at 45, the last part outside the sections, so that a range shifted by one would show
    // at either end.
    for (u32 part = 45; part < 62; ++part)
        EXPECT_EQ(other->isPartsDisp(part), part < 50 || part > 53) << part;
}

TEST_F(Om8643Test, theKillingHitsStrengthSetsThePushOfBothTowers) {
    // The baselines use levels outside both groups. Dividing by them cancels the piece's mass,
    // which leaves the ratio of the push factors.
    const f32 plain = pushed<uOm8643>(1, true, 0x80000).x;
    ASSERT_GT(plain, 0.0f);
    const f32 smallPlain = pushed<uOm863a>(0, true, 0).x;
    ASSERT_GT(smallPlain, 0.0f);
    const struct {
        const char* mpName;
        u32 mLevel;
        f32 mBig;
        f32 mSmall;
    } cases[] = {
        {"a bit of 0x2460", 0x2000, 5.0f, 27.0f},
        {"0x40, in both groups", 0x40, 5.0f, 27.0f},
        {"a bit of 0x6F74 only", 0x10, 2.0f, 17.0f},
    };
    // 0x2460 lies wholly within 0x6F74, so 0x40 matches both groups. A ratio of 5 and not 2 for it
    // shows that the stronger group is preferred.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        EXPECT_NEAR(pushed<uOm8643>(1, true, c.mLevel).x / plain, c.mBig, 1e-3f);
        EXPECT_NEAR(pushed<uOm863a>(0, true, c.mLevel).x / smallPlain, c.mSmall, 1e-3f);
    }
    // Without a flagged record every piece goes straight up at the weak factor.
    const ZeVector3 up = pushed<uOm8643>(40, false, 0x2000);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y / plain, 1.0f, 1e-3f);
    const ZeVector3 smallUp = pushed<uOm863a>(30, false, 0x2000);
    EXPECT_NEAR(smallUp.x, 0.0f, 1e-4f);
    EXPECT_NEAR(smallUp.y / smallPlain, 1.0f, 1e-3f);
}

TEST_F(Om8643Test, theBigTowersFourBlastsStandTurnedWithItAndHitSoftlyOnline) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        setOnline(online);
        // A quarter turn, so that an offset left unturned lands visibly elsewhere.
        uOm8643* tower = standing<uOm8643>(0, 1.5707964f);
        collapse(tower, true, 0);
        const std::vector<uShellEffectA3*> found = blasts();
        ASSERT_EQ(found.size(), 4u);
        // Turned by 90 degrees about y, (x, z) goes to (z, -x).
        const ZeVector3 expected[] = {
            {-280.0f, 690.0f, 280.0f}, {0.0f, 690.0f, 280.0f}, {-280.0f, 690.0f, 0.0f}, {0.0f, 690.0f, 0.0f}};
        // Turned back, the blasts stand at (x, z) = (-280, -280), (-280, 0), (0, -280) and (0, 0).
        // Without the turn none would be at z = 280. The search ignores their order in the list.
        for (const ZeVector3& offset : expected) {
            const ZeVector3 at = kAt + offset;
            const bool isThere = std::any_of(found.begin(), found.end(), [&](const uShellEffectA3* b) {
                return length(b->getPos() - at) < 0.01f;
            });
            EXPECT_TRUE(isThere) << at.x << ", " << at.z;
        }
        for (const uShellEffectA3* blast : found) {
            ASSERT_NE(blast->getRow(), nullptr);
            // Online a blast takes 100 instead of 2500 points, but its BlownPoint rises from 300
            // to 1000.
            EXPECT_EQ(blast->getRow()->mParam.Point, online ? 100 : 2500);
            EXPECT_EQ(blast->getRow()->mParam.BlownPoint, online ? 1000 : 300);
            EXPECT_EQ(blast->getRow()->mParam.DestructionLevel, 4u);
            EXPECT_EQ(blast->getRadius(), 200.0f);
            EXPECT_EQ(blast->mShellType, 9);
        }
        // Without this the online pass would find eight blasts, four of them from the offline
        // tower.
        tower->kill();
        frame(2);
        takeEffects(kOm8643ShotLine);
    }
    setOnline(false);
    uOm863a* small = standing<uOm863a>();
    collapse(small, true, 0);
    const std::vector<uShellEffectA3*> found = blasts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LT(length(found[0]->getPos() - (kAt + ZeVector3(0.0f, 690.0f, 0.0f))), 0.01f);
    EXPECT_EQ(found[0]->getRow()->mParam.DestructionLevel, 0x40u);
}

TEST_F(Om8643Test, theSplashPlaysOnlyWhereTheSegmentFromAboveCrossesTheWater) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    const struct {
        const char* mpName;
        bool mHasWater;
        f32 mHeight;
        bool mIsSplash;
    } cases[] = {
        {"no water", false, 600.0f, false},
        {"the surface across the segment", true, 600.0f, true},
        {"the surface above it", true, 1200.0f, false},
        {"the surface below the base", true, 100.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The base is at 300, so a surface at 600 crosses the segment and one at 100 lies below
        // it. At 1200 it is above the segment's upper end, which therefore lies somewhere between
        // 600 and 1200.
        setStageWater(c.mHasWater, c.mHeight);
        uOm8643* big = standing<uOm8643>();
        collapse(big, true, 0);
        EXPECT_EQ(takeSounds(), c.mIsSplash ? (Plays{{mpWater, 22}}) : Plays{});
        // No frames are needed here: standing() runs two for the small tower and drops the sounds
        // they make.
        big->kill();
        uOm863a* small = standing<uOm863a>();
        collapse(small, true, 0);
        // The small tower adds sound 32 after 22, and the comparison includes that order.
        EXPECT_EQ(takeSounds(), c.mIsSplash ? (Plays{{mpWater, 22}, {mpWater, 32}}) : Plays{});
        small->kill();
        frame(2);
        takeEffects(kOm8643ShotLine);
    }
}

TEST_F(Om8643Test, theSmallTowersPiecesFollowTheirBodiesOrStayWhereTheModelHadThem) {
    uOm863a* tower = standing<uOm863a>();
    // Joint 6 belongs to piece 5, the one without a body, so its place is noted before the
    // collapse.
    const ZeVector3 kept = tower->getJoint(6)->mWorldMat.translation();
    collapse(tower, true, 0x2000);
    EXPECT_EQ(tower->mpPieceBody[5], nullptr) << "its layout has no shape";
    for (u32 k = 0; k < 31; ++k) {
        if (k != 5) {
            EXPECT_EQ(tower->mpPieceBody[k]->getCollisionListeners().size(), k % 8 == 0 ? 1u : 0u) << k;
        }
    }
    // Each frame the joints take the poses the bodies had before its physics step.
    frame(29);
    ZeVector3 position;
    ZeQuaternion rotation;
    // Read before the next frame, because that frame copies this pose to joint 11 and then moves
    // the body on. Reading it afterwards would compare against a pose one step ahead.
    sHavok::spInstance->getBodyTransform(position, rotation, tower->mpPieceBody[10]);
    frame(1);
    EXPECT_LT(length(tower->getJoint(11)->mWorldMat.translation() - position), 0.5f) << "joint k + 1";
    EXPECT_GT(position.x, 10.0f * 11 + 1.0f) << "pushed along the hit";
    EXPECT_LT(length(tower->getJoint(6)->mWorldMat.translation() - kept), 1e-3f);

    // The fade over the last 20 frames, then the end without the Trans bit.
    frame(119);
    EXPECT_FALSE(tower->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_TRUE(tower->isTrans());
    EXPECT_LT(tower->mOmTransparency, 0.2f);
    frame(1);
    EXPECT_TRUE(tower->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_FALSE(tower->isTrans());
}

TEST_F(Om8643Test, aContactPlaysItsImpactSoundAndThenTheImpactEffectUnderItsOwnRules) {
    writeEffects({0x40000B7});
    // The record is built by hand and passed straight to the handler, so the steps since the last
    // report can be chosen freely.
    sHavok::ContactRecord contact;
    contact.mPosition = kAt;
    contact.mContactKind = 2;
    contact.mMeshFlags = 1;
    contact.mMaterialA = 20;
    contact.mMaterialB = 20;
    contact.mLinearVelocityA = ZeVector3(0.0f, -300.0f, 0.0f);
    const struct {
        const char* mpName;
        s32 mSteps;
        f32 mTimer;
        bool mIsSound;
        bool mIsEffect;
    } cases[] = {
        {"a new contact", 11, 100.0f, true, true},
        {"five steps", 5, 100.0f, false, true},
        {"four steps", 4, 100.0f, false, false},
        {"the pieces fading", 11, 19.0f, true, false},
    };
    uOm8643* big = standing<uOm8643>();
    uOm863a* small = place<uOm863a>(kAt + ZeVector3(500.0f, 0.0f, 0.0f));
    frame(2);
    // The cases separate two rules. The sound goes by the steps alone: 11 are enough and 5 are
    // not, and it still plays during the fade. The effect needs at least 5 steps and also stops
    // once the pieces fade, as with 19 frames left.
    for (uOm* tower : std::initializer_list<uOm*>{big, small}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tower->getClassInfo()->getName()) + ", " + c.mpName);
            takeEffects(uOm::kEffectLine);
            takeSounds();
            contact.mStepsSinceReport = c.mSteps;
            // The timer is set by hand, so the towers need not collapse for this test.
            tower->mFTimer0 = c.mTimer;
            tower->onPhysicsContact(&contact, 0);
            const Plays plays = takeSounds();
            EXPECT_EQ(!plays.empty(), c.mIsSound);
            for (const auto& play : plays)
                EXPECT_EQ(play.first, mpYagura) << "the tower's material sounds";
            EXPECT_EQ(takeEffects(uOm::kEffectLine), c.mIsEffect
                                                         ? std::vector<std::string>{effectFile(0x40000B7)}
                                                         : std::vector<std::string>{});
        }
    }
}
