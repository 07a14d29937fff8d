#pragma once
// The debug tool system: debug text on screen and the on-screen system menu over the systems' published
// properties, page by page. `sTool` adds hooks the game's tool may fill.
#include "ZeProperty.h"
#include "cSystem.h"

class cTrans;

class sToolBase : public cSystem {
    ZE_CLASS(sToolBase, cSystem)
public:
    static constexpr u32 kLevelNum = 16;
    static constexpr u32 kValueColumn = 26;  // characters from a row's start to its value

    /// One open level of the menu.
    struct Level {
        const char* mpTitle = nullptr;  // the page's caption; null for the root
        s32 mArrayIndex = -1;           // the element shown in the title, or -1
        u32 mCursor = 0;
        u32 mNesting = 0;  // group depth of the page shown
        u32 mScroll[kLevelNum] = {};
    };

    sToolBase();
    ~sToolBase() override;

    void registerProperties(ZePropertyList& list) override;
    /// Draws the menu into the context while it is open.
    virtual void drawMenu(cTrans* context);

    void setLayout(s32 fontW, s32 fontH, s32 margin);
    /// One line of debug text into the frame's first context: 8 x 8 font glyphs of characters 33-127 with a
    /// black outline, every character advancing `w`; nothing for a null text or while the display is off.
    void drawText(s32 x, s32 y, const char* text, u32 colour, s32 w, s32 h);
    /// The value text of a menu entry and the colour its row takes (0 keeps the name's colour).
    static u32 valueText(const ZeProperty& entry, char* out, u32 size);

    ZePropertyList& getMenuList() { return mMenuList; }
    bool isOpen() const { return mIsOpen; }
    void setOpen(bool open) { mIsOpen = open; }
    s32 getPadIndex() const { return mPadIndex; }
    /// The driving pad's pressed and held words, handed over while the menu is open.
    void setButtons(u32 pressed, u32 held) {
        mPressed = pressed;
        mHeld = held;
    }
    u32 getPressed() const { return mPressed; }
    u32 getHeld() const { return mHeld; }
    bool isDisplay() const { return mSysMenuDisp; }
    void setDisplay(bool on) { mSysMenuDisp = on; }
    s32 getFontWidth() const { return mSysMenuFontW; }
    s32 getFontHeight() const { return mSysMenuFontH; }
    s32 getMargin() const { return mSysMenuMargin; }
    Level& getLevel(u32 index) { return mLevel[index]; }

    /// The tool; set by the constructor, cleared by the destructor.
    static sToolBase* spInstance;

private:
    /// A line of text into the open batch of `context`.
    void putText(cTrans* context, s32 x, s32 y, const char* text, u32 colour, s32 w, s32 h);
    /// The registration positions of the rows of the level's page.
    u32 findRows(u32 level, u32* rows, u32 max) const;

    ZePropertyList mMenuList;
    u32 mDepth = 0;
    Level mLevel[kLevelNum];
    s32 mPadIndex = 0;
    bool mIsOpen = false;
    bool mSysMenuDisp = true;
    s32 mSysMenuFontW = 16;
    s32 mSysMenuFontH = 16;
    s32 mSysMenuMargin = 8;
    u32 mPressed = 0;
    u32 mHeld = 0;
};

/// The engine's tool: seven hooks after `drawMenu` that do nothing here; the renderer calls
/// `drawViewport` after each viewport's units and `drawScreen` in the screen pass.
class sTool : public sToolBase {
    ZE_CLASS(sTool, sToolBase)
public:
    virtual void update() {}
    virtual void drawViewport(cTrans*) {}
    virtual void drawScreen(cTrans*) {}
    virtual void notify(u32, u32, u32) {}
    virtual void select(u32) {}
    virtual const char* getStatusText() { return ""; }
    virtual const char* getHelpText() { return ""; }
};
