/*
 * Checks how the game's effect system turns an effect id into a file path, finds the loaded list
 * for it, decides whether the effect may appear, and places a unit with the right settings on a
 * line. Effect files are generated on disk and loaded through the resource system, and the tests
 * follow each list's reference count to see that lookups, spawned units and refused requests give
 * back what they took. Some tests need just the path and ground tables, others the fixture's set
 * of systems, and two run a whole main object to cover its set-up, frames and job threads. Units
 * are found again by the line they were spawned on, so a line is emptied before the next case
 * reads it.
 */
#include "sVelderEffect.h"

#include "EffectResourceFixture.h"
#include "SetDataBuilder.h"
#include "VelderTestMain.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "rEffectSetDataList.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sPrim.h"
#include "sUnit.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uVelderCamera.h"
#include "uVelderEffectGenerator.h"
#include "uVelderEffectUnits.h"

#include <atomic>
#include <functional>

#include <map>
#include <memory>
#include <string>

using namespace effect_test;

namespace {

/// A looping line trail element that emits every frame.
std::string emittingBlock() {
    BlockDesc d;
    d.mType = 4;
    d.mBytes = {{ElementParam::kParticleMax, 8}};
    std::string block = elementBlock(d);
    const u16 one = 1;
    // The block is raw bytes, so the 16-bit value is copied to its offset instead of being written
    // through a cast pointer, which might be misaligned.
    std::memcpy(block.data() + ElementParam::kBurstRange, &one, 2);
    std::memcpy(block.data() + ElementParam::kPeriodRange, &one, 2);
    return block;
}

std::string oneSetList(bool generator = false) {
    ListDesc desc;
    desc.mGeneratorMode = generator;
    desc.mSets.push_back({emittingBlock(), -1, -1, {}});
    return buildSetDataList(desc);
}

/// A float the primitive system publishes.
f32 primValue(sPrim& prim, const char* name) {
    // Registering the properties into a temporary list gives access to values by name. The name
    // has to exist, because the result of find() is used without a check.
    ZePropertyList list;
    prim.registerProperties(list);
    return list.find(name)->getF32();
}
f32 farEnd(sPrim& prim) { return primValue(prim, "mFarEnd"); }

/// The family folder of a path ("effect\sl_XX\...").
std::string familyOf(const std::string& path) {
    // The prefix is 10 characters long. In "effect\sl_GH\gh0840" the next backslash is at 12, so
    // the 2 characters from position 10 on give "GH".
    const size_t start = std::string("effect\\sl_").size();
    return path.substr(start, path.find('\\', start) - start);
}

// Builds the systems a spawn touches: units, primitives, areas, network and the effect system.
// Lists opened through load() are held until the end of the test, so a change in a reference count
// comes from the code being tested.
class GameEffectTest : public EffectResourceTest {
protected:
    void SetUp() override {
        EffectResourceTest::SetUp();
        mpUnits = std::make_unique<sUnit>();
        mpPrim = std::make_unique<sPrim>(16u);
        mpAreas = std::make_unique<sAreaManager>();
        mpNetwork = std::make_unique<sVelderNetwork>();
        mpEffect = std::make_unique<sVelderEffect>();
        mpAreas->move();  // the first move makes the player slots
        cPlayer::resetAll();
        aVelderGame::mMissionStageNo = 0;
    }
    void TearDown() override {
        // The order matters. Units go first because they hold references to effect lists, then the
        // lists held by the test. The effect system goes before the primitive system, whose
        // distances its cleanup writes.
        mpUnits.reset();
        for (cResource* r : mHeld)
            mpResources->release(r);
        mpEffect.reset();
        mpNetwork.reset();
        mpAreas.reset();
        mpPrim.reset();
        aVelderGame::mMissionStageNo = 0;
        EffectResourceTest::TearDown();
    }

    /// An effect file at an effect path, loaded and held.
    rEffectSetDataList* load(const std::string& path, bool generator = false) {
        std::string name = path;
        // The resource path uses backslashes and the file on disk needs forward slashes:
        // "effect\sl_GH\ghk0_02f" is written to nativePC/effect/sl_GH/ghk0_02f.esl and then
        // requested under its original path.
        for (char& c : name)
            c = c == '\\' ? '/' : c;
        const std::filesystem::path file = mFolder.path() / "nativePC" / (name + ".esl");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << oneSetList(generator);
        cResource* r =
            mpResources->getResource(&rEffectSetDataList::sClassRecord, path.c_str(), sResource::RequestLoad);
        // A failed load returns null and is not kept for release; the callers assert on the
        // result.
        if (r)
            mHeld.push_back(r);
        return static_cast<rEffectSetDataList*>(r);
    }
    s32 refs(const char* path) { return refCount(rEffectSetDataList::sClassRecord, path); }
    // Overwrites the whole flag word, so no other network flag survives a change of session.
    void setSession(bool on) { mpNetwork->mNetFlags = on ? u32(sNetwork::NetFlagOnline) : 0u; }
    /// Takes every unit off a line and deletes it.
    void clearLine(u32 line) {
        while (cUnit* u = mpUnits->getLine(line).getTop()) {
            // Taking the unit off the line brings up the next one as top, which ends the loop.
            // Deleting it gives back the unit's reference to its list, and tests compare the count
            // right after this call.
            mpUnits->removeUnit(u);
            delete u;
        }
    }
    /// The units on a line, in line order.
    std::vector<uVelderEffectEdit*> unitsOn(u32 line) {
        std::vector<uVelderEffectEdit*> units;
        for (cUnit* u = mpUnits->getLine(line).getTop(); u; u = u->getNext())
            units.push_back(zeCast<uVelderEffectEdit>(u));
        return units;
    }
    /// The last unit on a line.
    uVelderEffectEdit* lastOn(u32 line) {
        // An empty line gives null, which the tests use to show that a refused request left no
        // unit behind.
        cUnit* last = nullptr;
        for (cUnit* u = mpUnits->getLine(line).getTop(); u; u = u->getNext())
            last = u;
        return zeCast<uVelderEffectEdit>(last);
    }

    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<sAreaManager> mpAreas;
    std::unique_ptr<sVelderNetwork> mpNetwork;
    std::unique_ptr<sVelderEffect> mpEffect;
    std::vector<cResource*> mHeld;
};

TEST(GameEffectPaths, idsNameTheirKindsTablesAndRefuseWhatIsOutside) {
    // The top byte of an id is the kind and the rest is an index into that kind's table.
    // 0x0100003F is kind 1, index 63, the last of its 64 entries, so 0x01000040 has no path. Kind
    // 0 ends at 332, and 0x0C is one past the last kind.
    const struct {
        u32 id;
        const char* path;
    } cases[] = {
        {0x00000000, "effect\\sl_RG\\rg__05"},
        {0x00000001, "effect\\sl_RG\\rg__05"},
        {0x00000019, "effect\\sl_EM\\em__20"},
        {30, "effect\\sl_GH\\gh__00"},
        {34, "effect\\sl_GH\\gh__05"},
        {38, "effect\\sl_GH\\gh__0a"},
        {41, "effect\\sl_GH\\gh__0d"},
        {216, "effect\\sl_OM\\om__0000"},
        {217, "effect\\sl_OM\\om__0001"},
        {312, "effect\\sl_GH\\gh1180w"},
        {332, "effect\\sl_GH\\gh0a16"},
        {333, nullptr},
        {0x0100003F, "effect\\sl_GH\\ghk1_03f"},
        {0x01000040, nullptr},
        {0x0B000025, "effect\\sl_RG\\rgk11_025"},
        {0x0C000000, nullptr},
        {0xFF000000, nullptr},
    };
    for (const auto& c : cases) {
        const char* path = sVelderEffect::getFilePath(c.id);
        if (c.path)
            EXPECT_STREQ(path, c.path) << std::hex << c.id;
        else
            EXPECT_EQ(path, nullptr) << std::hex << c.id;
    }
    // The kind-11 lists the shells load by id name the files the shells name.
    const struct {
        u32 id;
        const char* path;
    } shells[] = {{0x0B00000B, "effect\\sl_GH\\gh0a00"}, {0x0B00000C, "effect\\sl_GH\\gh0a06"},
                  {0x0B00000D, "effect\\sl_GH\\gh1010"}, {0x0B00000E, "effect\\sl_GH\\gh0874"},
                  {0x0B00000F, "effect\\sl_GH\\gh0876"}, {0x0B000010, "effect\\sl_SH\\sha801"},
                  {0x0B000011, "effect\\sl_SH\\sha804"}, {0x0B000015, "effect\\sl_GH\\gh1a01"},
                  {0x0B000017, "effect\\sl_SH\\sh4100"}, {0x0B000018, "effect\\sl_SH\\sh4101"},
                  {0x0B00001F, "effect\\sl_SH\\sh00a0"}, {0x0B000020, "effect\\sl_SH\\sh00a2"},
                  {0x0B000021, "effect\\sl_SH\\sh00a4"}, {0x0B000022, "effect\\sl_GH\\gh0a24"},
                  {0x0B000023, "effect\\sl_GH\\gh0a26"}};
    for (const auto& c : shells)
        EXPECT_STREQ(sVelderEffect::getFilePath(c.id), c.path) << std::hex << c.id;
    EXPECT_EQ(sVelderEffect::getPathNum(11), 38u);
    for (u32 index = 70; index <= 76; ++index)
        EXPECT_STREQ(sVelderEffect::getFilePath(index), "effect\\sl_GH\\gh0840") << index;
    // The file names skip 04 and 09, so the position in the table is not the number in the name:
    // index 34 is the fifth entry and names "05", and index 38 names "0a".
    const char* const sizeFiles[] = {"00", "01", "02", "03", "05", "06", "07", "08", "0a", "0b", "0c", "0d"};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(std::string(sVelderEffect::getFilePath(30 + i)),
                  std::string("effect\\sl_GH\\gh__") + sizeFiles[i]);
}

TEST(GameEffectPaths, aPathStaysValidAfterTheGamesHeapsAreGone) {
    // The tables are read first while a main object's heaps exist, and again after they are released.
    const char* path = nullptr;
    {
        VelderTestMain main;
        path = sVelderEffect::getFilePath(0x0100003F);
    }
    {
        VelderTestMain main;
        std::vector<u8> reuse(1 << 16, 0xEE);  // would overwrite a table left in the released heaps
        EXPECT_STREQ(path, "effect\\sl_GH\\ghk1_03f");
        // The same pointer is expected and not merely equal text, so the table behind it was
        // neither moved nor built again for the second main object.
        EXPECT_EQ(sVelderEffect::getFilePath(0x0100003F), path);
    }
}

TEST(GameEffectPaths, eachKindHasItsFamilyCounts) {
    using Counts = std::map<std::string, u32>;
    // The family counts of a kind add up to its number of entries: for kind 0, 202 + 73 + 41 + 9 +
    // 7 + 1 = 333, the first value in the array below.
    const Counts expected[sVelderEffect::kKindNum] = {
        {{"GH", 202}, {"OM", 73}, {"RG", 41}, {"HM", 9}, {"EM", 7}, {"SH", 1}},
        {{"RG", 52}, {"GH", 12}},
        {{"WP", 87}, {"SH", 19}, {"GH", 17}, {"RG", 14}, {"OM", 1}},
        {{"SH", 62}, {"GH", 12}, {"RG", 8}, {"HM", 2}, {"SCR", 1}, {"OM", 1}},
        {{"GH", 170}, {"SH", 90}, {"RG", 90}, {"OM", 32}, {"HM", 25}, {"WP", 1}},
        {{"GH", 140}, {"RG", 143}, {"OM", 75}, {"WP", 66}, {"HM", 18}, {"SCR", 6}, {"SH", 2}},
        {{"RG", 117}, {"HM", 67}, {"GH", 26}, {"SH", 19}, {"OM", 17}, {"WP", 6}},
        {{"GH", 43}, {"OM", 6}, {"HM", 2}},
        {{"GH", 68}, {"OM", 8}},
        {{"GH", 27}},
        {{"GH", 47}},
        {{"SH", 25}, {"GH", 9}, {"WP", 2}, {"RG", 2}},
    };
    const u32 entries[] = {333, 64, 138, 86, 408, 450, 252, 51, 76, 27, 47, 38};
    for (u32 kind = 0; kind < sVelderEffect::kKindNum; ++kind) {
        EXPECT_EQ(sVelderEffect::getPathNum(kind), entries[kind]) << kind;
        Counts counts;
        // The walk stops at the first id without a path. A gap in the middle of a table would
        // therefore show up as counts that are too low.
        for (u32 index = 0;; ++index) {
            const char* path = sVelderEffect::getFilePath((kind << 24) | index);
            if (!path)
                break;
            ++counts[familyOf(path)];
        }
        EXPECT_EQ(counts, expected[kind]) << kind;
    }
}

TEST_F(GameEffectTest, configurationAnswersAndTheStepsDistances) {
    EXPECT_EQ(mpEffect->getEmitterDefault(), 18u);
    EXPECT_EQ(mpEffect->getSideUnitLine(), 29u);
    EXPECT_EQ(mpEffect->getUnitLine(), 30u);
    EXPECT_EQ(mpEffect->getCollisionFilterA(), 2u);
    EXPECT_EQ(mpEffect->getCollisionFilterB(), 0x63000u);
    EXPECT_EQ(mpEffect->getBaseFps(), 30.0f);
    EXPECT_EQ(farEnd(*mpPrim), 20000.0f);
    EXPECT_EQ(mpPrim->getReductionDist(), 400u);

    // A session raises the usual distance from 500 to 1000, while stage 0x622 gives 5000 with or
    // without one.
    const struct {
        u32 stage;
        bool session;
        u32 dist;
    } cases[] = {{0x101, false, 500}, {0x622, false, 5000}, {0x622, true, 5000}, {0x101, true, 1000}};
    for (const auto& c : cases) {
        aVelderGame::mMissionStageNo = c.stage << 8;
        setSession(c.session);
        mpEffect->prepareStep();
        EXPECT_EQ(mpPrim->getReductionDist(), c.dist) << std::hex << c.stage;
        for (const auto& [name, value] :
             {std::pair{"mNearStart", 400.0f}, {"mNearEnd", 450.0f}, {"mFarStart", 1000.0f}})
            EXPECT_EQ(primValue(*mpPrim, name), value) << name;
        // The far end has two values: 20000 after construction or cleanup, and 21000 once a step
        // has been prepared.
        EXPECT_EQ(farEnd(*mpPrim), 21000.0f);
    }
    // Any value other than zero will do here; it shows that cleanup resets the timer.
    mpEffect->mWeatherTimer = 9;
    mpEffect->cleanup();
    EXPECT_EQ(mpEffect->mWeatherTimer, 0u);
    EXPECT_EQ(farEnd(*mpPrim), 20000.0f);
    EXPECT_EQ(mpPrim->getReductionDist(), 400u);
}

TEST_F(GameEffectTest, theSpawnerPlacesEditUnitsWithTheirLifeAndGivesBackTheLookupsReference) {
    const char* path = "effect\\sl_GH\\ghk0_02f";
    ASSERT_NE(load(path), nullptr);
    const s32 start = refs(path);
    // Life 0 means no limit: the emission must still be running after all 100 frames. Life 30 ends
    // it once 30 steps have been counted.
    for (u32 life : {0u, 30u}) {
        SCOPED_TRACE(life);
        cUnit* spawned = mpEffect->spawnEffectUnit(sVelderEffect::findList(path), nullptr, nullptr, nullptr,
                                                   0, 0, life, 3, 7, false, 12, 255, 1);
        auto* unit = zeCast<uVelderEffectEdit>(spawned);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getMoveLine(), 12u);
        EXPECT_EQ(unit->mGroupNo, 3);
        EXPECT_EQ(unit->mMaterialNo, 7);
        EXPECT_TRUE(unit->isDecreaseMode());
        EXPECT_EQ(unit->mIsLight, 1);
        // The count is one above the start although two references were taken: findList's was
        // given back by the spawner, and the unit keeps its own.
        EXPECT_EQ(refs(path), start + 1);
        unit->setState(cUnit::StateAlive);
        // The life counts effect frames (steps): the emission ends on the move that reaches 30.
        u32 steps = 0;
        for (u32 frame = 1; frame <= 100; ++frame) {
            unit->move();
            steps += unit->getStepNum();
            const bool done = (unit->getElement(0)->mState & uEffectEdit::StateEmitDone) != 0;
            EXPECT_EQ(done, life != 0 && steps >= 30) << frame;
        }
        clearLine(12);
        EXPECT_EQ(refs(path), start);
    }

    // An exhausted "Effect" heap spawns nothing and still drops the lookup's reference.
    ZeHeapAllocator small("Effect", 3, 0x1000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Effect);
    zeSetSlot(ZeHeapSlot::Effect, &small);
    std::vector<void*> blocks;
    while (void* block = zeAlloc(ZeHeapSlot::Effect, 64, 16))
        blocks.push_back(block);
    EXPECT_EQ(mpEffect->spawnEffectUnit(sVelderEffect::findList(path), nullptr, nullptr, nullptr, 0, 0, 0, -1,
                                        -1, false, 12, 255, 0),
              nullptr);
    for (void* block : blocks)
        zeFree(block);
    zeSetSlot(ZeHeapSlot::Effect, saved);
    EXPECT_EQ(refs(path), start);
    // A null list, as findList's result may be for an effect that is not loaded, is accepted and
    // spawns nothing.
    EXPECT_EQ(
        mpEffect->spawnEffectUnit(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, -1, -1, false, 12, 255, 0),
        nullptr);

    // A generator keeps the life in its own counters; its children are game effect units with its light flag.
    const char* generated = "effect\\sl_GH\\ghk0_030";
    ASSERT_NE(load(generated, true), nullptr);
    const s32 before = refs(generated);
    auto* generator = zeCast<uVelderEffectGenerator>(mpEffect->spawnEffectUnit(
        sVelderEffect::findList(generated), nullptr, nullptr, nullptr, 0, 0, 30, 3, 7, true, 12, 255, 1));
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->getGeneratorLifeFrame(), 30u);
    EXPECT_EQ(generator->getGeneratorLifeCount(), 30u);
    EXPECT_EQ(generator->getLifeCount(), 0u) << "not the effect unit's life";
    EXPECT_TRUE(generator->getDecreaseMode());
    EXPECT_EQ(generator->getMoveLine(), 12u);
    // The child is on no line, so clearLine would not reach it and the test owns it. It has to be
    // deleted before the references are compared, because the count must return to its value
    // before the spawn.
    std::unique_ptr<uEffectEdit> child(generator->createChild({1, 2, 3}, nullptr, nullptr, 5));
    auto* edit = zeCast<uVelderEffectEdit>(child.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->mIsLight, 1);
    EXPECT_EQ(edit->mGroupNo, 3);
    EXPECT_EQ(edit->mMaterialNo, 7);
    child.reset();
    clearLine(12);
    EXPECT_EQ(refs(generated), before);
}

TEST_F(GameEffectTest, theThrottleCountsCategoriesAgesTheirNodesAndMeasuresFromTheCamera) {
    setSession(true);
    const ZeVector3 near(0.0f, 0.0f, 100.0f);
    // Category 1 holds four at a time in a session. The fifth request is refused and leaves the
    // count at 4.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(mpEffect->admitEffect(1, &near)) << i;
    EXPECT_FALSE(mpEffect->admitEffect(1, &near));
    EXPECT_EQ(mpEffect->getCategory(1).mNum, 4);
    // Without a position, or outside the categories, always admitted and never counted.
    EXPECT_TRUE(mpEffect->admitEffect(1, nullptr));
    EXPECT_TRUE(mpEffect->admitEffect(4, &near));
    EXPECT_EQ(mpEffect->getCategory(1).mNum, 4);
    // Nine steps pass here and the category is still full. The tenth step, below, removes the four
    // nodes together, since they were added in the same step, and the next request is admitted.
    for (u32 step = 1; step < 10; ++step)
        mpEffect->prepareStep();
    EXPECT_FALSE(mpEffect->admitEffect(1, &near));
    mpEffect->prepareStep();
    EXPECT_EQ(mpEffect->getCategory(1).mNum, 0);
    EXPECT_EQ(mpEffect->getCategory(1).mpTop, nullptr);
    EXPECT_TRUE(mpEffect->admitEffect(1, &near));

    // The local player's camera: factor 2 makes category 0 reach 5000 and category 2 reach 2000.
    sCamera cameras;
    auto* camera = new uVelderCamera;
    camera->mCameraPos = ZeVector3(0.0f, 0.0f, 0.0f);
    cameras.setCamera(0, camera);
    cPlayer* local = cPlayer::activate(0);
    ASSERT_NE(local, nullptr);
    auto* control = new uCtrlCamera(0);
    control->mDistanceFactor = 2.0f;
    mpUnits->addUnit(cPlayer::kCameraLine, control);
    control->setState(cUnit::StateAlive);
    local->mpCtrlCam = control;
    const ZeVector3 far0(0.0f, 0.0f, 5001.0f), within0(0.0f, 0.0f, 4999.0f), far2(0.0f, 0.0f, 2001.0f);
    // The counts are compared with their values just before, so the checks do not depend on what
    // was admitted earlier in the test.
    const s32 count0 = mpEffect->getCategory(0).mNum;
    EXPECT_FALSE(mpEffect->admitEffect(0, &far0));
    EXPECT_EQ(mpEffect->getCategory(0).mNum, count0);
    EXPECT_TRUE(mpEffect->admitEffect(0, &within0));
    EXPECT_EQ(mpEffect->getCategory(0).mNum, count0 + 1);
    const s32 count2 = mpEffect->getCategory(2).mNum;
    // Distance is handled differently by category. At 5001, beyond its reach of 5000, category 0
    // refuses the effect; at 2001, beyond 2000, category 2 lets it through without counting it.
    EXPECT_TRUE(mpEffect->admitEffect(2, &far2));
    EXPECT_EQ(mpEffect->getCategory(2).mNum, count2);
    // The camera is taken out of the camera system before it is deleted, so no pointer to it
    // remains there. The control unit was added to mpUnits and is left to it.
    cameras.setCamera(0, nullptr);
    delete camera;
    cPlayer::resetAll();
}

TEST_F(GameEffectTest, frontEndsApplyTheirRowsToTheSpawnedUnit) {
    // A request finds a list only if it is already loaded, so each file that the cases name is
    // loaded up front.
    for (const char* path : {"effect\\sl_GH\\gh0840", "effect\\sl_RG\\rgk0_008", "effect\\sl_RG\\rgk2_081",
                             "effect\\sl_GH\\gh__06", "effect\\sl_EM\\em__01", "effect\\sl_OM\\om__0000",
                             "effect\\sl_RG\\rgk11_025", "effect\\sl_WP\\wpk2_009", "effect\\sl_GH\\ghk0_03c",
                             "effect\\sl_GH\\ghk4_000", "effect\\sl_GH\\ghk5_01e", "effect\\sl_GH\\ghk7_025"})
        ASSERT_NE(load(path), nullptr) << path;
    auto* owner = new cUnit;
    mpUnits->addUnit(2, owner);
    owner->setState(cUnit::StateAlive);
    const ZeVector3 pos(1.0f, 2.0f, 3.0f);

    // One row holds a request and the settings expected on the unit it spawns. The request is a
    // function so that it runs inside the loop, after the row's session state has been set.
    struct Case {
        const char* name;
        bool session;
        std::function<u32()> request;
        const char* file;
        s32 group;
        s32 material;
        u32 life;
        u8 light;
        bool noFog;
    };
    sVelderEffect& fx = *mpEffect;
    // The same input gives different results by table row. Index 72 keeps the requested life of 45
    // while index 8 drops it to 0, and index 8 uses group 0 offline but 50 online. Ground codes
    // pass through the mappings tested further down: code 10 becomes material 1 by the short one,
    // and code 1 becomes 100 for kind 4 by the full one with its alternative.
    const Case cases[] = {
        {"kind 0 index 72", false, [&] { return fx.requestEffect(72, &pos, nullptr, nullptr, 0, 0, 45, 20); },
         "gh0840", 2, -1, 45, 0, false},
        {"kind 0 index 8 offline", false,
         [&] { return fx.requestEffect(8, &pos, nullptr, nullptr, 0, 0, 45, 20); }, "rgk0_008", 0, -1, 0, 1,
         false},
        {"kind 0 index 8 online", true,
         [&] { return fx.requestEffect(8, &pos, nullptr, nullptr, 0, 0, 45, 20); }, "rgk0_008", 50, -1, 0, 1,
         false},
        {"kind 2 index 0x81 online byte", false,
         [&] { return fx.requestEffectKind2(0x02000081, &pos, nullptr, nullptr, 0, 0, 1, 9, 20, 6); },
         "rgk2_081", 56, -1, 0, 1, false},
        {"kind 2 family with no fog", false,
         [&] { return fx.requestEffectKind2(0x02000009, &pos, nullptr, nullptr, 0, 0, 0, 9, 20, 6); },
         "wpk2_009", 1, -1, 0, 0, true},
        {"by size type 1, 50 + 100.5", false,
         [&] { return fx.requestEffectBySize(1, &pos, nullptr, nullptr, 0, 50, 100.5f, 0, 12, 20); },
         "gh__06", -1, -1, 0, 0, false},
        {"second marker of another owner", false,
         [&] { return fx.requestEffect(60, &pos, nullptr, owner, 255, 0, 0, 20); }, "em__01", 1, -1, 0, 0,
         false},
        {"ground material 216, code 10", false,
         [&] { return fx.requestEffectForMaterial(216, 10, &pos, nullptr, nullptr, 0, 0, 7, 20); },
         "om__0000", -1, 1, 0, 1, false},
        {"kind 4 index 0 on ground code 1", false,
         [&] { return fx.requestEffectKind4(0x04000000, 1, &pos, nullptr, nullptr, 0, 0, 9, 20); },
         "ghk4_000", 0, 100, 0, 1, false},
        {"kind 5 index 0x1E", false,
         [&] { return fx.requestEffectKind5(0x0500001E, &pos, nullptr, nullptr, 0, 0, 9, 20, 3); },
         "ghk5_01e", 8, -1, 0, 0, false},
        {"kind 7 index 0x25", false, [&] { return fx.requestEffectKind7(0x07000025, owner, 0, 20); },
         "ghk7_025", 1, -1, 0, 1, false},
        {"kind 11 index 0x25", false,
         [&] { return fx.requestEffectKind11(0x0B000025, &pos, nullptr, nullptr, 0, 0, 0, 20); }, "rgk11_025",
         -1, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSession(c.session);
        ASSERT_NE(c.request(), 0u);
        uVelderEffectEdit* unit = lastOn(20);
        ASSERT_NE(unit, nullptr);
        EXPECT_STREQ(unit->getUnitName(), c.file);
        EXPECT_EQ(unit->mGroupNo, c.group);
        EXPECT_EQ(unit->mMaterialNo, c.material);
        EXPECT_EQ(unit->getLifeFrame(), c.life);
        EXPECT_EQ(unit->mIsLight, c.light);
        EXPECT_EQ((unit->mModeFlag & uEffectEdit::ModeNoFog) != 0, c.noFog);
        clearLine(20);
    }
    setSession(false);

    // A dead owner, an effect that is not loaded and an id without a path spawn nothing.
    owner->setState(cUnit::StateKillRequested);
    // Index 72 was spawned without trouble above, and 73 shares its loaded file, so the refusal
    // comes from the owner's state. The owner is made alive again afterwards so that the next
    // refusals have other causes.
    EXPECT_EQ(fx.requestEffect(72, &pos, nullptr, owner, 0, 0, 0, 20), 0u);
    EXPECT_EQ(fx.requestEffect(73, &pos, nullptr, owner, 0, 0, 0, 20), 0u);
    owner->setState(cUnit::StateAlive);
    EXPECT_EQ(fx.requestEffect(100, &pos, nullptr, owner, 0, 0, 0, 20), 0u);
    EXPECT_EQ(fx.requestEffect(333, &pos, nullptr, owner, 0, 0, 0, 20), 0u);
    // Kind 2 has 138 entries, so index 255 has no path. The two calls after it show that a ground
    // code of -1, and an id of kind 8 given to the kind 7 call, also return 0.
    EXPECT_EQ(fx.requestEffectKind2(0x020000FF, &pos, nullptr, owner, 0, 0, 0, 0, 20, 0), 0u);
    EXPECT_EQ(fx.requestEffectKind4(0x04000000, -1, &pos, nullptr, owner, 0, 0, 0, 20), 0u);
    EXPECT_EQ(fx.requestEffectKind7(0x08000025, owner, 0, 20), 0u);
    EXPECT_EQ(lastOn(20), nullptr);
}

TEST(GameEffectGround, bothMappingsCoverEveryCode) {
    // The second argument of the full mapping changes the result for code 1 alone among these
    // rows, 100 instead of 0. The short mapping merges several materials: codes 36, 37, 38 and 39
    // are 10, 11, 9 and 4 in the full one and 3 in the short one.
    const struct {
        u32 code;
        s32 full;
        s32 fullAlt;
        s32 shortMap;
    } cases[] = {
        {0, 0, 0, 0},  {1, 0, 100, 0},  {8, 0, 0, 0},   {2, 2, 2, 2},    {31, 2, 2, 2},   {6, 8, 8, 8},
        {9, 5, 5, 5},  {10, 12, 12, 1}, {13, 1, 1, 1},  {16, 1, 1, 3},   {43, 1, 1, 3},   {252, 1, 1, 3},
        {19, 7, 7, 7}, {253, 7, 7, 7},  {26, 6, 6, 6},  {36, 10, 10, 3}, {37, 11, 11, 3}, {38, 9, 9, 3},
        {42, 9, 9, 3}, {39, 4, 4, 3},   {254, 1, 1, 3}, {255, 5, 5, 5},  {3, 3, 3, 3},    {40, 3, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sVelderEffect::groundMaterialFull(c.code, false), c.full) << c.code;
        EXPECT_EQ(sVelderEffect::groundMaterialFull(c.code, true), c.fullAlt) << c.code;
        EXPECT_EQ(sVelderEffect::groundMaterialShort(c.code), c.shortMap) << c.code;
    }
}

TEST(GameEffectMain, theMainObjectMakesTheSystemFromTheEffectHeapAndPreparesEveryStep) {
    // Declared before the main object is made and still alive when it is deleted, because the
    // effect system writes to the primitive system in its steps and its cleanup.
    sPrim prim(16u);
    auto* main = new VelderTestMain;
    sVelderEffect* effect = sVelderEffect::getInstance();
    EXPECT_NE(effect, nullptr);
    // The resource manager reaches the path table through this function pointer, which the main
    // object installs and which must be null again once the main object is gone.
    EXPECT_EQ(cResMan::spEffectPath, &sVelderEffect::getFilePath);
    main->frame(1.0);
    EXPECT_EQ(prim.getReductionDist(), 500u);
    // With the puppet demo flag the frame sets the distance to 400 instead of 500, while the far
    // end stays at the 21000 of a prepared step.
    main->setSystemFlag(sVelderMain::SystemPuppetDemo);
    main->frame(1.0);
    EXPECT_EQ(prim.getReductionDist(), 400u);
    EXPECT_EQ(farEnd(prim), 21000.0f);
    delete main;
    EXPECT_EQ(sVelderEffect::getInstance(), nullptr);
    EXPECT_EQ(cResMan::spEffectPath, nullptr);
}

TEST_F(GameEffectTest, chainsStageSetsWeatherSetsAndTheThrottledKinds) {
    sVelderEffect& fx = *mpEffect;
    const char* chain = "effect\\sl_RG\\rgk6_017";
    ASSERT_NE(load(chain), nullptr);
    const s32 start = refs(chain);
    // One request spawns three units from the same list, with groups 3, 5 and 4 in line order.
    // Each unit holds its own reference, hence start + 3, and the lookup's reference must not
    // remain on top.
    ASSERT_NE(fx.requestEffectKind6(0x06000017, nullptr, nullptr, nullptr, 0, 0, 0, 20, 0), 0u);
    std::vector<s32> groups;
    for (const uVelderEffectEdit* unit : unitsOn(20)) {
        groups.push_back(unit->mGroupNo);
        EXPECT_EQ(unit->mRelationEndType, 1);
    }
    EXPECT_EQ(groups, (std::vector<s32>{3, 5, 4}));
    EXPECT_EQ(refs(chain), start + 3);
    clearLine(20);
    EXPECT_EQ(refs(chain), start);

    // Stage sets: skipped paths, generator sets (the listed ones of a stage with a list, with their sound)
    // as field generators, and plain sets as field units.
    const char* plain = "effect\\sl_SCR\\sl_s612\\s61201";
    const char* generator = "effect\\sl_SCR\\sl_s612\\s61299";
    const char* listed = "effect\\sl_SCR\\sl_s612\\s61210";
    const char* fireball = "effect\\sl_SCR\\sl_s501\\s50106";
    const char* skipped = "effect\\sl_SCR\\sl_s903\\s90301";
    ASSERT_NE(load(plain), nullptr);
    ASSERT_NE(load(generator, true), nullptr);
    ASSERT_NE(load(listed, true), nullptr);
    ASSERT_NE(load(fireball, true), nullptr);
    ASSERT_NE(load(skipped), nullptr);
    // A null sound marks a row that must be refused, and an empty string one that is made without
    // a sound. Stage 0x612 accepts the listed s61210 and refuses s61299, while stage 0x101, which
    // has no list, accepts that same file. The fireball set is made on its own stage 0x501 and
    // refused on 0x923.
    const struct {
        u32 stage;
        const char* path;
        const char* sound;
        u32 word;
    } generators[] = {
        {0x612, generator, nullptr, 0},
        {0x612, listed, "EF\\EF_STEAM\\EF_STEAM", 0},
        {0x501, fireball, "EF\\EF_FIREBALL\\EF_FIREBALL", 0x10000000},
        {0x923, fireball, nullptr, 0},
        {0x101, generator, "", 0},
    };
    for (const auto& c : generators) {
        SCOPED_TRACE(c.path);
        aVelderGame::mMissionStageNo = c.stage << 8;
        // The 3000 becomes the culling distance, the 45 the loop frames and the last value the
        // culling flags of the spawned unit, as the checks below confirm.
        const sVelderEffect::StageEffect record{c.path, 3000.0f, 45, sVelderEffect::StageHorizontal};
        const bool made = c.sound != nullptr;
        EXPECT_EQ(fx.requestStageEffect(record), made ? 1u : 0u) << std::hex << c.stage;
        if (!made)
            continue;
        cUnit* top = mpUnits->getLine(21).getTop();
        auto* unit = zeCast<uVelderEffectFieldGenerator>(top);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getNext(), nullptr);
        EXPECT_EQ(unit->mCullingDist, 3000.0f);
        EXPECT_EQ(unit->mCullingFlag, u32(sVelderEffect::StageHorizontal));
        EXPECT_EQ(unit->getGeneratorLoopFrame(), 45u);
        EXPECT_STREQ(unit->mpSoundName ? unit->mpSoundName : "", c.sound);
        EXPECT_EQ(unit->mSoundId, c.word);
        EXPECT_TRUE(unit->getDecreaseMode());
        std::unique_ptr<uEffectEdit> child(unit->createChild({0, 0, 0}, nullptr, nullptr, 1));
        auto* field = zeCast<uVelderEffectField>(child.get());
        ASSERT_NE(field, nullptr) << "field units as children";
        EXPECT_EQ(field->mCullingDist, 0.0f) << "a list without the spawn-all value: children cull nothing";
        child.reset();
        clearLine(21);
    }
    const struct {
        u32 stage;
        const char* path;
        u32 flags;
        u32 line;
    } stages[] = {
        {0x612, plain, 0, 21},
        {0x101, plain, sVelderEffect::StageNearLine, 18},
        {0x903, skipped, 0, 0},
        {0x904, skipped, 0, 21},
    };
    for (const auto& c : stages) {
        SCOPED_TRACE(c.stage);
        aVelderGame::mMissionStageNo = c.stage << 8;
        const sVelderEffect::StageEffect record{c.path, 3000.0f, 45, c.flags};
        EXPECT_EQ(fx.requestStageEffect(record), c.line ? 1u : 0u);
        if (!c.line)
            continue;
        ASSERT_EQ(unitsOn(c.line).size(), 1u);
        auto* field = zeCast<uVelderEffectField>(unitsOn(c.line)[0]);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->mCullingDist, 3000.0f);
        EXPECT_EQ(field->getLoopFrame(), 45);
        EXPECT_TRUE(field->isDecreaseMode());
        clearLine(c.line);
    }

    const char* weather = "effect\\sl_SCR\\weather_rain";
    ASSERT_NE(load(weather), nullptr);
    EXPECT_EQ(fx.requestWeatherSet(weather, false), 11u);
    const std::vector<uVelderEffectEdit*> units = unitsOn(21);
    ASSERT_EQ(units.size(), 11u);
    for (u32 i = 0; i < 11; ++i) {
        auto* unit = zeCast<uVelderEffectWeather>(units[i]);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->mWeatherType, i);
        EXPECT_EQ(unit->getLoopFrame(), 30);
    }
    clearLine(21);
    // No list was loaded under this path, so nothing is made and the count is 0.
    EXPECT_EQ(fx.requestWeatherSet("effect\\sl_SCR\\none", true), 0u);

    // Kind 3 index 0x12 is throttled in category 1 in a session: four at once, then refused.
    const char* throttled = "effect\\sl_SH\\shk3_012";
    ASSERT_NE(load(throttled), nullptr);
    const s32 heldThrottled = refs(throttled);
    setSession(true);
    const ZeVector3 pos(0.0f, 0.0f, 10.0f);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NE(fx.requestEffectKind3(0x03000012, &pos, nullptr, nullptr, 0, 0, 0, 20), 0u) << i;
    EXPECT_EQ(fx.requestEffectKind3(0x03000012, &pos, nullptr, nullptr, 0, 0, 0, 20), 0u);
    EXPECT_EQ(unitsOn(20).size(), 4u);
    setSession(false);
    // Category 1 is still full at this point, since no step has been prepared. The request
    // succeeds because the limit applies in a session only.
    EXPECT_NE(fx.requestEffectKind3(0x03000012, &pos, nullptr, nullptr, 0, 0, 0, 20), 0u);
    clearLine(20);
    // The count also covers the refused fifth request: had it kept the lookup's reference, the
    // number would be one too high after the line is cleared.
    EXPECT_EQ(refs(throttled), heldThrottled);
}

TEST(GameEffectMain, jobThreadsAdmittingAtOnceNeverPassTheCategoryMaximum) {
    // A job is a plain function that captures nothing, so what it needs is passed through this
    // struct. It lives on the test's stack and has to stay there until runJobs() is done.
    struct Requests {
        sVelderEffect* mpEffect;
        std::atomic<u32>* mpAdmitted;
    };
    constexpr u32 kThreads = 4;
    auto* main = new VelderTestMain;
    main->setFrameThreads(kThreads);
    std::atomic<u32> admitted = 0;
    Requests requests{sVelderEffect::getInstance(), &admitted};
    ASSERT_NE(requests.mpEffect, nullptr);
    for (u32 i = 0; i < kThreads; ++i) {
        main->addJob(&requests, [](void* object, uintptr_t, uintptr_t) {
            const auto* r = static_cast<Requests*>(object);
            const ZeVector3 pos(1.0f, 2.0f, 3.0f);
            // Four jobs of 30 requests make 120 for a category that holds 40. No step is prepared
            // meanwhile, so no node expires and frees a place.
            for (u32 n = 0; n < 30; ++n) {
                if (r->mpEffect->admitEffect(0, &pos))
                    ++*r->mpAdmitted;
            }
        });
    }
    main->runJobs(sMain::JobStatic);
    // Read before the main object is deleted, because the effect system goes with it.
    const s32 count = requests.mpEffect->getCategory(0).mNum;
    delete main;
    // Exactly 40 is expected in both numbers. More would mean that two threads took the same last
    // place, and fewer that a request was refused while there was room; a difference between them
    // would mean a lost count.
    EXPECT_EQ(admitted.load(), 40u);
    EXPECT_EQ(count, 40);
}

}  // namespace
