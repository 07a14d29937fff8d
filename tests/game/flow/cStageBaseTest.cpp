/*
 * Checks how a stage picks its resource names, starts its script, timelines and object sets, and
 * gives everything back when it goes. The fixture builds a fresh main object and hooks the
 * resource system, so lookups land in a log that the tests can search. A test puts a mission word
 * into aVelderGame::mMissionStageNo, and registers resources if it needs them, before it calls
 * init(), which works from both. The word packs chapter and stage: 0x00230100 is chapter 2, stage
 * 0x301. Killed units leave in two moves of the unit system, which is why two tests move it twice
 * before they compare reference counts.
 */
#include "cStageBase.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "aVelderGame.h"
#include "cObjSetControl.h"
#include "cScr.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rModel.h"
#include "rSceneBoxLayout.h"
#include "rScheduler.h"
#include "rSchedulerWriter.h"
#include "rScrList.h"
#include "rSoundSeg.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sAreaSet.h"
#include "sDvdQueue.h"
#include "sNetRuleMediator.h"
#include "uScheduler.h"
#include "uScr.h"
#include "uVelderEffectGenerator.h"
#include "uVelderEffectUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace stagetest;

namespace {

// One resource lookup. The class is kept by address, which is what looked() compares, and the name
// is copied so that the entry does not depend on the caller's buffer.
struct Lookup {
    const ZeClassInfo* mpClass;
    std::string mName;
};
// Points at the running fixture's log and is null between tests. The hook is a plain function, so
// this pointer is its only way to the fixture.
std::vector<Lookup>* gLookups = nullptr;

void recordLookup(const ZeClassInfo* record, const char* name) {
    if (gLookups)
        gLookups->push_back({record, name});
}

/// A stage whose chapter continues from its checkpoint.
class ContinueStage : public cStageBase {
protected:
    // Overriding the virtual answer takes the chapter out of the question, so the flag banks can
    // be tested without a game area.
    bool isContinue() const override { return true; }
};

class StageTest : public testing::Test {
protected:
    // The main object comes first and the lookup hook last, so nothing done while setting up
    // reaches the log. Chapter 2, stage 0x301 in mode 0 is the default that most tests rely on.
    void SetUp() override {
        mpMain.reset(makeStageMain());
        aVelderGame::mMissionStageNo = 0x00230100;
        sAreaManager::getInstance()->mGameMode = 0;
        gLookups = &mLookups;
        sResource::spLookupHook = recordLookup;
    }
    void TearDown() override {
        // The hook goes before the log pointer and the log itself, so no lookup made during the
        // rest of the teardown can write to them.
        sResource::spLookupHook = nullptr;
        gLookups = nullptr;
        mLookups.clear();
        // Asks the vector to give up its storage while the main object still exists. Otherwise the
        // storage would stay until the fixture's destructor, which runs after mpMain has been
        // reset.
        mLookups.shrink_to_fit();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    // True if the class and the exact name were looked up together at least once. Order and
    // repeated lookups do not matter, so a row can list its names in any order.
    bool looked(const ZeClassInfo& record, const std::string& name) const {
        return std::any_of(mLookups.begin(), mLookups.end(),
                           [&](const Lookup& l) { return l.mpClass == &record && l.mName == name; });
    }
    /// A timeline of `tracks` tracks and `frames` frames registered under `name`.
    static rScheduler* timeline(const char* name, u32 tracks, u32 frames = 600) {
        rSchedulerWriter writer;
        writer.mFrameNum = frames;
        // With `tracks` at 0 the loop adds nothing and the result is a valid timeline without
        // tracks, which the filter test needs. The tracks can share one name because the tests
        // only depend on how many there are.
        for (u32 i = 0; i < tracks; ++i) {
            rSchedulerWriter::TrackSpec track;
            track.mName = writer.string("track");
            writer.add(track);
        }
        rScheduler* made = registerLoaded<rScheduler>(name, writer.build());
        // This only records a failure and carries on, so a caller can still receive null.
        EXPECT_NE(made, nullptr) << name;
        return made;
    }

    std::unique_ptr<StageMain> mpMain;
    std::vector<Lookup> mLookups;
};

TEST_F(StageTest, theStageAndItsScriptAskForTheirFilesByStageChapterAndMode) {
    // Each row gives a mission word, a mode, an object set number, the names that must be looked
    // up and names that must not be. In mode 2 stage 0x301 asks for s300t, stage 0x202 for s200tx,
    // and stage 0x603 keeps its plain area hit name. Set number 12 on stage 0x811 gives the object
    // set the suffix -12 but the script timeline -02.
    const struct {
        u32 mWord;
        s32 mMode;
        s32 mObjSetNo;
        std::vector<std::pair<const ZeClassInfo*, const char*>> mNames;
        std::vector<std::pair<const ZeClassInfo*, const char*>> mAbsent;
    } cases[] = {
        {0x00230100,
         0,
         0,
         {{&rAreaSetLayout::sClassRecord, "tool\\mission20\\s300"},
          {&rObjSet::sClassRecord, "tool\\mission20\\s300"},
          {&rAreaHitLayout::sClassRecord, "tool\\mission20\\s301"},
          {&rSceneBoxLayout::sClassRecord, "tool\\mission20\\s301"},
          {&rScrList::sClassRecord, "tool\\mission20\\s301"},
          {&rSoundSeg::sClassRecord, "SoundN\\seg\\m02s301"},
          {&rScheduler::sClassRecord, "tool\\gamealways"},
          {&rScheduler::sClassRecord, "tool\\game"},
          {&rScheduler::sClassRecord, "toolPC\\mission20\\s300env"},
          {&rScheduler::sClassRecord, "toolPC\\mission20\\s300envobj"},
          {&rScheduler::sClassRecord, "toolPC\\mission20\\s301obj"},
          {&rScheduler::sClassRecord, "tool\\mission20\\s301scr"},
          {&rScheduler::sClassRecord, "tool\\mission20\\s301scr00"},
          {&rScheduler::sClassRecord, "tool\\mission20\\s301scr09"}},
         {}},
        {0x00230100,
         2,
         0,
         {{&rAreaSetLayout::sClassRecord, "tool\\mission20\\s300t"},
          {&rObjSet::sClassRecord, "tool\\mission20\\s300t"},
          {&rAreaHitLayout::sClassRecord, "tool\\mission20\\s301t"},
          {&rSceneBoxLayout::sClassRecord, "tool\\mission20\\s301"}},
         {{&rObjSet::sClassRecord, "tool\\mission20\\s300"}}},
        {0x00220200,
         2,
         0,
         {{&rAreaSetLayout::sClassRecord, "tool\\mission20\\s200tx"},
          {&rObjSet::sClassRecord, "tool\\mission20\\s200tx"},
          {&rAreaHitLayout::sClassRecord, "tool\\mission20\\s202t"}},
         {}},
        {0x00660300,
         2,
         0,
         {{&rAreaHitLayout::sClassRecord, "tool\\mission60\\s603"},
          {&rObjSet::sClassRecord, "tool\\mission60\\s600t"}},
         {{&rAreaHitLayout::sClassRecord, "tool\\mission60\\s603t"}}},
        {0x00E81100,
         2,
         12,
         {{&rObjSet::sClassRecord, "tool\\missione0\\s810-12"},
          {&rScheduler::sClassRecord, "tool\\gamealwaysonline"},
          {&rScheduler::sClassRecord, "tool\\missione0\\s811scr-02"},
          {&rScheduler::sClassRecord, "toolPC\\missione0\\s810env"}},
         {{&rAreaSetLayout::sClassRecord, "tool\\missione0\\s810"},
          {&rAreaHitLayout::sClassRecord, "tool\\missione0\\s811"}}},
        {0x00E90500,
         0,
         3,
         {{&rObjSet::sClassRecord, "tool\\missione0\\s905-03"},
          {&rScheduler::sClassRecord, "toolPC\\missione0\\s905env"},
          {&rScheduler::sClassRecord, "toolPC\\missione0\\s905envobj"},
          {&rScheduler::sClassRecord, "tool\\missione0\\s905scr-03"}},
         {}},
    };
    for (const auto& row : cases) {
        // Without this the absent names would also be searched among the lookups of earlier rows:
        // the second row forbids the object set s300, which the first row requires.
        mLookups.clear();
        aVelderGame::mMissionStageNo = row.mWord;
        sAreaManager::getInstance()->mGameMode = row.mMode;
        // Written for every row, even when it is 0, so that the number of an earlier row cannot
        // carry over.
        sNetRuleMediator::spInstance->mSessionRule.objSetNo = row.mObjSetNo;
        {
            // The stage and a separate script object ask for different parts of the list, so both
            // are initialised. They are gone again before the next row changes the mission word.
            cStageBase stage;
            EXPECT_TRUE(stage.init());
            cScr script;
            EXPECT_TRUE(script.init());
        }
        for (const auto& [record, name] : row.mNames)
            EXPECT_TRUE(looked(*record, name)) << std::hex << row.mWord << " " << name;
        for (const auto& [record, name] : row.mAbsent)
            EXPECT_FALSE(looked(*record, name)) << std::hex << row.mWord << " " << name;
    }
}

TEST_F(StageTest, groupSevenLoadsNothingAndAMissingScriptAnswersNoWater) {
    // Chapter 2, stage 0x701. The stage number's first digit is the group, and init() succeeds
    // here without a single lookup.
    aVelderGame::mMissionStageNo = 0x00270100;
    {
        cStageBase stage;
        EXPECT_TRUE(stage.init());
        EXPECT_EQ(stage.mpScr, nullptr);
    }
    EXPECT_TRUE(mLookups.empty());

    // Chapter 2, stage 0x305: its group does load, but no script class exists for the number. That
    // is not a failure, as init() still returns true.
    aVelderGame::mMissionStageNo = 0x00230500;
    cStageBase stage;
    EXPECT_TRUE(stage.init());
    EXPECT_EQ(stage.mpScr, nullptr) << "no script class has the number";
    ASSERT_NE(zeCast<cScr301>(stage.changeScr(0x301)), nullptr);
    // Asking for a number without a class returns null and leaves mpScr null, even though the call
    // before had just made a cScr301. The old script does not stay in place.
    EXPECT_EQ(stage.changeScr(0x306), nullptr);
    EXPECT_EQ(stage.mpScr, nullptr);
    // A stage without a script must still be able to move.
    EXPECT_TRUE(stage.move());
}

TEST_F(StageTest, theSetFlagBanksSurviveOnlyAContinuingChapter) {
    for (const bool isContinue : {false, true}) {
        sVelderMain& main = *mpMain;
        for (u32 i = 0; i < sVelderMain::kSetBankNum; ++i) {
            // Each bank of each kind gets its own value, for example 0x102, 0x202 and 0x302 for
            // bank 2, so a bank that was mixed up with another would show as well as one that was
            // cleared.
            main.mEnemySetFlag[i] = 0x100 + i;
            main.mAreaHitFlag[i] = 0x200 + i;
            main.mBulletSetFlag[i] = 0x300 + i;
        }
        // The filter bits follow a different rule from the banks: they are cleared whether or not
        // the chapter continues.
        main.mFilterSetFlag = 7;
        std::unique_ptr<cStageBase> stage(isContinue ? new ContinueStage : new cStageBase);
        stage->init();
        for (u32 i = 0; i < sVelderMain::kSetBankNum; ++i) {
            EXPECT_EQ(main.mEnemySetFlag[i], isContinue ? 0x100 + i : 0u) << isContinue << i;
            EXPECT_EQ(main.mAreaHitFlag[i], isContinue ? 0x200 + i : 0u) << isContinue << i;
            EXPECT_EQ(main.mBulletSetFlag[i], isContinue ? 0x300 + i : 0u) << isContinue << i;
        }
        EXPECT_EQ(main.mFilterSetFlag, 0u);
    }
}

TEST_F(StageTest, theRunningChaptersContinueFlagDecidesWhetherTheSetFlagBanksSurvive) {
    sAreaManager& areas = *sAreaManager::getInstance();
    ASSERT_TRUE(enterGameArea(areas));
    aVelderGame::mMissionStageNo = 0x00230100;
    // Here a plain cStageBase is used, so the answer must come from the chapter that the game area
    // holds and not from an override.
    auto* chapter = new cChapterBase;
    areas.getGameArea()->mpChapter = chapter;
    sVelderMain& main = *mpMain;
    for (const u8 isContinue : {u8(0), u8(1)}) {
        chapter->mIsContinue = isContinue;
        // One bank is enough here, since the test above goes through all of them. The value is
        // written again on each pass because the pass with flag 0 clears it.
        main.mEnemySetFlag[2] = main.mAreaHitFlag[2] = main.mBulletSetFlag[2] = 0x55;
        cStageBase stage;
        stage.init();
        EXPECT_EQ(main.mEnemySetFlag[2], isContinue ? 0x55u : 0u) << int(isContinue);
        EXPECT_EQ(main.mAreaHitFlag[2], isContinue ? 0x55u : 0u) << int(isContinue);
        EXPECT_EQ(main.mBulletSetFlag[2], isContinue ? 0x55u : 0u) << int(isContinue);
    }
}

TEST_F(StageTest, onlyTimelinesWithTracksOrArchiveModeGetUnitsAndTheFilterStepsThem) {
    // The timelines must be registered before init(). Their slots are 0 for gamealways, 1 for game
    // and 2 for the env timeline; slot 3 stays null because nothing is registered for it.
    rScheduler* always = timeline("tool\\gamealways", 1);
    rScheduler* game = timeline("tool\\game", 0);
    rScheduler* env = timeline("toolPC\\mission20\\s300env", 2);
    {
        cStageBase stage;
        stage.init();
        ASSERT_NE(stage.mpScheduler[0], nullptr);
        EXPECT_TRUE(stage.mpScheduler[0]->isPause()) << "the always-running timeline waits";
        EXPECT_EQ(stage.mpScheduler[1], nullptr) << "no tracks, no unit";
        ASSERT_NE(stage.mpScheduler[2], nullptr);
        EXPECT_FALSE(stage.mpScheduler[2]->isPause());
        EXPECT_EQ(stage.mpScheduler[2]->getMoveLine(), 2u);
        EXPECT_EQ(stage.mpScheduler[3], nullptr);

        uScheduler& envUnit = *stage.mpScheduler[2];
        // One filter step is 60 frames, so value 3 lies at frame 3 * 60 = 180. From and to are
        // equal, and the unit goes there in a single call.
        stage.setFilter(3, 3);
        stage.stepFilter();
        EXPECT_EQ(envUnit.getFrame(), 180u) << "equal values jump";
        stage.setFilter(3, 2);
        stage.stepFilter();
        EXPECT_EQ(envUnit.getFrame(), 179u);
        stage.stepFilter();
        EXPECT_EQ(envUnit.getFrame(), 178u) << "one frame a call";
        // The starting value is not jumped to: the unit goes on from frame 178 towards the higher
        // value and reaches 179. A jump to value 0 would have put it near frame 0.
        stage.setFilter(0, 4);
        stage.stepFilter();
        EXPECT_EQ(envUnit.getFrame(), 179u);

        envUnit.kill();
        // The stage moves before the unit system does, so the killed unit still exists when the
        // stage looks at it and clears its slot.
        stage.move();
        EXPECT_EQ(stage.mpScheduler[2], nullptr) << "a dead timeline is dropped";
    }
    // The game timeline still has no tracks, so this flag alone is what earns it a unit.
    sDvdQueue::spInstance->mMakeArchive = true;
    {
        cStageBase stage;
        stage.init();
        EXPECT_NE(stage.mpScheduler[1], nullptr) << "archive mode makes every timeline";
    }
    // The units of both stages are gone after two moves. The one reference left on each timeline
    // is then the test's own, which the loop gives back.
    sUnit::spInstance->move();
    sUnit::spInstance->move();
    for (rScheduler* made : {always, game, env}) {
        EXPECT_EQ(made->getRefCount(), 1);
        made->release();
    }
}

TEST_F(StageTest, theStageStartsItsObjectSetsAndMarksTheStartedSets) {
    ObjSetImage image;
    image.add(cObjSetRecord::FamilyObject, 6, kObjectId).mGroupNo = 0;
    // A member word carries the family in its upper 16 bits; the lower half is 0 here. All four
    // sets use the same member, so the number of live units equals the number of sets started.
    image.mSets[0].mMembers = {cObjSetRecord::FamilyObject << 16};
    image.mSets[5] = {1, 0, {cObjSetRecord::FamilyObject << 16}};
    image.mSets[40] = {1, 0, {cObjSetRecord::FamilyObject << 16}};
    // Set 41 has its start flag at 0 and must stay out of both the unit count and the flag word.
    image.mSets[41] = {0, 0, {cObjSetRecord::FamilyObject << 16}};
    rObjSet* objSet = registerLoaded<rObjSet>("tool\\mission20\\s300", image.build());
    ASSERT_NE(objSet, nullptr);
    {
        cStageBase stage;
        stage.init();
        ASSERT_NE(stage.mpObjSetControl, nullptr);
        EXPECT_EQ(stage.getObjSet(), objSet);
        EXPECT_EQ(liveOn(13), 3u) << "set 0 at once, then sets 5 and 40 by their start flags";
        // Sets are marked from the top bit down, 32 to a word. Sets 0 and 5 give 0x80000000 |
        // 0x04000000 = 0x84000000 in word 0. Set 40 is bit 8 of word 1, 0x00800000, and a started
        // set 41 would add 0x00400000.
        EXPECT_EQ(mpMain->mEnemySetFlag[0], 0x80000000u | 0x80000000u >> 5);
        EXPECT_EQ(mpMain->mEnemySetFlag[1], 0x80000000u >> 8);
    }
    EXPECT_EQ(objSet->getRefCount(), 1);
    objSet->release();
}

TEST_F(StageTest, deletingTheStageKillsTheScriptsUnitsAndReleasesWhatItTook) {
    rScrList* list = registerEmpty<rScrList>("tool\\mission20\\s301");
    // The table has to exist before its first entry can be filled in. The entry names the model
    // that is registered below under the same path.
    ASSERT_TRUE(list->create());
    auto& entry = *zeCast<rScrList::ScrListTable>(list->mScrListTable.get(0));
    entry.mType = 1;
    entry.mListName.assign("scr\\stage3\\s300\\s300");
    rModel* model = registerEmpty<rModel>("scr\\stage3\\s300\\s300");
    rAreaHitLayout* hits = registerEmpty<rAreaHitLayout>("tool\\mission20\\s301");
    rAreaSetLayout* sets = registerEmpty<rAreaSetLayout>("tool\\mission20\\s300");
    rScheduler* script = timeline("tool\\mission20\\s301scr", 1);
    const std::vector<cResource*> taken = {list, model, hits, sets, script};

    sUnit& units = *sUnit::spInstance;
    // Made with new so that the test decides when the stage ends and can look at the units just
    // before and just after.
    auto* stage = new cStageBase;
    stage->init();
    ASSERT_NE(zeCast<cScr301>(stage->mpScr), nullptr);
    EXPECT_EQ(sAreaHit::spInstance->getLayout(), hits);
    EXPECT_EQ(sAreaSet::spInstance->getLayout(), sets);
    EXPECT_EQ(liveOn(13), 1u) << "the list's model";
    // These effect units are added by the test and not by the stage, yet deleting the stage must
    // kill them too.
    for (u32 line = 21; line <= 24; ++line) {
        units.addUnit(line, new uVelderEffectField);
        units.addUnit(line, new uVelderEffectWeather);
    }
    units.addUnit(22, new uVelderEffectFieldGenerator);
    // Set by hand so that the reset of the area hits leaves a visible trace.
    mpMain->mSystemFlag |= sAreaHit::kSystemAreaHitFlag;
    delete stage;
    EXPECT_EQ(mpMain->mSystemFlag & sAreaHit::kSystemAreaHitFlag, 0u) << "the area hits were reset";
    // Straight after the delete the units may still sit on their lines, but none of them may be
    // enabled.
    for (u32 line = 0; line < 25; ++line) {
        for (cUnit* unit : unitsOn(line))
            EXPECT_FALSE(unit->isEnable()) << line;
    }
    // A killed unit dies on the next move and is deleted on the one after.
    units.move();
    units.move();
    for (u32 line = 0; line < 25; ++line)
        EXPECT_TRUE(unitsOn(line).empty()) << line;
    EXPECT_EQ(sAreaHit::spInstance->getLayout(), nullptr);
    EXPECT_EQ(sAreaSet::spInstance->getLayout(), nullptr);
    // Each resource must be back to the single reference the test holds, whether the stage, its
    // script, a unit or a layout manager had taken it.
    for (cResource* resource : taken) {
        EXPECT_EQ(resource->getRefCount(), 1) << resource->getPath();
        resource->release();
    }
}

}  // namespace
