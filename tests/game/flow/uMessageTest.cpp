/*
 * Checks the message window in two ways: layout and text release on windows made directly, and
 * drawing through a message system whose two draw calls write to a list instead. For drawing,
 * fill() builds a window's item list, draw() runs on the unit the message system added, and the
 * recorded calls are compared as one string. Order and position are therefore covered, but not
 * colour or size.
 */
#include "uMessage.h"
#include "cPlayer.h"
#include "rArchive.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sResource.h"
#include "sUnit.h"
#include "uIdPda00.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

TEST(MessageWindow, theResetPlacesTheBoxAtTheScreensFootAndTheReleaseLetsTheTextGo) {
    // Made first and so destroyed last: the reset takes the screen size from the camera system,
    // and the resource system creates the text below.
    sCamera cameras;
    sResource resources;
    // The box is 424 by 80, centred across the screen with its top 150 above the bottom edge:
    // (1280 - 424) / 2 = 428 and 720 - 150 = 570. The text box lies 5 further in on each side,
    // which leaves 414 by 70.
    const struct {
        s32 mWidth, mHeight;
        f32 mX, mY;
    } screens[] = {{1280, 720, 428, 570}, {640, 480, 108, 330}};
    for (const auto& screen : screens) {
        cameras.setScreenRect({0, 0, screen.mWidth, screen.mHeight});
        uMessage window;
        // Values a fresh window might not have, so that the reset is seen to clear them.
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
    // The second reference is the one the window gives up. The test keeps the first, so the count
    // can still be read afterwards.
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
    // With every pointer already null, a second call must not touch the reference count, or the
    // test's own release below would be one too many.
    window.releaseText();
    text->release();
}

namespace {

/// A message system that records what its windows draw, in order: "t" and the glyph's x for a text, "s" and
/// the sprite for a design sprite.
class DrawnMessage : public sMessage {
public:
    // Positions are cut to whole numbers.
    void drawGlyphOutlined(cTrans*, const Glyph& glyph) override {
        char item[32];
        std::snprintf(item, sizeof(item), "t%d,%d", s32(glyph.mScreen.x), s32(glyph.mScreen.y));
        mDrawn.emplace_back(item);
    }
    void drawDesignSpriteScaled(cTrans*, u32 index, const Box& rect, u32, u32, const Transform*) override {
        char item[32];
        std::snprintf(item, sizeof(item), "s%u@%d,%d", index, s32(rect.x), s32(rect.y));
        mDrawn.emplace_back(item);
    }
    std::string drawn() const {
        std::string out;
        for (const std::string& item : mDrawn)
            out.append(out.empty() ? "" : " ").append(item);
        return out;
    }
    // Grows with every draw, so a test must clear it before it compares a further one.
    std::vector<std::string> mDrawn;
};

class MessageWindowDraw : public testing::Test {
protected:
    void SetUp() override {
        mpAreas->move();  // the first move makes the player slots
        cPlayer::resetAll();
        cPlayer::activate(0);
    }
    void TearDown() override {
        // The PDA is a local of the test body and is already destroyed here, so the slot must drop
        // its pointer before the slots are reset.
        cPlayer::getSlot(0)->mpPda = nullptr;
        cPlayer::resetAll();
    }
    /// Window `window`'s list: a text at x for each 't', a sprite for each 's', a hidden item for each 'h'.
    void fill(u32 window, const char* items) {
        // The count goes back to 0 first, so a refill replaces the old list; recordGlyph() then
        // advances it.
        sMessage::Window& w = mMessage.getWindow(window);
        w.mGlyphNum = 0;
        for (const char* c = items; *c; ++c) {
            sMessage::Glyph item;
            // The position tells window and item apart: item 1 of window 2 lies at 2 * 100 + 10 =
            // 210. Its sprite number is the item's index plus one, here 2.
            item.mScreen = {f32(100 * window + 10 * w.mGlyphNum), 500.0f, 20.0f, 20.0f};
            item.mFlags = *c == 's' ? uMessage::kItemSprite : *c == 'h' ? uMessage::kItemHidden : 0u;
            item.mSprite = s16(w.mGlyphNum + 1);
            ASSERT_TRUE(mMessage.recordGlyph(window, item));
        }
        w.mIsActive = 1;
    }
    /// The message-window unit that the message system put on its line.
    uMessage* unit() const { return zeCast<uMessage>(mpUnits->getLine(sMessage::kMessageLine).getTop()); }

    // Members are built in this order and destroyed in reverse, so the unit system is there before
    // the message system adds its window unit and outlives it.
    std::unique_ptr<sUnit> mpUnits = std::make_unique<sUnit>();
    std::unique_ptr<sAreaManager> mpAreas = std::make_unique<sAreaManager>();
    DrawnMessage mMessage;
};

TEST_F(MessageWindowDraw, theMessageSystemAddsOneFixedUnitThatDrawsItsActiveWindowsSpritesUnderTexts) {
    uMessage* window = unit();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isFix());
    EXPECT_EQ(window->getTransMode(), 1u);
    window->kill();
    EXPECT_TRUE(window->isEnable()) << "kills are ignored";
    EXPECT_FALSE(uMessage::addUnit(nullptr));

    window->draw(nullptr);
    EXPECT_EQ(mMessage.drawn(), "") << "every window inactive";

    // Sprites of a window come first whatever their order; hidden items are never texts; windows in order.
    fill(0, "tsht");
    fill(2, "ts");
    fill(1, "t");
    // The list stays filled, so it is the inactive mark alone that keeps this window's text out of
    // the result.
    mMessage.getWindow(1).mIsActive = 0;
    // Window 0 holds a text at 0, a sprite at 10, a hidden item at 20 and a text at 30. The sprite
    // comes out first, then both texts, and only then window 2, again with its sprite ahead.
    window->draw(nullptr);
    EXPECT_EQ(mMessage.drawn(), "s2@10,500 t0,500 t30,500 s2@210,500 t200,500");

    mMessage.mDrawn.clear();
    // A null list with a count and a real list with a count of 0 must both draw nothing.
    window->drawWindowItems(nullptr, nullptr, 4);
    window->drawWindowItems(nullptr, mMessage.getWindow(0).mpGlyph, 0);
    EXPECT_EQ(mMessage.drawn(), "");
}

TEST_F(MessageWindowDraw, withTheLocalPlayersPdaOpenTheWindowContentsMoveBy32And72) {
    uIdPda00 pda;
    cPlayer::getSlot(0)->mpPda = &pda;
    fill(0, "st");
    // The shift is added while drawing: the sprite goes from 0,500 to 32,572 and the text from 10
    // to 42.
    const struct {
        bool mIsOpen;
        const char* mDrawn;
    } cases[] = {{false, "s1@0,500 t10,500"}, {true, "s1@32,572 t42,572"}};
    for (const auto& c : cases) {
        pda.mStatus = c.mIsOpen ? uIdPda00::StatusOpen : 0u;
        mMessage.mDrawn.clear();
        unit()->draw(nullptr);
        EXPECT_EQ(mMessage.drawn(), c.mDrawn) << c.mIsOpen;
    }
    EXPECT_FLOAT_EQ(mMessage.getWindow(0).mpGlyph[0].mScreen.x, 0.0f) << "the list itself stays";
}

}  // namespace
