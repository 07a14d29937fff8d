#include "uMessage.h"
#include "rArchive.h"
#include "sCamera.h"
#include "sResource.h"

#include <gtest/gtest.h>

TEST(MessageWindow, theResetPlacesTheBoxAtTheScreensFootAndTheReleaseLetsTheTextGo) {
    sCamera cameras;
    sResource resources;
    const struct {
        s32 mWidth, mHeight;
        f32 mX, mY;
    } screens[] = {{1280, 720, 428, 570}, {640, 480, 108, 330}};
    for (const auto& screen : screens) {
        cameras.setScreenRect({0, 0, screen.mWidth, screen.mHeight});
        uMessage window;
        window.mState[0] = 3;
        window.mState[1] = 4;
        window.mColor[1] = 0xFF102030;
        window.reset();
        EXPECT_EQ(window.mState[0] | window.mState[1], 0) << screen.mWidth;
        EXPECT_EQ(window.mColor[0], uMessage::kWhite);
        EXPECT_EQ(window.mColor[1], uMessage::kWhite);
        const f32 box[4] = {window.mBox.x, window.mBox.y, window.mBox.w, window.mBox.h};
        const f32 text[4] = {window.mTextBox.x, window.mTextBox.y, window.mTextBox.w, window.mTextBox.h};
        const f32 expectedBox[4] = {screen.mX, screen.mY, 424, 80};
        const f32 expectedText[4] = {screen.mX + 5, screen.mY + 5, 414, 70};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(box[i], expectedBox[i]) << screen.mWidth << " " << i;
            EXPECT_FLOAT_EQ(text[i], expectedText[i]) << screen.mWidth << " " << i;
        }
    }

    uMessage window;
    cResource* text = resources.createFromEntry(&rArchive::sClassRecord, "message\\text", 0, 2);
    ASSERT_NE(text, nullptr);
    text->addRef();
    window.mpText = text;
    window.mpTextBlock[0] = static_cast<u8*>(zeAlloc(ZeHeapSlot::Unit, 64));
    window.mpTextBlock[1] = static_cast<u8*>(zeAlloc(ZeHeapSlot::Unit, 64));
    window.mState[0] = window.mState[1] = 1;
    window.releaseText();
    EXPECT_EQ(text->getRefCount(), 1);
    EXPECT_EQ(window.mpText, nullptr);
    EXPECT_EQ(window.mpTextBlock[0], nullptr);
    EXPECT_EQ(window.mpTextBlock[1], nullptr);
    EXPECT_EQ(window.mState[0] | window.mState[1], 0);
    window.releaseText();
    text->release();
}
