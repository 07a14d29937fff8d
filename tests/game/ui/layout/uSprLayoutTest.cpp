/*
 * Exercises sprite layouts from their files to their drawn rectangles, along with the colour and
 * path helpers beside them. A fixture writes a layout and a sprite definition; a unit then loads
 * the layout, sets itself up and gets the definition bound, in that order. Draws are given a null
 * renderer, so results are read back from the items' own fields instead of from pixels. The screen
 * size lives in the shared sprite data, and a change of it also reaches a unit that is already
 * loaded.
 */
#include "uSprLayout.h"
#include "SpriteTestSupport.h"
#include "TestPadDriver.h"
#include "cSprAnm.h"
#include "sVelderPad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

/// A layout unit that counts its first-frame and update calls.
class CountingLayout : public uSprLayout {
public:
    void onFirstFrame() override { ++mFirst; }
    // Passes the call on to the base so that counting does not replace the unit's own per-frame
    // work.
    void update() override {
        ++mUpdates;
        uSprLayout::update();
    }
    // A move raises at most one of the two: the first move after setup raises mFirst, later ones
    // raise mUpdates.
    u32 mFirst = 0, mUpdates = 0;
};

/// The title's layout (number 63) written with the items, and its sprites bound over a 256 x 256 texture.
struct LayoutFixture {
    // Tests declare the fixture before their layout, so both members outlive it. That order
    // matters because load hands the unit the address of mTexture.
    SpriteData mData;
    SizedTexture mTexture{256, 256};

    // Has to run before load, which finds the layout by its number and the definition by the same
    // path as here. By default sprite 0 is a single 64 x 32 cell.
    void write(const std::vector<ItemSpec>& items, const std::vector<SpriteCell>& cells = {{0, 0, 64, 32}}) {
        mData.writeLayout("tool\\SprLayout\\title00", items);
        mData.writeDefinition("etc\\titleflow\\titleflow_00", cellDefinition(cells));
    }
    // A failed ASSERT in here returns from load alone, not from the test that called it. A caller
    // that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void load(uSprLayout& layout) {
        ASSERT_TRUE(layout.loadLayout(63));
        ASSERT_TRUE(layout.setup());
        ASSERT_TRUE(layout.getSprAnm()->setDefinition("etc\\titleflow\\titleflow_00", &mTexture));
    }
};

}  // namespace

// The four items share one authored rectangle and differ in their attributes alone, so a
// difference between the columns of a case comes from the flags. AttrPixelPos leaves the position
// unscaled, but the size still follows the screen.
TEST(SprLayout, itemsScaleToViewportZeroAndKeepTheirAspectWhenAsked) {
    LayoutFixture fixture;
    fixture.write(
        {{"plain", 0, 100, 200, 512, 256},
         {"aspect", 0, 100, 200, 512, 256, uSprLayout::AttrKeepAspect},
         {"aspect x", 0, 100, 200, 512, 256, uSprLayout::AttrKeepAspect | uSprLayout::AttrNoAspectY},
         {"pixels", 0, 100, 200, 512, 256, uSprLayout::AttrPixelPos | uSprLayout::AttrKeepAspect}});
    struct Case {
        s32 width, height;
        s32 rect[4][4];  // x, y, w, h of each item
    };
    // Results are cut, not rounded: at 1024 x 768 the width is 512 x 0.8 = 409.6, giving 409. The
    // y of 159 fits a cut before the aspect step as well: 200 x 768 / 720 is cut to 213, and 213 x
    // 0.75 = 159.75 gives 159, where the uncut value would come to 160.
    const Case cases[] = {
        {1280, 720, {{100, 200, 512, 256}, {100, 200, 512, 256}, {100, 200, 512, 256}, {100, 200, 512, 256}}},
        {1920,
         1080,
         {{150, 300, 768, 384}, {150, 300, 768, 384}, {150, 300, 768, 384}, {100, 200, 768, 384}}},
        // Widths x 0.8, heights x 768 / 720; kept aspect: heights x 576 / 768, y too unless excused.
        {1024, 768, {{80, 213, 409, 273}, {80, 159, 409, 204}, {80, 213, 409, 204}, {100, 200, 409, 204}}},
    };
    for (const Case& c : cases) {
        fixture.mData.setScreen(c.width, c.height);
        uSprLayout layout;
        fixture.load(layout);
        ASSERT_EQ(layout.getItemNum(), 4u);
        for (u32 i = 0; i < 4; ++i) {
            uSprMap* item = layout.getItem(i);
            // With 0 as the last argument the draw works out the screen rectangle from the HDTV
            // pair and leaves it in the NTSC pair, which the checks below read.
            ASSERT_TRUE(layout.drawItem(nullptr, item, 0));
            EXPECT_EQ(item->mPosNTSC.mX, c.rect[i][0]) << c.width << " item " << i;
            EXPECT_EQ(item->mPosNTSC.mY, c.rect[i][1]) << c.width << " item " << i;
            EXPECT_EQ(item->mScaleNTSC.mW, c.rect[i][2]) << c.width << " item " << i;
            EXPECT_EQ(item->mScaleNTSC.mH, c.rect[i][3]) << c.width << " item " << i;
            // The source pair must survive a draw. If the scaled value were written back to it,
            // each further frame would scale the item again.
            EXPECT_EQ(item->mPosHDTV.mX, 100) << "the authored place stays";
        }
    }
}

// Covers the cases in which drawItem refuses by returning false, then the two ways a draw can
// treat the NTSC pair.
TEST(SprLayout, drawingNeedsAShownItemOfSomeSizeAndTheNtscPairInStandardDefinition) {
    LayoutFixture fixture;
    fixture.write({{"a", 0, 10, 20, 256, 256}, {"b", 0, 10, 20, 0, 256}});
    fixture.mData.setScreen(1920, 1080);
    uSprLayout layout;
    fixture.load(layout);
    uSprMap* shown = layout.getItem(0);
    EXPECT_FALSE(layout.drawItem(nullptr, layout.getItem(1), 0)) << "no width";
    EXPECT_FALSE(layout.drawItem(nullptr, nullptr, 0));
    // Being shown is not the same as being nonzero: 2 refuses the draw just as 0 does, and 1 lets
    // it through.
    for (u8 disp : {u8(0), u8(2)}) {
        shown->mIsDisp = disp;
        EXPECT_FALSE(layout.drawItem(nullptr, shown, 0)) << int(disp);
    }
    shown->mIsDisp = 1;
    // These values differ from anything the HDTV pair would give on this screen (10 x 1.5 = 15),
    // so an overwrite by the next draw would show.
    shown->mPosNTSC = {40, 40};
    shown->mScaleNTSC = {128, 128};
    ASSERT_TRUE(layout.drawItem(nullptr, shown, 1));
    EXPECT_EQ(shown->mPosNTSC.mX, 40) << "the standard-definition pair is read, not written";
    // The offset record moves and scales before the viewport does.
    const uSprLayout::Offset offset = {5.0f, -2.0f, 2.0f, 0.5f};
    // The scale applies to the position before the shift is added, then the screen factor of 1.5
    // follows. For x that is (10 x 2 + 5) x 1.5 = 37.5, cut to 37; for y it is (20 x 0.5 - 2) x
    // 1.5 = 12. The size takes the scales without the shift: 256 x 2 x 1.5 = 768 and 256 x 0.5 x
    // 1.5 = 192.
    ASSERT_TRUE(drawSprMap(nullptr, &layout, layout.getSprAnm(), shown, 0, &offset, 0.0f));
    EXPECT_EQ(shown->mPosNTSC.mX, 37);
    EXPECT_EQ(shown->mPosNTSC.mY, 12);
    EXPECT_EQ(shown->mScaleNTSC.mW, 768);
    EXPECT_EQ(shown->mScaleNTSC.mH, 192);
}

// The last number of an item is its turning speed per update, in steps of 4096 to a full turn. It
// is a 16-bit value, so 0xFFF0 turns the item backwards.
TEST(SprLayout, spinningItemsTurnByTheirSpeedAndOnlyWhenShown) {
    LayoutFixture fixture;
    fixture.write({{"forward", 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 64, 16},
                   {"back", 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 64, 0xFFF0},
                   {"hidden", 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 64, 16},
                   {"still", 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 64, 0}});
    CountingLayout layout;
    fixture.load(layout);
    // Hidden with 2 instead of 0, so the test also pins that this value stops the turning.
    layout.getItem(2)->mIsDisp = 2;
    layout.move();  // the first frame only
    EXPECT_EQ(layout.mFirst, 1u);
    EXPECT_EQ(layout.mUpdates, 0u);
    EXPECT_EQ(layout.getItem(0)->mRotNow, 0);
    // 256 updates bring the forward item to exactly one full turn, which checks the wrap to 0
    // instead of 4096.
    for (u32 frame = 0; frame < 256; ++frame)
        layout.move();
    EXPECT_EQ(layout.mFirst, 1u);
    EXPECT_EQ(layout.mUpdates, 256u);
    EXPECT_EQ(layout.getItem(0)->mRotNow, 0) << "256 x 16 wraps at 4096";
    // 256 x 15 = 3840, so the angle is 4096 - 3840 = 256. The outer remainder keeps the expected
    // value below 4096 when the inner one is 0.
    EXPECT_EQ(layout.getItem(1)->mRotNow, (4096 - 256 * 15 % 4096) % 4096) << "back by 15 a step";
    EXPECT_EQ(layout.getItem(2)->mRotNow, 0);
    // The item was written with no attributes, so these two bits were added after loading. The
    // item with speed 0 does not get them.
    EXPECT_EQ(layout.getItem(0)->mAttrFlag & 0x6000u, 0x6000u);
    EXPECT_EQ(layout.getItem(3)->mAttrFlag & 0x6000u, 0u);
    layout.move();
    // One update past the full turn: 257 x 16 = 4112, which leaves 16. The backward item stands at
    // 4096 - 3855 = 241.
    EXPECT_EQ(layout.getItem(0)->mRotNow, 16);
    EXPECT_EQ(layout.getItem(1)->mRotNow, (4096 - 257 * 15 % 4096) % 4096);
    // A screen that raises byte 0 of its routine word to 2 stops both calls.
    layout.setRno(0x12345602);
    layout.move();
    EXPECT_EQ(layout.mUpdates, 257u);
    EXPECT_EQ(layout.mFirst, 1u);
}

// No layout file is written here, so the load must fail. The calls after it check that a unit with
// no layout can still be moved, drawn and queried.
TEST(SprLayout, aLayoutUnitWithoutItsLayoutFailsItsLoadAndEndsAtItsFirstMove) {
    SpriteData data;
    CountingLayout layout;
    // The failed load prints the path it looked for. Capturing the output lets the test check that
    // path, and the capture has to start before the load.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(layout.loadLayout(63)) << "the layout file is missing";
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("tool\\SprLayout\\title00"), std::string::npos) << said;
    EXPECT_FALSE(layout.setup());
    // Put into the alive state first, so that the kill request found after the move is known to
    // come from the move.
    layout.setState(cUnit::StateAlive);
    layout.move();
    EXPECT_EQ(layout.getState(), u32(cUnit::StateKillRequested)) << "ended, so no owner waits on it";
    layout.draw(nullptr);
    EXPECT_EQ(layout.mFirst, 0u);
    EXPECT_EQ(layout.getItemNum(), 0u);
    EXPECT_EQ(layout.getItem(0), nullptr);
    EXPECT_EQ(layout.getTransMode(), 1);
    EXPECT_TRUE(uSprLayout::sClassRecord.isAbstract());
    EXPECT_EQ(uSprLayout::sClassRecord.create(), nullptr);
    u32 w = 0, h = 0;
    EXPECT_FALSE(layout.getItemSize(nullptr, w, h));
}

TEST(SprLayout, findItemGivesTheFirstOfANameAndEmptyMatchesEmpty) {
    LayoutFixture fixture;
    fixture.write({{"", 0}, {"same", 0}, {"same", 0}, {"Same", 0}, {"samE2", 0}});
    uSprLayout layout;
    fixture.load(layout);
    struct Case {
        const char* name;
        s32 index;
    };
    // Names match by case and in full: "Same" skips the two "same" items and gives 3, and "sam"
    // finds nothing although it begins two names.
    const Case cases[] = {{"same", 1}, {"Same", 3}, {"", 0}, {"sam", -1}, {"samE2", 4}, {"missing", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(layout.findItemIndex(ZeText(c.name)), c.index) << c.name;
        // findItem has to agree with findItemIndex, with a null pointer standing for -1.
        EXPECT_EQ(layout.findItem(ZeText(c.name)), c.index < 0 ? nullptr : layout.getItem(u32(c.index)))
            << c.name;
    }
    // The same text record matches without comparing.
    const ZeText shared = layout.getItem(2)->mSprStr;
    // The text was taken from item 2, yet the answer is 1, because the search runs from the front
    // and item 1 has an equal name.
    EXPECT_EQ(layout.findItemIndex(shared), 1);
    // Read after the search, so a reference kept by it would push the count above 3.
    EXPECT_EQ(shared.getRefCount(), 3u) << "the searches gave back their references";
}

TEST(SprLayout, showNamedSetsTheFirstItemOfTheNameAndSkipsAMissingName) {
    LayoutFixture fixture;
    fixture.write({{"a", 0}, {"b", 0}, {"b", 0}});
    uSprLayout layout;
    ASSERT_NO_FATAL_FAILURE(fixture.load(layout));
    // Hiding the items first makes the one that showNamed turns on stand out. The second "b" must
    // stay hidden, and the unknown name must change nothing.
    layout.setItemsDisp(false);
    layout.showNamed("b", true);
    layout.showNamed("missing", true);
    EXPECT_EQ(layout.getItem(0)->mIsDisp, 0);
    EXPECT_EQ(layout.getItem(1)->mIsDisp, 1);
    EXPECT_EQ(layout.getItem(2)->mIsDisp, 0);
    layout.showNamed("b", false);
    EXPECT_EQ(layout.getItem(1)->mIsDisp, 0);
}

// The routine word needs no layout, so the unit is never loaded. Each step starts from the word
// the step before it left, which shows that the neighbouring bytes survive a write.
TEST(SprLayout, rnoBytesAreReadAndWrittenEachAloneFromTheirLowByte) {
    uSprLayout layout;
    layout.setRno(0x44332211);
    const u32 bytes[] = {0x11, 0x22, 0x33, 0x44};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(layout.getRnoByte(i), bytes[i]) << i;
    // The value is cut to its low byte: 0x1AB stores 0xAB in byte 2 and does not carry into byte
    // 3.
    layout.setRnoByte(2, 0x1AB);
    EXPECT_EQ(layout.getRno(), 0x44AB2211u);
    layout.setRnoByte(3, 0x5);
    EXPECT_EQ(layout.getRno(), 0x05AB2211u);
    // The two values go to bytes 1 and 2, each cut to a byte (0x107 to 0x07, 0x209 to 0x09), while
    // bytes 0 and 3 keep 0x11 and 0x05.
    layout.setRnoPhase(0x107, 0x209);
    EXPECT_EQ(layout.getRno(), 0x05090711u);
}

TEST(SprLayout, itemSizeAndPlaceComeFromTheSpriteAndTheMouseTestIncludesTheEdges) {
    LayoutFixture fixture;
    // A 64 x 32 cell placed at the texture's centre, so that its bounds start at the item's place.
    cSprAnmWriter writer = cellDefinition({});
    cSprAnmWriter::Piece piece;
    piece.mX = 128;
    piece.mY = 128;
    piece.mWidth = 64;
    piece.mHeight = 32;
    writer.addSprite({piece});
    fixture.mData.writeLayout("tool\\SprLayout\\title00",
                              {{"box", 0, 300, 200, 256, 256}, {"wide", 0, 300, 200, 512, 128}, {"none", 7}});
    fixture.mData.writeDefinition("etc\\titleflow\\titleflow_00", writer);
    uSprLayout layout;
    fixture.load(layout);
    u32 w = 0, h = 0;
    // An item scale of 256 means full size, so the 64 x 32 cell at 512 x 128 becomes 64 x 2 = 128
    // wide and 32 / 2 = 16 high.
    ASSERT_TRUE(layout.getItemSize(layout.getItem(1), w, h));
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 16u);
    EXPECT_FALSE(layout.getItemSize(layout.getItem(2), w, h)) << "a sprite the definition lacks";
    s32 x = 0, y = 0;
    ASSERT_TRUE(layout.getItemPos(layout.getItem(0), x, y, false));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);

    TestPadDriver driver;
    // isCursorOnItem is handed no pad, yet it follows this one's mouse position, so the pad has to
    // stay alive through the cursor checks.
    sVelderPad pad(driver);
    struct Case {
        s32 x, y;
        bool inside;
    };
    // The far edges count as inside: 300 + 64 = 364 and 200 + 32 = 232 still hit, and one pixel
    // further misses.
    const Case cases[] = {{300, 200, true},  {364, 232, true},  {365, 232, false},
                          {364, 233, false}, {299, 210, false}, {330, 199, false}};
    for (const Case& c : cases) {
        pad.mMousePos[0] = c.x;
        pad.mMousePos[1] = c.y;
        EXPECT_EQ(layout.isCursorOnItem(layout.getItem(0)), c.inside) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(layout.isCursorOnItem(layout.getItem(2)));
    // On 1920 x 1080 the rectangle scales too.
    fixture.mData.setScreen(1920, 1080);
    // The far corner again, now at 1.5 times: 300 x 1.5 + 64 x 1.5 = 546 and 200 x 1.5 + 32 x 1.5
    // = 348.
    pad.mMousePos[0] = 546;
    pad.mMousePos[1] = 348;
    EXPECT_TRUE(layout.isCursorOnItem(layout.getItem(0)));
    ASSERT_TRUE(layout.getItemPos(layout.getItem(0), x, y, true));
    EXPECT_EQ(x, 450);
    EXPECT_EQ(y, 300);
}

TEST(SprLayout, itemsAreCopiesWithTheirLoadedValuesKeptAndASecondLayoutReleasesTheFirst) {
    LayoutFixture fixture;
    fixture.write({{"a", 3, 10, 20, 256, 128, 0, 0x80112233}});
    fixture.mData.writeLayout("tool\\SprLayout\\title01", {{"b", 1}, {"c", 2}});
    uSprLayout layout;
    fixture.load(layout);
    rSprLayout* first = layout.getResource();
    // Taken while the layout holds its reference, so the later comparison does not depend on how
    // many other holders there are.
    const s32 references = first->getRefCount();
    uSprMap* item = layout.getItem(0);
    EXPECT_EQ(item->getClassInfo(), &uSprMap::sClassRecord);
    EXPECT_EQ(item->mSprId, 3);
    EXPECT_EQ(item->mBaseColor, 0x80112233u);
    EXPECT_EQ(item->mBasePosHDTV.mY, 20);
    EXPECT_EQ(item->mBaseScaleHDTV.mH, 128);
    // Changes the unit's copy. The resource must keep 10, or another unit using the same layout
    // would start from the changed place.
    item->mPosHDTV.mX = 99;
    EXPECT_EQ(first->getItem(0)->mPosHDTV.mX, 10) << "the layout's own items stay";
    layout.setItemDisp(0, false);
    EXPECT_EQ(item->mIsDisp, 0);
    // Index 5 lies past the single item and must be ignored.
    layout.setItemDisp(5, false);
    // Keeps the first layout alive after the unit lets go of it, so its count can still be read.
    // This adds one and the unit's release takes one away, which brings the count back to the
    // value noted above.
    first->addRef();
    ASSERT_TRUE(layout.loadLayout(66));
    ASSERT_TRUE(layout.setup());
    EXPECT_EQ(first->getRefCount(), references) << "the first layout's reference went back";
    first->release();
    EXPECT_EQ(layout.getItemNum(), 2u);
    EXPECT_EQ(layout.findItemIndex(ZeText("c")), 1);
}

TEST(SprLayout, aspectCorrectionAndValueScalingFollowViewportZero) {
    {
        // Scoped to this block on purpose: the two checks after it need the camera system to be
        // gone.
        SpriteData data;
        struct Case {
            s32 width, height;
            f32 x, y, aspect;
        };
        // At 1024 x 768 a 16:9 picture is 1024 x 9 / 16 = 576 high, so the aspect factor is 576 /
        // 768 = 0.75. Both other screens are 16:9 and leave the value at 100.
        const Case cases[] = {
            {1280, 720, 100, 100, 100}, {1920, 1080, 150, 150, 100}, {1024, 768, 80, 106.666672f, 75}};
        for (const Case& c : cases) {
            data.setScreen(c.width, c.height);
            EXPECT_FLOAT_EQ(uSprLayout::scaleX(100.0f), c.x) << c.width;
            EXPECT_FLOAT_EQ(uSprLayout::scaleY(100.0f), c.y) << c.width;
            EXPECT_FLOAT_EQ(uSprLayout::correctAspect(100.0f), c.aspect) << c.width;
        }
    }
    EXPECT_EQ(uSprLayout::scaleX(100.0f), 0.0f) << "no camera system";
    EXPECT_EQ(uSprLayout::scaleY(100.0f), 0.0f);
}

// Each byte is the product shifted down by 8, not divided by 255. White is therefore not neutral:
// 0xFF x 0xFF = 0xFE01 gives 0xFE, and 0xFF x 0x80 = 0x7F80 gives 0x7F.
TEST(SprLayout, modulateColorMultipliesByteByByte) {
    struct Case {
        u32 a, b, expected;
    };
    const Case cases[] = {{0xFF0080FF, 0x80FFFFFF, 0x7F007FFE},
                          {0xFFFFFFFF, 0xFF808080, 0xFE7F7F7F},
                          {0x12345678, 0x00000000, 0},
                          {0xFFFFFFFF, 0xFFFFFFFF, 0xFEFEFEFE}};
    for (const Case& c : cases)
        EXPECT_EQ(modulateColor(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
}

TEST(SprLayoutPaths, everyLanguageSlotHasItsTable) {
    // Rows 2, 3, 5, 7, 10, 19 and 37 by table: texture or layout paths that differ between languages.
    struct Table {
        // The language slots that share this set of paths. Texture entries hold the full path,
        // layout entries just the file name.
        std::vector<u32> slots;
        const char* row2;
        const char* row3Texture;
        const char* row3Layout;
        const char* row5Layout;
        const char* row7;
        const char* row10Texture;
        const char* row10Layout;
        const char* row19Layout;
        const char* row37;
    };
    // The names are spelled out because the suffix cannot be derived from the slot: slot 6 pairs
    // an "_i" texture in row 3 with the "_g" layout, and slot 4 pairs an "_f" texture with the
    // plain one.
    const Table tables[] = {
        {{0, 1, 8, 9, 10},
         "etc\\cockpit\\interf_01_u_BM",
         "etc\\intermission\\itmid_00_u_BM",
         "intrmsn00",
         "pda00",
         "etc\\online\\online_00_BM",
         "etc\\missionselect\\missel_00_BM",
         "missionselect",
         "singleresult",
         "etc\\online\\online_01h_u_BM"},
        {{2},
         "etc\\cockpit\\interf_01_BM",
         "etc\\intermission\\itmid_00_BM",
         "intrmsn00",
         "pda00",
         "etc\\online\\online_00_BM",
         "etc\\missionselect\\missel_00_BM",
         "missionselect",
         "singleresult",
         "etc\\online\\online_01h_BM"},
        {{3},
         "etc\\cockpit\\interf_01_g_BM",
         "etc\\intermission\\itmid_00_g_BM",
         "intrmsn00_g",
         "pda00",
         "etc\\online\\online_00_g_BM",
         "etc\\missionselect\\missel_00_g_BM",
         "missionselect_g",
         "singleresult_g",
         "etc\\online\\online_01h_g_BM"},
        {{4},
         "etc\\cockpit\\interf_01_f_BM",
         "etc\\intermission\\itmid_00_f_BM",
         "intrmsn00",
         "pda00_f",
         "etc\\online\\online_00_f_BM",
         "etc\\missionselect\\missel_00_f_BM",
         "missionselect_f",
         "singleresult_f",
         "etc\\online\\online_01h_f_BM"},
        {{5},
         "etc\\cockpit\\interf_01_s_BM",
         "etc\\intermission\\itmid_00_s_BM",
         "intrmsn00_s",
         "pda00_s",
         "etc\\online\\online_00_s_BM",
         "etc\\missionselect\\missel_00_s_BM",
         "missionselect_s",
         "singleresult_s",
         "etc\\online\\online_01h_s_BM"},
        {{6},
         "etc\\cockpit\\interf_01_i_BM",
         "etc\\intermission\\itmid_00_i_BM",
         "intrmsn00_g",
         "pda00_i",
         "etc\\online\\online_00_i_BM",
         "etc\\missionselect\\missel_00_i_BM",
         "missionselect_i",
         "singleresult_i",
         "etc\\online\\online_01h_i_BM"},
        {{7},
         "etc\\cockpit\\interf_01_k_BM",
         "etc\\intermission\\itmid_00_k_BM",
         "intrmsn00_s",
         "pda00_k",
         "etc\\online\\online_00_k_BM",
         "etc\\missionselect\\missel_00_k_BM",
         "missionselect_k",
         "singleresult_k",
         "etc\\online\\online_01h_k_BM"},
        {{11},
         "etc\\cockpit\\interf_01_p_BM",
         "etc\\intermission\\itmid_00_p_BM",
         "intrmsn00_p",
         "pda00_p",
         "etc\\online\\online_00_p_BM",
         "etc\\missionselect\\missel_00_p_BM",
         "missionselect_p",
         "singleresult_p",
         "etc\\online\\online_01h_p_BM"},
        {{12},
         "etc\\cockpit\\interf_01_r_BM",
         "etc\\intermission\\itmid_00_r_BM",
         "intrmsn00_r",
         "pda00_r",
         "etc\\online\\online_00_r_BM",
         "etc\\missionselect\\missel_00_r_BM",
         "missionselect_r",
         "singleresult_r",
         "etc\\online\\online_01h_r_BM"},
    };
    // Being a std::string, it makes the EXPECT_EQ checks below compare text; two plain character
    // pointers would be compared by address.
    const std::string layouts = "tool\\SprLayout\\";
    u32 covered = 0;
    for (const Table& t : tables) {
        for (u32 slot : t.slots) {
            const SprLayoutPaths* rows = sprLayoutPathTable(slot);
            ASSERT_NE(rows, nullptr) << slot;
            ++covered;
            EXPECT_STREQ(rows[2].mpTexture, t.row2) << slot;
            EXPECT_STREQ(rows[3].mpTexture, t.row3Texture) << slot;
            EXPECT_EQ(rows[3].mpLayout, layouts + t.row3Layout) << slot;
            EXPECT_EQ(rows[5].mpLayout, layouts + t.row5Layout) << slot;
            EXPECT_STREQ(rows[7].mpTexture, t.row7) << slot;
            EXPECT_STREQ(rows[10].mpTexture, t.row10Texture) << slot;
            EXPECT_EQ(rows[10].mpLayout, layouts + t.row10Layout) << slot;
            EXPECT_EQ(rows[19].mpLayout, layouts + t.row19Layout) << slot;
            EXPECT_STREQ(rows[37].mpTexture, t.row37) << slot;
            // Rows the same everywhere.
            EXPECT_STREQ(rows[14].mpTexture, "etc\\alert\\alert_00_BM") << slot;
            EXPECT_STREQ(rows[21].mpLayout, "tool\\SprLayout\\title00") << slot;
            EXPECT_STREQ(rows[0].mpDefinition, "") << slot;
        }
    }
    // Five slots in the first table and one in each of the other eight. Slot 13 is the first past
    // the end and gives null.
    EXPECT_EQ(covered, 13u);
    EXPECT_EQ(sprLayoutPathTable(13), nullptr);
}

TEST(SprLayoutPaths, aLayoutNumberIsItsRowTimesThree) {
    LayoutFixture fixture;
    fixture.write({{"title", 0}});
    uSprLayout layout;
    ASSERT_TRUE(layout.loadLayout(63));
    ASSERT_NE(layout.getResource(), nullptr);
    EXPECT_STREQ(layout.getResource()->getPath(), "tool\\SprLayout\\title00");
    // 63 + 256 = 319 keeps 63 in its low byte, so it names row 63 / 3 = 21 again. It also loads
    // over a layout the unit already holds.
    EXPECT_TRUE(layout.loadLayout(63 + 256)) << "taken as a byte";
    EXPECT_STREQ(layout.getResource()->getPath(), "tool\\SprLayout\\title00");
}
