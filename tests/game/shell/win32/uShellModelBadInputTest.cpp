// The creature and mech model shots given the values their creators and data may hand them: types and
// selectors past the tables, missing records, zero ratios and directions, no owners or parents.
#include "OmTestRig.h"
#include "uShellModel01.h"
#include "uShellModel03.h"
#include "uShellModel06.h"
#include "uShellModel0D.h"
#include "uShellModel0E.h"
#include "uShellModel10.h"
#include "uShellModel11.h"
#include "uShellModel12.h"
#include "uShellModelA4.h"
#include "uShellModelAA.h"
#include "uShellModelAB.h"
#include "uShellModelAC.h"
#include "uShellModelB0.h"
#include "uShellModelB6.h"
#include "uShellModelB7.h"
#include "uShellModelB8.h"
#include "uShellModelBB.h"
#include "uShellModelBC.h"

#include <functional>

namespace {

// The rig starts without any shell files here, and that is part of the tests: a shot with good
// arguments still dies at its first frame when its request fails. What the constructor decides
// therefore has to be read before a frame runs.
class ShellModelBadInputTest : public OmTestRig {
protected:
    // Effects left on the two lines by the last case are taken before the rig goes down.
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(18);
        OmTestRig::TearDown();
    }
};

TEST_F(ShellModelBadInputTest, outsideValuesFailTheSetUpOrFallBackAndNothingReadsPastATable) {
    const ZeVector3 o(0, 500, 0);
    const struct {
        const char* mName;
        // A maker rather than a finished shot, so that each shot is built inside the loop under
        // its own trace, after the one before has had its frames.
        std::function<uShellModel*()> mMake;
        // Whether the constructor itself already asks for the kill.
        bool mIsKilled;
        s32 mKind;  // expected mShellType, or -1 when not checked
    } cases[] = {
        {"a fire mine aimed at its start", [&] { return new uShellModel10(o, o, nullptr, nullptr); }, false,
         0},
        {"a bomb without a direction", [&] { return new uShellModel11(o, o, ZeVector3(), nullptr, nullptr); },
         false, 0},
        {"a wire without an owner or a way", [&] { return new uShellModelAA(o, o, nullptr, 255, -1); }, false,
         0},
        {"a scatter shot of type 2", [&] { return new uShellModelA4(o, ZeVector3(), nullptr, nullptr, 2); },
         true, -1},
        {"a scatter shot of type 255",
         [&] { return new uShellModelA4(o, ZeVector3(), nullptr, nullptr, 255); }, true, -1},
        {"a lump of type 1", [&] { return new uShellModelAB(o, o, 0.0f, 0.0f, 0.0f, nullptr, nullptr, 1); },
         true, -1},
        {"a lump with both ratio words 0",
         [&] { return new uShellModelAB(o, o, 0.0f, 0.0f, 0.0f, nullptr, nullptr, 0); }, false, 0},
        {"a straight shot flag 200", [&] { return new uShellModelBC(o, o, nullptr, nullptr, 200); }, false,
         0},
        {"a quick shot argument 255", [&] { return new uShellModelB7(o, o, nullptr, nullptr, 255); }, false,
         0},
        {"a heavy shot type 4", [&] { return new uShellModelB8(o, o, nullptr, nullptr, 4); }, false, 0},
        {"a lobbed shot selector 255",
         [&] { return new uShellModelBB(o, o, 0.0f, 0.0f, 1, nullptr, nullptr, 255); }, false, 0},
        {"a small lobbed shot selector 7", [&] { return new uShellModelB6(o, o, nullptr, nullptr, 7); },
         false, 0},
        {"a lob shell without a record",
         [&] {
             // The missing record, the last argument, is what fails this one. The next case gives
             // a record and a zero axis, and lives.
             return new uShellModelB0(o, o + ZeVector3(500, 0, 0), ZeVector3(0, 1, 0), nullptr, nullptr,
                                      nullptr);
         },
         true, -1},
        {"a lob shell along a zero axis",
         [&] {
             return new uShellModelB0(o, o + ZeVector3(500, 0, 0), ZeVector3(), nullptr, nullptr,
                                      &uShellModelB0::kFirstParam);
         },
         false, 0},
        {"a marker by class name", [&] { return new uShellModelAC(); }, false, 0},
        {"an impact grenade by class name", [&] { return new uShellModel0D(); }, false, 0},
        {"a sticky bomb aimed at its start without an owner",
         [&] { return new uShellModel0E(o, o, nullptr); }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModel* shot = c.mMake();
        ASSERT_NE(shot, nullptr);
        // Read before the shot joins a line, because after the first frame shots that passed and
        // shots that failed are both killed, for want of files.
        EXPECT_EQ(shot->getState() == cUnit::StateKillRequested, c.mIsKilled);
        if (c.mKind >= 0) {
            EXPECT_EQ(shot->mShellType, c.mKind);
        }
        // A shot that failed its set-up is added as well: the line then disposes of it in the
        // frames below, like the live ones.
        ASSERT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot));
        frame(3);  // without their files the live ones are killed at their first frame
        takeEffects(uShellModel::kMoveLine);
    }
    // The calls below go to setup directly with the count of kinds, the first value past the
    // table. The constructors above turned 200 and 255 into kind 0, while setup itself refuses
    // such a value and returns false.
    uShellModelBC shot;
    EXPECT_FALSE(shot.setup(o, o, nullptr, nullptr, uShellModelB1::kKindNum));
    uShellModelBB lobbed;
    EXPECT_FALSE(lobbed.setup(o, o, 0.0f, 0.0f, 0, nullptr, nullptr, uShellModelAF::kKindNum));
    // Built without arguments, so no strip exists; the search has to answer 0 instead of reading
    // one.
    uShellModelAA wire;
    EXPECT_EQ(wire.findNearestSegment(o), 0) << "a strip not yet made";
    wire.receiveHit(nullptr, nullptr, nullptr);
    EXPECT_FALSE(wire.mIsCut);
    // The three calls on the grenade have no expectation after them: the test is that they return
    // with null nodes, a null unit and an index of 255.
    uShellModel0D grenade;
    grenade.onAttackContact(nullptr, nullptr, nullptr);
    grenade.receiveHit(nullptr, nullptr, nullptr);
    grenade.onHitCharacter(o, o, nullptr, 255);
    // Start and target are the same point, so there is no direction to derive a speed from, and
    // the speed has to stay zero.
    uShellModel0E bomb(o, o, nullptr);
    bomb.onAttackContact(nullptr, nullptr, nullptr);
    bomb.receiveHit(nullptr, nullptr, nullptr);
    EXPECT_EQ(bomb.mSpd, ZeVector3()) << "set off, and nothing read through the null nodes";
}

TEST_F(ShellModelBadInputTest, aShotWhoseFilesAreMissingPartWayReleasesWhatItsRequestLoaded) {
    const ZeVector3 o(0, 500, 0);
    const ZeVector3 ahead(0, 500, 800);
    const struct {
        const char* mName;
        // Null where no file is written, so that the request fails without having loaded a model.
        const char* mModel;  // the one file written, so that the request fails after loading it
        std::function<uShellModel*()> mMake;
    } cases[] = {
        {"a plasma grenade without its link layout", "model\\sh\\sh08\\sh08",
         [&] { return uShellModel01::create(o, ahead, nullptr, nullptr, 3, 3, false); }},
        {"a crawling mine without its motion", "model\\sh\\sh0B\\sh0B",
         [&] { return uShellModel01::create(o, ahead, nullptr, nullptr, 15, 3, false); }},
        {"a fragment without its sounds", "model\\sh\\sh03\\sh03",
         [&] { return new uShellModel03(o, ahead, nullptr, nullptr, 0); }},
        {"a split shot without its burst sound", "model\\sh\\sh06\\sh06",
         [&] { return new uShellModel06(o, ahead, 500.0f, 0, 3, 0.0f, nullptr, nullptr, 0); }},
        {"a homing bolt without its sound", nullptr, [&] { return new uShellModel12(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        if (c.mModel)
            writeModel(c.mModel);
        uShellModel* shot = c.mMake();
        ASSERT_NE(shot, nullptr);
        // Fetched while the shot exists. The set is looked at again below, after the shot has
        // gone, so the pointer must not be read from the shot then.
        cResMan* set = shot->mpResMan;
        ASSERT_NE(set, nullptr);
        // A shot from create may already be on a line, one from new is not; a unit is added here
        // only if it has no line yet.
        if (shot->getMoveLine() == cUnit::kNoLine) {
            ASSERT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot));
        }
        frame(3);  // the request fails at the first frame and the shot goes
        takeEffects(uShellModel::kMoveLine);
        // An empty item means no load is left held, even though the request never succeeded as a
        // whole.
        EXPECT_EQ(set->getItem(), nullptr) << "the loads of the failed request went with the shot";
    }
}

TEST_F(ShellModelBadInputTest, aSplitShotWhoseOwnFilesAreMissingLeavesTheFragmentsSetOfOthersAlone) {
    writeModel("model\\sh\\sh03\\sh03");
    // Made just to learn which set the fragments use. It is not added to a line and no frame runs.
    auto* probe = new uShellModel03();
    cResMan* fragmentSet = probe->mpResMan;
    delete probe;                       // never bound: nothing to release
    // The result is not checked because the request is expected to fail at the sounds. The model
    // it loaded before that stays held, as the next line confirms.
    uShellModel03::requestResources();  // another shell's hold; it stops at the missing sounds
    ASSERT_NE(fragmentSet->getItem(), nullptr);
    // Remembered so that a load too many or a release too many by the split shot shows up as a
    // changed number.
    const u32 modelLoads = fragmentSet->getItem()->mLoadModelNum;

    auto* shot = new uShellModel06(ZeVector3(0, 500, 0), ZeVector3(0, 500, 800), 500.0f, 0, 3, 0.0f, nullptr,
                                   nullptr, 0);
    // Taken before the frames, since the shot is gone after them.
    cResMan* ownSet = shot->mpResMan;
    ASSERT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot));
    frame(3);  // its own model is missing: the request fails before the fragments' set
    takeEffects(uShellModel::kMoveLine);
    EXPECT_EQ(ownSet->getItem(), nullptr) << "its own set went with it";
    ASSERT_NE(fragmentSet->getItem(), nullptr) << "the fragments' set it never requested is still held";
    // The same count as before shows that the failed shot neither added a hold nor gave up one
    // that belongs to another shell.
    EXPECT_EQ(fragmentSet->getItem()->mLoadModelNum, modelLoads);
    // Gives back the single hold taken above. The item being empty afterwards proves that nothing
    // else was holding it.
    uShellModel03::releaseResources();
    EXPECT_EQ(fragmentSet->getItem(), nullptr);
}

}  // namespace
