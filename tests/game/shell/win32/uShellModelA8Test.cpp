// The hovering homing shot on the shared device, where its model loads: its flight out to the waiting
// point, the hover, the two attacks and the explosion.
#include "uShellModelA8.h"
#include "ContactStriker.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns the radians from std::asin into the degrees the expected values are written in.
constexpr f32 kRadToDeg = 57.29578f;

/// A creature at the origin facing +Z, the shots' owner and group unit.
class Launcher : public uCharacter {
public:
    Launcher() {
        // The fixture never puts the launcher on a unit line, so its matrices are built here. The
        // waiting point is given in the owner's space and needs them.
        updateLocalMatrix();
        updateWorldMatrix();
    }
};

class ShellModelA8Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sha8\\sha8", 4);
        writeEffects({uShellModelA8::kStartEffect, uShellModelA8::kContactEffect});
        writeSound("SH\\SH_A808\\SH_A808", 7);
        ASSERT_TRUE(uShellModelA8::requestResources());
        // Refilled for every test, so a test may change WaitOfs or WaitFrame freely, but it does
        // so before launching. The second vector, (0, -2, 1), is the dive direction: atan(2 / 1)
        // puts it 63.43 degrees below the horizontal.
        mRecord = {
            ZeVector3(0, 0, 1000), ZeVector3(0, -2, 1), 100.0f, 10.0f, 130.0f, 2.0f, 130.0f, 22.0f, 0.0f};
    }
    void TearDown() override {
        for (u32 line : {uShellModel::kMoveLine, kEffectLine}) {
            // Takes the top unit again on each pass until the line is empty. A unit is unlinked
            // before it is deleted, so the line never points at freed memory, and both lines are
            // empty before the resources go.
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
        }
        uShellModelA8::releaseResources();
        OmTestRig::TearDown();
    }
    /// A shot of `type` from `start` along `dir` as the creature fires it.
    uShellModelA8* launch(s32 type, const ZeVector3& start = ZeVector3(),
                          const ZeVector3& dir = ZeVector3(0, 0, 1),
                          const uShellModelA8::BaseParam* record = nullptr, cUnit* target = nullptr) {
        // A null record falls back to mRecord, so this helper cannot make a shot without one; the
        // test of the constructor's conditions builds its shots by hand for that reason.
        auto* shot =
            new uShellModelA8(start, dir, &mLauncher, &mLauncher, target, record ? record : &mRecord, type);
        shot->setControlStatus(uCharacter::ControlEnemy);
        EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot));
        return shot;
    }
    // Blasts share the move line with the shots, so they are picked out by type. They come in line
    // order, which the explosion test relies on.
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(uShellModel::kMoveLine); }
    static bool isAlive(const cUnit* shot) { return shot->getState() == cUnit::StateAlive; }

    Launcher mLauncher;
    uShellModelA8::BaseParam mRecord;
};

TEST_F(ShellModelA8Test, onlyTypesOneAndTwoWithARecordLiveAndTheyStartHarmlessWithTheirNodes) {
    const struct {
        s32 mType;
        bool mRecord;
        bool mLives;
    } cases[] = {{0, true, false},  {3, true, false}, {255, true, false},
                 {1, false, false}, {1, true, true},  {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        auto* shot = new uShellModelA8(ZeVector3(), ZeVector3(0, 0, 1), &mLauncher, &mLauncher, nullptr,
                                       c.mRecord ? &mRecord : nullptr, c.mType);
        // The shot is neither on a line nor updated yet, so one that was accepted is still in
        // StateCreated; a refused one must be in some other state. As no line owns it, the loop
        // deletes it itself.
        EXPECT_EQ(shot->getState() == cUnit::StateCreated, c.mLives);
        if (c.mLives) {
            // The type sits in the low bits of the code, so type 2 gives 0x05A80002.
            EXPECT_EQ(shot->getUnitCode(), 0x05A80000u | u32(c.mType));
            ASSERT_EQ(shot->mHit.getNum(), 2u);
            EXPECT_EQ(shot->mHit.getNode(0)->mRadius, 80.0f);
            EXPECT_EQ(shot->mHit.getNode(1)->mRadius, 120.0f);
            EXPECT_FALSE(shot->mHit.getNode(0)->mEntry) << "harmless until the attack";
            EXPECT_EQ(shot->mSpeed, 60.0f);
            EXPECT_EQ(shot->mMoveTgt, ZeVector3(0, 0, 1000)) << "the waiting point in the owner's space";
        }
        delete shot;
    }
}

TEST_F(ShellModelA8Test, itsPagesCarryTheirMenuFlags) {
    const auto shot = std::make_unique<uShellModelA8>();
    ZePropertyList list;
    shot->registerProperties(list);
    u32 own = list.count();
    // Base classes register into the same list, so the search runs from the back. It leaves own
    // one past the entry found: a match at index 40 gives 41 and the page search starts at 40.
    // Zero means no match, and the test on own > 0 keeps the unsigned index from wrapping.
    while (own > 0 && std::string(list.at(own - 1)->getName()) != "ShellModelA8")
        --own;
    ASSERT_GT(own, 0u);
    const struct {
        const char* mpName;
        u16 mFlags;
    } cases[] = {{"ShellModelA8", ZeProperty::FlagNoWrite | ZeProperty::FlagSection},
                 {"Basic", ZeProperty::FlagNoWrite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        const ZeProperty* page = nullptr;
        for (u32 i = own - 1; i < list.count() && !page; ++i) {
            // The type is compared as well as the name, since only the entry that begins a page
            // carries the flags checked here.
            if (list.at(i)->getType() == ZeProperty::TypePageBegin &&
                std::string(list.at(i)->getName()) == c.mpName)
                page = list.at(i);
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getFlags(), c.mFlags);
    }
}

TEST_F(ShellModelA8Test, theFlightOutSlowsNearTheWaitingPoint) {
    // The step is 0.3 of the remaining distance, held to the speed of 60: 20 gives 6, 100 gives
    // 30, 200 just reaches 60, and 600 would give 180 but stays at 60.
    const struct {
        f32 mDistance, mStep;
    } cases[] = {{20.0f, 6.0f}, {100.0f, 30.0f}, {200.0f, 60.0f}, {600.0f, 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDistance);
        mRecord.WaitOfs = ZeVector3(0, 0, c.mDistance);
        uShellModelA8* shot = launch(1);
        frame();  // set-up
        EXPECT_EQ(shot->mMutekiTimer, 16.0f);
        frame();
        EXPECT_EQ(shot->mRno2, uShellModelA8::ActFlyToWait);
        EXPECT_NEAR(shot->getPos().z, c.mStep, 1e-3f);
        // Killed and given two frames to leave, so that the next distance starts without the old
        // shot.
        shot->kill();
        frame(2);
    }
}

TEST_F(ShellModelA8Test, aShotThatCannotReachItsPointInTimeAttacksFromWhereItIs) {
    // At 60 a frame, 5000 would take more than 80 steps, so a limit of 2 frames must run out
    // first. Two steps cover only 120, well inside the 500 allowed below.
    mRecord.WaitOfs = ZeVector3(0, 0, 5000);
    mRecord.WaitFrame = 2.0f;
    uShellModelA8* shot = launch(1);
    frame(5);  // set-up, two steps out, the attack's start, its first step
    EXPECT_EQ(shot->mRno2, uShellModelA8::ActHoming);
    EXPECT_LT(shot->getPos().z, 500.0f);
    EXPECT_TRUE(shot->mHit.getNode(0)->mEntry) << "the attack makes it harmful";
    // The attack starts with 18000 frames, and one step of it has run.
    EXPECT_EQ(shot->mMoveTimer, 18000.0f - 1.0f);
}

TEST_F(ShellModelA8Test, underTheFixedRandomFlagTheHoverBobsOverNinetyFramesFromTheTopAndSpins) {
    // Raised before the launch so that the hover starts at a fixed place in its period. No other
    // test of this fixture sets the flag, so it is lowered again at the end.
    mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
    // A point just 10 away lets the hover begin within the three frames below.
    mRecord.WaitOfs = ZeVector3(0, 0, 10);
    uShellModelA8* shot = launch(2);
    frame(3);
    ASSERT_EQ(shot->mRno2, uShellModelA8::ActHover);
    EXPECT_EQ(shot->mFTimer1, 90.0f);
    EXPECT_TRUE(shot->mIsBodyRot);
    EXPECT_TRUE(shot->mIsExplodeLarge);
    const f32 top = shot->getPos().y;
    f32 last = top;
    f32 most = 0.0f;
    // One whole period is run while most keeps the largest vertical move of a frame. Its limits on
    // both sides, above 5.0 and at most 5.05, catch a flat hover as well as one that is too fast.
    for (u32 n = 0; n < 90; ++n) {
        frame();
        most = std::max(most, std::fabs(shot->getPos().y - last));
        last = shot->getPos().y;
    }
    EXPECT_LE(most, 5.05f);
    EXPECT_GT(most, 5.0f) << "the top of the period";
    EXPECT_NEAR(last, top, 1.0f) << "a whole period rises and falls back";
    mpMain->mSystemFlag &= ~sVelderMain::SystemBenchmark;
}

TEST_F(ShellModelA8Test, theAttackDirectionIsTheFacingNearVerticalElseTheDiveOfTheRecord) {
    const struct {
        ZeVector3 mDir;
        f32 mDown;  // degrees below the horizontal
    } cases[] = {{ZeVector3(0, 0, 1), 63.43495f}, {ZeVector3(0, 1, 0.01f), -89.4f}};
    // A level shot takes the record's dive of 63.43 degrees. One facing (0, 1, 0.01) is about 89.4
    // degrees up, close enough to vertical to keep its facing, hence the negative angle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDown);
        // The point lies 5000 along the shot's own direction and the time is one frame, so the
        // attack starts while the shot still faces that way.
        mRecord.WaitOfs = normalize(c.mDir) * 5000.0f;
        mRecord.WaitFrame = 1.0f;
        uShellModelA8* shot = launch(2, ZeVector3(), c.mDir);
        frame(4);
        ASSERT_EQ(shot->mRno2, uShellModelA8::ActLowFlight);
        const ZeVector3& a = shot->mAtckVec;
        // The asin gives the angle below the horizontal only because the attack vector has unit
        // length.
        EXPECT_NEAR(std::asin(-a.y) * kRadToDeg, c.mDown, 0.7f);
        shot->kill();
        frame(2);
    }
}

TEST_F(ShellModelA8Test, hitsAreIgnoredWhileInvulnerableAndOutsideTheMaskAndOnePointExplodesIt) {
    uShellModelA8* shot = launch(1);
    frame(2);
    ContactStriker striker;
    cHitTree::Node* body = shot->mHit.getNode(1);
    shot->receiveHit(body, striker.arm(5, 0x1), &striker);
    frame();
    EXPECT_TRUE(isAlive(shot)) << "the first 16 frames";
    // The timer is cleared by hand so that the mask alone can refuse the next hit. The lowest hex
    // digit of 0x17677 is 7, bits 0x1, 0x2 and 0x4, so 0x8 falls outside and 0x1 inside.
    shot->mMutekiTimer = 0.0f;
    shot->receiveHit(body, striker.arm(5, 0x8), &striker);
    frame();
    EXPECT_TRUE(isAlive(shot)) << "0x8 is outside 0x17677";
    shot->mMutekiTimer = 0.0f;
    const ZeVector3 at = shot->getPos();
    shot->receiveHit(body, striker.arm(5, 0x1), &striker);
    frame();
    EXPECT_FALSE(isAlive(shot));
    const std::vector<uShellEffectA3*> two = blasts();
    // Fatal, because both entries are read below. The first is the damage blast.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->getRadius(), 150.0f);
    EXPECT_LE(two[0]->mMoveTimer, 2.0f);
    // The two timers are compared with each other because the blasts may already have used up part
    // of their time in this frame.
    EXPECT_GE(two[1]->mMoveTimer, two[0]->mMoveTimer + 1.0f) << "three frames against two";
    EXPECT_EQ(two[0]->getAttackNode()->mAttr & 0x20, 0u) << "bit 0x20 cleared on the damage blast";
    // Attribute 0x23 in the low byte of the second blast is 0x20 + 0x2 + 0x1, so bit 0x20 tells
    // the two blasts apart.
    EXPECT_EQ(two[1]->getAttackNode()->mAttr, 0x80000000023ull);
    EXPECT_NEAR(two[0]->mStartPos.y, at.y + 50.0f, 80.0f);
    const std::vector<std::string> effects = takeEffects(kEffectLine);
    EXPECT_NE(std::find(effects.begin(), effects.end(), effectFile(uShellModelA8::kContactEffect)),
              effects.end());
}

TEST_F(ShellModelA8Test, everyContactRequestsTheContactEffectAtTheShot) {
    uShellModelA8* shot = launch(1, ZeVector3(0, 300, 0));
    // Drops the effects of the launch, so that the list below holds exactly one entry for each of
    // the two callbacks. Both request theirs at once, with no frame in between.
    takeEffects(kEffectLine);
    shot->onHitCharacter(ZeVector3(500, 0, 0), ZeVector3(0, 0, 1), nullptr, 0);
    shot->onHitGeometry(ZeVector3(500, 0, 0), ZeVector3(0, 1, 0), 0, 0);
    EXPECT_EQ(takeEffects(kEffectLine),
              std::vector<std::string>(2, effectFile(uShellModelA8::kContactEffect)));
}

TEST_F(ShellModelA8Test, theAttackTimeRunsOutIntoTheExplosion) {
    mRecord.WaitOfs = ZeVector3(0, 0, 5000);
    mRecord.WaitFrame = 1.0f;
    uShellModelA8* shot = launch(1);
    frame(4);
    ASSERT_EQ(shot->mRno2, uShellModelA8::ActHoming);
    // Less than one frame of attack time is left. The shot still lives through two frames and is
    // gone after the third.
    shot->mMoveTimer = 0.5f;
    frame(2);
    EXPECT_TRUE(isAlive(shot));
    frame();
    EXPECT_FALSE(isAlive(shot));
    EXPECT_EQ(blasts().size(), 2u);
    EXPECT_FALSE(shot->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
    EXPECT_TRUE(shot->isDrawEnable());
}

}  // namespace

namespace {

TEST_F(ShellModelA8Test, theSkimmingShotFliesOnOverFloorsAndExplodesAtWalls) {
    const struct {
        // The second normal leans about 11.5 degrees from straight up, atan(0.2 / 0.98), and still
        // counts as floor. The third is level, as a wall's is.
        ZeVector3 mNormal;
        bool mExplodes;
    } cases[] = {{ZeVector3(0, 1, 0), false}, {ZeVector3(0.2f, 0.98f, 0), false}, {ZeVector3(1, 0, 0), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mNormal.x);
        mRecord.WaitOfs = ZeVector3(0, 0, 5000);
        mRecord.WaitFrame = 1.0f;
        uShellModelA8* shot = launch(2);
        frame(4);
        ASSERT_EQ(shot->mRno2, uShellModelA8::ActLowFlight);
        // The contact is written into the attack node by hand: mScrHitFlag marks it as one with
        // the stage, and the normal alone differs between the cases.
        cHitTree::Node* attack = shot->mHit.getNode(0);
        attack->mActiveOld = true;
        attack->mResult = true;
        attack->getAtckParam()->mScrHitFlag = true;
        attack->getAtckParam()->mScrNormal = normalize(c.mNormal);
        frame(2);
        EXPECT_EQ(isAlive(shot), !c.mExplodes);
        shot->kill();
        frame(2);
    }
}

TEST_F(ShellModelA8Test, aSmokeHitTurnsTheShotFifteenDegreesUpwardOnce) {
    uShellModelA8* shot = launch(1);
    frame(2);
    shot->mMutekiTimer = 0.0f;
    // A level heading makes the asin of y the whole turn. The hit carries 0 points so that it
    // cannot explode the shot, and the invulnerability is cleared because it would swallow the
    // hit.
    shot->mMoveVec = ZeVector3(0, 0, 1);
    shot->mUCharFlag0 |= uCharacter::Flag0Smoke;
    ContactStriker striker;
    shot->receiveHit(shot->mHit.getNode(1), striker.arm(0, 0x1), &striker);
    EXPECT_TRUE(shot->mIsHitSmoke);
    EXPECT_NEAR(std::asin(shot->mMoveVec.y) * kRadToDeg, 15.0f, 0.01f);
    // Cleared again so that the refusal can only come from mIsHitSmoke. A second turn would show
    // as 30 degrees.
    shot->mMutekiTimer = 0.0f;
    shot->receiveHit(shot->mHit.getNode(1), striker.arm(0, 0x1), &striker);
    EXPECT_NEAR(std::asin(shot->mMoveVec.y) * kRadToDeg, 15.0f, 0.01f) << "only the first smoke hit";
}

}  // namespace
