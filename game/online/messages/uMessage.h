#pragma once
// The message window unit: its text state, colours, box and text blocks. The window's drawing and text
// layout come with the online screens.
#include "cUnit.h"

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

    uMessage() = default;
    /// Releases the text.
    ~uMessage() override;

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
