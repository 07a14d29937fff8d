/*
 * Spawns sets of six ice pieces, hands them start matrices and checks which parts are driven,
 * where they start and how long they last. The set type given to setup picks a run of parts. Each
 * driven part takes the next start matrix plus a fixed offset, then gets a physics body that its
 * joint follows. The set lies for 120 frames, fades for 30 and takes its bodies with it.
 */
#include "uOmKamaIceBreak.h"
#include "../Om40Rig.h"
#include "cThinkOm40xx.h"

class uOmKamaIceBreakTest : public Om40Rig {
protected:
    void SetUp() override {
        Om40Rig::SetUp();
        writeShardModels(uOmKamaIceBreak::kPieceNum);
        writePieces("tool\\Havok\\LinkCollision\\om4016_%u", uOmKamaIceBreak::kPieceNum);
    }
    // A joint count below the piece number gives a model that lacks joints for the last parts.
    void writeShardModels(u32 joints) {
        writeModel("model\\om\\om4016\\om4016", joints, false);
        writeModel("model\\om\\om4021\\om4021", joints, false);
    }
    /// Start matrix i: the identity turned a quarter about y, 100 × i along x, 300 up.
    static ZeMatrix startMatrix(u32 i) {
        ZeMatrix m = ZeMatrix::identity();
        m.setRow(0, ZeVector3(0.0f, 0.0f, -2.0f), 0.0f);  // normalised by the set-up
        m.setRow(2, ZeVector3(1.0f, 0.0f, 0.0f), 0.0f);
        // The spacing of 100 along x makes a part that took the wrong matrix miss its expected
        // place by at least 100.
        m.setRow(3, ZeVector3(100.0f * f32(i), 600.0f, 0.0f), 1.0f);
        return m;
    }
    template <class T>
    T* spawnShards(u32 type) {
        T* shards = spawnFromRecord<T>(mpSource->getPos());
        if (!shards)
            return nullptr;
        ZeMatrix matrices[uOmKamaIceBreak::kPieceNum];
        for (u32 i = 0; i < uOmKamaIceBreak::kPieceNum; ++i)
            matrices[i] = startMatrix(i);
        // setup comes before the first frame, and the number of driven parts can be read as soon
        // as it returns.
        shards->setup(type, ZeVector3(1.0f, 1.0f, 1.0f), ZeVector3(0.0f, 0.0f, 1.0f), matrices);
        return shards;
    }
    static u32 bodyCount(const uOmKamaIceBreak& shards) {
        u32 n = 0;
        for (const cPhysicsBody* body : shards.mpPieceBody)
            n += body != nullptr;
        return n;
    }
};

TEST_F(uOmKamaIceBreakTest,
       eachSetTypeDrivesItsPartsFromTheStartMatricesAndTheObjectIsDeadFromItsFirstFrame) {
    struct Case {
        u32 mType;
        u32 mFirst;
        u32 mCount;
    };
    // Type 1 drives all six parts, 2 the first three and 3 the last three. Types 0 and 7 drive
    // none, yet such a set must live and end like the others.
    const Case cases[] = {{1, 0, 6}, {2, 0, 3}, {3, 3, 3}, {0, 0, 0}, {7, 0, 0}};
    // Each part's offset from its piece matrix along the matrix's rows.
    const ZeVector3 offsets[uOmKamaIceBreak::kPieceNum] = {
        {0.1354f, -164.3323f, 19.6131f}, {0.6067f, -6.617f, 39.0342f},    {0.6581f, -203.699f, 38.4536f},
        {0.2881f, -154.6244f, 16.8748f}, {-0.2597f, -120.7663f, 45.603f}, {-0.1801f, -378.9619f, 25.497f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mType);
        // Taken before the spawn, so that the last check of the case can tell whether bodies were
        // left behind.
        const u32 stage = bodyNum();
        uOm4016* shards = spawnShards<uOm4016>(c.mType);
        ASSERT_NE(shards, nullptr);
        EXPECT_EQ(shards->mCtrlNum, c.mCount);
        frame();
        EXPECT_TRUE(shards->mStatus & uCharacter::StatusDead) << "not a target";
        for (u32 part = 0; part < uOmKamaIceBreak::kPieceNum; ++part) {
            SCOPED_TRACE(part);
            const bool isDriven = part >= c.mFirst && part < c.mFirst + c.mCount;
            EXPECT_EQ(shards->mIsJointCtrl[part], isDriven);
            if (!isDriven)
                continue;
            // Matrices are counted from the first driven part, not by part number: with type 3,
            // part 3 takes matrix 0.
            const ZeMatrix m = startMatrix(part - c.mFirst);
            const ZeVector3 o = offsets[part];
            // Row 0 has length 2 and must be normalised, or the x offset would count double. For
            // type 3, part 3 ends at (16.8748, 445.3756, -0.2881): its z offset runs along x and
            // its x offset along negative z.
            const ZeVector3 expected =
                m.translation() + normalize(m.row(0)) * o.x + m.row(1) * o.y + m.row(2) * o.z;
            EXPECT_NEAR(length(shards->getJoint(part)->mWorldMat.translation() - expected), 0.0f, 1e-2f);
        }
        frame();
        EXPECT_EQ(bodyCount(*shards), c.mCount);
        const u32 frames = framesUntilGone(shards, 400);
        EXPECT_GE(frames, 120u + 30u) << "lying, then the fade";
        EXPECT_LE(frames, 120u + 30u + 6u) << "the set-up frames and the end";
        EXPECT_EQ(bodyNum(), stage) << "its bodies removed";
    }
}

TEST_F(uOmKamaIceBreakTest, aPartWithoutAJointGetsNoBodyAndTheFrozenSetHasItsOwnModelAndBrain) {
    // Replaces the six-joint models before the spawn. Type 1 still asks for six parts, so parts 4
    // and 5 are left out only for want of a joint.
    writeShardModels(4);
    uOm4021* shards = spawnShards<uOm4021>(1);
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->mpResMan, &uOm4021::sResMan);
    EXPECT_EQ(shards->mGITK, uOm4016::kClassId) << "both sets keep the ordinary set's id";
    EXPECT_NE(zeCast<cThinkOm4021>(const_cast<cThink*>(spawnedBrain(shards))), nullptr);
    frame(2);
    EXPECT_EQ(bodyCount(*shards), 4u);
    EXPECT_EQ(shards->mpPieceBody[4], nullptr);
    EXPECT_EQ(shards->mpPieceBody[5], nullptr);
    const ZeVector3 start = shards->getJoint(0)->mWorldMat.translation();
    frame(10);
    EXPECT_LT(shards->getJoint(0)->mWorldMat.translation().y, start.y)
        << "the joints follow the falling bodies";
}
