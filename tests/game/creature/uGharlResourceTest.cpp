/*
 * Follows the load counts of shared resource sets through creatures being placed, failing and
 * being removed, and checks the sounds, camera mode and water death that rest on a bound creature.
 * A set counts how often each file was requested, and its item disappears when the last holder
 * releases it. The tests therefore place units, run a frame to bind them, read the counts, and
 * remove them one by one. The failure tests leave out a file and expect the counts to return to
 * where they were, with or without another holder.
 */
#include "GharlModel.h"
#include "GharlRig.h"
#include "cObjSetRecord.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uGh05.h"
#include "uGh09.h"
#include "uGh11.h"
#include "uGh14.h"
#include "uGh15.h"
#include "uOm4013.h"
#include "uOm4019.h"
#include "uOmBossDieIce.h"
#include "uOmEvWall.h"
#include "uOmKamaBreakParts.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

/// A creature that leaves the release to the base.
class PlainGharl : public uGharl {
    ZE_CLASS(PlainGharl, uGharl)
};

/// A creature whose own destructor releases the chain's sets first, as every member does.
class ReleasingGharl : public uGharl {
    ZE_CLASS(ReleasingGharl, uGharl)
public:
    // Runs before the base's destructor. The flag is tested first and set last, so the release
    // happens once, and the base finds it set and does not release the common set again.
    ~ReleasingGharl() override {
        if (mMomentFlag & kMomentReleased)
            return;
        releaseCommonResources();
        mMomentFlag |= kMomentReleased;
    }
};

/// Three sets a chain requests in turn, each a model and a motion list, undoing nothing themselves.
cResMan gChainSet[3];
const char* const kChainModel[3] = {"model\\chain\\c0", "model\\chain\\c1", "model\\chain\\c2"};
const char* const kChainMotion[3] = {"motion\\chain\\c0", "motion\\chain\\c1", "motion\\chain\\c2"};
template <u32 N>
bool requestChainSet() {
    // The calls stop at the first failure and leave the earlier loads in place. A missing motion
    // list therefore returns false with the model already counted, which is the half request the
    // chain test needs.
    return gChainSet[N].create(0) && gChainSet[N].setModel(kChainModel[N]) &&
           gChainSet[N].setMotion(kChainMotion[N], 0);
}
template <u32 N>
void releaseChainSet() {
    gChainSet[N].release();
}

ZE_CLASS_DEFINE_EX(PlainGharl, uGharl, Unit, 0x03FD0000, 0)
ZE_CLASS_DEFINE_EX(ReleasingGharl, uGharl, Unit, 0x03FC0000, 0)

TEST_F(GharlResourceTest, CreaturesShareTheCommonSetAndItIsReleasedOncePerCreature) {
    // Both ways of releasing must give the same counts: one class leaves it to the base
    // destructor, the other releases in its own and marks it done.
    const struct {
        const char* mName;
        uGharl* (*mMake)();
    } cases[] = {
        {"the base releases", [] { return static_cast<uGharl*>(new PlainGharl); }},
        {"the member releases first", [] { return static_cast<uGharl*>(new ReleasingGharl); }},
    };
    writeCommon();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uGharl* first = place(c.mMake());
        // With two creatures on the same set the counts reach 2, which tells a shared load from a
        // second separate one.
        uGharl* second = place(c.mMake());
        EXPECT_EQ(first->mpResMan, &uGharl::mResMan);
        frame();
        for (uGharl* unit : {first, second})
            EXPECT_EQ(unit->getState(), cUnit::StateAlive);
        const cResItem* item = uGharl::mResMan.getItem();
        ASSERT_NE(item, nullptr);
        // Stops the test if the number is wrong, because index 49 below is the last of the fifty.
        ASSERT_EQ(item->mEffectNum, 50u);
        EXPECT_STREQ(item->mpSoundName[3], "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00");
        EXPECT_EQ(item->mLoadSoundNum[3], 2u);
        EXPECT_EQ(item->mpLoadEffectNum[49], 2u);
        remove(first);
        // The same item must survive the first removal with its counts down from 2 to 1; the
        // second removal takes it away.
        ASSERT_EQ(uGharl::mResMan.getItem(), item);
        EXPECT_EQ(item->mLoadSoundNum[3], 1u);
        EXPECT_EQ(item->mpLoadEffectNum[0], 1u);
        remove(second);
        EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    }
}

TEST_F(GharlResourceTest, AMissingEffectFileKillsTheCreatureOnItsFirstFrame) {
    writeCommon(1);
    uGharl* unit = place(new PlainGharl);
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    // Accepts both outcomes of the failed load, no item at all or an item without effects.
    EXPECT_EQ(uGharl::mResMan.getItem() ? uGharl::mResMan.getItem()->mEffectNum : 0u, 0u);
    remove(unit);
    EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
}

TEST_F(GharlResourceTest, AMemberBindsItsOwnSetAndReleasesEverySetOnce) {
    writeCommon();
    writeMember(true);
    // The request and release counters are static, so they carry over between tests unless they
    // are reset.
    TestSpawned::reset();
    uGharl* first = place(new TestGharl);
    uGharl* second = place(new TestGharl);
    frame();
    for (uGharl* unit : {first, second})
        EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    const cResItem* own = TestGharl::sResMan.getItem();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->mpModel, nullptr);
    EXPECT_NE(own->mpMotion[0], nullptr);
    EXPECT_NE(own->mpObjAdj, nullptr);
    EXPECT_NE(own->mpHit, nullptr);
    EXPECT_STREQ(own->mpSoundName[0], "GH\\GH_FE00\\GH_FE00");
    EXPECT_STREQ(own->mpSoundName[3], "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00");
    EXPECT_EQ(own->mEffectNum, 1u);
    EXPECT_EQ(own->mLoadModelNum, 2u);
    // Each creature requests its spawned sets itself: 2 creatures with 2 classes make 4 requests,
    // and each removal gives 2 back.
    EXPECT_EQ(TestSpawned::sRequests, 4u) << "two spawned classes each";
    ASSERT_NE(uGharl::mResMan.getItem(), nullptr);
    EXPECT_EQ(uGharl::mResMan.getItem()->mLoadSoundNum[3], 2u);
    remove(first);
    ASSERT_EQ(TestGharl::sResMan.getItem(), own);
    EXPECT_EQ(own->mLoadModelNum, 1u);
    EXPECT_EQ(TestSpawned::sReleases, 2u);
    // The common set must still be there with one load. A release by both the member and the base
    // would have brought it to zero and taken it from the second creature.
    ASSERT_NE(uGharl::mResMan.getItem(), nullptr);
    EXPECT_EQ(uGharl::mResMan.getItem()->mLoadSoundNum[3], 1u);  // the base's destructor released nothing
    remove(second);
    EXPECT_EQ(TestGharl::sResMan.getItem(), nullptr);
    EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    EXPECT_EQ(TestSpawned::sReleases, 4u);
}

TEST_F(GharlResourceTest, AMemberWithoutItsModelDiesOnItsFirstFrameBeforeItsSpawnedClasses) {
    writeCommon();
    writeMember(false);
    TestSpawned::reset();
    uGharl* unit = place(new TestGharl);
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    // The model is requested before the spawned classes, so a failure there must leave their
    // counter at 0.
    EXPECT_EQ(TestSpawned::sRequests, 0u);
    remove(unit);
    EXPECT_EQ(TestGharl::sResMan.getItem(), nullptr);
}

TEST_F(GharlResourceTest, ACreatureWhoseChainStoppedEarlyGivesBackOnlyWhatItTook) {
    writeCommon();
    const struct {
        const char* mName;
        bool mIsModelWritten;
        bool mIsSecondRefused;
        // The same number is expected for the releases: what was taken before the stop is given
        // back, and the refused request is not counted.
        u32 mRequests;  // of the spawned classes
    } cases[] = {
        {"stopped at the model", false, false, 0},
        {"stopped at the second spawned class", true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // A healthy creature keeps one load on the common set through the whole row. Any release
        // too many by the failing ones would show as a lost item or a count below 1.
        uGharl* live = place(new PlainGharl);
        frame();
        ASSERT_EQ(live->getState(), cUnit::StateAlive);
        const cResItem* common = uGharl::mResMan.getItem();
        ASSERT_NE(common, nullptr);
        writeMember(c.mIsModelWritten);
        TestSpawned::reset();
        TestSpawned::sIsSecondRefused = c.mIsSecondRefused;
        uGharl* failing = place(new TestGharl);
        frame();
        EXPECT_NE(failing->getState(), cUnit::StateAlive);
        EXPECT_EQ(TestSpawned::sRequests, c.mRequests);
        EXPECT_EQ(TestSpawned::sReleases, c.mRequests) << "the spawned sets it took, given back at once";
        EXPECT_EQ(TestGharl::sResMan.getItem(), nullptr) << "its own set given back at once";
        remove(failing);
        // These two never went through a frame, so they hold no loads, and their destructors must
        // not release any.
        delete new TestGharl;  // never bound
        delete new PlainGharl;
        ASSERT_EQ(uGharl::mResMan.getItem(), common) << "the live creature's load stays";
        EXPECT_EQ(common->mLoadSoundNum[3], 1u);
        EXPECT_EQ(common->mpLoadEffectNum[0], 1u);
        // Checked again after the removal, because the failing creature gave its sets back at once
        // and must not do so a second time.
        EXPECT_EQ(TestSpawned::sReleases, c.mRequests);
        remove(live);
        EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    }
}

TEST_F(GharlResourceTest, TheCommonSoundsPlayTheirRequestsOfTheCommonBank) {
    writeCommon();
    uGharl* unit = place(new PlainGharl);
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    const cResource* bank = uGharl::mResMan.getSound(uGharl::kCommonSoundSlot);
    ASSERT_NE(bank, nullptr);
    // Empties the sound log of anything from the first frame, since each row below expects exactly
    // one entry or none.
    takeSounds();
    // The kind is an index into a table and not the request number itself: kind 1 plays 2 and kind
    // 14 plays 20. Kinds 0, 15 and 16 play nothing.
    const struct {
        const char* mName;
        std::function<void()> mPlay;
        s32 mNo;  // -1: nothing
    } cases[] = {
        {"kind 0", [&] { unit->playCommonSe(0, unit->getPos()); }, -1},
        {"kind 15", [&] { unit->playCommonSe(15, unit->getPos()); }, -1},
        {"kind 1", [&] { unit->playCommonSe(1, unit->getPos()); }, 2},
        {"kind 14", [&] { unit->playCommonSe(14, unit->getPos()); }, 20},
        {"kind 2 at a joint", [&] { unit->playCommonSeAt(2, unit, 0, 20.0f); }, 0},
        {"kind 16 at a joint", [&] { unit->playCommonSeAt(16, unit, 0, -1.0f); }, -1},
        {"fixed C", [&] { unit->playCommonSeC(); }, 4},
        {"fixed P", [&] { unit->playCommonSeP(); }, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        c.mPlay();
        const auto plays = takeSounds();
        if (c.mNo < 0) {
            EXPECT_TRUE(plays.empty());
            continue;
        }
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].first, bank);
        EXPECT_EQ(plays[0].second, c.mNo);
    }
}

TEST_F(GharlResourceTest, TheDeathHooksPlayTheirRequestsOfTheCommonBankAtTheCreature) {
    writeCommon();
    // This creature is there to keep the common set loaded; the units in the rows only borrow it.
    uGharl* owner = place(new PlainGharl);
    frame();
    ASSERT_EQ(owner->getState(), cUnit::StateAlive);
    const cResource* bank = uGharl::mResMan.getSound(uGharl::kCommonSoundSlot);
    ASSERT_NE(bank, nullptr);
    takeSounds();
    // Freezing moves most numbers up by 7, as from 26 to 33 or 29 to 36, but the young's start
    // sound goes from 22 to 31. That is why the numbers are written out and not computed.
    const struct {
        const char* mName;
        std::function<uGharl*()> mMake;
        bool mIsFrozen;
        s32 mStart, mBody;  // -1: nothing
    } cases[] = {
        {"swelling", [] { return new uGh05; }, false, 26, 27},
        {"swelling burnt", [] { return new uGh05; }, true, 33, 34},
        {"rolling", [] { return new uGh09; }, false, 26, 27},
        {"rolling frozen", [] { return new uGh09; }, true, 33, 34},
        {"rolling corpse",
         [] {
             auto* unit = new uGh09;
             // The kind is set before the hooks run, and with 17 the start hook must stay silent
             // while the body hook still plays 27.
             unit->mKind = 17;
             return unit;
         },
         false, -1, 27},
        {"four-legged", [] { return new uGh11; }, false, 26, 27},
        {"four-legged frozen", [] { return new uGh11; }, true, 33, 34},
        {"young", [] { return new uGh14; }, false, 22, 27},
        {"young frozen", [] { return new uGh14; }, true, 31, 34},
        {"neon young frozen", [] { return new uGh24; }, true, 31, 34},
        {"heavy roller", [] { return new uGh15; }, false, 28, 29},
        {"heavy roller frozen", [] { return new uGh15; }, true, 35, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<uGharl> unit(c.mMake());
        unit->setState(cUnit::StateAlive);
        // The unit was not placed, so it is handed the set directly, without a load of its own
        // being counted.
        unit->mpResMan = &uGharl::mResMan;
        if (c.mIsFrozen)
            unit->mStatus |= uCharacter::StatusCarbon;
        // The start hook runs before the body hook, and the log is taken after each, so a sound in
        // the wrong hook is noticed.
        for (const bool isBody : {false, true}) {
            if (isBody)
                unit->onDieBody(nullptr);
            else
                unit->onDieStart();
            const s32 no = isBody ? c.mBody : c.mStart;
            const auto plays = takeSounds();
            if (no < 0) {
                EXPECT_TRUE(plays.empty()) << isBody;
                continue;
            }
            ASSERT_EQ(plays.size(), 1u) << isBody;
            EXPECT_EQ(plays[0].first, bank);
            EXPECT_EQ(plays[0].second, no) << isBody;
        }
        // The set was only borrowed, so the pointer is cleared before the unit is destroyed at the
        // end of the row.
        unit->mpResMan = nullptr;
    }
    removeCharacters();
}

}  // namespace

namespace {

TEST_F(GharlResourceTest, TheLocalPlayersCreatureSetsTheCameraControllersCreatureMode) {
    writeCommon();
    writeMember(true);
    auto* own = static_cast<TestGharl*>(place(new TestGharl));
    auto* other = static_cast<TestGharl*>(place(new TestGharl));
    frame();
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    uCtrlPlayer control;
    control.mpChar = own;
    control.setState(cUnit::StateAlive);
    uCtrlCamera camera(0);
    camera.setState(cUnit::StateAlive);
    slot->mpCtrlPl = &control;
    slot->mpCtrlCam = &camera;
    // The order of the rows matters. The first sets the mode, the second shows that another
    // creature in mode 0 does not clear it, and the third shows that the player's own creature
    // does.
    const struct {
        TestGharl* mpCreature;
        u8 mMode;
        bool mIsSet;
    } cases[] = {{own, 1, true}, {other, 0, true}, {own, 0, false}, {own, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.mpCreature == own ? "own" : "other") << " in mode " << int(c.mMode));
        c.mpCreature->mRno1 = c.mMode;
        // The qualified name calls the base's update directly, so no override in the test class
        // can take its place.
        c.mpCreature->uGharl::update();
        EXPECT_EQ(camera.mIsCreatureMode, c.mIsSet);
    }
    // The slot points at two locals of this test, so both pointers are cleared before these go out
    // of scope.
    slot->mpCtrlPl = nullptr;
    slot->mpCtrlCam = nullptr;
    cPlayer::resetAll();
    remove(own);
    remove(other);
}

TEST_F(GharlResourceTest, TheWaterDeathEndsTheCreatureAfterThirtyFramesAndTheShockGlowsAtJointZero) {
    writeCommon();
    writeMember(true);
    auto* creature = static_cast<TestGharl*>(place(new TestGharl));
    frame();
    ASSERT_EQ(creature->getState(), cUnit::StateAlive);
    takeEffects();

    creature->onShock();
    // The shock's effect is taken here, which also leaves the log empty for the check after the
    // death.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(47)});
    EXPECT_TRUE(creature->mSynchroFlag & (1u << 31));

    creature->mRno1 = uCharacter::ModeDie;
    creature->mRno2 = 11;
    // Step 0 is the entry of this death, so the count below starts with its set-up.
    creature->mRno3 = 0;
    // The call log is what ends the loop, so it must be empty first.
    creature->mCalls.clear();
    u32 frames = 0;
    while (creature->mCalls.empty()) {
        creature->modeHandler4();
        ++frames;
        // The flag and the held motion must be there after the very first call and not only at the
        // end.
        if (frames == 1) {
            EXPECT_TRUE(creature->mUCharFlag0 & (1u << 30));
            EXPECT_TRUE(creature->getMotion(0).mAttr & uModel::Motion::AttrHold);
        }
        // Ends the test if the death never finishes; otherwise the loop would run forever.
        ASSERT_LE(frames, 40u);
    }
    // The entry call is counted too, so 30 frames of sinking come to 31 calls.
    EXPECT_EQ(frames, 31u) << "30 frames of sinking";
    EXPECT_EQ(creature->mCalls, std::vector<std::string>{"end"});
    EXPECT_TRUE(creature->mStatus & (1u << 8));
    EXPECT_EQ(creature->mJump.mRno, cJump::PhaseGround);
    EXPECT_TRUE(takeEffects().empty()) << "no splash without water of abyss type 255";
    remove(creature);
}

TEST_F(GharlResourceTest, ASpawnedSetThatStopsPartwayLeavesNoHalfSetInTheChain) {
    const struct {
        const char* mName;
        const char* mModel;  // the set's first file; the rest are missing
        cResMan* mpSet;
        bool (*mRequest)();
        void (*mRelease)();
    } cases[] = {
        {"arm piece: layout missing", uOm4007::kModel, &uOm4007::sResMan,
         gharl_model::requestSpawnSet<uOm4007>, uOm4007::releaseResources},
        {"blade: effect missing", "model\\gh\\gh04\\om4013", &uOm4013::sResMan,
         gharl_model::requestSpawnSet<uOm4013>, uOm4013::releaseResources},
        {"dropped shell: motion missing", "model\\gh\\gh11\\om401A", &uOm401A::sResMan,
         gharl_model::requestSpawnSet<uOm401A>, uOm401A::releaseResources},
        {"ice pieces: layouts missing", "model\\gh\\gh10\\om4020", &uOm4020::sResMan,
         gharl_model::requestSpawnSet<uOm4020>, uOm4020::releaseResources},
        {"wall: collision missing", "model\\om\\om0003\\om0003", &uOmEvWall::sResMan,
         gharl_model::requestSpawnSet<uOmEvWall>, uOmEvWall::releaseResources},
    };
    writeCommon();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        writeModel(c.mModel);
        cResMan own;
        GharlModelFiles files;
        // The address of one function pointer serves as a list with a single entry, matching the
        // count of 1. It stays valid because c refers to the row itself and is not a copy.
        files.mppSpawnRequest = &c.mRequest;
        files.mppSpawnRelease = &c.mRelease;
        files.mSpawnNum = 1;
        // Each set fails twice: first with nobody else holding it, so it must vanish, then with a
        // model load from another holder, which must stay.
        for (const bool isHeldElsewhere : {false, true}) {
            SCOPED_TRACE(isHeldElsewhere ? "another holder filled the set" : "a fresh set");
            if (isHeldElsewhere) {
                ASSERT_TRUE(c.mpSet->create(0) && c.mpSet->setModel(c.mModel));
            }
            EXPECT_FALSE(gharl_model::requestResources(own, files));
            EXPECT_EQ(own.getItem(), nullptr);
            // No creature is alive in this test, so the common set taken by the request must be
            // gone as well.
            EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
            if (!isHeldElsewhere) {
                EXPECT_EQ(c.mpSet->getItem(), nullptr) << "the half set given back";
                continue;
            }
            ASSERT_NE(c.mpSet->getItem(), nullptr) << "the other holder's set stays";
            EXPECT_NE(c.mpSet->getItem()->mpModel, nullptr);
            // The failed request raised this to 2 for a moment. Releasing too little would leave
            // 2, and releasing too much would take the item away.
            EXPECT_EQ(c.mpSet->getItem()->mLoadModelNum, 1u) << "with the other holder's load only";
            // Releases until the item is gone, so the next row starts from nothing even if a count
            // above was wrong.
            while (c.mpSet->getItem())
                c.mpSet->release();
        }
    }
}

TEST_F(GharlResourceTest, AChainWhoseThirdSetFailsLeavesEveryCountWhereItWas) {
    writeCommon();
    for (u32 n = 0; n < 3; ++n)
        writeModel(kChainModel[n]);
    writeMotion(kChainMotion[0]);
    writeMotion(kChainMotion[1]);  // the third set stops at its motion list
    // The two lists are matched by index, so entry n of the releases must undo entry n of the
    // requests.
    bool (*const requests[])() = {requestChainSet<0>, requestChainSet<1>, requestChainSet<2>};
    void (*const releases[])() = {releaseChainSet<0>, releaseChainSet<1>, releaseChainSet<2>};
    const struct {
        const char* mName;
        bool mIsFirstHeld;  // another holder keeps the first set whole
        bool mIsThirdHeld;  // another holder keeps the third set's model
    } cases[] = {
        {"the first held elsewhere", true, false},
        {"the third held elsewhere", false, true},
        {"both held elsewhere", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uGharl* live = place(new PlainGharl);  // holds the common set
        frame();
        ASSERT_EQ(live->getState(), cUnit::StateAlive);
        if (c.mIsFirstHeld) {
            // Holds the first set whole, model and motion, so each of its counts is 1 before the
            // chain runs.
            ASSERT_TRUE(requestChainSet<0>());
        }
        if (c.mIsThirdHeld) {
            // Holds only the model, since the third motion list does not exist and a whole request
            // could not succeed.
            ASSERT_TRUE(gChainSet[2].create(0) && gChainSet[2].setModel(kChainModel[2]));
        }
        cResMan own;
        GharlModelFiles files;
        files.mppSpawnRequest = requests;
        files.mppSpawnRelease = releases;
        files.mSpawnNum = 3;
        // The first two sets load completely and the third fails at its motion list, so the chain
        // has to undo two whole requests, one half request and its load of the common set.
        EXPECT_FALSE(gharl_model::requestResources(own, files));
        EXPECT_EQ(own.getItem(), nullptr);
        EXPECT_EQ(gChainSet[1].getItem(), nullptr) << "the second set, made by the chain, is gone";
        if (c.mIsFirstHeld) {
            const cResItem* first = gChainSet[0].getItem();
            ASSERT_NE(first, nullptr);
            // Both counts go from 1 to 2 during the request and must be back at 1 for the other
            // holder.
            EXPECT_EQ(first->mLoadModelNum, 1u);
            EXPECT_EQ(first->mLoadMotionNum[0], 1u);
        } else {
            EXPECT_EQ(gChainSet[0].getItem(), nullptr);
        }
        if (c.mIsThirdHeld) {
            const cResItem* third = gChainSet[2].getItem();
            ASSERT_NE(third, nullptr);
            EXPECT_EQ(third->mLoadModelNum, 1u) << "the half request's model load taken off again";
            // The motion list never loaded, so there is nothing to take off here, and the count
            // must not have been lowered either.
            EXPECT_EQ(third->mLoadMotionNum[0], 0u);
        } else {
            EXPECT_EQ(gChainSet[2].getItem(), nullptr);
        }
        const cResItem* common = uGharl::mResMan.getItem();
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(common->mLoadSoundNum[3], 1u) << "only the live creature's load";
        EXPECT_EQ(common->mpLoadEffectNum[0], 1u);
        // Drops the holds this row took, so the next row again begins with empty sets.
        for (cResMan& set : gChainSet) {
            while (set.getItem())
                set.release();
        }
        // The live creature goes last; its load is the only one left on the common set, so the
        // item must disappear with it.
        remove(live);
        EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    }
}

TEST_F(GharlResourceTest, AnObjectWhoseOwnSetIsHeldElsewhereGivesBackItsHalfRequest) {
    // The arm piece's set held by another object with its model and common bank only: a request that stops
    // at the missing layout takes its two loads off again.
    writeModel(uOm4007::kModel);
    writeCommon();
    ASSERT_TRUE(uOm4007::sResMan.create(1) && uOm4007::sResMan.setModel(uOm4007::kModel) &&
                uOm4007::sResMan.setSe(uGharl::kCommonBank, uOmKamaBreakParts::kSoundSlot));
    // The address is kept to show that the item stays the same one throughout and is not released
    // and loaded anew.
    const cResItem* item = uOm4007::sResMan.getItem();
    EXPECT_FALSE(gharl_model::requestSpawnSet<uOm4007>());
    ASSERT_EQ(uOm4007::sResMan.getItem(), item);
    EXPECT_EQ(item->mLoadModelNum, 1u);
    EXPECT_EQ(item->mLoadSoundNum[uOmKamaBreakParts::kSoundSlot], 1u);
    // Repeats the failure through an object's own binding, which must balance its loads just like
    // the plain request above.
    auto arm = std::make_unique<uOm4007>();
    EXPECT_FALSE(arm->bindResources());
    ASSERT_EQ(uOm4007::sResMan.getItem(), item);
    EXPECT_EQ(item->mLoadModelNum, 1u);
    EXPECT_EQ(item->mLoadSoundNum[uOmKamaBreakParts::kSoundSlot], 1u);
    // Destroys the object while the other holder's loads are in place, so a release in its
    // destructor would show in the count.
    arm.reset();
    EXPECT_EQ(item->mLoadModelNum, 1u) << "a binding that failed releases nothing";
    // One release is enough, because the hold taken at the start is the only one left.
    uOm4007::sResMan.release();
    EXPECT_EQ(uOm4007::sResMan.getItem(), nullptr);
}

}  // namespace

// The class id is split from the top byte down: 0x12345678 gives group 0x12, id 0x34 and type
// 0x56. The lowest byte, 0x78, is dropped, and the kind is 0 even for 0xFFFFFFFF. The other fields
// do not depend on the id.
TEST(GharlModel, AStageObjectRecordIsPlacedUnderTheStageObjectControllerWithoutAKindByte) {
    const struct {
        u32 mClassId;
        u8 mGroup, mId, mType;
    } cases[] = {
        {0x06862E00, 0x06, 0x86, 0x2E}, {0x12345678, 0x12, 0x34, 0x56}, {0xFFFFFFFF, 0xFF, 0xFF, 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mClassId);
        const cObjSetRecord r = gharl_model::stageObjectRecord(c.mClassId);
        EXPECT_EQ(r.mState, 3);
        EXPECT_EQ(r.mAreaGroup, 0);
        EXPECT_EQ(r.mControlStatus, 5);
        EXPECT_EQ(r.mHasController, 1);
        EXPECT_EQ(r.mControllerType, 0x20);
        EXPECT_EQ(r.mThinkId, 0u);
        EXPECT_EQ(r.mIsBoss, 0);
        EXPECT_EQ(r.mEnabled, 1);
        EXPECT_EQ(r.mGroup, c.mGroup);
        EXPECT_EQ(r.mId, c.mId);
        EXPECT_EQ(r.mType, c.mType);
        EXPECT_EQ(r.mKind, 0);
    }
}
