/*
 * Takes sMessage from the choice of language through the queries and the drawing to the message
 * windows. Tests compose message bytes with a cMessageWriter, attach them as a set and then call
 * the system. Drawing is checked either at the virtual drawGlyphOutlined, where GlyphMessage
 * collects the glyphs, or in the records that reach a sPrim batch. Window tests queue a message
 * and step the game's own system until the expected state, since delays, typing and holds all run
 * on steps. The attached sets are published through the static spSet, so a test works with one
 * current system at a time.
 */
#include "sMessage.h"
#include "FwOs.h"
#include "MessageTestSupport.h"
#include "TestPadDriver.h"
#include "VelderTestMain.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "rTexture.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sPrim.h"
#include "sUnit.h"
#include "sVelderPad.h"
#include "uIdPda00.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using W = sMessage::Window;

/// A message system of its own over its own unit manager.
struct MessageFixture {
    // The units come first, so they are built before the message system and, as members are
    // destroyed in reverse, outlive it.
    sUnit mUnits;
    sMessage mMessage;
};

}  // namespace

TEST(Message, theLanguageComesFromTheUsersLanguageUnlessSet) {
    // Only the primary language, the low ten bits of the id, decides: 0x412 and 0x12 both give
    // slot 7. Languages without a slot of their own, such as 0x1D, 0x16 and 0, get slot 1.
    struct Case {
        u16 mId;
        u32 mSlot;
    } const cases[] = {{0x1D, 1},   {0x16, 1},  {0x12, 7}, {0x412, 7},  {0x07, 3},
                       {0x0407, 3}, {0x0C, 4},  {0x0A, 5}, {0x10, 6},   {0x11, 2},
                       {0x15, 11},  {0x19, 12}, {0x09, 1}, {0x0409, 1}, {0x00, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(sMessage::languageOf(c.mId), c.mSlot) << std::hex << c.mId;

    MessageFixture fixture;
    sMessage& message = fixture.mMessage;
    EXPECT_EQ(sMessage::spInstance, &message);
    // The result depends on the machine that runs the test, so it is compared with the mapping of
    // that machine's own language.
    EXPECT_EQ(message.getLanguage(), sMessage::languageOf(fwOsUserLanguage()));
    EXPECT_EQ(message.mLanguage, s32(message.getLanguage())) << "the constructor keeps the slot";
    // A value stored in mLanguage takes precedence over the user's language.
    message.mLanguage = 7;
    EXPECT_EQ(message.getLanguage(), 7u);
    ZePropertyList list;
    message.registerProperties(list);
    ASSERT_NE(list.find("mLanguage"), nullptr);
    EXPECT_EQ(list.find("mLanguage")->getType(), ZeProperty::TypeU32);
}

TEST(Message, everySlotNamesItsFontAndSetsWithTheEnglishOnesForTheRest) {
    // Slots 0, 8, 9 and 10 have no files of their own and share those of slot 1.
    for (u32 slot : {0u, 1u, 8u, 9u, 10u}) {
        EXPECT_STREQ(sMessage::getFontPath(slot), "message\\font_tex\\font_eng_BM") << slot;
        EXPECT_STREQ(sMessage::getSetPath(slot, 0), "message\\mes_usa\\msg_eng_00") << slot;
        EXPECT_STREQ(sMessage::getSetPath(slot, 2), "message\\mes_usa\\msg_eng_02") << slot;
    }
    EXPECT_STREQ(sMessage::getFontPath(2), "message\\font_tex\\font_jpn_BM");
    EXPECT_STREQ(sMessage::getSetPath(2, 1), "message\\mes_jpn\\msg_jpn_01");
    // Slot 3 shows that font and sets are chosen separately: its texts are German, but its font is
    // the English one.
    EXPECT_STREQ(sMessage::getFontPath(3), "message\\font_tex\\font_eng_BM");
    EXPECT_STREQ(sMessage::getSetPath(3, 0), "message\\mes_ger\\msg_ger_00");
    EXPECT_STREQ(sMessage::getSetPath(4, 0), "message\\mes_fra\\msg_fra_00");
    EXPECT_STREQ(sMessage::getSetPath(5, 0), "message\\mes_spa\\msg_spa_00");
    EXPECT_STREQ(sMessage::getSetPath(6, 0), "message\\mes_ita\\msg_ita_00");
    EXPECT_STREQ(sMessage::getFontPath(7), "message\\font_tex\\font_kra_BM");
    EXPECT_STREQ(sMessage::getSetPath(7, 2), "message\\mes_kra\\msg_kra_02");
    EXPECT_STREQ(sMessage::getFontPath(11), "message\\font_tex\\font_pol_BM");
    EXPECT_STREQ(sMessage::getSetPath(11, 0), "message\\mes_pol\\msg_pol_00");
    EXPECT_STREQ(sMessage::getFontPath(12), "message\\font_tex\\font_rus_BM");
    EXPECT_STREQ(sMessage::getSetPath(12, 0), "message\\mes_rus\\msg_rus_00");
}

TEST(Message, withoutItsFilesEverySetStaysUnattachedAndAnswersNone) {
    MessageFixture fixture;
    sMessage& message = fixture.mMessage;
    // Loading reports success even though no set could be attached, so callers have to ask
    // isLoaded() for each set.
    EXPECT_TRUE(message.loadLanguage());
    for (u32 set = 0; set < sMessage::kSetNum; ++set) {
        EXPECT_FALSE(message.getSet(set).isLoaded()) << set;
        EXPECT_EQ(sMessage::spSet[set], nullptr);
        EXPECT_FALSE(message.hasMessage(set, 0));
        EXPECT_EQ(message.getMessageStart(set, 0), nullptr);
        // The argument order differs between the queries: the attribute takes the message number
        // first and the set second, while the length takes the set first.
        EXPECT_EQ(message.getMessageAttribute(0, set), 255);
        EXPECT_EQ(message.getMessageLength(set, 0, {0, 0, 1, 1}, 0), 0u);
        // An unloaded set answers 0, which differs from the -1 for a message that a loaded set
        // refuses.
        EXPECT_EQ(message.queueMessage(0, set, 0), 0);
    }
    EXPECT_EQ(message.getMessageAttribute(0, 3), 255);
    EXPECT_EQ(message.getFont(), nullptr);
    message.move();  // no window runs
}

TEST(Message, queriesAnswerFromTheAttachedSets) {
    MessageFixture fixture;
    sMessage& message = fixture.mMessage;
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    // Code 43 at the head of a message carries its attribute. The three messages cover the code
    // with its parameter, the code alone and no code, which read back as 9, 0 and 255.
    writer.control(43, {9});
    writer.glyph(1);
    writer.beginMessage();
    writer.control(43);  // the parameter is missing: the glyph follows
    writer.glyph(2);
    writer.beginMessage();
    writer.glyph(3);
    writer.glyph(4);
    const std::vector<u8> bytes = writer.bytes();
    // Set 3 is past the last set and is refused; the same bytes are then accepted for set 2.
    EXPECT_FALSE(message.attachMessageSet(3, messageResource(bytes), nullptr));
    ASSERT_TRUE(message.attachMessageSet(2, messageResource(bytes), nullptr));
    EXPECT_EQ(sMessage::spSet[2], &message.getSet(2));
    EXPECT_EQ(message.getMessageAttribute(0, 2), 9);
    EXPECT_EQ(message.getMessageAttribute(1, 2), 0);
    EXPECT_EQ(message.getMessageAttribute(2, 2), 255) << "no leading code 43";
    EXPECT_EQ(message.getMessageAttribute(0x8000, 2), 255);
    EXPECT_EQ(message.getMessageAttribute(3, 2), 255);
    EXPECT_EQ(message.getMessageAttribute(0, 1), 255);
    EXPECT_TRUE(message.hasMessage(2, 2));
    EXPECT_FALSE(message.hasMessage(2, 0));
    EXPECT_EQ(message.getMessageLength(2, 2, {0, 0, 1, 1}, 0), 2u);
    EXPECT_EQ(message.getMessageLength(2, 9, {0, 0, 1, 1}, 0), 0u);
    message.releaseLanguage();
    EXPECT_FALSE(message.getSet(2).isLoaded());
    // The static pointer has to be cleared together with the set, or readers of spSet would keep
    // using a released set.
    EXPECT_EQ(sMessage::spSet[2], nullptr);
}

TEST(Message, theWidthTableMeasuresTheCharacterGlyphsOfSetZero) {
    MessageFixture fixture;
    sMessage& message = fixture.mMessage;
    cMessageWriter writer = fontWriter();
    // Character messages go up to number 1606, the one for '/'. Each number needs its
    // beginMessage() even when it stays empty, because a message's number is just its position.
    for (s32 number = 0; number <= 1606; ++number) {
        writer.beginMessage();
        if (number == cMessageSet::charMessage('_'))
            writer.glyph(63, 54, true);  // half a cell wide at size 64
        else if (number == cMessageSet::charMessage('A'))
            writer.glyph(33, 118);
        else if (number == cMessageSet::charMessage('b'))
            writer.glyph(66, 118, true);
    }
    ASSERT_TRUE(message.attachMessageSet(0, messageResource(writer.bytes()), nullptr));
    // The table is built from the glyphs of set 0, so the set has to be attached before this call.
    message.buildCharWidths();
    EXPECT_FLOAT_EQ(message.getCharWidth('A'), 1.0f);
    EXPECT_FLOAT_EQ(message.getCharWidth('b'), 0.5f);
    // The half glyph 'b' at size 118 measures 0.5, and '_' with its smaller size measures half of
    // that. The space has no message and borrows the width of '_'.
    EXPECT_FLOAT_EQ(message.getCharWidth('_'), 0.25f);
    EXPECT_FLOAT_EQ(message.getCharWidth(' '), message.getCharWidth('_'));
    EXPECT_FLOAT_EQ(message.getCharWidth('7'), 0.0f) << "its message has no glyph";
    for (u32 byte = 128; byte < 256; ++byte)
        EXPECT_FLOAT_EQ(message.getCharWidth(u8(byte)), 0.5f) << byte;
    // A byte that the character table does not cover, such as 10 or one from 128 up, gets the
    // fixed width 0.5. A covered byte whose message is empty, such as '7' above, gets 0.
    EXPECT_FLOAT_EQ(message.getCharWidth(10), 0.5f);
    // Each character takes its width times the size plus a gap of 1: (1.0 x 2 + 1) + (0.5 x 2 + 1)
    // = 5.
    EXPECT_FLOAT_EQ(message.getTextWidth("Ab", 2.0f), 2.0f * (1.0f + 0.5f) + 2.0f);
    EXPECT_FLOAT_EQ(message.getTextWidth(nullptr, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(message.getTextWidth("", 2.0f), 0.0f);
}

TEST(Message, theCharacterTableMapsPrintableBytesToGlyphMessages) {
    // Digits and letters run without gaps: 'A' is 10, so 'Z' is 10 + 25 = 35 and 'a' follows with
    // 36. The space, control bytes and bytes past ASCII have no message and give -1.
    struct Case {
        u8 mByte;
        s32 mMessage;
    } const cases[] = {{'0', 0},    {'9', 9},    {'A', 10},   {'Z', 35},   {'a', 36},
                       {'z', 61},   {'-', 69},   {'!', 70},   {',', 95},   {'\\', 1598},
                       {'^', 1599}, {'[', 1601}, {'@', 1602}, {']', 1603}, {';', 1604},
                       {'/', 1606}, {' ', -1},   {127, -1},   {200, -1},   {10, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(cMessageSet::charMessage(c.mByte), c.mMessage) << int(c.mByte);
}

TEST(Message, numbersArePaddedUpToTheirFirstDigit) {
    // Field widths of 1 to 10 pad, -1 means no padding, and any other width gives an empty string.
    // The minus sign is lost with padding but kept with -1. Padding runs up to the first digit
    // that is not 0, so a space-filled 0 is all spaces. A number wider than its field is written
    // whole, and the smallest s32 keeps its full magnitude.
    struct Case {
        s32 mValue, mDigits;
        bool mZeroFill;
        const char* mpText;
    } const cases[] = {
        {42, 5, true, "00042"},
        {42, 5, false, "   42"},
        {-7, 3, true, "007"},
        {0, 3, false, "   "},
        {12345, 3, false, "12345"},
        {-1, -1, false, "-1"},
        {42, -1, true, "42"},
        {5, 11, false, ""},
        {5, 0, false, ""},
        {5, 256, false, ""},
        {5, -2, false, ""},
        {7, 10, true, "0000000007"},
        {s32(0x80000000), 2, false, "2147483648"},
    };
    for (const Case& c : cases) {
        // One more than kTextMax, for the terminating zero.
        char text[sMessage::kTextMax + 1];
        const u32 length = sMessage::formatNumber(c.mValue, c.mDigits, c.mZeroFill, text);
        EXPECT_STREQ(text, c.mpText) << c.mValue << " " << c.mDigits;
        EXPECT_EQ(length, std::strlen(c.mpText));
    }
}

TEST(Message, glyphQuadsHaveTheirOutlineSlantGradientAndDepthKey) {
    sMessage::Glyph glyph;
    glyph.mTexels = {8.0f, 16.0f, 7.0f, 7.0f};
    glyph.mScreen = {100.0f, 200.0f, 20.0f, 20.0f};
    glyph.mColour = 0xFF804020;
    glyph.mDepth = 16;
    sMessage::GlyphQuad quads[sMessage::kGlyphQuadMax];
    u32 depthKey = 99;

    // Seven quads: six outline copies first and the glyph itself last, so the glyph is quads[6].
    ASSERT_EQ(sMessage::buildGlyphQuads(glyph, 1280, 720, 128.0f, 64.0f, quads, depthKey), 7u);
    EXPECT_EQ(depthKey, 16u);
    // Four copies are shifted by one unit along the diagonals. The fifth is one unit larger on
    // every side (20 + 2 = 22), and the sixth is one unit smaller (18).
    const struct {
        f32 mX, mY, mW, mH;
    } outline[6] = {{99, 199, 20, 20}, {101, 199, 20, 20}, {101, 201, 20, 20},
                    {99, 201, 20, 20}, {99, 199, 22, 22},  {101, 201, 18, 18}};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(quads[i].mX[0], outline[i].mX) << i;
        EXPECT_FLOAT_EQ(quads[i].mY[0], outline[i].mY) << i;
        EXPECT_FLOAT_EQ(quads[i].mX[3], outline[i].mX + outline[i].mW) << i;
        EXPECT_FLOAT_EQ(quads[i].mY[3], outline[i].mY + outline[i].mH) << i;
        EXPECT_EQ(quads[i].mColour[0], 0xFF202020u) << i;
    }
    const sMessage::GlyphQuad& g = quads[6];
    // 0x80 + 0x40 = 0xC0, 0x40 + 0x20 = 0x60 and 0x20 + 0x10 = 0x30. The alpha is left as it is.
    EXPECT_EQ(g.mColour[0], 0xFFC06030u) << "top: each channel and its half";
    EXPECT_EQ(g.mColour[1], 0xFFC06030u);
    EXPECT_EQ(g.mColour[2], 0xFF402010u) << "bottom: each channel halved";
    EXPECT_EQ(g.mColour[3], 0xFF402010u);
    EXPECT_FLOAT_EQ(g.mU[0], 8.0f / 128.0f);
    // Texels are divided by the texture size. The right edge is 8 + 7 = 15 of 128, and the bottom
    // edge is 16 + 7 = 23 of 64.
    EXPECT_FLOAT_EQ(g.mU[1], 15.0f / 128.0f);
    EXPECT_FLOAT_EQ(g.mV[0], 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(g.mV[2], 23.0f / 64.0f);

    // Saturation, flat colour, italic, no outline and the 1920 x 1080 scale.
    glyph.mColour = 0xD0F0F0F0;
    glyph.mFlags = cMessageSet::FlagItalic;
    ASSERT_EQ(sMessage::buildGlyphQuads(glyph, 1920, 1080, 128.0f, 64.0f, quads, depthKey), 7u);
    EXPECT_EQ(quads[0].mColour[0] >> 24, 80u) << "outline alpha 5 × (0xD0 − 0xC0)";
    // 0xF0 + 0x78 would be 0x168, so each channel stops at 0xFF and does not wrap into the next
    // one.
    EXPECT_EQ(quads[6].mColour[0], 0xD0FFFFFFu);
    // The slant is 0.15 x 20 = 3 design units, added before the scale to the 1920 wide screen
    // (1920 / 1280 = 1.5).
    EXPECT_FLOAT_EQ(quads[6].mX[0], (100.0f + 3.0f) * 1.5f) << "top corners right by 0.15 h";
    EXPECT_FLOAT_EQ(quads[6].mX[2], (100.0f - 3.0f) * 1.5f) << "bottom corners left";
    EXPECT_FLOAT_EQ(quads[6].mY[2], 220.0f * 1.5f);
    glyph.mFlags = cMessageSet::FlagFlat | cMessageSet::FlagNoOutline;
    ASSERT_EQ(sMessage::buildGlyphQuads(glyph, 1280, 720, 128.0f, 64.0f, quads, depthKey), 1u);
    EXPECT_EQ(quads[0].mColour[0], 0xD0F0F0F0u);
    EXPECT_EQ(quads[0].mColour[3], 0xD0F0F0F0u);

    // Depth -1 still draws, with key 0, while -2 draws nothing. Depths above 4095 are held at
    // 4095, the largest value that fits the key's twelve bits.
    const struct {
        s32 mDepth;
        u32 mQuads, mKey;
    } depths[] = {{-1, 1, 0}, {0, 1, 0}, {4094, 1, 4094}, {5000, 1, 4095}, {-2, 0, 0}};
    for (const auto& d : depths) {
        glyph.mDepth = d.mDepth;
        depthKey = 0;
        EXPECT_EQ(sMessage::buildGlyphQuads(glyph, 1280, 720, 128.0f, 64.0f, quads, depthKey), d.mQuads)
            << d.mDepth;
        EXPECT_EQ(depthKey, d.mKey) << d.mDepth;
    }
    // From 0xF0 up the alpha is kept. Below that it is 5 x (alpha - 0xC0), so 0xEF gives 5 x 47 =
    // 235, and from 0xC0 down it is 0.
    for (const auto& [alpha, expected] :
         {std::pair<u32, u32>{0xFF, 0xFF}, {0xF0, 0xF0}, {0xEF, 235}, {0xC0, 0}, {0xB0, 0}, {0x00, 0}})
        EXPECT_EQ(sMessage::outlineAlpha(alpha), expected) << alpha;
}

TEST(Message, designSpritesMapThroughTheTransformAndScaleToTheViewport) {
    const sMessage::Box rect = {640.0f, 360.0f, 64.0f, 32.0f};
    f32 x[4], y[4];
    sMessage::designCorners(rect, nullptr, x, y);
    // The corners run top left, top right, bottom left, bottom right: 640 + 64 = 704 is corner 1
    // and 360 + 32 = 392 is corner 2.
    EXPECT_FLOAT_EQ(x[1], 704.0f);
    EXPECT_FLOAT_EQ(y[2], 392.0f);
    // A quadrilateral of the left half of the screen: x halves.
    const cMessageSet::Transform half = {{0.0f, 640.0f, 0.0f, 640.0f}, {0.0f, 0.0f, 720.0f, 720.0f}};
    sMessage::designCorners(rect, &half, x, y);
    EXPECT_FLOAT_EQ(x[0], 320.0f);
    // The right edge at 704 is 0.55 of the 1280 wide design screen, and 0.55 of the 640 wide
    // quadrilateral is 352.
    EXPECT_FLOAT_EQ(x[3], 352.0f);
    EXPECT_FLOAT_EQ(y[3], 392.0f);
    const sMessage::Box wide = sMessage::scaleDesignRect(rect, 1920, 1080);
    EXPECT_FLOAT_EQ(wide.x, 960.0f);
    EXPECT_FLOAT_EQ(wide.h, 48.0f);
    const sMessage::Box old = sMessage::scaleDesignRect(rect, 640, 480);
    EXPECT_FLOAT_EQ(old.w, 32.0f);
    // 32 x 480 / 720 x 0.75 = 16, so the sprite ends up half as high as designed, just as its
    // width is halved.
    EXPECT_FLOAT_EQ(old.h, 32.0f * 480.0f / 720.0f * 0.75f) << "4:3 heights × 0.75";
}

namespace {

/// A message system that keeps the glyphs its immediate operations draw.
class GlyphMessage : public sMessage {
public:
    // Stores the glyph instead of drawing it, which is why the drawing tests can pass a null
    // cTrans.
    void drawGlyphOutlined(cTrans*, const Glyph& glyph) override { mGlyphs.push_back(glyph); }
    std::vector<Glyph> mGlyphs;
};

struct DrawFixture {
    DrawFixture() {
        // Set 0: the character messages, "A" a full glyph, "1" a code-18 glyph, the rest half glyphs.
        cMessageWriter characters = fontWriter();
        // Numbers without a character stay empty messages, so that every later message keeps its
        // number.
        for (s32 number = 0; number <= 1606; ++number) {
            characters.beginMessage();
            if (number == cMessageSet::charMessage('A')) {
                characters.glyph(33);
            } else if (number == cMessageSet::charMessage('1')) {
                characters.control(18, {10, 20});
                characters.glyph(17, 118, true);
            } else if (number == 100) {
                // Forty half glyphs, more than the 33 that one call draws when it scrolls.
                for (u16 cell = 1; cell <= 40; ++cell)
                    characters.glyph(cell, 118, true);
            } else if (number == 101) {
                characters.glyph(1, 118, true);
                characters.control(26, {3});
                characters.glyph(cMessageSet::kNoGlyph);
                characters.glyph(2, 118, true);
            } else {
                // Searches the character table backwards for the byte that belongs to this message
                // number, or -1 if there is none.
                const s32 byte = [&] {
                    for (s32 b = 0; b < 256; ++b)
                        if (cMessageSet::charMessage(u8(b)) == number)
                            return b;
                    return -1;
                }();
                // The font's cells start at the space, so a character's cell is its code less 32:
                // 'A' is 65 - 32 = 33 and '1' is 49 - 32 = 17.
                if (byte >= 0)
                    characters.glyph(u16(byte - 32), 118, true);
            }
        }
        // The set has to be attached before the widths are built, because they are measured from
        // its glyphs.
        mMessage.attachMessageSet(0, messageResource(characters.bytes()), nullptr);
        mMessage.buildCharWidths();
    }
    /// The glyphs' x positions, rounded.
    std::vector<s32> xs() const {
        std::vector<s32> out;
        for (const sMessage::Glyph& glyph : mMessage.mGlyphs)
            out.push_back(s32(glyph.mScreen.x + 0.5f));
        return out;
    }

    sUnit mUnits;
    GlyphMessage mMessage;
};

}  // namespace

TEST(MessageDrawing, messagesDrawTheirGlyphsWithTheStyleAndAlignment) {
    DrawFixture fixture;
    GlyphMessage& m = fixture.mMessage;
    const cMessageSet::Transform half = {{0.0f, 640.0f, 0.0f, 640.0f}, {0.0f, 0.0f, 720.0f, 720.0f}};
    sMessage::TextStyle style;
    style.mColour = 0x80112233;
    style.mDepth = 40;
    style.mFlags = 0x200 | cMessageSet::FlagItalic;
    style.mPrimFlags = 0x3;
    style.mPrimOption = 7;
    style.mpTransform = &half;
    // Message 101: a glyph, an icon (a cell that draws nothing without its sprite layout), a glyph without
    // a cell and a glyph.
    EXPECT_EQ(m.drawMessage(nullptr, 0, 101, {100.0f, 50.0f, 20.0f, 20.0f}, style), 3);
    ASSERT_EQ(m.mGlyphs.size(), 2u);
    const sMessage::Glyph& g = m.mGlyphs[0];
    EXPECT_EQ(g.mColour, 0x80112233u);
    EXPECT_EQ(g.mDepth, 40);
    EXPECT_EQ(g.mPrimFlags, 0x403u) << "caller flag 0x200 adds 0x400";
    EXPECT_EQ(g.mPrimOption, 7u);
    EXPECT_EQ(g.mFlags & cMessageSet::FlagItalic, u32(cMessageSet::FlagItalic));
    EXPECT_FLOAT_EQ(g.mTransform.mX[1], 640.0f);
    EXPECT_FLOAT_EQ(g.mTexels.x, 8.0f);
    EXPECT_FLOAT_EQ(g.mScreen.w, 10.0f) << "a half glyph of size 118 is half a cell";
    // Glyph 10.5 on, the icon's cell 20.5, the empty glyph the previous advance 10.5.
    EXPECT_EQ(fixture.xs(), (std::vector<s32>{100, 142}));

    m.mGlyphs.clear();
    style = {};
    style.mFlags = cMessageSet::FlagCentre;
    EXPECT_EQ(m.drawMessage(nullptr, 0, 100, {640.0f, 0.0f, 20.0f, 20.0f}, style), 40);
    // The last glyph counts with its own 10 and without the gap: 39 x 10.5 + 10 = 419.5, so the
    // text starts at 640 - 209.75 = 430.25.
    const f32 width = 39 * 10.5f + 10.0f;
    EXPECT_FLOAT_EQ(m.mGlyphs[0].mScreen.x, 640.0f - width / 2) << "centred by half the width";
    m.mGlyphs.clear();
    style.mFlags = cMessageSet::FlagScroll;
    EXPECT_EQ(m.drawMessage(nullptr, 0, 100, {0.0f, 0.0f, 20.0f, 20.0f}, style, 36.0f), 33) << "33 at most";
    EXPECT_FLOAT_EQ(m.mGlyphs[0].mTexels.x, 16.0f) << "one glyph skipped";

    // Nothing for a set that is not loaded, a number past the set or a message of only its end code.
    m.mGlyphs.clear();
    EXPECT_EQ(m.drawMessage(nullptr, 1, 0, {0, 0, 20, 20}, style), 0);
    // 1600 + 7 = 1607 is one past the last message of the set.
    EXPECT_EQ(m.drawMessageOffset(nullptr, 1600, 7, {0, 0, 20, 20}, style), 0);
    EXPECT_EQ(m.drawMessageNo(nullptr, 80, {0, 0, 20, 20}, style), 0);
    EXPECT_EQ(m.drawMessageSet2(nullptr, 0, 0, {0, 0, 20, 20}, style), 0);
    EXPECT_TRUE(m.mGlyphs.empty());
}

TEST(MessageDrawing, stringsAndNumbersAdvanceByTheWidthTable) {
    DrawFixture fixture;
    GlyphMessage& m = fixture.mMessage;
    const f32 half = m.getCharWidth('a');
    ASSERT_FLOAT_EQ(half, 0.5f) << "half a cell";
    const f32 full = m.getCharWidth('A');
    EXPECT_FLOAT_EQ(full, 1.0f);
    sMessage::TextStyle style;
    // "aA a": the space draws nothing and is as wide as the underscore.
    const f32 drawn = m.drawText(nullptr, "aA a", {100.0f, 50.0f, 20.0f, 20.0f}, style);
    // Three half cells of 0.5 x 20 + 1 = 11 and one full cell of 21 make 54. The glyphs stand at
    // 100, 111 and 143, since the space takes 132 without drawing.
    EXPECT_FLOAT_EQ(drawn, 3 * (half * 20 + 1) + full * 20 + 1);
    EXPECT_EQ(fixture.xs(), (std::vector<s32>{100, 111, 143}));
    EXPECT_FLOAT_EQ(m.mGlyphs[1].mTexels.w, 15.0f) << "the full glyph's cell";
    m.mGlyphs.clear();
    style.mFlags = cMessageSet::FlagRight;
    m.drawText(nullptr, "a", {100.0f, 50.0f, 20.0f, 20.0f}, style);
    // Right alignment puts the end of the text at the given x: 100 - 11 = 89. The gap after the
    // last character is included.
    EXPECT_FLOAT_EQ(m.mGlyphs[0].mScreen.x, 100.0f - (half * 20 + 1));
    m.mGlyphs.clear();
    // A code-18 glyph is scaled by its parameters and moved down by a tenth of the box.
    style.mFlags = 0;
    m.drawText(nullptr, "1", {0.0f, 50.0f, 20.0f, 20.0f}, style);
    ASSERT_EQ(m.mGlyphs.size(), 1u);
    // The drop is a tenth of the box: 50 + 20 / 10 = 52. The parameters 10 and 20 halve the half
    // glyph's width of 10 to 5 and leave the height at 20.
    EXPECT_FLOAT_EQ(m.mGlyphs[0].mScreen.y, 52.0f);
    EXPECT_FLOAT_EQ(m.mGlyphs[0].mScreen.w, 5.0f);
    EXPECT_FLOAT_EQ(m.mGlyphs[0].mScreen.h, 20.0f);
    EXPECT_FLOAT_EQ(m.drawText(nullptr, nullptr, {0, 0, 20, 20}, style), 0.0f);

    // Numbers: the pad characters advance without a glyph.
    struct Case {
        s32 mValue, mDigits;
        bool mZeroFill;
        u32 mGlyphs, mCharacters;
    } const cases[] = {{42, 5, true, 5, 5}, {42, 5, false, 2, 5}, {0, 3, false, 0, 3}, {7, 11, false, 0, 0}};
    // A space-filled 42 in five digits draws two glyphs but is five characters wide, 5 x 11 = 55,
    // so columns of numbers stay aligned.
    for (const Case& c : cases) {
        m.mGlyphs.clear();
        const f32 width = m.drawNumber(nullptr, c.mValue, {0, 0, 20, 20}, c.mDigits, style, c.mZeroFill);
        EXPECT_EQ(m.mGlyphs.size(), c.mGlyphs) << c.mValue << " " << c.mDigits;
        EXPECT_FLOAT_EQ(width, c.mCharacters * (half * 20 + 1)) << c.mValue << " " << c.mDigits;
    }
}

namespace {

constexpr u32 kBlendFlags = 4u << 24 | 5u << 28;  // source alpha over inverse source alpha

/// The message system drawing into the primitive batches of a recording context over plain memory, on a
/// screen of the camera system; message 0 of set 0 is one full glyph of size 118 on cell 17.
struct BatchFixture {
    explicit BatchFixture(s32 width = 1280, s32 height = 720) {
        mCamera.setScreenRect({0, 0, width, height});
        // The new screen rectangle is followed by a move() of the camera system before anything is
        // drawn, as in the window tests.
        mCamera.move();
        mMemory.assign(0x20000, 0);
        // The context records into plain memory, and draw() finds each record there as the frame
        // base plus the item's offset.
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        mTrans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, width, height});
        cMessageWriter writer = fontWriter();
        writer.beginMessage();
        writer.glyph(17, 118);
        mMessage.attachMessageSet(0, messageResource(writer.bytes()), &mFont);
    }
    // Holds a pointer into the fixture's memory and not a copy, so a Quad must not outlive its
    // fixture.
    struct Quad {
        u32 mKey;
        const sPrim::Record* mpRecord;
        const sPrim::Vertex& at(u32 corner) const { return mpRecord->getVertices()[corner]; }
    };
    /// The message drawn at (100, 200) with cell 20 x 20: the records of the batch.
    std::vector<Quad> draw(const sMessage::TextStyle& style) {
        // Empties the batches first, so that the result holds only the records of this one call.
        // The cases that draw nothing rely on it.
        mPrim.resetFrame();
        mMessage.drawMessage(&mTrans, 0, 0, {100.0f, 200.0f, 20.0f, 20.0f}, style);
        const sPrim::Batch& batch = mPrim.getBatch(mTrans.getIndex());
        std::vector<Quad> out;
        for (u32 i = 0; i < batch.getCount(); ++i) {
            const sPrim::Item& item = batch.getItems()[i];
            out.push_back(
                {item.mKey, reinterpret_cast<const sPrim::Record*>(mTrans.getFrameBase() + item.mOffset)});
        }
        return out;
    }

    // The systems are declared before mMessage, so they exist when it is built and are destroyed
    // after it.
    sUnit mUnits;
    sCamera mCamera;
    sPrim mPrim{1024};
    std::vector<u8> mMemory;
    cTrans mTrans;
    rTexture mFont;
    sMessage mMessage;
};

}  // namespace

TEST(MessageDrawing, glyphQuadsReachTheScreenBatchWithTheirOutlineGradientAndKey) {
    BatchFixture fixture;
    sMessage::TextStyle style;
    style.mColour = 0xFF804020;
    style.mPrimFlags = kBlendFlags;
    style.mPrimOption = 7;
    std::vector<BatchFixture::Quad> quads = fixture.draw(style);
    ASSERT_EQ(quads.size(), 7u) << "six outline copies and the glyph";
    const struct {
        f32 x0, y0, x1, y1;
    } places[7] = {{99, 199, 119, 219}, {101, 199, 121, 219}, {101, 201, 121, 221}, {99, 201, 119, 221},
                   {99, 199, 121, 221}, {101, 201, 119, 219}, {100, 200, 120, 220}};
    for (u32 i = 0; i < 7; ++i) {
        const BatchFixture::Quad& q = quads[i];
        // The sort key holds the batch number in bits 20-23 and the depth in the twelve bits 8-19.
        EXPECT_EQ(q.mKey >> 20 & 0xF, 10u) << "the screen batch";
        EXPECT_EQ(q.mKey >> 8 & 0xFFF, 16u) << "the depth value's key";
        EXPECT_EQ(q.mpRecord->mFlags, kBlendFlags | sPrim::TypeScreenSprite);
        EXPECT_EQ(fixture.mPrim.getTextureSet(q.mpRecord->mTextureSet).mpBase, &fixture.mFont);
        EXPECT_FLOAT_EQ(q.at(0).x, places[i].x0) << i;
        EXPECT_FLOAT_EQ(q.at(0).y, places[i].y0) << i;
        EXPECT_FLOAT_EQ(q.at(3).x, places[i].x1) << i;
        EXPECT_FLOAT_EQ(q.at(3).y, places[i].y1) << i;
        // Texels of cell 17: (8, 8), a full cell 16 wide less one, 7 high.
        EXPECT_EQ(q.at(0).mUV[0], 8);
        EXPECT_EQ(q.at(0).mUV[1], 8);
        EXPECT_EQ(q.at(3).mUV[0], 23);
        EXPECT_EQ(q.at(3).mUV[1], 15);
        if (i < 6) {
            EXPECT_EQ(q.at(0).mColour, 0xFF202020u) << i;
        }
    }
    // The vertex colour word holds red in its low byte.
    EXPECT_EQ(quads[6].at(0).mColour, 0xFF3060C0u) << "top: each channel and its half";
    EXPECT_EQ(quads[6].at(1).mColour, 0xFF3060C0u);
    EXPECT_EQ(quads[6].at(2).mColour, 0xFF102040u) << "bottom: each channel halved";
    EXPECT_EQ(quads[6].at(3).mColour, 0xFF102040u);

    const struct {
        s32 mDepth;
        u32 mQuads, mKey;
    } depths[] = {{-1, 7, 0}, {5000, 7, 4095}, {-2, 0, 0}};
    for (const auto& d : depths) {
        style.mDepth = d.mDepth;
        quads = fixture.draw(style);
        ASSERT_EQ(quads.size(), d.mQuads) << d.mDepth;
        for (const BatchFixture::Quad& q : quads)
            EXPECT_EQ(q.mKey >> 8 & 0xFFF, d.mKey) << d.mDepth;
    }

    // Additive caller flag, saturation, the outline's alpha and the italic slant on a 1920 x 1080 screen.
    // (A system of a second screen replaces the first as the current one.)
    BatchFixture wide(1920, 1080);
    style.mDepth = 16;
    style.mColour = 0xD0F0F0F0;
    style.mFlags = 0x200 | cMessageSet::FlagItalic;
    quads = wide.draw(style);
    ASSERT_EQ(quads.size(), 7u);
    // The caller's flag 0x200 is not passed on as it is; it shows up as 0x400 in the record, on
    // top of the style's own blend flags.
    EXPECT_EQ(quads[0].mpRecord->mFlags, kBlendFlags | 0x400u | sPrim::TypeScreenSprite);
    EXPECT_EQ(quads[0].at(0).mColour >> 24, 80u) << "outline alpha 5 x (0xD0 - 0xC0)";
    EXPECT_EQ(quads[6].at(0).mColour, 0xD0FFFFFFu);
    EXPECT_FLOAT_EQ(quads[6].at(0).x, (100.0f + 3.0f) * 1.5f) << "top corners right by 0.15 h";
    EXPECT_FLOAT_EQ(quads[6].at(2).x, (100.0f - 3.0f) * 1.5f) << "bottom corners left";
    EXPECT_FLOAT_EQ(quads[6].at(2).y, 220.0f * 1.5f);
}

TEST(MessageDrawing, aStyleWithoutItsOwnFlagWordBlendsTheGlyphsByTheirAlpha) {
    // A flag word of 0 would blend zero over zero: every cell an opaque black box.
    BatchFixture fixture;
    // A default style has to give the same blend flags that the test above sets by hand.
    const std::vector<BatchFixture::Quad> quads = fixture.draw(sMessage::TextStyle());
    ASSERT_EQ(quads.size(), 7u);
    for (const BatchFixture::Quad& q : quads)
        EXPECT_EQ(q.mpRecord->mFlags, kBlendFlags | sPrim::TypeScreenSprite);
}

TEST(MessageDrawing, longStringsScrollThroughTheCharactersThatFit) {
    DrawFixture fixture;
    GlyphMessage& m = fixture.mMessage;
    const f32 step = m.getCharWidth('a') * 20 + 1;
    const char* text = "abcdefghij";  // ten characters, the first four fit
    // Each character is 0.5 x 20 + 1 = 11 wide, so the room is 45: four characters fit and a fifth
    // would need 55.
    const f32 fits = 4 * step + 1;
    // A cycle of 20: 120 frames, the start moving one character every 6 frames after the first 30.
    const struct {
        // The first character is (time - 30) / 6, cut to a whole number. Time 72 gives 7, which
        // leaves only h, i and j. Time 96 would give 11, past the ten characters, so the text is
        // back at its start until the cycle ends. Time 156 is 36 in the second cycle.
        f32 mTime;
        s32 mFirst;  // the first character drawn
        u32 mCount;
    } cases[] = {{0, 0, 4},  {35, 0, 4}, {36, 1, 4},  {60, 5, 4},
                 {72, 7, 3}, {96, 0, 4}, {120, 0, 4}, {156, 1, 4}};
    for (const auto& c : cases) {
        m.mGlyphs.clear();
        const f32 width = m.drawTextScroll(nullptr, text, {0, 0, 20, 20}, fits, 20, c.mTime, {});
        EXPECT_FLOAT_EQ(width, f32(c.mCount) * step) << c.mTime;
        ASSERT_EQ(m.mGlyphs.size(), c.mCount) << c.mTime;
        // Cells are 8 texels apart and 16 of them fill a row of 128, hence the remainder: 'a' is
        // cell 65, and 520 % 128 = 8.
        EXPECT_FLOAT_EQ(m.mGlyphs[0].mTexels.x, f32(8 * ('a' - 32 + c.mFirst) % 128)) << c.mTime;
    }
    m.mGlyphs.clear();
    // A string that fits ignores both the cycle and the time.
    EXPECT_FLOAT_EQ(m.drawTextScroll(nullptr, "ab", {0, 0, 20, 20}, fits, 10, 50.0f, {}), 2 * step);
    EXPECT_EQ(m.mGlyphs.size(), 2u) << "a string that fits is drawn whole";
}

namespace {

/// The game's message system in a main object on a 1280 x 720 screen, fixed steps, with set 0 of the
/// given file.
struct WindowFixture {
    explicit WindowFixture(const cMessageWriter& writer) {
        mMain.mIsUseTurbo = true;
        sCamera::spInstance->setScreenRect({0, 0, 1280, 720});
        sCamera::spInstance->move();
        // The main object owns this system; the fixture only borrows it, and mMain has to be built
        // first.
        mpMessage = sMessage::spInstance;
        mpMessage->attachMessageSet(0, messageResource(writer.bytes()), nullptr);
    }
    /// One step of the windows, with the frame's empty glyph lists first.
    void step() {
        // The lists are emptied before move() fills them again. Otherwise the glyph counts would
        // include those of earlier steps.
        mpMessage->clearGlyphLists();
        mpMessage->move();
    }
    W& window() { return mpMessage->getWindow(0); }

    VelderTestMain mMain;
    sMessage* mpMessage = nullptr;
};

cMessageWriter glyphs(u32 count, u32 messages = 1) {
    cMessageWriter writer = fontWriter();
    for (u32 m = 0; m < messages; ++m) {
        writer.beginMessage();
        for (u16 i = 0; i < count; ++i)
            writer.glyph(u16(1 + i), 118, true);
    }
    return writer;
}

}  // namespace

TEST(MessageWindow, queueRefusalsAndLimits) {
    cMessageWriter writer = glyphs(2, 3);
    writer.beginMessage();  // message 3: only the end code
    WindowFixture fixture(writer);
    sMessage& m = *fixture.mpMessage;
    // The result tells three things apart: 0 for a set that cannot be used, -1 for a refused
    // message, and otherwise the number of messages now waiting.
    EXPECT_EQ(m.queueMessage(0, 3, 0), 0);
    EXPECT_EQ(m.queueMessage(0, 1, 0), 0) << "set 1 is not loaded";
    EXPECT_EQ(m.queueMessage(4, 0, 0), -1);
    EXPECT_EQ(m.queueMessage(-1, 0, 0), -1);
    EXPECT_EQ(m.queueMessage(3, 0, 0), -1) << "an empty message";
    EXPECT_EQ(m.queueMessage(1, 0, 0), 1);
    EXPECT_EQ(m.queueMessage(1, 0, 0), -1) << "the same number again";
    EXPECT_EQ(m.queueMessage(1, 0, sMessage::QueueRepeat), 2);
    EXPECT_EQ(m.queueMessage(2, 0, sMessage::QueueAlone), -1) << "something is queued";
    // Numbers 0 and 1 alternate, since queueing the same number twice in a row is refused without
    // QueueRepeat. The loop fills the queue from two to fifteen.
    for (s32 i = 3; i <= 15; ++i)
        EXPECT_EQ(m.queueMessage((i + 1) % 2, 0, 0), i);
    EXPECT_EQ(m.queueMessage(2, 0, 0), -1) << "fifteen are waiting";
    // The reset empties the queue, so the QueueAlone request that was refused above is now
    // accepted.
    m.resetWindow(0xFF);
    EXPECT_EQ(fixture.window().mWaiting, 0);
    EXPECT_EQ(m.queueMessage(2, 0, sMessage::QueueAlone), 1);
}

TEST(MessageWindow, typingRevealsOneInstructionPerStepAfterTheStartDelay) {
    WindowFixture fixture(glyphs(30));
    sMessage& m = *fixture.mpMessage;
    W& w = fixture.window();
    w.mTypeInterval = 2;
    m.resetWindow(0);
    ASSERT_EQ(m.queueMessage(0, 0, 0), 1);
    for (u32 frame = 1; frame <= 15; ++frame) {
        fixture.step();
        EXPECT_EQ(w.mGlyphNum, 0u) << "nothing is drawn in frame " << frame;
        EXPECT_EQ(w.mStateNo, sMessage::StateTyping);
        // The limit starts at the page's first instruction and moves on by one a step: 0 in frame
        // 1, 14 in frame 15. Typing runs during the start delay, but nothing is shown.
        EXPECT_EQ(w.mpTypeLimit - w.mpPageStart, s64(frame - 1)) << frame;
    }
    EXPECT_EQ(m.mStartedNumber, 0);
    fixture.step();
    // In step 16 the delay is over, and the 15 instructions typed so far appear together as 15
    // glyphs.
    EXPECT_EQ(w.mpTypeLimit - w.mpPageStart, 15);
    EXPECT_EQ(w.mGlyphNum, 15u) << "the glyphs up to the typing limit";
    EXPECT_EQ(m.mIsWindowShown, 1);
    // In 1280 x 720 units at the window's text origin.
    EXPECT_FLOAT_EQ(w.mpGlyph[0].mScreen.x, 474.0f);
    EXPECT_FLOAT_EQ(w.mpGlyph[0].mScreen.y, 590.0f);
    EXPECT_EQ(w.mpGlyph[0].mColour, 0xFFC0C0C0u);
    EXPECT_EQ(w.mpGlyph[0].mDepth, 16);
    EXPECT_EQ(w.mpGlyph[0].mPrimFlags, kBlendFlags) << "the window's glyphs blend by their alpha";
}

TEST(MessageWindow, theShownWindowReportsTheSpeakerOfItsMessage) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(43, {5});
    for (u16 i = 0; i < 30; ++i)
        writer.glyph(u16(1 + i), 118, true);
    writer.beginMessage();  // no speaker
    writer.glyph(2, 118, true);
    WindowFixture fixture(writer);
    sMessage& m = *fixture.mpMessage;
    m.resetWindow(0xFF);
    // A step with an empty queue, to see what is reported when no window is shown.
    fixture.step();
    EXPECT_EQ(m.mIsWindowShown, 0);
    EXPECT_EQ(m.mWindowByte, 255) << "no window shown";
    ASSERT_EQ(m.queueMessage(0, 0, 0), 1);
    // The speaker is reported from the first step, while the start delay still keeps the glyphs
    // back.
    for (u32 frame = 1; frame <= 20; ++frame) {
        fixture.step();
        ASSERT_EQ(m.mIsWindowShown, 1) << frame;
        EXPECT_EQ(m.mWindowByte, 5) << "the speaker of the message's leading code, frame " << frame;
    }
    // Without the reset, message 1 would wait behind message 0 and the next step would still
    // report speaker 5.
    m.resetWindow(0xFF);
    ASSERT_EQ(m.queueMessage(1, 0, 0), 1);
    fixture.step();
    ASSERT_EQ(m.mIsWindowShown, 1);
    EXPECT_EQ(m.mWindowByte, 255) << "a message without a speaker";
}

TEST(MessageWindow, aPageWithoutHoldCodeHoldsByItsSizeThenTheMessageFinishes) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(23, {0});
    writer.control(24, {0});
    for (u16 i = 0; i < 15; ++i)
        writer.glyph(u16(1 + i), 118);
    writer.control(3);
    for (u16 i = 0; i < 15; ++i)
        writer.glyph(u16(1 + i), 118);
    WindowFixture fixture(writer);
    sMessage& m = *fixture.mpMessage;
    W& w = fixture.window();
    ASSERT_EQ(m.queueMessage(0, 0, 0), 1);
    fixture.step();
    EXPECT_EQ(w.mHoldFrames, 300) << "(40 / 20) × 300 × 0.5";
    EXPECT_EQ(w.mStateNo, sMessage::StateShown) << "no typing: the whole page at once";
    u32 held = 0;
    // The bound of 1000 ends the loop if the state never comes, so a fault shows as a failed check
    // and not as a hang.
    while (w.mStateNo != sMessage::StateNextPage && held < 1000) {
        fixture.step();
        ++held;
    }
    // The hold counts down by two steps of 1.0 per update: 300 in 150 updates and the one that sees 0.
    EXPECT_EQ(held, 151u);
    EXPECT_EQ(w.mStateNo, sMessage::StateNextPage);
    // Cleared here, so that the finished event below can only come from the next step.
    m.mEvent = 0;
    fixture.step();
    EXPECT_EQ(w.mStateNo, sMessage::StateIdle);
    EXPECT_EQ(m.mEvent, sMessage::kEventFinished);
    EXPECT_EQ(w.mWaiting, 0);
}

TEST(MessageWindow, choicesWrapAndConfirmTheChosenValue) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(10, {1});
    for (u16 value : {5, 6, 7}) {
        // Codes 12 and 13 open a choice with its value and code 14 closes it. Code 13 also marks
        // the default, here the value 6 at index 1.
        writer.control(value == 6 ? 13 : 12, {value});
        writer.glyph(value, 118);
        writer.control(14);
    }
    WindowFixture fixture(writer);
    TestPadDriver driver;
    sVelderPad pad(driver);
    sMessage& m = *fixture.mpMessage;
    W& w = fixture.window();
    ASSERT_EQ(m.queueMessage(0, 0, 0), 1);
    fixture.step();
    EXPECT_EQ(w.mChoiceNum, 3);
    EXPECT_EQ(w.mChoice, 1) << "code 13 names the default";
    EXPECT_EQ(w.mChosen, -1);
    fixture.step();
    fixture.step();
    ASSERT_EQ(w.mStateNo, sMessage::StateChoiceWait);
    // The pad has to move before the windows step, so that they see the new buttons. The second
    // half releases the button, so the next call counts as a fresh press even with the same
    // button.
    const auto press = [&](u16 buttons) {
        driver.mState.mButtons = buttons;
        pad.move();
        fixture.step();
        driver.mState.mButtons = 0;
        pad.move();
        fixture.step();
    };
    press(0x0002);  // down: next
    EXPECT_EQ(w.mChoice, 2);
    press(0x0002);
    EXPECT_EQ(w.mChoice, 0) << "after the last comes the first";
    press(0x0001);  // up: previous
    EXPECT_EQ(w.mChoice, 2) << "before the first comes the last";
    press(0x1000);  // A: confirm
    // mChoice is an index but mChosen is the value from the text: index 2 carries the value 7.
    // Until the choice is confirmed, mChosen is -1.
    EXPECT_EQ(w.mChosen, 7);
}

TEST(MessageWindow, eventsFromTheTextWaitUntilTheFinishedBitIsRead) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(9, {1});
    writer.glyph(1);
    writer.beginMessage();
    writer.control(44, {0x23});
    writer.control(9, {200});
    writer.glyph(2);
    WindowFixture fixture(writer);
    sMessage& m = *fixture.mpMessage;
    ASSERT_EQ(m.queueMessage(0, 0, 0), 1);
    ASSERT_EQ(m.queueMessage(1, 0, 0), 2);
    // Steps until the first message reports its end, for at most 40 steps.
    for (u32 i = 0; i < 40 && !(m.mEvent & sMessage::kEventFinished); ++i)
        fixture.step();
    ASSERT_EQ(m.mEvent, sMessage::kEventFinished);
    // Twenty steps are ample for the second message to reach its code 44, yet the unread finished
    // bit must not be overwritten.
    for (u32 i = 0; i < 20; ++i)
        fixture.step();
    EXPECT_EQ(m.mEvent, sMessage::kEventFinished) << "the text event waits";
    m.mEvent = 0;
    fixture.step();
    // The event word combines 0x9000 with the code's parameter 0x23. It arrives one step after the
    // reader has cleared mEvent.
    EXPECT_EQ(u16(m.mEvent), 0x9023);
}

TEST(MessageWindow, theMainObjectsFlagsFreezeTheWindowsAndStopTheGlyphLists) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(9, {500});
    for (u16 i = 1; i <= 4; ++i)
        writer.glyph(i, 118, true);
    WindowFixture fixture(writer);
    sMessage& m = *fixture.mpMessage;
    W& w = fixture.window();
    ASSERT_EQ(m.queueMessage(0, 0, 0), 1);
    fixture.mMain.mSystemFlag |= 0x80000;
    // A value that no message here would report, so it shows whether the frozen step writes the
    // byte at all.
    m.mWindowByte = 7;
    fixture.step();
    EXPECT_EQ(w.mStateNo, sMessage::StateIdle) << "frozen";
    EXPECT_EQ(m.mWindowByte, 7) << "the report stays";
    fixture.mMain.mSystemFlag = 0;
    fixture.mMain.mStatusFlag |= 0x200000;
    // Longer than the start delay of 15 steps, so the empty glyph list is due to the flag and not
    // to the delay. The state shows that the window itself runs on.
    for (u32 i = 0; i < 20; ++i)
        fixture.step();
    EXPECT_NE(w.mStateNo, sMessage::StateIdle);
    EXPECT_EQ(w.mGlyphNum, 0u);
    fixture.mMain.mStatusFlag = 0;
    for (u32 i = 0; i < 16; ++i)
        fixture.step();
    EXPECT_EQ(w.mGlyphNum, 4u);
}

TEST(MessageWindow, theBoxFollowsTheViewportAndMovesWhileThePdaIsOpen) {
    WindowFixture fixture(glyphs(1));
    sMessage& m = *fixture.mpMessage;
    W& w = fixture.window();
    // windowBox() returns the box of the text and also updates the window's own mBox, which is
    // checked below.
    sMessage::Box text = m.windowBox(0);
    EXPECT_FLOAT_EQ(text.x, 474.0f);
    EXPECT_FLOAT_EQ(text.y, 590.0f);
    EXPECT_FLOAT_EQ(text.w, 20.0f);
    EXPECT_FLOAT_EQ(w.mBox.w, 340.0f);
    EXPECT_FLOAT_EQ(w.mBox.h, 30.0f);

    sCamera::spInstance->setScreenRect({0, 0, 1920, 1080});
    sCamera::spInstance->move();
    // This move has to come before cPlayer::activate(), which needs a slot to activate.
    sAreaManager::getInstance()->move();  // the first move makes the player slots
    cPlayer* local = cPlayer::activate(0);
    ASSERT_NE(local, nullptr);
    uIdPda00 pda(local);
    pda.mStatus = uIdPda00::StatusOpen;
    local->mpPda = &pda;
    text = m.windowBox(0);
    // The window has a different design position while the PDA is open, and the viewport's scale
    // of 1080 / 720 = 1.5 applies to it as well: x is 130 x 1.5 = 195 and y is 192 x 1.5 = 288.
    EXPECT_FLOAT_EQ(text.x, (120.0f + 10.0f) * 1.5f);
    EXPECT_FLOAT_EQ(text.y, (187.0f + 5.0f) * 1.5f);
    EXPECT_FLOAT_EQ(w.mBox.w, 340.0f * 1.5f);
    // pda lives on this function's stack, so the player must let go of it before it is destroyed.
    local->mpPda = nullptr;
}
