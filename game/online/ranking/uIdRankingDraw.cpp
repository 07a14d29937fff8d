// The leaderboard screen's drawing: the board with its rows, the pickers and the title.
#include "MenuInput.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sVelderMain.h"
#include "uIdRanking.h"

#include <cmath>
#include <cstdio>

namespace {

// Paints the leaderboard screen from the state that the frame update has left in the object.
// canDraw is the entry: it draws the tiles and the background, then the waiting message while
// mIsBusy is set, the open picker or the board, and lastly the title. Both page rows and the own
// row go through drawRow, which lays out its columns by board type. Drawing also writes state that
// input reads later: drawPicker marks its cursor items as displayed, and drawBoard records whether
// the row under the cursor is filled.
constexpr u32 kYellow = 0xFFFFFF00;
// Sprite numbers indexed by mBoardNo on boards of type 1, in step with the eleven titles of kRules
// in drawTitle. A board added to or moved in one table needs the same change in the other and in
// the modulo 11 of both lookups.
constexpr s32 kRuleMarks[11] = {194, 199, 200, 195, 196, 197, 198, 201, 202, 203, 204};
constexpr s32 kRankingDrawCountrySprite = 50;

void rankingDrawMessage(cTrans* context, s32 number, f32 x, f32 y, f32 size, u32 colour, u32 flags) {
    if (sMessage* m = sMessage::spInstance)
        m->drawMessageNo(context, number, {x, y, size, size}, menu::style(colour, flags));
}

void rankingDrawText(cTrans* context, const char* string, f32 x, f32 y, f32 size, u32 colour, u32 flags) {
    if (sMessage* m = sMessage::spInstance)
        m->drawText(context, string, {x, y, size, size}, menu::style(colour, flags));
}

/// `value` in at most `digits` digits (all nines above them), right-aligned at `x`.
void number(cTrans* context, s64 value, s32 digits, f32 x, f32 y, u32 colour) {
    // The cap is ten to the power of `digits`, held in 64 bits so that unsigned 32-bit values fit
    // without wrapping. With three digits it is 1000, so 1234 is drawn as 999 while 87 stays 87.
    s64 cap = 1;
    for (s32 i = 0; i < digits; ++i)
        cap *= 10;
    if (value >= cap)
        value = cap - 1;
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
    rankingDrawText(context, buffer, x, y, 22.0f, colour, menu::kRight);
}

// Width of a message as drawn at this place and size, for putting something right behind it.
// Without a message system it is 0, and callers then simply leave their fixed gap.
f32 measuredWidth(s32 number, f32 x, f32 y, f32 size) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return 0.0f;
    sMessage::Box box;
    m->getMessageLengthOffset(number, 0, box, {x, y, size, size}, menu::kPlain);
    return box.w;
}

}  // namespace

void uIdRanking::drawItem(cTrans* context, sprMap& item) {
    const sVelderMain* main = sVelderMain::getInstance();
    drawSprMap(context, this, mpSprAnm, &item, main ? main->mHdTvMode : 0, nullptr, 0.0f);
}

bool uIdRanking::canDraw(cTrans* context) {
    for (uSprMap& tile : mTile)
        drawItem(context, tile);
    if (sPrim* prim = sPrim::spInstance; prim && context && mpTexBG) {
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this)) {
            // The quad spans the whole viewport and takes the entire texture, so the background
            // stretches to the viewport whatever the texture's own size is.
            const cTrans::Rect& v = context->getBlock().mViewportRect;
            batch->setTextures(mpTexBG, nullptr, nullptr);
            const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTexBG->getWidth()),
                                                    u16(mpTexBG->getHeight())};
            batch->addQuadRect({f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0)}, menu::kWhite, 0,
                               texels, 0, sPrim::sDefaultQuadHeader, 4095, 0);
            batch->setTextures(nullptr, nullptr, nullptr);
        }
    }
    // The waiting message replaces both the picker and the board, so rows that are still being
    // loaded do not show. drawBoard is skipped as well, which leaves mIsCardActive at its last
    // value for the time being.
    if (mIsBusy)
        rankingDrawMessage(context, 940, 640.0f, 240.0f, 28.0f, menu::kSilver, menu::kCentred);
    else if (isPickerOpen())
        drawPicker(context);
    else
        drawBoard(context);
    // The marks are switched both on and off from the same flag on each draw, so nothing else has
    // to hide them when loading ends.
    for (const char* mark : {"017_waitmark_0", "018_waitmark_1", "019_waitmark_2"})
        showNamed(mark, mIsBusy);
    drawTitle(context);
    return true;
}

void uIdRanking::drawHighlight(cTrans* context) const {
    sPrim* prim = sPrim::spInstance;
    if (!mIsHover || !prim || !context)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const s32 tick = main ? s32(main->mSystemTimerVF) : 0;
    // A pulse of 90 ticks. The angle runs from 0 to 1958 of 4096, just under half a turn, so the
    // sine stays at or above zero and alpha goes from 40 up to 158 and down to 56 before it starts
    // again. A negative alpha would spoil the shift into the colour's top byte below.
    const s32 alpha = s32(std::sin(f32((tick % 90) * 22) * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
    // mHoverRect is kept in layout units, the ones the mouse test uses, and is scaled to the
    // screen only here.
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(scaleX(mHoverRect.fx), scaleY(mHoverRect.fy), scaleX(mHoverRect.fw),
                       scaleY(mHoverRect.fh), 1.0f, u32(alpha) << 24 | 0x805200, {menu::kFlatQuadState, 0}, 5,
                       256);
}

// The board's name at the top left: the online board, the rule or the ratio board, or the difficulty (and the
// score board's mission) once picked.
void uIdRanking::drawTitle(cTrans* context) {
    static constexpr s32 kOnline[2] = {1917, 886};
    static constexpr s32 kRules[11] = {927, 1878, 1877, 928, 1879, 1882, 1884, 926, 1883, 929, 1880};
    static constexpr s32 kRatio[2] = {1918, 1922};
    // A negative board number counts as 0 and the modulos below keep the index inside each table,
    // so a bad number shows a wrong name at worst and reads nothing out of bounds.
    const u32 board = mBoardNo < 0 ? 0u : u32(mBoardNo);
    switch (mType) {
    case 0:
        rankingDrawMessage(context, kOnline[board % 2], 150.0f, 53.0f, 24.0f, menu::kSilver, menu::kPlain);
        break;
    case 1:
        rankingDrawMessage(context, kRules[board % 11], 150.0f, 53.0f, 24.0f, menu::kSilver, menu::kPlain);
        break;
    case 2:
        rankingDrawMessage(context, kRatio[board % 2], 150.0f, 53.0f, 24.0f, menu::kSilver, menu::kPlain);
        break;
    case 3:
        rankingDrawMessage(context, isBoardShown() ? 2040 + mTrialDiff % 3 : 2024, 150.0f, 53.0f, 24.0f,
                           menu::kSilver, menu::kPlain);
        break;
    default:
        if (isBoardShown()) {
            const s32 difficulty = 2037 + mScoreDiff % 3;
            rankingDrawMessage(context, difficulty, 150.0f, 53.0f, 24.0f, menu::kSilver, menu::kPlain);
            // The mission name starts 11 units behind the difficulty name, whose width depends on
            // the language. If the difficulty measures 100 wide, the mission begins at 150 + 100 +
            // 11 = 261.
            const f32 x = 150.0f + measuredWidth(difficulty, 150.0f, 53.0f, 24.0f) + 11.0f;
            rankingDrawMessage(context, 1131 + mScoreMission % 11, x, 53.0f, 24.0f, menu::kSilver,
                               menu::kPlain);
        } else {
            rankingDrawMessage(context, 2025, 150.0f, 53.0f, 24.0f, menu::kSilver, menu::kPlain);
        }
        break;
    }
}

// The cursor bar, the own row at the bottom, the page rows, the column heads, the total of ranked players,
// the view tabs and the button hints. The last page shows nine rows.
void uIdRanking::drawBoard(cTrans* context) {
    if (const uSprMap* source = findItem(ZeText("016_sentaku"))) {
        // A copy of the layout's item is placed and shown, so the original keeps its own position
        // and display flag. The bar's height uses the same 128 + 36 per row as the rows below and
        // as the mouse test in hoverRow; cursor 9 puts it at 452.
        uSprMap bar;
        bar.copyFrom(*source);
        bar.mIsDisp = 1;
        bar.mPosHDTV = {144, 128 + 36 * mCursor};
        drawItem(context, bar);
    }
    drawRow(context, mOwnRow, 498.0f, true);
    // With the page top at 9999990 the nine rows are ranks 9999991 to 9999999. A tenth would be
    // rank 10000000, which is beyond the seven digits of the rank column.
    const u32 rows = mPageTop >= kLastPageTop ? kPageRowNum - 1 : kPageRowNum;
    for (u32 i = 0; i < rows; ++i)
        drawRow(context, mPageRows[i], 128.0f + 36.0f * f32(i), false);
    rankingDrawMessage(context, 1780, 202.0f, 96.0f, 22.0f, menu::kSilver, menu::kCentred);
    rankingDrawMessage(context, 783, 410.0f, 96.0f, 22.0f, menu::kSilver, menu::kCentred);
    rankingDrawMessage(context,
                       mType == 1   ? 1185
                       : mType == 2 ? 2016
                                    : 1182,
                       664.0f, 96.0f, 22.0f, menu::kSilver, menu::kCentred);
    if (mType <= 2) {
        rankingDrawMessage(context, 2015, 836.0f, 96.0f, 22.0f, menu::kSilver, menu::kCentred);
        rankingDrawMessage(context, 786, 956.0f, 96.0f, 22.0f, menu::kSilver, menu::kCentred);
    } else if (mType == 4) {
        rankingDrawMessage(context, 1783, 956.0f, 96.0f, 22.0f, menu::kSilver, menu::kCentred);
    }
    rankingDrawMessage(context, 1779, 850.0f, 52.0f, 22.0f, menu::kSilver, menu::kPlain);
    // The total is right-aligned 88 units behind the end of its label, so the label's measured
    // width moves the number along and a long translation does not run into it.
    number(context, mTotalRows, 8, 850.0f + measuredWidth(1779, 850.0f, 52.0f, 22.0f) + 88.0f, 52.0f,
           menu::kSilver);
    static constexpr f32 kTabX[3] = {232.0f, 640.0f, 1048.0f};
    static constexpr u32 kTabAlign[3] = {menu::kPlain, menu::kCentred, menu::kRight};
    for (u32 k = 0; k < 3; ++k) {
        // The bright tab is mViewTab, the one being pointed at, which can differ from mView, the
        // view whose rows are on the board, until the player decides.
        const u32 alpha = s32(k) == mViewTab ? 255u : 64u;
        rankingDrawMessage(context, 930 + s32(k), kTabX[k], 562.0f, 24.0f,
                           (menu::kSilver & 0x00FFFFFF) | alpha << 24, kTabAlign[k]);
    }
    drawHighlight(context);
    rankingDrawMessage(context, 67, 232.0f, 620.0f, 24.0f, menu::kSilver, menu::kPlain);
    rankingDrawMessage(context, 1153, 640.0f, 620.0f, 24.0f, menu::kSilver, menu::kCentred);
    // The gamer card hint shows only over a filled row.
    mIsCardActive = mPageRows[u32(mCursor) % kPageRowNum].isValid;
    // The flag set above is also read by isAreaActive, so the hint can be clicked just when it was
    // last drawn. The 1108 for language 6 has to match the one in areaRect, or the hot area slides
    // off the text.
    if (mIsCardActive)
        rankingDrawMessage(context, 943, menu::language() == 6 ? 1108.0f : 1048.0f, 620.0f, 24.0f,
                           menu::kSilver, menu::kRight);
}

// One row at height `y`; an empty row shows its rank and a placeholder. The player's own row within the page
// is yellow; `own` is the fixed own row below the page.
void uIdRanking::drawRow(cTrans* context, const RankRow& row, f32 y, bool own) {
    // The own row is matched by xuid, not by rank. The row below the page is left out of the
    // yellow, since it would match itself every time.
    const u32 colour = !row.isValid                       ? menu::kDarkGrey
                       : !own && row.xuid == mOwnRow.xuid ? kYellow
                                                          : menu::kSilver;
    const f32 ty = y + 5.0f;
    if (row.rank >= 1 && row.rank <= 9999999)
        number(context, row.rank, 7, 256.0f, ty, colour);
    if (!row.isValid) {
        rankingDrawMessage(context, 1205, 684.0f, ty, 22.0f, colour, menu::kCentred);
        return;
    }
    // Draws a copy of a named layout item with another sprite at this row's height, so that one
    // item serves all rows. A layout without the item just lacks the mark.
    const auto mark = [&](const char* name, s32 sprite, f32 x) {
        const uSprMap* source = findItem(ZeText(name));
        if (!source)
            return;
        uSprMap item;
        item.copyFrom(*source);
        item.mIsDisp = 1;
        item.mSprId = u16(sprite);
        item.mPosHDTV = {s32(x), s32(y)};
        drawItem(context, item);
    };
    // The modulo keeps the country within 64 sprites, from 50 to 113.
    mark("012_countrymark_rank", kRankingDrawCountrySprite + s32(row.country % 64), 264.0f);
    // The tag gets a field 260 wide and scrolls by mScrollClock, which browse advances; all rows
    // share that clock.
    if (sMessage* m = sMessage::spInstance)
        m->drawTextScroll(context, row.tag, {326.0f, ty, 22.0f, 22.0f}, 260.0f, 30, mScrollClock,
                          menu::style(colour, menu::kPlain));
    switch (mType) {
    case 1:
        mark("020_kunshou", kRuleMarks[u32(mBoardNo) % 11], 614.0f);
        rankingDrawText(context, "x", 654.0f, ty, 22.0f, colour, menu::kPlain);
        number(context, row.value, 5, 736.0f, ty, colour);
        break;
    case 2: {
        s32 whole = 0, decimals = 0;
        bool negativeZero = false;
        // Two decimals rounded up; a ratio beyond 99.99 either way shows 0.00, and a small negative one keeps
        // its sign.
        if (row.ratio <= 99.99 && row.ratio >= -99.99) {
            // The cast cuts toward zero, so -0.256 gives a whole part of 0 and the sign has to be
            // remembered apart. Its decimals come to 25.6, rounded up to 26, and the row reads
            // -0.26.
            whole = s32(row.ratio);
            negativeZero = row.ratio < 0.0 && whole == 0;
            // The tiny subtraction stops floating-point noise from adding a hundredth: 0.07 times
            // 100 comes out slightly above 7 and would otherwise round up to 8.
            decimals = s32(std::ceil(std::fabs(row.ratio - f64(whole)) * 100.0 - 1e-9));
            // Rounding up can reach 100, which would need three digits. It is held at 99 without a
            // carry, so 1.995 is shown as 1.99.
            if (decimals > 99)
                decimals = 99;
        }
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), negativeZero ? "-%d" : "%d", whole);
        // The three pieces are placed apart so that the points line up down the column: the whole
        // part ends at 692, the point starts there and the decimals end at 725.
        rankingDrawText(context, buffer, 692.0f, ty, 22.0f, colour, menu::kRight);
        rankingDrawText(context, ".", 692.0f, ty, 22.0f, colour, menu::kPlain);
        std::snprintf(buffer, sizeof(buffer), "%02d", decimals);
        rankingDrawText(context, buffer, 725.0f, ty, 22.0f, colour, menu::kRight);
        break;
    }
    case 0:
        number(context, row.value, 8, 758.0f, ty, colour);
        break;
    default:
        number(context, row.value, 9, 736.0f, ty, colour);
        break;
    }
    // The online boards add the percent, the level and the character mark; the score board adds the combo.
    if (mType <= 2) {
        number(context, row.percent, 3, 840.0f, ty, colour);
        rankingDrawText(context, "%", 850.0f, ty, 22.0f, colour, menu::kPlain);
        rankingDrawMessage(context, 912, 922.0f, ty, menu::language() == 11 ? 14.0f : 22.0f, colour,
                           menu::kPlain);
        // Levels are stored from 0 and shown from 1. Widening before the addition keeps the
        // largest 32-bit value from wrapping to 0; it is drawn as 999 instead.
        number(context, s64(row.level) + 1, 3, 990.0f, ty, colour);
        mark("015_charmark", row.character < 11 ? menu::kCharacterMarks[row.character] : 0, 1056.0f);
    } else if (mType == 4) {
        // The combo is shown one lower than stored. The test for zero is needed because the field
        // is unsigned and 0 - 1 would wrap to a huge number, drawn as 999.
        number(context, row.combo > 0 ? row.combo - 1 : 0, 3, 922.0f, ty, colour);
        if (menu::language() == 12)
            rankingDrawMessage(context, 2185, 932.0f, ty, 22.0f, colour, menu::kPlain);
        else
            rankingDrawText(context, menu::language() == 3 ? "Combo" : "combo", 932.0f, ty, 22.0f, colour,
                            menu::kPlain);
    }
}

// The trial board's difficulty list, or the score board's mission list and then its difficulty list; the
// cursor's three items follow the choice and the third one spins.
void uIdRanking::drawPicker(cTrans* context) {
    const auto cursor = [&](u32 picker, f32 x0, f32 y, bool missions) {
        uSprMap* first = pickerItem(picker, 0);
        uSprMap* second = pickerItem(picker, 1);
        uSprMap* third = pickerItem(picker, 2);
        first->mPosHDTV = {s32(x0 - (missions ? 74.0f : 120.0f)), s32(y - 4.0f)};
        const s32 x = s32(x0 - (missions ? 58.0f : 104.0f));
        second->mPosHDTV = third->mPosHDTV = {x, s32(y + 12.0f)};
        third->mAttrFlag |= AttrKeepAspect | AttrNoAspectY;
        // A full turn is 4096 steps, so the mask wraps the angle: 4090 plus a step of 10 becomes
        // 4. The angle moves once per draw, not by frame time.
        third->mRotNow = u16((third->mRotNow + third->mRotA) & 0xFFF);
        // Setting mIsDisp here also opens the picker for input, as pick ignores the pad and the
        // mouse until the first of these items is displayed.
        for (uSprMap* item : {first, second, third}) {
            item->mIsDisp = 1;
            drawItem(context, *item);
        }
    };
    if (mType == 3) {
        for (s32 k = 0; k < 3; ++k)
            rankingDrawMessage(context, 1149 + k, 640.0f, 280.0f + 32.0f * f32(k), 24.0f,
                               k == mTrialDiff ? menu::kSilver : menu::kGrey, menu::kCentred);
        cursor(0, 640.0f, 280.0f + 32.0f * f32(mTrialDiff), false);
    } else {
        for (s32 k = 0; k < 11; ++k)
            rankingDrawMessage(context, 1131 + k, 300.0f, 140.0f + 32.0f * f32(k), 24.0f,
                               k == mScoreMission ? menu::kSilver : menu::kGrey, menu::kPlain);
        // The mission list above stays on screen during the difficulty step with the chosen
        // mission still bright; only the cursor moves over to the second list.
        if (mScorePicker == 2) {
            for (s32 k = 0; k < 3; ++k)
                rankingDrawMessage(context, 1149 + k, 800.0f, 140.0f + 32.0f * f32(k), 24.0f,
                                   k == mScoreDiff ? menu::kSilver : menu::kGrey, menu::kCentred);
            cursor(2, 800.0f, 140.0f + 32.0f * f32(mScoreDiff), false);
        } else {
            cursor(1, 300.0f, 140.0f + 32.0f * f32(mScoreMission), true);
        }
    }
    drawHighlight(context);
    // The places of the last two hints are repeated in areaRect as the picker's decide and back
    // areas and have to be changed together with them.
    rankingDrawMessage(context, 1816, 232.0f, 620.0f, 24.0f, menu::kSilver, menu::kPlain);
    rankingDrawMessage(context, 67, 640.0f, 620.0f, 24.0f, menu::kSilver, menu::kPlain);
    rankingDrawMessage(context, 1153, 1018.0f, 620.0f, 24.0f, menu::kSilver, menu::kPlain);
}
