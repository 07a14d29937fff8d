/*
 * Checks two related props that show damage in stages as life drops, then explode and release
 * their energy. A striker lands real hits for the stages and the thrown pieces, while a death
 * without a hit is made by setting life and flag by hand. A cTrans on a private command buffer
 * lets a test read which texture a material binds. That buffer, the striker and the global spawn
 * log are released or cleared before the rig itself.
 */
#include "uOm8602.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cMaterial.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sHavok.h"
#include "sShaderNames.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8602Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpBank = writeSound("OM\\om_8613\\om_8613", 15);
        writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
        writeEffects({uOm8602::kBlastEffect, 199, 200});
        for (const char* digits : {"8602", "8613"}) {
            const std::string d = digits;
            writeModel("model\\om\\om" + d + "\\om" + d, 16, false);
            writeCollision("collision\\om\\om" + d + "\\om" + d, 2);
            // The two textures get different sizes or contents, 10 and 20, and separate views, so
            // the bound one can be told from the other.
            writeTexture("model\\om\\om" + d + "\\om" + d + "_BM-00", 10);
            writeTexture("model\\om\\om" + d + "\\om" + d + "_BM-02", 20);
        }
        writePieces("tool\\Havok\\LinkCollision\\om8602_%02u", 15);
        writePieces("tool\\Havok\\LinkCollision\\om8613_%02u", 16);
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
        // cTrans writes its commands into this block of 131072 bytes, so the vector must neither
        // grow nor go while mpTrans exists.
        mMemory.assign(0x20000, 0);
        mpTrans = std::make_unique<cTrans>();
        mpTrans->setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                  nullptr, nullptr, 0, 0);
    }
    void TearDown() override {
        // cTrans goes before the memory it points into. The swap with an empty vector then gives
        // that memory back, which clear() would not do.
        mpTrans.reset();
        std::vector<u8>().swap(mMemory);
        mpStriker.reset();
        uOm::clearSpawnLog();
        OmTestRig::TearDown();
    }
    template <class T = uOm8602>
    T* prop(u32 preDamage = 0, u32 look = 0) {
        T* p = spawnFromRecord<T>({0.0f, 100.0f, 0.0f});
        EXPECT_NE(p, nullptr);
        // The words are set before the first frame, in time for the prop's setup to use them.
        p->mUserWork[1] = look;
        p->mUserWork[3] = preDamage;
        // Drained before the frames, not after, so a test can still see what the prop raises while
        // it sets itself up.
        takeSounds();
        takeEffects(uOm::kEffectLine);
        frame(3);
        return p;
    }
    void strike(uOm8602& p, s32 damage) {
        cHitTree::Node* node = p.mHit.getNode(0);
        // A failed ASSERT_ leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = damage;
        record.mParam.DestructionLevel = 0x1;
        mpAttack->setAtckVec({1.0f, 0.0f, 0.0f});
        // Zeroed before each strike, so the hit does not depend on time left over from an earlier
        // one.
        p.mMutekiTimer = 0.0f;
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, p));
    }
    uintptr_t boundAlbedo(uOm8602& p) {
        // The scene is reset first, so the slot read below reflects this applyMaterial call.
        mpTrans->resetScene(2, 0);
        p.applyMaterial(mpTrans.get(), p.getMaterial(0));
        return mpTrans->getSlot(CvSamplerAlbedoMap);
    }
    static uintptr_t viewOf(const rTexture* texture) {
        // Cast to an integer because getSlot() returns the bound view in that form.
        return reinterpret_cast<uintptr_t>(texture->getTexture()->getView());
    }
    static u32 bodies(const uOm8602& p) {
        return u32(std::count_if(std::begin(p.mpPieceBody), std::end(p.mpPieceBody),
                                 [](const cPhysicsBody* b) { return b != nullptr; }));
    }
    static const uShellEffectA3* blast() { return firstOf<uShellEffectA3>(17); }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
    std::vector<u8> mMemory;
    std::unique_ptr<cTrans> mpTrans;
};

TEST_F(Om8602Test, aHalfLifePlacementShowsTheFirstStageSilently) {
    // 50 is a percentage of life: 400 * 0.5 = 200. That is below seven tenths, 280, but above four
    // tenths, 160, so only the first stage shows.
    uOm8602* p = prop(50);
    EXPECT_FLOAT_EQ(p->mLife, 200.0f);
    EXPECT_FLOAT_EQ(p->mLifeMax, 400.0f);
    EXPECT_FALSE(p->isPartsDisp(2)) << "the first stage";
    EXPECT_TRUE(p->isPartsDisp(0)) << "not yet the second";
    EXPECT_TRUE(p->isPartsDisp(14));
    EXPECT_FALSE(p->isPartsDisp(15));
    // prop() does not drain after its frames, so an empty list means that the stage was set up
    // without its sound and effects.
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeEffects(uOm::kEffectLine).empty());
    EXPECT_EQ(p->mQuakeTimer, 0.0f);
}

TEST_F(Om8602Test, thePropStandsOnTheGroundFoundFromFiftyAboveToFiftyBelowIt) {
    // With the prop at 100 the search runs from 150 down to 50. Tops at 70 and 130 lie inside it;
    // 40 does not, so the prop keeps its height and reports material -1.
    const struct {
        f32 mTop;  // of a fixed plate 10 thick; the prop is placed at 100
        f32 mY;
        s32 mMaterial;
    } kCases[] = {
        {70.0f, 70.0f, 7},    // below it, in reach
        {130.0f, 130.0f, 7},  // sunk into the ground: raised onto its top
        {40.0f, 100.0f, -1},  // out of reach
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mTop);
        // Sizes are half extents: a top of 70 puts the centre at 65 and the underside at 60. The
        // plate has to exist before the prop, which looks for its ground in its first frames.
        cPhysicsBody* plate =
            sHavok::spInstance->createBoxBody(0x10000 | 7, {500.0f, 5.0f, 500.0f}, 0.0f,
                                              {0.0f, c.mTop - 5.0f, 0.0f}, 2, 0.0f, 0.0f, 0.5f, 0.0f);
        ASSERT_NE(plate, nullptr);
        uOm8602* p = prop();
        EXPECT_EQ(p->mGroundMaterial, c.mMaterial);
        EXPECT_NEAR(p->getPos().y, c.mY, 0.5f);
        p->kill();
        frame(2);
        sHavok::spInstance->removeBody(&plate);
    }
}

TEST_F(Om8602Test, oneHitFromAboveSevenTenthsToBelowFourTenthsPlaysBothStagesInOneFrame) {
    uOm8602* p = prop();
    // 400 - 260 = 140, which passes both 280 and 160 at once. Both stages must play, the first one
    // first, and neither may be skipped.
    strike(*p, 260);
    frame(2);
    EXPECT_FLOAT_EQ(p->mLife, 140.0f);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}, {mpBank, 13}}));
    const std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), effectFile(199)), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), effectFile(200)), 1);
    EXPECT_FALSE(p->isPartsDisp(0));
    EXPECT_TRUE(p->isPartsDisp(1));
    EXPECT_TRUE(p->isPartsDisp(23));
    EXPECT_GT(p->mQuakeTimer, 0.0f);
}

TEST_F(Om8602Test, aDestroyWithoutARecordExplodesAndDropsTheEnergyOnceFortyFramesLater) {
    uOm8602* p = prop();
    uOm::clearSpawnLog();
    // Life and flag are set without a strike, so there is no damage record to give a direction,
    // and no piece bodies are expected.
    p->mLife = 0.0f;
    p->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    frame(3);
    ASSERT_EQ(p->mRno1, 4);
    EXPECT_EQ(bodies(*p), 0u);
    EXPECT_FALSE(p->isPartsDisp(0));
    EXPECT_TRUE(p->isPartsDisp(8));
    EXPECT_FALSE(p->isPartsDisp(15)) << "parts 15-23 stay hidden";
    const uShellEffectA3* b = blast();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRow()->mParam.ShrinkPoint, 4000);
    EXPECT_EQ(b->getRow()->mParam.BlownPoint, 1300);
    EXPECT_EQ(b->getRow()->mMoveTimer, 7.0f);
    EXPECT_EQ(b->getRow()->mSpeed, 50.0f);
    u32 frames = 0;
    // The limit of 100 ends the loop if the energy is never dropped, and the check on the count
    // then fails.
    while (uOm::getSpawnLogNum() == 0 && frames < 100) {
        frame(1);
        ++frames;
    }
    // Some of the forty frames have already passed within the frame(3) above, which leaves about
    // 38.
    EXPECT_NEAR(f32(frames), 38.0f, 2.0f) << "at 180 → 140";
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 50u);
    EXPECT_EQ(p->mEnergy, 0.0f);
    frame(20);
    EXPECT_EQ(uOm::getSpawnLogNum(), 1u) << "once";
}

TEST_F(Om8602Test, aKillingHitThrowsThePiecesAwayFromIt) {
    uOm8602* p = prop();
    // Taken with the prop already standing, so the difference counts only the bodies the break
    // adds.
    const u32 worldBodies = bodyNum();
    // 1000 exceeds the full life of 400, so this one hit kills.
    strike(*p, 1000);
    frame(3);
    ASSERT_EQ(p->mRno1, 4);
    EXPECT_EQ(bodies(*p), 7u) << "joints 1-5, 12 and 13";
    EXPECT_NE(p->mpPieceBody[12], nullptr);
    EXPECT_EQ(bodyNum() - worldBodies, 7u);
    p->kill();
    frame(3);
    // Back to the count from before the break: the prop's end has to free all seven piece bodies.
    EXPECT_EQ(bodyNum(), worldBodies);
}

TEST_F(Om8602Test, aPieceOnAJointNumberPastTheJointCountIsDrawnWhereItsBodyIs) {
    // Eight joints numbered 0-5, 12 and 13: the piece joints 12 and 13 sit at places 6 and 7.
    const u8 numbers[] = {0, 1, 2, 3, 4, 5, 12, 13};
    ModelDesc d;
    // Separates a joint's number from its place: the map sends 12 to 6 and 13 to 7. Using 13 as a
    // place would run past the eight joints.
    for (u32 i = 0; i < 8; ++i) {
        const ZeVector3 offset(10.0f * f32(i), 0.0f, 0.0f);
        d.mJoints.push_back(modelJoint(numbers[i], 0xFF, 0xFF, offset, 1.0f, 1.0f));
        ZeMatrix local = ZeMatrix::identity();
        local.setRow(3, offset, 1.0f);
        d.mLocal.push_back(local);
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[numbers[i]] = u8(i);
    }
    addPaletteAndPrimitive(d, 0x1234ABCD);
    // Replaces the 16-joint model from SetUp and must come before prop(), which loads it.
    writeFile("model\\om\\om8602\\om8602", "mod", buildModel(d));
    uOm8602* p = prop();
    const ZeVector3 rest = p->getJoint(13)->mWorldMat.translation();
    strike(*p, 1000);
    frame(10);
    ASSERT_EQ(p->mRno1, 4);
    // The drawn pose trails its body by the same step for every piece: joint 3 lies within the count.
    ZeVector3 lag[2];
    const u32 joints[2] = {3, 13};
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_NE(p->mpPieceBody[joints[i]], nullptr);
        ZeVector3 body;
        ZeQuaternion rotation;
        sHavok::spInstance->getBodyTransform(body, rotation, p->mpPieceBody[joints[i]]);
        lag[i] = p->getJoint(joints[i])->mWorldMat.translation() - body;
    }
    EXPECT_GT(length(p->getJoint(13)->mWorldMat.translation() - rest), 100.0f) << "it has left its rest pose";
    // The lag common to both joints cancels in the difference, so the step between physics and
    // drawing needs no number of its own.
    EXPECT_LT(length(lag[1] - lag[0]), 0.5f);
}

TEST_F(Om8602Test, theDamageTextureFollowsTheLookWordInEachMembersOrder) {
    // The two members take the look word in opposite order: 1 selects BM-00 on the first and BM-02
    // on the second. Other values, such as 0 or 9 on the first, select the remaining texture.
    const struct {
        bool mIsSecond;
        u32 mLook;
        const char* mpName;
    } kCases[] = {
        {false, 1, "model\\om\\om8602\\om8602_BM-00"}, {false, 0, "model\\om\\om8602\\om8602_BM-02"},
        {false, 9, "model\\om\\om8602\\om8602_BM-02"}, {true, 1, "model\\om\\om8613\\om8613_BM-02"},
        {true, 0, "model\\om\\om8613\\om8613_BM-00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mIsSecond << " " << c.mLook);
        // The cast gives both branches of the conditional one pointer type.
        uOm8602* p = c.mIsSecond ? static_cast<uOm8602*>(prop<uOm8613>(0, c.mLook)) : prop(0, c.mLook);
        const rTexture* expected = nullptr;
        // Searched by path, not by index, so the check does not rest on the order of the array;
        // empty entries are skipped.
        for (const rTexture* t : p->mpDamageTexture) {
            if (t && std::string(t->getPath()) == c.mpName)
                expected = t;
        }
        ASSERT_NE(expected, nullptr);
        cMaterial* material = p->getMaterial(0);
        ASSERT_NE(material, nullptr);
        // The type is changed on the model's own material, so it is kept here and put back before
        // the prop goes.
        const u32 type = material->getType();
        material->setType(cMaterial::TypeOpaque);
        EXPECT_NE(boundAlbedo(*p), viewOf(expected)) << "an opaque-only material keeps its own map";
        material->setType(cMaterial::TypeAlphaTest);
        EXPECT_EQ(boundAlbedo(*p), viewOf(expected));
        material->setType(type);
        p->kill();
        frame(2);
    }
}
