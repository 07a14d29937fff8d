// The host's way into a session: the rule menus, the custom-setting editor, the rule's completion with its
// random draws and the session's creation.
#include "MenuInput.h"
#include "OnlineShared.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby02.h"
#include "uIdNetStgSelect.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Indexed directly by rule number, so the entries must stay in rule order. ruleRowCount starts
// from an entry's mRows and adds the rows that depend on the lobby mode.
const uIdNetLobby00::RuleEntry uIdNetLobby00::kRuleTable[kGameRuleNum] = {
    {0, 120, 133, 9},    {1, 121, 134, 6},   {2, 131, 135, 7},    {3, 132, 136, 5},
    {4, 1097, 1105, 9},  {5, 1098, 1106, 8}, {6, 1099, 1107, 8},  {7, 1100, 1108, 5},
    {8, 1101, 1109, 11}, {9, 1102, 1110, 8}, {10, 1103, 1111, 6}, {11, 1104, 1112, 9},
};

namespace {

constexpr const char* kRightArrow = "006_casor_right";
constexpr const char* kLeftArrow = "008_casor_left";
constexpr const char* kSelectBar = "004_sentaku_bar";
constexpr u32 kSideMaskList = 0xA00A0, kSideMaskStick = 0xA00000;
constexpr f32 kCreateWait = 15.0f;
// Size of the hit-test array in editRule, which clamps the number of rows it tests to this.
constexpr u32 kRuleItemRows = 13;

// One list per rule, giving the item shown on each row; the numbers are the cases of editRuleItem.
// The order matters: 19, 20 and 22 stand last because ruleRowCount hides rows by cutting the list
// short at its end.
constexpr u8 kItems0[] = {1, 2, 3, 4, 5, 6, 7, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems1[] = {2, 3, 4, 5, 6, 21, 19, 20, 22};
constexpr u8 kItems2[] = {2, 3, 4, 5, 7, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems3[] = {2, 3, 4, 16, 21, 19, 20, 22};
constexpr u8 kItems4[] = {2, 3, 4, 5, 6, 18, 7, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems5[] = {2, 3, 4, 5, 7, 13, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems6[] = {2, 3, 4, 5, 11, 7, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems7[] = {2, 4, 17, 7, 21, 19, 20, 22};
constexpr u8 kItems8[] = {2, 3, 4, 5, 7, 12, 13, 14, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems9[] = {2, 3, 4, 5, 7, 13, 10, 21, 8, 19, 20, 22};
constexpr u8 kItems10[] = {2, 3, 4, 5, 15, 21, 19, 20, 22};
constexpr u8 kItems11[] = {1, 2, 3, 4, 5, 7, 15, 10, 21, 8, 19, 20, 22};

struct ItemList {
    const u8* mItems;
    u32 mCount;
};
// The length is taken from the array type, so a list can grow or shrink without a count to keep in
// step.
template <size_t N>
constexpr ItemList itemList(const u8 (&items)[N]) {
    return {items, u32(N)};
}
// Also indexed by rule number. Swapping two lists would show one rule's settings under another.
constexpr ItemList kRuleItems[] = {itemList(kItems0), itemList(kItems1),  itemList(kItems2),
                                   itemList(kItems3), itemList(kItems4),  itemList(kItems5),
                                   itemList(kItems6), itemList(kItems7),  itemList(kItems8),
                                   itemList(kItems9), itemList(kItems10), itemList(kItems11)};

// The three rule menus hold rule numbers in display order. Their lengths, 7, 2 and 2, are repeated
// in ruleMenuRows and must change together with it.
constexpr s32 kRuleMenu0[] = {0, 5, 4, 2, 6, 9, 11};
constexpr s32 kRuleMenu1[] = {1, 10};
constexpr s32 kRuleMenu2[] = {3, 7};

// Stages 18 to 21 must stay at the end of both lists, because completeRule leaves them out by
// shortening the range it draws from. With 13 entries less 4, the draw covers the first 9, up to
// stage 17.
constexpr s32 kRule7Stages[] = {2, 3, 4, 6, 7, 8, 13, 16, 17, 18, 19, 20, 21};
constexpr s32 kRule4Stages[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21};
// The order in which item 21 steps through the net modes. The cursor moves over positions, not
// over the mode values.
constexpr u8 kLobbyHostNetModeOrder[] = {1, 0, 2};

void storeRule(const cSessionRule& rule) {
    if (sNetRuleMediator* mediator = online::rules())
        mediator->setSessionRule(rule);
}

// For these rules ruleMenuStep forces half-time off, and ruleRowCount adds one row fewer.
bool isNoHalfTimeRule(s32 rule) {
    return rule == kRulePersonalWarPotential || isFoxRule(rule) || rule == kRulePersonalEggKeep;
}

/// The arrows' width kind of an item in the waiting room.
u32 arrowWidthKind(u32 item) {
    switch (item) {
    case 3:
    case 4:
        return 2;
    case 6:
    case 7:
        return 3;
    case 11:
    case 15:
    case 19:
    case 20:
        return 5;
    case 2:
    case 8:
    case 10:
    case 16:
    case 17:
    case 18:
    case 21:
        return 4;
    default:
        return 1;
    }
}

}  // namespace

// Returns null and a count of 0 for a rule outside the table, so callers must test the pointer
// before reading an item.
const u8* uIdNetLobby00::ruleItems(s32 rule, u32& count) {
    if (rule < 0 || rule >= kGameRuleNum) {
        count = 0;
        return nullptr;
    }
    count = kRuleItems[rule].mCount;
    return kRuleItems[rule].mItems;
}

// Turns a menu row into a rule number, or -1 when the list or the row does not exist.
s32 uIdNetLobby00::ruleMenuRule(u32 list, u32 row) {
    switch (list) {
    case 0:
        return row < std::size(kRuleMenu0) ? kRuleMenu0[row] : -1;
    case 1:
        return row < std::size(kRuleMenu1) ? kRuleMenu1[row] : -1;
    case 2:
        return row < std::size(kRuleMenu2) ? kRuleMenu2[row] : -1;
    default:
        return -1;
    }
}

u32 uIdNetLobby00::ruleMenuRows(u32 list) { return list == 0 ? 7 : list <= 2 ? 2 : 0; }

// Depends on the rule held by the session as well as on the stage passed in. In the first group of
// rules, stages below 18 have 6 sets and later ones 4; the fox rules and the unlisted rule have 2.
s32 uIdNetLobby00::getObjectSetCount(s32 stage) {
    const s32 rule = online::sessionRule().gameRule;
    if (rule >= kRuleTeamWarPotential && rule <= kRuleDataPost)
        return stage < 18 ? 6 : 4;
    if (isFoxRule(rule) || rule == kRuleUnlisted)
        return 2;
    return 4;
}

s32 uIdNetLobby00::editRuleRows() const { return ruleRowCount(online::sessionRule().gameRule); }

// The extra rows come from the end of the item list. Rule 0 has 9 base rows, ending with item 21.
// With LobbyMenu at 1 outside link mode, 3 more add items 8, 19 and 20, and server mode adds a
// 13th for item 22.
s32 uIdNetLobby00::ruleRowCount(s32 rule) const {
    if (rule < 0 || rule >= kGameRuleNum)
        return 0;
    const s32 rows = kRuleTable[rule].mRows;
    const bool team = !isNoHalfTimeRule(rule);
    const s32 m = isLobbyMode(ModeServer) ? 1 : 0;
    if (LobbyMenu == 1 && !isLobbyMode(ModeLink))
        return rows + m + (team ? 3 : 2);
    if (isLobbyMode(ModeLink))
        return rows + (team ? 1 : 0);
    return rows;
}

// A locked row can still be selected, but editRule draws it dimmed and answers a side press with
// the refuse sound. With `waiting` set, items 19 to 22 are locked.
bool uIdNetLobby00::isRuleItemLocked(u32 item, bool waiting) const {
    if (item == 7 && online::sessionRule().gameRule == kRuleKfp)
        return true;
    if (item >= 16 && item <= 18 && LobbyMenu != 0)
        return true;
    if (item == 21 && isLobbyMode(ModeLink))
        return true;
    return waiting && item >= 19 && item <= 22;
}

namespace {

/// The selection bar at (x, y), dimmed on a locked row.
void showSelectBar(uIdNetLobby00& lobby, s32 x, s32 y, bool dimmed, bool blink, s32 alpha) {
    uSprMap* bar = lobby.findItem(ZeText(kSelectBar));
    if (!bar)
        return;
    bar->mIsDisp = 1;
    bar->mPosHDTV.mX = x;
    bar->mPosHDTV.mY = y;
    // The bar is shared by several menus, so its scale and colour are rebuilt from the base values
    // on each call rather than from what the last menu left.
    bar->mScaleHDTV = bar->mBaseScaleHDTV;
    u32 colour = dimmed ? modulateColor(bar->mBaseColor, 0xFF808080) : bar->mBaseColor;
    // Replaces only the alpha byte. The clamp keeps a value outside 0 to 255 from spilling out of
    // that byte.
    if (blink)
        colour = (colour & 0x00FFFFFF) | u32(std::clamp(alpha, 0, 255)) << 24;
    bar->mColor = colour;
}

}  // namespace

// One frame of the rule menu: 0 while choosing, 1 on decide, 2 on cancel. The highlighted rule is
// written to the session every frame, so code that reads the session rule already sees it before
// the player decides.
s32 uIdNetLobby00::pickRule() {
    const u32 list = MissionMenu <= 2 ? MissionMenu : 0;
    const u32 rows = ruleMenuRows(list);
    f32 rects[7][4];
    for (u32 row = 0; row < rows; ++row) {
        rects[row][0] = 528.0f;
        // Rows are 32 high. Row 2 is hit from y 158, its bar is drawn at 160 and its circle at
        // 176, so the three formulas must be moved together.
        rects[row][1] = 94.0f + 32.0f * f32(row);
        rects[row][2] = 640.0f;
        rects[row][3] = 32.0f;
    }
    s32 hovered = s32(MissionMenuSub);
    mIsRowHover = hitTestMouseRects(hovered, rects, rows);
    // The cursor moves and sounds only when the mouse reaches a different row, not on each frame
    // it rests there.
    if (mIsRowHover && hovered != s32(MissionMenuSub)) {
        MissionMenuSub = u32(hovered);
        playSound(SoundCursor);
    }
    // The cursor may come from a longer list: row 5 of the first menu does not exist in a menu of
    // 2 rows and falls back to 0.
    if (MissionMenuSub >= rows)
        MissionMenuSub = 0;
    MissionMenuSub = u32(listCursor(s32(MissionMenuSub), s32(rows) - 1, 0, true));
    cSessionRule rule = online::sessionRule();
    rule.gameRule = ruleMenuRule(list, MissionMenuSub);
    storeRule(rule);
    mDrawMode = 6;
    showSelectBar(*this, 528, s32(MissionMenuSub + 3) * 32, false, false, 255);
    setCircleCursor(564, s32(MissionMenuSub) * 32 + 112, true);
    if (isDecideInput()) {
        mMenuIdx = 0;
        showMenuFrame(3);
        playSound(SoundDecide);
        return 1;
    }
    if (isCancelInput()) {
        playSound(SoundCancel);
        return 2;
    }
    return 0;
}

// One frame of the custom-setting editor, in the host's rule menu (0 still editing, 1 decided, 2 cancelled
// with the session closed) or in the waiting room's right-hand panel (`waiting`, always 1).
s32 uIdNetLobby00::editRule(bool waiting) {
    const s32 rows = editRuleRows();
    f32 rects[kRuleItemRows][4];
    for (u32 row = 0; row < kRuleItemRows; ++row) {
        rects[row][0] = waiting ? 704.0f : 528.0f;
        rects[row][1] = (waiting ? 192.0f : 94.0f) + 32.0f * f32(row);
        rects[row][2] = waiting ? 502.0f : 640.0f;
        rects[row][3] = 32.0f;
    }
    // Limits the hit test to the rectangles that were filled in, and turns a negative count into
    // 0.
    const u32 used = u32(std::clamp(rows, 0, s32(kRuleItemRows)));
    s32 hovered = mMenuIdx;
    mIsRowHover = hitTestMouseRects(hovered, rects, used);
    if (mIsRowHover && hovered != mMenuIdx) {
        mMenuIdx = hovered;
        playSound(SoundCursor);
    }
    if (rows > 0) {
        // The row count changes with the rule and the mode, so a cursor left over from another
        // rule is pulled back to the top.
        if (mMenuIdx < 0 || mMenuIdx >= rows)
            mMenuIdx = 0;
        // In the waiting room the keys and the left stick belong to the member list.
        mMenuIdx =
            waiting ? stepCursor(mMenuIdx, rows - 1, 0, false) : listCursor(mMenuIdx, rows - 1, 0, true);
    }
    u32 count = 0;
    const u8* items = ruleItems(online::sessionRule().gameRule, count);
    // Item 0 stands for a row without an item. It is treated as locked, so nothing is edited
    // there.
    const u32 item = items && mMenuIdx >= 0 && u32(mMenuIdx) < count ? items[mMenuIdx] : 0;
    const bool locked = item == 0 || isRuleItemLocked(item, waiting);
    if (!locked)
        editRuleItem(item, waiting, isLobbyMode(ModeServer));
    else if (menu::padTrigger() & (waiting ? kSideMaskStick : kSideMaskList))
        playSound(SoundRefuse);

    // The waiting room only needs the panel drawn and edited; decide and cancel are not read here.
    // Row 0 sits at y 192, which is 6 times 32 and matches the hit rectangle above.
    if (waiting) {
        const s32 y = (mMenuIdx + 6) * 32;
        showSelectBar(*this, 706, y, locked, true, mBlinkAlpha);
        placeSideArrows(y, !locked, arrowWidthKind(item));
        setCircleCursor(720, mMenuIdx * 32 + 208, true);
        return 1;
    }
    mHeaderBits |= HeaderEditing;
    mDrawMode = 7;
    const s32 y = (mMenuIdx + 3) * 32;
    showSelectBar(*this, 528, y, locked, false, 255);
    placeSideArrows(y, !locked, 0);
    setCircleCursor(564, mMenuIdx * 32 + 112, true);
    // Keeps the stage panel in step with the rule that was just edited. Without a stage select of
    // this type the panel is skipped.
    if (auto* stages = zeCast<uIdNetStgSelect>(mpStageSelect))
        stages->updatePanel(true);
    if (isDecideButtonInput())
        return 1;
    if (isCancelInput()) {
        mHeaderBits &= ~HeaderEditing;
        vdNet::closeSession();
        playSound(SoundCancel);
        return 2;
    }
    return 0;
}

// Steps one custom item of the session rule and stores it. From the waiting room (`waiting`) the slots cannot
// drop below the members already in. Value 0 of the start weapon and of the stage stands for random.
void uIdNetLobby00::editRuleItem(u32 item, bool waiting, bool server) {
    cSessionRule rule = online::sessionRule();
    const bool list = !waiting;
    // Mind the argument order: the maximum comes before the minimum, both here and in stepValue.
    const auto step = [&](s32 value, s32 max, s32 min) {
        return stepValue(value, max, min, kRightArrow, kLeftArrow, list);
    };
    const auto toggle = [&](u8 value) { return u8(toggleValue(value, kRightArrow, kLeftArrow, list)); };
    switch (item) {
    case 1:
        rule.teamNum = u8(step(rule.teamNum, 4, 2));
        break;
    case 2:
        rule.maxMinutes = step(rule.maxMinutes, 8, 4);
        break;
    case 3: {
        // Once completeRule has run, startWeapon holds the drawn weapon, so the flag is what tells
        // that the choice was random. Stepping then starts from 0 instead of revealing the drawn
        // weapon.
        const s32 value = waiting && rule.isRandomWeapon ? 0 : rule.startWeapon;
        rule.startWeapon = step(value, 10, 0);
        rule.isRandomWeapon = rule.startWeapon == 0 ? 1 : 0;
        break;
    }
    case 4: {
        // Stages 18-21 that lack the chosen object set are skipped.
        const s32 old = rule.isRandomStage ? 0 : rule.playStage;
        s32 stage = stepStage(old, 0, rule.gameRule, kRightArrow, kLeftArrow, list);
        if (stage >= 18 && stage <= kStageMax && getObjectSetCount(stage) - 1 < rule.objSetNo % 10)
            stage = old == 17 && stage > old ? 0 : 17;
        rule.playStage = stage;
        rule.isRandomStage = stage == 0 ? 1 : 0;
        // In server mode the object set is always random, whatever was chosen before.
        rule.isRandomObjSetNo = server || rule.objSetNo == -1 ? 1 : 0;
        break;
    }
    case 5: {
        // completeRule may have added the rule's base, so only the last digit is the player's
        // choice: 52 is edited as 2. The value is stored without the base, and completeRule adds
        // it again.
        const s32 value = rule.objSetNo < 0 ? -1 : rule.objSetNo % 10;
        rule.objSetNo = step(value, getObjectSetCount(rule.playStage) - 1, -1);
        rule.isRandomObjSetNo = rule.objSetNo == -1 ? 1 : 0;
        break;
    }
    case 6:
        rule.warPotentialGauge = u8(step(rule.warPotentialGauge, 3, 0));
        break;
    case 7:
        rule.isTeamAtckValid = rule.gameRule == kRuleKfp ? 0 : toggle(rule.isTeamAtckValid);
        break;
    case 8:
        rule.groupMethod = step(rule.groupMethod, 1, 0);
        break;
    case 10:
        rule.isHalfTimeBattle = toggle(rule.isHalfTimeBattle);
        break;
    case 11:
        rule.customValue11 = step(rule.customValue11, 3, 0);
        break;
    case 12:
        rule.isSuddenDeath = toggle(rule.isSuddenDeath);
        break;
    case 13:
        // This rule keeps the item in a field of its own with a smaller range, 0 to 3 instead of 0
        // to 4.
        if (rule.gameRule == kRuleKfp)
            rule.customValue13b = step(rule.customValue13b, 3, 0);
        else
            rule.customValue13 = step(rule.customValue13, 4, 0);
        break;
    case 15:
        rule.customValue15 = step(rule.customValue15, 3, 0);
        break;
    case 16:
    case 17:
    case 18:
        rule.customValue16 = LobbyMenu != 0 ? 0 : step(rule.customValue16, 2, 0);
        break;
    case 19: {
        // The open slots keep room for the private slots and, in the waiting room, for the members already
        // in.
        s32 open = step(rule.openSlot, 16, 2);
        if (!waiting) {
            // At least one slot stays outside the private ones: with 4 open slots, 4 private ones
            // are cut to 3.
            if (rule.privateSlot >= open)
                rule.privateSlot = u8(open - 1);
        } else {
            const s32 members = mTermsCnt;
            if (rule.privateSlot >= open - members)
                rule.privateSlot = u8(std::max(open - members, 0));
            // With 3 members in, lowering the open slots to 2 first cuts the private slots to 0,
            // then raises the open slots back to 3, so nobody present loses a place.
            open = std::max(open, members + rule.privateSlot);
            if (open <= 1)
                open = 2;
        }
        rule.openSlot = u8(std::min(open, 16));
        break;
    }
    case 20: {
        // The same limits seen from the private side: the slots not taken by members in the
        // waiting room, otherwise one fewer than the open slots.
        const s32 limit = waiting ? std::max(rule.openSlot - mTermsCnt, 0) : rule.openSlot - 1;
        rule.privateSlot = u8(step(rule.privateSlot, std::max(limit, 0), 0));
        break;
    }
    case 21: {
        const auto* found =
            std::find(std::begin(kLobbyHostNetModeOrder), std::end(kLobbyHostNetModeOrder), rule.netMode);
        // A mode missing from the order counts as position 0. Mode 0 is at position 1, so a step
        // up gives position 2 and mode 2.
        const s32 at =
            found == std::end(kLobbyHostNetModeOrder) ? 0 : s32(found - std::begin(kLobbyHostNetModeOrder));
        rule.netMode = kLobbyHostNetModeOrder[step(at, 2, 0)];
        break;
    }
    case 22:
        rule.isGoldOnly = toggle(rule.isGoldOnly);
        break;
    default:
        break;
    }
    // Set on every edit in server mode, whichever item was changed. A guest reads this flag in
    // checkInvitationRule to choose between server and live mode.
    if (server)
        rule.hostModeFlag = 1;
    storeRule(rule);
}

// Fixes the rule before the session opens or a rematch starts: the random start weapon, stage and object set
// are drawn and the object set moves into its rule's range. A new session takes the host's name and id and
// hands its properties to the network layer; a rematch draws a new host random instead. Always true.
bool uIdNetLobby00::completeRule(bool rematch) {
    cSessionRule rule = online::sessionRule();
    rule.writeVersion();
    if (rule.isRandomWeapon) {
        // Draws 0 to 10. Because 0 means random and must not reach the match, it is turned into
        // weapon 1.
        rule.startWeapon = s32(sVelderMain::drawRandom() % 11);
        if (rule.startWeapon == 0)
            rule.startWeapon = 1;
    }
    if (rule.isRandomStage) {
        const s32 set = rule.objSetNo % 10;
        // A fixed object set 4 or 5 leaves the last four stages out of the draw.
        const u32 k = !rule.isRandomObjSetNo && (set == 4 || set == 5) ? 4 : 0;
        if (rule.gameRule == kRuleFoxCreature)
            rule.playStage = kRule7Stages[sVelderMain::drawRandom() % (std::size(kRule7Stages) - k)];
        else if (rule.gameRule == kRuleLeaderMech)
            rule.playStage = kRule4Stages[sVelderMain::drawRandom() % (std::size(kRule4Stages) - k)];
        else
            rule.playStage = s32(sVelderMain::drawRandom() % (20 - k)) + 2;
    }
    // Rules with object sets of their own number them from their base: two for the fox rules, else four.
    static constexpr s32 kObjSetBase[kGameRuleNum] = {-1, -1, -1, 70, 50, 10, 60, 80, 20, 30, 40, 40};
    const s32 base = rule.gameRule >= 0 && rule.gameRule < kGameRuleNum ? kObjSetBase[rule.gameRule] : -1;
    // A base of -1 marks a rule that uses the plain set numbers from 0.
    if (base < 0) {
        if (rule.isRandomObjSetNo)
            rule.objSetNo = s32(sVelderMain::drawRandom() % u32(getObjectSetCount(rule.playStage)));
    } else if (rule.isRandomObjSetNo) {
        const bool pair = isFoxRule(rule.gameRule);
        // The masks draw 0 to 1 or 0 to 3 on top of the base, so a base of 50 gives 50 to 53 for a
        // rule with four sets.
        rule.objSetNo = base + s32(sVelderMain::drawRandom() & (pair ? 1 : 3));
    } else if (rule.objSetNo < base) {
        rule.objSetNo += base;
    }
    if (!rematch) {
        std::memset(rule.hostName, 0, sizeof(rule.hostName));
        if (const sInfoManager* info = sInfoManager::spInstance)
            info->getUserName(rule.hostName, sizeof(rule.hostName));
        // Guarantees a terminator even if the user name fills the whole buffer.
        rule.hostName[sizeof(rule.hostName) - 1] = 0;
        const sStorage* storage = sStorage::spInstance;
        const s32 user = storage ? storage->getUserIndex() : 0;
        u64 id = 0;
        // A user index outside 0 to 3 falls back to user 0. The id stays 0 when none is filled in.
        vdNet::getUserId(user >= 0 && user <= 3 ? u32(user) : 0, id);
        rule.hostXuid = id;
    } else {
        rule.gameStartTimer = 10;
        rule.hostRandom = sVelderMain::drawRandom();
    }
    // Applies to new sessions and rematches alike, so the timer is doubled once per call. The
    // rematch branch sets it back to 10 first, which keeps it at 20 instead of growing each time.
    if (rule.groupMethod == 0)
        rule.gameStartTimer = s8(rule.gameStartTimer * 2);
    storeRule(rule);
    // A rematch stays in the session it already has, so nothing needs to be published again.
    if (rematch)
        return true;
    setSessionMode();
    publishSessionProperties(rule);
    // Private slots are announced only with LobbyMenu at 1 and outside link mode; otherwise the
    // value in the rule is ignored and 0 is passed.
    vdNet::setPrivateSlots(LobbyMenu == 1 && !isLobbyMode(ModeLink) ? rule.privateSlot : 0);
    vdNet::setSearchFilter(0);
    vdNet::setNetMode(rule.netMode);
    return true;
}

// Covers only the rule menu (2) and the editor with session creation (3); other sub-sub-states
// pass through untouched.
void uIdNetLobby00::runHostFlow() {
    switch (getSubSubState()) {
    case 2:
        ruleMenuStep();
        break;
    case 3:
        hostSession();
        break;
    default:
        break;
    }
}

// Takes the answer of the host type menu: 1 goes on to the rule menu, 2 goes back to the top menu,
// and any other value changes nothing.
void uIdNetLobby00::hostTypeStep(s32 answer) {
    if (answer == 1) {
        setSubSubState(2);
        setStep(0);
        resetCursorItems();
        mHeaderBits |= HeaderHostRules;
        showMenuFrame(2);
    } else if (answer == 2) {
        Status = StatusTopMenu;
        resetCursorItems();
        mHeaderBits &= ~u32(HeaderServerHost | HeaderHost);
    }
}

// A rule picked goes on to the editor with the settings that rule lacks switched off; back returns to the
// host type menu.
void uIdNetLobby00::ruleMenuStep() {
    const s32 answer = pickRule();
    if (answer == 1) {
        setSubSubState(3);
        resetCursorItems();
        cSessionRule rule = online::sessionRule();
        // Settings carry over from the rule chosen before. The player cannot switch these off in
        // the editor for such a rule, so an old value would otherwise stay on unnoticed.
        if (isNoHalfTimeRule(rule.gameRule)) {
            rule.isHalfTimeBattle = 0;
            storeRule(rule);
        } else if (rule.gameRule == kRuleKfp) {
            rule.isTeamAtckValid = 0;
            storeRule(rule);
        }
    } else if (answer == 2) {
        resetCursorItems();
        mHeaderBits &= ~HeaderHostRules;
        setSubSubState(1);
        setStep(0);
        MissionMenu = MissionMenuSub = 0;
        mDrawMode = 5;
        showMenuFrame(1);
    }
}

// After the host's rule editor: decide completes the rule and creates the session; the creating message stays
// for `kCreateWait` frames before the waiting room (sub-sub-state 4). A failure shows its message until a key
// and goes back to the rule menu.
void uIdNetLobby00::hostSession() {
    // Steps 0 to 3 are edit, complete, create and wait. Steps 4 and 5 handle a failed creation.
    switch (getStep()) {
    case 0: {
        const s32 answer = editRule(false);
        if (answer == 1) {
            playSound(SoundDecide);
            showConfirmWindow(true);
            showBusyCircles(true);
            mMessageB |= MessageCreating;
            setStep(1);
        } else if (answer == 2) {
            backToRuleMenu();
        }
        break;
    }
    case 1:
        // Has a step of its own because step 2 repeats every frame while the session is being
        // created, and the random draws must be made only once.
        completeRule(false);
        setStep(2);
        mFTimer0 = kCreateWait;
        break;
    case 2: {
        countDownTimer0();
        // A copy is taken and converted anew on each frame and never stored back, so the mediator
        // keeps the rule in its unconverted form. Converting a stored rule a second time would
        // garble it.
        cSessionRule rule = online::sessionRule();
        const sInfoManager* info = sInfoManager::spInstance;
        rule.hostCountry = u8(info ? info->getCountryIndex() : sInfoManager::kNoCountry);
        convertRecord(reinterpret_cast<u8*>(&rule), cSessionRule::kLayout, sizeof(rule));
        u8 id[sizeof(mSessionId)] = {};
        std::memcpy(id, &mSessionId, sizeof(id));
        // Polled each frame: 0 is success, -1 is failure, and other values mean it is still
        // running. The session id is copied in and out around the call so that it persists between
        // polls.
        const s32 result = vdNet::createSession(id, rule.openSlot, &rule, sizeof(rule));
        std::memcpy(&mSessionId, id, sizeof(id));
        if (result == 0) {
            setStep(3);
            // The host is the first and so far only member.
            mTermsCnt = 1;
        } else if (result == -1) {
            showBusyCircles(false);
            mMessageB = (mMessageB & ~MessageCreating) | MessageCreateFailed;
            vdNet::closeSession();
            playSound(SoundCancel);
            setStep(4);
        }
        break;
    }
    case 3:
        // The message time has been running since step 1. If the creation took 10 of the 15
        // frames, 5 are left; a slower one moves on at once.
        if (mFTimer0 > 0.0f) {
            countDownTimer0();
            break;
        }
        showConfirmWindow(false);
        showBusyCircles(false);
        mMessageB &= ~MessageCreating;
        resetCursorItems();
        setSubSubState(4);
        setStep(0);
        break;
    case 4:
        // Runs one frame after the failed session was closed and before any key is accepted, so
        // the next attempt starts from an idle, reset network.
        vdNet::enterIdle();
        resetNetwork();
        setStep(5);
        break;
    case 5:
        if (isAnyKeyInput()) {
            playSound(SoundDecide);
            showConfirmWindow(false);
            mMessageB &= ~MessageCreateFailed;
            backToRuleMenu();
        }
        break;
    default:
        break;
    }
}

// Shared by a cancelled editor and a failed creation. The rule goes back to its defaults, so the
// edits made so far are lost, and the windows and message of the creation are taken down even if
// they were never shown.
void uIdNetLobby00::backToRuleMenu() {
    setDefaultSessionRule();
    if (sNetRuleMediator* mediator = online::rules())
        mediator->resetPersonalRules();
    setSubSubState(2);
    setStep(0);
    MissionMenuSub = 0;
    resetCursorItems();
    mDrawMode = 6;
    showMenuFrame(2);
    showConfirmWindow(false);
    showBusyCircles(false);
    mMessageB &= ~MessageCreating;
    mHeaderBits &= ~HeaderEditing;
}
