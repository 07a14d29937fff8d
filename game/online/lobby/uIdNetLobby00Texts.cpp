// The lobby's message-window texts by its two message words, its headings by the header bits and the
// entries of its menu pages.
#include "MenuInput.h"
#include "OnlineShared.h"
#include "sMessage.h"
#include "sVelderMain.h"
#include "uIdNetLobby00.h"

#include <iterator>

namespace {

// Turns the lobby's state into short lists of message numbers with positions, then draws them.
// Four builders read the message words, header bits, draw mode and menu indices, fill an array
// owned by the caller and return how many entries are valid; each draw method rebuilds its list on
// the stack and hands it to `drawTexts`. The builders change no lobby state, so what appears
// follows directly from the bits and indices set elsewhere. The prompt builder starts from the
// hint builder's result, so the prompts already include the hints.
constexpr u32 kLobbyTextsLeft = 0x4000;
constexpr f32 kLobbyTextsCell = 24.0f, kLobbyTextsSmallCell = 20.0f, kSmallHelpRaise = 8.0f;
constexpr f32 kLobbyTextsHintRight = 1152.0f, kLobbyTextsHintY = 608.0f, kLobbyTextsHintGap = 32.0f;
constexpr f32 kCentreX = 640.0f, kTextY = 316.0f, kSubTextY = 348.0f, kButtonY = 412.0f;
constexpr s32 kMessageDecide = 67, kMessageBack = 1153, kMessageYes = 751, kMessageNo = 752;

/// A bit of the first (`mIsB` false) or second message word, its text at y 316 and a further text.
struct PromptBit {
    bool mIsB;
    u32 mBit;
    s32 mText;     // at (640, 316); -1 none
    s32 mFurther;  // -1 none; the decide text or a line at y 348
};
// Both values are negative, so they cannot collide with a message number; `kYesNo` stands for the
// pair of answers instead of one text.
enum : s32 { kNone = -1, kYesNo = -2 };
// Bits are tested in this order and do not exclude one another: two set bits with a `mText` both
// land on (640, 316). Example: 0x400 in the first word gives 744 at y 316, then 751 at x 560 and
// 752 at x 720, both at y 412.
constexpr PromptBit kPromptBits[] = {
    {false, 0x20, kNone, 800},    {false, 0x40, kNone, 801},   {false, 0x80, kNone, 848},
    {true, 0x100, 848, 67},       {false, 0x400, 744, kYesNo}, {false, 0x800, 745, kYesNo},
    {false, 0x1000, 746, kYesNo}, {false, 0x4000, 764, 67},    {false, 0x8000, 787, 67},
    {false, 0x10000, 1403, 67},   {false, 0x20000, 1403, 67},  {false, 0x100000, 1041, 67},
    {false, 0x200000, 1042, 67},  {false, 0x400000, 1043, 67}, {false, 0x800000, kNone, 1405},
    {true, 0x200, 1405, 67},      {true, 0x80, kNone, 1410},   {false, 0x1000000, 141, kNone},
    {true, 0x1, 1648, kNone},     {true, 0x2, kNone, 1649},    {true, 0x4, 1650, 67},
    {true, 0x8, 1656, kNone},     {true, 0x10, kNone, 1657},   {true, 0x20, kNone, 1658},
};

/// A header bit, its heading and its place (0-3: A-D).
struct HeaderBit {
    u32 mBit;
    s32 mText;
    u32 mPlace;
};
constexpr HeaderBit kHeaderBits[] = {{0x2, 770, 0},   {0x4, 720, 0},   {0x8, 722, 0},   {0x10, 2163, 0},
                                     {0x20, 2169, 1}, {0x40, 2173, 1}, {0x80, 2168, 1}, {0x100, 790, 1},
                                     {0x200, 791, 1}, {0x400, 798, 1}, {0x800, 771, 1}};
// Each place lies 16 right of and 48 below the one before, giving a stepped column.
constexpr f32 kHeaderPlace[][2] = {{152.0f, 148.0f}, {168.0f, 196.0f}, {184.0f, 244.0f}, {200.0f, 292.0f}};

constexpr f32 kMenuX = 584.0f, kMenuY = 100.0f, kMenuStep = 32.0f;
// The longest list has 11 rows, so its last one starts at 100 + 10 * 32 = 420 and a 24-high cell
// ends at 444, clear of even the raised description at 460.
constexpr f32 kDescriptionY = 468.0f;  // below the longest list
// `kRuleTable` holds names and descriptions as offsets from this number, so an `mName` of 2 is
// message 722.
constexpr s32 kRuleBase = 720;
constexpr s32 kOption[] = {1894, 1895, 1896}, kOptionHelp[] = {1897, 1898, 1899};
constexpr s32 kFilter[] = {880, 881, 1915}, kFilterHelp[] = {900, 901, 1916};
// The boards of each filter kind and their descriptions.
constexpr s32 kBoards0[] = {1917, 886},
              kBoards1[] = {840, 1818, 1817, 851, 1819, 1822, 2100, 841, 2099, 852, 1820},
              kBoards2[] = {1918, 1922};
// Matched to the board names by index: an entry added to one array needs its partner in the other
// and a new count in `kBoards`. The third kind reuses the first kind's descriptions.
constexpr s32 kBoardsHelp0[] = {902, 906},
              kBoardsHelp1[] = {909, 1886, 1885, 910, 1887, 1890, 1892, 908, 1891, 911, 1888};
struct Boards {
    const s32* mpNames;
    const s32* mpHelp;
    u32 mCount;
};
constexpr Boards kBoards[] = {
    {kBoards0, kBoardsHelp0, 2}, {kBoards1, kBoardsHelp1, 11}, {kBoards2, kBoardsHelp0, 2}};
// The match-type rows' texts by `EachMenu`.
constexpr s32 kMatchType[] = {790, 791, 798, 771}, kMatchTypeHelp[] = {792, 793, 799, 775};

// An index outside the table gives -1, which the callers treat as no text. A negative index
// becomes a huge `u32` and ends the same way.
template <class T, u32 N>
s32 lobbyTextsPick(const T (&table)[N], u32 index) {
    return index < N ? table[index] : -1;
}

f32 lobbyTextsMessageWidth(s32 message, f32 x, f32 y, u32 flags) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return 0.0f;
    sMessage::Box box;
    m->getMessageLengthOffset(0, message, box, {x, y, kLobbyTextsCell, kLobbyTextsCell}, flags);
    return box.w;
}

void drawTexts(cTrans* context, const uIdNetLobby00::ScreenText* texts, u32 count) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    for (u32 i = 0; i < count; ++i) {
        sMessage::TextStyle style;
        style.mFlags = texts[i].mFlags;
        m->drawMessageNo(context, texts[i].mMessage,
                         {texts[i].mX, texts[i].mY, texts[i].mCellW, texts[i].mCellH}, style);
    }
}

}  // namespace

// Lays the hints out from the right edge leftwards. If the back text is 100 wide, the decide
// hint's right edge is 1152 - (100 + 32) = 1020; without a back hint it stays at 1152. While the
// busy flag is set the list is empty.
u32 uIdNetLobby00::getHintTexts(ScreenText (&out)[kScreenTextMax]) const {
    u32 count = 0;
    const sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & online::kBusyFlag))
        return 0;
    f32 x = kLobbyTextsHintRight;
    if (mMessageA & MessageBack) {
        out[count++] = {kMessageBack, x, kLobbyTextsHintY, menu::kRight};
        x -= lobbyTextsMessageWidth(kMessageBack, x, kLobbyTextsHintY, menu::kRight) + kLobbyTextsHintGap;
    }
    if (mMessageA & MessageDecide)
        out[count++] = {kMessageDecide, x, kLobbyTextsHintY, menu::kRight};
    return count;
}

// The hints take the first entries and the prompts follow them. Busy suppresses just the hints;
// the prompts are still added, then from entry 0.
u32 uIdNetLobby00::getPromptTexts(ScreenText (&out)[kScreenTextMax]) const {
    u32 count = getHintTexts(out);
    // Texts past the array's capacity are dropped, so a combination of many bits cannot write
    // beyond `out`.
    const auto add = [&](s32 message, f32 x, f32 y, u32 flags) {
        if (count < kScreenTextMax)
            out[count++] = {message, x, y, flags};
    };
    for (const PromptBit& bit : kPromptBits) {
        if (!((bit.mIsB ? mMessageB : mMessageA) & bit.mBit))
            continue;
        if (bit.mText != kNone)
            add(bit.mText, kCentreX, kTextY, menu::kCentred);
        // The two special values have to be tested before the general case, which would otherwise
        // pass -2 on as a message number or put the decide text at y 348 instead of 412.
        if (bit.mFurther == kYesNo) {
            // These positions have to agree with the boxes `hoverYesNo` tests for the mouse: x 560
            // and 720, y 412.
            add(kMessageYes, 560.0f, kButtonY, menu::kCentred);
            add(kMessageNo, 720.0f, kButtonY, menu::kCentred);
        } else if (bit.mFurther == kMessageDecide) {
            add(kMessageDecide, kCentreX, kButtonY, menu::kCentred);
        } else if (bit.mFurther != kNone) {
            add(bit.mFurther, kCentreX, kSubTextY, menu::kCentred);
        }
    }
    return count;
}

u32 uIdNetLobby00::getHeaderTexts(ScreenText (&out)[kScreenTextMax]) const {
    u32 count = 0;
    // A negative message is skipped, so a menu index outside its table leaves the place empty.
    // Just the cell width can be changed here; the height stays at the default of `ScreenText`.
    const auto add = [&](s32 message, u32 place, f32 cellW = kLobbyTextsCell) {
        if (message >= 0 && count < kScreenTextMax)
            out[count++] = {message, kHeaderPlace[place][0], kHeaderPlace[place][1], kLobbyTextsLeft, cellW};
    };
    for (const HeaderBit& bit : kHeaderBits) {
        if (mHeaderBits & bit.mBit)
            add(bit.mText, bit.mPlace);
    }
    if (mHeaderBits & HeaderHostRules)
        add(lobbyTextsPick(kOption, MissionMenu), 2);
    // The rule being edited names itself in the fourth place.
    if (const s32 rule = online::sessionRule().gameRule;
        (mHeaderBits & HeaderEditing) && rule >= 0 && rule < kGameRuleNum)
        add(kRuleBase + kRuleTable[rule].mName, 3);
    // The third group's label is narrowed to fit in one language.
    if (mHeaderBits & HeaderBoardList)
        add(lobbyTextsPick(kFilter, RankMenu), 2,
            RankMenu == 2 && menu::language() == 12 ? kLobbyTextsSmallCell : kLobbyTextsCell);
    return count;
}

u32 uIdNetLobby00::getMenuTexts(ScreenText (&out)[kScreenTextMax]) const {
    u32 count = 0;
    // The row's height comes from the number of entries stored so far, so a skipped message leaves
    // no gap; the fourth entry sits at 100 + 3 * 32 = 196.
    const auto entry = [&](s32 message) {
        if (message >= 0 && count < kScreenTextMax) {
            out[count] = {message, kMenuX, kMenuY + kMenuStep * f32(count), kLobbyTextsLeft};
            ++count;
        }
    };
    s32 help = -1;
    // Some languages' long descriptions are drawn smaller and a little higher to fit.
    bool isSmallHelp = false;
    const u32 language = menu::language();
    // A draw mode without a case leaves both list and description empty, and the result is 0.
    switch (mDrawMode) {
    case 2: {
        // Rank match: all four; player match: three with hosting, else quick search and hosting.
        const u32 rows = LobbyMenu == 0 ? 4 : isHostingOffered() ? 3 : 2;
        // With two rows the second one takes table entry 2 (798), passing over entry 1. `EachMenu`
        // indexes the full table rather than the visible rows, so that row's description needs
        // `EachMenu` to be 2.
        for (u32 row = 0; row < rows; ++row)
            entry(kMatchType[rows == 2 && row == 1 ? 2 : row]);
        help = lobbyTextsPick(kMatchTypeHelp, EachMenu);
        break;
    }
    case 5:
        for (const s32 message : kOption)
            entry(message);
        help = lobbyTextsPick(kOptionHelp, MissionMenu);
        break;
    case 6: {
        // `ruleMenuRule` turns a row into an index of `kRuleTable`, used here without a check, so
        // each row below `ruleMenuRows` has to have a rule. The cursor's row is checked: a
        // negative rule gives no description.
        for (u32 row = 0; row < ruleMenuRows(MissionMenu); ++row)
            entry(kRuleBase + kRuleTable[ruleMenuRule(MissionMenu, row)].mName);
        const s32 rule = ruleMenuRule(MissionMenu, MissionMenuSub);
        help = rule >= 0 ? kRuleBase + kRuleTable[rule].mDescription : -1;
        isSmallHelp = MissionMenu == 0 &&
                      ((MissionMenuSub == 2 && language == 6) || (MissionMenuSub == 5 && language == 3));
        break;
    }
    case 14:
        for (const s32 message : kFilter)
            entry(message);
        help = lobbyTextsPick(kFilterHelp, RankMenu);
        isSmallHelp = RankMenu == 2 && (language == 11 || language == 12);
        break;
    case 15:
        // An unknown filter kind draws nothing; the test also guards the access to `kBoards`.
        if (RankMenu < std::size(kBoards)) {
            const Boards& boards = kBoards[RankMenu];
            for (u32 n = 0; n < boards.mCount; ++n)
                entry(boards.mpNames[n]);
            help = RankMenuSub < boards.mCount ? boards.mpHelp[RankMenuSub] : -1;
            isSmallHelp =
                RankMenu == 1 && language == 12 && (RankMenuSub == 0 || RankMenuSub == 6 || RankMenuSub == 8);
        }
        break;
    default:
        break;
    }
    // Added after the rows because `entry` uses `count` for the height.
    if (help >= 0 && count < kScreenTextMax) {
        ScreenText& text = out[count++];
        text = {help, kMenuX, kDescriptionY, kLobbyTextsLeft};
        // The small form starts at 468 - 8 = 460 with 20 by 20 cells.
        if (isSmallHelp) {
            text.mY -= kSmallHelpRaise;
            text.mCellW = text.mCellH = kLobbyTextsSmallCell;
        }
    }
    return count;
}

void uIdNetLobby00::drawPrompts(cTrans* context) {
    // Filled while the arguments of `drawTexts` are evaluated, so the entries are ready before its
    // loop reads them.
    ScreenText texts[kScreenTextMax];
    drawTexts(context, texts, getPromptTexts(texts));
}

void uIdNetLobby00::drawMenuTexts(cTrans* context) {
    ScreenText texts[kScreenTextMax];
    drawTexts(context, texts, getMenuTexts(texts));
}

void uIdNetLobby00::drawHeaders(cTrans* context) {
    ScreenText texts[kScreenTextMax];
    drawTexts(context, texts, getHeaderTexts(texts));
}

void uIdNetLobby00::drawHints(cTrans* context) {
    ScreenText texts[kScreenTextMax];
    drawTexts(context, texts, getHintTexts(texts));
}
