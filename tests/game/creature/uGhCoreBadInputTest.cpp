// The route flyer, the generator core and its arms against values nobody checked: routes past the
// table, received hits of every kind, unknown nodes, kinds, launchers and volley types, missing arms
// and cores.
#include "GharlRig.h"
#include "TestGharl.h"
#include "uGh18.h"
#include "uGh1A.h"
#include "uGh1B.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Gives a live creature with group and id set by hand. No set-up routine is called here, so a case
// has to prepare whatever other state it needs.
template <class T>
std::unique_ptr<T> ghCoreBadInputLive(u8 id) {
    auto unit = std::make_unique<T>();
    unit->setState(cUnit::StateAlive);
    unit->mGroup = uCharacter::GroupCreature;
    unit->mId = id;
    return unit;
}

class GhCoreBadInputTest : public GharlResourceTest {
protected:
    // Characters still registered are removed while the base fixture is intact, before its own
    // teardown.
    void TearDown() override {
        removeCharacters();
        GharlResourceTest::TearDown();
    }
};

// Each case builds its own creatures and captures nothing, so the cases do not depend on their
// order. Much of the check is simply that the calls return; the expectations add that state is
// unchanged or finite.
TEST_F(GhCoreBadInputTest, unknownWordsAreSkippedWithoutReadingPastATable) {
    struct Case {
        const char* mName;
        std::function<void()> mRun;
    };
    const Case cases[] = {
        {"routes past the table",
         [] {
             auto flyer = ghCoreBadInputLive<uGh18>(0x18);
             for (u32 route : {32u, 99u, 0xFFFFFFFFu}) {
                 // The route is given to all three loading calls, and none of them may leave
                 // vertices behind.
                 flyer->loadRouteAbsolute(route);
                 flyer->setupRoute(route, 500.0f, true);
                 flyer->setupRouteHere(route, false);
                 EXPECT_EQ(flyer->mMoveRout.mVertexData.VertexNum, 0u) << route;
                 // Stepping along a route of zero vertices must keep the vertex index at 0 and the
                 // position finite.
                 for (u32 f = 0; f < 5; ++f) {
                     flyer->advanceVertex();
                     flyer->routeStep();
                 }
                 EXPECT_EQ(flyer->mMoveRout.mVertexData.VertexId, 0u) << route;
                 EXPECT_TRUE(isFinite(flyer->getPos())) << route;
             }
         }},
        {"received hits of every kind",
         [] {
             auto flyer = ghCoreBadInputLive<uGh18>(0x18);
             // A failed ASSERT inside a lambda returns from that lambda only, so the remaining
             // cases still run.
             ASSERT_TRUE(flyer->mHit.init(flyer.get(), 1, true));
             flyer->mJump.mRno = 4;  // airborne
             flyer->mMoveRout.mVertexData.MoveData.mTopSpeed = 50.0f;
             flyer->mMaxSpeed = 50.0f;
             flyer->mSpeedDamp = 0.9f;
             for (u32 kind = 0; kind < 256; ++kind) {
                 flyer->mHit.mpDmgInfo->Flag = true;
                 // The kind sits in the low byte with all higher bits set, so kind 3 becomes
                 // 0xFFFFFF03. Code that used the whole word as an index would reach far outside a
                 // table.
                 flyer->mHit.mpDmgInfo->Attribute = kind | 0xFFFFFF00u;
                 flyer->mHit.mpDmgInfo->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
                 // The push of a million is far above the top speed of 50, so the limit below
                 // holds only if the flight step clamps the speed.
                 flyer->mHit.mpDmgInfo->HitBackSpeed = 1.0e6f;
                 // The speed starts from zero for each kind, so one kind's push cannot carry over
                 // into the next.
                 flyer->mSpd = ZeVector3();
                 flyer->integrateFlight();
                 EXPECT_LE(length(flyer->mSpd), 50.0f + 1.0e-3f) << kind;
             }
         }},
        {"flyer nodes outside its table",
         [] {
             auto flyer = ghCoreBadInputLive<uGh18>(0x18);
             // The lives are read before the hits, so the comparison needs no knowledge of their
             // starting values.
             const s32 wings[] = {flyer->getPartsLife(0), flyer->getPartsLife(1)};
             // The flyer answers true for an unknown node while the core below answers false, so
             // the return value has no common meaning across these classes.
             for (u32 node : {6u, 40u, 255u, 0xFFFFFFFFu})
                 EXPECT_TRUE(flyer->damagePartHook(node, 100, 0, 0)) << node;
             EXPECT_EQ(flyer->getPartsLife(0), wings[0]);
             EXPECT_EQ(flyer->getPartsLife(1), wings[1]);
             // Neither a null node nor one outside the flyer's own tree may upset the handler.
             // There is no expectation beyond the calls returning.
             flyer->onHit(nullptr);
             cHitTree::Node foreign;
             flyer->onHit(&foreign);
         }},
        {"core kinds, launchers and volley types past its tables",
         [] {
             auto core = ghCoreBadInputLive<uGh1A>(0x1A);
             for (u32 kind : {0u, 13u, 16u, 18u, 40u, 0xFFFFFFFFu})
                 EXPECT_FALSE(core->damagePartHook(kind, 100, 0, 0)) << kind;
             EXPECT_EQ(core->getPartsLife(0), core->getPartsLife(1));
             // Each table size is also the first index past its table. One bad index, with the
             // other at a valid 0, is enough for a null result.
             EXPECT_EQ(core->breed(uGh1A::kBreedNum, 0), nullptr);
             EXPECT_EQ(core->breed(0, uGh1A::kLauncherNum), nullptr);
             EXPECT_EQ(core->breed(0xFFFFFFFFu, 0xFFFFFFFFu), nullptr);
             core->mTargetPos = ZeVector3(100.0f, 0.0f, 100.0f);
             for (u32 type : {0u, 5u, 255u, 0xFFFFFFFFu}) {
                 // A volley of 0 or of 0xFFFFFFFF bullets has to give a finite aim too, even
                 // though bullet index 3 lies outside a volley of 0 or 1.
                 for (u32 num : {0u, 1u, 0xFFFFFFFFu}) {
                     core->mBulletType = type;
                     core->mBulletNum = num;
                     core->mBulletIndex = 3;
                     const ZeVector3 aim = core->getVolleyAim();
                     EXPECT_TRUE(isFinite(aim)) << type << " " << num;
                     EXPECT_LE(std::fabs(aim.x - 100.0f), 500.0f) << "the random square around the target";
                 }
             }
             core->mTargetPos.y = -12000.0f;  // low enough for the arms
             auto sentinel = ghCoreBadInputLive<uGh1B>(0x1B);
             // The pointer starts at a real arm, so finding null afterwards proves that the call
             // wrote to it.
             uGh1B* arm = sentinel.get();
             EXPECT_EQ(core->classifyTargetArm(&arm), 2) << "no arm on the target's side";
             EXPECT_EQ(arm, nullptr);
             EXPECT_EQ(core->countLiveArms(), 0u);
         }},
        {"an arm without its core",
         [] {
             auto arm = ghCoreBadInputLive<uGh1B>(0x1B);
             arm->mKind = 7;  // neither arm 0 nor arm 1
             EXPECT_EQ(arm->countCoreArms(), 0u);
             // The arm has no core, so hits must neither change its life nor yield body damage.
             const f32 life = arm->mLife;
             for (u32 kind : {0u, 10u, 20u, 255u}) {
                 EXPECT_TRUE(arm->damagePartHook(kind, 100, 0, 0)) << kind;
                 EXPECT_EQ(arm->getBodyDamage(kind, 100), 0) << kind;
             }
             EXPECT_EQ(arm->mLife, life);
             arm->mRno1 = 4;
             arm->mRno2 = 0;
             arm->modeHandler4();  // the break-off with no core to tell
             auto core = ghCoreBadInputLive<uGh1A>(0x1A);
             auto pair = ghCoreBadInputLive<uGh1B>(0x1B);
             uGh1B* const kept = pair.get();
             // Both slots hold the same arm, so a wrong clear of either one shows up.
             core->mpArm[0] = core->mpArm[1] = kept;
             auto stray = ghCoreBadInputLive<uGh1B>(0x1B);
             stray->mKind = 7;
             // Unlike the arm above, this one has a core, so the break-off gets as far as the
             // core's slots. Its kind of 7 matches neither slot 0 nor slot 1.
             stray->mpGh1A = core.get();
             stray->mRno1 = 4;
             stray->mRno2 = 0;
             stray->modeHandler4();
             EXPECT_EQ(core->mpArm[0], kept) << "an arm of no slot clears none";
             EXPECT_EQ(core->mpArm[1], kept);
             // Locals are destroyed in reverse order, so pair goes before core. Clearing the slots
             // keeps the core from holding a pointer to a destroyed arm.
             core->mpArm[0] = core->mpArm[1] = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        c.mRun();
    }
}

}  // namespace
