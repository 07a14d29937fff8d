#pragma once
// The model-10 creature's rig: its files in the data folder (a model of joints 0-84 mapped, hit data of 68
// nodes, push-apart data of 8 and a motion list whose motions carry the sequence bits the routines read),
// and creatures bound to them on a stage of the test's.
#include "GharlRig.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"
#include "rHit.h"
#include "rObjAdj.h"
#include "uGh10.h"
#include "uShellEffectA0.h"
#include "uShellModelB0.h"

#include <memory>
#include <vector>

class Gh10Test : public GharlResourceTest {
protected:
    static constexpr u32 kShellLine = uGh10::kShellLine;
    static constexpr u32 kMotionNum = 112;
    static constexpr u32 kAttackSetMotion = 100;  // motion n + 100 for n < 8: "ATCK_SP" with set n
    static constexpr u32 kOtherStage = 0x101;

    void TearDown() override {
        takeEffects(kShellLine);
        for (u32 line : {kSpawnControlLine, kSpawnLine}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop())
                remove(unit);
        }
        aVelderGame::mMissionStageNo = 0;
        GharlResourceTest::TearDown();
    }

    /// Every file of the chain; a model of `jointNum` joints, hit data of `hitNum` nodes.
    void writeGh10(u32 jointNum = 85, u32 hitNum = 68, u32 adjustNum = 8) {
        writeCommon();
        writeModel("model\\gh\\gh10\\gh10", jointNum, false);
        rObjAdj adjust;
        adjust.resizeNodes(adjustNum);
        writeFile("collision\\gh\\gh10\\gh10", "oba", saveBytes(adjust));
        rHit hit;
        hit.resizeNodes(hitNum);
        // The body's attack nodes and the contact nodes are contact attacks; the rest take damage.
        for (u32 n = 0; n < hitNum; ++n) {
            if ((n >= 39 && n <= 47) || n >= 62)
                static_cast<rHit::Node*>(hit.getNode(n))->mType = 0;
        }
        writeFile("collision\\gh\\gh10\\gh10", "hit", saveBytes(hit));
        writeFile("motion\\gh\\gh10\\gh10", "lmt", motion_file::buildLmt(motions()));
        writeSound("GH\\GH_1000\\GH_1000", 200);
        writeModel("model\\sh\\shb0\\shb0");
        writeCollision("collision\\sh\\shb0\\shb0");
        writeSound("SH\\SH_B010\\SH_B010", 4);
        writeModel("model\\gh\\gh10\\om4020");
        writePieces("tool\\Havok\\LinkCollision\\om4020_%02d", 157);
        writeSound("SH\\SH_A010\\SH_A010", 8);
        writeEffects({0x0200004C, 0x0300002B, 0x0B00000D});
        std::vector<u32> ids = {0x2000048, 0x2000049, 0x200004a, 0x200004b, 0x200004c, 0x300002b,
                                0x4000069, 0x400006a, 0x7000012, 0x800001f, 0x8000020, 0x4000103};
        for (u32 id = 0x81; id <= 0x95; ++id)
            ids.push_back(id);
        for (u32 id = 0x500005a; id <= 0x500006a; ++id)
            ids.push_back(id);
        for (u32 id : ids) {
            writeFile(sVelderEffect::getFilePath(id), "esl", lineTrailEffectList());
        }
    }
    /// 112 motions of 120 frames that end; motions 100-107 hold "ATCK_SP" with set number n - 100 over
    /// frames 10-19.
    static std::vector<motion_file::EntryDesc> motions() {
        std::vector<motion_file::EntryDesc> entries(kMotionNum);
        for (u32 m = 0; m < kMotionNum; ++m) {
            entries[m].mFrameNum = 120;
            entries[m].mLoopFrame = -1;
            if (m >= kAttackSetMotion && m < kAttackSetMotion + 8) {
                entries[m].mSequence[0].mParam[uGh10::kSeqAttackParam] = u16(m - kAttackSetMotion);
                entries[m].mSequence[0].mEntries = {{0u, 10u}, {uGh10::kSeqAttack, 10u}, {0u, 100u}};
            }
        }
        return entries;
    }
    /// A creature bound to the files and set up on `stage`, not on a line.
    std::unique_ptr<uGh10> creature(u32 stage = kOtherStage) {
        aVelderGame::mMissionStageNo = stage << 8;
        auto unit = std::make_unique<uGh10>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        EXPECT_TRUE(unit->bindResources());
        unit->initRoutine();
        return unit;
    }
    /// The shells of `T` on the shell line.
    template <class T>
    static std::vector<T*> shells() {
        std::vector<T*> found;
        for (cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext()) {
            if (auto* shell = zeCast<T>(u))
                found.push_back(shell);
        }
        return found;
    }
    static u32 lineCount(u32 line) {
        u32 n = 0;
        for (const cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext())
            ++n;
        return n;
    }
    /// The current motion of layer 0 marked as ended.
    static void endMotion(uGh10& unit) { unit.getMotion(0).mState |= uModel::Motion::StateEndNear; }
    /// One mode pass of the creature with a fresh frame's flags.
    static void runMode(uGh10& unit) {
        unit.mMomentFlag = 0;
        unit.runMode();
    }
};
