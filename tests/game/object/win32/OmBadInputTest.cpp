#include "../OmTestRig.h"
#include "rHavokVehicleData.h"
#include "uOm860b.h"
#include "uOm860d.h"
#include "uOm862f.h"

class OmBadInputTest : public OmTestRig {};

TEST_F(OmBadInputTest, valuesOutOfTheirRangesMakeNothingAndTheMembersKeepTheirPose) {
    // The tank's size from user word 0: values outside 1-4 leave it unscaled.
    for (const u32 size : {0u, 5u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        writeModel("model\\om\\om8635\\om8635");
        writeCollision("collision\\om\\om8635\\om8635", 3);
        writeSound("OM\\OM_8635\\OM_8635", 15);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8635_00", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeEffects({285, 287, 286, 288});
        uOm8635* tank = place<uOm8635>({});
        tank->mUserWork[0] = size;
        frame(2);
        ASSERT_TRUE(isOnLine(tank));
        EXPECT_EQ(tank->getScale(), ZeVector3(1.0f, 1.0f, 1.0f));
        tank->kill();
        frame(2);
    }

    // A collapse layout longer than the prop's 11 body slots makes no bodies.
    writeModel("model\\om\\om860b\\om860b", 12);
    writeCollision("collision\\om\\om860b\\om860b");
    writeMotion("motion\\om\\om860b\\om860b");
    writeChainLayout("model\\om\\om860b\\om860b", 12);
    uOm860b* chain = place<uOm860b>({0.0f, 300.0f, 0.0f});
    frame(2);
    ASSERT_TRUE(isOnLine(chain));
    const u32 before = bodyNum();
    chain->requestAction(4, 0);
    frame(3);
    EXPECT_EQ(bodyNum(), before);
    EXPECT_EQ(chain->getPos(), ZeVector3(0.0f, 300.0f, 0.0f));

    // A car whose data has no wheels gets no vehicle and drives nothing.
    writeModel("model\\om\\om860d\\om860d", 5);
    writeCollision("collision\\om\\om860d\\om860d");
    writeHull("tool\\Havok\\Vertex\\om860d");
    rHavokVehicleData data;
    data.mNumWheels = 0;
    writeDocument("tool\\Havok\\Vehicle\\om860d", data);
    uOm860d* car = place<uOm860d>({500.0f, 80.0f, 0.0f});
    frame(3);
    ASSERT_TRUE(isOnLine(car));
    EXPECT_EQ(car->mpVehicle, nullptr);
}
