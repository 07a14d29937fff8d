/*
 * Tests uOm860e, the wooden uOm8639 and the two cans uOm864d and uOm864e: their hit reactions,
 * bodies, bursts, sounds and effects. The fixture writes the files of all four, and standing()
 * returns a prop that is set up with its sounds already taken. Most steps call update() directly,
 * so frames can be counted exactly and no physics step alters a velocity before it is read.
 * Mission event flags on the global main object wake props by number, and the online setting
 * decides whether bodies are made and how a can ends. Since these outlive a prop, the tests and
 * the tear-down reset them.
 */
#include "uOm860e.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cThink.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uShellEffectA3.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;
constexpr u32 kOm860eShotLine = 17;

}  // namespace

class Om860eTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Loose pieces 10 apart along x and 5 apart upward from joint 0.
        std::vector<u8> parents(14, 0xFF);
        std::vector<ZeVector3> offsets;
        // Joint j stands at (10 j, 5 j, 0), so each piece has its own direction from joint 0 and
        // its flight can be computed from its index.
        for (u32 j = 0; j < 14; ++j)
            offsets.push_back(ZeVector3(10.0f * f32(j), 5.0f * f32(j), 0.0f));
        writeJointModel("model\\om\\om860e\\om860e", parents, offsets);
        writeCollision("collision\\om\\om860e\\om860e");
        char path[64];
        for (u32 v = 1; v <= 5; ++v) {
            std::snprintf(path, sizeof(path), "model\\om\\om860e\\om860e_BM-%02u", v);
            // Each variant is filled with its own value, 10 to 50, which keeps the five maps
            // distinct.
            writeTexture(path, u8(10 * v));
        }
        writeBoxLayout("tool\\Havok\\LinkCollision\\om860e", {10.0f, 10.0f, 10.0f}, 2.0f);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        mpBank = writeSound("OM\\om_860e\\om_860e", 14);
        mpWeapon = writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 13);
        // Splinters 10 apart along x, alternately 20 above and below the object.
        parents.assign(43, 0xFF);
        offsets.clear();
        // Odd splinters lie 20 above and even ones 20 below: joint 1 is at (10, 20, 0), joint 2 at
        // (20, -20, 0). The two signs show whether speeds are measured from the hit or from the
        // object.
        for (u32 j = 0; j < 43; ++j)
            offsets.push_back(ZeVector3(10.0f * f32(j), j % 2 ? 20.0f : -20.0f, 0.0f));
        writeJointModel("model\\om\\om8639\\om8639", parents, offsets);
        writeCollision("collision\\om\\om8639\\om8639");
        mpWoodBank = writeSound("OM\\om_8639\\om_8639", 14);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8639", {10.0f, 10.0f, 10.0f}, 2.0f);
        writeSound("MT\\MT_WOOD\\MT_WOOD", 1);
        for (const char* digits : {"864d", "864e"}) {
            const std::string d = digits;
            writeModel("model\\om\\om" + d + "\\om" + d);
            // Hit node 1 is the kicked can's contact attack.
            rObjAdj adjust;
            // Both files get two nodes, so that index 1 exists for the attack in the hit file and
            // has its counterpart in the adjustment file.
            adjust.resizeNodes(2);
            writeFile("collision\\om\\om" + d + "\\om" + d, "oba", saveBytes(adjust));
            rHit hit;
            hit.resizeNodes(2);
            static_cast<rHit::Node*>(hit.getNode(uOm864d::kAttackNode))->mType = cHitTree::Node::TypeContact;
            writeFile("collision\\om\\om" + d + "\\om" + d, "hit", saveBytes(hit));
            writeBoxLayout("tool\\Havok\\LinkCollision\\om" + d + "_1", {10.0f, 10.0f, 10.0f}, 2.0f);
        }
        writeSound("MT\\MT_HAVOK_OILCAN\\MT_HAVOK_OILCAN", 1);
        writeEffects({208, 209, 214, 0x040000B7});
        // One buffer is handed over in two roles of setCommandMemory. The context keeps working in
        // it, so mMemory must neither be resized nor freed while mpTrans exists.
        mMemory.assign(0x20000, 0);
        mpTrans = std::make_unique<cTrans>();
        mpTrans->setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                  nullptr, nullptr, 0, 0);
    }
    void TearDown() override {
        takeEffects(kOm860eShotLine);
        // The flags belong to the main object, not to the fixture, and a bit left up would wake
        // the props of the next test.
        for (u32& word : mpMain->mMissionEventFlag)
            word = 0;
        mpTrans.reset();  // both on the main object's heaps
        // Swapping with an empty vector gives the storage back at once, where clear() would keep
        // the capacity. It has to happen after mpTrans is gone and before the base tear-down.
        std::vector<u8>().swap(mMemory);
        OmTestRig::TearDown();
    }
    template <class T>
    T* standing(const ZeVector3& at = kAt) {
        // The prop is placed first and changed afterwards, so the two frames of set-up already see
        // mKind 0. Sounds from these frames, or left from earlier steps, are dropped here.
        T* prop = place<T>(at);
        prop->mKind = 0;  // as an object-set record places it
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        return prop;
    }
    /// A hit reaction of `prop` by a flagged hit of power `power` and `level` along +x.
    static void hit(uOm* prop, s32 power = 100, u32 level = 0) {
        // Fills the damage record by hand instead of colliding anything. mRno2 goes back to 0 so
        // that a repeated hit starts its reaction from the first step, and the single update()
        // performs that step.
        cHit::DmgInfo* record = prop->mHit.mpDmgInfo;
        record->Flag = 1;
        record->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
        record->DmgPos = prop->getPos();
        record->DmgPoint = power;
        record->AtckDestructionLevel = level;
        prop->mRno2 = 0;
        prop->requestAction(3, 0);
        prop->update();
    }
    static ZeVector3 speedOf(cPhysicsBody* body) {
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, body);
        return velocity;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
    rSoundRequest* mpWeapon = nullptr;
    rSoundRequest* mpWoodBank = nullptr;
    std::vector<u8> mMemory;
    std::unique_ptr<cTrans> mpTrans;
};

TEST_F(Om860eTest, theVariantWordChoosesTheAlbedoMapAndOutOfRangeWordsKeepTheModelsOwn) {
    uOm860e* prop = standing<uOm860e>();
    // Resetting the scene before each apply makes every reading of the slot start from the same
    // state. The first reading, with the word untouched, gives the model's own map to compare
    // against.
    mpTrans->resetScene(2, 0);
    prop->applyMaterial(mpTrans.get(), prop->getMaterial(0));
    const uintptr_t own = mpTrans->getSlot(CvSamplerAlbedoMap);
    ASSERT_NE(own, 0u);
    const struct {
        u32 mWord;
        s32 mVariant;  // -1: the model's own map
    } cases[] = {{1, 0}, {3, 2}, {5, 4}, {0, -1}, {6, -1}, {0xFFFFFFFF, -1}};
    // The word counts from 1 and the array from 0: word 3 takes mpAlbedoVariant[2]. Words 0, 6 and
    // 0xFFFFFFFF lie outside 1 to 5 and have to leave the model's own map in the slot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWord);
        prop->mUserWork[1] = c.mWord;
        mpTrans->resetScene(2, 0);
        prop->applyMaterial(mpTrans.get(), prop->getMaterial(0));
        const uintptr_t expected =
            c.mVariant < 0
                ? own
                : reinterpret_cast<uintptr_t>(prop->mpAlbedoVariant[c.mVariant]->getTexture()->getView());
        EXPECT_EQ(mpTrans->getSlot(CvSamplerAlbedoMap), expected);
    }
}

TEST_F(Om860eTest, hitsWakeAndPushTheBodyAndOnlyTheFirstDents) {
    uOm860e* prop = standing<uOm860e>();
    EXPECT_EQ(prop->mpHavokBody, nullptr) << "no body before a hit";
    EXPECT_TRUE(prop->isPartsDisp(0));
    EXPECT_FALSE(prop->isPartsDisp(1));
    hit(prop, 100);
    ASSERT_NE(prop->mpHavokBody, nullptr);
    EXPECT_EQ(prop->mpHavokBody->getCollisionListeners().size(), 1u);
    // The hit points along +x, so a positive x speed shows the push goes the way of the hit.
    const f32 pushed = speedOf(prop->mpHavokBody).x;
    EXPECT_GT(pushed, 0.0f);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    EXPECT_FALSE(prop->isPartsDisp(0));
    EXPECT_TRUE(prop->isPartsDisp(1));
    EXPECT_EQ(prop->mQuakeSize, ZeVector3(5.0f, 0.0f, 5.0f));
    // A second update ends the first reaction, so the next hit is a new one and not a continuation
    // of it.
    prop->update();
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction);
    hit(prop, 100);
    EXPECT_TRUE(takeSounds().empty()) << "the second hit shakes without the dent sound";
    EXPECT_EQ(prop->mLife, prop->mLifeMax) << "attacks never take life";
}

TEST_F(Om860eTest, noBodyOnlineOrWithAKindButHitsStillShakeAndDent) {
    uOm860e* kinded = standing<uOm860e>();
    kinded->mKind = 2;
    hit(kinded);
    EXPECT_EQ(kinded->mpHavokBody, nullptr);
    EXPECT_TRUE(kinded->isPartsDisp(1));
    // Only the event flags build its body.
    kinded->update();
    kinded->requestAction(0, 0);
    // The user word names bit 6 of flag word 4, counted from the highest bit: 0x80000000 >> 6 is
    // 0x02000000. A prop with a kind gets no body from a hit, but it does get one from this bit.
    kinded->mUserWork[2] = 6;
    mpMain->mMissionEventFlag[4] = 0x80000000u >> 6;
    frame(1);
    EXPECT_NE(kinded->mpHavokBody, nullptr);

    setOnline(true);
    uOm860e* online = standing<uOm860e>(kAt + ZeVector3(300.0f, 0.0f, 0.0f));
    // The bit raised above is still up, so the missing body below shows that online neither the
    // event flag nor the hit makes one.
    online->mUserWork[2] = 6;
    frame(2);
    hit(online);
    EXPECT_EQ(online->mpHavokBody, nullptr);
    EXPECT_EQ(online->mQuakeSize, ZeVector3(5.0f, 0.0f, 5.0f));
    EXPECT_TRUE(online->isPartsDisp(1));
    // One dent sound is expected although two props were dented, because standing() took the first
    // prop's sound when it placed the second.
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    setOnline(false);
}

TEST_F(Om860eTest, aHitOnTheLinkingPropWakesEveryPropItNamesOnTheNextFrame) {
    uOm860e* linking = standing<uOm860e>();
    // Word 9 is the number a prop raises when hit and word 8 the number it listens to, both as
    // bits of flag word 10. Number 3 is the bit 0x10000000; the prop listening to 4 has to stay
    // without a body.
    linking->mUserWork[9] = 3;
    uOm860e* named[2] = {standing<uOm860e>(kAt + ZeVector3(300.0f, 0.0f, 0.0f)),
                         standing<uOm860e>(kAt + ZeVector3(-300.0f, 0.0f, 0.0f))};
    uOm860e* other = standing<uOm860e>(kAt + ZeVector3(0.0f, 0.0f, 300.0f));
    for (uOm860e* prop : named)
        prop->mUserWork[8] = 3;
    other->mUserWork[8] = 4;
    // A frame without the flag comes first, to show that having a number in word 8 is not enough
    // to make a body.
    frame(1);
    EXPECT_EQ(named[0]->mpHavokBody, nullptr);
    hit(linking);
    EXPECT_EQ(mpMain->mMissionEventFlag[10], 0x80000000u >> 3);
    frame(1);
    for (uOm860e* prop : named)
        EXPECT_NE(prop->mpHavokBody, nullptr);
    EXPECT_EQ(other->mpHavokBody, nullptr);
}

TEST_F(Om860eTest, theBurstThrowsThePiecesThatSlowUnderTurboAndEndsAfter30Frames) {
    uOm860e* prop = standing<uOm860e>();
    hit(prop);
    // Ends the hit reaction first; its sound is taken away so that the burst's own sound is the
    // only one in the list below.
    prop->update();
    takeSounds();
    prop->requestAction(4, 0);
    prop->update();
    EXPECT_EQ(prop->mpHavokBody, nullptr);
    EXPECT_EQ(takeSounds(), (Plays{{mpWeapon, 12}}));
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(214)});
    EXPECT_FALSE(prop->isPartsDisp(0));
    EXPECT_FALSE(prop->isPartsDisp(1));
    EXPECT_TRUE(prop->isPartsDisp(2));
    EXPECT_TRUE(prop->isPartsDisp(26));
    EXPECT_TRUE(prop->mHit.mSleep);
    std::vector<uShellEffectA3*> blasts;
    // The blast is a unit on the shot line, not an effect, so the line is walked and filtered by
    // class to count it and read its radius and power.
    for (cUnit* u = sUnit::spInstance->getLine(kOm860eShotLine).getTop(); u; u = u->getNext()) {
        if (auto* blast = zeCast<uShellEffectA3>(u))
            blasts.push_back(blast);
    }
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(length(blasts[0]->getPos() - (kAt + ZeVector3(0.0f, 50.0f, 0.0f))), 0.01f);
    EXPECT_EQ(blasts[0]->getRadius(), 300.0f);
    EXPECT_EQ(blasts[0]->getRow()->mParam.Point, 700);

    // Joint j flies from 10 j along x and 0.3 of its 5 j rise.
    ASSERT_TRUE(mpMain->mIsUseTurbo);
    // Joint 4 sits at (40, 20, 0), so it starts with the velocity (40, 6, 0), 6 being 0.3 of 20.
    // Each update moves the joint by the current velocity and then changes it: x is multiplied by
    // 0.95 and y loses 1.9, giving (38, 4.1, 0) and (36.1, 2.2, 0).
    const u32 j = 4;
    ZeVector3 at = prop->getJoint(j)->mWorldMat.translation();
    for (u32 step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const ZeVector3 expected(40.0f * std::pow(0.95f, f32(step)), 6.0f - 1.9f * f32(step), 0.0f);
        EXPECT_LT(length(prop->mPieceVel[j] - expected), 1e-3f);
        prop->update();
        at += expected;
        EXPECT_LT(length(prop->getJoint(j)->mWorldMat.translation() - at), 1e-2f);
    }
    // With the three steps above, this makes 29 updates since the burst began. The prop is still
    // undecided there, and the 30th update sets the death flag and hides it.
    for (u32 step = 3; step < 29; ++step)
        prop->update();
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_EQ(prop->mOmTransparency, 1.0f) << "no fade";
    prop->update();
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_FALSE(prop->isTrans());
}

TEST_F(Om860eTest, splintersFlyFromTheHitOrTheObjectAndFadeOverTheirLast19Frames) {
    const struct {
        const char* mpName;
        bool mIsRecord;
    } cases[] = {{"from the hit 20 below", true}, {"from the object", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8639* prop = standing<uOm8639>();
        // Part 43 is the intact mesh, behind the 43 splinters numbered 0 to 42.
        EXPECT_TRUE(prop->isPartsDisp(43));
        EXPECT_FALSE(prop->isPartsDisp(0));
        cHit::DmgInfo* record = prop->mHit.mpDmgInfo;
        record->Flag = c.mIsRecord;
        // The position is written in both cases, but with Flag at 0 it has to be ignored and the
        // object's own position used.
        record->DmgPos = prop->getPos() - ZeVector3(0.0f, 20.0f, 0.0f);
        prop->requestAction(4, 0);
        prop->update();
        EXPECT_FALSE(prop->isPartsDisp(43));
        EXPECT_TRUE(prop->isPartsDisp(0));
        EXPECT_EQ(takeSounds(), (Plays{{mpWoodBank, 13}}));
        // Measuring from 20 below adds 20 to every height. Joint 1 then has 40 and gets 0.2 of it,
        // 8, while joint 2 has 0 and flies level; from the object they get 4 and -4.
        const f32 rise = c.mIsRecord ? 20.0f : 0.0f;
        for (u32 j : {1u, 2u, 41u}) {
            const f32 y = (j % 2 ? 20.0f : -20.0f) + rise;
            EXPECT_LT(length(prop->mPieceVel[j] - ZeVector3(1.0f * f32(j), 0.2f * y, 0.0f)), 1e-3f) << j;
        }
        for (u32 step = 0; step < 29; ++step)
            prop->update();
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
        // Of these 29 updates the first 10 leave the prop opaque and the other 19 each multiply by
        // 0.9, which comes to about 0.135.
        EXPECT_NEAR(prop->mOmTransparency, std::pow(0.9f, 19.0f), 1e-4f);
        prop->update();
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled);
        prop->kill();
        frame(2);
    }
}

TEST_F(Om860eTest, theWoodenPropsBodyWakesOnlyOfflineAndWordOneGivesWayAtTheFirstHit) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        setOnline(online);
        uOm8639* prop = standing<uOm8639>();
        prop->mUserWork[8] = 5;
        frame(1);
        EXPECT_EQ(prop->mpHavokBody, nullptr);
        // Word 8 was set to 5 beforehand, so this raises the bit the prop listens to, 0x04000000.
        // Online it must stay without a body.
        mpMain->mMissionEventFlag[10] = 0x80000000u >> 5;
        frame(1);
        EXPECT_EQ(prop->mpHavokBody != nullptr, !online);
        prop->requestAction(3, 0);
        prop->update();
        EXPECT_EQ(prop->mQuakeSize, ZeVector3(2.0f, 0.0f, 2.0f));
        // Cleared before the next round, whose prop listens to the same bit and is expected to
        // stand a frame without a body.
        mpMain->mMissionEventFlag[10] = 0;
        prop->kill();
        frame(2);
    }
    setOnline(false);
    // Placed without standing(), because the word has to be there before the first frame: the
    // set-up turns it into a life of 0 while the maximum stays 100.
    uOm8639* weak = place<uOm8639>(kAt);
    weak->mUserWork[1] = 1;
    frame(2);
    EXPECT_EQ(weak->mLife, 0.0f);
    EXPECT_EQ(weak->mLifeMax, 100.0f);
}

TEST_F(Om860eTest, kicksPushTheCansByTheirOwnFactorsArmTheirAttackAndRefillTheLife) {
    // Kicks one can and returns its speed along x. The parameter is auto because the two can
    // classes both go through here. The can is killed before returning, so that the next one
    // stands alone at the same place.
    const auto kick = [&](auto* can, u32 level) {
        hit(can, 100, level);
        EXPECT_EQ(can->mLife, 30000.0f);
        can->update();
        EXPECT_EQ(can->mLife, 30000.0f) << "every call of the kick";
        const cHitTree::Node* attack = can->mHit.getNode(uOm864d::kAttackNode);
        EXPECT_TRUE(attack->mEntry);
        EXPECT_EQ(attack->getAtckParam()->mParam.DestructionLevel, 0x800u);
        // No frame has run since the hit, so this is the speed the kick gave, before any physics
        // step.
        const f32 speed = speedOf(can->mpHavokBody).x;
        can->kill();
        frame(2);
        return speed;
    };
    const f32 dWeak = kick(standing<uOm864d>(), 0);
    // Guards the divisions below. Speeds are compared as ratios to the weakest kick, so power and
    // mass cancel out and the factors remain: 1.8 / 0.4 is 4.5, 1.2 / 0.4 is 3, 6 / 0.4 is 15 and
    // 1 / 0.4 is 2.5.
    ASSERT_GT(dWeak, 0.0f);
    EXPECT_NEAR(kick(standing<uOm864d>(), 0x2000) / dWeak, 1.8f / 0.4f, 1e-3f);
    EXPECT_NEAR(kick(standing<uOm864d>(), 0x10) / dWeak, 1.2f / 0.4f, 1e-3f);
    EXPECT_NEAR(kick(standing<uOm864e>(), 0x2000) / dWeak, 6.0f / 0.4f, 1e-3f);
    EXPECT_NEAR(kick(standing<uOm864e>(), 0) / dWeak, 1.0f / 0.4f, 1e-3f);
}

TEST_F(Om860eTest, anExplodedCanEndsOfflineAndReturnsIntactOnlineWithTheLifeItDiedWith) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        setOnline(online);
        uOm864e* can = standing<uOm864e>();
        hit(can);
        can->update();
        EXPECT_FALSE(can->isPartsDisp(0)) << "dented";
        // An odd value, different from the 30000 a kick refills to, so that the check after the
        // return can tell the life it died with from a full one.
        can->mLife = 123.0f;
        can->requestAction(4, 0);
        can->update();
        EXPECT_EQ(takeSounds(), (Plays{{mpWeapon, 12}}));
        EXPECT_EQ(can->mFTimer0, 30.0f);
        EXPECT_FALSE(can->isPartsDisp(1));
        // The 30 updates use up the timer, and the can is hidden in both rounds. Offline its death
        // is handled there; online it moves to step 2 and waits.
        for (u32 step = 0; step < 30; ++step)
            can->update();
        EXPECT_FALSE(can->isTrans());
        EXPECT_EQ((can->mStatus & uCharacter::StatusDeathHandled) != 0, !online);
        if (online) {
            EXPECT_EQ(can->mRno2, 2);
            // 749 updates pass with the can hidden and the 750th brings it back: undented, back in
            // its update routine and with its hit shapes awake again.
            for (u32 step = 0; step < 749; ++step)
                can->update();
            EXPECT_FALSE(can->isTrans());
            can->update();
            EXPECT_TRUE(can->isTrans());
            EXPECT_TRUE(can->isPartsDisp(0));
            EXPECT_EQ(can->mRno0, uCharacter::RoutineUpdate);
            EXPECT_EQ(can->mLife, 123.0f);
            EXPECT_FALSE(can->mHit.mSleep);
            EXPECT_FALSE(can->mStatus & uCharacter::StatusDeathAction);
        }
        can->kill();
        frame(2);
        // Takes this round's leftovers off the shot line before the other round explodes a can of
        // its own.
        takeEffects(kOm860eShotLine);
    }
    setOnline(false);
}

TEST_F(Om860eTest, contactsShowTheImpactEffectAfterFiveStepsAndSoundAfterElevenAtSpeed) {
    uOm860e* prop = standing<uOm860e>();
    // Empties both effect lists, so that the counts below start from nothing.
    takeEffects();
    takeEffects(uOm::kEffectLine);
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mContactKind = 2;
    contact.mMassA = 1.0f;
    contact.mMassB = 1.0f;
    const struct {
        const char* mpName;
        s32 mSteps;
        f32 mSpeed;
        bool mIsBurst;
        bool mIsEffect;
        bool mIsSound;
    } cases[] = {
        {"four steps", 4, 500.0f, false, false, false},
        {"five steps", 5, 500.0f, false, true, false},
        {"eleven steps", 11, 500.0f, false, true, true},
        {"eleven steps, slow", 11, 150.0f, false, true, false},
        {"19 frames of the burst left", 11, 500.0f, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The record is passed to the handler directly, so steps and speed are exact. Four steps
        // since the last report give nothing, five give the effect, and eleven give the sound too,
        // but at speed 500 and not at 150.
        contact.mStepsSinceReport = c.mSteps;
        contact.mLinearVelocityA = ZeVector3(0.0f, -c.mSpeed, 0.0f);
        // In the normal mode the timer is 0 and effects still appear, so for this prop the timer
        // counts only in the die mode, where 19 frames left silence both.
        prop->mRno1 = c.mIsBurst ? uCharacter::ModeDie : 0;
        prop->mFTimer0 = c.mIsBurst ? 19.0f : 0.0f;
        prop->onPhysicsContact(&contact, 0);
        EXPECT_EQ(takeEffects(uOm::kEffectLine).size(), c.mIsEffect ? 1u : 0u) << "on the effect line";
        EXPECT_EQ(takeSounds(), c.mIsSound ? (Plays{{mpBank, 13}}) : Plays{});
    }
    prop->mRno1 = 0;

    // The cans show impact effects only while 20 or more frames of their burst remain.
    uOm864d* can = standing<uOm864d>(kAt + ZeVector3(300.0f, 0.0f, 0.0f));
    contact.mStepsSinceReport = 5;
    for (const f32 left : {19.0f, 20.0f}) {
        SCOPED_TRACE(left);
        // The can is not in its die mode here, so the timer alone decides: 19 shows nothing and
        // 20, the limit itself, shows the effect.
        can->mFTimer0 = left;
        can->onPhysicsContact(&contact, 0);
        EXPECT_EQ(takeEffects(uOm::kEffectLine).size(), left >= 20.0f ? 1u : 0u);
        takeSounds();
    }
}
