#include "uOmDoors.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "cObjAdj.h"

#include <algorithm>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

bool played(const Plays& plays, const cResource* bank, s32 number) {
    return std::find(plays.begin(), plays.end(), std::make_pair(bank, number)) != plays.end();
}

}  // namespace

class OmDoorsTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
    }
    void TearDown() override {
        for (u32 bank : {5u, 6u})
            mpMain->mMissionEventFlag[bank] = 0;
        mpMain->mDataBoxFlag = 0;
        OmPlayer::clearAll();
        OmTestRig::TearDown();
    }
    void write8317() {
        writeModel("model\\om\\om8317\\om8317");
        writeCollision("collision\\om\\om8317\\om8317");
        writeEffects({0x05000161, 0x05000162, 0x05000163, 0x05000164});
        mpBank = writeSound("OM\\OM_8317\\OM_8317", 14);
    }
    void write8318() {
        writeModel("model\\om\\om8318\\om8318");
        writeCollision("collision\\om\\om8318\\om8318", 2);
        mpBank = writeSound("OM\\OM_8318\\OM_8318", 14);
    }
    void write820e() {
        writeModel("model\\om\\om820e\\om820e");
        writeCollision("collision\\om\\om820e\\om820e", 2);
        writeEffects({0x040000BB});
    }
    void write8316() {
        writeModel("model\\om\\om8316\\om8316");
        writeCollision("collision\\om\\om8316\\om8316", 3);
        writeEffects({0x05000106, 0x040000BC});
    }
    template <class T>
    T* standing(const ZeVector3& at, std::initializer_list<u32> words) {
        T* object = place<T>(at);
        u32 i = 0;
        for (u32 word : words)
            object->mUserWork[i++] = word;
        frame(2);  // the set-up, then the first update
        EXPECT_TRUE(isOnLine(object));
        return object;
    }
    static f32 leaf(const uOm8317& door) { return door.getJoint(0)->mTrans.y; }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(OmDoorsTest, theFlagDoorClosedAtStartTakesItsShapeSilentlyAndClosesWithSoundAndShake) {
    write8317();
    uOm8317* door = standing<uOm8317>({}, {0, 3});
    EXPECT_EQ(door->mRno3, 2);
    const cObjAdjTree::Node* node = door->mObjAdj.getNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->mX0, 50.0f);
    EXPECT_EQ(node->mZ0, 160.0f);
    EXPECT_EQ(node->mX1, -340.0f);
    EXPECT_FALSE(played(takeSounds(), mpBank, 12));

    mpMain->mMissionEventFlag[6] = 0x80000000u >> 3;
    frame(1);
    EXPECT_TRUE(played(takeSounds(), mpBank, 12)) << "opening";
    frame(30);
    EXPECT_EQ(leaf(*door), 500.0f);
    EXPECT_EQ(door->mRno2, 2);
    EXPECT_TRUE(door->mObjAdj.mSleep);
    takeSounds();

    mpMain->mMissionEventFlag[6] = 0;
    door->mCamRequestAt = {};
    frame(1);
    EXPECT_TRUE(played(takeSounds(), mpBank, 12)) << "closing from the top";
    EXPECT_EQ(leaf(*door), 480.0f) << "moves on the update it starts";
    while (leaf(*door) > 40.0f)
        frame(1);
    // The arrival's update alone: the frame sends and clears the shake request.
    door->update();
    door->update();
    EXPECT_EQ(leaf(*door), 0.0f);
    EXPECT_FALSE(door->mObjAdj.mSleep);
    EXPECT_TRUE(played(takeSounds(), mpBank, 13));
    EXPECT_TRUE(door->mCamRequestAt.mActive);
    EXPECT_EQ(door->mCamRequestAt.mTime, 15);
    EXPECT_EQ(door->mRno2, 0);
}

TEST_F(OmDoorsTest, theOneShotDoorClosedForGoodBeforeItStartsNeverOpens) {
    write8317();
    mpMain->mMissionEventFlag[5] = 1u << 21;
    uOm8317* door = standing<uOm8317>({}, {4, 0});
    frame(1);
    EXPECT_EQ(door->mRno2, 5);
    mpMain->mMissionEventFlag[6] = 0x80000000u;
    frame(10);
    EXPECT_EQ(leaf(*door), 0.0f);
    EXPECT_EQ(door->mRno2, 5);
}

TEST_F(OmDoorsTest, theOneShotDoorOpensOnItsFlagAndWaitsForTheOtherTwo) {
    write8317();
    uOm8317* door = standing<uOm8317>({}, {4, 0});
    mpMain->mMissionEventFlag[6] = 0x80000000u;
    frame(30);
    EXPECT_EQ(door->mRno2, 2);
    frame(1000);
    EXPECT_EQ(door->mRno2, 2) << "the timer never ends the wait";
    mpMain->mMissionEventFlag[5] = 1u << 21;
    frame(30);
    EXPECT_EQ(door->mRno2, 5);
    EXPECT_EQ(leaf(*door), 0.0f);
}

TEST_F(OmDoorsTest, theFlagLiftReversesHalfWayWithoutRestartingItsLoop) {
    write8318();
    uOm8318* lift = standing<uOm8318>({}, {0, 0});
    EXPECT_FALSE(lift->mObjAdj.getNode(1)->mEntry);
    mpMain->mMissionEventFlag[6] = 0x80000000u;
    frame(11);
    EXPECT_EQ(lift->getPos().y, 200.0f);
    EXPECT_TRUE(played(takeSounds(), mpBank, 12));
    mpMain->mMissionEventFlag[6] = 0;
    frame(3);
    EXPECT_EQ(lift->getPos().y, 140.0f);
    EXPECT_FALSE(played(takeSounds(), mpBank, 12)) << "the loop goes on";
    frame(10);
    EXPECT_EQ(lift->getPos().y, 0.0f);
    EXPECT_EQ(lift->mRno3, 0);
}

TEST_F(OmDoorsTest, aSlidingDoorOpenAtStartClosesOnlyOnBit29) {
    write8316();
    uOm8316* door = standing<uOm8316>({}, {0, 1});
    EXPECT_EQ(door->mRno2, 2);
    EXPECT_NEAR(door->getPos().x, 200.0f, 1e-3f);
    EXPECT_TRUE(door->mObjAdj.getNode(2)->mEntry);
    mpMain->mMissionEventFlag[5] = 1u << 28;
    frame(20);
    EXPECT_EQ(door->mRno2, 2);
    mpMain->mMissionEventFlag[5] = 1u << 29;
    frame(1);
    EXPECT_FALSE(door->mObjAdj.getNode(2)->mEntry);
    frame(45);
    EXPECT_EQ(door->mRno2, 4);
    EXPECT_EQ(door->getPos(), ZeVector3());
}

TEST_F(OmDoorsTest, theSlideDirectionFollowsTheVariantAndOtherVariantsStayAtRest) {
    write8316();
    struct Case {
        u32 variant;
        f32 x;
        u8 step;
    };
    // Variant 2 has no slide angle: it never moves.
    const Case cases[] = {{0, 200.0f, 2}, {1, -200.0f, 2}, {2, 0.0f, 0}, {31, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        uOm8316* door = standing<uOm8316>({}, {c.variant, 1});
        frame(2);
        EXPECT_NEAR(door->getPos().x, c.x, 1e-3f);
        EXPECT_EQ(door->mRno2, c.step);
        sUnit::spInstance->removeUnit(door);
        delete door;
    }
}

TEST_F(OmDoorsTest, theDropGateAlreadyDownWaitsForTheDataBoxBit) {
    write820e();
    uOm820e* gate = standing<uOm820e>({0.0f, 100.0f, 0.0f}, {1, 1});
    EXPECT_EQ(gate->mRno2, 2);
    EXPECT_EQ(gate->getPos().y, 100.0f);
    frame(10);
    EXPECT_EQ(gate->getPos().y, 100.0f);
    mpMain->mDataBoxFlag = 0x80000000u;
    frame(40);
    EXPECT_EQ(gate->getPos().y, 600.0f);
    EXPECT_EQ(gate->mRno2, 4);
}

TEST_F(OmDoorsTest, theScaleRowComesFromWordTwoAndAnIndexPastTheListLeavesIt) {
    write8317();
    write8318();
    write820e();
    struct Case {
        const char* name;
        u32 row;
        ZeVector3 scale;
    };
    const Case cases[] = {
        {"8317", 1, {1.45f, 1.79f, 1.5f}}, {"8317", 4, {1.0f, 1.0f, 1.0f}},
        {"8317", 5, {1.0f, 1.0f, 1.0f}},   {"8318", 2, {1.59f, 1.6f, 3.0f}},
        {"8318", 3, {1.0f, 1.0f, 1.0f}},   {"820e", 1, {1.05f, 1.05f, 1.05f}},
        {"820e", 2, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(c.row));
        uOm* object = nullptr;
        const std::string name = c.name;
        if (name == "8317")
            object = standing<uOm8317>({}, {7, 0, c.row});
        else if (name == "8318")
            object = standing<uOm8318>({}, {7, 0, c.row});
        else
            object = standing<uOm820e>({}, {0, 0, c.row});
        EXPECT_EQ(object->getScale(), c.scale);
        sUnit::spInstance->removeUnit(object);
        delete object;
    }
}

TEST_F(OmDoorsTest, theTwoLeafGateStandsOpenAndClosesOneUnitAnUpdateOnceThePlayerIsAbove) {
    writeModel("model\\om\\om831a\\om831a", 2, false);
    writeCollision("collision\\om\\om831a\\om831a");
    writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
    cPlayer::activate(0);
    OmPlayer* player = OmPlayer::place(0, {0.0f, 50.0f, 0.0f});
    uOm831a* gate = standing<uOm831a>({}, {});
    frame(1);
    const auto leafX = [&](u32 j) { return gate->getJoint(j)->mWorldMat.translation().x; };
    EXPECT_NEAR(leafX(0), -300.0f, 1e-3f);
    EXPECT_NEAR(leafX(1), 310.0f, 1e-3f) << "joint 1 stands 10 along x";
    EXPECT_EQ(gate->mGITK, 0x06831A00u);
    frame(5);
    EXPECT_NEAR(leafX(0), -300.0f, 1e-3f) << "the player is not above it";
    player->setPos({0.0f, 101.0f, 0.0f});
    frame(11);
    EXPECT_NEAR(leafX(0), -290.0f, 1e-2f);
    EXPECT_NEAR(leafX(1), 300.0f, 1e-2f);
    frame(400);
    EXPECT_EQ(gate->mRno3, 3);
    EXPECT_NEAR(leafX(0), 0.0f, 1.0f) << "closed over 300 updates";
    EXPECT_NEAR(leafX(1), 10.0f, 1.0f);
}

TEST_F(OmDoorsTest, theDataBoxLiftShakesOnlyOnTheUpdateItArrivesAtTheBottom) {
    write8317();
    uOm8317* lift = standing<uOm8317>({0.0f, 100.0f, 0.0f}, {5, 33});
    // Word 1 of 33 names bit 1, as 33 & 31.
    mpMain->mDataBoxFlag = 0x80000000u >> 1;
    frame(30);
    EXPECT_EQ(lift->getPos().y, 600.0f);
    EXPECT_TRUE(lift->mObjAdj.mSleep);
    mpMain->mDataBoxFlag = 0;
    u32 shakes = 0;
    for (u32 i = 0; i < 40; ++i) {
        lift->mCamRequestAt = {};
        lift->update();
        shakes += lift->mCamRequestAt.mActive ? 1 : 0;
    }
    EXPECT_EQ(lift->getPos().y, 100.0f);
    EXPECT_FALSE(lift->mObjAdj.mSleep);
    EXPECT_EQ(shakes, 1u);
}
