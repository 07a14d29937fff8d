/*
 * Checks two kinds of fixed objects: props that stand still and ignore hits, and the switch
 * uOm8212, which turns flags of a stage region on and off after an event bit. Hits come from a
 * striker built in SetUp, whose attack node strike() fills and applies directly. The switch works
 * on edit data that the fixture owns and lends to sScrEditData through a raw pointer, so the
 * layout must be in place before the switch gets a frame and be unlinked before it is destroyed.
 */
#include "uOm82xxProps.h"
#include "../OmTestRig.h"
#include "aVelderGame.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "rScrEditData.h"
#include "sScrEditData.h"

#include <memory>

class Om82xxPropsTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        for (const char* model :
             {"model\\om\\om8200\\om8200", "model\\om\\om8211\\om8211", "model\\om\\om8200\\om8215",
              "model\\om\\om8211\\om8216", "model\\om\\om8211\\om8221", "scr\\stage4\\s412\\om8212"})
            writeModel(model);
        for (const char* collision : {"collision\\om\\om8200\\om8200", "collision\\om\\om8211\\om8211",
                                      "collision\\om\\om8212\\om8212"})
            writeCollision(collision);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        // A fatal assertion inside a helper returns from that helper alone; this wrapper stops
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        // Unlinked first, so that the manager is not left pointing at the destroyed layout.
        if (sScrEditData* edit = sScrEditData::spInstance)
            edit->mpLayout = nullptr;
        mpEdit.reset();
        mpMain->mMissionEventFlag[uOm8212::kEventWord] = 0;
        aVelderGame::mMissionStageNo = 0;
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    void strike(uOm& object, s32 points) {
        cHitTree::Node* node = object.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        // The record belongs to the shared attack node, so its points are overwritten for each
        // strike, and a new id marks the strike as a separate hit.
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = points;
        record.mParam.DestructionLevel = 0xFFFFFFFF;
        mpAttack->mUniqueID = cHitUniqueID::newId();
        cHit::applyDamage(mpAttack, node, &record, object.getPos());
        cHit::notifyHit(mpAttack, node);
    }
    /// Regions 0-2 of the stage's edit data, flag words as a new region has them.
    rScrEditData& editRegions() {
        // On a second call this destroys the previous layout while mpLayout still points at it, so
        // the pointer is replaced before returning and no frame may run in between. References
        // from an earlier call are invalid afterwards.
        mpEdit = std::make_unique<rScrEditData>();
        mpEdit->resizeInfo(3);
        EXPECT_NE(sScrEditData::spInstance, nullptr);
        sScrEditData::spInstance->mpLayout = mpEdit.get();
        return *mpEdit;
    }

    std::unique_ptr<uOm83XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
    std::unique_ptr<rScrEditData> mpEdit;
};

TEST_F(Om82xxPropsTest, everyPropBindsItsOwnFilesStandsWithoutFallingAndIgnoresHits) {
    struct Case {
        const char* mName;
        bool mIsA8200;  // by its record
    };
    // The order must match that of props below, as both lists are read with the same index.
    const Case cases[] = {{"8200", true}, {"8211", true}, {"8215", false}, {"8216", false}, {"8221", false}};
    const ZeVector3 at(300.0f, 500.0f, -200.0f);
    const std::vector<uOm8200*> props = {place<uOm8200>(at), place<uOm8211>(at), place<uOm8215>(at),
                                         place<uOm8216>(at), place<uOm8221>(at)};
    frame(2);
    for (u32 i = 0; i < props.size(); ++i) {
        uOm8200& prop = *props[i];
        ASSERT_TRUE(isOnLine(&prop)) << cases[i].mName << " binds its files";
        // All five are uOm8200 in C++, yet the engine's own cast goes by the type record and
        // accepts just the first two. Going through ZeObject makes this a run-time question.
        EXPECT_EQ(zeCast<uOm8200>(static_cast<ZeObject*>(&prop)) != nullptr, cases[i].mIsA8200)
            << cases[i].mName;
        EXPECT_NE(zeCast<uOm82XX>(static_cast<ZeObject*>(&prop)), nullptr) << cases[i].mName;
        EXPECT_EQ(prop.mDrawPassReq & 0x8, 0) << cases[i].mName;
        prop.mLife = 100.0f;
        // A strike of 50 that took effect would leave 50 of the 100 life.
        strike(prop, 50);
        EXPECT_FLOAT_EQ(prop.mLife, 100.0f) << cases[i].mName << " ignores hits";
    }
    frame(30);
    for (u32 i = 0; i < props.size(); ++i) {
        EXPECT_EQ(props[i]->getPos(), at) << cases[i].mName << " never falls";
        EXPECT_EQ(props[i]->getState(), cUnit::StateAlive) << cases[i].mName;
    }
}

TEST_F(Om82xxPropsTest, theSwitchMirrorsTheEventBitOnItsTwoStagesAndLeavesItsNodesOff) {
    struct Case {
        u32 mStage;
        s32 mRegion;  // -1: none changes
    };
    // 0x411 maps to region 2 and 0x412 to region 0. The neighbouring 0x410 and the unrelated 0x205
    // must leave all three regions alone.
    for (const Case c : {Case{0x411, 2}, {0x412, 0}, {0x410, -1}, {0x205, -1}}) {
        rScrEditData& edit = editRegions();
        for (u32 r = 0; r < 3; ++r) {
            // Both words start at zero, so a bit found later was set by the switch.
            edit.getInfo(r)->mCollisionFlag = 0;
            edit.getInfo(r)->mTransFlag = 0;
        }
        aVelderGame::mMissionStageNo = c.mStage << 8;
        uOm8212* s = place<uOm8212>({});
        frame(2);
        ASSERT_TRUE(isOnLine(s)) << c.mStage;
        EXPECT_EQ(s->getPos(), uOm8212::kPlace);
        EXPECT_FALSE(s->isTrans()) << "never drawn";
        auto flags = [&](u32 r) {
            return std::pair(edit.getInfo(r)->mCollisionFlag, edit.getInfo(r)->mTransFlag);
        };
        using Flags = std::pair<u32, u32>;
        for (u32 r = 0; r < 3; ++r) {
            // Without the event bit the region has its trans bit and no collision; with it, the
            // two swap. Comparing whole words for all three regions also shows that nothing else
            // changed.
            const Flags off = s32(r) == c.mRegion ? Flags{0, uOm8212::kTransBit} : Flags{0, 0};
            EXPECT_EQ(flags(r), off) << c.mStage << " region " << r << " without the bit";
        }
        mpMain->mMissionEventFlag[uOm8212::kEventWord] = uOm8212::kEventBit;
        frame(1);
        for (u32 r = 0; r < 3; ++r) {
            const Flags on = s32(r) == c.mRegion ? Flags{uOm8212::kCollisionBit, 0} : Flags{0, 0};
            EXPECT_EQ(flags(r), on) << c.mStage << " region " << r << " with the bit";
        }
        const bool switched = c.mRegion >= 0;
        // On a switched stage both nodes are out of use, elsewhere they stay entered. Unlike the
        // region flags, they do not come back when the event bit is cleared.
        EXPECT_EQ(s->mHit.getNode(0)->mEntry, !switched) << c.mStage;
        EXPECT_EQ(s->mObjAdj.getNode(0)->mEntry, !switched) << c.mStage;
        mpMain->mMissionEventFlag[uOm8212::kEventWord] = 0;
        frame(1);
        if (switched) {
            EXPECT_EQ(flags(u32(c.mRegion)), (Flags{0, uOm8212::kTransBit})) << c.mStage << " restored";
            EXPECT_FALSE(s->mHit.getNode(0)->mEntry) << c.mStage << " stays off";
            EXPECT_FALSE(s->mObjAdj.getNode(0)->mEntry) << c.mStage << " stays off";
        }
        // The switch is deleted before the next case, so it cannot act on that case's new layout.
        sUnit::spInstance->removeUnit(s);
        delete s;
    }
}
