/*
 * Checks a hazard object whose variant, read from a user word, decides its hit set, its starting
 * effect and how often its attacks strike anew. It also covers a plain hit volume that refills its
 * life and shows no parts. The hazard's first frame builds the hit nodes, after which the tests
 * read them directly or call the contact handler themselves. An attack can strike again once its
 * node gets a new unique id, so the ids are compared between frames: the jet renews its id each
 * frame, the file's volumes after thirty.
 */
#include "uOm8303.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThinkOm.h"

#include <string>
#include <vector>

class Om8303Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeEffects({uOm8303::kJetEffect, uOm8303::kGlowEffect, 0xC0, uOm8303::kHitEffect});
        // Kept so that the contact test can match the sound by its bank.
        mpHitBank = writeSound(uOm8303::kHitBank, 29);
        writeVolumes(7);  // every variant's set names the file
    }
    void TearDown() override {
        OmPlayer::clearAll();
        OmTestRig::TearDown();
    }
    /// The attack volumes' file: `nodeNum` contact attacks.
    void writeVolumes(u32 nodeNum) {
        rHit hit;
        // The node count is the only thing that varies between files; each node is a contact
        // attack, and its shape is left as the resource creates it.
        hit.resizeNodes(nodeNum);
        for (u32 i = 0; i < nodeNum; ++i)
            static_cast<rHit::Node*>(hit.getNode(i))->mType = cHitTree::Node::TypeContact;
        writeFile("collision\\om\\om8303\\om8303_s122", "hit", saveBytes(hit));
    }
    uOm8303* hazard(u32 variant, const ZeVector3& at = {100.0f, 0.0f, 0.0f}) {
        uOm8303* object = place<uOm8303>(at, true);
        // The variant is written before the first frame, because that frame's set-up chooses the
        // hit set from it.
        object->mUserWork[uOm8303::kVariantWord] = variant;
        frame(1);
        return object;
    }
    std::vector<u32> uniqueIds(const uOm8303& object) const {
        std::vector<u32> ids;
        // A missing node is entered as 0, so an id keeps the index of its node and two lists can
        // be compared place by place.
        for (u32 i = 0; i < object.mHit.getNum(); ++i)
            ids.push_back(object.mHit.getNode(i) ? object.mHit.getNode(i)->mUniqueID : 0u);
        return ids;
    }

    rSoundRequest* mpHitBank = nullptr;
};

TEST_F(Om8303Test, eachVariantBuildsItsHitSetAndStartEffect) {
    struct Case {
        u32 variant;
        s32 nodeType;  // of node 0; TypeNone for no hit set
        s32 shape;
        std::vector<std::string> effects;
    };
    // Variant 5 and 0xFFFFFFFF stand for values outside the known range: they must yield an object
    // that stays on its line but has neither hit set nor effect.
    const Case cases[] = {
        {0, cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere, {}},
        {1, cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule, {effectFile(uOm8303::kJetEffect)}},
        {2, cHitTree::Node::TypeNone, 0, {effectFile(uOm8303::kGlowEffect)}},
        {3, cHitTree::Node::TypeNone, 0, {effectFile(uOm8303::kGlowEffect)}},
        {4, cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere, {}},
        {5, cHitTree::Node::TypeNone, 0, {}},
        {0xFFFFFFFF, cHitTree::Node::TypeNone, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        uOm8303* object = hazard(c.variant);
        ASSERT_TRUE(isOnLine(object));
        EXPECT_EQ(takeEffects(uOm::kEffectLine), c.effects);
        EXPECT_EQ(object->mCharMaterial, 5u);
        EXPECT_EQ(object->mDestructionLevel, 0x17FFFu);
        cHitTree::Node* node = object->mHit.getNode(0);
        if (c.nodeType == cHitTree::Node::TypeNone) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->mType, c.nodeType);
            EXPECT_TRUE(node->mEntry);
            // Variant 4 takes its shapes from the written file, so the shape in its row is not
            // compared.
            if (c.variant != 4) {
                EXPECT_EQ(node->mShape, c.shape);
            }
        }
        sUnit::spInstance->removeUnit(object);
        delete object;
    }
}

TEST_F(Om8303Test, theJetIsACapsuleAboveTheObjectWithItsAttackRecord) {
    uOm8303* object = hazard(uOm8303::VariantJet);
    cHitTree::Node* node = object->mHit.getNode(0);
    ASSERT_NE(node, nullptr);
    ZeVector3 bottom, top;
    node->getShapeEnds(&bottom, &top);
    // The ends lie 40 and 120 above the object. With a radius of 40 the jet reaches from height 0
    // to 160.
    EXPECT_EQ(bottom, ZeVector3(100.0f, 40.0f, 0.0f));
    EXPECT_EQ(top, ZeVector3(100.0f, 120.0f, 0.0f));
    EXPECT_FLOAT_EQ(node->mRadius, 40.0f);
    const cHitParamRecord& p = node->getAtckParam()->mParam;
    EXPECT_EQ(p.Point, 100);
    EXPECT_EQ(p.ShrinkPoint, 3000);
    EXPECT_EQ(p.BlownPoint, 100);
    EXPECT_EQ(p.MutekiTimer, 10);
    EXPECT_EQ(p.Attribute, 0x301u);
    EXPECT_EQ(p.DestructionLevel, 0x1u);
    // Only node 0 counts as the core here, and the jet has its capsule there.
    EXPECT_TRUE(object->isCoreHit(0));
    EXPECT_FALSE(object->isCoreHit(1));
}

TEST_F(Om8303Test, theJetStrikesAgainEveryFrame) {
    uOm8303* object = hazard(uOm8303::VariantJet);
    ASSERT_NE(object->mHit.getNode(0), nullptr);
    const u32 first = object->mHit.getNode(0)->mUniqueID;
    frame(1);
    const u32 second = object->mHit.getNode(0)->mUniqueID;
    // A third id is compared with the second, so a jet that renewed its id just once would fail.
    frame(1);
    EXPECT_NE(first, second);
    EXPECT_NE(second, object->mHit.getNode(0)->mUniqueID);
}

TEST_F(Om8303Test, onlyASoldierThatCanBeHurtGetsTheHitEffectAndSound) {
    uOm8303* object = hazard(uOm8303::VariantJet);
    takeEffects(uOm::kEffectLine);
    takeSounds();
    cHitTree::Node* jet = object->mHit.getNode(0);
    ASSERT_NE(jet, nullptr);
    // The contact point is given by hand, since no hit detection fills it in when the handler is
    // called directly.
    jet->getAtckParam()->mPos = {100.0f, 80.0f, 0.0f};
    struct Case {
        const char* name;
        u8 group;
        f32 muteki;
        bool reacts;
    };
    const Case cases[] = {
        {"soldier", uCharacter::GroupHuman, 0.0f, true},
        {"invincible soldier", uCharacter::GroupHuman, 5.0f, false},
        {"mech", uCharacter::GroupMech, 0.0f, false},
        {"creature", uCharacter::GroupCreature, 0.0f, false},
    };
    // The victim needs to belong to the human group and have no invulnerability time left. With 5
    // frames left the soldier gets neither effect nor sound, and the other two groups get none
    // even at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OmPlayer* victim = OmPlayer::place(0, {100.0f, 0.0f, 0.0f});
        victim->mGroup = c.group;
        victim->mMutekiTimer = c.muteki;
        object->onAttackContact(jet, nullptr, victim);
        // Effects and sounds are both taken before the branch, so nothing is left over for the
        // next case.
        const std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
        const auto sounds = takeSounds();
        if (c.reacts) {
            EXPECT_EQ(effects, std::vector<std::string>{effectFile(uOm8303::kHitEffect)});
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].first, mpHitBank);
            EXPECT_EQ(sounds[0].second, uOm8303::kHitSound);
        } else {
            EXPECT_TRUE(effects.empty());
            EXPECT_TRUE(sounds.empty());
        }
        // Slot 0 is freed for the next victim.
        OmPlayer::clearAll();
    }
}

TEST_F(Om8303Test, theVolumesOfAShortFileReArmEveryThirtyFrames) {
    // Replaces the file of seven volumes from the set-up before the hazard loads it; the hit set
    // then has the file's five nodes.
    writeVolumes(5);
    uOm8303* object = hazard(uOm8303::VariantVolumes);
    ASSERT_EQ(object->mHit.getNum(), 5u);
    EXPECT_TRUE(object->mUCharFlag0 & (1u << 30));
    // The attribute has bit 36 set, so it does not fit in 32 bits and a narrower copy would lose
    // it.
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(object->mHit.getNode(i)->getAtckParam()->mParam.Attribute, 0x1000000133u) << i;
    const std::vector<u32> armed = uniqueIds(*object);
    // The placing already ran one frame, so this makes 29, one short of the thirty. Two more give
    // 31, and by then the ids must have changed.
    frame(28);
    EXPECT_EQ(uniqueIds(*object), armed) << "not yet 30 frames";
    frame(2);
    const std::vector<u32> rearmed = uniqueIds(*object);
    // The nodes are compared one by one, because a check of the whole list would pass with a
    // single new id.
    for (u32 i = 0; i < 5; ++i)
        EXPECT_NE(rearmed[i], armed[i]) << i;
}

TEST_F(Om8303Test, modeFourEndsTheHazard) {
    // Without its brain, which asks for mode 0 every frame.
    uOm8303* object = place<uOm8303>({});
    frame(2);
    object->requestAction(uCharacter::ModeDie, 0);
    // Without a brain nothing replaces the requested mode, so two frames are enough to reach the
    // dying routine.
    frame(2);
    EXPECT_EQ(object->mRno0, uCharacter::RoutineDie) << "it ends";
}

TEST_F(Om8303Test, theHitVolumeKeepsItsLifeAndDrawsNothing) {
    writeModel("model\\om\\om8604\\om8604");
    writeCollision("collision\\om\\om8606\\om8606");
    uOm8606* volume = place<uOm8606>({}, true);
    frame(1);
    ASSERT_TRUE(isOnLine(volume));
    // The parts are checked over the full range of 256 numbers, so none is left switched on
    // whatever the model holds.
    for (u32 part = 0; part < 256; ++part)
        ASSERT_FALSE(volume->isPartsDisp(part)) << part;
    // A life of 30 stands in for damage taken; the next frame must bring it back to 10000.
    volume->mLife = 30.0f;
    frame(1);
    EXPECT_FLOAT_EQ(volume->mLife, 10000.0f);
    EXPECT_EQ(volume->mRno1, 0);
    // The brain is looked up by its id number, so its class must be registered under exactly this
    // value with the shared 86xx brain as its parent.
    const ZeClassInfo* brain = ZeClassInfo::findById(0x1B068606);
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->getParent(), &cThinkOm86xx::sClassRecord);
}
