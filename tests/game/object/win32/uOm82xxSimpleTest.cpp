/*
 * Runs small stage objects in a test rig: a turning prop, a lift, a trolley, a gate, a push box
 * and an attached prop. A test writes the files its object needs, places it, fills its user words
 * before the first frame, then steps frames and reads the object back. The lift and the trolley
 * share the top bit of event word 5: the lift raises it while it climbs, and the trolley stands
 * still until it is set. Stage number, turbo flag, frame delta and that event word are global, so
 * TearDown has to restore them.
 */
#include "uOm82xxSimple.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "cObjAdj.h"
#include "cThink.h"
#include "uRgE0.h"

#include <cmath>

namespace {

constexpr f32 kDegree = 3.14159265f / 180.0f;

}  // namespace

class Om82xxSimpleTest : public OmTestRig {
protected:
    // A stage number or a delta of 2 left behind would change draw bits and step sizes in the next
    // test, so the globals are reset before the base class takes the rig down.
    void TearDown() override {
        mpMain->mMissionEventFlag[5] = 0;
        aVelderGame::mMissionStageNo = 0;
        mpMain->mIsUseTurbo = true;
        mpMain->setDelta(1.0f);
        OmPlayer::clearAll();
        OmTestRig::TearDown();
    }
    // Looks at the top bit of word 5 alone; other bits in the word make no difference.
    bool eventRaised() const { return mpMain->mMissionEventFlag[5] & 0x80000000u; }
};

TEST_F(Om82xxSimpleTest, theTurningPropTakesItsSizeAndStartTurnFromWordZero) {
    writeModel("model\\om\\om8207\\om8207");
    struct Case {
        u32 word;
        f32 scale;
        f32 startDegrees;
    };
    // Word 15 lies past the table: scale 1 is kept.
    const Case cases[] = {{0, 1.0f, 0.0f}, {3, 1.23f, 57.0f}, {14, 0.72f, 266.0f}, {15, 1.0f, 285.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        uOm8207* prop = place<uOm8207>({});
        prop->mUserWork[0] = c.word;
        frame(2);  // the set-up, then the first update
        ASSERT_TRUE(isOnLine(prop));
        EXPECT_EQ(prop->getScale(), ZeVector3(c.scale, c.scale, c.scale));
        // The start turn grows by 19 degrees per word (3 gives 57, 15 gives 285), and the one
        // update that has run adds 0.2. The remainder folds the sum into half a turn either way:
        // 285.2 degrees becomes -74.8.
        const f32 expected = std::remainder((c.startDegrees + 0.2f) * kDegree, 2.0f * 3.14159265f);
        // Folding the difference again makes two angles a full turn apart compare as equal.
        EXPECT_NEAR(std::remainder(prop->getAngle().z - expected, 2.0f * 3.14159265f), 0.0f, 1e-4f);
        // The prop leaves the unit list before the delete, or a later frame would reach a freed
        // object.
        sUnit::spInstance->removeUnit(prop);
        delete prop;
    }
}

TEST_F(Om82xxSimpleTest, theTurningPropTurnsByTheFrameStepAndHidesOnItsStage) {
    writeModel("model\\om\\om8207\\om8207");
    uOm8207* prop = place<uOm8207>({});
    frame(2);
    EXPECT_TRUE(prop->mDrawPassReq & 0x8);
    const f32 start = prop->getAngle().z;
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    // The stage sits above the low eight bits of the number, hence the shift. It is set only after
    // two frames on stage 0, so the same prop is seen first with draw bit 0x8 and then without it.
    aVelderGame::mMissionStageNo = uOm8207::kStage << 8;
    frame(1);
    // With turbo off and a delta of 2, one frame turns the prop by 2 x 0.2 = 0.4 degrees.
    EXPECT_NEAR(prop->getAngle().z - start, 0.4f * kDegree, 1e-5f);
    EXPECT_FALSE(prop->mDrawPassReq & 0x8);
}

TEST_F(Om82xxSimpleTest, theLiftRaisesTheTrolleyEventOnlyOnItsWayBetweenTheTwoHeights) {
    writeModel("model\\om\\om820c\\om820c");
    writeCollision("collision\\om\\om820c\\om820c");
    cPlayer::activate(0);
    OmPlayer* player = OmPlayer::place(0, {-42000.0f, 0.0f, 0.0f});
    ASSERT_NE(player, nullptr);
    uOm820c* lift = place<uOm820c>({0.0f, -12600.0f, 0.0f});
    frame(3);
    EXPECT_EQ(lift->getPos().y, -12600.0f) << "the player has not passed the line";
    // At x = -42000 the player had not set the lift off; 1001 units further along it starts.
    player->setPos({-43001.0f, 0.0f, 0.0f});
    u32 raised = 0;
    f32 top = -12600.0f;
    for (u32 i = 0; i < 250; ++i) {
        // Cleared before the frame, so a raised bit can only come from this frame and not from an
        // earlier one.
        mpMain->mMissionEventFlag[5] = 0;
        frame(1);
        const f32 y = lift->getPos().y;
        // The lower height is excluded and the upper one included: at exactly -12500 no event is
        // due, at exactly -11900 it still is.
        const bool between = y > -12500.0f && y <= -11900.0f;
        EXPECT_EQ(eventRaised(), between) << y;
        raised += eventRaised() ? 1 : 0;
        top = y;
    }
    // The band is 600 units high, so more than 150 raised frames mean an average climb below 4
    // units a frame.
    EXPECT_GT(raised, 150u);
    EXPECT_GT(top, -11900.0f);
    EXPECT_LT(top, -11896.0f) << "stopped above the top";
}

TEST_F(Om82xxSimpleTest, theTrolleyCarriesTheCannonAboveItselfToItsEnd) {
    writeModel("model\\om\\om820b\\om820b");
    writeCollision("collision\\om\\om820b\\om820b");
    uOm820b* trolley = place<uOm820b>({-41900.0f, 0.0f, 0.0f});
    frame(1);
    ASSERT_TRUE(isOnLine(trolley));
    // The cannon's own frames are not run: only the trolley moves it.
    auto* distant = new uRgE0;
    // This unit is added first but lies 250 units off in z, the next one 150. The trolley must
    // take the second, so the order in the line does not decide.
    distant->setPos({-41900.0f, 0.0f, 250.0f});
    distant->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(uOm820b::kSearchLine, distant);
    auto* cannon = new uRgE0;
    cannon->setPos({-41900.0f, 0.0f, 150.0f});
    cannon->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(uOm820b::kSearchLine, cannon);
    // Updating the trolley directly leaves the two cannons' own updates out. This first update
    // finds the cannon and puts it 50 above the trolley, moving its z from 150 to 0.
    trolley->update();
    EXPECT_EQ(trolley->mpCarried, cannon);
    EXPECT_EQ(cannon->getPos(), ZeVector3(-41900.0f, 50.0f, 0.0f));
    trolley->update();
    EXPECT_EQ(trolley->getPos().x, -41900.0f) << "waits for the event";
    mpMain->mMissionEventFlag[5] = 0x80000000u;
    // The way from -41900 to -42000 is 100 units; 60 updates are enough to cover it and to show
    // that the trolley then stays within 4 units of the end.
    for (u32 i = 0; i < 60; ++i)
        trolley->update();
    EXPECT_LT(trolley->getPos().x, -42000.0f);
    EXPECT_GT(trolley->getPos().x, -42004.0f) << "stopped at the end";
    // The cannon is compared with the trolley's final position, so a cannon that lagged one update
    // behind during the move would still have to catch up.
    EXPECT_EQ(cannon->getPos(), trolley->getPos() + ZeVector3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(distant->getPos(), ZeVector3(-41900.0f, 0.0f, 250.0f));
}

TEST_F(Om82xxSimpleTest, theGateTurnsBackByAFixedStepForTheUpdatesOfItsFrames) {
    writeModel("model\\om\\om831b\\om831b");
    writeCollision("collision\\om\\om831b\\om831b");
    writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
    cPlayer::activate(0);
    OmPlayer* player = OmPlayer::place(0, {0.0f, 50.0f, 0.0f});
    uOm831b* gate = place<uOm831b>({});
    frame(2);
    ASSERT_TRUE(isOnLine(gate));
    EXPECT_FLOAT_EQ(gate->mLife, 10.0f);
    EXPECT_EQ(gate->mCharMaterial, 22u);
    EXPECT_NEAR(gate->getAngle().y, -90.0f * kDegree, 1e-5f);
    frame(3);
    EXPECT_NEAR(gate->getAngle().y, -90.0f * kDegree, 1e-5f) << "the player is not above it";
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    player->setPos({0.0f, 101.0f, 0.0f});
    // The frame that notices the player at height 101 runs before the first angle is recorded, so
    // the loop compares only frames after it.
    frame(1);
    u32 turns = 0;
    f32 last = gate->getAngle().y;
    for (u32 i = 0; i < 300; ++i) {
        frame(1);
        const f32 y = gate->getAngle().y;
        // Frames that leave the angle alone are not counted. The 300 passes outlast the turn,
        // which needs 450 / 2 = 225 updates at a delta of 2.
        if (y - last > 1e-5f) {
            // Unlike the turning prop, the gate does not scale its step by the delta: it stays 0.2
            // degrees at a delta of 2. Only the number of updates shrinks, so the gate turns 224 x
            // 0.2 = 44.8 degrees here.
            EXPECT_NEAR(y - last, 0.2f * kDegree, 1e-5f) << i;
            ++turns;
        }
        last = y;
    }
    EXPECT_EQ(turns, 224u) << "450 frames of step 2, the last at 0";
}

TEST_F(Om82xxSimpleTest, thePushBoxTakesItsSizeColourAndTimerFromItsWords) {
    struct Case {
        u32 stage;
        u32 colour[3];
        u32 timer;
        u32 expected;
        f32 frames;  // 0 for untimed
    };
    // The colour words fill the bytes from the lowest up: 0x10, 0x20, 0x30 give 0x302010. Three
    // zeros give 0xFF0000 instead of black, and stage 0x611 sets a time of 60 frames though the
    // timer word is 0.
    const Case cases[] = {
        {0, {0, 0, 0}, 0, 0xFF0000, 0.0f},
        {0, {0x10, 0x20, 0x30}, 5, 0x302010, 5.0f},
        {0x611, {0, 0, 1}, 0, 0x010000, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        aVelderGame::mMissionStageNo = c.stage << 8;
        uOm8220* box = place<uOm8220>({});
        // Words 1 to 3 are the size, 4 to 6 the colour and 7 the timer. They are written before
        // the first frame, whose set-up reads them.
        const u32 words[] = {0, 100, 200, 300, c.colour[0], c.colour[1], c.colour[2], c.timer};
        for (u32 i = 0; i < 8; ++i)
            box->mUserWork[i] = words[i];
        frame(1);
        ASSERT_TRUE(isOnLine(box));
        EXPECT_EQ(box->getColour(), c.expected);
        EXPECT_EQ(box->mBoxSize, ZeVector3(100.0f, 200.0f, 300.0f));
        cObjAdjTree::Node* node = box->mObjAdj.getNode(0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mAttr & 0x21, 0x21u);
        EXPECT_TRUE(node->mEntry);
        EXPECT_EQ(box->mIsTimed, c.frames > 0.0f ? 1 : 0);
        if (c.frames > 0.0f) {
            // One frame has already run, so a timer of 5 stands at 1 + 3 = 4 frames here and the
            // box still updates; two more carry it past the end.
            frame(u32(c.frames) - 2);
            EXPECT_EQ(box->mRno0, uCharacter::RoutineUpdate);
            frame(2);
            EXPECT_EQ(box->mRno0, uCharacter::RoutineDie) << "it ends";
        } else {
            // A hundred frames exceed the longest timed case of 60, so an untimed box that counted
            // anyway would show up.
            frame(100);
            ASSERT_TRUE(isOnLine(box));
            sUnit::spInstance->removeUnit(box);
            delete box;
        }
    }
}

TEST_F(Om82xxSimpleTest, theAttachedPropDiesWithoutAParent) {
    writeModel("model\\om\\om8214\\om8214");
    uOm8214* prop = place<uOm8214>({});
    // The parent is never placed on a line; the prop only needs a parent to point to.
    uOm8207 parent;
    prop->setParent(&parent);
    frame(2);
    EXPECT_TRUE(isOnLine(prop));
    EXPECT_EQ(prop->getState(), cUnit::StateAlive);
    prop->setParent(nullptr);
    frame(3);
    EXPECT_FALSE(isOnLine(prop));
}

namespace {

/// A think whose damage reaction always answers with action 2.
class HitThink : public cThink {
    ZE_CLASS(HitThink, cThink)
public:
    u16 selectDamageAction(uCharacter*, const cHit::DmgInfo*) override { return 2; }
};
ZE_CLASS_DEFINE(HitThink, cThink, Unit)

}  // namespace

TEST_F(Om82xxSimpleTest, theAttachedPropAndThePushBoxTakeNoHitStopOrHitBackFromADamageReaction) {
    writeModel("model\\om\\om8214\\om8214");
    uOm8207 parent;
    uOm8214* prop = place<uOm8214>({});
    prop->setParent(&parent);
    uOm8220* box = place<uOm8220>({});
    box->mUserWork[1] = box->mUserWork[2] = box->mUserWork[3] = 100;
    frame(2);
    for (uOm* unit : {static_cast<uOm*>(prop), static_cast<uOm*>(box)}) {
        SCOPED_TRACE(unit->getClassInfo()->getName());
        ASSERT_TRUE(isOnLine(unit));
        // The lines below write through this pointer, so a unit that came without a damage record
        // gets one first.
        if (!unit->mHit.mpDmgInfo) {
            ASSERT_TRUE(unit->mHit.init(unit, 1, true));
        }
        cHit::DmgInfo* record = unit->mHit.mpDmgInfo;
        record->Flag = true;
        record->MutekiTimer = 20;
        // The hit stop and hit back values are non-zero on purpose: zeros on the unit afterwards
        // then prove that it refused them.
        record->HitStopTimer = 6;
        record->HitBackTimer = 9;
        record->HitBackSpeed = 4.0f;
        record->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
        HitThink think;
        EXPECT_TRUE(think.onDamage(unit));
        EXPECT_EQ(unit->mMutekiTimer, 20.0f) << "the reaction ran";
        EXPECT_EQ(unit->mHitStopTimer, 0.0f);
        EXPECT_EQ(unit->mHitBackTimer, 0.0f);
        EXPECT_EQ(unit->mHitBackSpeed, 0.0f);
    }
    // The parent is a local and ends with this function while the prop stays on its line, so the
    // link is cut first.
    prop->setParent(nullptr);
}
