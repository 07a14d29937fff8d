// The session list's rows: version and host-name texts from the locator's answers and the marks of sessions
// that cannot be joined.
#include "uIdNetLobby00.h"

#include "FwLiveNet.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeOs.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sStorage.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 kLobbyRowsVersionProperty = 0x10008210;
constexpr u32 kLobbyRowsCountryProperty = 0x10008211;
constexpr u32 kGoldOnlyKind = 1;
// The message number is this base plus the stage's offset: stage 1 gives 720 + 114 = 834 and stage
// 18 gives 720 + 1130 = 1850.
constexpr s32 kNameBase = 720;
// The stage names' offsets from 720, by stage.
constexpr s32 kStageName[] = {124,  114,  90,  91,   92,   93,   94,   95,   96,   97,
                              98,   99,   100, 101,  102,  103,  104,  105,  1130, 1131,
                              1132, 1133, 124, 1232, 1234, 1235, 1233, 1236, 1237};
constexpr u32 kSpanish = 5, kItalian = 6;
constexpr s32 kFixedNameStage = 16;
constexpr u16 kTalkingSprite = 32, kSilentSprite = 33;
constexpr s32 kTalkHold = 3;

// Returns the first property with the wanted type and id, or null. An id of 0 matches any id, so
// the search then goes by type alone.
const FwLiveProperty* findProperty(const FwLiveServer& result, u32 id, u8 type) {
    if (!result.mpProperties)
        return nullptr;
    for (u32 i = 0; i < result.mPropertyCount; ++i) {
        const FwLiveProperty& property = result.mpProperties[i];
        if ((id == 0 || property.mId == id) && property.mValue.mType == type)
            return &property;
    }
    return nullptr;
}

template <u32 N>
void copyText(char (&to)[N], const char* text) {
    // Clearing the whole array first ends the text with a null even when it is cut to N - 1
    // characters. It also leaves no old bytes behind, which matters because the version texts are
    // compared with memcmp over their full size.
    std::memset(to, 0, N);
    std::memcpy(to, text, std::min<size_t>(std::strlen(text), N - 1));
}

}  // namespace

// Writes digits over the template " 0.000", whose dot stays at index 2: 1001 becomes " 1.001" and
// 12345 becomes "12.345". A leading digit that is not needed stays a space. A negative or too
// large number gives the unavailable text instead.
void uIdNetLobby00::formatVersion(s32 version, char (&text)[7]) {
    if (version < 0 || version > cSessionRule::kVersionMax) {
        copyText(text, kUnavailableVersion);
        return;
    }
    copyText(text, " 0.000");
    const u32 v = u32(version);
    if (v > 9999)
        text[0] = char('0' + v / 10000);
    if (v >= 1000)
        text[1] = char('0' + v / 1000 % 10);
    if (v >= 100)
        text[3] = char('0' + v / 100 % 10);
    if (v > 9)
        text[4] = char('0' + v / 10 % 10);
    if (v > 0)
        text[5] = char('0' + v % 10);
}

void uIdNetLobby00::setSessionRow(const FwLiveServer& result) {
    // mRowIndex chooses the row to fill and has to be set before the call; an index outside the
    // page leaves the rows untouched.
    if (mRowIndex < 0 || mRowIndex >= s32(kPageNum))
        return;
    SessionRow& row = mSessionRows[mRowIndex];
    // Starting from a fresh row keeps values of an earlier result from showing where this one
    // lacks a property.
    row = SessionRow();
    row.kind = result.mServerType == kGoldOnlyKind ? 1 : 0;
    const u32 maxSlots = std::min(result.mMaxPublic, 16u);
    // Filled is capped by the already capped maximum, so the unsigned subtraction below cannot
    // wrap. A server with 18 of 20 filled becomes 16 of 16 with 0 open.
    row.filledSlots = std::min(result.mFilledPublic, maxSlots);
    row.openSlots = maxSlots - row.filledSlots;
    row.privateSlots = std::min(result.mMaxPrivate, 16u);
    const FwLiveProperty* version = findProperty(result, kLobbyRowsVersionProperty, FwLiveData::Int32);
    // A missing version property is passed as -1, which formatVersion turns into the unavailable
    // text.
    formatVersion(version ? version->mValue.mInt32 : -1, row.versionText);
    // The clamp comes before the narrowing: 300 becomes 255, while a bare cast to u8 would give
    // 44.
    if (const FwLiveProperty* country = findProperty(result, kLobbyRowsCountryProperty, FwLiveData::Int32))
        row.hostCountry = u8(std::clamp(country->mValue.mInt32, 0, 255));
    // The host name is the first Unicode property, whatever its id. mSize counts bytes and is
    // halved to get 16-bit characters. If there is no data or the conversion fails, the name of
    // the fresh row stays.
    if (const FwLiveProperty* name = findProperty(result, 0, FwLiveData::Unicode);
        name && name->mValue.mBlock.mpData) {
        char text[sizeof(row.hostName)];
        if (zeOsWideToAnsi(static_cast<const u16*>(name->mValue.mBlock.mpData), name->mValue.mBlock.mSize / 2,
                           text, sizeof(text)))
            copyText(row.hostName, text[0] ? text : kEmptyName);
    }
    // The detail part holds its own copies of these fields, so a later change to the row has to be
    // copied again, as is done after markUnavailable.
    std::memcpy(row.detail.versionText, row.versionText, sizeof(row.versionText));
    std::memcpy(row.detail.hostName, row.hostName, sizeof(row.hostName));
    row.detail.hostCountry = row.hostCountry;
    row.detail.isGoldOnly = row.kind;
    const sStorage* storage = sStorage::spInstance;
    const bool signedIn = storage && storage->getSignInState() == 3;
    const bool custom = EachMenu == 1;
    // Another version, a gold-only server without a signed-in player, or a server the custom search's gold
    // condition rules out shows as not joinable.
    const s8 wanted = mSearchCondition.goldOnly;
    // A wanted value of -1 rules nothing out, 0 rules out gold-only servers and 1 rules out the
    // others. This applies to the custom search alone.
    if (std::memcmp(row.versionText, kVersionText, sizeof(row.versionText)) != 0 || row.isIncompatible == 1 ||
        (row.kind && !signedIn) || (custom && row.kind && wanted == 0) ||
        (custom && !row.kind && wanted == 1)) {
        markUnavailable(row);
        std::memcpy(row.detail.versionText, row.versionText, sizeof(row.versionText));
    }
    // The row is stored under its ring page after the marking, so the kept page carries the same
    // unavailable text as the visible row.
    const s32 page = std::clamp(mRingPos, 0, s32(kPageNum) - 1);
    mPageSessionRows[page][mRowIndex] = row;
}

// Returns true when the row was left alone because this is not the server lobby, and false once it
// has been marked. The mark is the version text itself, which isUnavailableRow compares later;
// there is no separate flag.
bool uIdNetLobby00::markUnavailable(SessionRow& row) const {
    if (!isLobbyMode(ModeServer))
        return true;
    copyText(row.versionText, kUnavailableVersion);
    // A name that did arrive is kept, and an empty one gets the placeholder.
    if (row.hostName[0] == 0)
        copyText(row.hostName, kEmptyName);
    return false;
}

bool uIdNetLobby00::isUnavailableRow(const SessionRow& row) const {
    return isLobbyMode(ModeServer) && std::memcmp(row.versionText, kUnavailableVersion, 7) == 0;
}

void uIdNetLobby00::drawNumber(cTrans* context, s32 value, f32 x, f32 y, u32 colour) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle style;
    style.mFlags = menu::kCentred;
    style.mColour = colour;
    m->drawNumber(context, value, {x, y, 24.0f, 24.0f}, -1, style, false);
}

// Draws the name twice in one box, first in a blinking colour and then in faint white over it. A
// stage outside the table draws nothing, which also keeps the lookup within bounds.
void uIdNetLobby00::drawStageName(cTrans* context, s32 stage, f32 x, f32 y) {
    sMessage* m = sMessage::spInstance;
    if (!m || stage < 0 || stage >= s32(std::size(kStageName)))
        return;
    const u32 language = m->getLanguage();
    const char* fixed = nullptr;
    if (stage == kFixedNameStage)
        fixed = language == kSpanish ? "Escenario 16" : language == kItalian ? "Scenario 16" : nullptr;
    const sMessage::Box box{x, y, 24.0f, 24.0f};
    sMessage::TextStyle style;
    style.mFlags = menu::kCentred;
    // The blink never fades below its own value plus 64 and stops at 255: 100 gives 164, and 200
    // gives 255.
    const u32 alpha = u32(std::min(mBlinkAlpha + 64, 255));
    for (const u32 colour : {alpha << 24 | 0xB9B20Fu, 0x60FFFFFFu}) {
        style.mColour = colour;
        if (fixed)
            m->drawText(context, fixed, box, style);
        else
            m->drawMessageNo(context, kNameBase + kStageName[stage], box, style);
    }
}

// A row's voice mark shows for a member with a headset, talking while the member talks; only in the link
// lobby does it stay talking for `kTalkHold` calls more.
void uIdNetLobby00::updateTalkingMarks(bool show) {
    // Clearing the holds at the start of a call means that outside the link lobby the mark turns
    // silent on the first call without talk.
    if (show && !isLobbyMode(ModeLink))
        std::fill(std::begin(mTalkHold), std::end(mTalkHold), 0);
    const sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    u32 mark = 0;
    // The first visible row is the selected member less its place in the window: member 10 at
    // place 3 starts at row 7. `row` runs over the member list while `mark` counts the window
    // places used.
    for (s32 row = std::max(mSelectMember - mSelectDispNo, 0);
         show && row < s32(kMemberNum) && mark < kWindowRows; ++row) {
        const memberDisplayEntry& entry = mMemberDisp[row];
        uSprMap& icon = mVoiceIcon[mark];
        if (entry.isValid && entry.ID < kMemberNum) {
            // A member the mediator does not know takes no window place, so `mark` stays and the
            // next entry uses this icon.
            if (!mediator || !mediator->isValidPlayer(entry.ID))
                continue;
            s32& hold = mTalkHold[mark];
            icon.mIsDisp = mediator->getPersonalRule(entry.ID).isHeadsetPresent ? 1 : 0;
            if (vdNet::isTalking(s32(entry.ID))) {
                hold = kTalkHold;
                icon.mSprId = kTalkingSprite;
            } else if (hold > 0) {
                // After the last talking call the hold is 3, so three silent calls still show the
                // talking sprite and the fourth shows the silent one.
                --hold;
                icon.mSprId = kTalkingSprite;
            } else {
                icon.mSprId = kSilentSprite;
            }
            ++mark;
        } else if (entry.isInvited) {
            // An invited entry takes up a window place, so its icon is hidden but still counted;
            // otherwise the icons below would sit one row too high.
            icon.mIsDisp = 0;
            ++mark;
        }
    }
    // Hides the icons of unused places. With `show` false the loop above never runs, so this hides
    // them all.
    for (; mark < kWindowRows; ++mark)
        mVoiceIcon[mark].mIsDisp = 0;
}
