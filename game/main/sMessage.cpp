/*
 * Loads one language's font and three message sets and turns their text into glyph quads by two
 * paths. Immediate calls such as drawMessage, drawText and drawNumber measure and draw at once
 * through the shared mDrawState, so they hold the system lock. The windows instead queue message
 * numbers: move() runs each window's state machine, which starts pages, types them out, holds them
 * or waits for a choice, and records the visible glyphs in that window's list. A list grows until
 * clearGlyphLists or a window reset empties it. loadLanguage must run first, because a window
 * without a set is skipped.
 */
#include "sMessage.h"

#include "FwOs.h"
#include "GameShared.h"
#include "LayoutSpace.h"
#include "ZeProperty.h"
#include "cMessageDesign.h"
#include "cPlayer.h"
#include "cUnit.h"
#include "rMessage.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(sMessage, cSystem, System)

sMessage* sMessage::spInstance = nullptr;
// An entry points at the mSet inside its window while a set is attached and is null otherwise, so
// a reader has to test it before use.
const cMessageSet* sMessage::spSet[kSetNum] = {};
// Called by drawText ahead of its own drawing; it observes the text and doesn't replace the
// drawing.
sMessage::DrawTextHook sMessage::spDrawTextHook = nullptr;
// One delay shared by all windows: startPage sets it for a new message, and while it runs the
// active windows record no glyphs.
f32 sMessage::sStartDelay = 0.0f;

namespace {

using Instruction = cMessageSet::Instruction;

// `mSystemFlag`: the windows stand still
constexpr u32 kPauseFlags = sVelderMain::SystemPauseScreen | sVelderMain::SystemExpositionOpen;
constexpr u32 kNoGlyphListFlag = sVelderMain::StatusNoMessage;  // `mStatusFlag`: the glyph lists stay empty
constexpr u32 kAlphaAdd = 0x200;                                // caller flag: additive glyph quads
// The primitive flag that glyphOf adds when the caller's flags hold kAlphaAdd.
constexpr u32 kPrimAdd = 0x400;
constexpr u32 kMessagePrimMode = 10;  // the screen batches
// Carries no alpha; buildGlyphQuads puts the faded outline alpha into the top byte.
constexpr u32 kOutlineRgb = 0x202020;
// Share of the glyph height by which the top edge moves right and the bottom edge moves left. A
// glyph 20 units high moves 3 units each way, so it leans 6 in all.
constexpr f32 kItalic = 0.15f;
// Window position in layout units that replaces the window's own base while the local player's PDA
// is open.
constexpr f32 kPdaX = 120.0f, kPdaY = 187.0f;
// Row of the file table used for an unlisted language and for a number past the table.
constexpr u32 kMessageEnglish = 1;

// The files of one language: a font shared by its sets, and one path per message set.
struct LanguageFiles {
    const char* mpFont;
    const char* mpSet[sMessage::kSetNum];
};

// Adjacent string literals join at compile time, so ("mes_ger", "ger") gives
// "message\\mes_ger\\msg_ger_00" and the same path ending in _01 and _02.
#define HV_MESSAGE_SETS(folder, code)                                                                        \
    {                                                                                                        \
        "message\\" folder "\\msg_" code "_00", "message\\" folder "\\msg_" code "_01",                      \
            "message\\" folder "\\msg_" code "_02"                                                           \
    }

constexpr LanguageFiles kEnglishFiles = {"message\\font_tex\\font_eng_BM", HV_MESSAGE_SETS("mes_usa", "eng")};
// Indexed by the language number, so the row order must agree with the values languageOf returns:
// 3 for German is the mes_ger row, 11 for Polish the mes_pol row. Rows without files of their own
// repeat the English ones.
constexpr LanguageFiles kLanguageFiles[sMessage::kLanguageNum] = {
    kEnglishFiles,
    kEnglishFiles,
    {"message\\font_tex\\font_jpn_BM", HV_MESSAGE_SETS("mes_jpn", "jpn")},
    {"message\\font_tex\\font_eng_BM", HV_MESSAGE_SETS("mes_ger", "ger")},
    {"message\\font_tex\\font_eng_BM", HV_MESSAGE_SETS("mes_fra", "fra")},
    {"message\\font_tex\\font_eng_BM", HV_MESSAGE_SETS("mes_spa", "spa")},
    {"message\\font_tex\\font_eng_BM", HV_MESSAGE_SETS("mes_ita", "ita")},
    {"message\\font_tex\\font_kra_BM", HV_MESSAGE_SETS("mes_kra", "kra")},
    kEnglishFiles,
    kEnglishFiles,
    kEnglishFiles,
    {"message\\font_tex\\font_pol_BM", HV_MESSAGE_SETS("mes_pol", "pol")},
    {"message\\font_tex\\font_rus_BM", HV_MESSAGE_SETS("mes_rus", "rus")},
};

#undef HV_MESSAGE_SETS

const LanguageFiles& filesOf(u32 language) {
    // The index is unsigned, so a negative language number also ends up past the table and gets
    // the English row.
    return kLanguageFiles[language < sMessage::kLanguageNum ? language : kMessageEnglish];
}

/// A point of the 1280 x 720 layout mapped bilinearly into the quadrilateral.
void mapPoint(const cMessageSet::Transform& transform, f32& x, f32& y) {
    // The corners run top left, top right, bottom left, bottom right. The point is placed along
    // the top and bottom edges first and then between them: (640, 360) gives u = v = 0.5, the mean
    // of the four corners.
    const f32 u = x / kLayoutWidth, v = y / kLayoutHeight;
    const f32 topX = transform.mX[0] + (transform.mX[1] - transform.mX[0]) * u;
    const f32 topY = transform.mY[0] + (transform.mY[1] - transform.mY[0]) * u;
    const f32 bottomX = transform.mX[2] + (transform.mX[3] - transform.mX[2]) * u;
    const f32 bottomY = transform.mY[2] + (transform.mY[3] - transform.mY[2]) * u;
    x = topX + (bottomX - topX) * v;
    y = topY + (bottomY - topY) * v;
}

// Raises each colour channel by half and keeps alpha. The sum is clamped so that it can't carry
// into the next channel: 0x60 becomes 0x90, while 0xC0 would reach 0x120 and becomes 0xFF.
u32 saturatingHalfUp(u32 colour) {
    u32 out = colour & 0xFF000000;
    for (u32 shift : {0u, 8u, 16u}) {
        const u32 c = (colour >> shift) & 0xFF;
        out |= std::min(c + c / 2, 255u) << shift;
    }
    return out;
}

// Halves three channels with one shift. The mask drops the bit that each channel would push into
// its lower neighbour: 0xFF804020 becomes 0xFF402010.
u32 halved(u32 colour) { return (colour & 0xFF000000) | ((colour >> 1) & 0x007F7F7F); }

}  // namespace

sMessage::Window::Window() {
    mpGlyph = static_cast<Glyph*>(zeAlloc(ZeHeapSlot::Resource, kGlyphMax * sizeof(Glyph), alignof(Glyph)));
    // The allocation is raw memory, so each glyph is constructed in place. If it fails the window
    // still works, but recordGlyph refuses every glyph.
    if (mpGlyph) {
        for (u32 i = 0; i < kGlyphMax; ++i)
            new (&mpGlyph[i]) Glyph();
    }
}

// Frees the memory without running the glyphs' destructors, so Glyph must not come to own anything
// that needs releasing.
sMessage::Window::~Window() { zeFree(mpGlyph); }

sMessage::sMessage() {
    spInstance = this;
    // Settles the language once: while mLanguage is -1 getLanguage asks the operating system, and
    // storing the answer keeps later calls from asking again.
    mLanguage = s32(getLanguage());
    resetWindow(0xFF);
    mIsReady = 1;
    // The message-window unit draws the glyph lists on line 28.
    addMessageWindowUnit();
}

// Another instance may have taken over spInstance meanwhile, so it is cleared only while it still
// points here.
sMessage::~sMessage() {
    releaseLanguage();
    if (spInstance == this)
        spInstance = nullptr;
}

void sMessage::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    // A change made through this property takes effect at the next loadLanguage, which is where
    // the font and the sets are chosen.
    list.add(ZeProperty("mLanguage", ZeProperty::TypeU32, 0, this, &mLanguage));
}

u32 sMessage::languageOf(u16 languageId) {
    // The low ten bits of a Windows language identifier are the primary language and the rest is
    // the regional variant. 0x0407 and 0x0807 both leave 0x07 and give German; 0x0409 leaves 0x09
    // and falls to English.
    switch (languageId & 0x3FF) {
    case 0x07:
        return 3;
    case 0x0A:
        return 5;
    case 0x0C:
        return 4;
    case 0x10:
        return 6;
    case 0x11:
        return 2;
    case 0x12:
        return 7;
    case 0x15:
        return 11;
    case 0x19:
        return 12;
    default:
        return kMessageEnglish;
    }
}

// An mLanguage of -1 means "not chosen" and follows the user's system language.
u32 sMessage::getLanguage() const {
    return mLanguage != -1 ? u32(mLanguage) : languageOf(fwOsUserLanguage());
}

const char* sMessage::getFontPath(u32 language) { return filesOf(language).mpFont; }

// A set number past the table wraps round instead of reading outside the row.
const char* sMessage::getSetPath(u32 language, u32 set) { return filesOf(language).mpSet[set % kSetNum]; }

// May be called again to change the language. A missing file doesn't make it fail: the set
// concerned is left detached with a null spSet entry, and move() then passes its window by.
bool sMessage::loadLanguage() {
    // The icon sheet doesn't depend on the language, so it is created once and kept over later
    // loads.
    if (!mpDesign)
        mpDesign = cMessageDesign::create(kSpriteSlotNum, "message\\design_jpn\\design",
                                          "message\\design_jpn\\design");
    const u32 language = getLanguage();
    if (mpFont)
        mpFont->release();
    cResource* font =
        velderLoadOptional(&rTexture::sClassRecord, getFontPath(language), sResource::RequestLoad);
    mpFont = zeCast<rTexture>(font);
    // The loaded resource turned out not to be a texture. No member holds it, so its reference has
    // to be given back here.
    if (font && !mpFont)
        font->release();
    for (u32 set = 0; set < kSetNum; ++set) {
        // Without a font the sets aren't requested at all, and each window takes the detaching
        // branch below.
        cResource* loaded = mpFont ? velderLoadOptional(&rMessage::sClassRecord, getSetPath(language, set),
                                                        sResource::RequestLoad)
                                   : nullptr;
        rMessage* message = zeCast<rMessage>(loaded);
        if (loaded && !message)
            loaded->release();
        // attachMessageSet takes over the reference to the message, so the release above covers
        // just a resource of the wrong type.
        if (!message || !attachMessageSet(set, message, mpFont)) {
            resetWindow(set);
            mWindow[set].mSet.detach();
            spSet[set] = nullptr;
        }
    }
    // Has to follow the loop, because the widths are measured with the set of window 0.
    buildCharWidths();
    return true;
}

// Takes over the caller's reference to the resource, even when it refuses the set number. The font
// is merely borrowed: mpFont of the system keeps the reference.
bool sMessage::attachMessageSet(u32 set, rMessage* resource, rTexture* font) {
    if (set >= kSetNum || !resource) {
        if (resource)
            resource->release();
        return false;
    }
    Window& window = mWindow[set];
    // Must come before the new set is attached: the queue entries and the page pointers lead into
    // the instructions of the old set.
    resetWindow(set);
    const bool attached = window.mSet.attach(resource);
    window.mpFont = font;
    spSet[set] = attached ? &window.mSet : nullptr;
    return attached;
}

// The windows give up their sets and their borrowed font pointers before the font's own reference
// is dropped, so no window is left pointing at a released texture.
void sMessage::releaseLanguage() {
    for (u32 set = 0; set < kSetNum; ++set) {
        mWindow[set].mSet.detach();
        mWindow[set].mpFont = nullptr;
        spSet[set] = nullptr;
    }
    cResource::replaceRef(mpFont);
    delete mpDesign;
    mpDesign = nullptr;
}

// Measures each byte's character message in a cell of 1 x 1, so a width is a factor for the real
// cell width: 0.6 in a cell 20 wide is 12 units. A byte without a message counts as half a cell.
// Without set 0 the earlier widths stay.
void sMessage::buildCharWidths() {
    const cMessageSet& set = mWindow[0].mSet;
    if (!set.isLoaded())
        return;
    for (u32 byte = 0; byte < 256; ++byte) {
        const s32 message = cMessageSet::charMessage(u8(byte));
        Box out;
        if (message >= 0)
            set.layout(set.getMessageStart(message), {0.0f, 0.0f, 1.0f, 1.0f}, 0, nullptr,
                       cMessageSet::ModeWhole, out);
        mCharWidth[byte] = message >= 0 ? out.w : 0.5f;
    }
    // The space takes the underscore's width whatever the loop gave it, so this has to stay after
    // the loop.
    mCharWidth[u8(' ')] = mCharWidth[u8('_')];
}

bool sMessage::hasMessage(u32 set, s32 number) const {
    return set < kSetNum && getSet(set).hasMessage(number);
}

// The pointer leads into the set's own data and is good for as long as that set stays attached.
const Instruction* sMessage::getMessageStart(u32 set, s32 number) const {
    return set < kSetNum ? getSet(set).getMessageStart(number) : nullptr;
}

u32 sMessage::getMessageLength(u32 set, s32 number, const Box& box, u32 flags) {
    if (set >= kSetNum)
        return 0;
    cSystemLock lock(*this);
    const cMessageSet& messages = getSet(set);
    return messages.getLength(messages.getMessageStart(number), box, flags);
}

u32 sMessage::getMessageLengthOffset(s32 base, s32 offset, const Box& box, u32 flags) {
    return getMessageLength(0, base + offset, box, flags);
}

// Answers with the size of the message in set 0, or a zero box when there is none. `out` is
// cleared before `box` is read, so the two must not be the same object.
void sMessage::getMessageLengthOffset(s32 base, s32 offset, Box& out, const Box& box, u32 flags) {
    out = {};
    if (const Instruction* start = getMessageStart(0, base + offset))
        layoutMessage(start, 0, box, flags, nullptr, cMessageSet::ModeWhole, out);
}

u8 sMessage::getMessageAttribute(s32 number, u32 set) {
    const Instruction* start = getMessageStart(set, number);
    if (!start)
        return 255;
    // The control is run in the shared draw state, which overwrites what an earlier draw left
    // there; hence the lock and the reset.
    cSystemLock lock(*this);
    cMessageSet::resetDrawState(mDrawState, 0);
    // Only a leading code 43 answers; any other message answers "none".
    if (!start->isControl() || start->mCode != 43)
        return 255;
    u32 jumps = 0;
    getSet(set).runControl(start, mDrawState, jumps);
    return mDrawState.mAttribute;
}

// Must add up exactly as drawText does, or text placed by this width won't line up. Each character
// brings a gap of one unit, the last one too: two characters of width 0.5 at scale 20 give 11 + 11
// = 22.
f32 sMessage::getTextWidth(const char* text, f32 scale) {
    if (!text)
        return 0.0f;
    cSystemLock lock(*this);
    f32 width = 0.0f;
    for (const char* c = text; *c; ++c)
        width += mCharWidth[u8(*c)] * scale + 1.0f;
    return width;
}

// Pads on the left up to `digits` places, or writes the plain number when `digits` is -1. 42 in
// four places gives two fill characters and "42"; 12345 in three places is written whole. Returns
// the length.
u32 sMessage::formatNumber(s32 value, s32 digits, bool zeroFill, char (&out)[kTextMax + 1]) {
    out[0] = '\0';
    if (digits == -1)
        return u32(std::snprintf(out, sizeof(out), "%d", value));
    // Counts from 11 on have a first divisor past the signed 32-bit range: nothing is written.
    if (digits < 1 || digits > 10)
        return 0;
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit value doesn't fit in 32
    // bits.
    const u64 magnitude = u64(std::llabs(s64(value)));
    u64 divisor = 1;
    for (s32 i = 1; i < digits; ++i)
        divisor *= 10;
    u32 length = 0;
    for (; divisor >= 1; divisor /= 10) {
        // The first divisor not above the magnitude marks the leading digit, and the rest is
        // printed in one go. A value of 0 never gets here, so its places are all fill: "000", or
        // blanks without zeroFill.
        if (magnitude / divisor != 0) {
            length += u32(std::snprintf(out + length, sizeof(out) - length, "%llu",
                                        static_cast<unsigned long long>(magnitude)));
            break;
        }
        out[length++] = zeroFill ? '0' : ' ';
    }
    out[length] = '\0';
    return length;
}

// Gives the corners in the order top left, top right, bottom left, bottom right, which is also the
// order of a Transform. Without a transform the rectangle is used as it is.
void sMessage::designCorners(const Box& rect, const Transform* transform, f32 (&x)[4], f32 (&y)[4]) {
    const f32 xs[4] = {rect.x, rect.x + rect.w, rect.x, rect.x + rect.w};
    const f32 ys[4] = {rect.y, rect.y, rect.y + rect.h, rect.y + rect.h};
    for (u32 i = 0; i < 4; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
        if (transform)
            mapPoint(*transform, x[i], y[i]);
    }
}

sMessage::Box sMessage::scaleDesignRect(const Box& rect, s32 viewportWidth, s32 viewportHeight) {
    const f32 sx = f32(viewportWidth) / kLayoutWidth;
    const f32 sy = f32(viewportHeight) / kLayoutHeight;
    Box out = {rect.x * sx, rect.y * sy, rect.w * sx, rect.h * sy};
    // On a 4:3 viewport the height is cut so that sprites keep their proportions. At 1024 x 768
    // the scales are 0.8 and 1.067, and 1.067 * 0.75 is 0.8 again, so 100 x 100 becomes 80 x 80.
    // The position isn't corrected.
    if (viewportHeight == viewportWidth / 4 * 3)
        out.h *= 0.75f;
    return out;
}

// Uses the rectangle without scaling it to the viewport; drawDesignSpriteScaled is the form for
// layout units. Nothing is drawn before loadLanguage has made the sheet.
void sMessage::drawDesignSprite(cTrans* context, u32 index, const Box& rect, u32 flags, u32 colour,
                                const Transform* transform) {
    cSystemLock lock(*this);
    if (!mpDesign)
        return;
    f32 x[4], y[4];
    designCorners(rect, transform, x, y);
    // The additive form draws without the texel inset, which sets the key's blend bit.
    mpDesign->drawQuad(context, index, (flags & kAlphaAdd) != 0, x, y, colour,
                       sPrim::sDefaultQuadHeader.mState, cMessageSet::kDefaultDepth, 0.0f);
}

void sMessage::drawDesignSpriteScaled(cTrans* context, u32 index, const Box& rect, u32 flags, u32 colour,
                                      const Transform* transform) {
    drawDesignSprite(context, index, scaleDesignRect(rect, viewportWidth(), viewportHeight()), flags, colour,
                     transform);
}

// The region of the local player's viewport, or of viewport 0 while there is no local player.
// Without a camera system or with a number past the table it is a default rectangle, so callers
// that divide by the scale must test it.
cRenderViewport::Rect sMessage::viewport() {
    sCamera* camera = sCamera::spInstance;
    if (!camera)
        return {};
    const cPlayer* local = cPlayer::getLocal();
    const u32 number = local ? local->mInfo.mViewportNo : 0;
    return number < sCamera::kViewportNum ? camera->getViewport(number).mRegion : cRenderViewport::Rect();
}

s32 sMessage::viewportWidth() {
    const cRenderViewport::Rect rect = viewport();
    return rect.right - rect.left;
}

s32 sMessage::viewportHeight() {
    const cRenderViewport::Rect rect = viewport();
    return rect.bottom - rect.top;
}

// Pixels per layout unit: a viewport 1920 wide gives 1.5.
f32 sMessage::viewportScaleX() { return f32(viewportWidth()) / kLayoutWidth; }

f32 sMessage::viewportScaleY() { return f32(viewportHeight()) / kLayoutHeight; }

// Makes the outline fade ahead of the glyph. From 0xF0 up the alpha is kept, between 0xC0 and 0xEF
// it runs from 0 to 235 (0xD0 gives 5 * 16 = 80), and below 0xC0 the outline is fully transparent.
u32 sMessage::outlineAlpha(u32 alpha) {
    if (alpha >= 0xF0)
        return alpha;
    return alpha >= 0xC0 ? 5 * (alpha - 0xC0) : 0;
}

// The outline is four copies one unit off at the corners, one grown and one shrunk by a unit, all dark. The
// glyph itself shades from a brighter top to a darker bottom unless it is flat. Returns the quad count.
u32 sMessage::buildGlyphQuads(const Glyph& glyph, s32 width, s32 height, f32 textureWidth, f32 textureHeight,
                              GlyphQuad (&out)[kGlyphQuadMax], u32& depthKey) {
    // A depth below -1 hides the glyph, and the returned 0 tells the caller to draw nothing.
    if (glyph.mDepth < -1)
        return 0;
    // -1 is treated apart because it would turn into a huge unsigned key; it shares key 0 with
    // depth 0. Larger depths stop at 4095.
    depthKey = glyph.mDepth == -1 ? 0 : u32(std::min(glyph.mDepth, 4095));
    const f32 sx = f32(width) / kLayoutWidth, sy = f32(height) / kLayoutHeight;
    const Box& cell = glyph.mTexels;
    const f32 u0 = cell.x / textureWidth, u1 = (cell.x + cell.w) / textureWidth;
    const f32 v0 = cell.y / textureHeight, v1 = (cell.y + cell.h) / textureHeight;
    const bool isItalic = (glyph.mFlags & cMessageSet::FlagItalic) != 0;
    // Builds one quad in a fixed order: slant in layout units, then the transform, then the scale
    // to pixels. mapPoint expects layout units, so scaling earlier would misplace the corners.
    const auto quad = [&](const Box& r, const u32(&colours)[4]) {
        GlyphQuad q;
        const f32 slant = isItalic ? kItalic * r.h : 0.0f;
        const f32 xs[4] = {r.x + slant, r.x + r.w + slant, r.x - slant, r.x + r.w - slant};
        const f32 ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
        const f32 us[4] = {u0, u1, u0, u1};
        const f32 vs[4] = {v0, v0, v1, v1};
        for (u32 i = 0; i < 4; ++i) {
            f32 x = xs[i], y = ys[i];
            mapPoint(glyph.mTransform, x, y);
            q.mX[i] = x * sx;
            q.mY[i] = y * sy;
            q.mColour[i] = colours[i];
            q.mU[i] = us[i];
            q.mV[i] = vs[i];
        }
        return q;
    };
    u32 count = 0;
    const Box& r = glyph.mScreen;
    if (!(glyph.mFlags & cMessageSet::FlagNoOutline)) {
        const u32 dark = outlineAlpha(glyph.mColour >> 24) << 24 | kOutlineRgb;
        const u32 colours[4] = {dark, dark, dark, dark};
        // Six copies and the glyph itself make seven quads, so kGlyphQuadMax must not be less. The
        // glyph goes in last, and drawGlyphOutlined adds the quads in this order with one depth
        // key.
        const Box copies[6] = {{r.x - 1, r.y - 1, r.w, r.h},         {r.x + 1, r.y - 1, r.w, r.h},
                               {r.x + 1, r.y + 1, r.w, r.h},         {r.x - 1, r.y + 1, r.w, r.h},
                               {r.x - 1, r.y - 1, r.w + 2, r.h + 2}, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}};
        for (const Box& copy : copies)
            out[count++] = quad(copy, colours);
    }
    const bool isFlat = (glyph.mFlags & cMessageSet::FlagFlat) != 0;
    // A glyph coloured 0xFF808080 runs from 0xFFC0C0C0 at the top to 0xFF404040 at the bottom; a
    // flat one keeps its colour throughout.
    const u32 top = isFlat ? glyph.mColour : saturatingHalfUp(glyph.mColour);
    const u32 bottom = isFlat ? glyph.mColour : halved(glyph.mColour);
    const u32 colours[4] = {top, top, bottom, bottom};
    out[count++] = quad(r, colours);
    return count;
}

void sMessage::drawGlyphOutlined(cTrans* context, const Glyph& glyph) {
    sPrim* prim = sPrim::spInstance;
    if (!context || !prim)
        return;
    // A texture size of 1 x 1 keeps the coordinates in texels: the primitive shader divides them by the
    // font's size.
    GlyphQuad quads[kGlyphQuadMax];
    u32 depthKey = 0;
    const u32 count = buildGlyphQuads(glyph, viewportWidth(), viewportHeight(), 1.0f, 1.0f, quads, depthKey);
    if (count == 0)
        return;
    sPrim::Batch* batch = prim->begin(context, kMessagePrimMode, this);
    batch->setTextures(glyph.mpFont, nullptr, nullptr);
    const sPrim::Batch::QuadHeader header = {glyph.mPrimFlags, glyph.mPrimOption};
    for (u32 i = 0; i < count; ++i) {
        const GlyphQuad& q = quads[i];
        sPrim::Batch::QuadCorner corners[4];
        // The corners carry texel positions rounded to signed 16-bit numbers, so a cell has to lie
        // within the first 32767 texels of the font.
        for (u32 k = 0; k < 4; ++k)
            corners[k] = {q.mX[k], q.mY[k], q.mColour[k], s16(std::lround(q.mU[k])),
                          s16(std::lround(q.mV[k]))};
        // A refused quad ends the glyph; the quads added before it stay in the batch.
        if (!batch->addQuadCorners(corners, header, s32(depthKey)))
            return;
    }
}

sMessage::Glyph sMessage::glyphOf(rTexture* font, const cMessageSet::Cell& cell, const DrawState& state,
                                  u32 callerFlags, u32 set) {
    // Copies the state as it stands at this cell, since the walk may change the colour or flags
    // before the next one. The transform is copied by value, so a recorded glyph doesn't depend on
    // the caller's transform still existing when it is drawn.
    Glyph glyph;
    glyph.mpFont = font;
    glyph.mTexels = cell.mTexels;
    glyph.mScreen = cell.mScreen;
    glyph.mTransform = state.mpTransform ? *state.mpTransform : kScreenTransform;
    glyph.mColour = state.mColour;
    glyph.mPrimFlags = state.mPrimFlags | ((callerFlags & kAlphaAdd) ? kPrimAdd : 0);
    glyph.mPrimOption = state.mPrimOption;
    glyph.mDepth = state.mDepth;
    glyph.mFlags = state.mFlags;
    glyph.mSet = u8(set);
    return glyph;
}

const Instruction* sMessage::layoutMessage(const Instruction* start, u32 set, const Box& box, u32 flags,
                                           DrawState* state, u32 mode, Box& out) {
    // Cleared before anything can be refused, so a bad set number leaves a zero size and not an
    // old one.
    out = {};
    if (set >= kSetNum)
        return nullptr;
    cSystemLock lock(*this);
    return mWindow[set].mSet.layout(start, box, flags, state, mode, out);
}

namespace {

/// The shared draw state reset for an immediate operation at the box.
void beginDraw(cMessageSet::DrawState& state, const cMessageSet::Box& box, const sMessage::TextStyle& style) {
    // The reset comes first because it would wipe the fields set below. The width and height of
    // the box become the size of one character cell, not of the text area.
    cMessageSet::resetDrawState(state, style.mFlags);
    state.mColour = style.mColour;
    state.mPrimFlags = style.mPrimFlags;
    state.mPrimOption = style.mPrimOption;
    state.mpTransform = style.mpTransform;
    state.mDepth = style.mDepth;
    state.mX = box.x;
    state.mY = box.y;
    state.mCellW = box.w;
    state.mCellH = box.h;
    state.mBox = box;
}

}  // namespace

s32 sMessage::drawMessage(cTrans* context, u32 set, s32 number, const Box& box, const TextStyle& style,
                          f32 scrollTime) {
    if (set >= kSetNum)
        return 0;
    cSystemLock lock(*this);
    const Window& w = mWindow[set];
    const Instruction* start = w.mSet.getMessageStart(number);
    if (!start)
        return 0;
    Box page;
    // The walk needs the page width before it places the first glyph, so the page is measured
    // ahead. No state is passed, which leaves mDrawState untouched by the measuring.
    w.mSet.layout(start, box, style.mFlags, nullptr, cMessageSet::ModePage, page);
    DrawState& state = mDrawState;
    beginDraw(state, box, style);
    // Scrolling text shows a limited number of glyphs at a time; other text has no limit.
    const u32 glyphMax = (style.mFlags & cMessageSet::FlagScroll) ? kScrollGlyphMax : ~0u;
    return s32(
        w.mSet.walk(start, nullptr, state, page.w, scrollTime, glyphMax, [&](const cMessageSet::Cell& cell) {
            // The callback reads the state by reference during the walk, so a colour change inside
            // the text applies from the next cell on. Drawing a sprite takes the system lock a
            // second time, so the lock has to allow nesting.
            if (cell.mIsIcon)
                drawDesignSpriteScaled(context, u32(cell.mIcon), cell.mScreen, style.mFlags, state.mColour,
                                       state.mpTransform);
            else
                drawGlyphOutlined(context, glyphOf(w.mpFont, cell, state, style.mFlags, set));
        }));
}

// Draws a plain string with the glyphs of the character messages of window 0's set, spaced by the character
// widths; returns the width drawn.
f32 sMessage::drawText(cTrans* context, const char* text, const Box& box, const TextStyle& style) {
    if (!text)
        return 0.0f;
    // Runs before the lock is taken, and gets the text even when no glyph can be drawn.
    if (spDrawTextHook)
        spDrawTextHook(text, box, style);
    cSystemLock lock(*this);
    f32 total = 0.0f;
    for (const char* c = text; *c; ++c)
        total += mCharWidth[u8(*c)] * box.w + 1.0f;
    f32 x = box.x;
    // box.x is the left edge, the centre or the right edge of the text according to the flags. A
    // text 100 wide centred at 640 starts at 590.
    if (style.mFlags & cMessageSet::FlagCentre)
        x -= total * 0.5f;
    else if (style.mFlags & cMessageSet::FlagRight)
        x -= total;
    const Window& w = mWindow[0];
    const cMessageSet& set = w.mSet;
    DrawState& state = mDrawState;
    for (const char* c = text; *c; ++c) {
        const Instruction* at = set.getMessageStart(cMessageSet::charMessage(u8(*c)));
        if (at) {
            // Set up anew for each character, so that what a control did for one doesn't carry
            // over to the next.
            beginDraw(state, {x, box.y, box.w, box.h}, style);
            // A character message may open with code 18. It is run for its effect on the state,
            // and the glyph after it sits a tenth of the cell height lower: 2 units in a cell 20
            // high.
            if (at->isControl() && at->mCode == 18) {
                u32 jumps = 0;
                at = set.runControl(at, state, jumps);
                state.mY += box.h * 0.1f;
            }
            // runControl may have moved to the end or returned null, so the pointer and the area's
            // end are tested before the instruction is read.
            if (at && at < set.getAreaEnd() && !at->isControl() && at->value() != cMessageSet::kNoGlyph) {
                cMessageSet::Cell cell;
                cell.mpInstruction = at;
                cell.mTexels = set.glyphTexels(*at);
                cell.mScreen = cMessageSet::glyphScreen(*at, state);
                drawGlyphOutlined(context, glyphOf(w.mpFont, cell, state, style.mFlags, 0));
            }
        }
        // The position moves on even when a character has no glyph, in step with the total above.
        x += mCharWidth[u8(*c)] * box.w + 1.0f;
    }
    return total;
}

// The start holds for 30 frames, then moves a character every 6 until `cycle` - 5, and the cycle begins
// again.
f32 sMessage::drawTextScroll(cTrans* context, const char* text, const Box& box, f32 maxWidth, s32 cycle,
                             f32 time, const TextStyle& style) {
    if (!text)
        return 0.0f;
    // drawText locks again inside, so this too relies on a lock that one thread can take twice.
    cSystemLock lock(*this);
    const size_t length = std::strlen(text);
    // `fit` ends as the number of leading characters that stay within maxWidth. When that is the
    // whole text there is no scrolling.
    size_t fit = 0;
    for (f32 width = 0.0f; fit < length; ++fit) {
        width += mCharWidth[u8(text[fit])] * box.w + 1.0f;
        if (width > maxWidth)
            break;
    }
    if (fit == length)
        return drawText(context, text, box, style);
    size_t from = 0;
    const s64 period = 6 * s64(cycle);
    // With a cycle of 20 the period is 120 frames: t = 35 still shows the start, t = 36 begins at
    // character 1 and t = 119 at character 14. A cycle of 0 or less stays at the start and avoids
    // a division by zero.
    const s64 t = period > 0 ? s64(time) % period : 0;
    if (t > 29) {
        const s64 moved = (t - 30) / 6;
        // The length test keeps the start inside the text; a shorter text shows its beginning
        // again for the rest of the cycle.
        if (moved <= s64(cycle) - 5 && size_t(moved) <= length)
            from = size_t(moved);
    }
    char part[kTextMax + 1];
    // Bounded by what fits, by the buffer without its terminator, and by what is left of the text.
    const size_t count = std::min({fit, size_t(kTextMax), length - from});
    std::memcpy(part, text + from, count);
    part[count] = '\0';
    return drawText(context, part, box, style);
}

f32 sMessage::drawNumber(cTrans* context, s32 number, const Box& box, s32 digits, const TextStyle& style,
                         bool zeroFill) {
    char text[kTextMax + 1];
    // A digit count that formatNumber refuses gives length 0, and nothing is drawn.
    if (formatNumber(number, digits, zeroFill, text) == 0)
        return 0.0f;
    return drawText(context, text, box, style);
}

// Windows.

void sMessage::resetWindow(u32 window) {
    // 0xFF stands for all windows.
    if (window == 0xFF) {
        for (u32 n = 0; n < kSetNum; ++n)
            resetWindow(n);
        return;
    }
    if (window >= kSetNum)
        return;
    Window& w = mWindow[window];
    // Clearing the entries also removes the valid mark of the last one, so the same message can be
    // queued again without QueueRepeat. The window's place, size, colours and typing interval are
    // kept.
    for (QueueEntry& entry : w.mQueue)
        entry = QueueEntry();
    w.mRead = w.mWrite = w.mWaiting = 0;
    w.mIsActive = 0;
    w.mStateNo = StateIdle;
    w.mSubState = 0;
    w.mHoldFrames = 0;
    w.mHoldTimer = 0.0f;
    w.mTypeTimer = 0.0f;
    // These lead into the set's instructions. With a null page start drawWindowPage does nothing
    // until startPage sets a new one.
    w.mpPageStart = w.mpTypeLimit = w.mpPageEnd = nullptr;
    w.mTypeReload = w.mTypeInterval;
    w.mGlyphNum = 0;
}

void sMessage::clearGlyphLists() {
    cSystemLock lock(*this);
    for (Window& window : mWindow)
        window.mGlyphNum = 0;
}

// Returns the count waiting, or -1 (0 for a window without a set) when refused: an unknown or empty message,
// a full queue, a message alone (`QueueAlone`) while others wait, or the last one queued again without
// `QueueRepeat`.
s32 sMessage::queueMessage(s32 number, u32 window, u8 flags) {
    if (window >= kSetNum || !mWindow[window].mSet.isLoaded())
        return 0;
    Window& w = mWindow[window];
    const cMessageSet& set = w.mSet;
    if (number < 0 || u32(number) >= set.getMessageNum())
        return -1;
    if ((flags & QueueAlone) && w.mWaiting > 0)
        return -1;
    // The message on show still counts as waiting, because its entry is dropped after its last
    // page.
    if (w.mWaiting >= kQueueWaitMax)
        return -1;
    // Adding kQueueNum before taking 1 keeps the index from going below zero: a write position of
    // 0 looks at the last slot. dropEntry clears QueueValid, so a repeat is refused just while the
    // earlier one is waiting or on show.
    const QueueEntry& last = w.mQueue[(w.mWrite + kQueueNum - 1) % kQueueNum];
    if (!(flags & QueueRepeat) && (last.mFlags & QueueValid) && last.mNumber == u32(number))
        return -1;
    const Instruction* first = set.getMessageStart(number);
    if (!first || set.isEnd(first))
        return -1;
    // The start is looked up now and kept as a pointer into the set, which is why a set may not be
    // swapped without resetWindow.
    w.mQueue[w.mWrite] = {u16(number), u8(flags | QueueValid), first};
    w.mWrite = u8((w.mWrite + 1) % kQueueNum);
    return ++w.mWaiting;
}

// Only the valid mark is cleared; the number and pointer stay in the slot until it is written
// again.
void sMessage::dropEntry(Window& w) {
    w.mQueue[w.mRead].mFlags &= ~u8(QueueValid);
    if (w.mWaiting > 0)
        --w.mWaiting;
    w.mRead = u8((w.mRead + 1) % kQueueNum);
}

// Gives two boxes. The stored mBox is the text area in pixels inside its margins; the returned one
// has the same corner, but its size is the character cell in layout units. At scale 1.5 a base of
// (100, 100) gives (165, 157.5), and a width of 400 gives 600 - 30 = 570.
sMessage::Box sMessage::windowBox(u32 window) {
    Window& w = mWindow[window];
    const cPlayer* local = cPlayer::getLocal();
    const bool isPda = local && local->isPdaOpen();
    const f32 baseX = isPda ? kPdaX : w.mBaseX, baseY = isPda ? kPdaY : w.mBaseY;
    const f32 sx = viewportScaleX(), sy = viewportScaleY();
    const f32 x = baseX * sx + 10.0f * sx, y = baseY * sy + 5.0f * sy;
    w.mBox = {x, y, w.mWidth * sx - 20.0f * sx, w.mHeight * sy - 10.0f * sy};
    return {x, y, w.mCellW, w.mCellH};
}

// Takes the step off twice per call as long as the timer is still positive in between. With a step
// of 1 a timer of 10 stands at 8 after one call and at 0 after five.
void sMessage::countDown(f32& timer, f32 step) {
    if (timer <= 0.0f)
        return;
    timer -= step;
    if (timer > 0.0f)
        timer -= step;
}

// A page without its own hold stays for half a frame per unit of its width and line; a typing interval of 0
// shows the page whole at once.
void sMessage::startPage(Window& w, const Instruction* start, bool isNew) {
    w.mpPageStart = start;
    w.mSubState = 0;
    if (w.mTypeInterval == 0) {
        w.mStateNo = StateShown;
        w.mpTypeLimit = nullptr;
    } else {
        w.mStateNo = StateTyping;
        // A limit at the page's start shows nothing yet; a null limit means no limit, so the whole
        // page shows.
        w.mpTypeLimit = start;
        w.mTypeTimer = 0.0f;
    }
    DrawState& state = w.mState;
    // The index comes from the distance to the start of mWindow, so `w` must be an element of that
    // array.
    const Box box = windowBox(u32(&w - mWindow));
    state.mBox = box;
    state.mCellW = box.w;
    state.mCellH = box.h;
    w.mpPageEnd = w.mSet.findPageEnd(start, state);
    Box page;
    // This layout runs the page's controls in the window's state. The choices, their mode and the
    // page's own hold are read from it below, so it has to come first.
    w.mSet.layout(start, box, state.mFlags, &state, cMessageSet::ModePage, page);
    w.mChoiceNum = state.mItemNum;
    w.mChoice = state.mDefaultItem;
    w.mChoiceMode = state.mChoiceMode;
    for (u32 i = 0; i < cMessageSet::kChoiceMax; ++i)
        w.mChoiceValue[i] = state.mItem[i].mValue;
    if (state.mHold > 0) {
        w.mHoldFrames = state.mHold;
        w.mHoldTimer = f32(state.mHold);
    } else {
        // page.h / mCellH is the number of lines. Two lines with a width of 100 give 2 * 100 * 0.5
        // = 100.
        const f32 hold = (page.h / w.mCellH) * page.w * 0.5f;
        w.mHoldFrames = s16(hold);
        w.mHoldTimer = hold;
    }
    // Just the first page of a message clears the last answer and sets the start delay; further
    // pages follow without it.
    if (isNew) {
        w.mChosen = -1;
        mIsStarted = 1;
        mPageCount = 0;
        sStartDelay = kStartDelay;
        mStartedNumber = s16(w.mQueue[w.mRead].mNumber);
    }
}

void sMessage::moveWindow(u32 window) {
    Window& w = mWindow[window];
    DrawState& state = w.mState;
    // The state is rebuilt from the window's settings each frame, so a colour or flag set by the
    // text lasts only as long as the page's layout or walk applies it again.
    cMessageSet::resetDrawState(state, w.mDrawFlags);
    state.mColour = w.mNormalColour;
    state.mNormalColour = w.mNormalColour;
    state.mHighlightColour = w.mHighlightColour;
    state.mDepth = w.mDepth;
    const f32 step = frameStep();
    // A state that ends at once (`again`) lets the next one run in the same frame.
    for (bool again = true; again;) {
        again = false;
        switch (w.mStateNo) {
        case StateIdle:
            if (w.mWaiting > 0)
                startPage(w, w.mQueue[w.mRead].mpFirst, true);
            break;
        case StateNextPage:
            // A null page end means the message has no further page.
            if (w.mpPageEnd) {
                startPage(w, w.mpPageEnd, false);
                mIsStarted = 1;
                ++mPageCount;
                mStartedNumber = s16(w.mQueue[w.mRead].mNumber);
            } else {
                // The state goes to idle and runs again at once, so the next waiting message
                // starts in this same frame.
                dropEntry(w);
                mEvent = s16(mEvent | kEventFinished);
                w.mStateNo = StateIdle;
                again = true;
            }
            break;
        // The page types one glyph more every `mTypeInterval` frames.
        case StateTyping:
            if (!w.mpTypeLimit) {
                w.mStateNo = StateShown;
                break;
            }
            countDown(w.mTypeTimer, step);
            if (w.mTypeTimer <= 0.0f) {
                w.mTypeTimer = f32(w.mTypeInterval);
                // Moves on by one instruction, so a control in the text uses up a typing step just
                // as a glyph does.
                ++w.mpTypeLimit;
                // A page followed by another ends where that one starts; the last page ends at the
                // message's end code or at the end of the set's data.
                const bool atEnd = w.mpPageEnd
                                       ? w.mpTypeLimit >= w.mpPageEnd
                                       : w.mpTypeLimit >= w.mSet.getAreaEnd() || w.mSet.isEnd(w.mpTypeLimit);
                if (atEnd) {
                    w.mStateNo = StateShown;
                    again = true;
                }
            }
            break;
        case StateShown:
            w.mStateNo = w.mChoiceNum > 0 ? StateChoice : StateHold;
            // Holding begins in the same frame, while a choice begins in the next.
            again = w.mStateNo == StateHold;
            break;
        case StateHold:
            w.mpTypeLimit = nullptr;
            if (w.mHoldTimer > 0.0f)
                countDown(w.mHoldTimer, step);
            else
                w.mStateNo = StateNextPage;
            break;
        case StateChoice:
            // The pad isn't read until the frame after this one.
            w.mStateNo = StateChoiceWait;
            break;
        // A choice of a choice page answers with its value, or in the other choice mode starts the chosen
        // message.
        case StateChoiceWait: {
            const sVelderPad* pad = sVelderPad::spVelderInstance;
            const u32 trigger = pad ? pad->getOutput(0).mTrg : 0;
            if (trigger & ButtonConfirm) {
                // Set first as the normal outcome. In the mode where the choice starts a message,
                // startPage overwrites it; if that message doesn't exist, the window simply goes
                // on.
                w.mStateNo = StateNextPage;
                w.mHoldTimer = f32(w.mHoldFrames);
                if (w.mChoiceMode != 0)
                    w.mChosen = w.mChoiceValue[w.mChoice];
                else if (w.mChoice < w.mSet.getMessageNum())
                    if (const Instruction* start = w.mSet.getMessageStart(w.mChoice))
                        startPage(w, start, true);
            } else if ((trigger & ButtonNext) && w.mChoiceNum > 0) {
                w.mChoice = u8((w.mChoice + 1) % w.mChoiceNum);
            } else if ((trigger & ButtonPrevious) && w.mChoiceNum > 0) {
                w.mChoice = w.mChoice > 0 ? u8(w.mChoice - 1) : u8(w.mChoiceNum - 1);
            }
            break;
        }
        default:
            break;
        }
    }
    const sVelderMain* main = sVelderMain::getInstance();
    // The page shows once the start delay after a new message has run out.
    w.mIsActive = (!main || !(main->mStatusFlag & kNoGlyphListFlag)) && w.mWaiting > 0 ? 1 : 0;
    if (w.mIsActive) {
        // Computed again each frame, since the viewport or the PDA may change while a page is up.
        windowBox(window);
        if (sStartDelay > 0.0f)
            sStartDelay -= step;
        else
            drawWindowPage(window);
        if (!(state.mFlags & cMessageSet::FlagNoReport)) {
            mIsWindowShown = 1;
            // The first shown window's speaker: its message's leading attribute code.
            if (mWindowByte == 255)
                mWindowByte = getMessageAttribute(s32(w.mQueue[w.mRead].mNumber), window);
        }
    }
    // An event raised by the text is taken over only when none is pending, so one not yet read
    // isn't overwritten. A negative mEvent counts as none.
    if (state.mEvent & cMessageSet::kEventPending) {
        if (mEvent < 0)
            mEvent = 0;
        if (mEvent == 0) {
            mEvent = s16(state.mEvent | kEventFromText);
            state.mEvent = 0;
        }
    }
}

void sMessage::drawWindowPage(u32 window) {
    cSystemLock lock(*this);
    Window& w = mWindow[window];
    const f32 sx = viewportScaleX(), sy = viewportScaleY();
    // A viewport of zero size would make the divisions below fail.
    if (!w.mpPageStart || sx <= 0.0f || sy <= 0.0f)
        return;
    // The page in 1280 x 720 units.
    const Box box = {w.mBox.x / sx, w.mBox.y / sy, w.mCellW, w.mCellH};
    DrawState& state = w.mState;
    // The measuring works on a copy, because layout runs the text's controls and would change the
    // live state before the walk applies them.
    DrawState measure = state;
    Box page;
    w.mSet.layout(w.mpPageStart, box, state.mFlags, &measure, cMessageSet::ModePage, page);
    // Taken before the walk, which may change the state's own flags.
    const u32 flags = state.mFlags;
    state.mX = box.x;
    state.mY = box.y;
    state.mCellW = box.w;
    state.mCellH = box.h;
    state.mBox = box;
    // While typing, the walk ends at the limit; afterwards at the page's end, where null lets the
    // last page run to the end of the message.
    w.mSet.walk(w.mpPageStart, w.mpTypeLimit ? w.mpTypeLimit : w.mpPageEnd, state, page.w, 0.0f, ~0u,
                [&](const cMessageSet::Cell& cell) {
                    Glyph item = glyphOf(w.mpFont, cell, state, flags, window);
                    if (cell.mIsIcon) {
                        // An icon goes into the same list, marked as a sprite with its index, so
                        // the list keeps the order of the text.
                        item.mFlags |= kSpriteItem;
                        item.mSprite = cell.mIcon;
                    }
                    recordGlyph(window, item);
                });
}

bool sMessage::recordGlyph(u32 window, const Glyph& glyph) {
    Window& w = mWindow[window];
    // A window without memory or with a full list takes nothing more; drawWindowPage ignores the
    // answer, so the glyphs past the limit are left out.
    if (!w.mpGlyph || w.mGlyphNum >= kGlyphMax)
        return false;
    w.mpGlyph[w.mGlyphNum++] = glyph;
    return true;
}

void sMessage::move() {
    const sVelderMain* main = sVelderMain::getInstance();
    // While paused nothing moves, and the values reported for other systems stay as the last frame
    // left them.
    if (main && (main->mSystemFlag & kPauseFlags))
        return;
    // These hold for one move. They are cleared before the windows run, so mIsStarted is 1 just in
    // a frame that started a page.
    mIsWindowShown = 0;
    mWindowByte = 255;
    mIsStarted = 0;
    // The order matters for mWindowByte: the first window that finds it at 255 may fill it, so
    // lower numbers go first.
    for (u32 window = 0; window < kSetNum; ++window) {
        if (mWindow[window].mSet.isLoaded())
            moveWindow(window);
    }
}
