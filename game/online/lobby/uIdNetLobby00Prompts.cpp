// The lobby's message-window texts by its two message words and its headings by the header bits.
#include "sMessage.h"
#include "sVelderMain.h"
#include "uIdNetLobby00.h"

namespace {

constexpr u32 kLeft = 0x4000, kRight = 0x4800, kCentred = 0x5000;
constexpr u32 kBusyFlag = 0x1000000;
constexpr f32 kCell = 24.0f;
// The hints are laid out from this right edge leftwards, so the back hint has to be measured
// before the decide hint can be placed.
constexpr f32 kHintRight = 1152.0f, kHintY = 608.0f, kHintGap = 32.0f;
constexpr f32 kCentreX = 640.0f, kTextY = 316.0f, kSubTextY = 348.0f, kButtonY = 412.0f;
constexpr s32 kMessageDecide = 67, kMessageBack = 1153, kMessageYes = 751, kMessageNo = 752;

/// A bit of the first (`mIsB` false) or second message word, its text at y 316 and a further text.
struct PromptBit {
    bool mIsB;
    u32 mBit;
    s32 mText;     // at (640, 316); -1 none
    s32 mFurther;  // -1 none; the decide text or a line at y 348
};
// kYesNo is a marker and not a message number. It has to be tested before the general case in
// getPromptTexts, since -2 differs from kNone and would otherwise be added as a message.
enum : s32 { kNone = -1, kYesNo = -2 };
// As the further text, 67 goes to the button line at y 412, kYesNo gives the yes and no pair
// there, and another number goes to y 348. Bits can combine: 0x1 and 0x2 of the second word give
// 1648 at y 316 with 1649 below it.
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
// The last number picks the row of kHeaderPlace. Two set bits with the same place give two texts
// at one position, so whoever sets a bit has to clear its neighbours of that place first.
constexpr HeaderBit kHeaderBits[] = {{0x2, 770, 0},   {0x4, 720, 0},   {0x8, 722, 0},   {0x10, 2163, 0},
                                     {0x20, 2169, 1}, {0x40, 2173, 1}, {0x80, 2168, 1}, {0x100, 790, 1},
                                     {0x200, 791, 1}, {0x400, 798, 1}, {0x800, 771, 1}};
constexpr f32 kHeaderPlace[][2] = {{152.0f, 148.0f}, {168.0f, 196.0f}, {184.0f, 244.0f}, {200.0f, 292.0f}};

// Without a message system the width is 0, which moves the next hint by the gap alone.
f32 messageWidth(s32 message, f32 x, f32 y, u32 flags) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return 0.0f;
    sMessage::Box box;
    m->getMessageLengthOffset(0, message, box, {x, y, kCell, kCell}, flags);
    return box.w;
}

// Reads the first `count` entries and no more, as the callers leave the rest of their array
// unfilled.
void drawTexts(cTrans* context, const uIdNetLobby00::ScreenText* texts, u32 count) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    for (u32 i = 0; i < count; ++i) {
        sMessage::TextStyle style;
        style.mFlags = texts[i].mFlags;
        m->drawMessageNo(context, texts[i].mMessage, {texts[i].mX, texts[i].mY, kCell, kCell}, style);
    }
}

}  // namespace

// Fills `out` with the foot hints first and the window texts after them, and returns how many were
// written. Once kScreenTextMax is reached further texts are dropped, so the end of kPromptBits is
// the first to go.
u32 uIdNetLobby00::getPromptTexts(ScreenText (&out)[kScreenTextMax]) const {
    u32 count = 0;
    const auto add = [&](s32 message, f32 x, f32 y, u32 flags) {
        if (count < kScreenTextMax)
            out[count++] = {message, x, y, flags};
    };
    const sVelderMain* main = sVelderMain::getInstance();
    // The busy flag hides the two foot hints but not the window texts below. With no main instance
    // the hints are shown.
    if (!main || !(main->mSystemFlag & kBusyFlag)) {
        f32 x = kHintRight;
        if (mMessageA & MessageBack) {
            add(kMessageBack, x, kHintY, kRight);
            // x is the right edge of the next hint. With a back text 100 wide, the decide hint
            // ends at 1152 - (100 + 32) = 1020; without the back bit it stays at 1152.
            x -= messageWidth(kMessageBack, x, kHintY, kRight) + kHintGap;
        }
        if (mMessageA & MessageDecide)
            add(kMessageDecide, x, kHintY, kRight);
    }
    for (const PromptBit& bit : kPromptBits) {
        // The same bit value can stand in both words with different texts, for example 0x80, so
        // mIsB has to choose the word before the bit is tested.
        if (!((bit.mIsB ? mMessageB : mMessageA) & bit.mBit))
            continue;
        if (bit.mText != kNone)
            add(bit.mText, kCentreX, kTextY, kCentred);
        if (bit.mFurther == kYesNo) {
            add(kMessageYes, 560.0f, kButtonY, kCentred);
            add(kMessageNo, 720.0f, kButtonY, kCentred);
        } else if (bit.mFurther == kMessageDecide) {
            add(kMessageDecide, kCentreX, kButtonY, kCentred);
        } else if (bit.mFurther != kNone) {
            add(bit.mFurther, kCentreX, kSubTextY, kCentred);
        }
    }
    return count;
}

u32 uIdNetLobby00::getHeaderTexts(ScreenText (&out)[kScreenTextMax]) const {
    u32 count = 0;
    for (const HeaderBit& bit : kHeaderBits) {
        if ((mHeaderBits & bit.mBit) && count < kScreenTextMax)
            out[count++] = {bit.mText, kHeaderPlace[bit.mPlace][0], kHeaderPlace[bit.mPlace][1], kLeft};
    }
    return count;
}

void uIdNetLobby00::drawPrompts(cTrans* context) {
    ScreenText texts[kScreenTextMax];
    // The array is filled while the arguments are worked out, so the texts are ready before
    // drawTexts reads them.
    drawTexts(context, texts, getPromptTexts(texts));
}

void uIdNetLobby00::drawHeaders(cTrans* context) {
    ScreenText texts[kScreenTextMax];
    drawTexts(context, texts, getHeaderTexts(texts));
}
