// The adhesion marker on the shared device: the attachment rows by the parent's exact unit code, the
// pulses while the adhesion lasts, the flattening fade, and the marker without a parent that stays.
#include "uShellModelAC.h"
#include "OmTestRig.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr u32 kShotLine = uShellModelAC::kLine;
constexpr const char* kParentModel = "model\\test\\marked";

/// A marked character of a given unit code, with loose joints 0-14 10 apart along x.
class Marked : public uCharacter {
public:
    // Group and id become the top two bytes of the unit code: group 2 and id 4 give 0x02040000,
    // the number the marker picks its row by.
    Marked(u8 group, u8 id) {
        mGroup = group;
        mId = id;
        setState(cUnit::StateAlive);
    }
};

// Writes an 11-joint marker model, a 15-joint parent model and the sound before each test; the
// joint numbers in the cases reach 10 and 14, the last of each. Tests own their parents, while
// markers stay on the shot line until it is cleared.
class ShellModelACTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\shac\\shac", 11, false);
        writeModel(kParentModel, 15, false);
        mpSe = writeSound("SH\\SH_AC13\\SH_AC13", 3);
    }
    void TearDown() override {
        takeEffects(kShotLine);
        mpSe = nullptr;
        OmTestRig::TearDown();
    }
    std::unique_ptr<Marked> parent(u8 group, u8 id, bool isStuck = true) {
        auto unit = std::make_unique<Marked>(group, id);
        EXPECT_TRUE(unit->loadModel(kParentModel));
        unit->setPos(ZeVector3(100, 0, 0));
        // The parent is not put on a unit line, so frame() does not refresh its joints. The
        // matrices are built here, local before world, or jointPos() would read stale positions.
        unit->updateLocalMatrix();
        unit->updateWorldMatrix();
        // Pulses last while this bit is set; without it the marker starts with the adhesion
        // already over.
        if (isStuck)
            unit->mUCharFlag0 |= uCharacter::Flag0Adhesion;
        return unit;
    }
    static uShellModelAC* marker() {
        for (cUnit* u = sUnit::spInstance->getLine(kShotLine).getTop(); u; u = u->getNext()) {
            if (auto* m = zeCast<uShellModelAC>(u))
                return m;
        }
        return nullptr;
    }
    // Drains the sound log through takeSounds(), so the count covers the time since the last drain
    // and a second call in the same frame gives 0.
    u32 pulses() const {
        u32 count = 0;
        for (const auto& [request, number] : takeSounds())
            count += request == mpSe && number == uShellModelAC::kPulseSe;
        return count;
    }
    static ZeVector3 jointPos(const uModel& model, u32 no) {
        ZeVector3 at;
        model.getJointWorldPos(at, no);
        return at;
    }

    rSoundRequest* mpSe = nullptr;
};

TEST_F(ShellModelACTest, theParentsExactUnitCodePicksThePartAndTheJointsThatFollowIt) {
    const struct {
        const char* mName;
        u8 mGroup, mId;
        u32 mPart;
        std::vector<std::pair<u32, u32>> mPairs;
    } cases[] = {{"uHm00", 1, 0, 0, {{2, 8}, {3, 2}, {4, 5}}},
                 {"uRg01", 2, 1, 3, {{9, 5}, {10, 14}}},
                 {"uRg04", 2, 4, 1, {{5, 4}, {6, 9}}},
                 {"a class without a row", 2, 5, 1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto unit = parent(c.mGroup, c.mId);
        ASSERT_TRUE(uShellModelAC::create(unit.get()));
        uShellModelAC* shell = marker();
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->mControlStatus, 0);
        EXPECT_EQ(shell->mOyaUnitCode, u32(c.mGroup) << 24 | u32(c.mId) << 16);
        frame(2);
        for (u32 part = 0; part < 4; ++part)
            EXPECT_EQ(shell->isPartsDisp(part), part == c.mPart) << part;
        for (const auto& [own, other] : c.mPairs)
            EXPECT_EQ(jointPos(*shell, own), jointPos(*unit, other)) << own;
        // With no pairs the loop above checks nothing, so the first pair of uHm00 is used to show
        // that joint 2 stays off the parent's joint 8.
        if (c.mPairs.empty()) {
            EXPECT_NE(jointPos(*shell, 2), jointPos(*unit, 8)) << "nothing follows";
        }
        // marker() returns the first marker on the line, so this one has to go before the next
        // case creates its own.
        takeEffects(kShotLine);
    }
}

TEST_F(ShellModelACTest, theFirstPulsePlaysInTheThirdUpdateAndTheNextFiftyFramesLater) {
    auto unit = parent(1, 0);
    ASSERT_TRUE(uShellModelAC::create(unit.get()));
    uShellModelAC* shell = marker();
    std::vector<u32> at;
    for (u32 n = 1; n <= 110; ++n) {
        frame();
        // pulses() empties the log each frame, so n is the exact frame of the play. 110 frames
        // take in the third pulse at 104 and stop short of 154.
        if (pulses())
            at.push_back(n);
        if (n == 4) {
            EXPECT_FLOAT_EQ(shell->getJoint(2)->mScale.x, 1.5f) << "joint 2 swells";
        }
    }
    // The first frame binds and initialises; updates follow from the second.
    EXPECT_EQ(at, (std::vector<u32>{4, 54, 104}));
    EXPECT_EQ(shell->mRno2, uShellModelAC::ActPulse);
}

TEST_F(ShellModelACTest, anAdhesionAlreadyOverStillPlaysTheFirstPulseThenTheFadeFlattensFadesAndEnds) {
    auto unit = parent(1, 0, false);
    ASSERT_TRUE(uShellModelAC::create(unit.get()));
    uShellModelAC* shell = marker();
    frame(3);
    takeSounds();
    frame();
    EXPECT_EQ(pulses(), 1u) << "the first pulse";
    EXPECT_EQ(shell->mRno2, uShellModelAC::ActFade) << "the same frame";
    EXPECT_FLOAT_EQ(shell->getJoint(2)->mScale.x, 1.0f);
    // The fade plays the same sound number as a pulse, so pulses() counts it too, one frame after
    // the first pulse.
    frame();
    EXPECT_EQ(pulses(), 1u) << "the fade's sound";
    std::vector<f32> heights;
    for (u32 n = 0; n < 3; ++n) {
        frame();
        heights.push_back(shell->getScale().y);
    }
    // Less 0.1, the heights are 1, 0.3025 and 0.3025 squared (0.09150625): each frame keeps 0.3025
    // of what is left above a floor of 0.1.
    EXPECT_NEAR(heights[0], 1.1f, 1e-5f);
    EXPECT_NEAR(heights[1], 0.4025f, 1e-5f);
    EXPECT_NEAR(heights[2], 0.19150625f, 1e-5f);
    frame(28);
    std::vector<f32> fade;
    u32 frames = 0;
    // The cap of 80 keeps a marker that never ends from hanging the test; the routine check at the
    // end then fails.
    while (shell->mRno0 == uCharacter::RoutineUpdate && frames < 80) {
        frame();
        ++frames;
        fade.push_back(shell->mFadeTimer);
    }
    ASSERT_GE(fade.size(), 50u);
    for (u32 n = 2; n + 1 < fade.size() && fade[n + 1] > 0.0f; ++n)
        EXPECT_NEAR(fade[n] - fade[n + 1], 1.0f, 1e-4f) << "1/50 of the transparency a frame";
    EXPECT_NEAR(frames, 52u, 2u);
    EXPECT_NE(shell->mRno0, uCharacter::RoutineUpdate);
}

TEST_F(ShellModelACTest, aParentThatDiesMidAdhesionLeavesAMarkerThatNeitherPulsesNorFadesNorEnds) {
    auto unit = parent(1, 0);
    ASSERT_TRUE(uShellModelAC::create(unit.get()));
    uShellModelAC* shell = marker();
    frame(10);
    ASSERT_EQ(shell->mRno2, uShellModelAC::ActPulse);
    unit->setState(cUnit::StateKillRequested);
    frame();
    EXPECT_EQ(shell->mpOyaChar, nullptr) << "dropped";
    const ZeVector3 at = shell->getPos();
    // Drops the pulse of frame 4, so the count after 200 frames, which is four pulse intervals,
    // covers just the time since the parent went.
    takeSounds();
    frame(200);
    EXPECT_EQ(pulses(), 0u);
    EXPECT_EQ(shell->mRno0, uCharacter::RoutineUpdate) << "it stays";
    EXPECT_EQ(shell->mRno2, uShellModelAC::ActPulse);
    EXPECT_EQ(shell->getPos(), at);
    EXPECT_FLOAT_EQ(shell->getScale().y, 1.0f) << "no fade";
}

TEST_F(ShellModelACTest, aMarkerMadeByClassNameNeverRunsAnActionNorEnds) {
    const ZeClassInfo* record = ZeClassInfo::findByName("uShellModelAC");
    ASSERT_NE(record, nullptr);
    auto* shell = static_cast<uShellModelAC*>(record->create());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->mpOyaChar, nullptr);
    // The line takes the raw pointer and TearDown() clears it. This path gives the marker no
    // parent, so 60 frames, past the pulse times 4 and 54, must leave it waiting.
    ASSERT_TRUE(sUnit::spInstance->addUnit(kShotLine, shell));
    takeSounds();
    frame(60);
    EXPECT_EQ(shell->mRno0, uCharacter::RoutineUpdate);
    EXPECT_EQ(shell->mRno2, uShellModelAC::ActWait);
    EXPECT_EQ(shell->mRno3, 0);
    EXPECT_EQ(pulses(), 0u);
    EXPECT_FALSE(uShellModelAC::create(nullptr));
}

}  // namespace
