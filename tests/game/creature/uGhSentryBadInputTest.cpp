/*
 * Feeds out-of-range kinds, indices and slots, null pointers and units without hit nodes to live
 * creatures, and checks the state they end in. Each row of the table pairs a name with a lambda
 * that builds its own units. The sentry rows go through runSentry(), which drives patrol, burst,
 * sight, actions and formation in that order, and then look at what the run left behind. The other
 * rows call one to three methods directly.
 */
#include "GharlRig.h"
#include "uGh12.h"
#include "uGh14.h"
#include "uGh20.h"
#include "uGh21.h"
#include "uRg03.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using SentryBadInputTest = GharlResourceTest;

/// A live unit of `T` with `nodeNum` damage nodes.
template <class T>
std::unique_ptr<T> ghSentryBadInputLive(u8 kind, u32 nodeNum) {
    auto unit = std::make_unique<T>();
    unit->setState(cUnit::StateAlive);
    unit->mKind = kind;
    if (nodeNum) {
        // With nodeNum at 0 the hit set is not initialised at all, which is the state the rows
        // without hit nodes need. Otherwise it has to be sized before nodes are added.
        EXPECT_TRUE(unit->mHit.init(unit.get(), nodeNum, true));
        for (u32 i = 0; i < nodeNum; ++i)
            unit->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    }
    return unit;
}

/// The sentry's routines over its data: the patrol, the burst, the sight and the formation.
void runSentry(uGh12& unit, uRg13& carrier) {
    unit.initRoutine();
    unit.mpCtrlChar = &carrier;
    // A start index of 100 makes the patrol calls below bring it back into range; one row expects
    // it to end at 0 or 1.
    unit.mPatrolCnt = 100;
    unit.nextPatrolPoint();
    unit.setPatrolTarget();
    unit.findNearestPatrolPoint();
    unit.mShotReq = 1;
    unit.updateShots();
    unit.mThinkMode = 131;
    unit.updateSight();
    // Runs the entry step of actions 0 to 26. The step is set back to 0 each time, because the
    // action before may have moved it on.
    for (u8 action = 0; action < 27; ++action) {
        unit.mRno1 = 0;
        unit.mRno2 = action;
        unit.mRno3 = 0;
        unit.modeAction();
    }
    unit.mRno2 = 0;
    unit.mRno3 = 0;
    unit.mFormationMode = 3;
    // A speed other than zero makes a held sentry visible: the row with stage index 5 expects zero
    // after the run.
    unit.mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
    unit.formationStep();
    unit.mFormationMode = 0;
}

}  // namespace

TEST_F(SentryBadInputTest, badInputIsSkippedWithoutReadingPastATable) {
    const struct {
        const char* mpName;
        std::function<void()> mRun;
    } cases[] = {
        {"sentry kind past 9: no gun and no burst",
         [] {
             auto unit = ghSentryBadInputLive<uGh12>(200, 9);
             auto carrier = std::make_unique<uRg13>();
             runSentry(*unit, *carrier);
             EXPECT_EQ(unit->mShellCnt, 0);
             // The comparison is true for 17 only, so one line expects part 17 shown and both 16
             // and 18 hidden.
             for (u32 part : {16u, 17u, 18u})
                 EXPECT_EQ(unit->isPartsDisp(part), part == 17u);
         }},
        {"patrol kind past 30 and a patrol index past its list",
         [] {
             auto unit = ghSentryBadInputLive<uGh12>(0, 9);
             unit->mUserWork[3] = 255;
             auto carrier = std::make_unique<uRg13>();
             runSentry(*unit, *carrier);
             EXPECT_EQ(unit->mPatrolKind, 0);
             EXPECT_GE(unit->mPatrolCnt, 0);
             EXPECT_LE(unit->mPatrolCnt, 1);
         }},
        {"carrier stage index past the anchors holds the sentry",
         [] {
             auto unit = ghSentryBadInputLive<uGh12>(6, 9);
             auto carrier = std::make_unique<uRg13>();
             carrier->mStageIndex = 5;
             runSentry(*unit, *carrier);
             EXPECT_EQ(unit->mSpd, ZeVector3());
             EXPECT_EQ(unit->getPos(), ZeVector3());
         }},
        {"formation slot past the carrier's arrival bytes",
         [] {
             auto unit = ghSentryBadInputLive<uGh12>(6, 9);
             unit->mUserWork[2] = 9;
             auto carrier = std::make_unique<uRg13>();
             runSentry(*unit, *carrier);
             // The unit is put exactly on the target point the first step left, so the second step
             // must report the arrival while no byte of the carrier changes for slot 9.
             unit->formationStep();
             unit->setPos(unit->mTargetPoint);
             unit->formationStep();
             EXPECT_TRUE(unit->mIsAtSlot);
             for (u8 arrival : carrier->mSlotArrival)
                 EXPECT_EQ(arrival, 0);
         }},
        {"sentry without hit nodes, joints or motions",
         [] {
             auto unit = ghSentryBadInputLive<uGh12>(0, 0);
             auto carrier = std::make_unique<uRg13>();
             runSentry(*unit, *carrier);
             EXPECT_EQ(unit->getLaserStartPos(), unit->getPos());
         }},
        {"turret without joints aims at nothing and fires from the origin",
         [] {
             auto unit = ghSentryBadInputLive<uGh20>(0, 0);
             unit->mpTarget = unit.get();
             unit->mTargetPos = ZeVector3(0.0f, 100.0f, 1000.0f);
             unit->aimYaw();
             unit->aimPitch();
             EXPECT_FALSE(unit->isAimed());
             unit->fire();
             EXPECT_EQ(unit->mIsYawSe + unit->mIsPitchSe, 0);
         }},
        {"pairing number no structure carries",
         [] {
             auto unit = ghSentryBadInputLive<uGh20>(0, 0);
             unit->mUserWork[uGh20::kPairWord] = 0xFFFFFFFF;
             EXPECT_EQ(unit->findPartner(), nullptr);
         }},
        {"structure hit on a node outside its set",
         [] {
             auto unit = ghSentryBadInputLive<uGh21>(0, 1);
             // This node lives on the stack and was never added to the unit's hit set, though its
             // type is a valid one.
             cHitTree::Node stranger;
             stranger.mType = cHitTree::Node::TypeDamage;
             unit->onHit(&stranger);
             unit->onHit(nullptr);
             EXPECT_EQ(unit->mIsStartSe, 0);
         }},
        {"neon type past the three",
         [] {
             auto unit = ghSentryBadInputLive<uGh24>(0, 0);
             unit->mNeonType = 200;
             for (u32 frame = 0; frame < 45; ++frame)
                 unit->updateBodyLight();
             EXPECT_FLOAT_EQ(unit->mNeonRatio, 1.0f) << "any other type peaks at 1";
         }},
        {"young's contact without an attack record or a damage node",
         [] {
             auto unit = ghSentryBadInputLive<uGh14>(0, 1);
             auto mech = std::make_unique<uRg13>();
             unit->onAttackContact(nullptr, nullptr, mech.get());
             EXPECT_EQ(unit->mpHost, nullptr);
             // Now the first argument is a real node and only the second is null, so that alone
             // must keep mpHost empty.
             unit->onAttackContact(unit->mHit.getNode(0), nullptr, mech.get());
             EXPECT_EQ(unit->mpHost, nullptr);
         }},
    };
    for (const auto& c : cases) {
        // The rows share runSentry() and the builder, so a failure inside those needs the row's
        // name to be placed.
        SCOPED_TRACE(c.mpName);
        c.mRun();
    }
}
