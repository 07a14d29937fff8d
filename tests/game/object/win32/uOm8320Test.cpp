/*
 * Checks a chime that glows and plays a sound every 30 frames while the listener is less than 2200
 * away. Its countdown runs only while the listener is in range, so the tests move the listener and
 * record the frames on which a sound was taken. The chime moves itself to a line of its own, which
 * the fixture empties before the rig is torn down.
 */
#include "uOm8320.h"
#include "../OmTestRig.h"

#include <vector>

class Om8320Test : public OmTestRig {
protected:
    void TearDown() override {
        takeEffects(uOm::kEffectLine);  // before their owner goes
        // Each pass removes the unit it was given, so getTop() moves on until the line is empty
        // and returns null.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm8320::kLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        OmTestRig::TearDown();
    }
    /// A chime placed and started with the listener out of range.
    uOm8320* standing() {
        writeModel("model\\om\\om8320\\om8320");
        mpBank = writeSound("OM\\OM_8320\\OM_8320", 13);
        writeSound("MT\\MT_GLASS\\MT_GLASS", 1);
        writeEffects({0x05000188, 0x05000189, 0x0500018A});
        // Moved away before the chime exists; otherwise the frames below would already play it and
        // start its countdown.
        listenAt({0.0f, 100000.0f, 0.0f});
        uOm8320* chime = place<uOm8320>(kAt);
        frame(2);
        EXPECT_EQ(chime->mRno0, uCharacter::RoutineUpdate);
        takeSounds();
        return chime;
    }
    static void listenAt(const ZeVector3& position) {
        ZeMatrix matrix = ZeMatrix::identity();
        // Row 3 holds the translation, and the rotation stays identity.
        matrix.setRow(3, position, 1.0f);
        sVelderSound::spInstance->getSoundN()->setListenerMatrix(0, matrix);
    }
    /// The frames among the next `count` on which the chime played.
    std::vector<u32> chimeFrames(u32 count) {
        std::vector<u32> frames;
        // Sounds are drained after each single frame, so a play is credited to its own frame.
        // Numbering starts at 0, so 0 means the first frame stepped.
        for (u32 f = 0; f < count; ++f) {
            frame(1);
            const auto plays = takeSounds();
            if (!plays.empty()) {
                EXPECT_EQ(plays, (decltype(plays){{mpBank, uOm8320::kChimeSound}}));
                frames.push_back(f);
            }
        }
        return frames;
    }

    static inline const ZeVector3 kAt{100.0f, 300.0f, -50.0f};
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8320Test, itMovesToLineTenGlowsAndTakesTheGlassRecordWithoutABrain) {
    const ZeClassInfo* record = ZeClassInfo::findById(0x06832000);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->getName(), "uOm8320");
    EXPECT_EQ(record->getParent(), ZeClassInfo::findByName("uOm83XX"));
    EXPECT_EQ(ZeClassInfo::findById(0x1B068320), nullptr);

    uOm8320* chime = standing();
    EXPECT_EQ(chime->getMoveLine(), uOm8320::kLine);
    EXPECT_FALSE(isOnLine(chime));
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(0x05000188)});
    EXPECT_EQ(chime->mLifeMax, 160.0f);
    EXPECT_EQ(chime->mCharMaterial, 6u);
    EXPECT_EQ(chime->mGITK, 0x06832000u);
    EXPECT_EQ(chime->mRno1, 0) << "always mode 0";
}

TEST_F(Om8320Test, theListenerWithinRangeHearsAChimeAtOnceThenEveryThirtyFrames) {
    // The timer starts at 0, is stepped and gets 30 added when it is used up. Frame 0 leaves 0 - 1
    // + 30 = 29, which runs out on frame 29, and from there the period is a full 30: 59, 89. The
    // limit is a distance in all three axes, and 2200 itself is outside.
    const struct {
        const char* mpName;
        ZeVector3 mOffset;
        std::vector<u32> mFrames;
    } cases[] = {
        {"at 2199 along x", {2199.0f, 0.0f, 0.0f}, {0, 29, 59, 89}},
        {"at 2199 diagonally", ZeVector3(1.0f, 1.0f, 1.0f) * (2199.0f / 1.7320508f), {0, 29, 59, 89}},
        {"at exactly 2200", {0.0f, 0.0f, 2200.0f}, {}},
        {"at 2200 in height", {0.0f, -2200.0f, 0.0f}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8320* chime = standing();
        listenAt(kAt + c.mOffset);
        EXPECT_EQ(chimeFrames(100), c.mFrames);
        takeEffects(uOm::kEffectLine);
        // Deleted before the next case, whose recorded plays must come from its own chime alone.
        sUnit::spInstance->removeUnit(chime);
        delete chime;
    }
}

TEST_F(Om8320Test, leavingTheRangeHoldsTheCountdownUntilTheListenerComesBack) {
    uOm8320* chime = standing();
    listenAt(kAt);
    EXPECT_EQ(chimeFrames(11), std::vector<u32>{0});
    const f32 left = chime->mFTimer0;
    // Eleven frames in range, the first of them chiming: 30 - 11 = 19.
    EXPECT_EQ(left, 19.0f);
    listenAt(kAt + ZeVector3(5000.0f, 0.0f, 0.0f));
    EXPECT_EQ(chimeFrames(200), std::vector<u32>{});
    EXPECT_EQ(chime->mFTimer0, left);
    listenAt(kAt);
    // The 19 left run out on the nineteenth frame, index 18. The next chime would be at 48, beyond
    // the 40 watched.
    EXPECT_EQ(chimeFrames(40), (std::vector<u32>{18})) << "the rest of the countdown, not at once";
}

TEST_F(Om8320Test, aLargeGameSpeedStepKeepsThePeriodByAddingThirtyToWhatIsLeft) {
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(7.0f);
    standing();
    listenAt(kAt);
    // 30 frames of 7 are seven periods of 30: the first chime and seven more.
    EXPECT_EQ(chimeFrames(30), (std::vector<u32>{0, 4, 8, 12, 17, 21, 25, 29}));
    mpMain->mIsUseTurbo = true;
    mpMain->setDelta(1.0f);
}
