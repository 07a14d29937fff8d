/*
 * Checks the om8657 family of breakable props without a screen: registration, choice of texture
 * maps, removal when a file is missing, and the break with its thrown pieces and fade. The fixture
 * writes the files the members share, and writeMember adds the model, collision and body layouts
 * of one member, so it has to run before standing places that member. Binding is observed through
 * the slots of a private cTrans, and sounds and effects by draining the rig's lists, which
 * standing empties so that a test sees just its own.
 */
#include "uOm8657.h"
#include "../OmTestRig.h"
#include "cPhysicsKit.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8657Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpBank = writeSound("OM\\OM_8657\\OM_8657", 13);
        constexpr const char* kMaps[3] = {"BM", "NM", "MM"};
        for (u32 v = 1; v <= 3; ++v) {
            for (u32 k = 0; k < 3; ++k) {
                char path[64];
                std::snprintf(path, sizeof(path), "model\\om\\om8657\\om8657_%s-%02u", kMaps[k], v);
                // A different value for each map, such as 40 for look 1's BM, 81 for look 2's NM
                // and 122 for look 3's MM, keeps the nine files distinct.
                writeTexture(path, u8(40 * v + k));
            }
        }
        writeEffects({236, 237});
        mMemory.assign(0x20000, 0);
        mpTrans = std::make_unique<cTrans>();
        mpTrans->setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                  nullptr, nullptr, 0, 0);
        mpTrans->resetScene(2, 0);
    }
    void TearDown() override {
        mpTrans.reset();  // both on the main object's heaps
        // Swapping with an empty vector gives the buffer back at once; clear() would keep its
        // capacity until the fixture itself is destroyed, after the rig's TearDown.
        std::vector<u8>().swap(mMemory);
        OmTestRig::TearDown();
    }
    /// The set of `digits` with `pieceNum` joints, one body layout per piece.
    void writeMember(const char* digits, u32 pieceNum) {
        char path[64];
        // The members' models lie together in the om8657 folder, while each collision file has a
        // folder named after its own digits.
        std::snprintf(path, sizeof(path), "model\\om\\om8657\\om%s", digits);
        writeModel(path, pieceNum, false);
        std::snprintf(path, sizeof(path), "collision\\om\\om%s\\om%s", digits, digits);
        writeCollision(path);
        // Piece 0 gets no layout, as it has no body after the break: nine pieces give om8658_01 to
        // om8658_08.
        for (u32 i = 1; i < pieceNum; ++i) {
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om%s_%02u", digits, i);
            writeBoxLayout(path, {10.0f, 10.0f, 10.0f}, 2.0f);
        }
    }
    template <class T>
    T* standing(u32 look = 0) {
        T* prop = place<T>(kAt);
        // Set before the first frame, so the prop already starts with its look.
        prop->mUserWork[1] = look;
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        takeEffects();
        return prop;
    }
    /// The views bound to the albedo, normal and mask samplers by the prop's first material.
    std::vector<uintptr_t> boundMaps(uOm8657& prop) {
        // A reset before each reading keeps the bindings of an earlier call out of the slots read
        // below.
        mpTrans->resetScene(2, 0);
        prop.applyMaterial(mpTrans.get(), prop.getMaterial(0));
        return {mpTrans->getSlot(CvSamplerAlbedoMap), mpTrans->getSlot(CvSamplerNormalMap),
                mpTrans->getSlot(CvSamplerMaskMap)};
    }
    static uintptr_t viewOf(const rTexture* texture) {
        return reinterpret_cast<uintptr_t>(texture->getTexture()->getView());
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
    std::vector<u8> mMemory;
    std::unique_ptr<cTrans> mpTrans;
};

TEST_F(Om8657Test, everyClassIsRegisteredWithItsBrainAndTheTablesByClassId) {
    const struct {
        u32 mId;
        u32 mPieceNum;
        u32 mEffect;
    } cases[] = {
        {0x06865700, 19, 236}, {0x06865800, 9, 237},  {0x06865900, 8, 238},
        {0x06865A00, 18, 239}, {0x06865B00, 11, 240}, {0x06860C00, 0, 236},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        EXPECT_EQ(uOm8657::pieceNum(c.mId), c.mPieceNum);
        EXPECT_EQ(uOm8657::deathEffect(c.mId), c.mEffect);
        // The last id is there for the tables' fallback, no pieces and effect 236; its class and
        // brain are not looked up.
        if (c.mPieceNum == 0)
            continue;
        const ZeClassInfo* member = ZeClassInfo::findById(c.mId);
        ASSERT_NE(member, nullptr);
        // A brain's id is the prop's id without its low byte under the group 0x1B: 0x06865800 >> 8
        // is 0x00068658, which gives 0x1B068658.
        EXPECT_NE(ZeClassInfo::findById(0x1B000000 | (c.mId >> 8)), nullptr) << "its brain";
    }
    EXPECT_STREQ(ZeClassInfo::findById(0x1B068657)->getName(), "cThinkOm8657");
}

TEST_F(Om8657Test, userWordOneToThreeBindsThatLooksMapsAndOtherValuesKeepTheModelsOwn) {
    writeMember("8658", 9);
    uOm8658* own = standing<uOm8658>(0);
    EXPECT_EQ(own->mDmgHmEfc, 0u);
    EXPECT_EQ(own->mDmgRgEfc, 0u);
    EXPECT_TRUE(own->mNetFlag);
    EXPECT_EQ(own->mLifeMax, 500.0f);
    const std::vector<uintptr_t> modelOwn = boundMaps(*own);
    // The word is changed on a standing prop, since the look is read again at each applyMaterial.
    // The values from 4 up come after look 3, so they also show that a prop can go back from a
    // look to the model's own maps.
    for (const u32 look : {1u, 2u, 3u, 4u, 5u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(look);
        own->mUserWork[1] = look;
        const std::vector<uintptr_t> bound = boundMaps(*own);
        if (look > 3) {
            EXPECT_EQ(bound, modelOwn);
            continue;
        }
        // The map arrays are indexed by the look itself, so entries 1 to 3 are the ones compared
        // here.
        EXPECT_EQ(bound, (std::vector<uintptr_t>{viewOf(own->mpDamageBaseMap[look]),
                                                 viewOf(own->mpDamageNormalMap[look]),
                                                 viewOf(own->mpDamageMaskMap[look])}));
        // Without this, the comparison above would also pass if the look's base map were the same
        // view as the model's own.
        EXPECT_NE(bound[0], modelOwn[0]);
    }
}

TEST_F(Om8657Test, aMissingTextureOrLayoutRemovesTheObject) {
    const std::string layout =
        std::string("tool/Havok/LinkCollision/om8659_07.") + rHavokLinkCollisionLayout::kForm.mpExtension;
    // One file is missing per pass. The layout removed in the first pass is written again by
    // writeMember in the second, so there the mask map alone is absent.
    for (const std::string& missing : {layout, std::string("model/om/om8657/om8657_MM-03.tex")}) {
        SCOPED_TRACE(missing);
        writeMember("8659", 8);
        // Asserting the removal catches a mistyped path, which would otherwise leave every file in
        // place.
        ASSERT_TRUE(std::filesystem::remove(mFolder.path() / ("nativePC/" + missing)));
        uOm8659* prop = place<uOm8659>(kAt);
        // The object may be deleted by now; isOnLine is given the pointer, and nothing here reads
        // through it.
        frame(3);
        EXPECT_FALSE(isOnLine(prop));
        writeTexture("model\\om\\om8657\\om8657_MM-03", 1);
    }
}

TEST_F(Om8657Test, theBreakThrowsEachPieceFromTheHitAndOnlyOddPiecesListen) {
    writeMember("8658", 9);
    const struct {
        const char* mpName;
        bool mIsHit;
        u32 mLevel;
        f32 mStrength;
    } cases[] = {
        {"no hit record", false, 0x2460, 5.0f},
        {"neither group", true, 0x1, 5.0f},
        {"middle group", true, 0x10, 7.0f},
        {"strong group", true, 0x40, 9.0f},
    };
    // Speed of piece 5 in the first case, the yardstick for the rest, so the case without a record
    // has to stay first in the table.
    f32 plain = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8658* prop = standing<uOm8658>();
        cHit::DmgInfo* hit = prop->mHit.mpDmgInfo;
        // With Flag 0 the record must be ignored although its level holds strong bits; the first
        // case would otherwise be faster than the second.
        hit->Flag = c.mIsHit ? 1 : 0;
        hit->DmgPos = prop->getPos() - ZeVector3(100.0f, 0.0f, 0.0f);
        hit->AtckDestructionLevel = c.mLevel;
        const u32 before = bodyNum();
        prop->requestAction(4, 0);
        // The prop is updated directly, because frame() would also step the physics before the
        // bodies and velocities are read.
        prop->update();
        // Nine pieces minus piece 0, which is hidden and gets no body.
        EXPECT_EQ(bodyNum() - before, 8u);
        EXPECT_EQ(prop->mpPieceBody[0], nullptr);
        EXPECT_FALSE(prop->isPartsDisp(0));
        EXPECT_TRUE(prop->isPartsDisp(8));
        EXPECT_TRUE(prop->mObjAdj.mSleep);
        EXPECT_TRUE(prop->mScrAdj.mSleep);
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(237)});
        for (u32 d = 1; d < 9; ++d) {
            ASSERT_NE(prop->mpPieceBody[d], nullptr) << d;
            EXPECT_EQ(prop->mpPieceBody[d]->getCollisionListeners().size(), d & 1 ? 1u : 0u) << d;
        }
        // Piece 5 lies along +x of the centre: from the object's position it flies along +x, from the hit
        // at -100 also along +x.
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, prop->mpPieceBody[5]);
        EXPECT_GT(velocity.x, 0.0f);
        // A strength of 5 must match the push without a record. The other two are 7 / 5 = 1.4 and
        // 9 / 5 = 1.8 times as strong, so a bound of 1.2 leaves room for both.
        if (!c.mIsHit)
            plain = length(velocity);
        else if (c.mStrength == 5.0f)
            EXPECT_NEAR(length(velocity), plain, plain * 1e-3f) << "as without a record";
        else
            EXPECT_GT(length(velocity), plain * 1.2f);
        prop->kill();
        frame(2);
    }
}

TEST_F(Om8657Test, theBreakLastsTwoHundredFramesScaledByTheGameSpeedAndTheJointsFollowTheBodies) {
    writeMember("8658", 9);
    for (const f32 speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        mpMain->mIsUseTurbo = false;
        mpMain->setDelta(speed);
        uOm8658* prop = standing<uOm8658>();
        prop->requestAction(4, 0);
        // The timer of 200 loses the game speed per frame: 200 frames at speed 1, 400 at 0.5. The
        // fade point scales likewise, to frame 180 or 360.
        const u32 frames = u32(200.0f / speed);
        const u32 fadeAt = u32(180.0f / speed);  // 20 of the timer left
        frame(fadeAt - 1);
        EXPECT_EQ(prop->mOmTransparency, 1.0f) << "no fade before the last 20";
        // The handler poses the joint from the body as it stands before the physics step of the frame.
        ZeVector3 bodyAt;
        ZeQuaternion turn;
        // Read before the frame, because the joint is expected where the body was then, not where
        // the physics moves it afterwards.
        sHavok::spInstance->getBodyTransform(bodyAt, turn, prop->mpPieceBody[3]);
        frame(1);
        EXPECT_LT(length(prop->getJoint(3)->mWorldMat.translation() - bodyAt), 1e-2f);
        EXPECT_EQ(prop->mOmTransparency, 1.0f);
        // The timer drops below 20 here, to 19 at full speed or 19.5 at half, and the fade begins.
        frame(1);
        EXPECT_LT(prop->mOmTransparency, 1.0f);
        // Ends one frame short of the limit: 179 + 1 + 1 + 18 = 199 at full speed, 359 + 1 + 1 +
        // 38 = 399 at half.
        frame(frames - fadeAt - 2);
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
        frame(1);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled) << frames << " frames";
        // The speed is put back before the clean-up frames, so that removal does not depend on the
        // speed under test.
        mpMain->setDelta(1.0f);
        mpMain->mIsUseTurbo = true;
        frame(3);
        EXPECT_FALSE(isOnLine(prop));
    }
}
