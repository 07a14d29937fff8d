#pragma once
// The game's text system: the player's language, its font and three message sets, the questions about
// messages and plain strings, and the three message windows that type messages page by page into glyph
// lists for the message-window unit.
#include "cMessageSet.h"
#include "cRenderCamera.h"
#include "cSystem.h"

class cMessageDesign;
class cTrans;
class cUnit;
class rMessage;
class rTexture;

class sMessage : public cSystem {
    ZE_CLASS(sMessage, cSystem)
public:
    using Instruction = cMessageSet::Instruction;
    using DrawState = cMessageSet::DrawState;
    using Box = cMessageSet::Box;
    using Transform = cMessageSet::Transform;

    static constexpr u32 kSetNum = 3;
    static constexpr u32 kLanguageNum = 13;
    static constexpr u32 kGlyphMax = 640;
    static constexpr u32 kQueueNum = 16;
    static constexpr u32 kQueueWaitMax = 15;
    static constexpr u32 kTextMax = 255;
    static constexpr u32 kSpriteSlotNum = 32;
    static constexpr f32 kStartDelay = 15.0f;
    static constexpr s32 kMessageLine = 28;
    /// Report bits of the event word.
    static constexpr s16 kEventFinished = 0x4000;
    static constexpr u16 kEventFromText = 0x8000;
    /// Entry flags of `queueMessage`.
    enum QueueFlag : u8 { QueueRepeat = 0x1, QueueAlone = 0x4, QueueValid = 0x80 };
    /// Window controller states.
    enum WindowState : u8 {
        StateIdle = 0,
        StateNextPage = 1,
        StateTyping = 2,
        StateShown = 3,
        StateHold = 4,
        StateChoice = 7,
        StateChoiceWait = 8,
    };
    /// Pad trigger bits of the choices.
    enum ChoiceButton : u32 { ButtonConfirm = 0x4000, ButtonNext = 0x40, ButtonPrevious = 0x10 };

    /// The quadrilateral of the whole 1280 x 720 layout: glyphs mapped through it stay where they are.
    static constexpr Transform kScreenTransform = {{0.0f, 1280.0f, 0.0f, 1280.0f},
                                                   {0.0f, 0.0f, 720.0f, 720.0f}};

    /// One glyph of a window's list, in 1280 x 720 units, for the message-window unit to draw.
    struct Glyph {
        rTexture* mpFont = nullptr;
        Box mTexels;
        Box mScreen;
        Transform mTransform = kScreenTransform;
        u32 mColour = 0;
        u32 mPrimFlags = 0;
        u32 mPrimOption = 0;
        s32 mDepth = 0;
        u32 mFlags = 0;  // bit 30: a design sprite item
        u8 mSet = 0;
        s16 mSprite = 0;  // the design sprite of a sprite item
    };
    struct QueueEntry {
        u16 mNumber = 0;
        u8 mFlags = 0;
        const Instruction* mpFirst = nullptr;
    };
    /// One message window: its set, draw state, controller, queue and glyph list.
    struct Window {
        Window();
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

        cMessageSet mSet;
        rTexture* mpFont = nullptr;  // not owned: the language's font
        DrawState mState;
        u8 mStateNo = StateIdle;
        u8 mSubState = 0;
        s16 mHoldFrames = 0;
        s16 mTypeInterval = 0;  // frames per instruction; 0 shows the whole page at once
        s16 mTypeReload = 0;
        f32 mHoldTimer = 0.0f;
        f32 mTypeTimer = 0.0f;
        const Instruction* mpPageStart = nullptr;
        const Instruction* mpTypeLimit = nullptr;  // none: the whole page
        const Instruction* mpPageEnd = nullptr;    // none: the message's end code
        QueueEntry mQueue[kQueueNum];
        u8 mRead = 0;
        u8 mWrite = 0;
        u8 mWaiting = 0;
        Glyph* mpGlyph = nullptr;  // kGlyphMax entries from the "Resource" heap
        u32 mGlyphNum = 0;
        u8 mIsActive = 0;  // 1 while the window's page is laid out into its list
        f32 mBaseX = 464.0f, mBaseY = 585.0f;
        f32 mWidth = 360.0f, mHeight = 40.0f;
        Box mBox;  // viewport pixels
        u32 mNormalColour = cMessageSet::kDefaultColour;
        u32 mHighlightColour = cMessageSet::kHighlightColour;
        f32 mCellW = 20.0f, mCellH = 20.0f;
        u32 mDrawFlags = 0;
        s32 mDepth = cMessageSet::kDefaultDepth;
        u8 mChoiceNum = 0;
        u8 mChoice = 0;
        s32 mChosen = -1;
        // The page's choice mode and item values, kept from its layout for the choice step.
        u8 mChoiceMode = 0;
        s32 mChoiceValue[cMessageSet::kChoiceMax] = {};
    };
    /// One quad of a glyph in viewport pixels; corners top left, top right, bottom left, bottom right.
    struct GlyphQuad {
        f32 mX[4] = {};
        f32 mY[4] = {};
        u32 mColour[4] = {};
        f32 mU[4] = {};
        f32 mV[4] = {};
    };
    static constexpr u32 kGlyphQuadMax = 7;  // six outline copies and the glyph

    /// What the immediate drawing operations are given besides the text and the box.
    struct TextStyle {
        s32 mDepth = cMessageSet::kDefaultDepth;
        u32 mColour = cMessageSet::kDefaultColour;
        u32 mFlags = 0;
        u32 mPrimFlags = cMessageSet::kDefaultPrimFlags;
        u32 mPrimOption = 0;
        const Transform* mpTransform = nullptr;
    };
    static constexpr u32 kScrollGlyphMax = 33;
    static constexpr u32 kSpriteItem = 1u << 30;  // a glyph-list item that is a design sprite

    /// The language from the system when none is set, the windows reset, and the message-window unit on
    /// line 28 when its class exists.
    sMessage();
    /// Releases the language, then the windows.
    ~sMessage() override;

    void registerProperties(ZePropertyList& list) override;
    /// The windows' step, unless `mSystemFlag` has the pause screen or an explanation window open.
    void move() override;

    /// The slot of a user language id: German 3, Spanish 5, French 4, Italian 6, Japanese 2, Korean 7,
    /// Polish 11, Russian 12, any other 1.
    static u32 languageOf(u16 languageId);
    /// `mLanguage`, or the system's slot while it is −1.
    u32 getLanguage() const;
    /// Font texture and message-set paths of a language slot (slots 0 and 8-10 English).
    static const char* getFontPath(u32 language);
    static const char* getSetPath(u32 language, u32 set);
    /// The design sprites once, the language's font and sets (each through the optional load, a missing
    /// file leaving its set unattached), then the width table. Always true.
    bool loadLanguage();
    /// Attaches set 0-2 with the font; the resource's reference passes to the set. False for another set
    /// number, a null resource or a refused file.
    bool attachMessageSet(u32 set, rMessage* resource, rTexture* font);
    void releaseLanguage();

    bool hasMessage(u32 set, s32 number) const;
    const Instruction* getMessageStart(u32 set, s32 number) const;
    /// Instructions up to the message's end code in a whole-message layout at `box`; 0 for no message.
    u32 getMessageLength(u32 set, s32 number, const Box& box, u32 flags);
    u32 getMessageLengthOffset(s32 base, s32 offset, const Box& box, u32 flags);
    /// The rectangle message base + offset of set 0 takes drawn whole at `box` (its origin and cell size);
    /// empty for no message.
    void getMessageLengthOffset(s32 base, s32 offset, Box& out, const Box& box, u32 flags);
    /// The message's attribute: the parameter of a leading code 43; 255 for no message.
    u8 getMessageAttribute(s32 number, u32 set);
    /// Sum of (width × scale + 1) over the bytes; 0 for null.
    f32 getTextWidth(const char* text, f32 scale);
    f32 getCharWidth(u8 byte) const { return mCharWidth[byte]; }
    /// The width table from set 0 when it is loaded: each byte's glyph message (`cMessageSet::charMessage`)
    /// measured at cell 1 x 1, 0.5
    /// for bytes without one, the space as wide as the underscore.
    void buildCharWidths();

    /// A number as `drawNumber` writes it: −1 digits "%d"; 1-10 digits padded with spaces or zeros up to
    /// the first non-zero digit of the value; other counts nothing. The length written (0 for nothing).
    static u32 formatNumber(s32 value, s32 digits, bool zeroFill, char (&out)[kTextMax + 1]);

    // Drawing. Positions and cell sizes are in 1280 x 720 units; nothing is drawn for a set that is not
    // loaded.
    static void resetDrawState(DrawState& state, u32 flags) { cMessageSet::resetDrawState(state, flags); }
    /// Lays out from `start` in set `set` (page, line or whole message); where it stopped (null at the end
    /// code) and the bounding box in `out`.
    const Instruction* layoutMessage(const Instruction* start, u32 set, const Box& box, u32 flags,
                                     DrawState* state, u32 mode, Box& out);
    /// The message's page at the box's origin with its cell size; the glyphs and icons drawn.
    s32 drawMessage(cTrans* context, u32 set, s32 number, const Box& box, const TextStyle& style,
                    f32 scrollTime = 0.0f);
    s32 drawMessageNo(cTrans* context, s32 number, const Box& box, const TextStyle& style,
                      f32 scrollTime = 0.0f) {
        return drawMessage(context, 0, number, box, style, scrollTime);
    }
    s32 drawMessageOffset(cTrans* context, s32 base, s32 offset, const Box& box, const TextStyle& style,
                          f32 scrollTime = 0.0f) {
        return drawMessage(context, 0, base + offset, box, style, scrollTime);
    }
    s32 drawMessageSet1(cTrans* context, s32 base, s32 offset, const Box& box, const TextStyle& style,
                        f32 scrollTime = 0.0f) {
        return drawMessage(context, 1, base + offset, box, style, scrollTime);
    }
    s32 drawMessageSet2(cTrans* context, s32 base, s32 offset, const Box& box, const TextStyle& style,
                        f32 scrollTime = 0.0f) {
        return drawMessage(context, 2, base + offset, box, style, scrollTime);
    }
    /// Called with every string `drawText` is given (tests read the lines a screen draws).
    using DrawTextHook = void (*)(const char* text, const Box& box, const TextStyle& style);
    static DrawTextHook spDrawTextHook;
    /// A plain string through the character table, the box's width the horizontal scale; the width drawn.
    f32 drawText(cTrans* context, const char* text, const Box& box, const TextStyle& style);
    /// Only the characters that fit in `maxWidth` when the string is wider, their start moving on with the
    /// time in a cycle of 6 × `cycle` frames; the width drawn.
    f32 drawTextScroll(cTrans* context, const char* text, const Box& box, f32 maxWidth, s32 cycle, f32 time,
                       const TextStyle& style);
    /// A number as `formatNumber` writes it, through `drawText`; the width drawn.
    f32 drawNumber(cTrans* context, s32 number, const Box& box, s32 digits, const TextStyle& style,
                   bool zeroFill);
    /// One glyph (1280 x 720 units) on the current viewport: its quads into a screen batch (mode 10) of the
    /// primitive system with the glyph's font, flag word and option word.
    virtual void drawGlyphOutlined(cTrans* context, const Glyph& glyph);

    /// The sprite's corners through the transform (none: the rectangle's), the scaled form's rectangle in
    /// 1280 x 720 units first scaled to the viewport (the 4:3 height × 0.75).
    static void designCorners(const Box& rect, const Transform* transform, f32 (&x)[4], f32 (&y)[4]);
    /// The local player's viewport region (viewport 0 without a local player); empty without a camera
    /// system. Texts and design sprites are scaled to it.
    static cRenderViewport::Rect viewport();
    /// The viewport's size in pixels; 0 without one.
    static s32 viewportWidth();
    static s32 viewportHeight();
    /// Viewport width / 1280 and height / 720; 0 without a viewport.
    static f32 viewportScaleX();
    static f32 viewportScaleY();
    static Box scaleDesignRect(const Box& rect, s32 viewportWidth, s32 viewportHeight);
    void drawDesignSprite(cTrans* context, u32 index, const Box& rect, u32 flags, u32 colour,
                          const Transform* transform);
    virtual void drawDesignSpriteScaled(cTrans* context, u32 index, const Box& rect, u32 flags, u32 colour,
                                        const Transform* transform);

    /// The quads that draw `glyph` (1280 x 720 units) on a viewport of `width` x `height` with a font
    /// texture of `textureWidth` x `textureHeight`: the six dark outline copies unless the glyph has no
    /// outline, then the glyph with its italic slant, gradient and transform. The 12-bit depth key of its
    /// depth value goes to `depthKey` (−1 gives 0, above 4094 4095); other negative values give no quads.
    static u32 buildGlyphQuads(const Glyph& glyph, s32 width, s32 height, f32 textureWidth, f32 textureHeight,
                               GlyphQuad (&out)[kGlyphQuadMax], u32& depthKey);
    /// The outline's alpha for a text alpha: itself from 0xF0, 5 × (alpha − 0xC0) from 0xC0, else 0.
    static u32 outlineAlpha(u32 alpha);

    // Windows.
    /// The new count of waiting entries; −1 when refused; 0 for a window past 2 or without its set.
    s32 queueMessage(s32 number, u32 window, u8 flags);
    /// Empties the queue and the glyph list and puts the controller back to idle; 0xFF resets all three.
    void resetWindow(u32 window);
    void clearGlyphLists();
    /// Text origin and cell size of a window; its box in viewport pixels is stored in the window.
    Box windowBox(u32 window);
    /// One window's step.
    void moveWindow(u32 window);
    /// The page from its start up to the typing limit into the window's glyph list.
    void drawWindowPage(u32 window);
    /// Appends a glyph or a sprite item to the window's list; false when the list is full.
    bool recordGlyph(u32 window, const Glyph& glyph);
    Window& getWindow(u32 window) { return mWindow[window]; }
    const cMessageSet& getSet(u32 set) const { return mWindow[set].mSet; }
    rTexture* getFont() const { return mpFont; }

    /// The message system; set by the constructor, cleared by the destructor.
    static sMessage* spInstance;
    /// The attached sets 0-2 (null while a set is not loaded).
    static const cMessageSet* spSet[kSetNum];

    // Report fields.
    u8 mIsReady = 0;
    s16 mEvent = 0;
    s16 mStartedNumber = 0;
    u8 mIsWindowShown = 0;
    u8 mWindowByte = 255;
    u8 mIsStarted = 0;
    u8 mPageCount = 0;
    s32 mLanguage = -1;

private:
    /// The glyph of a walked cell as the state draws it.
    static Glyph glyphOf(rTexture* font, const cMessageSet::Cell& cell, const DrawState& state,
                         u32 callerFlags, u32 set);
    /// Steps 1-6 of starting a message (`isNew`) or a page.
    void startPage(Window& window, const Instruction* start, bool isNew);
    /// Drops the entry at the read position.
    void dropEntry(Window& window);
    /// Counts down twice while positive.
    static void countDown(f32& timer, f32 step);

    f32 mCharWidth[256] = {};
    rTexture* mpFont = nullptr;
    Window mWindow[kSetNum];
    cMessageDesign* mpDesign = nullptr;
    DrawState mDrawState;  // the measuring and immediate operations'

    static f32 sStartDelay;
};

/// Makes the message-window unit, which draws the windows, and appends it to the message line; the unit's
/// file (uMessage.cpp) defines it.
void addMessageWindowUnit();
