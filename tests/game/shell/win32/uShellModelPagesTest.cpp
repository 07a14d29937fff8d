// The published pages and groups of the model shots, in their order.
#include "OmTestRig.h"
#include "ZeProperty.h"
#include "uShellModel03.h"
#include "uShellModel06.h"
#include "uShellModel0B.h"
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

// Adds nothing to the rig. The tests build shots without arguments, ask them for their property
// list and delete them, without a line or a frame.
class ShellModelPagesTest : public OmTestRig {};

TEST_F(ShellModelPagesTest, eachShotPublishesItsOwnEntriesAroundTheBaseList) {
    const struct {
        const char* mName;
        std::function<uShellModel*()> mMake;
        // The first name is looked up in the list and the others must follow it one by one; the
        // empty name at the end is the entry that closes the page or group.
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
        // Declared after the shot and so destroyed before it: the entries give access to fields of
        // the shot.
        ZePropertyList list;
        shot->registerProperties(list);
        // The search finds the starting point alone. From there getNewer gives the order of
        // registration, so a missing, extra or swapped entry fails at the name where the order
        // breaks.
        const ZeProperty* entry = list.find(c.mEntries[0].c_str());
        ASSERT_NE(entry, nullptr);
        for (const std::string& name : c.mEntries) {
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->getName(), name);
            entry = entry->getNewer();
        }
        // The base list is looked up by name, so it may stand before or after the shot's own
        // entries.
        EXPECT_NE(list.find("ShellModel"), nullptr) << "the base list";
    }
}

// Unlike the test above, this one checks no field names, just that the group opens and closes with
// the right types and flags.
TEST_F(ShellModelPagesTest, theSplitShotItsFragmentTheMineAndTheFlightShotsHoldTheirFieldsInAGroup) {
    const struct {
        const char* mName;
        std::function<uShellModel*()> mMake;
    } cases[] = {
        {"ShellModel06 Parameter", [] { return new uShellModel06(); }},
        {"ShellModel03 Parameter", [] { return new uShellModel03(); }},
        {"ShellModel0B Parameter", [] { return new uShellModel0B(); }},
        {"ShellModel0D Parameter", [] { return new uShellModel0D(); }},
        {"ShellModel0E Parameter", [] { return new uShellModel0E(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<uShellModel> shot(c.mMake());
        ZePropertyList list;
        shot->registerProperties(list);
        const ZeProperty* entry = list.find(c.mName);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getType(), ZeProperty::TypeGroup);
        EXPECT_EQ(entry->getFlags(), ZeProperty::kGroupFlags);
        // Steps off the group's own entry first, then stops at the first entry with an empty name.
        // Null means the list ran out before the group was closed, which the assertion below
        // reports.
        do
            entry = entry->getNewer();
        while (entry && entry->getName()[0]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getType(), ZeProperty::TypeGroupEnd);
        EXPECT_EQ(entry->getFlags(), ZeProperty::FlagNoWrite);
    }
}

}  // namespace
