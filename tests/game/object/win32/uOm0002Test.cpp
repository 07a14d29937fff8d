/*
 * Drives a uOm0002 billboard through the mech it is linked to: a test sets the mech's
 * mIsBarrierReq, steps frames, and reads back the billboard's shown parts, scale, draw flag and
 * sounds. The fixture writes the model and both sound banks first; billboard() then builds the
 * linked pair and runs one frame, so each test starts from an idle, set-up billboard. The fixture
 * owns the mech through mpMech, while the billboard is placed through the rig.
 */
#include "uOm0002.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "uRg41.h"
#include "uRg42.h"

#include <memory>

class Om0002Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om0002\\om0002");
        mpBank42 = writeSound("RG\\RG42\\RG_4200", 115);
        mpBank41 = writeSound("RG\\RG41\\RG_4100", 99);
    }
    void TearDown() override {
        OmPlayer::clearAll();
        mpMech.reset();
        OmTestRig::TearDown();
    }
    /// A billboard linked to a mech of `id` standing at `at`, past its set-up frame.
    template <class Mech>
    uOm0002* billboard(u8 id, const ZeVector3& at) {
        auto* mech = new Mech;
        mech->mGroup = uCharacter::GroupMech;
        mech->mId = id;
        mech->setPos(at);
        mech->setState(cUnit::StateAlive);
        mpMech.reset(mech);
        auto* b = place<uOm0002>({});
        // The link is made before the first frame, so the set-up frame already runs with a mech to
        // follow.
        b->mpMech = mech;
        frame(1);
        // Drops whatever the set-up frame played, so a later takeSounds() lists just what a
        // request caused.
        takeSounds();
        return b;
    }
    static std::vector<s32> shownParts(const uOm0002& b) {
        std::vector<s32> shown;
        for (u32 p = 0; p < uOm0002::kPartNum; ++p) {
            if (b.isPartsDisp(p))
                shown.push_back(s32(p));
        }
        return shown;
    }

    std::unique_ptr<uCharacter> mpMech;
    const rSoundRequest* mpBank42 = nullptr;
    const rSoundRequest* mpBank41 = nullptr;
};

TEST_F(Om0002Test, aRequestPlaysBothSoundsAndShowsTheNinePartsInTurnWhileGrowingThenHides) {
    uOm0002* b = billboard<uRg42>(0x42, {100.0f, 20.0f, 300.0f});
    auto* mech = static_cast<uRg42*>(mpMech.get());
    mech->mIsBarrierReq = 1;
    frame(1);
    EXPECT_EQ(mech->mIsBarrierReq, 0) << "the request is taken";
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpBank42, 113}, {mpBank42, 114}}));
    EXPECT_FLOAT_EQ(b->getScale().x, 1.5f);
    EXPECT_TRUE(b->isTrans());
    EXPECT_TRUE(shownParts(*b).empty());
    // The parts run downwards: k = 0 shows part 8 at scale 1.5375, and k = 8 shows part 0 at
    // 1.8375. The frame that took the request showed no part and did not grow.
    for (s32 k = 0; k < 9; ++k) {
        frame(1);
        EXPECT_EQ(shownParts(*b), std::vector<s32>{8 - k}) << "frame " << k;
        EXPECT_NEAR(b->getScale().y, 1.5f + 0.0375f * f32(k + 1), 1e-5f) << "frame " << k;
        EXPECT_TRUE(b->isTrans());
    }
    frame(1);
    EXPECT_FALSE(b->mIsDisp);
    EXPECT_FALSE(b->isTrans());
    EXPECT_TRUE(shownParts(*b).empty());
    EXPECT_EQ(b->getPos(), mech->getPos()) << "it stands at the mech";
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Om0002Test, aRequestDuringASequenceRestartsItAndModel41GrowsFromItsOwnScaleWithItsOwnSounds) {
    uOm0002* b = billboard<uRg41>(0x41, {});
    auto* mech = static_cast<uRg41*>(mpMech.get());
    mech->mIsBarrierReq = 1;
    frame(4);
    // Of the four frames, the first takes the request at scale 0.6 and three grow it, giving
    // 0.6375; parts 8, 7 and 6 have had their turn.
    EXPECT_NEAR(b->getScale().x, 0.6f + 3.0f * 0.0125f, 1e-5f);
    EXPECT_EQ(shownParts(*b), std::vector<s32>{6});
    takeSounds();
    mech->mIsBarrierReq = 1;
    frame(1);
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpBank41, 97}, {mpBank41, 98}}));
    EXPECT_FLOAT_EQ(b->getScale().x, 0.6f);
    frame(1);
    EXPECT_EQ(shownParts(*b), std::vector<s32>{8});
}

TEST_F(Om0002Test, aLinkedUnitOfAnotherIdNeverDisplays) {
    // The mech's class is one that works elsewhere, so the id 0x43 alone decides that the request
    // is ignored.
    uOm0002* b = billboard<uRg42>(0x43, {});
    auto* mech = static_cast<uRg42*>(mpMech.get());
    mech->mIsBarrierReq = 1;
    frame(3);
    EXPECT_EQ(mech->mIsBarrierReq, 1) << "nobody reads it";
    EXPECT_FALSE(b->mIsDisp);
    EXPECT_FALSE(b->isTrans());
    EXPECT_TRUE(shownParts(*b).empty());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Om0002Test, itFacesTheLocalCharacterAndEndsOnceItsMechIsGone) {
    uOm0002* b = billboard<uRg42>(0x42, {1000.0f, 0.0f, 0.0f});
    // Without a local character it faces the default forward axis, whatever its own turn.
    b->setAngle(ZeVector3(0.0f, 1.0f, 0.0f));
    frame(1);
    EXPECT_NEAR(b->getOwnWorldMatrix().row(2).x, 1.0f, 1e-4f);
    EXPECT_NEAR(b->getOwnWorldMatrix().row(1).y, 1.0f, 1e-4f);

    // The player shares the billboard's x and height and stands 2000 further along z, so the
    // direction to face is (0, 0, 1).
    OmPlayer::place(0, {1000.0f, 0.0f, 2000.0f});
    frame(1);
    const ZeVector3 forward = normalize(b->getOwnWorldMatrix().row(2));
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    EXPECT_NEAR(b->getOwnWorldMatrix().row(1).y, 1.0f, 1e-4f) << "up stays up";
    EXPECT_EQ(b->getOwnWorldMatrix().translation(), b->getPos());

    // Only the state changes here; mpMech still owns the mech, so the billboard can read it while
    // it lets go of the link.
    mpMech->setState(cUnit::StateDying);
    frame(2);
    EXPECT_EQ(b->mpMech, nullptr);
    EXPECT_EQ(b->mRno0, uCharacter::RoutineDie) << "it ends";
}
