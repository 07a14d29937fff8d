#pragma once
// The message window unit: draws the message system's three windows every frame. It cannot be killed, so
// the windows stay drawable across areas; it also keeps a default window box and text state of its own.
#include "cUnit.h"
#include "sMessage.h"

class cResource;

class uMessage : public cUnit {
    ZE_CLASS(uMessage, cUnit)
public:
    /// A rectangle in screen pixels.
    struct Box {
        f32 x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    };
    static constexpr f32 kBoxWidth = 424.0f;
    static constexpr f32 kBoxHeight = 80.0f;
    static constexpr f32 kBoxAboveBottom = 150.0f;
    static constexpr f32 kTextInset = 5.0f;
    static constexpr u32 kWhite = 0xFFFFFFFF;
    /// Item flag bits: a design sprite; an item drawn neither as text nor as sprite.
    static constexpr u32 kItemSprite = 1u << 30;
    static constexpr u32 kItemHidden = 1u << 31;
    /// How far the items move while the local player's PDA is open (1280 x 720 units).
    static constexpr f32 kPdaShiftX = 32.0f;
    static constexpr f32 kPdaShiftY = 72.0f;

    /// Fixed, drawn in pass 1, with the default box.
    uMessage();
    /// Releases the text.
    ~uMessage() override;

    /// Appends `unit` to the message line (28); false for a null unit or a refused add.
    static bool addUnit(cUnit* unit);

    /// Windows 0, 1 and 2 in this order; a window that is not active is skipped.
    void draw(cTrans* context) override;
    /// One window's items: the design sprites first, then the texts, in array order each.
    void drawWindowItems(cTrans* context, const sMessage::Glyph* items, u32 count);

    /// Clears the text state, makes both colours white and places the 424 x 80 box centred across the
    /// screen, 150 above its foot, with the text area 5 inside it.
    void reset();
    /// Releases the text resource and both text blocks and clears the state bytes.
    void releaseText();

    u8 mState[2] = {};
    u32 mColor[2] = {};  // ARGB: the text, its shadow
    Box mBox;
    Box mTextBox;
    cResource* mpText = nullptr;              // one reference
    u8* mpTextBlock[2] = {nullptr, nullptr};  // owned; "Unit" heap
};
