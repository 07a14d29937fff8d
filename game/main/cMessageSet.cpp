/*
 * Checks a message file in memory, indexes where its messages start, and interprets their
 * instructions to measure text. Attaching comes first: it fills the instruction range and the
 * index that lookups, layouts and jumps depend on, and a refused file goes back through detaching
 * to the empty state. Layout steps through the instructions, measuring glyphs itself and handing
 * control codes to a table of methods, which change the shared draw state and return the next
 * instruction or null to end. Right-aligned line breaks call layout again to measure the coming
 * line, so the two recurse, and a depth counter cuts that off. The walk template in the header
 * drives the same control methods for drawing, so a change to a code affects both measuring and
 * drawing.
 */
#include "cMessageSet.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeOffset.h"
#include "rMessage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Instruction = cMessageSet::Instruction;

// The start stays put for 30 units of time, then moves on one instruction every 6. The remaining
// 168 units give skips of 0 to 27 before the cycle starts again.
constexpr u32 kScrollCycle = 198;
constexpr u32 kScrollHold = 30;
constexpr u32 kScrollFrames = 6;
constexpr u32 kIconMax = 16;

/// Palette of code 32: 1 black, 2 red, 3 green, 4 blue, 5 yellow, 6 white, others silver.
u32 paletteColour(u16 index) {
    // The result has no alpha; setPaletteColour keeps the top byte of the current colour.
    switch (index) {
    case 1:
        return 0x000000;
    case 2:
        return 0xFF0000;
    case 3:
        return 0x00FF00;
    case 4:
        return 0x0000FF;
    case 5:
        return 0xFFFF00;
    case 6:
        return 0xFFFFFF;
    default:
        return 0xC0C0C0;
    }
}

/// Whether a page (or line) layout goes on after control code `code`.
bool continuesAfter(u8 code, u32 mode, bool vertical) {
    // Codes 0, 1, 2 and 29 end a page and a line alike. Codes 4, 5 and 36 do so for horizontal
    // text, while 3 and 35 end just a horizontal line, so a page can hold several lines broken by
    // them.
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 29:
        return false;
    case 4:
    case 5:
    case 36:
        return vertical;
    case 3:
    case 35:
        return mode != cMessageSet::ModeLine || vertical;
    default:
        return true;
    }
}

// The sum is cut to a byte: a size code of 118 gives 128, a full cell, and 250 wraps to 4.
u32 glyphSize(const Instruction& glyph) { return u8(glyph.mSize + 10); }

/// The glyph messages of the punctuation and the high messages.
constexpr struct {
    u8 mByte;
    s16 mMessage;
} kPunctuation[] = {
    {45, 69}, {33, 70},   {63, 71},   {95, 72},   {58, 73},   {46, 75},   {43, 76},   {37, 77},
    {40, 78}, {41, 79},   {35, 81},   {96, 82},   {123, 83},  {125, 84},  {60, 85},   {62, 86},
    {36, 87}, {38, 88},   {61, 89},   {34, 90},   {39, 91},   {124, 92},  {126, 93},  {42, 94},
    {44, 95}, {92, 1598}, {94, 1599}, {91, 1601}, {64, 1602}, {93, 1603}, {59, 1604}, {47, 1606},
};

}  // namespace

void cMessageSet::refuse(const char* why, u32 offset) {
    // The path is printed before detach(), which drops the resource it comes from.
    debugPrintf("message set %s: %s at byte %u\n", mpResource ? mpResource->getPath() : "", why, offset);
    detach();
}

bool cMessageSet::attach(rMessage* resource) {
    detach();
    if (!resource)
        return false;
    mpResource = resource;
    mpImage = resource->getData();
    // Null data counts as size 0, so the header check below refuses it before anything is read.
    mImageSize = mpImage ? resource->getDataSize() : 0;
    const ZeByteSpan image(mpImage, mImageSize);
    if (mImageSize < kHeaderSize) {
        refuse("the file is shorter than its header", mImageSize);
        return false;
    }
    // Header fields by byte offset: 4 start and 8 end of the instruction area, 16 texture width,
    // 20 and 22 cell size, 28 message count, 30 end code. They all lie within the 32 bytes checked
    // above.
    u32 first = 0, end = 0;
    u16 count = 0;
    image.read(4, first);
    image.read(8, end);
    image.read(16, mTextureWidth);
    image.read(20, mCellWidth);
    image.read(22, mCellHeight);
    image.read(28, count);
    image.read(30, mEndCode);
    // Must come before the subtraction below, which is unsigned and would wrap to a huge
    // instruction count.
    if (end < first) {
        refuse("the instruction area ends before it starts", 8);
        return false;
    }
    if (end > mImageSize) {
        refuse("the instruction area ends past the file", 8);
        return false;
    }
    // glyphTexels divides by the cell width, so zero must not get past this point.
    if (mTextureWidth == 0 || mCellWidth == 0 || mCellHeight == 0) {
        refuse("a zero texture or cell size", mTextureWidth == 0 ? 16 : mCellWidth == 0 ? 20 : 22);
        return false;
    }
    // A remainder smaller than one instruction is dropped: an area of 20 bytes holds 3
    // instructions.
    const u32 num = (end - first) / sizeof(Instruction);
    mpBegin = Off32<Instruction>(first).get(image, num);
    if (!mpBegin) {
        refuse("the instruction area lies outside the file", 4);
        return false;
    }
    mpEnd = mpBegin + num;
    mMessageNum = count;
    if (num > 0) {
        // The area ends with the end code; the data is changed in memory.
        auto* last = reinterpret_cast<Instruction*>(mpImage + first) + (num - 1);
        // The last instruction is overwritten rather than one appended, so the area keeps its
        // size. The raised count is written to the header in memory as well, to agree with the
        // member.
        if (!(last->isControl() && last->mCode == 1)) {
            *last = {mEndCode, 0, {0, 0}, 0, 0x4};
            ++mMessageNum;
            const u16 raised = u16(mMessageNum);
            std::memcpy(mpImage + 28, &raised, sizeof(raised));
        }
    }
    // Each message takes at least one instruction: the index holds no more than the area can.
    const u32 entries = std::max(std::min(mMessageNum, num), 1u);
    mppIndex = static_cast<const Instruction**>(
        zeAlloc(ZeHeapSlot::Resource, entries * sizeof(const Instruction*), alignof(const Instruction*)));
    if (!mppIndex) {
        refuse("no memory for the message index", 0);
        return false;
    }
    // Entries the scan below does not reach stay null.
    std::fill(mppIndex, mppIndex + entries, nullptr);
    u32 found = 0;
    // A message starts at the area's start and after each end code. With glyph, glyph, end, end,
    // glyph, end the starts are 0, 3 and 4, the second message being empty. Every pass takes at
    // least one instruction, so the number found cannot exceed the entries allocated.
    for (const Instruction* at = mpBegin; at < mpEnd && found < mMessageNum;) {
        mppIndex[found++] = at;
        while (at < mpEnd && !isEnd(at))
            ++at;
        if (at < mpEnd)
            ++at;
    }
    // This can be below the header's count. Lookups are bounded by the number found, which also
    // serves as the jump allowance of a layout or walk.
    mFoundNum = found;
    mIsLoaded = true;
    return true;
}

// Also runs on a set that was never attached, since attach() begins with it. The image and the
// instruction pointers point into the resource's data, so they are cleared and not freed; just the
// index belongs to the set.
void cMessageSet::detach() {
    zeFreeAndClear(mppIndex);
    cResource::replaceRef(mpResource);
    mpImage = nullptr;
    mImageSize = 0;
    mpBegin = mpEnd = nullptr;
    mMessageNum = mFoundNum = 0;
    mTextureWidth = mCellWidth = mCellHeight = 0;
    mEndCode = 0;
    mIsLoaded = false;
}

const Instruction* cMessageSet::getMessageStart(s32 number) const {
    // The sign is tested before the cast, which would turn a negative number into a large one.
    if (!mIsLoaded || number < 0 || u32(number) >= mFoundNum || (number & 0x8000))
        return nullptr;
    return mppIndex[number];
}

bool cMessageSet::hasMessage(s32 number) const {
    const Instruction* start = getMessageStart(number);
    // A message that opens with a control code counts as absent here, even if glyphs follow it.
    return start && !start->isControl() && start->value() != kNoGlyph;
}

u16 cMessageSet::parameter(const Instruction* at, u32 n, bool* isParameter) const {
    // On the area's last instruction the distance to the end is 1, so parameter 1 is already
    // refused without being read.
    const bool found = mpEnd - at > s64(n) && at[n].isControl();
    if (isParameter)
        *isParameter = found;
    return found ? at[n].value() : 0;
}

void cMessageSet::resetDrawState(DrawState& state, u32 flags) {
    // Starting from a fresh state also clears the transform, the primitive flags and the choice
    // items, so a caller that wants its own must set them after the reset.
    DrawState fresh;
    fresh.mAttribute = state.mAttribute;
    fresh.mNormalColour = state.mNormalColour;
    fresh.mHighlightColour = state.mHighlightColour;
    fresh.mFlags = flags;
    state = fresh;
}

f32 cMessageSet::lineWidth(const Instruction* from, const DrawState& state) const {
    // Measuring runs the line's control codes, and a line break or code 41 among them asks for a
    // width again. Nested requests get 0, which ends the recursion.
    if (mMeasureDepth > 0 || !from)
        return 0.0f;
    ++mMeasureDepth;
    // The copy takes all changes the codes make, so measuring ahead does not record choice items
    // or move the caller's cursor.
    DrawState copy = state;
    Box out;
    layout(from, {state.mBox.x, state.mY, state.mCellW, state.mCellH}, copy.mFlags & ~u32(FlagRight), &copy,
           ModeLine, out);
    --mMeasureDepth;
    return out.w;
}

void cMessageSet::breakLine(DrawState& state, const Instruction* next, bool rightAligned) const {
    // Vertical text moves one column to the right and leaves the height alone; alignment plays no
    // part.
    if (state.mFlags & FlagVertical) {
        state.mX += state.mColumnSpacing + state.mCellW;
        return;
    }
    state.mX = rightAligned ? state.mBox.x + state.mBox.w - lineWidth(next, state) : state.mBox.x;
    state.mY += state.mLineSpacing + state.mCellH;
}

// The position in the table is the code, so entries must not be reordered or left out. Where two
// codes share a method but differ, as 10 and 11, 12 and 13, or 34 and 45, the method looks at the
// code itself.
const cMessageSet::ControlRun cMessageSet::kControlRuns[] = {
    &cMessageSet::endLayout,         // 0
    &cMessageSet::endLayout,         // 1
    &cMessageSet::nextInstruction,   // 2
    &cMessageSet::newLine,           // 3
    &cMessageSet::newLineLeft,       // 4
    &cMessageSet::nextInstruction,   // 5
    &cMessageSet::ignoreParameter,   // 6
    &cMessageSet::setControl7,       // 7
    &cMessageSet::ignoreParameter,   // 8
    &cMessageSet::setHold,           // 9
    &cMessageSet::openChoice,        // 10
    &cMessageSet::openChoice,        // 11
    &cMessageSet::openChoiceItem,    // 12
    &cMessageSet::openChoiceItem,    // 13
    &cMessageSet::closeChoiceItem,   // 14
    &cMessageSet::closeChoice,       // 15
    &cMessageSet::centreOn,          // 16
    &cMessageSet::centreOff,         // 17
    &cMessageSet::scaleCells,        // 18
    &cMessageSet::shrinkCells,       // 19
    &cMessageSet::growCells,         // 20
    &cMessageSet::growCells,         // 21
    &cMessageSet::shrinkCells,       // 22
    &cMessageSet::setColumnSpacing,  // 23
    &cMessageSet::setLineSpacing,    // 24
    &cMessageSet::ignoreParameter,   // 25
    &cMessageSet::setIcon,           // 26
    &cMessageSet::setIcon,           // 27
    &cMessageSet::setOutline,        // 28
    &cMessageSet::jumpToMessage,     // 29
    &cMessageSet::skipToCode31,      // 30
    &cMessageSet::nextInstruction,   // 31
    &cMessageSet::setPaletteColour,  // 32
    &cMessageSet::setNormalColour,   // 33
    &cMessageSet::setControl45,      // 34
    &cMessageSet::newLine,           // 35
    &cMessageSet::newLineLeft,       // 36
    &cMessageSet::italicOn,          // 37
    &cMessageSet::italicOff,         // 38
    &cMessageSet::flatOn,            // 39
    &cMessageSet::flatOff,           // 40
    &cMessageSet::rightOn,           // 41
    &cMessageSet::rightOff,          // 42
    &cMessageSet::setAttribute,      // 43
    &cMessageSet::setEvent,          // 44
    &cMessageSet::setControl45,      // 45
};

const Instruction* cMessageSet::runControl(const Instruction* at, DrawState& state, u32& jumps) const {
    if (at->mCode >= std::size(kControlRuns))
        return following(at, 1);
    Control control{at, state, jumps};
    // Both parameters are read ahead for every code, including codes that take none. Each method
    // decides by its return value how many instructions are consumed.
    control.mP1 = parameter(at, 1, &control.mIsP1);
    control.mP2 = parameter(at, 2);
    return (this->*kControlRuns[at->mCode])(control);
}

const Instruction* cMessageSet::following(const Instruction* at, u32 n) const {
    // A code whose parameters are cut off by the area's end yields the end pointer, which stops
    // the loops of layout and walk just as null does.
    return mpEnd - at > s64(n) ? at + n : mpEnd;
}

const Instruction* cMessageSet::endLayout(Control&) const { return nullptr; }

const Instruction* cMessageSet::nextInstruction(Control& c) const { return following(c.mpAt, 1); }

// Parameters are control instructions themselves, so one that is not stepped over would be run as
// a code.
const Instruction* cMessageSet::ignoreParameter(Control& c) const { return following(c.mpAt, 2); }

const Instruction* cMessageSet::newLine(Control& c) const {
    // The line to measure begins after the break; measuring from the break itself would find it
    // and stop at once.
    breakLine(c.mState, following(c.mpAt, 1), (c.mState.mFlags & FlagRight) != 0);
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::newLineLeft(Control& c) const {
    breakLine(c.mState, nullptr, false);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setControl7(Control& c) const {
    c.mState.mControl7 = s16(c.mP1);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setHold(Control& c) const {
    c.mState.mHold = s16(c.mP1);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::openChoice(Control& c) const {
    const bool second = c.mpAt->mCode == 11;
    c.mState.mFlags |= FlagChoice;
    c.mState.mChoiceMode = u8(c.mP1);
    // The field is wider than the parameter, so -1 for no second value cannot clash with any value
    // from 0 to 65535.
    c.mState.mChoiceSecond = second ? s32(c.mP2) : -1;
    return following(c.mpAt, second ? 3 : 2);
}

const Instruction* cMessageSet::openChoiceItem(Control& c) const {
    DrawState& state = c.mState;
    state.mColour = state.mHighlightColour;
    // Just the corner is stored here; the size follows when the item closes. The item count also
    // rises at the close, so a second opening without a close reuses the same slot.
    if ((state.mFlags & FlagChoice) && state.mItemNum < kChoiceMax) {
        ChoiceItem& item = state.mItem[state.mItemNum];
        item.mBox.x = state.mX;
        item.mBox.y = state.mY;
        item.mValue = c.mP1;
        if (c.mpAt->mCode == 13)
            state.mDefaultItem = state.mItemNum;
    }
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::closeChoiceItem(Control& c) const {
    DrawState& state = c.mState;
    if ((state.mFlags & FlagChoice) && state.mItemNum < kChoiceMax) {
        state.mColour = state.mNormalColour;
        ChoiceItem& item = state.mItem[state.mItemNum];
        // An item opened at x 40, y 20 and closed at x 100, y 43 with cells 20 high is 60 wide and
        // 43 high, covering both its lines.
        item.mBox.w = state.mX - item.mBox.x;
        item.mBox.h = state.mY + state.mCellH - item.mBox.y;
        ++state.mItemNum;
    }
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::closeChoice(Control& c) const {
    // The recorded items and their count stay in the state for whoever reads them after the layout
    // or walk.
    c.mState.mFlags &= ~u32(FlagChoice);
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::centreOn(Control& c) const {
    // Layout ignores this flag. A walk derives its shift from the flags once before its loop, so
    // the code does not shift cells of the walk that meets it.
    c.mState.mFlags |= FlagCentre;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::centreOff(Control& c) const {
    c.mState.mFlags &= ~u32(FlagCentre);
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::scaleCells(Control& c) const {
    // The factors apply to the current size, so repeated codes compound. A parameter of 20 keeps
    // the size and 30 makes it one and a half times as large.
    c.mState.mCellW *= f32(c.mP1) * 0.05f;
    c.mState.mCellH *= f32(c.mP2) * 0.05f;
    return following(c.mpAt, 3);
}

const Instruction* cMessageSet::shrinkCells(Control& c) const {
    c.mState.mCellW *= 0.9f;
    c.mState.mCellH *= 0.9f;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::growCells(Control& c) const {
    // The factor is the inverse of the 0.9 in shrinkCells, so one undoes the other but for
    // rounding: 20 to 18 and back to 20.
    c.mState.mCellW *= 1.1111112f;
    c.mState.mCellH *= 1.1111112f;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::setColumnSpacing(Control& c) const {
    c.mState.mColumnSpacing = f32(c.mP1);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setLineSpacing(Control& c) const {
    c.mState.mLineSpacing = f32(c.mP1);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setIcon(Control& c) const {
    // A number above 16 keeps the previous icon, which is still shown. The pending flag makes
    // layout or walk place the icon and move the cursor right after this returns; the cursor is
    // not moved here.
    if (c.mP1 <= kIconMax)
        c.mState.mIcon = s16(c.mP1);
    c.mState.mFlags |= FlagIconPending;
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setOutline(Control& c) const {
    // A missing parameter counts as 0 and turns the outline off.
    if (c.mIsP1 && c.mP1 != 0)
        c.mState.mFlags &= ~u32(FlagNoOutline);
    else
        c.mState.mFlags |= FlagNoOutline;
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::jumpToMessage(Control& c) const {
    // A jump does not return: text after the code is not resumed. With no jumps left the layout
    // ends, which breaks loops between messages. A number within the header's count but not found
    // uses up a jump and carries on after the parameter.
    if (c.mP1 < mMessageNum) {
        if (c.mJumps == 0)
            return nullptr;
        --c.mJumps;
        if (const Instruction* target = getMessageStart(c.mP1))
            return target;
    }
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::skipToCode31(Control& c) const {
    for (const Instruction* p = following(c.mpAt, 3); p < mpEnd; ++p) {
        if (!p->isControl())
            continue;
        // The end code is tested first, so the search does not run into the next message. The code
        // 31 found is returned itself and then runs as a plain step.
        if (isEnd(p))
            return nullptr;
        if (p->mCode == 31)
            return p;
    }
    return nullptr;
}

const Instruction* cMessageSet::setPaletteColour(Control& c) const {
    // The alpha stays: 0x80C0C0C0 with index 2 becomes 0x80FF0000.
    c.mState.mColour = (c.mState.mColour & 0xFF000000) | paletteColour(c.mP1);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setNormalColour(Control& c) const {
    // Unlike the palette code, this replaces the alpha too.
    c.mState.mColour = c.mState.mNormalColour;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::setControl45(Control& c) const {
    if (c.mpAt->mCode == 45) {
        c.mState.mControl45[0] = s16(c.mP1);
        c.mState.mControl45[1] = s16(c.mP2);
    }
    return following(c.mpAt, 3);
}

const Instruction* cMessageSet::italicOn(Control& c) const {
    c.mState.mFlags |= FlagItalic;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::italicOff(Control& c) const {
    c.mState.mFlags &= ~u32(FlagItalic);
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::flatOn(Control& c) const {
    c.mState.mFlags |= FlagFlat;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::flatOff(Control& c) const {
    c.mState.mFlags &= ~u32(FlagFlat);
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::rightOn(Control& c) const {
    DrawState& state = c.mState;
    state.mFlags |= FlagRight;
    // Measures from the next instruction, because starting at this one would run code 41 again,
    // whose nested width is 0. With a box 300 wide at 0 and a line of 120, the cursor goes to 180.
    state.mX = state.mBox.x + state.mBox.w - lineWidth(following(c.mpAt, 1), state);
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::rightOff(Control& c) const {
    c.mState.mFlags &= ~u32(FlagRight);
    // The cursor returns to the left edge at the same height; no line is broken.
    c.mState.mX = c.mState.mBox.x;
    return following(c.mpAt, 1);
}

const Instruction* cMessageSet::setAttribute(Control& c) const {
    c.mState.mAttribute = u8(c.mP1);
    return following(c.mpAt, 2);
}

const Instruction* cMessageSet::setEvent(Control& c) const {
    // The added bit tells event 0 from no event: parameter 5 is stored as 0x1005.
    c.mState.mEvent = u16(c.mP1 | kEventPending);
    return following(c.mpAt, 2);
}

cMessageSet::Box cMessageSet::glyphTexels(const Instruction& glyph) const {
    u32 columns = mTextureWidth / mCellWidth;
    // An even number of columns lets a full-width glyph, two cells wide, fit in its row when it
    // starts on an even cell. A texture of 256 with cells of 12 gives 21, taken down to 20, so
    // cell 45 lies in column 5 of row 2, at x 60.
    if (columns & 1)
        --columns;
    columns = std::max(columns, 1u);
    const u32 cell = glyph.value();
    const u32 width = mCellWidth * (glyph.isHalf() ? 1u : 2u);
    // The size is capped at a full cell so that the texels do not reach into the neighbouring
    // glyph; glyphScreen has no such cap. A size of 64 over 24 texels gives 12, less 1.
    const u32 size = std::min(glyphSize(glyph), 128u);
    return {f32(mCellWidth * (cell % columns)), f32(mCellHeight * (cell / columns)),
            f32(s32(size * width >> 7) - 1), f32(mCellHeight - 1)};
}

cMessageSet::Box cMessageSet::glyphScreen(const Instruction& glyph, const DrawState& state) {
    const f32 width = glyph.isHalf() ? state.mCellW * 0.5f : state.mCellW;
    // A size code of 54 gives 64, so a full-width glyph in a cell 20 wide takes 10 on the screen.
    return {state.mX, state.mY, width * f32(glyphSize(glyph)) / 128.0f, state.mCellH};
}

f32 cMessageSet::glyphAdvance(const Instruction& glyph, const DrawState& state) {
    const f32 cell = glyph.isHalf() ? state.mCellW * 0.5f : state.mCellW;
    // The spacing belongs to the advance and not to the drawn width, so it stays out of the
    // glyph's box.
    return f32(glyphSize(glyph)) / 128.0f * cell + state.mColumnSpacing;
}

const Instruction* cMessageSet::layout(const Instruction* start, const Box& box, u32 flags, DrawState* state,
                                       u32 mode, Box& out, const Instruction** stop) const {
    DrawState fresh;
    DrawState& s = state ? *state : fresh;
    if (!state)
        resetDrawState(fresh, flags);
    // A caller's state keeps its flags, colours and spacings, but its cursor, cell size and box
    // are replaced. While the loop runs, mBox holds the origin and cell size that line breaks and
    // right alignment read; the bounding box replaces it at the end.
    s.mX = box.x;
    s.mY = box.y;
    s.mCellW = box.w;
    s.mCellH = box.h;
    s.mBox = box;
    // The bounds start as a point at the origin, so the result includes the origin even for empty
    // text.
    f32 minX = box.x, minY = box.y, maxX = box.x, maxY = box.y;
    const auto grow = [&](f32 x0, f32 y0, f32 x1, f32 y1) {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };
    u32 jumps = mFoundNum;
    bool goesOn = true;
    const Instruction* at = mIsLoaded ? start : nullptr;
    const Instruction* ended = at;  // where the layout stopped
    while (goesOn && at && at < mpEnd) {
        ended = at;
        if (at->isControl()) {
            if (isEnd(at))
                break;
            if (mode == ModePage || mode == ModeLine)
                goesOn = continuesAfter(at->mCode, mode, (s.mFlags & FlagVertical) != 0);
            at = runControl(at, s, jumps);
            if (s.mFlags & FlagIconPending) {
                grow(s.mX, s.mY, s.mX + s.mCellW, s.mY + s.mCellH);
                s.mX += s.mCellW + s.mColumnSpacing;
                s.mFlags &= ~u32(FlagIconPending);
            }
            // When the code ends the layout, the stop stays on that code instead of becoming null.
            if (at)
                ended = at;
            continue;
        }
        const Box r = glyphScreen(*at, s);
        grow(r.x, r.y, r.x + r.w, r.y + r.h);
        s.mX += glyphAdvance(*at, s);
        ended = ++at;
    }
    if (stop)
        *stop = ended;
    out = {minX, minY, maxX - minX, maxY - minY};
    // Tests the caller's flags and not those of the state, so code 41 in the text does not move
    // the box. With an origin of 300 and a width of 120, the box starts at 180.
    if (flags & FlagRight)
        out.x -= out.w;
    s.mBox = out;
    // A page break directly before the end code also gives null, so no empty last page is
    // reported.
    return at && at < mpEnd && !isEnd(at) ? at : nullptr;
}

const Instruction* cMessageSet::findPageEnd(const Instruction* start, const DrawState& state) const {
    // Works on a copy, so looking for the next page leaves the caller's state as it was.
    DrawState copy = state;
    Box out;
    return layout(start, {state.mBox.x, state.mBox.y, state.mCellW, state.mCellH}, copy.mFlags, &copy,
                  ModePage, out);
}

u32 cMessageSet::getLength(const Instruction* start, const Box& box, u32 flags) const {
    if (!start)
        return 0;
    Box out;
    const Instruction* stop = nullptr;
    layout(start, box, flags, nullptr, ModeWhole, out, &stop);
    // The stop can lie in another message after a jump. A target behind the start gives 0 rather
    // than a negative distance; one ahead counts the instructions between as well.
    return stop && stop > start ? u32(stop - start) : 0;
}

const Instruction* cMessageSet::scrollStart(const Instruction* start, f32 scrollTime) const {
    const s64 time = s64(scrollTime);
    // Time 100 skips (100 - 30) / 6 = 11 instructions. Zero and negative times skip none.
    const u32 n = time > 0 ? u32(time % kScrollCycle) : 0;
    if (n < kScrollHold)
        return start;
    const u32 skipped = (n - kScrollHold) / kScrollFrames;
    // Checked before the loop so that it does not read past the area.
    if (mpEnd - start < s64(skipped))
        return start;
    for (u32 i = 0; i < skipped; ++i) {
        // An end code is a control instruction too, so once the skip would pass the end of a short
        // message, its text shows from the start again.
        if (start[i].isControl() || start[i].value() == kNoGlyph)
            return start;
    }
    return start + skipped;
}

s32 cMessageSet::charMessage(u8 byte) {
    // Digits map to 0 to 9, capitals to 10 to 35 and small letters to 36 to 61, so C is 12. Other
    // bytes are looked up in the table; a space is not in it and gives -1.
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'Z')
        return 10 + byte - 'A';
    if (byte >= 'a' && byte <= 'z')
        return 36 + byte - 'a';
    for (const auto& entry : kPunctuation) {
        if (entry.mByte == byte)
            return entry.mMessage;
    }
    return -1;
}
