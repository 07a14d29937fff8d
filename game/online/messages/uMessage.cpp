/*
 * Draws the message windows whose contents sMessage holds. addMessageWindowUnit creates the unit
 * and hands it to sUnit; draw then passes the items of each active window to drawWindowItems. The
 * unit's own state is its box layout, set by reset, and its text, given up by releaseText.
 */
#include "uMessage.h"

#include "cPlayer.h"
#include "cRenderCamera.h"
#include "cResource.h"
#include "sUnit.h"

ZE_CLASS_DEFINE(uMessage, cUnit, Unit)

uMessage::uMessage() {
    setFix(true);
    setTransMode(1);
    reset();
}

uMessage::~uMessage() { releaseText(); }

void addMessageWindowUnit() {
    ZeObject* object = uMessage::sClassRecord.create();
    // Once added, the unit is no longer this function's to delete; if sUnit does not exist or
    // refuses it, it is deleted here.
    if (!uMessage::addUnit(zeCast<uMessage>(object)))
        delete object;
}

bool uMessage::addUnit(cUnit* unit) {
    return unit && sUnit::spInstance && sUnit::spInstance->addUnit(sMessage::kMessageLine, unit);
}

void uMessage::draw(cTrans* context) {
    sMessage* message = sMessage::spInstance;
    if (!message)
        return;
    for (u32 window = 0; window < sMessage::kSetNum; ++window) {
        const sMessage::Window& w = message->getWindow(window);
        if (w.mIsActive == 1)
            drawWindowItems(context, w.mpGlyph, w.mGlyphNum);
    }
}

// The window's sprites first, then its glyphs over them; with the PDA open everything moves aside with it.
void uMessage::drawWindowItems(cTrans* context, const sMessage::Glyph* items, u32 count) {
    sMessage* message = sMessage::spInstance;
    if (!message || !items || count == 0)
        return;
    const cPlayer* local = cPlayer::getLocal();
    const bool isShifted = local && local->isPdaOpen();
    // Works on a copy: shifting sMessage's own items would move them further with every draw.
    const auto shifted = [&](const sMessage::Glyph& item) {
        sMessage::Glyph out = item;
        if (isShifted) {
            out.mScreen.x += kPdaShiftX;
            out.mScreen.y += kPdaShiftY;
        }
        return out;
    };
    for (u32 i = 0; i < count; ++i) {
        if (items[i].mFlags & kItemSprite) {
            const sMessage::Glyph item = shifted(items[i]);
            message->drawDesignSpriteScaled(context, u32(u16(item.mSprite)), item.mScreen, item.mFlags,
                                            item.mColour, nullptr);
        }
    }
    // A second pass, so that a glyph stored before a sprite still ends up on top of it.
    for (u32 i = 0; i < count; ++i) {
        if (!(items[i].mFlags & (kItemSprite | kItemHidden)))
            message->drawGlyphOutlined(context, shifted(items[i]));
    }
}

void uMessage::reset() {
    mState[0] = mState[1] = 0;
    mColor[0] = mColor[1] = kWhite;
    cRenderViewport::Rect screen;
    if (cRenderCamera::spInstance)
        screen = cRenderCamera::spInstance->getScreenRect();
    const f32 width = f32(screen.right - screen.left), height = f32(screen.bottom - screen.top);
    // Centred across the screen: at width 1280, x is 640 less half of kBoxWidth. The top edge lies
    // kBoxAboveBottom above the lower border.
    mBox = {width * 0.5f - kBoxWidth * 0.5f, height - kBoxAboveBottom, kBoxWidth, kBoxHeight};
    // The inset applies on both sides, hence twice in width and height.
    mTextBox = {mBox.x + kTextInset, mBox.y + kTextInset, mBox.w - 2.0f * kTextInset,
                mBox.h - 2.0f * kTextInset};
}

void uMessage::releaseText() {
    cResource::replaceRef(mpText);
    // Taken by reference so that zeFreeAndClear clears the member itself and not a copy of the
    // pointer.
    for (u8*& block : mpTextBlock) {
        zeFreeAndClear(block);
    }
    mState[0] = mState[1] = 0;
}
