/*
 * Exercises cScr by building small stages in memory and checking what the script leaves in the
 * shared systems. Most tests register a script list and the resources its rows name, have
 * loadScrList() walk the rows, and then read the edit tables, unit lines, collision lists, area
 * box, sound slots or player. Others call init(), which picks route and physics data by the
 * current stage word, or query water directly. The stage word and the singletons are global state,
 * so a test sets them before the load that depends on them. Several tests end the script's scope
 * early to see what its destructor gives back.
 */
#include "cScr.h"
#include "CollisionTestSupport.h"
#include "PathTestSupport.h"
#include "SetDataBuilder.h"
#include "StagePack.h"
#include "StageTestSupport.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "rCollision.h"
#include "rEffectSetDataList.h"
#include "rModel.h"
#include "rScrList.h"
#include "rSoundRequest.h"
#include "rTexture.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sPathFind.h"
#include "sScrEditData.h"
#include "sSeGenerator.h"
#include "sVelderEffect.h"
#include "sVelderHavok.h"
#include "sVelderSound.h"
#include "uCtrlPlayer.h"
#include "uFlatWater.h"
#include "uModelSky.h"
#include "uScr.h"
#include "uThermographFilter.h"
#include "uVelderEffectUnits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace stagetest;

namespace {

// Name shared by list() and the loads. The loader takes the list by this name but still reads the
// stage word for its special cases, so a test can change the word and reload the same rows.
constexpr const char* kList = "tool\\mission20\\s301";

// One row of a script list in literal form. mType decides what the four parameters mean: for type
// 5 the first three are a position, for type 6 they are angles in degrees.
struct Entry {
    u32 mType;
    const char* mpName;
    s32 mPara1, mPara2, mPara3, mPara4;
};

/// A script whose scripted water stands at 50.
class WaterScr : public cScr {
public:
    // This height counts while the network flags say offline. Online, the script answers with the
    // water unit's wave height instead.
    f32 getScriptWaterHeight() override { return 50.0f; }
};

// Fixture that owns the stage main and one reference to each resource handed to keep() or list().
// A count of 1 therefore means that nobody but the fixture holds the resource, and 2 means one
// more user.
class ScrTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        // Bits 8 to 19 of the word match the stage number used in resource names: 0x00230100 gives
        // 0x301, as in s301 and route_0301.
        aVelderGame::mMissionStageNo = 0x00230100;
    }
    // Resources are released while the main object still exists, and the stage word returns to 0
    // so that it does not leak into the next test.
    void TearDown() override {
        for (cResource* resource : mResources)
            resource->release();
        mResources.clear();
        // clear() keeps the vector's capacity, so this asks for the buffer to be given back before
        // the main object goes.
        mResources.shrink_to_fit();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    /// The script list of `entries` registered under `kList`.
    void list(const std::vector<Entry>& entries) {
        auto* made = registerEmpty<rScrList>(kList);
        // ASSERT_TRUE leaves just this helper on failure; the calling test carries on without the
        // list.
        ASSERT_TRUE(made->create());
        for (u32 i = 0; i < entries.size(); ++i) {
            auto& entry = *zeCast<rScrList::ScrListTable>(made->mScrListTable.get(i));
            entry.mType = entries[i].mType;
            entry.mListName.assign(entries[i].mpName);
            entry.mPara1 = entries[i].mPara1;
            entry.mPara2 = entries[i].mPara2;
            entry.mPara3 = entries[i].mPara3;
            entry.mPara4 = entries[i].mPara4;
        }
        mResources.push_back(made);
    }
    // Takes over the caller's reference, to be released in TearDown, and returns the same pointer
    // so that a registration can be wrapped in place.
    template <class T>
    T* keep(T* resource) {
        mResources.push_back(resource);
        return resource;
    }
    rCollision* collision(const char* name) {
        SbcBuilder builder;
        addFloor(builder, 0, 0, 100, 0);
        auto* made = keep(registerEmpty<rCollision>(name));
        // The function returns a value, so the fatal ASSERT macros, which need a void function,
        // cannot be used here.
        EXPECT_TRUE(builder.load(*made));
        return made;
    }

    std::unique_ptr<StageMain> mpMain;
    std::vector<cResource*> mResources;
};

// One list mixes rows that take effect with rows that must be passed over: unhandled types 0 and
// 12, missing resources and a model kind out of range. Since the later rows still work, a skipped
// row does not stop the walk.
TEST_F(ScrTest, theScriptListMakesModelsCollisionEffectsAndTheStartPoint) {
    rModel* model = keep(registerEmpty<rModel>("scr\\stage3\\s301\\s301"));
    keep(registerEmpty<rModel>("scr\\stage3\\s301\\sky"));
    // The sky model takes both of its base maps from this s204 texture although the stage is s301,
    // so it has to be registered before the load.
    rTexture* skyMap = keep(registerEmpty<rTexture>("scr\\stage2\\s204\\s204sky_IM"));
    rTexture* stageTexture = keep(registerEmpty<rTexture>("scr\\stage3\\s301\\tex"));
    rCollision* hits[3] = {collision("c1"), collision("c2"), collision("c3")};
    // For types 1 and 2 the first parameter is the index in the edit tables. A model's third
    // parameter picks the unit: 0 makes a uScr, 1 a uModelSky, 2 nothing. A collision's second
    // parameter gives the list type: 1 and 2 stay as they are, while 7 ends up as 3.
    list({{0, "ignored", 1, 1, 1, 1},
          {1, "scr\\stage3\\s301\\s301", 2, 2, 0, 0},
          {1, "scr\\stage3\\s301\\sky", 3, 3, 1, 0},
          {1, "scr\\stage3\\s301\\s301", 4, 0, 2, 0},
          {1, "scr\\stage3\\s301\\missing", 5, 0, 0, 0},
          {2, "c1", 4, 1, 0, 0},
          {2, "c2", 5, 2, 0, 0},
          {2, "c3", 6, 7, 0, 0},
          {2, "missing", 7, 1, 0, 0},
          {3, "missing", 0, 0, 0, 0},
          {4, "effect\\stage\\none", 3000, 5, 1, 0},
          {5, "", 100, -200, 300, 0},
          {6, "", 0, 90, 0, 0},
          {7, "", -10, -20, -30, 0},
          {8, "", 10, 20, 30, 0},
          {10, "", 0x112, 0x34, 0x56, 0x78},
          {1, "", 6, 0, 0, 0},
          {2, "", 8, 1, 0, 0},
          {3, "", 0, 0, 0, 0},
          {4, "", 0, 0, 0, 0},
          {11, "", 0, 0, 0, 0},
          {11, "scr\\stage3\\s301\\tex", 0, 0, 0, 0},
          {12, "ignored", 1, 1, 1, 1}});
    cScr script;
    rScrList* walked = script.loadScrList(kList);
    ASSERT_NE(walked, nullptr);
    // loadScrList() returns the list with a reference that the caller has to release. The units
    // and tables made from it stay valid afterwards.
    walked->release();

    const sScrEditData& edit = *sScrEditData::spInstance;
    auto* scr = zeCast<uScr>(edit.mpEditData[2]);
    ASSERT_NE(scr, nullptr);
    EXPECT_EQ(scr->getTransMode(), 0x17);
    EXPECT_EQ(scr->mLightGroup, 0x1E41u);
    EXPECT_EQ(scr->getRno(), 1u);
    EXPECT_EQ(scr->getMoveLine(), cScr::kModelLine);
    auto* sky = zeCast<uModelSky>(edit.mpEditData[3]);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getTransMode(), 0x15);
    EXPECT_EQ(sky->mLightGroup, 0u);
    EXPECT_EQ(sky->getBaseMap(0), skyMap);
    EXPECT_EQ(sky->getBaseMap(1), skyMap);
    EXPECT_EQ(edit.mpEditData[4], nullptr) << "a model kind above 1";
    EXPECT_EQ(edit.mpEditData[5], nullptr) << "a missing model";
    // Two units from the named model rows: the one of kind 2 and the one with the missing model
    // add nothing to the line.
    EXPECT_EQ(liveOn(cScr::kModelLine), 2u);
    EXPECT_EQ(model->getRefCount(), 2) << "the unit's reference";

    sCollision& lists = *sCollision::spInstance;
    const u32 types[3] = {1, 2, 3};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(edit.mpEditCollision[4 + i], hits[i]) << i;
        // The test does not rely on which slot a collision lands in, so it searches the whole list
        // for the resource.
        bool found = false;
        for (u32 slot = 0; slot < sCollision::kListNum; ++slot) {
            sCollision::List& entry = lists.getList(slot);
            if (entry.getResource() == hits[i]) {
                found = true;
                EXPECT_EQ(entry.mType, types[i]) << i;
                EXPECT_TRUE(entry.isActive());
            }
        }
        EXPECT_TRUE(found) << i;
    }
    EXPECT_EQ(edit.mpEditCollision[7], nullptr);
    EXPECT_EQ(edit.mpEditData[6], nullptr) << "an empty name";
    EXPECT_EQ(edit.mpEditCollision[8], nullptr) << "an empty name";

    EXPECT_EQ(script.getStartPos(), ZeVector3(100.0f, -200.0f, 300.0f));
    // The row's 90 is in degrees and its second parameter is the y axis, so the script stores 90 *
    // pi / 180 = 1.5707963 radians.
    EXPECT_NEAR(script.getStartRot().y, 1.5707963f, 1e-6f);
    EXPECT_EQ(script.getStartRot().x, 0.0f);
    // Type 7 gives the lower corner and type 8 the upper one. The sound generator receives the
    // same upper corner as the area box.
    EXPECT_EQ(sAreaHit::spInstance->mBoxMin, ZeVector3(-10.0f, -20.0f, -30.0f));
    EXPECT_EQ(sAreaHit::spInstance->mBoxMax, ZeVector3(10.0f, 20.0f, 30.0f));
    const sSeGenerator& generator = *sVelderSound::spInstance->getGenerator();
    EXPECT_EQ(generator.getBoundsMax(), ZeVector3(10.0f, 20.0f, 30.0f));
    // The four parameters are packed as one byte each, the fourth on top: 0x78, then 0x12, 0x34,
    // 0x56. The first was given as 0x112, so this also shows that bits above the low byte are
    // dropped.
    EXPECT_EQ(sVelderEffect::getInstance()->getStageEffectWord(), 0x78123456u);
    EXPECT_EQ(script.getStageTexture(), stageTexture);
}

// Without rows of type 7 and 8 the box falls back to 300000 in each direction, except for its
// bottom, which lies 1000 below the stage floor: -8000 - 1000 = -9000.
TEST_F(ScrTest, withoutBoundsTheBoxIsWideWithItsBottomBelowTheFloor) {
    aVelderGame::mMissionStageNo = 0x00220100;  // stage 0x201, floor at -8000
    list({{5, "", 1, 2, 3, 0}, {6, "", 0, 0, 180, 0}});
    cScr script;
    script.loadScrList(kList)->release();
    EXPECT_EQ(sAreaHit::spInstance->mBoxMin, ZeVector3(-300000.0f, -9000.0f, -300000.0f));
    EXPECT_EQ(sAreaHit::spInstance->mBoxMax, ZeVector3(300000.0f, 300000.0f, 300000.0f));
    EXPECT_EQ(sVelderEffect::getInstance()->getStageEffectWord(), 0xFFFFFFFFu);
    EXPECT_EQ(script.getStartPos(), ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(script.getStartRot().z, 3.1415926f, 1e-5f);

    // The rows are unchanged and still ask for 180 degrees about z, so the zero rotation can come
    // from the stage word alone.
    aVelderGame::mMissionStageNo = 0x1E715102;
    script.loadScrList(kList)->release();
    EXPECT_EQ(script.getStartRot(), ZeVector3()) << "this one mission-stage word starts unrotated";

    aVelderGame::mMissionStageNo = 0x00230400;
    sResource::spLookupHook = nullptr;  // no stand-in list: this one is missing
    EXPECT_EQ(script.loadScrList("tool\\mission20\\s304"), nullptr);
    // A failed load still resets the start point, so the 1, 2, 3 of the earlier load does not
    // survive. The default box is set too, here with its bottom at -300000 - 1000.
    EXPECT_EQ(script.getStartPos(), ZeVector3());
    EXPECT_EQ(sAreaHit::spInstance->mBoxMin, ZeVector3(-300000.0f, -301000.0f, -300000.0f));
}

// A type 9 row takes the next slot even when its name finds nothing, so later sounds keep their
// position: the third row lands in slot 2 although slots 0 and 1 are zero.
TEST_F(ScrTest, everySoundEntryUsesUpASlotAndSlotsEndAtSixtyFour) {
    rSoundRequest* request = keep(registerEmpty<rSoundRequest>("SoundN\\se\\stage_se"));
    list({{9, "12", 3, 0, 0, 0},
          {9, "x", 7, 0, 0, 0},
          {9, "stage_se", 0, 0, 0, 0},
          {9, "missing", 0, 0, 0, 0}});
    {
        cScr script;
        script.loadScrList(kList)->release();
        EXPECT_EQ(*script.getSoundSlot(0), 0u);
        EXPECT_EQ(*script.getSoundSlot(1), 0u);
        // A slot is a plain integer that can carry a resource pointer. The row says just stage_se;
        // the loader looks it up under SoundN\se.
        EXPECT_EQ(*script.getSoundSlot(2), reinterpret_cast<uintptr_t>(request));
        EXPECT_EQ(*script.getSoundSlot(3), 0u);
        EXPECT_EQ(request->getRefCount(), 2);
        // Slot 63 is the last one, and a write to 64 is dropped. The 5 stays in place when the
        // script is destroyed, so the destructor must not treat it as a resource pointer.
        script.setSoundParam(63, 5);
        EXPECT_EQ(*script.getSoundSlot(63), 5u);
        script.setSoundParam(64, 5);
        EXPECT_EQ(script.getSoundSlot(64), nullptr);
    }
    EXPECT_EQ(request->getRefCount(), 1) << "the script released its slot";
}

TEST_F(ScrTest, theStartPointFollowsTheEventBitsAndTheContinuePoint) {
    list({{5, "", 1, 2, 3, 0}});
    sVelderMain& main = *mpMain;
    aVelderGame::mMissionStageNo = 0x00550100;
    // With the top two bits both set, the load uses the first event position instead of the row's
    // 1, 2, 3 and clears both bits, leaving 1. With the top bit alone it uses the second position.
    main.mGlobalEventFlag[3] = 0xC0000001;
    cScr script;
    script.loadScrList(kList)->release();
    EXPECT_EQ(script.getStartPos(), ZeVector3(-29106.0f, -10587.0f, -81396.0f));
    EXPECT_NEAR(script.getStartRot().y, 2.7227137f, 1e-6f);
    EXPECT_EQ(main.mGlobalEventFlag[3], 1u);
    main.mGlobalEventFlag[3] = 0x80000000;
    script.loadScrList(kList)->release();
    EXPECT_EQ(script.getStartPos(), ZeVector3(-12986.0f, -9721.0f, -75719.0f));

    // Back on a stage without these event positions, so that the continue point is what overrides
    // the row.
    aVelderGame::mMissionStageNo = 0x00230100;
    sAreaHit::spInstance->mRestartPos = {7.0f, 8.0f, 9.0f};
    sAreaHit::spInstance->mRestartRot = {0.0f, 0.5f, 0.0f};
    // This bit makes the load start from the restart position and rotation kept in sAreaHit. The
    // mission event flags checked below are in place after that load.
    main.mSystemFlag |= 8;
    script.loadScrList(kList)->release();
    EXPECT_EQ(script.getStartPos(), ZeVector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(script.getStartRot(), ZeVector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(main.mMissionEventFlag[0], 0x05000000u);
    EXPECT_EQ(main.mMissionEventFlag[7], 0x80000000u);
}

TEST_F(ScrTest, theWaterQueriesCrossAtTheScriptedOrTheWaveHeight) {
    WaterScr script;
    ZeVector3 point;
    f32 height = 0.0f;
    // The scripted height is already 50, yet both queries say no: it does not count until
    // findWaterUnit() has found a water unit on the line.
    EXPECT_FALSE(script.getWaterCrossing(point, {0, 100, 0}, {0, 0, 0})) << "no water";
    EXPECT_FALSE(script.isUnderWater({0, 0, 0}));
    auto* first = new uFlatWater;
    auto* second = new uFlatWater;
    sUnit::spInstance->addUnit(cScr::kWaterLine, first);
    sUnit::spInstance->addUnit(cScr::kWaterLine, second);
    script.findWaterUnit();
    EXPECT_TRUE(script.hasWater());
    EXPECT_EQ(script.getWaterUnit(), second) << "the last one wins";

    // Rows cover a segment going down, one going up, and one wholly on either side of the surface.
    // The second climbs from y 0 to 100 and meets 50 halfway, so x is (10 + 30) / 2 = 20 and z is
    // 20 / 2 = 10.
    const struct {
        ZeVector3 mFrom, mTo;
        bool mCrosses;
        ZeVector3 mPoint;
    } cases[] = {
        {{0, 100, 0}, {0, 0, 0}, true, {0, 50, 0}},
        {{10, 0, 0}, {30, 100, 20}, true, {20, 50, 10}},
        {{0, 10, 0}, {5, 20, 0}, false, {}},
        {{0, 60, 0}, {5, 200, 0}, false, {}},
    };
    for (const auto& row : cases) {
        point = {};
        EXPECT_EQ(script.getWaterCrossing(point, row.mFrom, row.mTo), row.mCrosses) << row.mFrom.y;
        if (row.mCrosses) {
            EXPECT_NEAR(point.x, row.mPoint.x, 1e-3f);
            EXPECT_NEAR(point.y, row.mPoint.y, 1e-3f);
            EXPECT_NEAR(point.z, row.mPoint.z, 1e-3f);
        }
    }
    EXPECT_TRUE(script.isUnderWater({0, 49, 0}));
    EXPECT_FALSE(script.isUnderWater({0, 51, 0}));

    sNetwork& network = *sNetwork::spInstance;
    network.mNetFlags = sNetwork::NetFlagOnline;
    // The wave height follows the unit's own y, so 123 can be told apart from the scripted 50.
    second->mPos = {0.0f, 123.0f, 0.0f};
    ASSERT_TRUE(script.getWaterHeight(height));
    EXPECT_FLOAT_EQ(height, second->getWaveHeight());
    EXPECT_FLOAT_EQ(height, 123.0f);
    second->kill();
    // move() drops the pointer to the killed unit, before sUnit deletes it. It does not look for a
    // replacement: the first water unit is still on the line, yet the script ends up with none.
    script.move();
    EXPECT_EQ(script.getWaterUnit(), nullptr);
    EXPECT_FALSE(script.getWaterHeight(height)) << "online without a water unit";
    network.mNetFlags = 0;
}

// Runs without the stage main, and under another suite name because gtest does not allow TEST and
// TEST_F to share one.
TEST(Scr, aStageModelKeepsItsPoseAndShowsItsThermalLook) {
    uScr model;
    model.setPos({1.0f, 2.0f, 3.0f});
    model.move();
    EXPECT_EQ(model.getPos(), ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(model.getWorldPos().y, 2.0f);
    ZePropertyList list;
    model.registerProperties(list);
    const struct {
        const char* mpName;
        f32 mValue;
    } values[] = {{"mThermoScale", 0.03f}, {"mThermoOffset", 0.02f}, {"mThermoCoreScale", 1.0f}};
    for (const auto& row : values) {
        const ZeProperty* entry = list.find(row.mpName);
        ASSERT_NE(entry, nullptr) << row.mpName;
        EXPECT_FLOAT_EQ(entry->getF32(), row.mValue) << row.mpName;
    }
    const ZeProperty* curve = list.find("mThermoCurve");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getType(), ZeProperty::TypeEaseCurve);
    EXPECT_FLOAT_EQ(model.mThermoCurve.p1, 0.33333f);
    EXPECT_TRUE(uThermographFilter::isThermal(&model));
    uModelSky sky;
    EXPECT_FALSE(uThermographFilter::isThermal(&sky));
}

// init() finds routes by stage number, and the path system must be empty again once the script is
// destroyed. Each case therefore starts from zero meshes and tables.
TEST_F(ScrTest, theScriptHandsItsRoutesAndLinksToThePathSystemAndClearsThem) {
    const auto route = [&](const char* name, u32 width) {
        auto* made = keep(registerEmpty<rRouteNode>(name));
        EXPECT_TRUE(makeGridRoute(*made, width, 2));
        return made;
    };
    // Link data may share its path with a route, because the two are different resource types.
    const auto links = [&](const char* name) {
        auto* made = keep(registerEmpty<rLinkData>(name));
        EXPECT_TRUE(made->resizeLinks(16));
        return made;
    };
    const std::vector<cResource*> taken = {
        route("tool\\route\\route_0301", 2), links("tool\\route\\route_0301"),
        route("tool\\route\\route_0502", 1), route("tool\\route\\route_0502_b", 2),
        route("tool\\route\\route_0502_c", 3)};
    sPathFind& paths = *sPathFind::spInstance;
    // The node count of the last mesh shows the order of loading. Stage 0x502 has three routes of
    // widths 1, 2 and 3, so _c comes last with 3 * 2 = 6 nodes. Link tables are loaded when
    // mIsUseLinkData is set; the last row sets it for a stage with no data and gets nothing.
    const struct {
        u32 mWord;
        bool mIsUseLinkData;
        u32 mMeshes, mTables;
        u32 mLastNodes;
    } cases[] = {
        {0x00230100, false, 1, 0, 4},
        {0x00230100, true, 1, 1, 4},
        {0x00550200, false, 3, 0, 6},
        {0x00E81100, true, 0, 0, 0},
    };
    for (const auto& row : cases) {
        aVelderGame::mMissionStageNo = row.mWord;
        mpMain->mIsUseLinkData = row.mIsUseLinkData;
        {
            cScr script;
            script.init();
            EXPECT_EQ(paths.getPathMeshNum(), row.mMeshes) << std::hex << row.mWord;
            EXPECT_EQ(paths.getRouteTableNum(), row.mTables) << std::hex << row.mWord;
            if (row.mMeshes > 0) {
                EXPECT_EQ(paths.getPathMesh(row.mMeshes - 1)->getNodeNum(), row.mLastNodes);
            }
            // After init() just the fixture's reference is left, so neither the script nor the
            // path system holds on to the resources.
            for (cResource* resource : taken)
                EXPECT_EQ(resource->getRefCount(), 1) << resource->getPath();
        }
        EXPECT_EQ(paths.getPathMeshNum(), 0u);
        EXPECT_EQ(paths.getRouteTableNum(), 0u);
    }
}

TEST_F(ScrTest,
       effectFilesAndStageEffectRecordsPutTheirUnitsOnTheEffectLineAndTheStageEffectGoesWithTheScript) {
    using namespace effect_file;
    const auto setList = [&](const char* name, bool generator) {
        BlockDesc trail;
        trail.mType = 4;
        trail.mBytes = {{ElementParam::kParticleMax, 8}};
        ListDesc desc;
        desc.mGeneratorMode = generator;
        desc.mSets.push_back({elementBlock(trail), 3, -1, {}});
        desc.mSets.push_back({elementBlock(trail), 5, -1, {}});
        auto* made = keep(registerLoaded<rEffectSetDataList>(name, buildSetDataList(desc)));
        EXPECT_NE(made, nullptr) << name;
        return made;
    };
    ASSERT_NE(sVelderEffect::getInstance(), nullptr);
    rEffectSetDataList* file = setList("effect\\sl_SCR\\sl_s301\\s30101", false);
    ASSERT_NE(file, nullptr);
    rEffectSetDataList* field = setList("effect\\sl_SCR\\sl_s301\\s30102", false);
    // Counts are taken before the load and compared with later ones, so the test does not depend
    // on how many references registering leaves.
    const s32 fileRefs = file->getRefCount(), fieldRefs = field->getRefCount();
    // Type 3 spawns an ordinary effect unit, type 4 the stage's field unit. For type 4 the
    // parameters are culling distance, loop frame and culling mode, where 1 gives StageHorizontal.
    list({{3, "effect\\sl_SCR\\sl_s301\\s30101", 0, 0, 0, 0},
          {3, "effect\\sl_SCR\\sl_s301\\missing", 0, 0, 0, 0},
          {4, "effect\\sl_SCR\\sl_s301\\s30102", 2500, 45, 1, 0},
          {4, "effect\\sl_SCR\\sl_s301\\missing", 2500, 45, 1, 0}});
    {
        cScr script;
        script.loadScrList(kList)->release();
        const std::vector<cUnit*> units = unitsOn(cScr::kEffectLine);
        ASSERT_EQ(units.size(), 2u) << "one unit per file found";
        uVelderEffectEdit* spawned = nullptr;
        uVelderEffectField* stageField = nullptr;
        for (cUnit* unit : units) {
            // zeCast gives null for a unit of another class, which sorts the two units without
            // relying on their order on the line.
            if (auto* made = zeCast<uVelderEffectField>(unit))
                stageField = made;
            else
                spawned = zeCast<uVelderEffectEdit>(unit);
        }
        ASSERT_NE(spawned, nullptr) << "the effect file's unit";
        EXPECT_EQ(spawned->mGroupNo, -1) << "every group of the file";
        ASSERT_NE(stageField, nullptr) << "the stage effect record's field unit";
        EXPECT_EQ(stageField->mCullingDist, 2500.0f);
        EXPECT_EQ(stageField->getLoopFrame(), 45);
        EXPECT_EQ(stageField->mCullingFlag, u32(sVelderEffect::StageHorizontal));
        EXPECT_GT(file->getRefCount(), fileRefs) << "the unit holds the file";
    }
    const std::vector<cUnit*> left = unitsOn(cScr::kEffectLine);
    ASSERT_EQ(liveOn(cScr::kEffectLine), 1u) << "the stage effect goes with the script";
    for (cUnit* unit : left) {
        // The stage field killed by the script's destructor can still be on the line while it is
        // dying, so disabled units are skipped.
        if (unit->isEnable()) {
            EXPECT_EQ(zeCast<uVelderEffectField>(unit), nullptr);
            unit->kill();  // the effect file's unit is the effect system's: the stage's line kill ends it
        }
    }
    sUnit::spInstance->move();  // dying
    sUnit::spInstance->move();  // deleted
    // By now both units are deleted and have given back their references, which brings the counts
    // to where they were before the load.
    EXPECT_EQ(file->getRefCount(), fileRefs);
    EXPECT_EQ(field->getRefCount(), fieldRefs);
}

// Loading a list also moves player 0's character, reached through its controller. The slot, the
// controllers and the character must therefore be in place before the load.
TEST_F(ScrTest, theScriptListPlacesPlayerZeroAtTheStartPoint) {
    sAreaManager::getInstance()->move();  // the first move makes the player slots
    cPlayer::resetAll();
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    slot->createControllers(0);
    auto* character = new uCharacter;
    sUnit::spInstance->addUnit(12, character);
    slot->mpCtrlPl->mpChar = character;
    list({{5, "", 100, -200, 300, 0}, {6, "", 0, 90, 0, 0}});
    cScr script;
    script.loadScrList(kList)->release();
    EXPECT_EQ(character->getPos(), ZeVector3(100.0f, -200.0f, 300.0f));
    EXPECT_NEAR(character->getAngle().y, 1.5707963f, 1e-6f);

    // The flag is used up by one load: the character stays where the first list put it, and the
    // flag is cleared so that it does not affect later loads.
    mpMain->mSystemFlag |= sVelderMain::SystemStartPosSkip;
    list({{5, "", 1, 2, 3, 0}});
    script.loadScrList(kList)->release();
    EXPECT_EQ(character->getPos(), ZeVector3(100.0f, -200.0f, 300.0f)) << "skipped once";
    EXPECT_FALSE(mpMain->mSystemFlag & sVelderMain::SystemStartPosSkip);
    // The character was handed to sUnit, so it is unhooked from the controller before the player
    // slots are released.
    slot->mpCtrlPl->mpChar = nullptr;
    cPlayer::releaseAll();
}

// The physics file is read from disk, so a temporary folder becomes the resource root. It is
// declared before the script and so outlives it.
TEST_F(ScrTest, theScriptLoadsTheStagesPhysicsDataAndReleasesItWhenItGoes) {
    ZeTestFolder folder;
    sResource::spInstance->setRootDirectory(folder.path().string().c_str());
    auto* physics = zeCast<sVelderHavok>(sHavok::spInstance);
    ASSERT_NE(physics, nullptr);
    char name[64];
    sVelderHavok::getStageName(name, sizeof(name));
    std::string file = std::string(name) + ".hkx";
    // Resource names use backslashes, which are not separators on every platform. With forward
    // slashes the path splits into real directories.
    for (char& c : file)
        c = c == '\\' ? '/' : c;
    const std::filesystem::path path = folder.path() / "nativePC" / file;
    std::filesystem::create_directories(path.parent_path());
    const StagePack pack;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // init() reads the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.mImage.data()), std::streamsize(pack.mImage.size()));
    {
        cScr script;
        script.init();
        ASSERT_NE(physics->getStageCollision(), nullptr);
        // The resource keeps the name with backslashes and without the .hkx extension, which
        // belongs to the file on disk.
        EXPECT_STREQ(physics->getStageCollision()->getPath(), name);
        EXPECT_NE(physics->getStageSystem(0), nullptr);
    }
    EXPECT_EQ(physics->getStageCollision(), nullptr);
    EXPECT_EQ(physics->getStageSystem(0), nullptr);
}

}  // namespace
