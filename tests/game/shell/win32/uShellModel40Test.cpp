// The straight-flying explosive shells on the shared device: the members' selectors and effect sets, the
// steps a frame, the slow dropping missile, where contacts and hits set them off, the receiving node and the
// shot reports online and offline, the water crossing and the first segment from the owner's root joint.
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "cHitParam.h"
#include "sBattle.h"
#include "uShellEffectA3.h"
#include "uShellModelB3.h"
#include "uShellModelB4.h"
#include "uShellModelB5.h"
#include "uShellModelBA.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fires the shells of four related classes and checks their flight, what sets them off and the
// blast unit they leave on the shot line. The fire helper carries a shell through its binding
// frame and its first flying frame, so a test starts with one step already taken. From there tests
// write a timer, a life or a contact result into the shell and run update directly or a whole
// frame. The blast found afterwards shows where and with which parameters the shell ended. Cases
// sharing a test clear the shot line in between, as blasts are counted on it.
constexpr f32 kSh40WaterHeight = 300.0f;

class Sh40Firer : public uCharacter {
public:
    // The firer never joins a unit line, so nothing else makes it alive or computes its matrices;
    // shells may ask it for both.
    Sh40Firer() {
        mControlStatus = ControlEnemy;
        setState(cUnit::StateAlive);
        updateLocalMatrix();
        updateWorldMatrix();
    }
};

class ShellModel40Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh07\\sh07");
        writeModel("model\\sh\\sh40\\sh40");
        writeModel("model\\test\\firer", 2);
        for (const char* se : {"SH\\SH_B304\\SH_B304", "SH\\SH_B312\\SH_B312", "SH\\SH_B443\\SH_B443",
                               "SH\\SH_B540\\SH_B540", "SH\\SH_AE00\\SH_AE00"})
            writeSound(se, 2);
        mpCommonSe = writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        mpWaterSe = writeSound("EF\\EF_WATER\\EF_WATER", 40);
        writeEffects({0x02000045, 0x0200006B, 0x02000087, 0x02000088, 0x02000007, 0x0200006C, 0x03000018,
                      0x040000E0, 0x040000DF, 0x04000125, 0x04000126, 0x03000006, 0x03000007, 0x040000D5,
                      0x040000D6, 0x04000129, 0x04000127, 0x0300004E, 0x0400017A, 0x0B000020, 0x0B000021});
        // This class loads its resources type by type, whereas the other three load theirs in one
        // call.
        for (u8 type = 0; type < uShellModelB3::kTypeNum; ++type)
            ASSERT_TRUE(uShellModelB3::requestResources(type)) << u32(type);
        ASSERT_TRUE(uShellModelB4::requestResources());
        ASSERT_TRUE(uShellModelB5::requestResources());
        ASSERT_TRUE(uShellModelBA::requestResources());
    }
    void TearDown() override {
        // Back to offline first, in case a failed assertion left an online case half way.
        setOnline(false);
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        for (u8 type = 0; type < uShellModelB3::kTypeNum; ++type)
            uShellModelB3::releaseResources(type);
        uShellModelB4::releaseResources();
        uShellModelB5::releaseResources();
        uShellModelBA::releaseResources();
        mpCommonSe = mpWaterSe = nullptr;
        OmTestRig::TearDown();
    }
    /// A shell as the creators add it, through its binding frame and its first (launch and flying) one.
    template <class T>
    T* fire(u8 selector, const ZeVector3& start = ZeVector3(0, 500, 0),
            const ZeVector3& aim = ZeVector3(0, 500, 1000), cUnit* owner = nullptr) {
        // Unless a test passes its own owner, the fixture's firer is both units handed to the
        // shell; it outlives the shells, which TearDown removes.
        cUnit* by = owner ? owner : &mFirer;
        auto* shell = new T(start, aim, by, by, selector);
        // The blast takes over this status, which is how a later test recognises it.
        shell->setControlStatus(3);
        EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shell));
        // Frame one binds the resources, frame two launches and takes the first step.
        frame(2);
        EXPECT_EQ(shell->getState(), cUnit::StateAlive) << "bound its set";
        return shell;
    }
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(uShellModel::kMoveLine); }
    // Walks the battle's list of shots from the first until it ends with null; owner, kind 1 and
    // position must all match, so another shot's report cannot pass for this one.
    static bool reportedShot(const cUnit* owner, const ZeVector3& at) {
        for (const sBattle::Shot* s = sBattle::spInstance->getFirstShot(); s;
             s = sBattle::spInstance->getNextShot(s)) {
            if (s->mpOwner == owner && s->mKind == 1 && closeTo(s->mPosition, at))
                return true;
        }
        return false;
    }

    Sh40Firer mFirer;
    rSoundRequest* mpCommonSe = nullptr;
    rSoundRequest* mpWaterSe = nullptr;
};

TEST_F(ShellModel40Test, eachMemberMapsItsSelectorToAShellTypeAndItsEffectSet) {
    const struct {
        const char* mName;
        // Each case holds a function rather than a shell, so only one shell exists at a time and
        // it is built inside the loop.
        std::function<uShellModel40*()> mMake;
        u8 mId, mType, mEffectSet;
    } cases[] = {
        {"B3 offline", [] { return new uShellModelB3(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 0); },
         0xB3, 0, 0},
        {"B3 creature",
         [] { return new uShellModelB3(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 3); }, 0xB3, 3, 0},
        {"B4 enemy", [] { return new uShellModelB4(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 2); },
         0xB4, 4, 1},
        {"B4 selector 3",
         [] { return new uShellModelB4(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 3); }, 0xB4, 11, 0},
        {"B5 flag 0", [] { return new uShellModelB5(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 0); },
         0xB4, 10, 2},
        {"B5 flag 1", [] { return new uShellModelB5(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 1); },
         0xB4, 0, 0},
        {"BA online", [] { return new uShellModelBA(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 1); },
         0xB4, 8, 1},
        {"BA enemy", [] { return new uShellModelBA(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 2); },
         0xB4, 9, 1},
        {"BA past its selectors",
         [] { return new uShellModelBA(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 5); }, 0xB4, 0, 0},
        {"B3 default", [] { return new uShellModelB3; }, 0xB3, 0, 0},
        {"B4 default", [] { return new uShellModelB4; }, 0xB4, 4, 1},
        {"B5 default", [] { return new uShellModelB5; }, 0xB4, 10, 2},
        {"BA default", [] { return new uShellModelBA; }, 0xB4, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // These shells are never added to a line, so the pointer here owns and deletes them.
        std::unique_ptr<uShellModel40> shell(c.mMake());
        // Group, id and type are packed together: selector 3 of B4 is type 11, which gives
        // 0x05B4000B. B5 and BA carry the id 0xB4 as well.
        EXPECT_EQ(shell->getUnitCode(), 0x05000000u | (u32(c.mId) << 16) | c.mType);
        EXPECT_EQ(shell->mShellType, c.mType);
        EXPECT_EQ(shell->mEffectSet, c.mEffectSet);
        // Compares addresses, so the shell has to refer to the shared row and not to a copy.
        EXPECT_EQ(shell->mpAtkParamList, &uShellModel40::getHitRow(c.mType));
        EXPECT_FLOAT_EQ(shell->mLife, f32(uShellModel40::kLifeTable[c.mType]));
    }
    EXPECT_EQ(uShellModel40::sClassRecord.create(), nullptr) << "abstract";
}

TEST_F(ShellModel40Test, theFirstFlyingFrameTakesOneStepAndAStallAtMostTwenty) {
    uShellModelB3* shell = fire<uShellModelB3>(0);
    EXPECT_EQ(shell->mRno2, 1u);
    EXPECT_EQ(shell->mStepCount, 0);
    // One step is speed times 0.98, here 127.4, and the speed grows by 5 only after it, from 130
    // to 135.
    EXPECT_TRUE(closeTo(shell->getPos(), ZeVector3(0, 500, 130.0f * 0.98f)));
    EXPECT_FLOAT_EQ(shell->mSpeed, 135.0f);
    // Enough time for far more than twenty steps, so the cap decides how many are taken.
    shell->mStepTime = 1000.0f;
    const f32 z = shell->getPos().z;
    shell->update();
    EXPECT_EQ(shell->mStepCount, 20);
    f32 expected = z;
    // The steps run from a speed of 135 to 230, in all 3650 x 0.98 = 3577 units in a single
    // update.
    for (u32 i = 0; i < 20; ++i)
        expected += (135.0f + 5.0f * f32(i)) * 0.98f;
    EXPECT_NEAR(shell->getPos().z, expected, 0.05f);
    ZeVector3 tail, tip;
    shell->mHit.getNode(0)->getJointPos(0, tail);
    shell->mHit.getNode(0)->getJointPos(1, tip);
    // The hit capsule runs from the position before the update to the one after it, so even a jump
    // of twenty steps leaves no gap in the hit test.
    EXPECT_NEAR(tail.z, z, 1e-3f);
    EXPECT_NEAR(tip.z, expected, 0.05f);
}

TEST_F(ShellModel40Test, theTrailStaysWithTheShellForItsWholeFlight) {
    // The aim is 100000 away, so the shell is nowhere near it during the ten frames.
    uShellModelB3* shell = fire<uShellModelB3>(0, ZeVector3(0, 500, 0), ZeVector3(0, 500, 100000));
    const auto trails = [&] {
        u32 found = 0;
        for (cUnit* u = sUnit::spInstance->getLine(kEffectLine).getTop(); u; u = u->getNext()) {
            const auto* edit = zeCast<uVelderEffectEdit>(u);
            // The conditional applies to the whole chain of conditions, and the null test comes
            // first because other kinds of unit share this line.
            found += edit && u->getState() == cUnit::StateAlive &&
                             std::string(edit->getUnitName()) == effectFile(0x02000045)
                         ? 1
                         : 0;
        }
        return found;
    };
    ASSERT_EQ(trails(), 1u);
    for (u32 i = 0; i < 10; ++i) {
        frame();
        // Were the shell no longer flying, the trail checks would say nothing, so the test stops
        // here.
        ASSERT_EQ(shell->mRno2, 1u);
        EXPECT_TRUE(shell->mSynchroFlag & 1) << "frame " << i;
        EXPECT_EQ(trails(), 1u) << "frame " << i;
    }
}

TEST_F(ShellModel40Test, aFlyingFrameWithItsTimeRunOutExplodesWhereItStands) {
    uShellModelB3* shell = fire<uShellModelB3>(1);
    const ZeVector3 at = shell->getPos();
    shell->mMoveTimer = 0.0f;
    // Any known number will do; the blast is expected to take the following one, 41.
    shell->mNetUniqueId = 40;
    // Called directly, so that only the shell moves on and its blast is seen untouched by a frame
    // of its own.
    shell->update();
    EXPECT_TRUE(closeTo(shell->getPos(), at)) << "did not move";
    EXPECT_EQ(shell->mRno2, 2u);
    const auto found = blasts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(closeTo(found[0]->getPos(), at));
    EXPECT_FLOAT_EQ(found[0]->getRadius(), 370.0f);
    // The blast points at the entry for type 1 in the shared table, the type that was fired.
    EXPECT_EQ(found[0]->getRow(), &uShellModel40::kParamTable[1].mBlast);
    EXPECT_EQ(found[0]->mNetUniqueId, 41u);
    EXPECT_EQ(found[0]->mControlStatus, 3);
    EXPECT_FALSE(shell->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
    EXPECT_TRUE(shell->isDrawEnable());
    // Two frames are enough for the shell to leave the alive state after the blast.
    frame(2);
    EXPECT_NE(shell->getState(), cUnit::StateAlive) << "ended";
}

TEST_F(ShellModel40Test, aStageContactExplodesFiftyOffTheSurfaceAndAUnitContactAtThePoint) {
    const struct {
        const char* mName;
        bool mIsStage;
        ZeVector3 mAt;
    } cases[] = {{"the stage", true, {0, 500, 450}}, {"a unit", false, {0, 500, 500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelB4* shell = fire<uShellModelB4>(0);
        cHitTree::Node* attack = shell->mHit.getNode(0);
        cAtckParam* block = attack->getAtckParam();
        ASSERT_NE(block, nullptr);
        // The flags and the block below are filled in as a hit test would leave them, since no
        // real target or wall is present.
        attack->mActiveOld = attack->mResult = true;
        block->mPos = ZeVector3(0, 500, 500);
        block->mScrHitFlag = c.mIsStage;
        // The normal is 2 long on purpose: scaled to length 1 it gives 500 - 50 = 450, while used
        // as it is it would give 400.
        block->mScrNormal = ZeVector3(0, 0, -2);
        shell->update();
        const auto found = blasts();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(closeTo(found[0]->getPos(), c.mAt));
        EXPECT_FLOAT_EQ(found[0]->getRadius(), 500.0f);
        // Lets the blast and the spent shell run a frame, then empties the line so the next case
        // finds one blast again.
        frame();
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel40Test, offlineAHitOnTheReceivingNodeSetsItOffOnceItsLifeIsGone) {
    const struct {
        const char* mName;
        u8 mSelector;
        f32 mLife;
        bool mIsSetOff;
    } cases[] = {{"life left", 0, 100.0f, false}, {"life gone", 0, 0.0f, true}, {"type 11", 3, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelB4* shell = fire<uShellModelB4>(c.mSelector);
        ASSERT_EQ(shell->mHit.getNum(), 2u);
        cHitTree::Node* body = shell->mHit.getNode(1);
        // The receiving node is 10 wider than the shot's own hit radius.
        EXPECT_FLOAT_EQ(body->mRadius,
                        uShellModel40::kParamTable[shell->mShellType].mShot.mHitRadius + 10.0f);
        EXPECT_FLOAT_EQ(shell->mLife, f32(uShellModel40::kLifeTable[shell->mShellType]));
        ASSERT_NE(body->mpAtckParam, nullptr);
        // The life is written by hand, so the check depends on what is left and not on how damage
        // is worked out.
        shell->mLife = c.mLife;
        body->mActiveOld = body->mResult = true;
        // Off the shell's path in x and in height, so a blast at the shell's own position would be
        // noticed.
        body->mpAtckParam->mPos = ZeVector3(30, 480, 140);
        shell->update();
        const auto found = blasts();
        ASSERT_EQ(found.size(), c.mIsSetOff ? 1u : 0u);
        if (c.mIsSetOff) {
            EXPECT_TRUE(closeTo(found[0]->getPos(), ZeVector3(30, 480, 140))) << "where it was hit";
        }
        frame();
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel40Test, onlineItHasNoReceivingNodeReportsNoShotsAndExpiresThroughItsHitEffects) {
    const struct {
        const char* mName;
        bool mIsOnline;
        u32 mNodes;
    } cases[] = {{"offline", false, 2}, {"online", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        // The online case starts 700 to the side, so a report left by the offline case cannot
        // match its position.
        const ZeVector3 start(c.mIsOnline ? 700.0f : 0.0f, 500, 0);
        uShellModelB3* shell = fire<uShellModelB3>(c.mIsOnline ? 1 : 0, start, start + ZeVector3(0, 0, 1000));
        EXPECT_EQ(shell->mHit.getNum(), c.mNodes);
        // Offline the shot is reported to the battle under its owner, at the position after the
        // first step; online no such entry may exist.
        EXPECT_EQ(reportedShot(&mFirer, shell->getPos()), !c.mIsOnline);
        // The launch sounds are dropped, since the list compared below must hold the impact alone.
        takeSounds();
        // The expiry is forced here, so the impact sound comes without anything having been
        // touched.
        shell->mMoveTimer = 0.0f;
        frame();
        EXPECT_EQ(blasts().size(), 1u);
        EXPECT_EQ(playsOf(mpCommonSe), std::vector<s32>{11}) << "the impact of the expiry";
        frame();
        takeEffects(uShellModel::kMoveLine);
        setOnline(false);
    }
}

TEST_F(ShellModel40Test, typeElevenSlowsToTwoDropsByItsStepsAndItsModelFollowsThePath) {
    uShellModelB4* shell = fire<uShellModelB4>(3);
    ASSERT_EQ(shell->mShellType, 11);
    // The step count starts at -1 and is squared, so the very first step already drops by 0.008.
    EXPECT_NEAR(shell->getPos().y, 500.0f - 0.008f, 1e-4f) << "the first step drops by (-1)^2 x 0.008";
    EXPECT_NEAR(shell->mSpeed, 49.9f, 1e-4f);
    // Just above the lowest speed, so the next slowing would pass below 2 and has to be held
    // there.
    shell->mSpeed = 2.05f;
    for (u32 i = 0; i < 3; ++i) {
        const ZeVector3 from = shell->getPos();
        const s32 count = shell->mStepCount;
        shell->update();
        EXPECT_FLOAT_EQ(shell->mSpeed, 2.0f);
        // The count is the one from before the update: with 2 the drop is 4 x 0.008 = 0.032.
        EXPECT_NEAR(from.y - shell->getPos().y, f32(count * count) * 0.008f, 1e-3f);
        const ZeVector3 path = shell->getPos() - from;
        const ZeQuaternion expected =
            uShellModel::arcRotation(ZeVector3(0, 0, 1), path * (1.0f / length(path)));
        // The path stays in the plane of y and z, so the turn is about the x axis and x and w
        // describe it fully.
        EXPECT_NEAR(shell->getQuat().x, expected.x, 1e-5f);
        EXPECT_NEAR(shell->getQuat().w, expected.w, 1e-5f);
    }
    // A type 0 shell aimed along +z needs no turn, so its w stays at 1.
    uShellModelB4* straight = fire<uShellModelB4>(0);
    straight->update();
    EXPECT_FLOAT_EQ(straight->getQuat().w, 1.0f) << "the others keep facing their direction";
}

TEST_F(ShellModel40Test, typesSevenToNineStartTheirFirstSegmentAtTheOwnersRootJoint) {
    Sh40Firer owner;
    ASSERT_TRUE(owner.loadModel("model\\test\\firer"));
    owner.setPos(ZeVector3(300, 0, -200));
    // The matrices have to be rebuilt after the move, or the joint would still be read at the old
    // place.
    owner.updateLocalMatrix();
    owner.updateWorldMatrix();
    ZeVector3 root;
    owner.getJointWorldPos(root, 0);
    const struct {
        u8 mSelector;
        bool mIsFromRoot;
    } cases[] = {{0, true}, {2, true}, {5, false}};
    // Selectors 0 and 2 stand for types 7 and 9; selector 5 is out of range and falls back to type
    // 0, which starts at the muzzle.
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mSelector));
        // No frame is run, so the first segment is already set by the constructor.
        uShellModelBA shell(ZeVector3(0, 500, 0), ZeVector3(0, 500, 1000), &owner, &owner, c.mSelector);
        ZeVector3 tail;
        shell.mHit.getNode(0)->getJointPos(0, tail);
        // Only x and z come from the root joint; the height remains that of the start, 500.
        EXPECT_TRUE(closeTo(tail, c.mIsFromRoot ? ZeVector3(root.x, 500, root.z) : ZeVector3(0, 500, 0)));
    }
}

TEST_F(ShellModel40Test, aWaterCrossingSplashesOnceAndChangesTheTrailTheFrameAfter) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, kSh40WaterHeight);
    // Fired straight down from 600: the first step ends at 472.6, the next two at 340.3 and 203.1,
    // so the surface at 300 is crossed well within the five frames allowed.
    uShellModelB3* shell = fire<uShellModelB3>(0, ZeVector3(0, 600, 0), ZeVector3(0, 100, 0));
    EXPECT_EQ(shell->mIsInWater, 0);
    takeEffects(kEffectLine);
    takeSounds();
    framesUntil([&] { return shell->mIsInWater != 0; }, 5);
    ASSERT_EQ(shell->mIsInWater, 1);
    // The comparison covers order as well as content, and nothing else may play from this set.
    EXPECT_EQ(playsOf(mpWaterSe), (std::vector<s32>{20, 31}));
    auto crossing = takeEffects(kEffectLine);
    EXPECT_EQ(std::count(crossing.begin(), crossing.end(), effectFile(0x04000126)), 1);
    EXPECT_EQ(shell->mIsTrailOn, 0) << "the old trail is dropped in the crossing frame";
    // The new trail starts a frame after the old one is dropped, so this frame is run and checked
    // separately.
    frame();
    EXPECT_EQ(shell->mIsTrailOn, 1);
    auto next = takeEffects(kEffectLine);
    EXPECT_EQ(std::count(next.begin(), next.end(), effectFile(0x0200006B)), 1) << "the water trail";
    EXPECT_TRUE(playsOf(mpWaterSe).empty()) << "once per crossing";
    // The water is switched off again so that it does not reach beyond this test.
    setStageWater(false);
}

}  // namespace
