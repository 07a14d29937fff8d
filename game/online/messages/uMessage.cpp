#include "uMessage.h"

#include "cRenderCamera.h"
#include "cResource.h"

ZE_CLASS_DEFINE(uMessage, cUnit, Unit)

uMessage::~uMessage() { releaseText(); }

void uMessage::reset() {
    mState[0] = mState[1] = 0;
    mColor[0] = mColor[1] = kWhite;
    cRenderViewport::Rect screen;
    if (cRenderCamera::spInstance)
        screen = cRenderCamera::spInstance->getScreenRect();
    const f32 width = f32(screen.right - screen.left), height = f32(screen.bottom - screen.top);
    mBox = {width * 0.5f - kBoxWidth * 0.5f, height - kBoxAboveBottom, kBoxWidth, kBoxHeight};
    mTextBox = {mBox.x + kTextInset, mBox.y + kTextInset, mBox.w - 2.0f * kTextInset,
                mBox.h - 2.0f * kTextInset};
}

void uMessage::releaseText() {
    if (mpText)
        mpText->release();
    mpText = nullptr;
    for (u8*& block : mpTextBlock) {
        if (block)
            zeFree(block);
        block = nullptr;
    }
    mState[0] = mState[1] = 0;
}
