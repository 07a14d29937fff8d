/*
 * Checks how human model classes take, share and give back their counted resource sets, and how a
 * bound soldier uses them for hit sounds, voices and colour textures. The fixture writes the files
 * that humans have in common, and each test adds those of its own class before it steps the first
 * frame, since that is when a soldier binds. A class's set is static and shared by its soldiers,
 * so the load counts in its item show who still holds it. Some tests leave files out to see a
 * binding fail. The rig records sounds until they are taken, so tests empty the record before the
 * action they measure.
 */
#include "OmTestRig.h"
#include "cHit.h"
#include "cResMan.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uHm01.h"
#include "uHm40.h"
#include "uHm60.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

/// Human model classes bound from the files the rig writes at their paths, with the shared human set.
class HmRigTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        // No test of this fixture plays a ragdoll death, so 2 is enough here, where the ragdoll
        // test in uHumanRigTest.cpp asks for 11.
        writeChainLayout("tool\\Havok\\Constraint\\hm40", 2);
        for (const char* motion :
             {"motion\\hm\\hm00\\hm00_01", "motion\\hm\\hm00\\hm00_02", "motion\\hm\\hmE0\\hmE0"})
            writeMotion(motion);
        writeHumanSharedEffects();
        writeModel("model\\om\\omc003\\omc003", 1);
        // Kept so that tests can compare by pointer and tell that a sound came from this very
        // bank.
        mpCommon = writeSound("HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 40);
        writeMotion("motion\\hm\\hm00\\hm00_motion");
        writeCollision("collision\\hm\\hm00\\hm00");
    }
    // Returns the soldier unbound. The files of class T must be written before the next frame, or
    // the unit is killed on it.
    template <class T>
    T* soldier() {
        T* unit = place<T>(ZeVector3());
        unit->setControlStatus(uCharacter::ControlEnemy);
        return unit;
    }

    rSoundRequest* mpCommon = nullptr;
};

TEST_F(HmRigTest, aRecordedHitPlaysTheSoundOfItsAttackFlagsFromTheCommonBank) {
    writeModel("model\\hm\\hm02\\hm02", 30);
    auto* unit = soldier<uHm02>();
    frame(2);
    ASSERT_EQ(unit->getState(), cUnit::StateAlive) << "bound from its files";
    cHit::DmgInfo* info = unit->mHit.mpDmgInfo;
    ASSERT_NE(info, nullptr);
    // Drops whatever was played while binding, so that the first case sees only its own sounds.
    takeSounds();
    const struct {
        const char* mName;
        u32 mAttribute;
        bool mIsFlag;
        // The bank and number of each expected sound, in order. An empty list means that the hit
        // must stay silent.
        std::vector<std::pair<const cResource*, s32>> mSounds;
    } cases[] = {{"flag bit 0x10", 0x10, true, {{mpCommon, 1}}},
                 {"flag bit 0x1", 0x1, true, {{mpCommon, 0}}},
                 {"no recorded hit", 0x10, false, {}},
                 {"flags without a sound", 0, true, {}}};
    for (const auto& c : cases) {
        // The third case keeps an attribute that has a sound but clears the flag, which shows that
        // the flag alone decides whether the record counts as a hit.
        info->Flag = c.mIsFlag;
        info->Attribute = c.mAttribute;
        info->DmgPos = ZeVector3(10.0f, 20.0f, 30.0f);
        // Called directly with no frame between the cases, so nothing else reads or changes the
        // record meanwhile.
        unit->onHitFlag();
        // The whole list is compared, so an extra sound fails too. Taking it also empties the
        // record for the next case.
        EXPECT_EQ(takeSounds(), c.mSounds) << c.mName;
    }
    // The last case leaves the flag set. It is cleared so that a later frame does not take the
    // record for a fresh hit.
    info->Flag = false;
}

TEST_F(HmRigTest, twoSoldiersOfOneClassShareOneSetAndTheFirstGoingKeepsIt) {
    writeModel("model\\hm\\hm02\\hm02", 30);
    auto* first = soldier<uHm02>();
    auto* second = soldier<uHm02>();
    frame(2);
    ASSERT_EQ(first->getState(), cUnit::StateAlive) << "bound from its files";
    ASSERT_EQ(second->getState(), cUnit::StateAlive);
    cResItem* item = uHm02::sResMan.getItem();
    ASSERT_NE(item, nullptr);
    // Each soldier takes a load of its own on the shared model, so two soldiers make 2, and the
    // count falls to 1 once the first is deleted.
    EXPECT_EQ(item->mLoadModelNum, 2u);
    EXPECT_EQ(first->getModel(), second->getModel()) << "one model for both";
    // The unit leaves the unit system before it is deleted, so the system is not left with a
    // pointer to a dead unit.
    sUnit::spInstance->removeUnit(first);
    delete first;
    // The same item as before: the set was kept, not released and made again.
    ASSERT_EQ(uHm02::sResMan.getItem(), item);
    EXPECT_EQ(item->mLoadModelNum, 1u);
    EXPECT_NE(item->mpModel, nullptr);
    EXPECT_NE(uHuman::getSharedResources().getItem(), nullptr) << "the shared set stays for the second";
    // One more frame shows that the second soldier still runs on the files both had shared.
    frame();
    EXPECT_EQ(second->getState(), cUnit::StateAlive);
}

TEST_F(HmRigTest, aSoldierGoneBeforeItsFirstFrameTakesNoLoadsFromTheLivingOne) {
    writeModel("model\\hm\\hm02\\hm02", 30);
    auto* living = soldier<uHm02>();
    frame(2);
    ASSERT_EQ(living->getState(), cUnit::StateAlive);
    cResItem* item = uHm02::sResMan.getItem();
    cResItem* shared = uHuman::getSharedResources().getItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(shared, nullptr);
    const u32 models = item->mLoadModelNum;
    // The counts are copied because the item changes them in place; a pointer to them would
    // compare the arrays with themselves.
    std::vector<u32> sharedMotions(std::begin(shared->mLoadMotionNum), std::end(shared->mLoadMotionNum));
    std::vector<u32> sharedSounds(std::begin(shared->mLoadSoundNum), std::end(shared->mLoadSoundNum));
    // No frame runs before this soldier is deleted, so it has bound nothing. Were its destructor
    // to release all the same, it would take away the load that the living soldier stands on.
    auto* early = soldier<uHm02>();
    sUnit::spInstance->removeUnit(early);
    delete early;
    ASSERT_EQ(uHm02::sResMan.getItem(), item);
    EXPECT_EQ(item->mLoadModelNum, models);
    ASSERT_EQ(uHuman::getSharedResources().getItem(), shared);
    EXPECT_TRUE(std::equal(sharedMotions.begin(), sharedMotions.end(), shared->mLoadMotionNum));
    EXPECT_TRUE(std::equal(sharedSounds.begin(), sharedSounds.end(), shared->mLoadSoundNum));
    frame();
    EXPECT_EQ(living->getState(), cUnit::StateAlive);
}

TEST_F(HmRigTest, aBindingThatStopsPartwayGivesANewSetsLoadsBackAtOnce) {
    writeModel("model\\hm\\hm62\\hm62", 30);
    // Writes HM4000_VOICE to HM4004_VOICE. The soldier settles on one of the five by itself, so
    // all of them have to exist for the voices to load.
    for (char set = '0'; set <= '4'; ++set) {
        const std::string name = std::string("HM400") + set + "_VOICE";
        writeSound("HM_VOICE\\" + name + "\\" + name, 70);
    }
    auto* unit = soldier<uHm40>();  // its voices load, its footstep bank is missing
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    // Checked before the unit is deleted, so the loads must have gone back in the failed binding
    // itself and not in the destructor.
    EXPECT_EQ(uHm40::sResMan.getItem(), nullptr) << "the loads it took went back with the failure";
    sUnit::spInstance->removeUnit(unit);
    // The destructor runs after the loads are already back and must not give them back a second
    // time.
    delete unit;
    EXPECT_EQ(uHm40::sResMan.getItem(), nullptr);
}

TEST_F(HmRigTest, anEnemySoldierBindsAVoiceSetAndSpeaksFromIt) {
    writeModel("model\\hm\\hm62\\hm62", 30);
    writeMotion("motion\\hm\\hm40\\hm40_00");
    writeMotion("motion\\hm\\hm40\\hm40_03");
    writeCollision("collision\\hm\\hm40\\hm40");
    writeSound("HM\\HM_4000\\HM_4000", 8);
    writeSound("MT_FOOT\\MT_FOOT_HM40\\MT_FOOT_HM40", 8);
    writeEffects({0x0600008D, 0x00000019, 0x000000FD});
    std::vector<rSoundRequest*> voices;
    for (char set = '0'; set <= '4'; ++set) {
        const std::string name = std::string("HM400") + set + "_VOICE";
        // Pushed in the order of the digit in the name, so a voice number indexes its own bank in
        // this list.
        voices.push_back(writeSound("HM_VOICE\\" + name + "\\" + name, 70));
    }
    auto* unit = soldier<uHm40>();
    frame(2);
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    // Fatal because the number is the index into the five banks on the next line.
    ASSERT_LT(unit->mVoiceNo, 5u);
    EXPECT_EQ(unit->mpVoice, voices[unit->mVoiceNo]);
    takeSounds();
    unit->playVoice(0);
    auto plays = takeSounds();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].first, unit->mpVoice);
    EXPECT_EQ(plays[0].second, 2) << "kind 0 plays number 2";
    // A kind without a voice is silent: the call must add nothing to the record.
    unit->playVoice(19);
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(HmRigTest, aSoldierWithoutItsVoicesIsKilledOnItsFirstFrame) {
    writeModel("model\\hm\\hm62\\hm62", 30);
    // Only the model of its class has been written, so binding fails at the files that are absent
    // and the first frame ends the soldier.
    auto* unit = soldier<uHm40>();
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
}

TEST_F(HmRigTest, anOnlineCharacterDrawsTheTexturesOfItsColour) {
    writeModel("model\\hm\\hm65\\hm65", 30);
    writeMotion("motion\\hm\\hm01\\hm01_motion");
    writeSound("HM\\HM_6200\\HM_6200", 8);
    writeSound("MT_FOOT\\MT_FOOT_HM62\\MT_FOOT_HM62", 8);
    writeEffects({0xFB, 0x06000087, 0x06000088, 0x06000089, 0x0600008A, 0x0600008F, 0x060000D1});
    // The names come from the class's own table, so the test writes exactly the textures that the
    // binding will look for.
    const cHmFiles& files = uHm65::kData.mFiles;
    // Each texture gets its own byte value, distinct for up to 16 of them, since 0x10 * 16 wraps
    // to 0 in a u8.
    for (u32 i = 0; i < files.mTextureNum; ++i)
        writeTexture(files.mppTextures[i], u8(0x10 * i));
    auto* unit = place<uHm65>(ZeVector3());
    unit->setControlStatus(uCharacter::ControlPlayer);
    frame(2);
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    // Gives 0 for a missing texture or one without a device object. The loop below rules 0 out, so
    // the later comparisons cannot match merely because both sides are empty.
    const auto viewOf = [](const cResource* texture) {
        const auto* map = zeCast<rTexture>(texture);
        return map && map->getTexture() ? reinterpret_cast<uintptr_t>(map->getTexture()->getView()) : 0;
    };
    for (u32 slot = 0; slot < 8; ++slot)
        ASSERT_NE(viewOf(unit->mpBaseTex[slot]), 0u) << slot;
    ASSERT_GE(unit->getMaterialNum(), 1u);
    // Backs the command memory given to trans. It is declared first and so outlives it.
    std::vector<u8> memory(0x20000, 0);
    cTrans trans;
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    trans.resetScene(2, 0);
    // The kind picks the base texture at draw time: kind 3 must put slot 3 on the sampler, and
    // kind 1 slot 1, without binding the soldier again.
    unit->mKind = 3;
    unit->applyMaterial(&trans, unit->getMaterial(0));
    EXPECT_EQ(trans.getSlot(CvSamplerAlbedoMap), viewOf(unit->mpBaseTex[3])) << "\"hm65-00_BM_D\" on part 0";
    unit->mKind = 1;
    unit->applyMaterial(&trans, unit->getMaterial(0));
    EXPECT_EQ(trans.getSlot(CvSamplerAlbedoMap), viewOf(unit->mpBaseTex[1]));
    // Kind 5 picks none of the eight textures, so the sampler must hold something other than each
    // of them.
    unit->mKind = 5;
    unit->applyMaterial(&trans, unit->getMaterial(0));
    for (u32 slot = 0; slot < 8; ++slot)
        EXPECT_NE(trans.getSlot(CvSamplerAlbedoMap), viewOf(unit->mpBaseTex[slot])) << "the model's own";
}
