#include "uShellEffect09.h"

#include "ShellTestRig.h"

class ShellEffect09Test : public ShellTestRig {};

TEST_F(ShellEffect09Test, theHomingShellKeepsItsTypeAndTypesPastTheTableKillThemselves) {
    const ZeVector3 start(1.0f, 2.0f, 3.0f);
    const ZeVector3 aim(0.0f, 0.0f, 5000.0f);
    for (const u8 type : {u8(0), u8(3), u8(4), u8(200)}) {
        SCOPED_TRACE(int(type));
        uShellEffect09* shot = fire<uShellEffect09>(0, 0, start, aim, ZeVector3(0.0f, 0.0f, 1.0f), nullptr,
                                                    17, nullptr, nullptr, type);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->mShellType, type);
        EXPECT_EQ(shot->mTargetJntNo, 17);
        EXPECT_EQ(shot->mAimPos.z, aim.z);
        EXPECT_EQ(shot->getState(),
                  u32(type < uShellEffect09::kTypeNum ? cUnit::StateCreated : cUnit::StateKillRequested));
    }
    EXPECT_TRUE(uShellEffect09::requestResources(4)) << "nothing to load past the types";
    uShellEffect09::releaseResources(4);
}
