#pragma once
// The sprite layout unit: every screen loads one sprite layout by number from the language's table, keeps
// a working copy of its sprite items and draws them through its sprite drawer, scaled from the 1280 x 720
// authoring space to camera viewport 0.
#include "cUnit.h"
#include "rSprLayout.h"
#include "sprLayoutPathTable.h"

class cSprAnm;
class cTrans;
class ZeText;

/// A sprite item of a layout unit's working copy.
class uSprMap : public sprMap {
    ZE_CLASS(uSprMap, sprMap)
public:
    uSprMap() { clear(); }
    ~uSprMap() override = default;
};

/// Byte i of `a` times byte i of `b`, >> 8, for each of the four bytes.
u32 modulateColor(u32 a, u32 b);

/// Gives back the name texts of the item copies of each array in turn.
template <u32 N, class... More>
void releaseItemTexts(uSprMap (&items)[N], More&... more) {
    for (uSprMap& item : items)
        item.mSprStr.release();
    if constexpr (sizeof...(more) > 0)
        releaseItemTexts(more...);
}

class uSprLayout : public cUnit {
    ZE_CLASS(uSprLayout, cUnit)
public:
    static constexpr u32 kSpriteSlotNum = 32;

    /// `attrFlag` bits read here.
    enum Attr : u32 {
        AttrNoAspectY = 0x2000,   // with AttrKeepAspect the y is not corrected
        AttrKeepAspect = 0x4000,  // heights corrected on displays that are not 16:9
        AttrPixelPos = 0x8000,    // the position is in screen pixels
    };
    /// An offset and scale applied to an item before the viewport scaling.
    struct Offset {
        f32 mX = 0, mY = 0;
        f32 mScaleX = 1, mScaleY = 1;
    };

    /// No layout and no items; the drawer from the "Unit" heap (none when it is full); draw pass 1.
    uSprLayout();
    /// The items, then the drawer, then the layout's reference.
    ~uSprLayout() override;

    void registerProperties(ZePropertyList& list) override;
    /// Without a layout the unit ends (it is killed); the first move runs `onFirstFrame`, every later one
    /// `update`, while byte 0 of `mRno` stays below 2.
    void move() override;
    /// The items in index order, then `drawExtra`, when a layout is held and `canDraw` allows.
    void draw(cTrans* context) override;

    /// Builds the items from the layout (`buildItems`); true on success.
    virtual bool setup();
    virtual bool canDraw(cTrans* context);
    virtual void drawExtra(cTrans* context);
    virtual void onFirstFrame();
    /// Spins the shown items whose `rotA` is not 0.
    virtual void update();

    /// Layout `number` (row x 3, as a byte) of the current language's table: the drawer loads the row's
    /// definition and texture and the layout resource is held. False without a table or a drawer, and
    /// when the layout file is missing (with a debug message naming it). A layout held before is
    /// released.
    bool loadLayout(u32 number);
    /// `loadLayout(number)`, then the items built by this class's `setup`; true when they are.
    bool setupLayout(u32 number);
    /// The working items as copies of the layout's; false without a layout.
    bool buildItems();

    /// Byte `index` (0 to 3) of `mRno`: byte 0 runs `move` as above, and the screens keep their phase in
    /// byte 1 and its step in byte 2.
    u32 getRnoByte(u32 index) const { return (getRno() >> 8 * index) & 0xFF; }
    /// Sets byte `index` (0 to 3) of `mRno` to the low byte of `value`.
    void setRnoByte(u32 index, u32 value) {
        setRno((getRno() & ~(0xFFu << 8 * index)) | (value & 0xFF) << 8 * index);
    }
    /// Sets the phase and its step, bytes 1 and 2 of `mRno`.
    void setRnoPhase(u32 phase, u32 step) {
        setRno((getRno() & ~0xFFFF00u) | (phase & 0xFF) << 8 | (step & 0xFF) << 16);
    }

    u32 getItemNum() const;
    uSprMap* getItem(u32 index) const;
    void setItemDisp(u32 index, bool disp);
    /// Every working item shown or hidden.
    void setItemsDisp(bool disp);
    /// The first item whose name equals `name` (same record, or equal length and bytes); null when none.
    uSprMap* findItem(ZeText name) const;
    s32 findItemIndex(ZeText name) const;
    /// Shows or hides the first item named `name`; nothing when there is none.
    void showNamed(const char* name, bool shown);
    /// `drawSprMap` with no offset at depth 0, while a layout is held.
    bool drawItem(cTrans* context, const sprMap* item, u8 mode);
    /// The item's sprite size at the current display mode's scale.
    bool getItemSize(const sprMap* item, u32& width, u32& height) const;
    /// The top-left corner of the item's sprite, in screen pixels when `screen`.
    bool getItemPos(const sprMap* item, s32& x, s32& y, bool screen) const;
    /// The mouse lies on the item's scaled rectangle, both ends included.
    bool isCursorOnItem(const sprMap* item) const;

    /// x (or y) scaled from 1280 x 720 to viewport 0; unchanged on a viewport 1280 wide (720 high); 0
    /// without a camera system.
    static f32 scaleX(f32 x);
    static f32 scaleY(f32 y);
    /// The value times (width / 16) x 9 / height: heights of 16:9 onto the display.
    static f32 correctAspect(f32 value);
    /// The region of camera viewport 0 in pixels; 0 x 0 without a camera system.
    static void viewportSize(s32& width, s32& height);

    cSprAnm* getSprAnm() const { return mpSprAnm; }
    rSprLayout* getResource() const { return mpResource; }
    u16 getDataNum() const { return mDataNum; }
    uSprMap* getData() const { return mpData; }

protected:
    /// The kill request unless the unit is fixed, dying or already asked to die.
    void requestKill();

    u16 mDataNum = 0;
    rSprLayout* mpResource = nullptr;  // one reference
    uSprMap* mpData = nullptr;         // mDataNum items, owned
    cSprAnm* mpSprAnm = nullptr;       // owned

private:
    void freeItems();
    uSprMap* getDataItem(u32 index) const { return index < mDataNum ? mpData + index : nullptr; }
    u32 getDataCount() const { return mDataNum; }
};

/// Draws one item (steps of the item drawing: display mode, offset, viewport scale, aspect, the last screen
/// rectangle, the key); false for a null item, an item not shown or one of zero scale.
bool drawSprMap(cTrans* context, const cUnit* unit, cSprAnm* drawer, sprMap* item, u8 mode,
                const uSprLayout::Offset* offset, f32 depth);
