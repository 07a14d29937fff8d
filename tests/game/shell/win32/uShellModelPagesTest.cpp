// The published pages and groups of the creature and mech model shots, in their order.
#include "OmTestRig.h"
#include "ZeProperty.h"
#include "uShellModel0D.h"
#include "uShellModel0E.h"
#include "uShellModel10.h"
#include "uShellModel11.h"
#include "uShellModelAA.h"
#include "uShellModelAB.h"
#include "uShellModelAC.h"
#include "uShellModelB0.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShellModelPagesTest : public OmTestRig {};

TEST_F(ShellModelPagesTest, eachShotPublishesItsOwnEntriesAroundTheBaseList) {
    const struct {
        const char* mName;
        std::function<uShellModel*()> mMake;
        std::vector<std::string> mEntries;  // from the own page or group to its end
    } cases[] = {
        {"uShellModel10", [] { return new uShellModel10(); }, {"uShellModel10 State", "mShellType", ""}},
        {"uShellModel11",
         [] { return new uShellModel11(); },
         {"ShellModel11 Parameter", "mMoveTimer", "mChangeCtrlTimer", "mDir", "mSpeed", "mAcceleration",
          "mExplosionVec", ""}},
        {"uShellModelAA",
         [] { return new uShellModelAA(); },
         {"ShellModelAA Parameter", "mCloth", "mTimer", "mSpeed", "mParentJoint", "mJointOfs", "mTipPos",
          "mDir", "mDieTimer", "mLifeSHMDLAA", "mIsCut", ""}},
        {"uShellModelAB",
         [] { return new uShellModelAB(); },
         {"ShellModelAB Parameter", "mMoveTimer", "mSpd", "mAcceleration", "mResMan", ""}},
        {"uShellModelAC",
         [] { return new uShellModelAC(); },
         {"ShellModelAC Parameter", "mpOyaChar", "mResMan", ""}},
        {"uShellModelB0",
         [] { return new uShellModelB0(); },
         {"SH B0", "mCharParamShellModelB0", "mDir", "mAddVec", "mMoveTimer", "mSpeed", "mAcceleration",
          "mGravity", "mSpeedMin", "mSpeedMax", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<uShellModel> shot(c.mMake());
        ZePropertyList list;
        shot->registerProperties(list);
        const ZeProperty* entry = list.find(c.mEntries[0].c_str());
        ASSERT_NE(entry, nullptr);
        for (const std::string& name : c.mEntries) {
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->getName(), name);
            entry = entry->getNewer();
        }
        EXPECT_NE(list.find("ShellModel"), nullptr) << "the base list";
    }
}

TEST_F(ShellModelPagesTest, theFlightParametersOpenAsAGroupOrAPageAndCloseAlike) {
    const struct {
        const char* mName;
        std::function<uShellModel*()> mMake;
        const char* mCaption;
        u16 mOpen;
        u16 mClose;
    } cases[] = {
        {"uShellModel0D", [] { return new uShellModel0D(); }, "ShellModel0D Parameter", ZeProperty::TypeGroup,
         ZeProperty::TypeGroupEnd},
        {"uShellModel0E", [] { return new uShellModel0E(); }, "ShellModel0E Parameter", ZeProperty::TypeGroup,
         ZeProperty::TypeGroupEnd},
        {"uShellModel10", [] { return new uShellModel10(); }, "uShellModel10 State",
         ZeProperty::TypePageBegin, ZeProperty::TypePageEnd},
        {"uShellModel11", [] { return new uShellModel11(); }, "ShellModel11 Parameter", ZeProperty::TypeGroup,
         ZeProperty::TypeGroupEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<uShellModel> shot(c.mMake());
        ZePropertyList list;
        shot->registerProperties(list);
        const ZeProperty* entry = list.find(c.mCaption);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getType(), c.mOpen);
        while (entry && entry->getName()[0])
            entry = entry->getNewer();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getType(), c.mClose);
    }
}

}  // namespace
