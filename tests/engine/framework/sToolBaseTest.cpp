#include "sToolBase.h"

#include "ToolTestCanvas.h"
#include "ZeVector.h"

#include <gtest/gtest.h>

namespace {

class Tool : public testing::Test {
protected:
    TestCanvas mCanvas;
    sTool mTool;
};

TEST_F(Tool, textDrawsOutlinedGlyphsAndAdvancesOverEveryCharacter) {
    mTool.drawText(40, 24,
                   "A B\x80"
                   "C",
                   0x00FFFFFF, 8, 8);
    // 'A', 'B' and 'C' drawn; the space and the character 0x80 only advance.
    ASSERT_EQ(mCanvas.mQuads.size(), 15u);
    const f32 expectedX[3] = {40, 56, 72};
    const u16 glyphs[3] = {'A' - 32, 'B' - 32, 'C' - 32};
    const s32 offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (u32 c = 0; c < 3; ++c) {
        for (u32 q = 0; q < 5; ++q) {
            const TestCanvas::Quad& quad = mCanvas.mQuads[c * 5 + q];
            EXPECT_EQ(quad.texels[0], glyphs[c] % 16 * 8);
            EXPECT_EQ(quad.texels[1], glyphs[c] / 16 * 8);
            EXPECT_EQ(quad.texels[2], 8);
            EXPECT_EQ(quad.alpha, 0xFF);
            EXPECT_TRUE(quad.font);
            EXPECT_EQ(quad.rect[2], 8.0f);
            EXPECT_EQ(quad.colour, q < 4 ? 0xFF000000u : 0x00FFFFFFu);
            EXPECT_EQ(quad.rect[0], expectedX[c] + f32(q < 4 ? offsets[q][0] : 0));
            EXPECT_EQ(quad.rect[1], 24.0f + f32(q < 4 ? offsets[q][1] : 0));
        }
    }

    mCanvas.mQuads.clear();
    mTool.drawText(0, 0, nullptr, 0xFFFFFFFF, 8, 8);
    mTool.drawText(0, 0, "   ", 0xFFFFFFFF, 8, 8);
    mTool.setDisplay(false);
    mTool.drawText(0, 0, "HIDDEN", 0xFFFFFFFF, 8, 8);
    EXPECT_TRUE(mCanvas.mQuads.empty());
}

TEST_F(Tool, theLayoutAndThePublishedEntries) {
    EXPECT_EQ(sToolBase::spInstance, &mTool);
    EXPECT_FALSE(mTool.isOpen());
    EXPECT_TRUE(mTool.isDisplay());
    EXPECT_EQ(mTool.getPadIndex(), 0);
    mTool.setLayout(12, 14, 5);
    EXPECT_EQ(mTool.getFontWidth(), 12);
    EXPECT_EQ(mTool.getFontHeight(), 14);
    EXPECT_EQ(mTool.getMargin(), 5);
    ZePropertyList list;
    mTool.registerProperties(list);
    const struct {
        const char* name;
        u16 type, flags;
    } expected[] = {
        {"SysMenu", ZeProperty::TypeGroup, 0x06},      {"mSysMenuFontW", ZeProperty::TypeS32, 0x100},
        {"mSysMenuFontH", ZeProperty::TypeS32, 0x100}, {"mSysMenuMargin", ZeProperty::TypeS32, 0x100},
        {"mSysMenuDisp", ZeProperty::TypeBool, 0},     {"", ZeProperty::TypeGroupEnd, 0x02}};
    const u32 first = list.count() - 6;
    for (u32 i = 0; i < 6; ++i) {
        const ZeProperty& entry = *list.at(first + i);
        EXPECT_STREQ(entry.getName(), expected[i].name);
        EXPECT_EQ(entry.getType(), expected[i].type);
        EXPECT_EQ(entry.getFlags(), expected[i].flags);
    }
    mTool.drawMenu(nullptr);
    EXPECT_TRUE(mCanvas.mQuads.empty()) << "a closed menu draws nothing";
}

TEST_F(Tool, valueTextsByType) {
    using P = ZeProperty;
    bool on = true;
    u8 small = 200;
    s32 negative = -7;
    s64 big = 1234567890123LL;
    f32 half = 0.5f;
    s32 point[2] = {3, -4};
    s32 rect[4] = {1, 2, 3, 4};
    ZeVector4 vector(1.0f, 2.5f, -3.0f, 4.0f);
    const char* greeting = "hello";
    sTool* object = &mTool;
    sTool* none = nullptr;
    s32 values[3] = {};
    struct Case {
        P entry;
        const char* text;
    };
    const Case cases[] = {
        {P("b", P::TypeBool, 0, &mTool, &on), "ON"},
        {P("u8", P::TypeU8, 0, &mTool, &small), "200"},
        {P("s32", P::TypeS32, 0, &mTool, &negative), "-7"},
        {P("s64", P::TypeS64, 0, &mTool, &big), "1234567890123"},
        {P("f32", P::TypeF32, 0, &mTool, &half), "0.500000"},
        {P("point", P::TypePoint, 0, &mTool, point), "(3,-4)"},
        {P("rect", P::TypeRect, 0, &mTool, rect), "(1,2,3,4)"},
        {P("v3", P::TypeVector3, 0, &mTool, &vector), "(1.0000,2.5000,-3.0000)"},
        {P("v4", P::TypeVector4, 0, &mTool, &vector), "(1.0000,2.5000,-3.0000,4.0000)"},
        {P(
             "event", P::TypeEvent, 0, &mTool, +[](ZeObject*, u32) {}),
         ""},
        {P("text", P::TypeCString, 0, &mTool, static_cast<void*>(&greeting)), "hello"},
        {P("object", P::TypeClassRef, 0, &mTool, &object), "sTool"},
        {P("none", P::TypeClassRef, 0, &mTool, &none), "null"},
        {P("custom", P::TypeCustom, 0, &mTool, &negative), "None"},
        {P("list", P::TypeS32, P::FlagArray, &mTool, values, 3), "list [0/2]"},
        {P("empty", P::TypeS32, P::FlagArray, &mTool, values, 0), "empty [None]"},
    };
    char text[128];
    for (const Case& c : cases) {
        sToolBase::valueText(c.entry, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.entry.getName();
    }
    on = false;
    sToolBase::valueText(cases[0].entry, text, sizeof(text));
    EXPECT_STREQ(text, "OFF");
    EXPECT_EQ(sToolBase::valueText(cases[9].entry, text, sizeof(text)), 0xFFA0A0FFu)
        << "events in their colour";
}

TEST_F(Tool, anOpenMenuListsTheRootPageWithItsTitleCursorAndValues) {
    using P = ZeProperty;
    ZePropertyList& menu = mTool.getMenuList();
    s32 value = 42;
    bool flag = false;
    menu.add(P("Render", P::TypePageBegin, 0, &mTool));
    menu.add(P("mInside", P::TypeS32, 0, &mTool, &value));
    menu.add(P("", P::TypePageEnd, 0, &mTool));
    menu.add(P("Sound", P::TypeGroup, 0, &mTool));
    menu.add(P("mVolume", P::TypeS32, 0, &mTool, &value));
    menu.add(P("", P::TypeGroupEnd, 0, &mTool));
    menu.add(P("mValue", P::TypeS32, P::FlagReadOnly, &mTool, &value));
    menu.add(P("mFlag", P::TypeBool, 0, &mTool, &flag));
    mTool.setLayout(8, 10, 10);
    mTool.setOpen(true);
    mTool.drawMenu(nullptr);
    // Title at the margin (100, 50); rows from 20 pixels below, 10 apart; values 26 characters right.
    const std::map<s32, std::string> lines = mCanvas.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.at(50), "SysMenu");
    EXPECT_EQ(lines.at(70), ">Render");
    EXPECT_EQ(lines.at(80), "Sound");
    EXPECT_EQ(lines.at(90), "mValue42");
    EXPECT_EQ(lines.at(100), "mFlagOFF");
    // The cursor's highlight under the first row, 26 characters wide.
    const TestCanvas::Quad& highlight = mCanvas.mQuads.front();
    EXPECT_FALSE(highlight.font);
    EXPECT_EQ(highlight.colour, 0xC04040FFu);
    EXPECT_EQ(highlight.rect[1], 70.0f);
    EXPECT_EQ(highlight.rect[2], 26.0f * 8.0f);
    u32 pageColour = 0, readOnly = 0, valueX = 0;
    for (const TestCanvas::Quad& q : mCanvas.mQuads) {
        if (q.rect[1] == 70.0f && q.rect[0] == 100.0f && q.colour != 0xFF000000)
            pageColour = q.colour;
        if (q.rect[1] == 90.0f && q.rect[0] == 100.0f && q.colour != 0xFF000000)
            readOnly = q.colour;
        if (q.rect[1] == 90.0f && q.texels[0] == ('4' - 32) % 16 * 8 && q.colour != 0xFF000000)
            valueX = u32(q.rect[0]);
    }
    EXPECT_EQ(pageColour, 0xFF40FF40u);
    EXPECT_EQ(readOnly, 0xFF808080u);
    EXPECT_EQ(valueX, 100u + 26 * 8);

    // The cursor on the last row.
    sToolBase::Level& level = mTool.getLevel(0);
    level.mCursor = 3;
    mCanvas.mQuads.clear();
    mTool.drawMenu(nullptr);
    EXPECT_EQ(mCanvas.lines().at(100), ">mFlagOFF");
}

}  // namespace
