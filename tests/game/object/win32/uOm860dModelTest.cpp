/*
 * Tests the drivable car uOm860d: what it needs to be set up, how it answers to the pad and how
 * its wheel joints follow the vehicle. The fixture writes model, collision, hull and vehicle data,
 * each test leaving out or altering what it is about. Input goes straight into pad 0 of the global
 * sPad instance, so the fixture clears the buttons after each test. Driving takes a gear-up first
 * and the accelerator afterwards, since the hand brake holds the car at level 0.
 */
#include "../OmTestRig.h"
#include "rHavokVehicleData.h"
#include "sPad.h"
#include "uOm860d.h"

namespace {

constexpr u32 kGearUp = 1u << 4;
constexpr u32 kAccel = 1u << 14;
constexpr u32 kWheelNum = 4;

}  // namespace

class Om860dTest : public OmTestRig {
protected:
    // Two tests end with the accelerator held down, and the pad outlives them; without this the
    // next test would start with it pressed.
    void TearDown() override {
        sPad::spInstance->getPad(0).mButtons = {};
        OmTestRig::TearDown();
    }
    /// The car's files: a model of the body joint and four wheel joints, the hull of `hullPoints` corners
    /// and the default data with its wheels on joints 1-4.
    void writeCar(u32 hullPoints = 8, bool withData = true) {
        writeModel("model\\om\\om860d\\om860d", 1 + kWheelNum);
        writeCollision("collision\\om\\om860d\\om860d");
        writeHull("tool\\Havok\\Vertex\\om860d", hullPoints);
        if (!withData)
            return;
        rHavokVehicleData data;
        for (u32 i = 0; i < kWheelNum; ++i) {
            // Wheel i sits on joint i + 1, since joint 0 is the body and the parent of all four:
            // wheels 0 to 3 use joints 1 to 4.
            data.mpTireWk[i]->joint_no = u8(1 + i);
            data.mpTireWk[i]->parent_no = 0;
        }
        writeDocument("tool\\Havok\\Vehicle\\om860d", data);
    }
    /// The wheel joint's turn in its parent's frame.
    static ZeMatrix wheelMatrix(const uOm860d& car, u32 wheel) {
        return quatToMatrix(car.getJoint(1 + wheel)->mQuat);
    }
    static bool sameMatrix(const ZeMatrix& a, const ZeMatrix& b) {
        for (u32 r = 0; r < 4; ++r) {
            for (u32 c = 0; c < 4; ++c) {
                if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-4f)
                    return false;
            }
        }
        return true;
    }
};

TEST_F(Om860dTest, withoutItsVehicleDataOrHullTheCarIsGoneBeforeItsSetUp) {
    // Each round lacks exactly one file. The first has the hull but no vehicle data; the second
    // writes both and then deletes the hull's folder.
    for (const bool hasData : {false, true}) {
        SCOPED_TRACE(hasData);
        writeCar(8, hasData);
        if (hasData)
            std::filesystem::remove_all(mFolder.path() / "resource" / "tool" / "Havok" / "Vertex");
        const u32 before = bodyNum();
        uOm860d* car = place<uOm860d>({0.0f, 100.0f, 0.0f});
        frame(3);
        EXPECT_FALSE(isOnLine(car));
        EXPECT_EQ(bodyNum(), before);
    }
}

TEST_F(Om860dTest, theCarStandsAtLevelZeroAndDrivesForwardAfterAGearUpWithTheWheelsOnTheirJoints) {
    writeCar();
    uOm860d* car = place<uOm860d>({0.0f, 80.0f, 0.0f});
    frame(1);
    ASSERT_NE(car->mpHavokBody, nullptr);
    ASSERT_NE(car->mpVehicle, nullptr);
    EXPECT_TRUE(sameMatrix(wheelMatrix(*car, 0), ZeMatrix::identity()))
        << "the frame of the set-up leaves the wheel joints in their pose";
    frame(60);
    const ZeVector3 standing = car->getPos();
    frame(60);
    EXPECT_LT(std::fabs(car->getPos().z - standing.z), 5.0f) << "the hand brake holds it at level 0";

    sPad::Pad& pad = sPad::spInstance->getPad(0);
    // The trigger bit is up for a single frame so that the level rises by one, from 0 to 1.
    pad.mButtons.Trg = kGearUp;
    frame(1);
    pad.mButtons.Trg = 0;
    EXPECT_EQ(car->mDriveLevel, 1);
    const ZeVector3 forward = normalize(quatToMatrix(car->getQuat()).row(2));
    const ZeVector3 start = car->getPos();
    pad.mButtons.On = kAccel;
    frame(45);
    // The dot product with the unit forward axis counts distance along the car's own heading, so
    // sideways drift or a drive in reverse would not pass.
    EXPECT_GT(dot(car->getPos() - start, forward), 50.0f) << "forward along its axis";
    EXPECT_FALSE(sameMatrix(wheelMatrix(*car, 0), ZeMatrix::identity()))
        << "the joints carry the turning wheels";
}

TEST_F(Om860dTest, aHullThatMakesNoChassisDrivesNothingAndKeepsThePose) {
    // Two corners span no volume, so no chassis comes of them. Unlike a missing hull file, this
    // leaves the car on its line, with both pointers null and its position exactly as placed, even
    // with the accelerator held.
    writeCar(2);
    const u32 before = bodyNum();
    uOm860d* car = place<uOm860d>({0.0f, 80.0f, 0.0f});
    sPad::spInstance->getPad(0).mButtons.On = kAccel;
    frame(30);
    EXPECT_TRUE(isOnLine(car));
    EXPECT_EQ(car->mpHavokBody, nullptr);
    EXPECT_EQ(car->mpVehicle, nullptr);
    EXPECT_EQ(bodyNum(), before);
    EXPECT_EQ(car->getPos(), ZeVector3(0.0f, 80.0f, 0.0f));
}
