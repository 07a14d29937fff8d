/*
 * Draws a country mark sprite beside the rows of the lobby unit that owns it. Each draw reads the
 * owner's mode, selection and lists afresh, then copies the authored mark once and reuses that
 * copy with a new sprite and position per row. The lobby sets the owner pointer, and move3 clears
 * it when that unit is neither created nor alive; from then on canDraw draws nothing.
 */
#include "uIdNetCountry.h"

#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "uIdNetLobby00.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdNetCountry, uSprLayout, Unit)

namespace {

constexpr const char* kMarkItem = "013_countrymark_sentaku";
constexpr u32 kMarkAttr = 10;
constexpr f32 kTeamScale = 0.7f;

}  // namespace

uIdNetCountry::uIdNetCountry() { setup(); }

bool uIdNetCountry::setup() { return setupLayout(kLayoutNumber); }

void uIdNetCountry::move3() {
    if (!mpOwner)
        return;
    const u32 state = mpOwner->getState();
    if (state != StateCreated && state != StateAlive)
        mpOwner = nullptr;
}

// The country marks beside the rows of the found-session list (draw mode 4), of the member list (8) and, at
// 70 %, of the team screen (9).
bool uIdNetCountry::canDraw(cTrans* context) {
    // Reset before the early returns, so a call that draws nothing leaves the count at 0.
    mDrawnMarks = 0;
    const uIdNetLobby00* owner = mpOwner;
    if (!context || !owner || owner->mIsInvitedProc)
        return true;
    const u32 mode = owner->mDrawMode;
    if (mode != 4 && mode != 8 && mode != 9)
        return true;
    const uSprMap* authored = findItem(ZeText(kMarkItem));
    if (!authored)
        return true;
    uSprMap mark;
    // Changes go to a copy, so the authored item keeps its own size, which mode 9 reads again
    // below.
    mark.copyFrom(*authored);
    mark.mIsDisp = 1;
    mark.mAttrFlag = kMarkAttr;
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 hdTv = main ? main->mHdTvMode : 0;
    const auto drawAt = [&](u32 country, s32 x, s32 y) {
        mark.mSprId = markSprite(country);
        mark.mPosHDTV = {x, y};
        drawItem(context, &mark, hdTv);
        ++mDrawnMarks;
    };
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const s32 rows = s32(uIdNetLobby00::kWindowRows);
    if (mode == 4) {
        const cSessionSearchList& list = owner->mSearchData;
        // The clamp keeps the row loop inside mRecord whatever count the search reports.
        const s32 found = std::clamp(list.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
        // Cursor index minus its row in the window gives the top record: Cnt 7 on row 2 makes
        // record 5 the first one.
        const s32 first = std::max(list.Cnt - owner->mSelectDispNo, 0);
        for (s32 row = 0; row < rows && first + row < found; ++row)
            drawAt(list.mRecord[first + row].hostCountry, 476, 264 + 40 * row);
    } else if (mode == 8) {
        const s32 first = owner->mSelectMember - owner->mSelectDispNo;
        if (first < 0 || first > 15 || !rules)
            return true;
        for (s32 row = 0; row < rows && first + row < 16; ++row) {
            const memberDisplayEntry& entry = owner->mMemberDisp[first + row];
            if (entry.isValid == 1)
                drawAt(rules->getPersonalRule(entry.ID).countryFlagNo, 480, 263 + 40 * row);
        }
    } else if (rules) {
        // The scaled size is cut to a whole number, so a width of 45 becomes 31.
        mark.mScaleHDTV.mW = s32(f32(authored->mScaleHDTV.mW) * kTeamScale);
        mark.mScaleHDTV.mH = s32(f32(authored->mScaleHDTV.mH) * kTeamScale);
        s32 n = 0;
        for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
            // n advances only for valid players, which closes gaps: if only players 0 and 3 are
            // valid, their marks sit at y 116 and 148.
            if (rules->isValidPlayer(i))
                drawAt(rules->getPersonalRule(i).countryFlagNo, 412, 116 + 32 * n++);
        }
    }
    return true;
}
