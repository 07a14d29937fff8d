// The lobby's draw step: the page by draw mode, the search conditions, the rows of a session rule, the
// session list and the member list with the host's bandwidth line.
#include "MenuInput.h"
#include "OnlineShared.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdNetLobby00.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Passed as the style flags wherever a text starts at the given x, in place of menu::kRight or
// menu::kCentred.
constexpr u32 kLobbyDrawLeft = 0x4000;
// Colours are alpha, red, green, blue from the top byte down, the layout absentColour and
// bandwidthColour rely on when they take single bytes apart.
constexpr u32 kNormal = 0xFFC0C0C0, kSelected = 0xFF00FF00, kOwn = 0xFFFFA500, kHeading = 0xFF87CEEB,
              kUnavailable = 0xFF808080;
// Multiplied into kNormal by lockedColour, so a locked row follows any change of the normal text
// colour.
constexpr u32 kLockedFactor = 0xFF707070;
constexpr s32 kLobbyDrawBase = 720;
constexpr f32 kLobbyDrawCell = 24.0f, kLobbyDrawHintRight = 1152.0f, kLobbyDrawHintGap = 32.0f,
              kLobbyDrawHintY = 620.0f;
// Compared with vdNet::getState() in the waiting room, where it decides which hints the host is
// offered.
constexpr s32 kLobbyDrawNetClosed = 8;
// Both lists and the bandwidth line share this window height and kRowPitch, so a change here moves
// them together. The positions of texts below the rows are separate constants.
constexpr u32 kLobbyDrawRows = 8;
constexpr f32 kRowPitch = 40.0f, kNameBox = 300.0f;

/// Label and help messages of the custom items 0-22.
constexpr s32 kItemLabel[][2] = {{11, 141},    {4, 14},      {7, 17},      {122, 138},   {123, 137},
                                 {8, 18},      {6, 16},      {13, 23},     {139, 140},   {49, 57},
                                 {1114, 1122}, {1115, 1187}, {1118, 1125}, {1120, 1127}, {1119, 1126},
                                 {1121, 1128}, {1200, 1201}, {1181, 1184}, {1180, 1183}, {5, 19},
                                 {10, 20},     {973, 974},   {1444, 1447}};

sMessage::TextStyle textStyle(u32 flags, u32 colour) {
    sMessage::TextStyle style;
    style.mFlags = flags;
    style.mColour = colour;
    return style;
}

u32 lockedColour() { return modulateColor(kNormal, kLockedFactor); }

/// Each colour byte dimmed to 3/8, the alpha byte × 255 / 256.
u32 absentColour(u32 colour) {
    // Integer division rounds down, so a full alpha of 0xFF becomes 0xFE. kNormal 0xFFC0C0C0 gives
    // 0xFE484848, as 192 * 3 / 8 is 72, and kOwn 0xFFFFA500 gives 0xFE5F3D00.
    u32 out = ((colour >> 24) * 255 / 256) << 24;
    for (u32 shift = 0; shift < 24; shift += 8)
        out |= (((colour >> shift) & 0xFF) * 3 / 8) << shift;
    return out;
}

// A rule is the value of condition item 0, so its name comes from the condition messages. An index
// outside the rule table gives -1, which callers test before drawing. The base that
// conditionMessage fills in is dropped here.
s32 ruleNameMessage(s32 rule) {
    s32 base = 0;
    return rule >= 0 && rule < kGameRuleNum ? uIdNetLobby00::conditionMessage(0, rule, base) : -1;
}

// Returns a copy, so a draw step works on one consistent rule. Without a mediator it is a
// default-constructed rule, which lets callers go on without a null test.
cSessionRule currentRule() {
    return sNetRuleMediator::spInstance ? sNetRuleMediator::spInstance->mSessionRule : cSessionRule();
}

/// Button help right-aligned from x 1152, each next one ending 32 pixels left of the last one's start.
struct HintLine {
    // Both pointers are borrowed for the length of one draw call. add uses mpMessage unchecked, so
    // the owner of the line must have tested it.
    sMessage* mpMessage;
    cTrans* mpContext;
    f32 mRight = kLobbyDrawHintRight;
    f32 mY = kLobbyDrawHintY;
    // Measures the text first, because its width decides where the next hint ends. A 100 pixel
    // wide hint at 1152 leaves the next right edge at 1152 - 100 - 32 = 1020. The order of calls
    // is therefore the order from right to left, and a skipped hint leaves no gap.
    void add(s32 base, s32 message) {
        const sMessage::TextStyle style = textStyle(menu::kRight, kNormal);
        sMessage::Box box;
        mpMessage->getMessageLengthOffset(base, message, box, {mRight, mY, kLobbyDrawCell, kLobbyDrawCell},
                                          menu::kRight);
        mpMessage->drawMessageOffset(mpContext, base, message, {mRight, mY, kLobbyDrawCell, kLobbyDrawCell},
                                     style);
        mRight -= box.w + kLobbyDrawHintGap;
    }
};

}  // namespace

// Maps an upstream rate to a member count in steps. Below 192000 it is 4, at 192000 it is 5, at
// 256000 it is 6, at 384000 it is 7 and at 512000 it is 8. From there each further 64000 adds one,
// so 576000 gives 9 and 1024000 reaches the cap of 16.
s32 uIdNetLobby00::advisedMemberCount(s32 upstream) {
    s32 count = 4;
    if (upstream >= 128000 && upstream < 256000)
        count = 4 + (upstream - 128000) / 64000;
    else if (upstream >= 256000 && upstream < 384000)
        count = 6;
    else if (upstream >= 384000 && upstream < 512000)
        count = 7;
    else if (upstream >= 512000)
        count = 8 + (upstream - 512000) / 64000;
    // The last branch grows without limit, so the cap is applied here for every path.
    return std::min(count, 16);
}

u32 uIdNetLobby00::bandwidthColour(s32 upstream, u32 frame) {
    // At most 104 * 19 = 1976 of the 4096 steps of a full turn are used. The sine stays in its
    // first half and is not negative, which the unsigned alpha below depends on.
    const f32 angle = 2.0f * 3.14159265f * 19.0f * f32(frame % 105) / 4096.0f;
    // The alpha pulses from 72 at frame 0 up to 158 at frame 54 and down to 81 at frame 104, then
    // starts again at 72.
    const u32 alpha = u32(s32(std::sin(angle) * 87.0f + 72.0f));
    u32 colour = alpha * 0x1000000u + 0x808000u;
    if (upstream < 128000) {
        // Below 128000 the line shifts towards red while alpha and blue are kept. An upstream of
        // 64000 gives k = 63, so red 192 and green 63. Just under the limit k nears 127, red 128
        // and green 127, which meets the fixed 0x808000 almost without a jump. The clamp also
        // covers a negative rate.
        const u32 k = u32(std::clamp(s32(f32(upstream) / 128000.0f * 127.0f), 0, 127));
        colour = (colour & 0xFF0000FFu) | (255 - k) << 16 | k << 8;
    }
    return colour;
}

bool uIdNetLobby00::isRuleRowLocked(const cSessionRule& rule, u32 item) const {
    // Items 19 to 22 lock when either the rule or the lobby itself is marked as a retry. Draw mode
    // 4 is excepted, because there the rows describe listed sessions and mIsRetryMem belongs to
    // this lobby.
    const bool retry = (rule.isRetry || mIsRetryMem) && mDrawMode != 4 && item >= 19 && item <= 22;
    return (item == 7 && rule.gameRule == kRuleKfp) || (item >= 16 && item <= 18 && LobbyMenu != 0) ||
           (item == 21 && isLobbyMode(ModeLink)) || retry;
}

// Used by the host's editor, the found-session list and the waiting room.
s32 uIdNetLobby00::drawRuleRows(cTrans* context, const cSessionRule& rule, f32 x, f32 y, f32 valueOffset,
                                f32 pitch, u32 selector, bool help) {
    // Works in two ways. Selector 0 draws the full table of label and value rows, while another
    // selector draws the value of that single item without a label. The result is the number of
    // rows drawn, and 0 for a missing message system or a rule out of range.
    sMessage* m = sMessage::spInstance;
    if (!m || rule.gameRule < 0 || rule.gameRule >= kGameRuleNum)
        return 0;
    // Filled by ruleItems with the length of the item table. The row count is held to it and a
    // negative count becomes 0, so the loops below stay inside the table.
    u32 listed = 0;
    const u8* items = ruleItems(rule.gameRule, listed);
    const u32 count = std::min<u32>(u32(std::max(ruleRowCount(rule.gameRule), 0)), listed);
    const bool unavailable = isUnavailableRecord(rule);
    const u32 language = m->getLanguage();
    s32 drawn = 0;
    // The offset, pitch and help arguments play no part in this branch. Since 0 means the full
    // table, item 0 cannot be asked for this way.
    if (selector != 0) {
        for (u32 row = 0; row < count; ++row) {
            if (items[row] == selector) {
                drawRuleValue(context, rule, selector, x, y, 20.0f);
                return 1;
            }
        }
        // The rule has no such item. The dashes keep the cell of a compare column from looking
        // empty, and 0 tells the caller that no value was drawn.
        m->drawText(context, "-----", {x, y, 20.0f, 20.0f}, textStyle(menu::kCentred, kNormal));
        return 0;
    }
    // The y step sits in the loop header, so an item without a label entry still takes up its row
    // and the following rows keep their places.
    for (u32 row = 0; row < count; ++row, y += pitch) {
        const u32 item = items[row];
        if (item >= std::size(kItemLabel))
            continue;
        // An unavailable record greys every label, otherwise each item is judged by itself.
        const bool locked = unavailable || isRuleRowLocked(rule, item);
        // Under kRuleFox item 3 has its own label and help, taken from base 0 instead of the
        // kItemLabel table.
        const bool fox = rule.gameRule == kRuleFox && item == 3;
        // Just the cell height shrinks, to 90 percent (21.6) or 70 percent (16.8). The cell width
        // stays 24.
        f32 height = kLobbyDrawCell;
        // Long labels of some languages are drawn smaller to fit.
        if ((language == 11 && item == 17) || (fox && language >= 4 && language <= 6))
            height = language == 11 && item == 17 ? 21.6f : 16.8f;
        const sMessage::TextStyle style = textStyle(kLobbyDrawLeft, locked ? lockedColour() : kNormal);
        m->drawMessageOffset(context, fox ? 0 : kLobbyDrawBase, fox ? 2014 : kItemLabel[item][0],
                             {x, y, kLobbyDrawCell, height}, style);
        drawRuleValue(context, rule, item, x + valueOffset, y, kLobbyDrawCell);
        ++drawn;
    }
    // The help line of the row under the cursor; the net mode's help tells each mode apart.
    if (!help || mMenuIdx < 0 || u32(mMenuIdx) >= count || items[mMenuIdx] >= std::size(kItemLabel))
        return drawn;
    // mMenuIdx counts rows of the item table, so it indexes items directly. The test above has
    // already kept it inside both this table and kItemLabel.
    const u32 item = items[mMenuIdx];
    f32 helpY = 540.0f, cell = kLobbyDrawCell;
    s32 base = kLobbyDrawBase, message = kItemLabel[item][1];
    if (rule.gameRule == kRuleFox && item == 3) {
        base = 0;
        message = 2017;
    } else if (item == 21) {
        base = 0;
        // The three help texts are consecutive messages: net mode 0 uses 2049, mode 1 uses 2050
        // and mode 2 uses 2051. The clamp keeps a value outside that range from picking an
        // unrelated message.
        message = 2049 + std::clamp<s32>(rule.netMode, 0, 2);
        // For these two languages the text of net mode 2 starts 8 pixels higher and in smaller
        // cells.
        if ((language == 3 || language == 5) && rule.netMode == 2) {
            helpY -= 8.0f;
            cell = 20.0f;
        }
    }
    m->drawMessageOffset(context, base, message, {592.0f, helpY, cell, cell},
                         textStyle(kLobbyDrawLeft, kNormal));
    return drawn;
}

// Draws each condition row as a label with its value 384 pixels to the right, then the help of the
// row under the cursor. The label table is in row order, while values and locks go by item number,
// so getConditionItem must stay in step with the table.
void uIdNetLobby00::drawConditionLabels(cTrans* context) {
    // Label and help messages of the condition rows.
    static constexpr s32 kConditionLabel[kConditionRows][2] = {
        {11, 141}, {7, 142},  {122, 143},   {123, 144},  {1240, 1241},
        {6, 145},  {13, 146}, {1114, 1243}, {973, 1242}, {1444, 1460}};
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    const u32 language = m->getLanguage();
    // The last condition row exists for the server lobby alone.
    const u32 rows = isLobbyMode(ModeServer) ? kConditionRows : kConditionRows - 1;
    // The values are placed from the same x, so the whole block shifts by 8 pixels for language 2.
    const f32 x = language == 2 ? 592.0f : 584.0f;
    for (u32 row = 0; row < rows; ++row) {
        // Row 0 stands apart from the others: it is at 100, row 1 at 148 and row 2 at 180.
        const f32 y = row == 0 ? 100.0f : 148.0f + 32.0f * f32(row - 1);
        const u32 item = getConditionItem(row);
        // A locked condition is still drawn with its value, and both take the dimmed colour.
        const u32 colour = isConditionLocked(mSearchCondition.rule, item) ? lockedColour() : kNormal;
        const f32 height =
            (language == 11 && row == 7) || (language == 12 && row == 5) ? 21.6f : kLobbyDrawCell;
        m->drawMessageOffset(context, kLobbyDrawBase, kConditionLabel[row][0], {x, y, kLobbyDrawCell, height},
                             textStyle(kLobbyDrawLeft, colour));
        drawConditionValue(context, item, x + 384.0f, y, colour);
    }
    // A cursor past the drawn rows gets no help line, which also keeps the index inside the table.
    if (CustomMenu < rows)
        m->drawMessageOffset(context, kLobbyDrawBase, kConditionLabel[CustomMenu][1],
                             {592.0f, 540.0f, kLobbyDrawCell, kLobbyDrawCell},
                             textStyle(kLobbyDrawLeft, kNormal));
}

void uIdNetLobby00::drawCurrentRule(cTrans* context) {
    // The values stand at x 584 + 416 = 1000, and help is on because the cursor moves over these
    // rows.
    drawRuleRows(context, currentRule(), 584.0f, 100.0f, 416.0f, 32.0f, 0, true);
}

// Draw mode 4: up to eight rows of host name and players (filled / total) from the scrolled place, the chosen
// session's rule on the right, and the hints. Only the hints while a search runs. The server lobby adds the
// wide list's compare columns, its server counts and page number.
void uIdNetLobby00::drawSessionList(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    const cSessionSearchList& list = mSearchData;
    // The count is held to the size of the record arrays before anything indexes them.
    const s32 found = std::clamp(list.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
    // The inner max keeps the upper limit from going below 0 on an empty list, since std::clamp
    // needs ordered limits. Selected is then 0 without a valid record behind it, so later uses
    // test found first.
    const s32 selected = std::clamp(list.Cnt, 0, std::max(found - 1, 0));
    const bool server = isLobbyMode(ModeServer);
    if (!(mMessageA & MessageSearching)) {
        // mSelectDispNo is the window row of the cursor. With entry 10 selected on window row 3
        // the list starts at entry 7 and shows entries 7 to 14. The max covers a window row larger
        // than the selected index.
        const s32 first = std::max(selected - mSelectDispNo, 0);
        for (s32 row = 0; row < s32(kLobbyDrawRows) && first + row < found; ++row) {
            const s32 index = first + row;
            const cSessionRule& record = list.mRecord[index];
            const f32 y = 264.0f + kRowPitch * f32(row);
            // On the server lobby an unavailable record turns grey even when it is the selected
            // one, because that test comes second.
            u32 colour = index == selected ? kSelected : kNormal;
            if (server && isUnavailableRecord(record))
                colour = kUnavailable;
            // The record's name may fill its whole array without an end mark. The zeroed buffer is
            // one byte longer, so the copy is always terminated.
            char name[sizeof(record.hostName) + 1] = {};
            std::memcpy(name, record.hostName, sizeof(record.hostName));
            m->drawTextScroll(context, name, {176.0f, y, kLobbyDrawCell, kLobbyDrawCell}, kNameBox, 15,
                              mFTimerNameScr, textStyle(kLobbyDrawLeft, colour));
            // Filled count, slash and total end at fixed right edges, so the columns line up
            // however many digits the numbers have.
            const sMessage::TextStyle heading = textStyle(menu::kRight, kHeading);
            m->drawNumber(context, list.mEntry[index].mFilled, {562.0f, y, kLobbyDrawCell, kLobbyDrawCell},
                          -1, heading, false);
            m->drawText(context, "/", {594.0f, y, kLobbyDrawCell, kLobbyDrawCell}, heading);
            m->drawNumber(context, list.mEntry[index].mTotal, {634.0f, y, kLobbyDrawCell, kLobbyDrawCell}, -1,
                          heading, false);
        }
        const sMessage::TextStyle heading = textStyle(kLobbyDrawLeft, kHeading);
        m->drawMessageOffset(context, kLobbyDrawBase, 60, {220.0f, 180.0f, kLobbyDrawCell, kLobbyDrawCell},
                             heading);
        m->drawMessageOffset(context, kLobbyDrawBase, 61, {176.0f, 228.0f, kLobbyDrawCell, kLobbyDrawCell},
                             heading);
        // The detail flag picks what fills the right side: the selected session's rule, or the
        // compare columns, which the server lobby alone has. Both need at least one found session.
        if (mDetailFlag && found > 0) {
            const cSessionRule& record = list.mRecord[selected];
            const s32 name = ruleNameMessage(record.gameRule);
            if (name >= 0)
                m->drawMessageOffset(context, kLobbyDrawBase, name,
                                     {936.0f, 164.0f, kLobbyDrawCell, kLobbyDrawCell},
                                     textStyle(menu::kCentred, kHeading));
            // Help is off here, as mMenuIdx is the cursor of the rule editor and not of this list.
            drawRuleRows(context, record, 736.0f, 196.0f, 320.0f, 32.0f, 0, false);
        } else if (!mDetailFlag && found > 0 && server) {
            drawCompareColumns(context, first, found);
        }
    }
    HintLine hints{m, context};
    // The test on found comes first, so the record of an empty list is not read. On the server
    // lobby the session must also have a host id other than 0.
    if (found > 0 && isLobbyMode(ModeLive | ModeServer) && !isUnavailableRecord(list.mRecord[selected]) &&
        (!server || list.mRecord[selected].hostXuid != 0))
        hints.add(880, 63);
    hints.add(0, 1153);
    if (found > 0)
        hints.add(0, 67);
    hints.add(0, 1638);
    // The other lobbies are done. What follows is the second hint line, 32 pixels lower, and the
    // server figures.
    if (!server)
        return;
    // The server lobby's page hints, the locator's server count, that count less the locator's third service
    // value for a user without the online privilege, and the page number.
    HintLine pages{m, context, kLobbyDrawHintRight, 652.0f};
    pages.add(0, 2171);
    pages.add(0, mDetailFlag ? 2174 : 2170);
    const sMessage::TextStyle right = textStyle(menu::kRight, kNormal);
    const sMessage::TextStyle left = textStyle(kLobbyDrawLeft, kNormal);
    const s32 servers = vdNet::getServiceProperty8101();
    const sStorage* storage = sStorage::spInstance;
    // A missing storage object counts as a user without the privilege. With 40 servers and a third
    // value of 15 such a user sees 25, and the max keeps the figure from going negative.
    const s32 joinable = storage && storage->getSignInState() == sStorage::SignInOnlinePrivileged
                             ? servers
                             : std::max(servers - vdNet::getServiceProperty8103(), 0);
    m->drawMessageOffset(context, 0, 2161, {1040.0f, 38.0f, kLobbyDrawCell, kLobbyDrawCell}, right);
    m->drawNumber(context, servers, {1064.0f, 38.0f, kLobbyDrawCell, kLobbyDrawCell}, -1, left, false);
    m->drawMessageOffset(context, 0, 2162, {1040.0f, 62.0f, kLobbyDrawCell, kLobbyDrawCell}, right);
    m->drawNumber(context, joinable, {1064.0f, 62.0f, kLobbyDrawCell, kLobbyDrawCell}, -1, left, false);
    // mPage counts from 0 and the page number on screen from 1.
    m->drawNumber(context, mPage + 1, {584.0f, 180.0f, 20.0f, 20.0f}, -1, left, false);
    m->drawMessageOffset(context, 0, 2175, {578.0f, 180.0f, kLobbyDrawCell, kLobbyDrawCell}, right);
}

// The server lobby's wide list: two columns that compare the shown sessions by the search conditions' items
// at the compare index and the next one, the rule item by the rule's name.
void uIdNetLobby00::drawCompareColumns(cTrans* context, s32 first, s32 found) {
    // Used without a null test, because drawSessionList returns before this call when there is no
    // message system.
    sMessage* m = sMessage::spInstance;
    const f32 columnX[2] = {800.0f, 1040.0f};
    for (u32 column = 0; column < 2; ++column) {
        // The remainder wraps the second column round to the first condition when the compare
        // index stands on the last one.
        const u32 item = getConditionItem((mCompareIndex + column) % kConditionRows);
        const f32 x = columnX[column];
        if (item < std::size(kItemLabel))
            m->drawMessageOffset(context, kLobbyDrawBase, kItemLabel[item][0], {x, 228.0f, 20.0f, 20.0f},
                                 textStyle(menu::kCentred, kHeading));
        // Walks the same entries as the name rows of drawSessionList, so first and found must be
        // the values used there. The y is 4 pixels lower to suit the smaller 20 pixel cells.
        for (s32 row = 0; row < s32(kLobbyDrawRows) && first + row < found; ++row) {
            const cSessionRule& record = mSearchData.mRecord[first + row];
            const f32 y = 268.0f + kRowPitch * f32(row);
            // Item 0, the rule itself, cannot go through drawRuleRows, where selector 0 asks for
            // the full table. Its name is drawn below instead.
            if (item != 0) {
                drawRuleRows(context, record, x, y, 0.0f, 0.0f, item, false);
                continue;
            }
            const s32 name = ruleNameMessage(record.gameRule);
            if (name >= 0)
                m->drawMessageOffset(
                    context, kLobbyDrawBase, name, {x, y, 20.0f, 20.0f},
                    textStyle(menu::kCentred, isUnavailableRecord(record) ? lockedColour() : kNormal));
        }
    }
}

// Draw mode 8, the waiting room: the names (the own one in its colour, dimmed when out of the lobby), a mark
// darker the longer its round trip outside net mode 0, the LIVE ranks, the filled / open count, the rule and
// the hints.
void uIdNetLobby00::drawMemberList(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    const sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    if (!m)
        return;
    const cSessionRule rule = currentRule();
    const u32 own = u32(online::myIndex());
    const bool rankColumn = isLobbyMode(ModeLive) && LobbyMenu != 1;
    // An index into the member table, not a count of shown members: the entry at the cursor less
    // the cursor's window row, and at least 0.
    const s32 first = std::max(mSelectMember - mSelectDispNo, 0);
    // Advances for shown entries alone, so empty slots of the table leave no gaps on the screen.
    // The loop ends at eight drawn rows or at the end of the table.
    u32 row = 0;
    for (s32 index = first; index < s32(kMemberNum) && row < kLobbyDrawRows; ++index) {
        const memberDisplayEntry& entry = mMemberDisp[index];
        if (!entry.isValid && !entry.isInvited)
            continue;
        const f32 y = 268.0f + kRowPitch * f32(row++);
        // An invited player who is not a valid member yet gets message 21 in place of the name,
        // and no mark or rank.
        if (!entry.isValid) {
            m->drawMessageOffset(context, kLobbyDrawBase, 21, {176.0f, y, kLobbyDrawCell, kLobbyDrawCell},
                                 textStyle(kLobbyDrawLeft, kNormal));
            continue;
        }
        const bool self = entry.ID == own;
        if (rule.netMode != 0) {
            // The own entry counts as no delay and gets a white mark. A round trip of 0.25 gives
            // u32(0.75 * 255) = 191, a grey of 0xFFBFBFBF, and a value of 1 or more gives black.
            const f32 trip = self ? 0.0f : std::clamp(vdNet::getPeerRoundTrip(s32(entry.ID)), 0.0f, 1.0f);
            const u32 grey = u32((1.0f - trip) * 255.0f);
            m->drawText(context, "!", {116.0f, y, kLobbyDrawCell, kLobbyDrawCell},
                        textStyle(kLobbyDrawLeft, 0xFF000000 | grey << 16 | grey << 8 | grey));
        }
        u32 colour = self ? kOwn : kNormal;
        // Applied after the choice between own and normal colour, so the own name stays
        // recognisable when dimmed. The rank takes the dimmed colour too.
        if (!entry.isLobby)
            colour = absentColour(colour);
        // One byte longer than the stored name and zeroed, so a name of full length is still
        // terminated.
        char name[cPersonalRule::kNameLength + 1] = {};
        std::memcpy(name, entry.name, cPersonalRule::kNameLength);
        m->drawTextScroll(context, name, {176.0f, y, kLobbyDrawCell, kLobbyDrawCell}, kNameBox, 15,
                          mFTimerNameScr, textStyle(kLobbyDrawLeft, colour));
        if (rankColumn) {
            const f32 height = m->getLanguage() == 11 ? 16.8f : kLobbyDrawCell;
            m->drawMessageOffset(context, 1130, 66, {534.0f, y, kLobbyDrawCell, height},
                                 textStyle(kLobbyDrawLeft, colour));
            m->drawNumber(context, entry.rank, {606.0f, y, kLobbyDrawCell, kLobbyDrawCell}, -1,
                          textStyle(menu::kRight, colour), false);
        }
    }
    const sMessage::TextStyle heading = textStyle(kLobbyDrawLeft, kHeading);
    m->drawMessageOffset(context, kLobbyDrawBase, 62, {232.0f, 180.0f, kLobbyDrawCell, kLobbyDrawCell},
                         heading);
    m->drawMessageOffset(context, kLobbyDrawBase, 63, {176.0f, 228.0f, kLobbyDrawCell, kLobbyDrawCell},
                         heading);
    if (rankColumn)
        m->drawMessageOffset(context, kLobbyDrawBase, 66, {534.0f, 228.0f, kLobbyDrawCell, kLobbyDrawCell},
                             heading);
    const sMessage::TextStyle count = textStyle(menu::kRight, kHeading);
    m->drawNumber(context, s32(mValidTermsCnt), {540.0f, 180.0f, kLobbyDrawCell, kLobbyDrawCell}, -1, count,
                  false);
    m->drawText(context, "/", {572.0f, 180.0f, kLobbyDrawCell, kLobbyDrawCell}, count);
    m->drawNumber(context, rule.openSlot, {612.0f, 180.0f, kLobbyDrawCell, kLobbyDrawCell}, -1, count, false);
    const s32 name = ruleNameMessage(rule.gameRule);
    if (name >= 0)
        m->drawMessageOffset(context, kLobbyDrawBase, name, {936.0f, 164.0f, kLobbyDrawCell, kLobbyDrawCell},
                             textStyle(menu::kCentred, kHeading));
    drawRuleRows(context, rule, 736.0f, 196.0f, 320.0f, 32.0f, 0, false);
    const bool host = online::isHost();
    const bool closed = vdNet::getState() == kLobbyDrawNetClosed;
    if (mIsRetryMem && host && !closed)
        m->drawMessageOffset(context, kLobbyDrawBase, 1109, {1152.0f, 654.0f, kLobbyDrawCell, kLobbyDrawCell},
                             textStyle(menu::kRight, kNormal));
    HintLine hints{m, context};
    const bool live = isLobbyMode(ModeLive | ModeServer);
    if (live && (isSelectedPlayerValid() || (!isLobbyMode(ModeLink) && host && closed)))
        hints.add(880, 63);
    if (canInvite() ||
        (!isLobbyMode(ModeLink) && LobbyMenu == 1 && mTermsCnt + 1 < rule.openSlot && host && closed))
        hints.add(kLobbyDrawBase, 30);
    // A host gets this branch while the network state is not closed, or when it is closed but the
    // start has failed. Otherwise the host sees the same hint 35 as a guest.
    if (host && !(closed && !(mMessageA & MessageStartFailed))) {
        hints.add(kLobbyDrawBase, 34);
        if (isHostWithPlayers())
            hints.add(kLobbyDrawBase, 33);
    } else {
        hints.add(kLobbyDrawBase, 35);
    }
    // The line marks how many members the host's upstream is advised to carry.
    if (live && rule.netMode == 0 && rule.hostUpstream != 0 && mediator)
        drawBandwidthLine(context, rule.hostUpstream, first);
}

s32 uIdNetLobby00::bandwidthLineRow(s32 upstream, s32 first) {
    const s32 advised = advisedMemberCount(upstream);
    // The result is the row the line is drawn above, so row 8 is allowed and lies under the last
    // name. With first 0 and 4 advised members it is row 4, with first 6 the same 4 is scrolled
    // out and gives -1.
    return advised < first || advised > first + s32(kLobbyDrawRows) ? -1 : advised - first;
}

// The line is placed 13 pixels above the name of its row: row 4 gives y 255 + 160 = 415, between
// the names at 388 and 428.
void uIdNetLobby00::drawBandwidthLine(cTrans* context, s32 upstream, s32 first) {
    const s32 row = bandwidthLineRow(upstream, first);
    sPrim* prim = sPrim::spInstance;
    if (row < 0)
        return;
    if (!prim || !context)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    // Without the main object the pulse stands still at frame 0, with the line still visible at
    // alpha 72.
    const u32 colour = bandwidthColour(upstream, main ? main->getSystemTimerVF() : 0);
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(112.0f, 255.0f + kRowPitch * f32(row), 528.0f, 2.0f, 1.0f, colour,
                       sPrim::sDefaultQuadHeader, 4095, 256);
}

// Puts the layout in step with mDetailFlag: the items of the detail page and those of the wide
// list are shown in turn, never together. It must run after a change of the flag or the list
// cursor, which pageTypeB does by calling it last.
void uIdNetLobby00::showTypeBRows() {
    if (!isLobbyMode(ModeServer))
        return;
    const bool detail = mDetailFlag != 0;
    showListWindow(detail, mSearchData.Cnt, mSearchData.FoundCnt, mSelectDispNo);
    placeListRows(!detail, mSearchData.Cnt, mSearchData.FoundCnt, mSelectDispNo);
    showListHeader(true);
    for (const char* name : {"015_typeB_window_0", "016_typeB_window1", "017_subtitl_0", "018_subtitl_1"})
        showItem(name, detail);
    for (const char* name : {"061_listplay01", "062_listplay02", "071_listplayright01", "072_listplayright02",
                             "073_listplayleft01", "074_listplayleft02"})
        showItem(name, !detail);
}

// On the server lobby's found-session list: the page input switches between the chosen session's rule and the
// wide list, whose compare column the left and right inputs step through ten settings.
void uIdNetLobby00::pageTypeB() {
    if (!isLobbyMode(ModeServer))
        return;
    static constexpr u32 kPadRightTrigger = 0x800, kPadRight = 0x20020, kPadLeft = 0x80080;
    static constexpr u32 kKeyRightShift = 0xA1, kActionLeftClick = 14;
    const sVelderPad* p = sVelderPad::spVelderInstance;
    // Without a pad object there is neither a trigger nor a click, and the step just refreshes the
    // layout.
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    const bool click = p && p->isActionOn(kActionLeftClick);
    // A click counts when the named layout item exists and the cursor is on it. The order of the
    // tests keeps a missing item from reaching isCursorOnItem.
    const auto clickOn = [&](const char* name) {
        const uSprMap* item = findItem(ZeText(name));
        return click && item && isCursorOnItem(item);
    };
    // The pad trigger, a click on the page hint and the key do the same thing, and pressing
    // several at once still switches once.
    if ((trigger & kPadRightTrigger) || (click && mPageHintFlag[0]) ||
        (p && p->isKeyTriggered(kKeyRightShift))) {
        playSound(SoundCursor);
        mDetailFlag = mDetailFlag ? 0 : 1;
    }
    // Looks at the flag after the switch above, so a left or right input arriving together with
    // the switch to the wide list already moves the columns.
    if (mDetailFlag == 0) {
        if ((trigger & kPadRight) || clickOn("071_listplayright01")) {
            // The index runs from 0 to 9 and wraps at both ends: right from 9 gives 0, and left
            // from 0 gives 9.
            mCompareIndex = mCompareIndex >= 9 ? 0 : mCompareIndex + 1;
            playSound(SoundCursor);
        } else if ((trigger & kPadLeft) || clickOn("073_listplayleft01")) {
            mCompareIndex = mCompareIndex == 0 ? 9 : mCompareIndex - 1;
            playSound(SoundCursor);
        }
    }
    showTypeBRows();
}

// The colour is fixed and the alpha pulses over 90 ticks. The angle reaches 89 * 22 = 1958 of 4096
// steps, less than half a turn, so the sine is not negative. Alpha goes from 40 up to 158 near
// tick 46 and back to 56 before it restarts.
u32 uIdNetLobby00::cursorColour(u32 tick) {
    const f32 angle = f32((tick % 90) * 22) * 2.0f * 3.14159265f / 4096.0f;
    return u32(s32(std::sin(angle) * 119.0f + 40.0f)) << 24 | 0x805200u;
}

void uIdNetLobby00::drawCursor(cTrans* context) {
    constexpr s32 kCursorLayer = 5;
    constexpr u16 kCursorPriority = 256;
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const u32 tick = main ? u32(main->mSystemTimerVF) : 0;
    // beginSimple can return no batch, and the cursor is then left out for this frame.
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(scaleX(mHoverRect[0]), scaleY(mHoverRect[1]), scaleX(mHoverRect[2]),
                       scaleY(mHoverRect[3]), 1.0f, cursorColour(tick), {menu::kFlatQuadState, 0},
                       kCursorLayer, kCursorPriority);
}

// Besides giving an answer this draws the lobby's texts and its own sprites, so calling it twice
// in a frame would draw them twice. The states that return false leave before the first draw. A
// null context returns true with nothing drawn.
bool uIdNetLobby00::canDraw(cTrans* context) {
    if (!context)
        return true;
    if (mIsInvitedProc)
        return false;
    if (EachMenu == 3 && getSubSubState() >= 4 && getSubSubState() <= 6)
        return false;
    if ((mpRanking && getLobbyState() == StateError) || mpCharSelect)
        return false;
    // Prompts and hover cursor are drawn ahead of the page texts, headers and sprites.
    if (mIsOverWindow)
        drawPrompts(context);
    if (mIsHover)
        drawCursor(context);
    switch (mDrawMode) {
    case 3:
        drawConditionLabels(context);
        break;
    case 4:
        drawSessionList(context);
        break;
    case 7:
        drawCurrentRule(context);
        break;
    case 8:
        drawMemberList(context);
        break;
    case 9:
        drawTeamMembers(context);
        break;
    default:
        drawMenuTexts(context);
        break;
    }
    drawHeaders(context);
    // An open window's texts carry the hints already.
    if (!mIsOverWindow)
        drawHints(context);
    // The texts above do not need the layout resource, so a lobby without it still shows them and
    // leaves out the sprites.
    if (!mpResource)
        return true;
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    // The row bars, voice marks and player icons are the lobby's own copies, drawn over the layout.
    for (uSprMap& bar : mListBar)
        drawSprMap(context, this, mpSprAnm, &bar, mode, nullptr, 0.0f);
    for (uSprMap& icon : mVoiceIcon)
        drawSprMap(context, this, mpSprAnm, &icon, mode, nullptr, 0.0f);
    // The two icon arrays are drawn in pairs, so a member's second icon comes after the first.
    for (u32 k = 0; k < kMemberNum; ++k) {
        drawSprMap(context, this, mpSprAnm, &mPlayerIcon0[k], mode, nullptr, 0.0f);
        drawSprMap(context, this, mpSprAnm, &mPlayerIcon1[k], mode, nullptr, 0.0f);
    }
    return true;
}
