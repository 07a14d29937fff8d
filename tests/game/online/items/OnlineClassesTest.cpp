// The online classes in the class registry, the item-object table's membership and the colour tables.
#include "cMessageSet.h"
#include "sItemManager.h"
#include "sMessage.h"
#include "uIdNetLobby00.h"
#include "uNetMessage.h"
#include "uOm.h"
#include "uOm8647.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Declared in this test alone, so a table of item-object classes cannot list it. A true answer
// from isBCObjectModelClass for its record must come from following the parent links up to
// uOm8647.
class uOmTestCrate : public uOm8647 {
    ZE_CLASS(uOmTestCrate, uOm8647)
};

}  // namespace

ZE_CLASS_DEFINE(uOmTestCrate, uOm8647, Unit)

TEST(OnlineClasses, everyOnlineClassIsFoundByNameWithItsParent) {
    const char* table[][2] = {{"cItemStatus", "ZeObject"},
                              {"cItemPost", "ZeObject"},
                              {"cItemMediate", "ZeObject"},
                              {"sItemManager", "cSystem"},
                              {"sNetRuleMediator", "cSystem"},
                              {"sNetwork", "cSystem"},
                              {"sVelderNetwork", "sNetwork"},
                              {"uMessage", "cUnit"},
                              {"uNetMessage", "cUnit"},
                              {"uPublicReq", "cUnit"},
                              {"uIdNetLobby00", "uSprLayout"},
                              {"uIdNetCountry", "uSprLayout"},
                              {"uIdNetHalfEnd", "uSprLayout"},
                              {"uIdNetLobby01", "uSprLayout"},
                              {"uIdNetLobby01::uLobbyModel", "uCharacter"},
                              {"uIdNetLobby02", "uSprLayout"},
                              {"uIdNetLobby02::uSelectModel", "uCharacter"},
                              {"uIdNetLobbyPattern", "uSprLayout"},
                              {"uIdNetResult00", "uSprLayout"},
                              {"uIdNetStgSelect", "uSprLayout"},
                              {"uIdRanking", "uSprLayout"},
                              {"uIdRecord00", "uSprLayout"}};
    for (const auto& row : table) {
        const ZeClassInfo* record = ZeClassInfo::findByName(row[0]);
        // The two asserts end the test at the first bad row, because the lines after them
        // dereference the record and its parent. The streamed name tells which row stopped it.
        ASSERT_NE(record, nullptr) << row[0];
        ASSERT_NE(record->getParent(), nullptr) << row[0];
        EXPECT_STREQ(record->getParent()->getName(), row[1]) << row[0];
        // A nested class is looked up and hashed under its qualified name. The row
        // uIdNetLobby01::uLobbyModel therefore checks the id of that whole string, not of
        // uLobbyModel.
        EXPECT_EQ(record->getId(), ZeClassInfo::hashName(row[0])) << "the id comes from the name: " << row[0];
    }
}

TEST(OnlineClasses, aClassDerivedFromAnItemObjectClassIsAnItemObjectAndThePlainObjectIsNot) {
    EXPECT_TRUE(sItemManager::isBCObjectModelClass(&uOmTestCrate::sClassRecord));
    EXPECT_TRUE(sItemManager::isBCObjectModelClass(ZeClassInfo::findByName("uOm8647")));
    // The plain uOm record is refused although it is a stage object class as well, so membership
    // has to be tied to particular classes. A null record is a permitted question and answers
    // false.
    EXPECT_FALSE(sItemManager::isBCObjectModelClass(&uOm::sClassRecord));
    EXPECT_FALSE(sItemManager::isBCObjectModelClass(nullptr));
}

TEST(OnlineClasses, theTeamColourTablesAreOpaqueAndTheTextHeaderStartsAsThePair) {
    const u32 light[] = {0xFFFF7F7F, 0xFF7F7FFF, 0xFF7FFF7F, 0xFFFFFF7F};
    const u32 dark[] = {0xFFA03018, 0xFF2068A8, 0xFF38A018, 0xFFAC9010};
    for (s32 team = 0; team < 4; ++team) {
        EXPECT_EQ(uNetMessage::getTeamColour(team), light[team]) << team;
        EXPECT_EQ(uIdNetLobby00::getTeamColour(team), dark[team]) << team;
        // The top byte is the alpha. For team 0, 0xFFFF7F7F shifted right by 24 leaves 0xFF, which
        // is opaque.
        EXPECT_EQ(uNetMessage::getTeamColour(team) >> 24, 0xFFu) << team;
        EXPECT_EQ(uIdNetLobby00::getTeamColour(team) >> 24, 0xFFu) << team;
    }
    // Team 4 is the first index past the table and yields opaque white.
    EXPECT_EQ(uIdNetLobby00::getTeamColour(4), 0xFFFFFFFFu) << "a team past the four";
    const sMessage::TextStyle style;
    // Nothing is assigned after construction, so both values are the defaults of the type.
    EXPECT_EQ(style.mPrimFlags, 0x54000000u);
    EXPECT_EQ(style.mPrimOption, 0u);
}
