// A crowded frame of the real game on the shared device (the soldiers' textures need one): the campaign
// walked from its first frame into the first mission's stage over the build's data, then N more enemies
// spawned from the stage's own object-set records (seven machine-gun soldiers to one clawed creature, awake)
// on a grid around the start, fighting the player and each other through the game's
// whole step. N = 64, 256, 512 and 1,024 (the crowd grows from one to the next), on 1 and 4 job threads in
// alternate frames: the step's median time over the frames after a warm-up, in milliseconds, without
// rendering.
// The game's 20 MB "Unit" heap holds a few hundred characters with their drops, so the crowd's units come
// from a larger heap of the benchmark's own in that slot; soldiers past the item manager's weapon table
// come unarmed. The collision system's node lists take the whole crowd in any one thread's arrays, so
// both thread counts test every contact. Every fighter is kept at full life, so the crowd stays whole while
// it fights; the line shows how many were made and how many are alive. Each system's share comes from frames
// that call the step's main passes one by one in the step's order, each timed: the unit lines by group, the
// contact pass (hit detection and push-apart), physics, the third pass, the effect, battle, area and sound
// systems; the rest of the step is what the whole step's median leaves.
#include "MissionWay.h"
#include "ModelUnitTestSupport.h"
#include "ZeHeapAllocator.h"
#include "cObjSetControl.h"
#include "cPhysicsKit.h"
#include "cStageBase.h"
#include "cVelderStartup.h"
#include "sApp.h"
#include "sAreaHit.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sVelderCollision.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "sVelderUnit.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr u32 kCrowdWarmUp = 20;
constexpr u32 kCrowdFrames = 40;
constexpr u32 kCrowdPassFrames = 10;
constexpr f32 kCrowdSpacing = 160.0f;          // centimetres between neighbours on the grid
constexpr u32 kCrowdUnitHeapSize = 0x8000000;  // 128 MB: 1,024 characters with their weapons and drops
/// Targets and requests of one thread slot in lists 0-3, room for the whole crowd in any one slot.
constexpr u32 kCrowdNodeListSize[4][2] = {{256, 2048}, {4096, 4096}, {256, 512}, {8192, 512}};

f64 crowdNowMs() {
    return std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

f64 crowdMedian(std::vector<f64> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/// The step's passes grouped for the share table.
enum CrowdPass : u32 {
    PassThinks,
    PassCharacters,
    PassObjects,
    PassShells,
    PassEffectUnits,
    PassOtherLines,
    PassContact,
    PassPhysics,
    PassThird,
    PassEffects,
    PassBattleAreas,
    PassFlow,
    PassSound,
    PassNum
};
constexpr const char* kCrowdPassName[PassNum + 1] = {
    "thinks and searches (line 11)",
    "characters (line 12)",
    "objects (lines 13-16)",
    "shells (line 17)",
    "effect units (18-24)",
    "other unit lines",
    "contact pass (hits, push-apart)",
    "physics",
    "third pass (resolves)",
    "effect system",
    "battle and area systems",
    "areas (mission, stage, screens)",
    "sound",
    "rest of the step",
};

// The pass of `kCrowdPassName` that the time of unit line `line` is counted in.
CrowdPass crowdLinePass(u32 line) {
    if (line == 11)
        return PassThinks;
    if (line == 12)
        return PassCharacters;
    if (line >= 13 && line <= 16)
        return PassObjects;
    if (line == 17)
        return PassShells;
    if (line >= 18 && line <= 24)
        return PassEffectUnits;
    return PassOtherLines;
}

/// The player and every character stay in play at full life, so the crowd keeps fighting at its size.
void crowdKeepTheFighters() {
    missionway::standInTheCharacter();
    const cPlayer* local = cPlayer::getLocal();
    if (uCharacter* player = local && local->mpCtrlPl ? local->mpCtrlPl->mpChar : nullptr)
        player->mLife = player->mLifeMax;
    for (cUnit* unit = sUnit::spInstance->getLine(12).getTop(); unit; unit = unit->getNext()) {
        if (uCharacter* character = zeCast<uCharacter>(unit))
            character->mLife = character->mLifeMax;
    }
}

/// One step's passes, by group, called one by one in the step's order, each timed.
std::vector<f64> crowdPassFrame(sVelderMain& main) {
    sVelderUnit& units = *main.getUnit();
    std::vector<f64> frame(PassNum, 0.0);
    const auto timed = [&](CrowdPass pass, auto&& run) {
        const f64 start = crowdNowMs();
        run();
        frame[pass] += crowdNowMs() - start;
    };
    crowdKeepTheFighters();
    main.getCollision()->beginFrame();
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->prepareStep();
    timed(PassBattleAreas, [&] {
        main.getBattle()->preStep();
        main.getBattle()->move();
    });
    timed(PassFlow, [&] {
        main.getInfoManager()->move();
        sAreaManager::getInstance()->move();
    });
    for (u32 line = 0; line < sUnit::kLineNum; ++line)
        timed(crowdLinePass(line), [&] { units.moveLine(line); });
    timed(PassContact, [&] { main.getCollision()->move(); });
    timed(PassPhysics, [&] { sHavok::spInstance->move(); });
    timed(PassThird, [&] { units.move3(); });
    timed(PassEffects, [&] { sEffect::spInstance->move(); });
    timed(PassBattleAreas, [&] {
        if (sAreaHit::spInstance)
            sAreaHit::spInstance->move();
    });
    timed(PassSound, [&] { sVelderSound::spInstance->move(); });
    return frame;
}

/// Each pass's median over frames of passes.
std::vector<f64> crowdPassMedians(const std::vector<std::vector<f64>>& frames) {
    std::vector<f64> medians;
    for (u32 pass = 0; pass < PassNum; ++pass) {
        std::vector<f64> times;
        for (const std::vector<f64>& frame : frames)
            times.push_back(frame[pass]);
        medians.push_back(crowdMedian(times));
    }
    return medians;
}

/// Spawns `count` more enemies from the stage's first soldier and creature records, continuing the grid
/// from cell `first`; the number made.
u32 crowdSpawn(cObjSetControl& control, u32 first, u32 count) {
    cObjSetRecord soldier;
    cObjSetRecord creature;
    if (!control.getView().getRecord(cObjSetRecord::FamilyHuman, 0, soldier) ||
        !control.getView().getRecord(cObjSetRecord::FamilyCreature, 0, creature))
        return 0;
    creature.mKind = 0;
    constexpr u32 kSide = 32;
    u32 made = 0;
    for (u32 i = first; i < first + count; ++i) {
        const bool isCreature = i % 8 == 7;
        cObjSetRecord record = isCreature ? creature : soldier;
        record.mPosition[0] = (f32(i % kSide) - f32(kSide) / 2.0f) * kCrowdSpacing;
        record.mPosition[1] = 0.0f;
        record.mPosition[2] = (f32(i / kSide) - f32(kSide) / 2.0f) * kCrowdSpacing;
        record.mRotation[1] = f32(i * 37 % 360);
        if (isCreature) {
            made += control.spawnRecord(cObjSetRecord::FamilyCreature, record) ? 1 : 0;
            continue;
        }
        // The item manager's weapon table is full past about 128 armed soldiers: the rest come unarmed.
        if (!control.spawnRecord(cObjSetRecord::FamilyHuman, record)) {
            for (cObjSetRecord::Weapon& weapon : record.mWeapon)
                weapon.mEnable = 0;
            if (!control.spawnRecord(cObjSetRecord::FamilyHuman, record))
                continue;
        }
        ++made;
    }
    return made;
}

/// The physics world's bodies, and how many of them are awake.
void crowdBodies(u32& bodies, u32& awake) {
    bodies = awake = 0;
    const cPhysicsWorld* world = sHavok::spInstance->getWorld();
    for (u32 i = 0; world && i < world->getBodyNum(); ++i) {
        ++bodies;
        awake += world->getBody(i)->getEngineBody()->isActive() ? 1 : 0;
    }
}

/// Alive units on lines `first` to `last`.
u32 crowdLiveUnits(u32 first, u32 last) {
    u32 live = 0;
    for (u32 line = first; line <= last; ++line)
        for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext())
            live += unit->getState() == cUnit::StateAlive ? 1 : 0;
    return live;
}

}  // namespace

/// The soldiers' textures need the shared device; the main object makes no renderer of its own.
class CrowdBench : public ModelUnitTest {
protected:
    void TearDown() override {
        mpRender->cleanup();
        // The shader system's files and the first resource system's lists grew on the main object's heaps
        // while it ran: the shader system goes before it, the resource system stays to the process's end.
        sResource* resources = sResource::spInstance;
        sResource::spInstance = mpResources;
        delete mpShader;
        mpShader = nullptr;
        sResource::spInstance = resources;
        mpRig.reset();
        mpCrowdHeap.reset();
        sResource::spInstance = mpResources;
        mpResources = nullptr;
        ModelUnitTest::TearDown();
    }
    std::unique_ptr<FrontEndRig> mpRig;
    std::unique_ptr<ZeHeapAllocator> mpCrowdHeap;  // outlives the main object's units
};

TEST_F(CrowdBench, theFirstStageWithAGrowingCrowdOnOneAndFourJobThreads) {
    const cVelderStartup startup = gVelderStartup;
    sApp::spMainWindow = nullptr;
    mpRig = std::make_unique<FrontEndRig>();
    FrontEndRig& rig = *mpRig;
    std::snprintf(gVelderStartup.mSaveFolder, sizeof(gVelderStartup.mSaveFolder), "%s",
                  rig.mFolder.path().string().c_str());
    std::snprintf(gVelderStartup.mSaveName, sizeof(gVelderStartup.mSaveName), "%s",
                  "HVVestra.HVVestraSave-bench");
    missionway::walkToTheFirstStage(rig);
    ASSERT_FALSE(HasFatalFailure());
    cStageBase* stage = missionway::mission(rig)->mpStage;
    ASSERT_TRUE(stage && stage->mpObjSetControl);
    const auto frame = [&] {
        missionway::runMissionUntil(
            rig, [] { return true; }, 1, crowdKeepTheFighters);
    };
    ASSERT_TRUE(missionway::runMissionUntil(
        rig, [&] { return (missionway::mission(rig)->mRno & 0xFF) == 1; }, 600, crowdKeepTheFighters));
    for (u32 i = 0; i < kCrowdWarmUp; ++i)
        frame();
    // The game sizes its node lists for far fewer fighters, spread over the job threads: the crowd would
    // overflow one thread's arrays, most of all when a line's moves all run on the calling thread, and
    // each thread count would test a different share of the contacts.
    sCollision& collision = *rig.mpMain->getCollision();
    for (u32 list = 0; list < 4; ++list) {
        const u32 total = kCrowdNodeListSize[list][0];
        const u32 requests = kCrowdNodeListSize[list][1];
        collision.setNodeListSize(1u << list, total, requests, 0);
        ASSERT_EQ(collision.getNodeList(list)->getTotalSize(), total);
        ASSERT_EQ(collision.getNodeList(list)->getRequestSize(), requests);
    }
    // Units made from here on come from the crowd's heap; the main object's release empties the slot.
    mpCrowdHeap = std::make_unique<ZeHeapAllocator>("Unit", 3, kCrowdUnitHeapSize);
    mpCrowdHeap->setAttr(mpCrowdHeap->getAttr() | ZeAllocator::AttrZeroFill);
    zeSetSlot(ZeHeapSlot::Unit, mpCrowdHeap.get());
    std::printf("crowd frame: milliseconds of the game step, median of %u frames after %u\n", kCrowdFrames,
                kCrowdWarmUp);
    u32 spawned = 0;
    u32 cells = 0;
    for (u32 crowd : {64u, 256u, 512u, 1024u}) {
        spawned += crowdSpawn(*stage->mpObjSetControl, cells, crowd - cells);
        cells = crowd;
        ASSERT_GT(spawned, 0u);
        // Frames alternate between the thread counts, so both meet the same crowd as it fights on.
        const u32 threads[2] = {1, 4};
        for (u32 i = 0; i < kCrowdWarmUp; ++i) {
            rig.mpMain->setJobThreadNum(threads[i % 2]);
            frame();
        }
        std::vector<f64> times[2];
        std::vector<std::vector<f64>> passFrames[2];
        for (u32 i = 0; i < 2 * kCrowdFrames; ++i) {
            const u32 t = i % 2;
            rig.mpMain->setJobThreadNum(threads[t]);
            const f64 start = crowdNowMs();
            frame();
            times[t].push_back(crowdNowMs() - start);
            // The passes run on the job threads of the frame just stepped.
            if (i < 2 * kCrowdPassFrames)
                passFrames[t].push_back(crowdPassFrame(*rig.mpMain));
        }
        f64 step[2] = {};
        std::vector<f64> passes[2];
        for (u32 t = 0; t < 2; ++t) {
            step[t] = crowdMedian(times[t]);
            passes[t] = crowdPassMedians(passFrames[t]);
        }
        ASSERT_EQ(missionway::mission(rig)->mStatus, cMissionBase::StatusPlaying);
        u32 bodies = 0;
        u32 awake = 0;
        crowdBodies(bodies, awake);
        std::printf(
            "N %4u (%u made, %u characters alive, %u controllers, %u bodies, %u awake): 1 thread %8.2f "
            "ms, 4 threads %8.2f ms, x%.2f\n",
            crowd, spawned, crowdLiveUnits(12, 12), crowdLiveUnits(11, 11), bodies, awake, step[0], step[1],
            step[1] > 0.0 ? step[0] / step[1] : 0.0);
        f64 sum[2] = {};
        for (u32 t = 0; t < 2; ++t) {
            for (f64 pass : passes[t])
                sum[t] += pass;
            passes[t].push_back(std::max(step[t] - sum[t], 0.0));
            sum[t] += passes[t].back();
        }
        for (u32 pass = 0; pass <= PassNum; ++pass)
            std::printf("    %-32s %8.2f ms %5.1f %%   %8.2f ms %5.1f %%\n", kCrowdPassName[pass],
                        passes[0][pass], sum[0] > 0.0 ? 100.0 * passes[0][pass] / sum[0] : 0.0,
                        passes[1][pass], sum[1] > 0.0 ? 100.0 * passes[1][pass] / sum[1] : 0.0);
    }
    gVelderStartup = startup;
}
