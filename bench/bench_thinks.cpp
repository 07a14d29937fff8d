// Think scripts: N thinks, each running a program of 40 condition and command steps a frame against its own
// character (a fighter: its life read by the conditions, its timer written by the commands), in
// microseconds per frame and interpreter steps per microsecond; then enemy soldiers running their battle
// programs and interrupts on a 64 x 64 route mesh against a target circling among them, and creatures of
// mixed members in combat against it, and enemy mechs of mixed members in battle against it, in microseconds
// per frame.
#include "PathTestSupport.h"
#include "ZeHeapAllocator.h"
#include "cCharParam.h"
#include "cThink.h"
#include "cThinkEmGh00.h"
#include "cThinkEmGh09.h"
#include "cThinkEmGh0B.h"
#include "cThinkEmGh0F.h"
#include "cThinkEmGh11.h"
#include "cThinkEmGh15.h"
#include "cThinkEmHm.h"
#include "cThinkEmRg00.h"
#include "cThinkEmRg01.h"
#include "cThinkEmRg03.h"
#include "cThinkEmRg04.h"
#include "cThinkEmRg06.h"
#include "cThinkEmRg30.h"
#include "cThinkEmRg31.h"
#include "cThinkEmRg33.h"
#include "cThinkEmRg40.h"
#include "cThinkEmRgE0.h"
#include "cThinkScript.h"
#include "sPathFind.h"
#include "uFighter.h"
#include "uGh00.h"
#include "uGh09.h"
#include "uGh0B.h"
#include "uGh0f.h"
#include "uRg01.h"
#include "uRg03.h"
#include "uRg06.h"
#include "uRg32.h"
#include "uRg33.h"
#include "uRg40.h"
#include "uRg41.h"
#include "uRg42.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

using S = cThinkScript;

constexpr u32 kThinkNum = 1000;
constexpr u32 kFrameNum = 200;
// 12 * 3 = 36 steps, and the four that end the program make 40.
constexpr u32 kPairNum = 12;  // an If, a Command and an EndIf each
constexpr u32 kSoldierNum = 200;
constexpr u32 kRouteSide = 64;
constexpr f32 kRouteSpacing = 100.0f;
constexpr u32 kCreatureNum = 200;
constexpr u32 kMechNum = 50;

/// Creature `i` of the mixed set and its think.
std::pair<uGharl*, cThinkEnemy*> makeCreature(u32 i) {
    // The caller takes ownership of both objects. The order of the cases has to match the table in
    // modelOf, or a creature would get another kind's id. Cases 4 and 5 share the plain uGharl and
    // differ in their think.
    switch (i % 6) {
    case 0:
        return {new uGh00, new cThinkEmGh00};
    case 1:
        return {new uGh09, new cThinkEmGh09};
    case 2:
        return {new uGh0B, new cThinkEmGh0B};
    case 3:
        return {new uGh0f, new cThinkEmGh0F};
    case 4:
        return {new uGharl, new cThinkEmGh11};
    default:
        return {new uGharl, new cThinkEmGh15};
    }
}

/// The model of creature `i`.
u8 modelOf(u32 i) {
    // Same order as the cases of makeCreature: i = 8 gives 8 % 6 = 2, hence 0x0B with uGh0B and
    // cThinkEmGh0B.
    static constexpr u8 kModels[] = {0x00, 0x09, 0x0B, 0x0F, 0x11, 0x15};
    return kModels[i % 6];
}

/// Conditions compare the character's life, commands count on its timer; neither yields.
class BenchThink : public cThink {
    ZE_CLASS(BenchThink, cThink)
public:
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override {
        // The program passes 0 to 11 as the argument and the life is set to 100, so the condition
        // holds each time and no command is skipped.
        return code == 1 && character->mLife > f32(argument);
    }
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override {
        // The program passes 1 as the argument, so a full pass adds 12 to the timer.
        if (code == 2)
            character->mFTimer0 += f32(argument);
        return 0;
    }
};
ZE_CLASS_DEFINE(BenchThink, cThink, Unit)

/// 12 condition-and-command blocks, two no-operations, a one-frame wait and the restart: 40 steps a frame.
std::vector<u32> program() {
    std::vector<u32> words;
    // A block takes seven words: three for the condition with its code and argument, three for the
    // command, one for the end. Twelve blocks and the closing five words make 89.
    for (u32 i = 0; i < kPairNum; ++i)
        words.insert(words.end(), {S::OpIf, 1, i, S::OpCommand, 2, 1, S::OpEndIf});
    // The wait has to stand before the restart. Nothing else in the program yields, so without it
    // the restart would lead straight back to the first block, again and again.
    words.insert(words.end(), {S::OpNop, S::OpNop, S::OpWaitFrames, 1, S::OpRestart});
    return words;
}

/// Mech `i` of the mixed set, its think and its model.
struct MechSeat {
    // Both pointers come straight from new. main puts them into its own unique_ptr vectors, and
    // the seat itself frees nothing.
    uRigant* mpMech;
    cThinkEnemy* mpThink;
    u8 mModel;
};
// The sixteen kinds in turn: kinds with a unit class of their own use it, the others the plain
// `uRigant`.
MechSeat makeMech(u32 i) {
    // Unit, think and model stand together in one case, so they cannot drift apart. The case
    // number is not the model: case 2 is 0x34. With 50 mechs, cases 0 and 1 come up four times and
    // the others three.
    switch (i % 16) {
    case 0:
        return {new uRigant, new cThinkEmRg00, 0x00};
    case 1:
        return {new uRigant, new cThinkEmRg01, 0x01};
    case 2:
        return {new uRigant, new cThinkEmRg34, 0x34};
    case 3:
        return {new uRigant, new cThinkEmRg04, 0x04};
    case 4:
        return {new uRigant, new cThinkEmRg05, 0x05};
    case 5:
        return {new uRg06, new cThinkEmRg06, 0x06};
    case 6:
        return {new uRigant, new cThinkEmRg31, 0x31};
    case 7:
        return {new uRg03, new cThinkEmRg03, 0x03};
    case 8:
        return {new uRg13, new cThinkEmRg13, 0x13};
    case 9:
        return {new uRg30, new cThinkEmRg30, 0x30};
    case 10:
        return {new uRg32, new cThinkEmRg32, 0x32};
    case 11:
        return {new uRg33, new cThinkEmRg33, 0x33};
    case 12:
        return {new uRg40, new cThinkEmRg40, 0x40};
    case 13:
        return {new uRg41, new cThinkEmRg41, 0x41};
    case 14:
        return {new uRg42, new cThinkEmRg42, 0x42};
    default:
        return {new uRigant, new cThinkEmRgE0, 0xE0};
    }
}

}  // namespace

int main() {
    // The heaps are declared first in main and the blocks below close before it ends, so whatever
    // those blocks allocate is gone before the heaps are.
    ZeHeapAllocator resource("Resource", 3, 0x4000000), system("System", 3, 0x1000000),
        unit("Unit", 3, 0x8000000), array("Array", 3, 0x400000);
    // The slots are filled before the first object is created, so that allocations through them
    // find a heap. The Text slot is served by the heap named "Array".
    zeSetSlot(ZeHeapSlot::Resource, &resource);
    zeSetSlot(ZeHeapSlot::System, &system);
    zeSetSlot(ZeHeapSlot::Unit, &unit);
    zeSetSlot(ZeHeapSlot::Text, &array);
    {
        const std::vector<u32> words = program();
        // The view only points into the words, so the vector has to stay alive and unchanged while
        // the scripts run.
        const cThinkProgram view{words.data(), u32(words.size()), 0};
        if (!view.validate())
            return 1;
        // Locals are destroyed in reverse order: the scripts go first, then the thinks they point
        // to as owners, then the characters.
        std::vector<std::unique_ptr<uFighter>> characters;
        std::vector<std::unique_ptr<BenchThink>> thinks;
        std::vector<std::unique_ptr<S>> scripts;
        for (u32 i = 0; i < kThinkNum; ++i) {
            characters.emplace_back(new uFighter);
            characters.back()->mLife = 100.0f;
            thinks.emplace_back(new BenchThink);
            scripts.emplace_back(new S);
            // The owner is how the script's condition and command steps reach BenchThink's two
            // overrides.
            scripts.back()->setOwner(thinks.back().get());
        }
        u64 steps = 0;
        const auto begin = std::chrono::steady_clock::now();
        for (u32 frame = 0; frame < kFrameNum; ++frame) {
            for (u32 i = 0; i < kThinkNum; ++i) {
                scripts[i]->exec(characters[i].get(), view);
                // The counter is read after each exec, with one added per call. The average
                // printed below can be checked against the program's 40 steps.
                steps += scripts[i]->mEndlessLoopCount + 1;
            }
        }
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        std::printf(
            "think scripts: %u thinks, %.1f steps a frame each: %.1f us per frame, %.1f steps per us\n",
            kThinkNum, double(steps) / (double(kFrameNum) * kThinkNum), us / kFrameNum, double(steps) / us);
    }
    {
        // The soldiers' route mesh: cover points, reload points, advance and long-range nodes spread over
        // the grid.
        rRouteNode route;
        if (!makeGridRoute(route, kRouteSide, kRouteSide, kRouteSpacing))
            return 1;
        constexpr u32 kRouteFilters[] = {0x1000000, 0x4000000, 0x8000000, 0x2000000};
        // Every seventh node gets one of the four filters in turn: node 0 the first, node 7 the
        // second, node 28 the first again. That marks 586 of the 4,096 nodes, and it is done
        // before the path mesh is built from them.
        for (u32 i = 0; i < kRouteSide * kRouteSide; i += 7)
            route.getNode(i)->mAttribute = kRouteFilters[(i / 7) % 4];
        sPathFind paths;
        if (!paths.setPathMeshNum(1) || !paths.buildPathMesh(&route))
            return 1;
        // The soldiers', creatures' and mechs' thinks all hold a raw pointer to this one target,
        // so it is declared before them and outlives them.
        std::unique_ptr<uFighter> target(new uFighter);
        target->mGroup = uCharacter::GroupHuman;
        target->mLife = 100.0f;
        target->setState(cUnit::StateAlive);
        // One block is shared by all the soldiers through a raw pointer, so it has to outlive
        // them. Changing it changes the ranges of all 200.
        cCharParam block;  // the soldiers' attack ranges
        block.mAttackRangeNear = 1000;
        block.mAttackRangeMiddle = 2500;
        block.mAttackRangeFar = 4000;
        std::vector<std::unique_ptr<uFighter>> soldiers;
        std::vector<std::unique_ptr<cThinkEmHm40>> thinks;
        for (u32 i = 0; i < kSoldierNum; ++i) {
            soldiers.emplace_back(new uFighter);
            uFighter& soldier = *soldiers.back();
            soldier.mGroup = uCharacter::GroupHuman;
            soldier.mLife = 100.0f;
            soldier.mKind = u8(i % 3 == 0 ? 3 : 0);  // a third stationary, the rest mobile
            // Rows of 20, 300 apart, ten rows deep: soldier 45 stands at x = 1500, z = 600. The
            // field spans 5,700 by 2,700.
            soldier.setPos(ZeVector3(f32(i % 20) * 300.0f, 0.0f, f32(i / 20) * 300.0f));
            soldier.mpCharParam = &block;
            thinks.emplace_back(new cThinkEmHm40);
            thinks.back()->mpTarget = target.get();
            // The target is set before the mode here, and the creatures and mechs below keep the
            // same order.
            thinks.back()->setMode(cThinkEnemy::ModeBattle);
        }
        const auto begin = std::chrono::steady_clock::now();
        for (u32 frame = 0; frame < kFrameNum; ++frame) {
            // The target runs on an ellipse, x from 1000 to 5000 and z from 500 to 2500, which
            // stays within the soldiers' field. 200 frames at 0.05 radians come to about 1.6 laps.
            const f32 angle = f32(frame) * 0.05f;
            target->setPos(
                ZeVector3(3000.0f + 2000.0f * std::cos(angle), 0.0f, 1500.0f + 1000.0f * std::sin(angle)));
            for (u32 i = 0; i < kSoldierNum; ++i) {
                // The target has already moved this frame. Each think copies its target
                // information before it acts, so that the battle step does not work from the
                // previous frame's.
                thinks[i]->copyTargetInfo(soldiers[i].get());
                thinks[i]->actBattle(soldiers[i].get());
            }
        }
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        std::printf(
            "enemy soldiers: %u soldiers in their battle programs on a %u x %u route mesh: %.1f us per "
            "frame\n",
            kSoldierNum, kRouteSide, kRouteSide, us / kFrameNum);
        // The soldiers are still allocated from here on, but their thinks are no longer stepped,
        // so their battle programs do not count in the later times.
        std::vector<std::unique_ptr<uGharl>> creatures;
        std::vector<std::unique_ptr<cThinkEnemy>> creatureThinks;
        for (u32 i = 0; i < kCreatureNum; ++i) {
            const auto [creature, think] = makeCreature(i);
            // The raw pointers go to the vectors at once. The names stay usable for the rest of
            // the loop, since the vectors hold pointers and the objects do not move.
            creatures.emplace_back(creature);
            creatureThinks.emplace_back(think);
            creature->mGroup = uCharacter::GroupCreature;
            creature->mId = modelOf(i);
            creature->mLife = creature->mLifeMax = 100.0f;
            // Unlike the soldiers, a creature points to the parameter block inside itself, so each
            // has its own ranges and the pointer lives as long as the creature.
            creature->mpCharParam = &creature->mCharParam;
            creature->mCharParam.mAttackRangeNear = 1000;
            creature->mCharParam.mAttackRangeMiddle = 2500;
            creature->mCharParam.mAttackRangeFar = 5000;
            creature->setPos(ZeVector3(f32(i % 20) * 300.0f, 0.0f, f32(i / 20) * 300.0f));
            think->mpTarget = target.get();
            think->setMode(cThinkEnemy::ModeBattle);
        }
        const auto creatureBegin = std::chrono::steady_clock::now();
        for (u32 frame = 0; frame < kFrameNum; ++frame) {
            // The angle starts from 0 again, so the creatures, and later the mechs, face the same
            // path of the target as the soldiers did.
            const f32 angle = f32(frame) * 0.05f;
            target->setPos(
                ZeVector3(3000.0f + 2000.0f * std::cos(angle), 0.0f, 1500.0f + 1000.0f * std::sin(angle)));
            for (u32 i = 0; i < kCreatureNum; ++i) {
                creatureThinks[i]->copyTargetInfo(creatures[i].get());
                creatureThinks[i]->actBattle(creatures[i].get());
            }
        }
        const double creatureUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - creatureBegin)
                .count();
        std::printf("creatures: %u creatures of six members in combat: %.1f us per frame\n", kCreatureNum,
                    creatureUs / kFrameNum);
        std::vector<std::unique_ptr<uRigant>> mechs;
        std::vector<std::unique_ptr<cThinkEnemy>> mechThinks;
        for (u32 i = 0; i < kMechNum; ++i) {
            // The index picks the kind and, further down, the place, so a run always has the same
            // mix in the same spots.
            const MechSeat seat = makeMech(i);
            mechs.emplace_back(seat.mpMech);
            mechThinks.emplace_back(seat.mpThink);
            uRigant& mech = *seat.mpMech;
            mech.mGroup = uCharacter::GroupMech;
            mech.mId = seat.mModel;
            mech.mLife = mech.mLifeMax = 100.0f;
            mech.mpCharParam = &mech.mCharParam;
            mech.mCharParam.mAttackRangeNear = 1000;
            mech.mCharParam.mAttackRangeMiddle = 2500;
            mech.mCharParam.mAttackRangeFar = 5000;
            // Ten to a row, 600 apart: 50 mechs cover 5,400 by 2,400, about the soldiers' area
            // with a quarter of the units.
            mech.setPos(ZeVector3(f32(i % 10) * 600.0f, 0.0f, f32(i / 10) * 600.0f));
            seat.mpThink->mpTarget = target.get();
            seat.mpThink->setMode(cThinkEnemy::ModeBattle);
        }
        const auto mechBegin = std::chrono::steady_clock::now();
        for (u32 frame = 0; frame < kFrameNum; ++frame) {
            const f32 angle = f32(frame) * 0.05f;
            target->setPos(
                ZeVector3(3000.0f + 2000.0f * std::cos(angle), 0.0f, 1500.0f + 1000.0f * std::sin(angle)));
            for (u32 i = 0; i < kMechNum; ++i) {
                mechThinks[i]->copyTargetInfo(mechs[i].get());
                mechThinks[i]->actBattle(mechs[i].get());
            }
        }
        const double mechUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - mechBegin).count();
        // The time is for the whole group, as it is for the soldiers and creatures. To compare the
        // groups per unit, divide this one by 50 and the others by 200.
        std::printf("enemy mechs: %u mechs of sixteen members in battle: %.1f us per frame\n", kMechNum,
                    mechUs / kFrameNum);
    }
    return 0;
}
