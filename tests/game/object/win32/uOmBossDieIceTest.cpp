/*
 * Checks remains that break into many pieces, each driven by its own physics body. A small test
 * member of six pieces covers the common behaviour: falling, flying from a damage point, spinning,
 * resting, fading and ending. The real members are used for their looks, their masks of hidden
 * parts and their layout files. A test places an object, optionally sets masks or damage, and runs
 * frames; bodies, joints and part visibility are then compared with the values expected. The
 * fixture writes the files first and adds a floor to the stage.
 */
#include "uOmBossDieIce.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "cThinkOm40xx.h"
#include "sVelderMain.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr u32 kTestPieces = 6;
// The floor lies at height 0, so the pieces start 500 above it and the short tests see them in
// free flight.
constexpr f32 kHeight = 500.0f;

/// A member of the tests' own: six loose pieces 10 apart along x.
class TestDieIce : public uOmBossDieIcePieces<kTestPieces> {
    ZE_CLASS(TestDieIce, uOmBossDieIce)
public:
    // The constructor names the set the object uses and the destructor releases it; both must mean
    // the same sSet, or the count of users would not come back to zero.
    TestDieIce() { mpResMan = &sSet; }
    ~TestDieIce() override { releasePieceSet(sSet); }
    // Static because bindPieceSet takes it as a plain function. The pattern's %02d takes the piece
    // number, so six layouts from 00 to 05 are asked for, matching the files SetUp writes.
    static bool request() {
        return requestPieceSet(sSet, "model\\test\\ice", "tool\\Havok\\LinkCollision\\testice_%02d",
                               kTestPieces);
    }
    bool bindResources() override { return bindPieceSet(sSet, request); }
    // One set for all objects of the class, so a second object shares the model and layouts of the
    // first.
    static cResMan sSet;
};
ZE_CLASS_DEFINE(TestDieIce, uOmBossDieIce, Unit)
cResMan TestDieIce::sSet;

}  // namespace

class uOmBossDieIceTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Model and layouts must be on disk before a test places its object, since binding loads
        // them.
        writeModel("model\\test\\ice", kTestPieces, false);
        writePieces("tool\\Havok\\LinkCollision\\testice_%02d", kTestPieces);
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0, 0, 5000, 0.0f, false, 0x400);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
    }
    void TearDown() override {
        // Tests change the game's step; it is put back here too, so that a test which ends early
        // leaves the normal speed behind.
        mpMain->setDelta(1.0f);
        mpMain->mIsUseTurbo = true;
        dropStageMesh();
        OmTestRig::TearDown();
    }
    /// A member with its real model and piece layouts, placed high above the floor.
    template <class T>
    T* placeMember(const char* model, const char* pattern) {
        // Both writes take the count from the member's own type, so joints and layouts match its
        // pieces.
        writeModel(model, T::kPieceNum, false);
        writePieces(pattern, T::kPieceNum);
        return place<T>({0.0f, kHeight, 0.0f});
    }
    static ZeVector3 velocity(const uOmBossDieIce& ice, u32 piece) {
        ZeVector3 v;
        // Reads the physics body and not the object, so the piece must have one; callers check the
        // body count or the body beforehand.
        sHavok::spInstance->getLinearVelocity(v, ice.getPartBody(piece));
        return v;
    }
    static ZeVector3 spin(const uOmBossDieIce& ice, u32 piece) {
        ZeVector3 v;
        sHavok::spInstance->getAngularVelocity(v, ice.getPartBody(piece));
        return v;
    }
    static u32 bodyCount(const uOmBossDieIce& ice) {
        u32 n = 0;
        // Runs over the object's own part count and counts the parts whose body exists, leaving
        // out hidden parts and those without a joint.
        for (u32 i = 0; i < ice.mHavokPartsNum; ++i)
            n += ice.getPartBody(i) != nullptr;
        return n;
    }
};

TEST_F(uOmBossDieIceTest, theRemainsAreDeadInTheFinishedLookFromTheirFirstFrame) {
    TestDieIce* ice = place<TestDieIce>({0.0f, kHeight, 0.0f});
    frame();
    EXPECT_TRUE(ice->mStatus & uCharacter::StatusDead);
    EXPECT_FALSE(ice->mStatus & uCharacter::StatusCarbon);
    EXPECT_NEAR(ice->mIceTransparency, 0.3f, 1e-6f);

    uOm4025* carcass =
        placeMember<uOm4025>("model\\gh\\gh13\\Om4025", "tool\\Havok\\LinkCollision\\Om4025_%02d");
    // A set bit keeps its parts. With all eight set the carcass is whole, which the body count in
    // the fading test relies on as well.
    carcass->mIntactMask = 0xFF;
    frame();
    EXPECT_TRUE(carcass->mStatus & uCharacter::StatusDead);
    EXPECT_TRUE(carcass->mStatus & uCharacter::StatusCarbon) << "the frozen look is forced";
    EXPECT_EQ(carcass->mIceTransparency, 1.0f);
    EXPECT_EQ(carcass->mNormalWrap, 3.6f);
    // The value is the class id of uOm4009, although the object is a uOm4025.
    EXPECT_EQ(carcass->mGITK, uOm4009::kClassId);
}

TEST_F(uOmBossDieIceTest, withoutADamagePointThePiecesOnlyDrop) {
    TestDieIce* ice = place<TestDieIce>({0.0f, kHeight, 0.0f});
    frame(2);
    ASSERT_EQ(bodyCount(*ice), kTestPieces);
    EXPECT_TRUE(ice->mHavokMove);
    frame(10);
    // Piece i starts at x = 10 * i, so piece 3 must still be at 30 after falling. Without a damage
    // point nothing pushes sideways or turns it; only the height changes.
    for (u32 i = 0; i < kTestPieces; ++i) {
        SCOPED_TRACE(i);
        const ZeVector3 at = ice->getJoint(i)->mWorldMat.translation();
        EXPECT_NEAR(at.x, 10.0f * f32(i), 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        EXPECT_LT(at.y, kHeight);
        EXPECT_NEAR(length(spin(*ice, i)), 0.0f, 1e-4f);
    }
}

TEST_F(uOmBossDieIceTest, thePiecesFlyFromTheDamagePointAtTheBreakSpeedAndAPieceOnItAlongTheDirection) {
    TestDieIce* ice = place<TestDieIce>({0.0f, kHeight, 0.0f});
    frame();
    // Piece 2 stands at x = 20, exactly on the damage point, so no direction leads away from it
    // and the given direction along z is taken instead.
    const ZeVector3 onPiece2(20.0f, kHeight, 0.0f);
    // The damage is set between the first frame and the second, after which the bodies exist and
    // carry the push.
    ice->setDamage(onPiece2, ZeVector3(0.0f, 0.0f, 1.0f));
    frame();
    ASSERT_EQ(bodyCount(*ice), kTestPieces);
    for (u32 i = 0; i < kTestPieces; ++i) {
        SCOPED_TRACE(i);
        const ZeVector3 v = velocity(*ice, i);
        // Pieces 0 and 1 lie left of x = 20 and get -7, pieces 3 to 5 lie right of it and get +7.
        // The vertical speed is not compared, as gravity has already acted for a step.
        const ZeVector3 expected =
            i == 2 ? ZeVector3(0.0f, 0.0f, 7.0f) : ZeVector3(i < 2 ? -7.0f : 7.0f, 0.0f, 0.0f);
        // One physics step of the world after the push.
        EXPECT_NEAR(v.x, expected.x, 0.01f);
        EXPECT_NEAR(v.z, expected.z, 0.01f);
    }
}

TEST_F(uOmBossDieIceTest, aPartWithoutAJointGetsNoBodyEvenWhenPushed) {
    // Overwrites the fixture's model with one of four joints while six layouts stay, so parts 4
    // and 5 have a layout but nothing to move.
    writeModel("model\\test\\ice", kTestPieces - 2, false);
    TestDieIce* ice = place<TestDieIce>({0.0f, kHeight, 0.0f});
    frame();
    ice->setDamage(ZeVector3(-10.0f, kHeight, 0.0f), ZeVector3(0.0f, 1.0f, 0.0f));
    frame();
    EXPECT_EQ(bodyCount(*ice), kTestPieces - 2);
    EXPECT_EQ(ice->getPartBody(kTestPieces - 2), nullptr);
    EXPECT_EQ(ice->getPartBody(kTestPieces - 1), nullptr);
    frame(10);
    EXPECT_LT(ice->getJoint(0)->mWorldMat.translation().y, kHeight) << "the jointed parts still fly";
}

TEST_F(uOmBossDieIceTest, theSpinLimitAndFactorFollowTheGameSpeed) {
    struct Case {
        bool mIsFixed;
        f32 mDelta;
        f32 mSpin;  // |angular velocity| of a piece pushed a right angle away from the direction
    };
    // 0.08726646 radians are 5 degrees. At step 1 the limit of 5 degrees times 100 gives a spin of
    // about 8.73; at step 0.5 the limit halves to 2.5 degrees and the factor is 50.5, which gives
    // about 2.20.
    const Case cases[] = {{true, 1.0f, 0.08726646f * 100.0f}, {false, 0.5f, 0.04363323f * 50.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mDelta);
        TestDieIce* ice = place<TestDieIce>({0.0f, kHeight, 0.0f});
        frame();
        // Piece 1 at x = 10 is pushed along x, away from the point at -10, while the direction is
        // y. The two are at a right angle, so the turn reaches its limit and its axis is z.
        ice->setDamage(ZeVector3(-10.0f, kHeight, 0.0f), ZeVector3(0.0f, 1.0f, 0.0f));
        // The changed speed covers only the frame that gives the spin, and is put back before the
        // first check that can leave the test.
        mpMain->mIsUseTurbo = c.mIsFixed;
        mpMain->setDelta(c.mDelta);
        frame();
        mpMain->setDelta(1.0f);
        mpMain->mIsUseTurbo = true;
        ASSERT_NE(ice->getPartBody(1), nullptr);
        const ZeVector3 w = spin(*ice, 1);
        // One physics step of the world after the spin was given.
        EXPECT_NEAR(length(w), c.mSpin, c.mSpin * 0.002f);
        EXPECT_NEAR(std::fabs(w.z), c.mSpin, c.mSpin * 0.002f)
            << "about the axis from the direction to the push";
        // The object is taken off its line and deleted by hand, so the next case starts with no
        // pieces of this one in the world.
        sUnit::spInstance->removeUnit(ice);
        delete ice;
    }
}

TEST_F(uOmBossDieIceTest, theMembersMasksHideTheirPartsAndHiddenPartsGetNoBody) {
    uOm4023* body =
        placeMember<uOm4023>("model\\gh\\gh15\\om4023", "tool\\Havok\\LinkCollision\\om4023_%02d");
    // An empty mask hides parts 0 to 4; the remaining pieces have no bit and all get their bodies.
    body->mIntactMask = 0;
    frame(2);
    for (u32 part = 0; part < 5; ++part) {
        SCOPED_TRACE(part);
        EXPECT_FALSE(body->isPartsDisp(part));
        EXPECT_EQ(body->getPartBody(part), nullptr);
    }
    EXPECT_EQ(bodyCount(*body), uOm4023::kPieceNum - 5);

    uOm4024* wings =
        placeMember<uOm4024>("model\\gh\\gh08\\om4024", "tool\\Havok\\LinkCollision\\om4024_%02d");
    // Three bits are cleared over two masks, and each must hide its own part.
    wings->mIntactMaskA = uOm4024::kPieceMask & ~(1u << 0) & ~(1u << 8);
    wings->mIntactMaskB = uOm4024::kPieceMask & ~(1u << 20);
    frame();
    // Parts 138, 134 and 107 must be hidden. Their neighbours 139, 135 and 106 must stay shown,
    // which would fail if the count from a bit to its part were off by one that way.
    struct Hidden {
        u32 mPart;
        bool mIsShown;
    };
    // Mask A's bit 0 is part 138, bit 8 part 138 - 6 + 2; mask B's bit 20 is part 138 - 36 + 4 + 1.
    const Hidden rows[] = {{138, false}, {134, false}, {107, false}, {139, true}, {135, true}, {106, true}};
    for (const Hidden& row : rows)
        EXPECT_EQ(wings->isPartsDisp(row.mPart), row.mIsShown) << row.mPart;
    EXPECT_TRUE(wings->mUCharFlag0 & uCharacter::Flag0NoCull);
    EXPECT_TRUE(wings->mUCharFlag1 & uCharacter::Flag1AreaOverForceOff);

    uOm4022* ice = placeMember<uOm4022>("model\\gh\\gh0A\\om4022", "tool\\Havok\\LinkCollision\\om4022_%02d");
    // Ten bits are in use; clearing the first and the last leaves 0x1FE. These two bits hide all
    // four parts checked, so one bit can stand for more than one part.
    ice->mIntactMask = 0x3FF & ~(1u << 0) & ~(1u << 9);
    frame();
    for (u32 part : {59u, 64u, 42u, 43u})
        EXPECT_FALSE(ice->isPartsDisp(part)) << part;
    for (u32 part : {58u, 41u, 28u})
        EXPECT_TRUE(ice->isPartsDisp(part)) << part;
}

TEST_F(uOmBossDieIceTest, thePiecesRestFadeAndTheObjectEndsWithItsBodiesRemoved) {
    struct Case {
        uOmBossDieIce* mpIce;
        f32 mRest;
    };
    uOm4025* carcass =
        placeMember<uOm4025>("model\\gh\\gh13\\Om4025", "tool\\Havok\\LinkCollision\\Om4025_%02d");
    carcass->mIntactMask = 0xFF;
    // The order matters: the loop below reads the test member as cases[0] and the carcass as
    // cases[1].
    const Case cases[] = {{place<TestDieIce>({0.0f, kHeight, 0.0f}), 450.0f}, {carcass, 210.0f}};
    // Taken before the first frame, while the placed objects have no bodies yet, so the count
    // stands for the stage alone.
    const u32 stage = bodyNum();
    frame(2);
    EXPECT_EQ(bodyNum(), stage + kTestPieces + uOm4025::kPieceNum);
    for (const Case& c : cases) {
        // In mRno3, 1 is the rest and 2 the fade; mFTimer0 holds the frames left of the current
        // one.
        EXPECT_EQ(c.mpIce->mRno3, 1);
        EXPECT_EQ(c.mpIce->mFTimer0, c.mRest);
    }
    u32 frames = 0;
    // The limit of 700 ends the loop even if an object stays on its line; the range check after it
    // then fails instead of the test hanging.
    while (frames < 700 && (isOnLine(cases[0].mpIce) || isOnLine(cases[1].mpIce))) {
        frame();
        ++frames;
        for (const Case& c : cases) {
            // The fade takes 30 frames, so with 15 left the transparency is 15 / 30 = 0.5.
            if (isOnLine(c.mpIce) && c.mpIce->mRno3 == 2 && c.mpIce->mFTimer0 == 15.0f) {
                EXPECT_NEAR(c.mpIce->mOmTransparency, 0.5f, 1e-6f);
            }
        }
        // 210 + 30 + 6 is 246 frames, the latest at which the carcass may still have been ending.
        // The test member rests 450 frames, so its six bodies must still be there.
        if (frames == u32(210 + 30 + 6)) {
            EXPECT_FALSE(isOnLine(carcass)) << "rest 210, fade 30";
            EXPECT_EQ(bodyNum(), stage + kTestPieces) << "the carcass's bodies went with it";
        }
    }
    EXPECT_GE(frames, 450u + 30u);
    EXPECT_LE(frames, 450u + 30u + 6u) << "the set-up frames and the end";
    EXPECT_EQ(bodyNum(), stage);
}

TEST_F(uOmBossDieIceTest, eachMemberRequestsItsLayoutsByNumberAndAMissingOneFailsTheBinding) {
    struct Case {
        // Lambdas without captures convert to this pointer, so each row can make a different class
        // behind the common base.
        uOmBossDieIce* (*mMake)();
        cResMan* mpSet;
        const char* mpModel;
        const char* mpPattern;
        u32 mCount;
    };
    const Case cases[] = {
        {[]() -> uOmBossDieIce* { return new uOm4009; }, &uOm4009::sResMan, "model\\gh\\gh1A\\Om4009",
         "tool\\Havok\\LinkCollision\\Om4009_%02d", 77},
        {[]() -> uOmBossDieIce* { return new uOm4020; }, &uOm4020::sResMan, "model\\gh\\gh10\\om4020",
         "tool\\Havok\\LinkCollision\\om4020_%02d", 157},
        {[]() -> uOmBossDieIce* { return new uOm4022; }, &uOm4022::sResMan, "model\\gh\\gh0A\\om4022",
         "tool\\Havok\\LinkCollision\\om4022_%02d", 65},
        {[]() -> uOmBossDieIce* { return new uOm4023; }, &uOm4023::sResMan, "model\\gh\\gh15\\om4023",
         "tool\\Havok\\LinkCollision\\om4023_%02d", 34},
        {[]() -> uOmBossDieIce* { return new uOm4024; }, &uOm4024::sResMan, "model\\gh\\gh08\\om4024",
         "tool\\Havok\\LinkCollision\\om4024_%02d", 144},
        {[]() -> uOmBossDieIce* { return new uOm4025; }, &uOm4025::sResMan, "model\\gh\\gh13\\Om4025",
         "tool\\Havok\\LinkCollision\\Om4025_%02d", 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpPattern);
        writeModel(c.mpModel, c.mCount, false);
        writePieces(c.mpPattern, c.mCount);
        // The member is never put on a line, so the unique_ptr owns it and binding is called by
        // hand.
        std::unique_ptr<uOmBossDieIce> member(c.mMake());
        EXPECT_EQ(member->mHavokPartsNum, c.mCount);
        ASSERT_TRUE(member->bindResources());
        char name[256];
        for (u32 i = 0; i < c.mCount; ++i) {
            // The number has at least two digits: 7 gives 07, while 143 stays 143. Comparing the
            // full path shows that each layout sits at its own index.
            std::snprintf(name, sizeof(name), c.mpPattern, i);
            ASSERT_NE(member->getPartLayout(i), nullptr) << i;
            EXPECT_STREQ(member->getPartLayout(i)->getPath(), name);
        }
        EXPECT_EQ(member->getPartLayout(c.mCount), nullptr) << "past the count";
        // The member must be gone before the set is looked at, since it is the set's only user.
        member.reset();
        EXPECT_EQ(c.mpSet->getItem(), nullptr);

        // The last number is taken, 76 for a count of 77, so the failure must be noticed after all
        // the other layouts were found.
        std::snprintf(name, sizeof(name), c.mpPattern, c.mCount - 1);
        std::string path =
            "nativePC/" + std::string(name) + "." + rHavokLinkCollisionLayout::kForm.mpExtension;
        // Resource names use backslashes; the path on disk is built with slashes so that it works
        // on any platform.
        for (char& ch : path) {
            if (ch == '\\')
                ch = '/';
        }
        // Asserting the removal proves the file was there, so the failed binding below comes from
        // its absence.
        ASSERT_TRUE(std::filesystem::remove(mFolder.path() / path));
        std::unique_ptr<uOmBossDieIce> failed(c.mMake());
        EXPECT_FALSE(failed->bindResources());
        // A failed binding has already asked for the model and other layouts; destroying the
        // member must let those go too.
        failed.reset();
        EXPECT_EQ(c.mpSet->getItem(), nullptr);
    }
}
