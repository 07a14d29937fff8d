/*
 * Launches debris pieces of uOm8201 and checks their whole course: the values a type gives them at
 * launch, the set-up in their first frame, then falling, spinning, bouncing and ending. Random
 * draws are fixed, so speeds and spins can be compared with exact numbers. launch() spawns a piece
 * and returns the newest one, which has not yet had a frame; tests that need its model or scale
 * must run one first. Pieces end by themselves, so a pointer is read only after checking that the
 * piece is still on its line, or before it can have ended.
 */
#include "uOm8201.h"
#include "OmFreePieceRig.h"

#include <cmath>
#include <string>

namespace {

// About 0.9608, so a table speed of -4 is launched as about -3.843. Offsets are not scaled by it.
constexpr f32 kOm8201K = 1.0f - 10.0f / 255.0f;  // every speed factor with the draws fixed at 10

}  // namespace

class uOm8201Test : public OmFreePieceRig<uOm8201> {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        for (const char* model :
             {"model\\om\\om8201\\om8201", "model\\om\\om8206\\om8206", "model\\om\\om8202\\om8202",
              "model\\sh\\sh17\\sh17", "model\\om\\om8224\\om8224"})
            writeModel(model, 1);
        writeEffects({0x050000FF});
        // Without this flag the draws would vary, and the speeds and spins expected below would
        // not hold.
        mpMain->mSystemFlag |= kSystemFixedRandom;
    }
    // Both lines are emptied because a glowing piece puts an effect on a separate line; one left
    // behind would be counted by glowNum() for the next case.
    static void clearPieces() {
        clearLine(kFreeLine);
        clearLine(uOm::kEffectLine);
    }
    /// A piece of `type` launched from a matrix at `position`, with the virtual floor when `virtualFloor`.
    uOm8201* launch(u8 type, const ZeVector3& position, bool virtualFloor = true, f32 floor = -100000.0f) {
        // The default floor is out of reach within a life of 200 frames: even without drag,
        // gravity of 0.95 a frame gives a fall of about 0.95 * 200 * 201 / 2 = 19095.
        EXPECT_TRUE(uOm8201::spawn(type, at(position), virtualFloor, floor));
        return newest();
    }
    /// The glow effects on the effect line.
    static u32 glowNum() {
        u32 n = 0;
        for (cUnit* u = sUnit::spInstance->getLine(uOm::kEffectLine).getTop(); u; u = u->getNext()) {
            const auto* edit = zeCast<uVelderEffectEdit>(u);
            // The cast gives null for units of another class on this line, so the null test must
            // come before the name is read.
            n += edit && edit->getUnitName() == effectFile(0x050000FF) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(uOm8201Test, theLaunchFollowsTheTypeRowAndTheFixedDraws) {
    // Speeds are listed before scaling by kOm8201K. The spin is the finished value: 4.0 comes from
    // a base of 20 and 1.2 from a base of 6.
    const struct {
        u8 mType;
        ZeVector3 mOffset;
        ZeVector3 mSpeed;
        u8 mBounces;
        f32 mLife;
        f32 mSpin;  // 0.2 times the spin base
    } kCases[] = {
        {0, {0.0f, 0.0f, 0.0f}, {-1.0f, 0.5f, -0.5f}, 6, 200.0f, 4.0f},
        {2, {0.0f, 0.0f, 0.0f}, {-4.0f, 1.0f, -1.0f}, 12, 300.0f, 4.0f},
        {4, {0.97f, -14.2f, -28.27f}, {0.0f, 0.3f, -10.0f}, 6, 200.0f, 4.0f},
        {12, {7.881f, 10.28f, -32.0f}, {0.0f, -0.1f, -0.3f}, 6, 200.0f, 4.0f},
        {22, {20.0f, 60.0f, -100.0f}, {10.0f, 0.0f, 0.0f}, 6, 200.0f, 4.0f},
        {24, {0.0f, -10.0f, 0.0f}, {0.0f, 0.1f, 0.2f}, 6, 200.0f, 1.2f},
    };
    const ZeVector3 at(100.0f, 200.0f, 300.0f);
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.mType));
        uOm8201* piece = launch(c.mType, at);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->mDebrisType, c.mType);
        EXPECT_TRUE(piece->mUCharFlag0 & (1u << 30));
        EXPECT_TRUE(nearVec(piece->getPos(), at + c.mOffset, 1e-4f));
        EXPECT_TRUE(nearVec(piece->mSpd, c.mSpeed * kOm8201K, 1e-5f));
        EXPECT_EQ(piece->mBoundNum, c.mBounces);
        EXPECT_EQ(piece->mDebrisLife, c.mLife);
        EXPECT_FLOAT_EQ(piece->mResist, 0.981f);
        EXPECT_FLOAT_EQ(piece->mGravity, -0.95f);
        EXPECT_TRUE(nearVec(piece->mRot, ZeVector3(c.mSpin, 0.0f, c.mSpin), 1e-5f)) << "never negated";
        clearPieces();
    }

    // A yaw of a quarter turn turns the offset and the speed with it.
    ASSERT_TRUE(uOm8201::spawnAtYaw(4, at, kZePi * 0.5f, true, -100000.0f));
    uOm8201* turned = newest();
    ASSERT_NE(turned, nullptr);
    // The quarter turn maps (x, z) to (z, -x) and leaves y alone: the offset (0.97, -28.27)
    // becomes (-28.27, -0.97), and the speed (0, -10) becomes (-10, 0) before scaling.
    EXPECT_TRUE(nearVec(turned->getPos(), at + ZeVector3(-28.27f, -14.2f, -0.97f), 1e-3f));
    EXPECT_TRUE(nearVec(turned->mSpd, ZeVector3(-10.0f * kOm8201K, 0.3f * kOm8201K, 0.0f), 1e-4f));

    // A type past the table makes nothing (it would be read past the table).
    clearPieces();
    // The last valid type is 24. The lines were cleared just before, so a null newest() proves
    // that no piece was made.
    EXPECT_FALSE(uOm8201::spawn(25, ZeMatrix::identity(), true, 0.0f));
    EXPECT_EQ(newest(), nullptr);
}

TEST_F(uOm8201Test, itsFirstFrameSetsItUpByTypeAndThenItFallsAndSpins) {
    // Each row is checked after one frame. Type 24 gets the first model here because the game is
    // offline; the online choice has its own test below.
    const struct {
        u8 mType;
        bool mIsSmall;
        bool mIsGlowing;
        bool mIsPart0Hidden;
        const char* mpModel;
    } kCases[] = {
        {0, true, false, false, "model\\om\\om8201\\om8201"},
        {3, false, false, false, "model\\om\\om8201\\om8201"},
        {5, false, false, false, "model\\om\\om8206\\om8206"},
        {9, false, true, false, "model\\om\\om8202\\om8202"},
        {14, false, false, true, "model\\sh\\sh17\\sh17"},
        {16, true, false, false, "model\\om\\om8206\\om8206"},
        {23, true, false, false, "model\\om\\om8201\\om8201"},
        {24, false, false, false, "model\\om\\om8201\\om8201"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.mType));
        uOm8201* piece = launch(c.mType, {0.0f, 500.0f, 0.0f});
        ASSERT_NE(piece, nullptr);
        frame();
        ASSERT_TRUE(onFreeLine(piece));
        ASSERT_NE(piece->getModel(), nullptr);
        EXPECT_STREQ(piece->getModel()->getPath(), c.mpModel);
        EXPECT_EQ(piece->getScale().x, c.mIsSmall ? 0.5f : 1.0f);
        EXPECT_FALSE(piece->mUCharFlag1 & uCharacter::Flag1Alive);
        EXPECT_TRUE(piece->mObjAdj.mSleep);
        EXPECT_TRUE(piece->mScrAdj.mSleep);
        EXPECT_EQ(piece->isPartsDisp(0), !c.mIsPart0Hidden);
        EXPECT_EQ(glowNum(), c.mIsGlowing ? 1u : 0u);
        clearPieces();
    }

    // Gravity and the move each frame, and the spin about the local X and then Z axis.
    uOm8201* piece = launch(0, {0.0f, 500.0f, 0.0f});
    ASSERT_NE(piece, nullptr);
    frame();
    // These are read after the set-up frame, so the next frame shows one plain update.
    const ZeVector3 position = piece->getPos();
    const ZeVector3 speed = piece->mSpd;
    const ZeQuaternion before = piece->getQuat();
    frame();
    EXPECT_NEAR(piece->mSpd.y, speed.y - 0.95f, 1e-5f);
    EXPECT_TRUE(nearVec(piece->getPos(), position + piece->mSpd, 1e-4f))
        << "the update comes before the move";
    // Half of the 4 degree spin in radians, about 0.0349, as a quaternion stores the sine and
    // cosine of the half angle. Multiplying on the right makes each turn local, and the X turn has
    // to come before the Z turn.
    const f32 h = 4.0f * 0.017453292f * 0.5f;
    const ZeQuaternion expected =
        normalize(normalize(before * ZeQuaternion{std::sin(h), 0.0f, 0.0f, std::cos(h)}) *
                  ZeQuaternion{0.0f, 0.0f, std::sin(h), std::cos(h)});
    const ZeQuaternion after = piece->getQuat();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(
        std::fabs(after.x * expected.x + after.y * expected.y + after.z * expected.z + after.w * expected.w),
        1.0f, 1e-5f);
}

TEST_F(uOm8201Test, aPieceEndsByItsBouncesOrItsLifeAndTheVirtualFloorReversesTheWholeSpeed) {
    // Far above any floor: both types end by their life of 200 frames.
    for (u8 type : {u8(0), u8(13)}) {
        SCOPED_TRACE(int(type));
        uOm8201* piece = launch(type, {0.0f, 1000.0f, 0.0f});
        // The first frame sets it up, the 200th update kills it and it leaves its line two frames later.
        EXPECT_EQ(framesLived(piece, 400), 203u);
    }

    // On the virtual floor: type 0 ends at its sixth bounce, type 13 only by its life.
    const struct {
        u8 mType;
        u32 mFrames;
    } kCases[] = {{0, 40}, {13, 203}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.mType));
        uOm8201* piece = launch(c.mType, {0.0f, 10.0f, 0.0f}, true, 0.0f);
        // The cap of 400 lies well above the 203 frames of a full life, so a piece that failed to
        // end would not pass as one that ended by its life.
        const u32 lived = framesLived(piece, 400);
        if (c.mType == 13) {
            EXPECT_EQ(lived, c.mFrames);
        } else {
            EXPECT_LT(lived, c.mFrames);
        }
    }

    uOm8201* piece = launch(0, {0.0f, 1.0f, 0.0f}, true, 0.0f);
    ASSERT_NE(piece, nullptr);
    // The next step would reach y = 1 - 5 = -4, below the floor at 0, so it bounces. The whole
    // speed is multiplied by -0.3, giving (-0.6, 1.5, -0.9), and the piece moves by that at once,
    // which puts y at 2.5.
    piece->mSpd = ZeVector3(2.0f, -5.0f, 3.0f);
    const u8 bounces = piece->mBoundNum;
    EXPECT_TRUE(piece->bounceFloor());
    EXPECT_TRUE(nearVec(piece->mSpd, ZeVector3(-0.6f, 1.5f, -0.9f), 1e-5f));
    EXPECT_TRUE(nearVec(piece->getPos(), ZeVector3(-0.6f, 2.5f, -0.9f), 1e-5f));
    EXPECT_EQ(piece->mBoundNum, bounces) << "the update counts the bounce";
    // From y = 2.5 this step ends at 1.5, still above the floor, so there is no bounce.
    piece->mSpd = ZeVector3(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(piece->bounceFloor()) << "the next step stays above the floor";
}

TEST_F(uOm8201Test, onTheStageCollisionItBouncesUntilItsBouncesRunOut) {
    addFloorMesh();
    uOm8201* piece = launch(0, {0.0f, 30.0f, 0.0f}, false);
    ASSERT_NE(piece, nullptr);
    // The set-up frame runs before the bounce count is read, so the loop starts from a piece in
    // normal motion.
    frame();
    u32 bounces = 0;
    u8 left = piece->mBoundNum;
    u32 frames = 0;
    // The limit of 300 ends the loop even if the piece stays on its line.
    while (frames < 300 && onFreeLine(piece)) {
        frame();
        ++frames;
        // The line is checked again because the frame just run may have removed the piece. The
        // sixth bounce can still be seen, as a killed piece stays on its line for a short while.
        if (onFreeLine(piece) && piece->mBoundNum != left) {
            ++bounces;
            left = piece->mBoundNum;
            EXPECT_GE(piece->getPos().y, 0.0f) << "kept above the floor";
        }
    }
    EXPECT_FALSE(onFreeLine(piece)) << "gone at its sixth bounce";
    EXPECT_EQ(bounces, 6u) << "killed at its sixth bounce";
    EXPECT_EQ(left, 0);
    EXPECT_LT(frames, 200u) << "before its life ran out";
}

TEST_F(uOm8201Test, onlineType24UsesTheFifthModel) {
    setOnline(true);
    // The online state has to be set before the launch and the first frame, in which the model is
    // chosen.
    uOm8201* piece = launch(24, {0.0f, 500.0f, 0.0f});
    ASSERT_NE(piece, nullptr);
    frame();
    ASSERT_TRUE(onFreeLine(piece));
    ASSERT_NE(piece->getModel(), nullptr);
    EXPECT_STREQ(piece->getModel()->getPath(), "model\\om\\om8224\\om8224");
    clearPieces();
    setOnline(false);
}
