/*
 * These tests cover three objects that carry characters: an animated structure, a lift that a
 * nearby player sets off, and a platform that runs between two points on one stage. Each is placed
 * on the move line and stepped by frames, and its state is read from mRno2. What a rider receives
 * comes from getCarryMove, which can also turn the rider and add to the mover's stored move. Game
 * mode, stage number and character mode are global inputs, so the tests set them and the teardown
 * puts them back to 0.
 */
#include "uOm8306.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "aVelderGame.h"
#include "sAreaManager.h"
#include "sScrEditData.h"

#include <cmath>

class Om8306Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeModel("model\\om\\om8306\\om8306");
        writeCollision("collision\\om\\om8306\\om8306");
        writeMotion("motion\\om\\om8306\\om8306");
        writeSound("OM\\OM_8306\\OM_8306", 17);
        writeModel("model\\om\\om830c\\om830c");
        writeCollision("collision\\om\\om830c\\om830c");
        writeSound("OM\\om_830c\\om_830c", 15);
        writeEffects({0x05000108, 0x05000107, 0x05000109});
        cPlayer::activate(0);
    }
    void TearDown() override {
        takeEffects(uOm::kEffectLine);
        // The top is fetched again on every pass because removing a unit changes it. The carriers
        // are deleted here, before the edit data they may read is cleaned up.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm8306::kMoveLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        if (sScrEditData* edit = sScrEditData::spInstance)
            edit->cleanup();
        aVelderGame::mMissionStageNo = 0;
        OmPlayer::clearAll();
        sAreaManager::getInstance()->mGameMode = 0;
        mpMain->mSpCharMode = 0;
        OmTestRig::TearDown();
    }
    // Places a carrier and runs two frames to start it. Tests must set the global modes before
    // this call when the start depends on them. The caller need not delete the object, since the
    // teardown empties the line.
    template <class T>
    T* carrier(const ZeVector3& at) {
        T* object = place<T>(at);
        frame(2);
        EXPECT_EQ(object->getMoveLine(), uOm8306::kMoveLine);
        return object;
    }
    // Only the rider matters to these tests, so the other arguments are null or default. The call
    // is not a plain query: it may turn the rider and change the structure's stored move.
    static ZeVector3 carryOf(const uOm8306& object, cUnit* rider) {
        return object.getCarryMove(nullptr, nullptr, rider, ZeVector4(), ZeVector3());
    }
};

TEST_F(Om8306Test, aRiderIsCarriedAlongButNeverLifted) {
    uOm8306* structure = carrier<uOm8306>({500.0f, 0.0f, 0.0f});
    EXPECT_EQ(structure->getPos(), ZeVector3()) << "placed by its animation";
    OmPlayer* rider = OmPlayer::place(0, {5000.0f, 0.0f, 0.0f});
    // The joint's move shows one frame later, once its world matrix was made.
    structure->setPos({10.0f, 5.0f, -4.0f});
    frame(2);
    EXPECT_EQ(structure->mCarryMove, ZeVector3(10.0f, 5.0f, -4.0f));
    EXPECT_EQ(carryOf(*structure, rider), ZeVector3(10.0f, 0.0f, -4.0f)) << "up is not carried";
    // The move is measured from the last position: 20 - 10 = 10, 0 - 5 = -5 and -8 + 4 = -4. The
    // downward part is kept, while the 5 upward before it was dropped.
    structure->setPos({20.0f, 0.0f, -8.0f});
    frame(2);
    EXPECT_EQ(carryOf(*structure, rider), ZeVector3(10.0f, -5.0f, -4.0f)) << "down is";
    uCoord notCharacter;
    EXPECT_EQ(carryOf(*structure, &notCharacter), ZeVector3());
}

TEST_F(Om8306Test, theSecondRiderOfAFrameTakesTheFirstRidersTurnToo) {
    uOm8306* structure = carrier<uOm8306>({});
    OmPlayer* first = OmPlayer::place(0, {100.0f, 0.0f, 0.0f});
    OmPlayer* second = OmPlayer::place(1, {0.0f, 0.0f, 100.0f});
    const f32 a = 3.14159265f / 2.0f;
    structure->mCarryMove = ZeVector3(1.0f, 0.0f, 2.0f);
    structure->mCarryYaw = a;
    // The quarter turn adds (100, 0, -100) for this rider to the move of (1, 0, 2), which makes
    // 101 and -98. The sum stays in the structure, so the order of the two calls matters.
    const ZeVector3 one = carryOf(*structure, first);
    EXPECT_NEAR(one.x, 101.0f, 1e-3f);
    EXPECT_NEAR(one.z, -98.0f, 1e-3f);
    // This rider's own turn adds (100, 0, 100) to the 101 and -98 left by the first call, giving
    // 201 and 2.
    const ZeVector3 two = carryOf(*structure, second);
    EXPECT_NEAR(two.x, 201.0f, 1e-3f);
    EXPECT_NEAR(two.z, 2.0f, 1e-3f);
    EXPECT_NEAR(first->getAngle().y, a, 1e-4f);
    EXPECT_NEAR(second->getAngle().y, a, 1e-4f);
}

TEST_F(Om8306Test, theLiftTriggersAtTwoHundredForTheSpecialCharacterAndAtOneFiftyOtherwise) {
    const ZeVector3 away(9000.0f, -15000.0f, 0.0f);
    OmPlayer* player = OmPlayer::place(0, away);
    struct Case {
        u8 spMode;
        f32 distance;
        bool starts;
    };
    // The distances lie on both sides of each limit. At 180 the result depends on the mode alone:
    // mode 3 starts the lift and mode 0 does not.
    const Case cases[] = {{0, 140.0f, true}, {0, 180.0f, false}, {3, 180.0f, true}, {3, 210.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spMode) + " at " + std::to_string(c.distance));
        mpMain->mSpCharMode = c.spMode;
        uOm830c* lift = carrier<uOm830c>({0.0f, -15000.0f, 0.0f});
        frame(1);
        EXPECT_EQ(lift->mRno2, 1);
        player->setPos({c.distance, -15000.0f, 0.0f});
        frame(1);
        EXPECT_EQ(lift->mRno2 == 2, c.starts);
        // The player has to be out of reach before the next lift is made, or that lift would start
        // before its own distance is tried.
        player->setPos(away);
        takeEffects(uOm::kEffectLine);
        sUnit::spInstance->removeUnit(lift);
        delete lift;
    }
}

TEST_F(Om8306Test, inGameModeTwoTheLiftStartsAtTheTopAndWaits) {
    // The mode is set before the lift exists, because its starting place is chosen as it starts.
    sAreaManager::getInstance()->mGameMode = 2;
    uOm830c* lift = carrier<uOm830c>({0.0f, -15000.0f, 0.0f});
    frame(1);
    EXPECT_EQ(lift->mRno2, 5);
    EXPECT_EQ(lift->getPos().y, uOm830c::kTop);
    EXPECT_EQ(lift->mInitPos.y, uOm830c::kTopStart);
    EXPECT_EQ(lift->mObjAdj.getNode(0)->mX0, 380.0f);
    frame(20);
    EXPECT_EQ(lift->mRno2, 5);
}

TEST_F(Om8306Test, aPlayerFallingFarBelowSendsTheLiftBackToRiseToItsStart) {
    uOm830c* lift = carrier<uOm830c>({0.0f, -15000.0f, 0.0f});
    OmPlayer* player = OmPlayer::place(0, {100.0f, -15000.0f, 0.0f});
    frame(30);
    ASSERT_EQ(lift->mRno2, 3) << "rising";
    // The player is now 351 below the lift's start, past the 300 or so that calls it back. The
    // lift reappears about 200 below its start and rises from there.
    player->setPos({5000.0f, -15301.0f - 50.0f, 0.0f});
    frame(1);
    EXPECT_EQ(lift->mRno2, 6);
    EXPECT_NEAR(lift->getPos().y, -15200.0f, 20.0f);
    // The player returns to the start's height but stays 5000 away, outside the trigger distance,
    // so the lift can come to rest and wait.
    player->setPos({5000.0f, -15000.0f, 0.0f});
    frame(60);
    EXPECT_EQ(lift->mRno2, 1) << "back at its start, waiting";
    EXPECT_EQ(lift->getPos().y, -15000.0f);
}

TEST_F(Om8306Test, thePlatformCarriesTheStagesUnitBetweenItsPointsOnItsStageOnly) {
    writeModel("model\\om\\om8219\\om8219");
    writeCollision("collision\\om\\om8319\\om8319");
    writeSound("OM\\OM_8319\\OM_8319", 15);
    uOm86XX rider;
    // The slot holds the address of a local unit and is filled before the platform is placed, so
    // the platform finds its rider from the first frame.
    sScrEditData::spInstance->setEditData(uOm8319::kRiderSlot, &rider);
    OmPlayer* player = OmPlayer::place(0, {0.0f, 0.0f, 0.0f});
    uOm8319* platform = carrier<uOm8319>({100.0f, 0.0f, 0.0f});
    frame(3);
    EXPECT_EQ(platform->getPos(), ZeVector3(100.0f, 0.0f, 0.0f)) << "another stage";
    EXPECT_EQ(rider.getPos(), ZeVector3());
    // The stage is kept in the upper byte of the number, hence the shift. Until it matches, the
    // platform and its rider stay where they were.
    aVelderGame::mMissionStageNo = uOm8319::kStage << 8;
    frame(2);
    EXPECT_EQ(platform->getPos(), uOm8319::kStart);
    EXPECT_EQ(rider.getPos(), uOm8319::kStart);
    EXPECT_EQ(platform->mRno2, 1) << "the player has not passed the line";
    player->setPos({-65001.0f, 0.0f, 0.0f});
    frame(101);
    const ZeVector3 half =
        (uOm8319::kStart + ZeVector3(uOm8319::kEnd.x, uOm8319::kEnd.y, uOm8319::kStart.z)) * 0.5f;
    EXPECT_NEAR(platform->getPos().x, half.x, 15.0f);
    EXPECT_NEAR(platform->getPos().y, half.y, 15.0f);
    // The unit takes the platform's place before the platform's own move of the frame.
    EXPECT_LT(length(rider.getPos() + platform->mSpd - platform->getPos()), 1e-2f);
    EXPECT_LT(platform->getCarryMove(nullptr, nullptr, player, ZeVector4(), ZeVector3()).x, 0.0f);
    frame(110);
    EXPECT_EQ(platform->mRno2, 3);
    EXPECT_NEAR(platform->getPos().x, uOm8319::kEnd.x, 15.0f);
    EXPECT_NEAR(platform->getPos().y, uOm8319::kEnd.y, 15.0f);
    // At the end point the platform no longer moves, so a rider gets nothing from it.
    EXPECT_EQ(platform->getCarryMove(nullptr, nullptr, player, ZeVector4(), ZeVector3()), ZeVector3());
}
