/*
 * Each test writes the model, collision and layout files a prop loads, places the prop on the
 * rig's line and steps frames, then reads back its position, tilt, life or place on the line.
 * Files have to be written before the prop is placed and stepped, and the body count is taken
 * before placement so that the difference belongs to the prop alone. The one exception builds its
 * props directly, with no files or frames, to read what their constructors set.
 */
#include "../OmTestRig.h"
#include "GameMath.h"
#include "uOm8603.h"
#include "uOm860d.h"

#include <cmath>
#include <memory>

namespace {

/// The angle between the unit's up axis and the world's, in degrees.
f32 tiltOf(const uCharacter& unit) {
    // Row 1 of the rotation matrix is the unit's up axis. The absolute value makes an upside-down
    // unit read as 0, so results run from 0 to 90, and fmin keeps a rounded length just above 1
    // from turning acos into NaN. A 30 degree roll gives up.y = 0.866 and so 30.
    const ZeVector3 up = normalize(quatToMatrix(unit.getQuat()).row(1));
    return std::acos(std::fmin(1.0f, std::fabs(up.y))) * 180.0f / kZePi;
}

}  // namespace

TEST_F(OmTestRig, aBallDroppedOntoTheFloorRestsWithItsCentreTenAboveIt) {
    writeModel("model\\om\\om8603\\om8603");
    writeCollision("collision\\om\\om8603\\om8603");
    const u32 before = bodyNum();
    uOm8603* ball = place<uOm8603>({300.0f, 100.0f, 200.0f});
    frame(2);
    ASSERT_EQ(bodyNum(), before + 1);
    ASSERT_NE(ball->mpHavokBody, nullptr);
    EXPECT_EQ(ball->mCharMaterial, 11u);
    EXPECT_EQ(ball->mRno1, 0);
    frame(300);
    EXPECT_NEAR(ball->getPos().y, 10.0f, 1.0f);
    ZeVector3 body;
    sHavok::spInstance->getBodyPosition(body, ball->mpHavokBody);
    EXPECT_LT(length(body - ball->getPos()), 0.01f) << "the unit is where its body is";
}

TEST_F(OmTestRig, aShapePropTippedBy30DegreesRightsItself) {
    writeModel("model\\om\\om8616\\om8616");
    writeCollision("collision\\om\\om8616\\om8616");
    writeBoxLayout("tool\\Havok\\LinkCollision\\om8616", {25.0f, 50.0f, 25.0f}, 10.0f);
    const u32 before = bodyNum();
    uOm8616* prop = place<uOm8616>({300.0f, 50.0f, 200.0f});
    // The angle is in radians, about z, and is set before any frame runs, so the tilt is already
    // there when the body appears.
    prop->setAngle({0.0f, 0.0f, 30.0f * kZePi / 180.0f});
    frame(2);
    ASSERT_EQ(bodyNum(), before + 1);
    EXPECT_NEAR(tiltOf(*prop), 30.0f, 1.0f);
    frame(300);
    EXPECT_LT(tiltOf(*prop), 5.0f);
}

TEST_F(OmTestRig, aShapePropWhoseBodyCannotBeMadeStaysAsItWasSet) {
    writeModel("model\\om\\om8616\\om8616");
    writeCollision("collision\\om\\om8616\\om8616");
    // Unlike a missing layout file, which takes the prop off the line, this one loads but yields
    // no body, so the prop stays.
    writeShapelessLayout("tool\\Havok\\LinkCollision\\om8616");
    const u32 before = bodyNum();
    uOm8616* prop = place<uOm8616>({300.0f, 50.0f, 200.0f});
    prop->setAngle({0.0f, 0.0f, 30.0f * kZePi / 180.0f});
    frame(30);
    ASSERT_TRUE(isOnLine(prop));
    EXPECT_EQ(prop->mpHavokBody, nullptr);
    EXPECT_EQ(bodyNum(), before);
    // With no body to drive it, 30 frames may neither drop nor right the prop; hence the tight
    // tolerances here and on the tilt.
    EXPECT_TRUE(nearVec(prop->getPos(), {300.0f, 50.0f, 200.0f}, 1e-3f));
    EXPECT_NEAR(tiltOf(*prop), 30.0f, 0.1f);
}

TEST_F(OmTestRig, noAttackKindDamagesTheBallOrTheShapePropNorCountsAsAHit) {
    writeModel("model\\om\\om8603\\om8603");
    writeCollision("collision\\om\\om8603\\om8603");
    writeModel("model\\om\\om8616\\om8616");
    writeCollision("collision\\om\\om8616\\om8616");
    writeBoxLayout("tool\\Havok\\LinkCollision\\om8616", {25.0f, 50.0f, 25.0f}, 10.0f);
    std::unique_ptr<uOm86XX> striker;
    cHitTree::Node* attack = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeStriker(striker, attack));
    attack->getAtckParam()->mParam.Point = 10;
    // Every bit is set, so a single hit carries all destruction levels at once.
    attack->getAtckParam()->mParam.DestructionLevel = 0xFFFFFFFF;
    uCharacter* props[] = {place<uOm8603>({0.0f, 100.0f, 0.0f}), place<uOm8616>({300.0f, 50.0f, 0.0f})};
    frame(2);
    for (uCharacter* prop : props) {
        SCOPED_TRACE(prop->getClassInfo()->getName());
        // A fatal failure inside a helper only returns from that helper; the wrapper makes it end
        // the test too.
        ASSERT_NO_FATAL_FAILURE(landHit(attack, prop->mHit.getNode(0), *static_cast<uOm*>(prop)));
        EXPECT_FALSE(prop->mUCharFlag0 & (uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut));
        EXPECT_EQ(prop->mLife, 0.0f);
        // The flags are read straight after the hit; this frame then gives the prop a chance to
        // react, and its mode must still be 0.
        frame(1);
        EXPECT_EQ(prop->mRno1, 0);
    }
}

TEST_F(OmTestRig, theBallTheShapePropAndTheCarAdjustToTheStageWithTheFamilysRadiusAndHeightOfOne) {
    const std::unique_ptr<uCharacter> props[] = {std::make_unique<uOm8603>(), std::make_unique<uOm8616>(),
                                                 std::make_unique<uOm860d>()};
    for (const std::unique_ptr<uCharacter>& prop : props) {
        SCOPED_TRACE(prop->getClassInfo()->getName());
        EXPECT_FALSE(prop->mScrAdj.mSleep);
        EXPECT_EQ(prop->mScrAdj.mRadius, 1.0f);
        EXPECT_EQ(prop->mScrAdj.mHeight, 1.0f);
        EXPECT_EQ(prop->mScrAdj.mCollisionAttr, 0x18F400u);
    }
}

TEST_F(OmTestRig, aPropMissingAFileOrBindingNothingIsGoneAfterItsFirstFrameWithoutABody) {
    const struct {
        const char* mpName;
        bool mHasModel;
        bool mHasCollision;
        bool mHasLayout;
        u32 mClass;
    } cases[] = {
        {"uOm8603 without its model", false, true, true, 8603},
        {"uOm8603 without its collision", true, false, true, 8603},
        {"uOm8616 without its layout", true, true, false, 8616},
        {"uOm8600", true, true, true, 8600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        const std::string digits = std::to_string(c.mClass);
        if (c.mHasModel)
            writeModel("model\\om\\om" + digits + "\\om" + digits);
        if (c.mHasCollision)
            writeCollision("collision\\om\\om" + digits + "\\om" + digits);
        // Only om8616 gets a layout written, so the flag has no effect in the rows of the other
        // classes.
        if (c.mHasLayout && c.mClass == 8616)
            writeBoxLayout("tool\\Havok\\LinkCollision\\om8616", {25.0f, 50.0f, 25.0f}, 10.0f);
        const u32 before = bodyNum();
        // The three branches have different pointer types, so each is cast to the common base to
        // give the conditional one type.
        uCharacter* prop = c.mClass == 8603   ? static_cast<uCharacter*>(place<uOm8603>({}))
                           : c.mClass == 8616 ? static_cast<uCharacter*>(place<uOm8616>({}))
                                              : static_cast<uCharacter*>(place<uOm8600>({}));
        frame(3);
        EXPECT_FALSE(isOnLine(prop));
        EXPECT_EQ(bodyNum(), before);
        // Rows share file names, so leftovers would spoil the next one: the first row writes the
        // om8603 collision, which the second row needs to be absent.
        std::filesystem::remove_all(mFolder.path() / "nativePC" / "model");
        std::filesystem::remove_all(mFolder.path() / "nativePC" / "collision");
        std::filesystem::remove_all(mFolder.path() / "nativePC" / "tool");
    }
}
