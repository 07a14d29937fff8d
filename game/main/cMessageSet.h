#pragma once
// One message set: a message file read in place (never relocated), the index of its messages, the
// control-code interpreter and the layout of messages into glyph and icon cells.
#include "ZeTypes.h"

class rMessage;

class cMessageSet {
public:
    static constexpr u32 kHeaderSize = 32;
    static constexpr u32 kChoiceMax = 8;
    static constexpr u16 kNoGlyph = 0xFFFF;
    static constexpr u32 kDefaultColour = 0xFFC0C0C0;
    static constexpr u32 kHighlightColour = 0xFF60FF60;
    static constexpr s32 kDefaultDepth = 16;
    /// The glyphs' primitive flag word unless the caller gives one: source alpha over inverse source alpha.
    static constexpr u32 kDefaultPrimFlags = 4u << 24 | 5u << 28;
    static constexpr u16 kEventPending = 0x1000;

    /// Draw-state flags; the caller's flags come in the low bits.
    enum Flag : u32 {
        FlagScroll = 0x100,
        FlagVertical = 0x400,
        FlagRight = 0x800,
        FlagCentre = 0x1000,
        FlagNoOutline = 0x2000,
        FlagFlat = 0x4000,
        FlagItalic = 0x8000,
        FlagNoReport = 0x10000,
        FlagChoice = 0x20000000,
        FlagIconPending = 0x40000000,
    };
    /// Layout modes: one page, one line, or the whole message.
    enum Mode : u32 { ModeWhole = 0, ModePage = 1, ModeLine = 2 };

    /// One 6-byte instruction as the file holds it: a glyph, or a control code with bit 2 of its flags.
    struct Instruction {
        u8 mCode;
        u8 mUnused;
        u8 mValue[2];  // little-endian: the glyph cell, or a control instruction's parameter
        u8 mSize;      // glyph size code: drawn (size + 10) / 128 of the cell
        u8 mFlags;     // 0x4 control, 0x2 half-width glyph

        bool isControl() const { return (mFlags & 0x4) != 0; }
        bool isHalf() const { return (mFlags & 0x2) != 0; }
        u16 value() const { return u16(mValue[0] | mValue[1] << 8); }
    };
    static_assert(sizeof(Instruction) == 6);

    struct Box {
        f32 x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    };
    struct ChoiceItem {
        Box mBox;
        s32 mValue = 0;
    };
    /// Four corners a glyph's corners are mapped into: top left, top right, bottom left, bottom right.
    struct Transform {
        f32 mX[4] = {};
        f32 mY[4] = {};
    };

    /// Where layout and drawing stand, and what the control codes set.
    struct DrawState {
        f32 mX = 0.0f, mY = 0.0f, mCellW = 0.0f, mCellH = 0.0f;
        Box mBox;
        u32 mColour = kDefaultColour;
        u32 mPrimFlags = kDefaultPrimFlags;
        u32 mPrimOption = 0;
        const Transform* mpTransform = nullptr;
        s32 mDepth = kDefaultDepth;
        ChoiceItem mItem[kChoiceMax];
        u8 mItemNum = 0;
        u8 mDefaultItem = 0;
        u8 mChoiceMode = 0;
        s32 mChoiceSecond = -1;
        u32 mFlags = 0;
        f32 mColumnSpacing = 0.5f;
        f32 mLineSpacing = 3.0f;
        s16 mHold = 0;
        s16 mControl7 = 0;
        u16 mEvent = 0;
        s16 mControl45[2] = {};
        s16 mIcon = 0;
        u8 mAttribute = 255;  // kept by resets
        // The owner's colours for choice items and code 33; kept by resets.
        u32 mNormalColour = kDefaultColour;
        u32 mHighlightColour = kHighlightColour;
    };

    /// A glyph or icon of a walk: the cell in the font texture (texels) and the place on the screen.
    struct Cell {
        const Instruction* mpInstruction = nullptr;
        bool mIsIcon = false;
        s16 mIcon = 0;
        Box mTexels;
        Box mScreen;
    };

    cMessageSet() = default;
    ~cMessageSet() { detach(); }
    cMessageSet(const cMessageSet&) = delete;
    cMessageSet& operator=(const cMessageSet&) = delete;

    /// Reads the file of `resource` in place, ending its instruction area with the end code when the last
    /// instruction is not code 1 (one more message), and indexes the messages. The reference the caller
    /// holds passes to the set. A file shorter than the header, an area outside the file or ending before
    /// it starts, or a zero cell or texture width leaves the set unloaded (the reference is dropped); the
    /// debug output names the file and the offset. False for a null resource or a refused file.
    bool attach(rMessage* resource);
    /// Frees the index and drops the reference.
    void detach();

    bool isLoaded() const { return mIsLoaded; }
    rMessage* getResource() const { return mpResource; }
    /// Messages of the header (one more after the end-code fix); those beyond the messages found are none.
    u32 getMessageNum() const { return mMessageNum; }
    u8 getEndCode() const { return mEndCode; }
    u16 getTextureWidth() const { return mTextureWidth; }
    u16 getCellWidth() const { return mCellWidth; }
    u16 getCellHeight() const { return mCellHeight; }
    const Instruction* getAreaBegin() const { return mpBegin; }
    const Instruction* getAreaEnd() const { return mpEnd; }

    /// The message's first instruction; null for a number outside the set, with bit 15 set, or not found.
    const Instruction* getMessageStart(s32 number) const;
    /// The message starts with a glyph that has a cell.
    bool hasMessage(s32 number) const;
    bool isEnd(const Instruction* at) const { return at->isControl() && at->mCode == mEndCode; }

    /// Parameter `n` (1 or 2) of the control instruction `at`: the next instruction's value when it lies in
    /// the area and is a control instruction, else 0 with `isParameter` false.
    u16 parameter(const Instruction* at, u32 n, bool* isParameter = nullptr) const;

    /// The glyph message of set 0 that draws a byte of a plain string, or −1.
    static s32 charMessage(u8 byte);

    /// Resets a draw state: the flags, the default colour, depth 16, spacings 0.5 and 3.0; the attribute
    /// byte and the owner's colours stay.
    static void resetDrawState(DrawState& state, u32 flags);

    /// Lays out from `start` in `mode`: the cursor, cell size and box start at `box` (origin and cell size).
    /// Returns where the layout stopped, null when it stopped at the end code or the area's end; `out` is
    /// the bounding box, moved left by its width with the caller's right-aligned flag. Without a state a
    /// fresh one reset with `flags` is used.
    /// `stop`, when given, receives the instruction that ended the layout (its end code for a whole
    /// message).
    const Instruction* layout(const Instruction* start, const Box& box, u32 flags, DrawState* state, u32 mode,
                              Box& out, const Instruction** stop = nullptr) const;
    /// The first instruction of the page after the one starting at `start`; null at the message's end.
    const Instruction* findPageEnd(const Instruction* start, const DrawState& state) const;
    /// Instructions from `start` up to its end code for a whole-message layout.
    u32 getLength(const Instruction* start, const Box& box, u32 flags) const;

    /// Runs control instruction `at` on `state` with `box` as the layout's box; the next instruction to
    /// take, null when the layout ends. `jumps` counts the code-29 jumps left.
    /// Layouts and walks allow one jump per message found: a jump lands on a message's start, so more
    /// would only go round a loop again.
    const Instruction* runControl(const Instruction* at, DrawState& state, u32& jumps) const;

    /// The cell of a glyph in the font texture (texels).
    Box glyphTexels(const Instruction& glyph) const;
    /// The glyph's place at the cursor and its advance.
    static Box glyphScreen(const Instruction& glyph, const DrawState& state);
    static f32 glyphAdvance(const Instruction& glyph, const DrawState& state);

    /// Walks one page of a message from `start` as drawing does: control codes run on `state` (reset by
    /// the caller), each glyph with a cell and each icon goes to `visit(const Cell&)` at the cursor (moved
    /// left by `width` / 2 centred, by `width` right-aligned), a glyph without a cell advances by the
    /// previous advance. Stops at the end code, the area's end, `limit` or after `glyphMax` glyphs. With
    /// scrolling, n = time mod 198 above 29 skips (n − 30) / 6 instructions unless a control or an empty
    /// glyph is among them. The number of glyphs and icons visited.
    template <class Visit>
    u32 walk(const Instruction* start, const Instruction* limit, DrawState& state, f32 width, f32 scrollTime,
             u32 glyphMax, Visit visit) const;

private:
    /// Breaks the line: vertical text moves a column on; else back to the line start (right-aligned:
    /// the right edge less the width of the line from `next`) and down a line.
    void breakLine(DrawState& state, const Instruction* next, bool rightAligned) const;
    /// Width of the line from `from`, laid out with a copy of `state`.
    f32 lineWidth(const Instruction* from, const DrawState& state) const;
    /// A control instruction being run: its parameters and what it sets.
    struct Control {
        const Instruction* mpAt = nullptr;
        DrawState& mState;
        u32& mJumps;  // the code-29 jumps left
        u16 mP1 = 0;
        u16 mP2 = 0;
        bool mIsP1 = false;
    };
    /// One control code's run: the next instruction to take, null when the layout ends.
    using ControlRun = const Instruction* (cMessageSet::*)(Control& control) const;
    static const ControlRun kControlRuns[];  // by code; a code past them takes one instruction

    /// The instruction `n` on from `at`; the area's end when that lies past it.
    const Instruction* following(const Instruction* at, u32 n) const;
    const Instruction* endLayout(Control& control) const;
    const Instruction* nextInstruction(Control& control) const;
    const Instruction* ignoreParameter(Control& control) const;
    /// A line break after which a right-aligned line is aligned again.
    const Instruction* newLine(Control& control) const;
    /// A line break with a parameter, the next line at the left.
    const Instruction* newLineLeft(Control& control) const;
    const Instruction* setControl7(Control& control) const;
    const Instruction* setHold(Control& control) const;
    /// Codes 10 and 11: choice mode on, 11 with a second choice value.
    const Instruction* openChoice(Control& control) const;
    /// Codes 12 and 13: a choice item starts at the cursor in the highlight colour, 13 the default one.
    const Instruction* openChoiceItem(Control& control) const;
    const Instruction* closeChoiceItem(Control& control) const;
    const Instruction* closeChoice(Control& control) const;
    const Instruction* centreOn(Control& control) const;
    const Instruction* centreOff(Control& control) const;
    /// The cells scaled by the parameters in twentieths.
    const Instruction* scaleCells(Control& control) const;
    const Instruction* shrinkCells(Control& control) const;
    const Instruction* growCells(Control& control) const;
    const Instruction* setColumnSpacing(Control& control) const;
    const Instruction* setLineSpacing(Control& control) const;
    const Instruction* setIcon(Control& control) const;
    const Instruction* setOutline(Control& control) const;
    const Instruction* jumpToMessage(Control& control) const;
    /// Skips its two parameters and on to the next code 31; null at the end code or the area's end.
    const Instruction* skipToCode31(Control& control) const;
    const Instruction* setPaletteColour(Control& control) const;
    const Instruction* setNormalColour(Control& control) const;
    /// Codes 34 and 45 take two parameters; 45 keeps them.
    const Instruction* setControl45(Control& control) const;
    const Instruction* italicOn(Control& control) const;
    const Instruction* italicOff(Control& control) const;
    const Instruction* flatOn(Control& control) const;
    const Instruction* flatOff(Control& control) const;
    const Instruction* rightOn(Control& control) const;
    const Instruction* rightOff(Control& control) const;
    const Instruction* setAttribute(Control& control) const;
    const Instruction* setEvent(Control& control) const;
    /// The skipped start of a scrolled page.
    const Instruction* scrollStart(const Instruction* start, f32 scrollTime) const;
    void refuse(const char* why, u32 offset);

    rMessage* mpResource = nullptr;
    u8* mpImage = nullptr;
    u32 mImageSize = 0;
    const Instruction* mpBegin = nullptr;
    const Instruction* mpEnd = nullptr;
    const Instruction** mppIndex = nullptr;  // one entry per message the area can hold (at least one), from
                                             // the "Resource" heap
    u32 mMessageNum = 0;
    u32 mFoundNum = 0;  // messages the index found: at most the instructions the file holds
    u16 mTextureWidth = 0;
    u16 mCellWidth = 0;
    u16 mCellHeight = 0;
    u8 mEndCode = 0;
    bool mIsLoaded = false;
    mutable u32 mMeasureDepth = 0;  // nested line measurements do not measure again
};

template <class Visit>
u32 cMessageSet::walk(const Instruction* start, const Instruction* limit, DrawState& state, f32 width,
                      f32 scrollTime, u32 glyphMax, Visit visit) const {
    if (!mIsLoaded || !start)
        return 0;
    const bool scrolling = (state.mFlags & FlagScroll) != 0;
    const Instruction* at = scrolling ? scrollStart(start, scrollTime) : start;
    const f32 shift = (state.mFlags & FlagRight) ? width : (state.mFlags & FlagCentre) ? width * 0.5f : 0.0f;
    f32 advance = state.mCellW;
    u32 drawn = 0;
    u32 glyphs = 0;
    u32 jumps = mFoundNum;
    while (at && at < mpEnd && at != limit) {
        if (at->isControl()) {
            if (isEnd(at))
                break;
            at = runControl(at, state, jumps);
            if (state.mFlags & FlagIconPending) {
                Cell cell;
                cell.mIsIcon = true;
                cell.mIcon = state.mIcon;
                cell.mScreen = {state.mX - shift, state.mY, state.mCellW, state.mCellH};
                visit(cell);
                ++drawn;
                state.mX += state.mCellW + state.mColumnSpacing;
                state.mFlags &= ~u32(FlagIconPending);
            }
            continue;
        }
        if (at->value() == kNoGlyph) {
            state.mX += advance;
        } else {
            if (glyphs >= glyphMax)
                break;
            Cell cell;
            cell.mpInstruction = at;
            cell.mTexels = glyphTexels(*at);
            cell.mScreen = glyphScreen(*at, state);
            cell.mScreen.x -= shift;
            visit(cell);
            ++drawn;
            ++glyphs;
            advance = glyphAdvance(*at, state);
            state.mX += advance;
        }
        ++at;
    }
    return drawn;
}
