/*
 * Exercises the base class that the shells share, mostly through a small subclass whose readiness
 * and flight the test can switch. setupHit() builds the attack node from a parameter row,
 * dispatchHit() turns that node's result into one call of a hit hook, and move() checks the area
 * box before it lets moveShell() run. Pad vibration requests are weighed against each other as
 * they come in and handed on by a flush. Some of these paths depend on global objects, a player
 * slot and an area box, which the tests borrow and put back.
 */
#include "uShellEffect.h"

#include "EffectUnitSupport.h"
#include "cPlayer.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uShellEffect00.h"
#include "uShellEffect04.h"
#include "uShellEffectA3.h"

#include <memory>
#include <vector>

namespace {

// The values checked later, 100 points, radius 12 and sound level 2, all differ, so a mix-up
// between those fields would show.
constexpr cShellParam kRow = {{.Point = 100}, 30.0f, 12.0f, 50.0f, 0.0f, 2};

/// A member that records the hits handed to it and can refuse its resources.
class TestShell : public uShellEffect {
    ZE_CLASS(TestShell, uShellEffect)
public:
    // One record serves both hooks: mVec holds the reversed attack direction for a character and
    // the surface normal for geometry. Fields that a hook is not given are stored as 0 or null.
    struct Hit {
        bool mIsCharacter;
        ZeVector3 mPos, mVec;
        cUnit* mpUnit;
        u32 mAttr;
        u8 mMaterial;
    };
    bool isReady() override { return mIsReady; }
    bool moveShell() override { return mFlies; }
    void scheduled() { setSchedulerMode(true); }
    bool sleeps() const { return getSleep(); }
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override {
        mHits.push_back({true, pos, reversed, unit, 0, material});
    }
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override {
        mHits.push_back({false, pos, normal, nullptr, attr, material});
    }
    bool mIsReady = true;
    bool mFlies = true;
    std::vector<Hit> mHits;
};

ZE_CLASS_DEFINE(TestShell, uShellEffect, Effect)

}  // namespace

class ShellEffectTest : public EffectUnitTest {
protected:
    void TearDown() override {
        // The slot gets its own control back while the area manager, whose first move made the
        // slots, still exists.
        dropPlayer();
        mpAreas.reset();
        EffectUnitTest::TearDown();
    }
    // Does nothing to the slot when no player was set up, so it can run after every case and again
    // at tear-down. The slot's pointer is restored before the control it points to is destroyed,
    // and the control goes before the character it refers to.
    void dropPlayer() {
        if (mpSlot)
            mpSlot->mpCtrlPl = mpHeldControl;
        mpSlot = nullptr;
        mpControl.reset();
        mpLocal.reset();
    }
    /// The local player's character, alive at the origin.
    void localPlayer() {
        // An area manager is created only if there are no slots and no instance yet; only one
        // created here is owned, and later destroyed, by the fixture.
        if (!cPlayer::getSlot(0)) {
            if (!sAreaManager::getInstance())
                mpAreas = std::make_unique<sAreaManager>();
            sAreaManager::getInstance()->move();  // its first move makes the player slots
        }
        // A local player that already exists is reused instead of activating slot 0 again.
        cPlayer* slot = cPlayer::getLocal() ? cPlayer::getLocal() : cPlayer::activate(0);
        ASSERT_NE(slot, nullptr);
        mpSlot = slot;
        // Kept so that dropPlayer() can put it back.
        mpHeldControl = slot->mpCtrlPl;
        mpLocal = std::make_unique<uCharacter>();
        mpLocal->setState(cUnit::StateAlive);
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->mpChar = mpLocal.get();
        mpControl->setState(cUnit::StateAlive);
        // Hooked up last, when the control already has its character and is alive.
        slot->mpCtrlPl = mpControl.get();
    }
    std::unique_ptr<uCharacter> mpLocal;
    std::unique_ptr<uCtrlPlayer> mpControl;
    std::unique_ptr<sAreaManager> mpAreas;
    cPlayer* mpSlot = nullptr;
    uCtrlPlayer* mpHeldControl = nullptr;
};

TEST_F(ShellEffectTest, theSetUpMakesOneCapsuleAttackOfTheRowGroupedWithTheGroupUnit) {
    uCharacter owner, group;
    TestShell shell;
    ASSERT_TRUE(shell.setupHit({10, 20, 30}, &kRow, 7, &owner, &group));
    EXPECT_EQ(shell.mStartPos, ZeVector3(10, 20, 30));
    EXPECT_EQ(shell.mShellType, 7);
    EXPECT_EQ(shell.mpOwner, &owner);
    EXPECT_EQ(shell.mSoundLevel, 2u);
    ASSERT_EQ(shell.mHit.getNum(), 1u);
    const cHitTree::Node* node = shell.getAttackNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->mType, cHitTree::Node::TypeContact);
    EXPECT_EQ(node->mShape, cHitTree::Node::ShapeCapsule);
    // The group is the address of the group unit, not of the owner, which is why the test passes
    // two different characters.
    EXPECT_EQ(node->mGroup, reinterpret_cast<uintptr_t>(&group));
    EXPECT_EQ(node->mRadius, 12.0f);
    EXPECT_TRUE(node->mEntry);
    ASSERT_NE(node->getAtckParam(), nullptr);
    EXPECT_EQ(node->getAtckParam()->mParam.Point, 100);

    TestShell second;
    // Owner and group may both be null. The first shell is still alive here, so the two attack ids
    // exist side by side.
    ASSERT_TRUE(second.setupHit({}, &kRow, 7, nullptr, nullptr));
    EXPECT_NE(second.getAttackNode()->mUniqueID, node->mUniqueID) << "a fresh attack id";

    ZePropertyList list;
    shell.registerProperties(list);
    ASSERT_GE(list.count(), 4u);
    EXPECT_STREQ(list.at(0)->getName(), "Hit Paramter");
    EXPECT_STREQ(list.at(1)->getName(), "mHit");
    EXPECT_STREQ(list.at(2)->getName(), "mNetUniqueId");
    EXPECT_STREQ(shell.getUnitName(), "TestShell");
}

TEST_F(ShellEffectTest, theFramesFirstResolvedHitGoesToOneHook) {
    uCharacter target;
    cHitTree::Node damage;
    damage.mpUnit = &target;
    cHitTree::Node bare;
    const struct {
        const char* mpWhat;
        bool mActive, mResult, mScene;
        u32 mUnits;
        cHitTree::Node* mpDamage;
        s32 mHits;  // -1 none, 0 geometry, 1 character
        cUnit* mpUnit;
    } cases[] = {
        {"the scene only", true, true, true, 0, nullptr, 0, nullptr},
        {"the scene and a unit: the unit", true, true, true, 1, &damage, 1, &target},
        {"a unit", true, true, false, 1, &damage, 1, &target},
        {"a damage node without a unit", true, true, false, 1, &bare, 1, nullptr},
        {"no result", true, false, true, 1, &damage, -1, nullptr},
        {"not active", false, true, true, 1, &damage, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        TestShell shell;
        ASSERT_TRUE(shell.setupHit({}, &kRow, 0, nullptr, nullptr));
        cHitTree::Node* node = shell.getAttackNode();
        cAtckParam* record = node->getAtckParam();
        node->mActiveOld = c.mActive;
        node->mResult = c.mResult;
        record->mPos = {1, 2, 3};
        record->mVec = {0, 0.6f, -0.8f};
        record->mScrHitFlag = c.mScene;
        record->mScrNormal = {0, 1, 0};
        record->mScrAttr = 0x1234;
        // The two materials differ so that the check can tell which one was passed: 19 belongs to
        // the scene, 33 to the object hit.
        record->mScrMaterial = 19;
        record->mObjMaterial = 33;
        record->mHitUnitIndex = c.mUnits;
        record->mpDmgNode = c.mpDamage;
        shell.dispatchHit();
        if (c.mHits < 0) {
            EXPECT_TRUE(shell.mHits.empty());
            continue;
        }
        // Exactly one call, even in the case where scene and unit are both set.
        ASSERT_EQ(shell.mHits.size(), 1u);
        const TestShell::Hit& hit = shell.mHits[0];
        EXPECT_EQ(hit.mIsCharacter, c.mHits == 1);
        EXPECT_EQ(hit.mPos, ZeVector3(1, 2, 3));
        if (hit.mIsCharacter) {
            EXPECT_EQ(hit.mVec, ZeVector3(0, -0.6f, 0.8f)) << "the attack direction reversed";
            EXPECT_EQ(hit.mpUnit, c.mpUnit);
            EXPECT_EQ(hit.mMaterial, 33);
        } else {
            EXPECT_EQ(hit.mVec, ZeVector3(0, 1, 0)) << "the scene normal";
            EXPECT_EQ(hit.mAttr, 0x1234u);
            EXPECT_EQ(hit.mMaterial, 19);
        }
    }
}

TEST_F(ShellEffectTest, padRequestsOfAFrameKeepTheHigherPriorityOrTheNearerAndScaleByRangeOverDistance) {
    struct Request {
        ZeVector3 mPos;
        u8 mPriority;
        f32 mRange;
    };
    // A new request replaces the kept one if its priority is higher or if it is strictly nearer to
    // the local character, so a nearer request wins even at lower priority. Without a local
    // character there is no distance, and priority alone decides. The strengths are scaled by
    // range / distance, at most 1: 500 / 1000 halves 100 and 40 to 50 and 20, while 500 / 100 is
    // capped. The range of 1e4 in other rows keeps the scale at 1, so that they test the choice
    // alone.
    const struct {
        const char* mpWhat;
        bool mLocal;
        std::vector<Request> mRequests;
        u32 mTaken;  // the request kept
        u16 mStart, mEnd;
    } cases[] = {
        {"scaled by range over distance", true, {{{1000, 0, 0}, 1, 500.0f}}, 0, 50, 20},
        {"capped at 1", true, {{{100, 0, 0}, 1, 500.0f}}, 0, 100, 40},
        {"a higher priority wins", true, {{{100, 0, 0}, 1, 1e4f}, {{900, 0, 0}, 2, 1e4f}}, 1, 100, 40},
        {"at equal priority the nearer", true, {{{900, 0, 0}, 1, 1e4f}, {{100, 0, 0}, 1, 1e4f}}, 1, 100, 40},
        {"at a lower priority the nearer too",
         true,
         {{{900, 0, 0}, 2, 1e4f}, {{100, 0, 0}, 1, 1e4f}},
         1,
         100,
         40},
        {"at a lower priority not the farther",
         true,
         {{{100, 0, 0}, 2, 1e4f}, {{900, 0, 0}, 1, 1e4f}},
         0,
         100,
         40},
        {"at equal priority not the farther",
         true,
         {{{100, 0, 0}, 1, 1e4f}, {{900, 0, 0}, 1, 1e4f}},
         0,
         100,
         40},
        {"a tie keeps the earlier", true, {{{0, 0, 300}, 1, 1e4f}, {{300, 0, 0}, 1, 1e4f}}, 0, 100, 40},
        {"no local character: no scaling", false, {{{1000, 0, 0}, 1, 500.0f}}, 0, 100, 40},
        {"no local character: only a higher priority",
         false,
         {{{900, 0, 0}, 1, 1e4f}, {{1, 0, 0}, 1, 1e4f}},
         0,
         100,
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        if (c.mLocal)
            localPlayer();
        TestShell shell;
        for (size_t i = 0; i < c.mRequests.size(); ++i) {
            const Request& r = c.mRequests[i];
            // The level 10 + i marks each request, so the level kept tells which one won.
            shell.requestPadVibration(u8(10 + i), 100, 40, 30, r.mPos, r.mPriority, r.mRange);
        }
        ASSERT_TRUE(shell.mIsVibRequested);
        EXPECT_EQ(shell.mVibLevel, 10 + c.mTaken);
        EXPECT_EQ(shell.mVibPos, c.mRequests[c.mTaken].mPos);
        // Read before the flush, so the scaling has already been done when the request was taken.
        EXPECT_EQ(shell.mVibStart, c.mStart);
        EXPECT_EQ(shell.mVibEnd, c.mEnd);
        EXPECT_EQ(shell.mVibTime, 30) << "the time is never scaled";
        shell.flushPadVibration();
        EXPECT_FALSE(shell.mIsVibRequested);
        // The next case may want no local character, so this one must not linger.
        dropPlayer();
    }
}

TEST_F(ShellEffectTest, aShellWhoseResourcesAreMissingIsKilledAtItsFirstMovePass) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        TestShell shell;
        shell.mIsReady = ready;
        // Made before init() so that the flag shows what init() does: a ready shell has it
        // cleared, while one without resources is put to sleep and killed with the request left as
        // it was.
        shell.requestPadVibration(1, 1, 1, 1, {}, 1, 1.0f);
        shell.init();
        EXPECT_EQ(shell.getState(), u32(ready ? cUnit::StateCreated : cUnit::StateKillRequested));
        EXPECT_EQ(shell.mHit.mSleep, !ready);
        EXPECT_EQ(shell.mIsVibRequested, !ready) << "a ready shell starts without a request";
    }
}

TEST_F(ShellEffectTest, theNetIdAndTypeACreatorSetsAreTheOnesTheHitRulesRead) {
    uShellEffect00 bullet({}, {0, 0, 100}, nullptr, nullptr, 5);
    bullet.mNetUniqueId = 77;
    EXPECT_EQ(uCharacter::getAttackNetId(&bullet), 77u);
    // Read through the base class on purpose. If the derived class declared a member of the same
    // name, its constructor could fill that one and leave the base's, which shared code reads,
    // untouched.
    EXPECT_EQ(static_cast<uShellEffect&>(bullet).mShellType, 5);
    uShellEffect04 bolt({1, 2, 3}, {}, nullptr, -1, nullptr, nullptr, 2);
    bolt.mNetUniqueId = 78;
    EXPECT_EQ(uCharacter::getAttackNetId(&bolt), 78u);
    EXPECT_EQ(static_cast<uShellEffect&>(bolt).mStartPos, ZeVector3(1, 2, 3));
    uShellEffectA3 blast({4, 5, 6}, {}, nullptr, nullptr, nullptr, 9, 0, 0, -1.0f);
    blast.mNetUniqueId = 79;
    EXPECT_EQ(uCharacter::getAttackNetId(&blast), 79u);
    EXPECT_EQ(static_cast<uShellEffect&>(blast).mShellType, 9);
}

TEST_F(ShellEffectTest,
       aShellLeavingTheAreaBoxIsKilledOnItsNextMoveAndAnEndedFlightSleepsUnderSchedulerMode) {
    // A box object that already exists is borrowed; one is created, and owned here, only if there
    // is none.
    std::unique_ptr<sAreaHit> own;
    if (!sAreaHit::spInstance)
        own = std::make_unique<sAreaHit>();
    sAreaHit& area = *sAreaHit::spInstance;
    area.setBox({-1000, -1000, -1000}, {1000, 1000, 1000});
    cShellA3Param row{};
    row.mMoveTimer = 100.0f;
    row.mSpeed = 200.0f;
    // The direction is 2000 long, yet a step covers just the row's speed of 200, so 900 becomes
    // 1100.
    uShellEffectA3 blast({900, 0, 0}, {2000, 0, 0}, nullptr, nullptr, &row, 0, 0, 0, 10.0f);
    // The box is tested at the start of a move. This move begins inside at 900 and steps out; the
    // next finds the shell outside and kills it before any step, so the position stays at 1100.
    blast.move();
    EXPECT_EQ(blast.getState(), u32(cUnit::StateCreated)) << "moved out of the box";
    EXPECT_EQ(blast.getPos(), ZeVector3(1100, 0, 0));
    blast.move();
    EXPECT_EQ(blast.getState(), u32(cUnit::StateKillRequested));
    EXPECT_TRUE(blast.mHit.mSleep) << "no further hit tests";
    EXPECT_EQ(blast.getPos(), ZeVector3(1100, 0, 0)) << "no flight step";
    // The box may belong to an object that outlives this test, so the default size is put back,
    // which also keeps it out of the way of the shells below.
    area.setBox({-sAreaHit::kBoxDefault, -sAreaHit::kBoxDefault, -sAreaHit::kBoxDefault},
                {sAreaHit::kBoxDefault, sAreaHit::kBoxDefault, sAreaHit::kBoxDefault});

    for (const bool scheduled : {false, true}) {
        SCOPED_TRACE(scheduled);
        TestShell shell;
        ASSERT_TRUE(shell.setupHit({}, &kRow, 0, nullptr, nullptr));
        // Set to a nonzero value so that the reset to 0 at the end of the flight can be seen.
        shell.mControlStatus = 1;
        if (scheduled)
            shell.scheduled();
        shell.mFlies = false;
        shell.move();
        EXPECT_EQ(shell.mControlStatus, 0);
        // An ended flight normally requests the kill and puts the hit to sleep. Under scheduler
        // mode the unit sleeps instead: its state stays StateCreated and the hit's own sleep flag
        // stays clear.
        EXPECT_EQ(shell.getState(), u32(scheduled ? cUnit::StateCreated : cUnit::StateKillRequested));
        EXPECT_EQ(shell.sleeps(), scheduled);
        EXPECT_EQ(shell.mHit.mSleep, !scheduled);
    }
}

TEST(ShellEffectColor, aTableColourReachesTheBatchWithRedAndBlueSwappedAndItsAlphaScaled) {
    struct Case {
        u32 mArgb;
        f32 mFade;
        u32 mExpected;
    };
    // Red and blue trade places while green stays: 0xFF007CFF becomes 0xFFFF7C00. The fade touches
    // the alpha alone and cuts off the fraction: 255 * 0.5 = 127.5 gives 0x7F, and 0x80 * 0.25
    // gives 0x20. At fade 0 the colour bytes are still kept.
    const Case cases[] = {
        {0xFF007CFFu, 1.0f, 0xFFFF7C00u}, {0xFFFD5799u, 1.0f, 0xFF9957FDu}, {0x7F5799FDu, 1.0f, 0x7FFD9957u},
        {0xFF112233u, 0.5f, 0x7F332211u}, {0xFF112233u, 0.0f, 0x00332211u}, {0x80FFFFFFu, 0.25f, 0x20FFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mArgb << " fade " << c.mFade);
        EXPECT_EQ(uShellEffect::batchColor(c.mArgb, c.mFade), c.mExpected);
    }
}
