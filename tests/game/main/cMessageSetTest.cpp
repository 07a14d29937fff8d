/*
 * Builds small message files with a writer, attaches each to a message set and checks what the set
 * reads, lays out and refuses. Most tests follow one path: instructions go into a cMessageWriter,
 * SetFixture turns its bytes into a resource and attaches it, and the test compares the pointers
 * it gets back with fixture.at(index). A control code and its parameters take one position each in
 * the instruction area, so expected indexes come from counting what was written, plus the end
 * instruction of a closed message. Layout tests compare box sizes instead, where a full glyph
 * fills the cell width and 0.5 separates neighbours.
 */
#include "cMessageSet.h"
#include "MessageTestSupport.h"

#include <cstring>

namespace {

using I = cMessageSet::Instruction;
using Box = cMessageSet::Box;

/// A set over the writer's file.
struct SetFixture {
    // mBytes is filled first and stays in the fixture while the set is attached. The resource then
    // has two references, one that attach takes over and one for the test, which lets a test read
    // getRefCount after the set has let go.
    explicit SetFixture(const cMessageWriter& writer) : mBytes(writer.bytes()) {
        mpResource = messageResource(mBytes);
        mpResource->addRef();  // the test's own, to watch the set's
        mIsAttached = mSet.attach(mpResource);
    }
    // The set gives up its reference first, then the test its own. This also runs after a test has
    // detached the set itself, so detach has to accept a set that holds nothing.
    ~SetFixture() {
        mSet.detach();
        mpResource->release();
    }
    // Instruction by its position in the area, counted from 0 across message borders. The index is
    // not checked; tests pass positions they have laid out themselves.
    const I* at(u32 index) const { return mSet.getAreaBegin() + index; }

    std::vector<u8> mBytes;
    rMessage* mpResource = nullptr;
    cMessageSet mSet;
    bool mIsAttached = false;
};

/// Lays out the first message of `writer` whole with a fresh state; the number of glyph cells it covered.
Box layoutFirst(const cMessageSet& set, u32 mode = cMessageSet::ModeWhole, u32 flags = 0,
                const I** result = nullptr) {
    Box out;
    // The cell is 10 by 10 at (0, 0), so widths are easy to add up: one full glyph is 10, two are
    // 20.5. The result of layout is where it stopped, or null if it ran to the end of the message.
    const I* stop = set.layout(set.getMessageStart(0), {0.0f, 0.0f, 10.0f, 10.0f}, flags, nullptr, mode, out);
    if (result)
        *result = stop;
    return out;
}

}  // namespace

// The eight instructions are glyph, glyph, end; control, glyph, end; glyph, end. That puts the
// message starts at 0, 3 and 6.
TEST(MessageSet, readsTheHeaderAndIndexesEveryMessage) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.glyph(10);
    writer.glyph(11, 118, true);
    writer.beginMessage();
    writer.control(2);
    writer.glyph(12);
    writer.beginMessage();
    writer.glyph(cMessageSet::kNoGlyph);
    SetFixture fixture(writer);
    const cMessageSet& set = fixture.mSet;
    ASSERT_TRUE(fixture.mIsAttached);
    EXPECT_EQ(set.getMessageNum(), 3u);
    EXPECT_EQ(set.getEndCode(), 1);
    EXPECT_EQ(set.getTextureWidth(), 128);
    EXPECT_EQ(set.getCellWidth(), 8);
    EXPECT_EQ(set.getCellHeight(), 8);
    EXPECT_EQ(set.getAreaEnd() - set.getAreaBegin(), 8);
    EXPECT_EQ(set.getMessageStart(0), fixture.at(0));
    EXPECT_EQ(set.getMessageStart(1), fixture.at(3));
    EXPECT_EQ(set.getMessageStart(2), fixture.at(6));
    // 3 is one past the last message and -1 lies before the first; 0x8000 and 0x8001 would turn
    // negative if cut to a signed 16-bit number.
    for (s32 none : {3, -1, 0x8000, 0x8001})
        EXPECT_EQ(set.getMessageStart(none), nullptr) << none;
    // hasMessage asks for more than getMessageStart does: messages 1 and 2 have a start, yet count
    // as absent because their first instruction is not a glyph with a cell.
    EXPECT_TRUE(set.hasMessage(0));
    EXPECT_FALSE(set.hasMessage(1)) << "begins with a control code";
    EXPECT_FALSE(set.hasMessage(2)) << "begins with a glyph without a cell";
    EXPECT_EQ(fixture.mpResource->getRefCount(), 2) << "the set holds the reference it was given";
    // Detaching drops one reference, and the test's own keeps the resource alive so that its count
    // can still be read.
    fixture.mSet.detach();
    EXPECT_EQ(fixture.mpResource->getRefCount(), 1);
    EXPECT_FALSE(set.isLoaded());
}

// With an open end the last message has no end instruction, so the area holds just two glyphs.
// attach turns the second into a control instruction with code 1 and value 0, and raises the count
// from 1 to 2. No instruction follows that end, so the added message has no start.
TEST(MessageSet, aLastGlyphBecomesTheEndCodeAndCountsOneMoreMessage) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.glyph(3);
    writer.glyph(4);
    writer.setOpenEnd(true);
    SetFixture fixture(writer);
    ASSERT_TRUE(fixture.mIsAttached);
    EXPECT_EQ(fixture.mSet.getMessageNum(), 2u);
    const I& last = *fixture.at(1);
    EXPECT_TRUE(last.isControl());
    EXPECT_EQ(last.mCode, 1);
    EXPECT_EQ(last.value(), 0);
    // The count is a 16-bit value at byte 28 of the header. Reading it from the resource's data
    // shows that attach changes the loaded bytes themselves, not just a number kept in the set.
    u16 count = 0;
    std::memcpy(&count, fixture.mpResource->getData() + 28, 2);
    EXPECT_EQ(count, 2) << "the header in memory";
    EXPECT_NE(fixture.mSet.getMessageStart(0), nullptr);
    EXPECT_EQ(fixture.mSet.getMessageStart(1), nullptr) << "counted, never found";

    // A last control code 1 stays as it is, even with another end code.
    cMessageWriter other(128, 8, 8, 7);
    other.beginMessage();
    other.glyph(3);
    other.control(1);
    other.setOpenEnd(true);
    SetFixture kept(other);
    // The file's own end code is 7 here. The count stays at 1 because no glyph had to be replaced.
    EXPECT_EQ(kept.mSet.getMessageNum(), 1u);
    EXPECT_EQ(kept.at(1)->mCode, 1);
}

// The header's count and the starts found are kept apart: getMessageNum repeats the header's 5,
// while just numbers 0 and 1 have a start. A caller that loops up to getMessageNum must therefore
// expect null.
TEST(MessageSet, aHeaderCountAboveTheMessagesFoundAnswersNoMessage) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.glyph(1);
    writer.beginMessage();
    writer.glyph(2);
    writer.setMessageCount(5);
    SetFixture fixture(writer);
    ASSERT_TRUE(fixture.mIsAttached);
    EXPECT_EQ(fixture.mSet.getMessageNum(), 5u);
    EXPECT_TRUE(fixture.mSet.hasMessage(1));
    for (s32 number = 2; number < 5; ++number) {
        EXPECT_EQ(fixture.mSet.getMessageStart(number), nullptr) << number;
        EXPECT_FALSE(fixture.mSet.hasMessage(number)) << number;
    }
}

// Each row damages a copy of a valid file. attach must return false, leave the set unloaded and
// still use up the reference it was passed.
TEST(MessageSet, refusesFilesItCannotReadAndDropsTheirReference) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.glyph(1);
    const std::vector<u8> good = writer.bytes();
    // Takes the bytes by value, so the valid file stays as it is and calls can be nested to alter
    // two words in one copy.
    const auto patch32 = [](std::vector<u8> bytes, u32 at, u32 value) {
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    const auto patch16 = [](std::vector<u8> bytes, u32 at, u16 value) {
        std::memcpy(&bytes[at], &value, 2);
        return bytes;
    };
    // 31 bytes are one short of the header. Bytes 4 and 8 hold the start and the end of the
    // instruction area; the row with 0x7FFFFFFF sets both alike, so the order of the two is valid
    // and the comparison with the file size has to refuse it. The 16-bit words at 16, 20 and 22
    // are sizes that must not be 0.
    const struct {
        const char* mpCase;
        std::vector<u8> mBytes;
    } cases[] = {
        {"shorter than the header", std::vector<u8>(good.begin(), good.begin() + 31)},
        {"empty", {}},
        {"area past the file", patch32(good, 8, u32(good.size()) + 6)},
        {"area ending before it starts", patch32(good, 4, u32(good.size()) + 6)},
        {"area start past the file", patch32(patch32(good, 4, 0x7FFFFFFF), 8, 0x7FFFFFFF)},
        {"texture width 0", patch16(good, 16, 0)},
        {"cell width 0", patch16(good, 20, 0)},
        {"cell height 0", patch16(good, 22, 0)},
    };
    for (const auto& c : cases) {
        rMessage* resource = new rMessage;
        ZeMemoryStream stream(const_cast<u8*>(c.mBytes.data()), u32(c.mBytes.size()),
                              ZeMemoryStream::AccessRead);
        resource->load(stream);
        // Without this second reference a refused attach would release the last one, and the count
        // below would be read from a freed object.
        resource->addRef();
        cMessageSet set;
        EXPECT_FALSE(set.attach(resource)) << c.mpCase;
        EXPECT_FALSE(set.isLoaded()) << c.mpCase;
        EXPECT_EQ(set.getMessageStart(0), nullptr) << c.mpCase;
        EXPECT_FALSE(set.hasMessage(0)) << c.mpCase;
        EXPECT_EQ(resource->getRefCount(), 1) << c.mpCase;
        resource->release();
    }
    // A null resource is refused as well, with no reference to drop.
    cMessageSet set;
    EXPECT_FALSE(set.attach(nullptr));
}

// Positions 0 and 1 are code 9 and its parameter, 2 and 3 are code 23 and a plain glyph, and 4 is
// the lone code 28 at the end. parameter looks the given number of positions ahead and gives 0 if
// that place is outside the area or holds no parameter. The flag tells this 0 from a stored one.
TEST(MessageSet, parametersPastTheAreaOrNotControlInstructionsReadAsZero) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(9, {300});
    writer.control(23);  // its parameter is the glyph that follows
    writer.glyph(5);
    writer.raw({28, 0, {0, 0}, 0, 0x4});  // the area's last instruction: no parameter after it
    writer.setOpenEnd(true);
    writer.setMessageCount(1);
    SetFixture fixture(writer);
    const cMessageSet& set = fixture.mSet;
    bool isParameter = false;
    EXPECT_EQ(set.parameter(fixture.at(0), 1, &isParameter), 300);
    EXPECT_TRUE(isParameter);
    EXPECT_EQ(set.parameter(fixture.at(2), 1, &isParameter), 0);
    EXPECT_FALSE(isParameter);
    const I* last = set.getAreaEnd() - 1;
    EXPECT_EQ(set.parameter(last, 1, &isParameter), 0);
    EXPECT_FALSE(isParameter);
    // Two positions past the last instruction, and without the flag, which is optional.
    EXPECT_EQ(set.parameter(last, 2), 0);
}

// A code consumes itself and its parameters, so mConsumed is 1 plus the number of parameters: code
// 11 with {7, 8} gives 3. The expected result is the glyph written right after them. If a code
// consumed too few, the layout would run one of its parameters as the next instruction. Code 29
// steps over its parameter in the same way when message 99 does not exist.
TEST(MessageSet, eachControlCodeConsumesItsInstructionsAndSetsItsValue) {
    struct Case {
        u8 mCode;
        std::initializer_list<u16> mParameters;
        u32 mConsumed;
    };
    const Case cases[] = {
        {2, {}, 1},   {5, {}, 1},      {31, {}, 1},     {3, {}, 1},   {35, {}, 1},  {4, {7}, 2},
        {36, {7}, 2}, {6, {7}, 2},     {8, {7}, 2},     {25, {7}, 2}, {7, {7}, 2},  {9, {7}, 2},
        {10, {7}, 2}, {11, {7, 8}, 3}, {12, {7}, 2},    {13, {7}, 2}, {14, {}, 1},  {15, {}, 1},
        {16, {}, 1},  {17, {}, 1},     {18, {7, 8}, 3}, {19, {}, 1},  {22, {}, 1},  {20, {}, 1},
        {21, {}, 1},  {23, {7}, 2},    {24, {7}, 2},    {26, {7}, 2}, {27, {7}, 2}, {28, {7}, 2},
        {32, {7}, 2}, {33, {}, 1},     {34, {7, 8}, 3}, {37, {}, 1},  {38, {}, 1},  {39, {}, 1},
        {40, {}, 1},  {41, {}, 1},     {42, {}, 1},     {43, {7}, 2}, {44, {7}, 2}, {45, {7, 8}, 3},
        {46, {}, 1},  {200, {}, 1},    {29, {99}, 2},  // a jump out of range
    };
    for (const Case& c : cases) {
        cMessageWriter writer = fontWriter();
        writer.beginMessage();
        writer.control(c.mCode, c.mParameters);
        writer.glyph(1);
        SetFixture fixture(writer);
        cMessageSet::DrawState state;
        cMessageSet::resetDrawState(state, 0);
        u32 jumps = 10;
        EXPECT_EQ(fixture.mSet.runControl(fixture.at(0), state, jumps), fixture.at(c.mConsumed))
            << int(c.mCode);
    }
}

// Runs many codes in one layout and reads the draw state it leaves. The order counts: the choice
// item closes with code 14 before code 18 changes the cell size, so its box still measures a 10 by
// 10 glyph, and code 32 comes after it because closing the item resets the colour.
TEST(MessageSet, controlCodesChangeTheDrawState) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.control(7, {70});
    writer.control(9, {90});
    writer.control(11, {2, 5});
    writer.control(13, {33});
    writer.glyph(1);
    writer.control(14);
    writer.control(18, {10, 40});
    writer.control(23, {4});
    writer.control(24, {6});
    writer.control(26, {12});
    writer.control(27, {17});  // out of range: the number stays
    writer.control(32, {2});
    writer.control(43, {5});
    writer.control(45, {1, 2});
    writer.control(44);  // no parameter (a glyph follows): 4096
    writer.glyph(2);
    writer.control(37);
    writer.control(39);
    writer.control(16);
    writer.control(28, {0});
    SetFixture fixture(writer);
    cMessageSet::DrawState state;
    cMessageSet::resetDrawState(state, 0);
    // The state goes in with a colour of its own. The end of the choice item brings back the
    // default colour and code 32 then replaces the lower 24 bits, so the alpha expected below
    // comes from kDefaultColour and not from this 0x80.
    state.mColour = 0x80112233;
    Box out;
    fixture.mSet.layout(fixture.mSet.getMessageStart(0), {0.0f, 0.0f, 10.0f, 10.0f}, 0, &state,
                        cMessageSet::ModeWhole, out);
    EXPECT_EQ(state.mControl7, 70);
    EXPECT_EQ(state.mHold, 90);
    EXPECT_NE(state.mFlags & cMessageSet::FlagChoice, 0u);
    EXPECT_EQ(state.mChoiceMode, 2);
    EXPECT_EQ(state.mChoiceSecond, 5);
    // Code 13 opened the item with the value 33 and code 14 closed it. It is entry 0, which is
    // also the default item.
    ASSERT_EQ(state.mItemNum, 1);
    EXPECT_EQ(state.mDefaultItem, 0);
    EXPECT_EQ(state.mItem[0].mValue, 33);
    EXPECT_FLOAT_EQ(state.mItem[0].mBox.x, 0.0f);
    EXPECT_FLOAT_EQ(state.mItem[0].mBox.w, 10.5f) << "one glyph and its spacing";
    EXPECT_FLOAT_EQ(state.mItem[0].mBox.h, 10.0f);
    // Code 18 scales the cell in steps of 0.05, so 20 would keep the size: 10 gives 10 * 0.5 = 5
    // wide, and 40 gives 10 * 2 = 20 high.
    EXPECT_FLOAT_EQ(state.mCellW, 10.0f * 10.0f * 0.05f);
    EXPECT_FLOAT_EQ(state.mCellH, 10.0f * 40.0f * 0.05f);
    EXPECT_FLOAT_EQ(state.mColumnSpacing, 4.0f);
    EXPECT_FLOAT_EQ(state.mLineSpacing, 6.0f);
    EXPECT_EQ(state.mIcon, 12);
    EXPECT_EQ(state.mColour, 0x00FF0000u | (cMessageSet::kDefaultColour & 0xFF000000u))
        << "red, keeping the alpha the choice item's end restored";
    EXPECT_EQ(state.mAttribute, 5);
    EXPECT_EQ(state.mEvent, 0x1000);
    EXPECT_EQ(state.mControl45[0], 1);
    EXPECT_EQ(state.mControl45[1], 2);
    EXPECT_NE(state.mFlags & cMessageSet::FlagItalic, 0u);
    EXPECT_NE(state.mFlags & cMessageSet::FlagFlat, 0u);
    EXPECT_NE(state.mFlags & cMessageSet::FlagCentre, 0u);
    EXPECT_NE(state.mFlags & cMessageSet::FlagNoOutline, 0u) << "code 28 with 0 turns the outline off";
}

// The message is a glyph, the code and a second glyph. Mode 1 stops after codes 2, 4, 5, 29 and
// 36, mode 2 after 2, 3 and 35, and mode 0 runs on. With the vertical flag, codes 4, 5 and 36 no
// longer stop mode 1, nor does code 3 stop mode 2. A layout that stops returns the instruction
// after the break, so that a caller can go on from there.
TEST(MessageSet, pageAndLineModesStopAfterTheirBreakCodes) {
    struct Case {
        u8 mCode;
        u32 mMode;
        bool mVertical;
        bool mStops;
    };
    const Case cases[] = {
        {2, 1, false, true},   {29, 1, false, true},  {4, 1, false, true},  {5, 1, false, true},
        {36, 1, false, true},  {4, 1, true, false},   {5, 1, true, false},  {36, 1, true, false},
        {3, 1, false, false},  {35, 1, false, false}, {3, 2, false, true},  {35, 2, false, true},
        {3, 2, true, false},   {2, 2, false, true},   {2, 0, false, false}, {4, 0, false, false},
        {16, 1, false, false}, {16, 2, false, false},
    };
    for (const Case& c : cases) {
        cMessageWriter writer = fontWriter();
        writer.beginMessage();
        writer.glyph(1);
        // Codes 4, 29 and 36 take one parameter. There is no message 99 for code 29 to jump to, so
        // the stop must come from the code itself.
        writer.control(c.mCode, c.mCode == 4 || c.mCode == 36 || c.mCode == 29
                                    ? std::initializer_list<u16>{99}
                                    : std::initializer_list<u16>{});
        writer.glyph(2);
        SetFixture fixture(writer);
        const I* stop = nullptr;
        const u32 flags = c.mVertical ? u32(cMessageSet::FlagVertical) : 0u;
        layoutFirst(fixture.mSet, c.mMode, flags, &stop);
        // The first glyph is at 0 and the code at 1, so the next instruction is at 2, or at 3 if a
        // parameter lies between.
        const u32 next = c.mCode == 4 || c.mCode == 36 || c.mCode == 29 ? 3 : 2;
        EXPECT_EQ(stop, c.mStops ? fixture.at(next) : nullptr)
            << "code " << int(c.mCode) << " mode " << c.mMode << (c.mVertical ? " vertical" : "");
    }
    // Codes 0 and 1 end every layout.
    for (u8 code : {0, 1}) {
        // The file's end code is 9, so code 1 has to end the layout by itself and not as this
        // file's own end code.
        cMessageWriter writer(128, 8, 8, 9);
        writer.beginMessage();
        writer.glyph(1);
        writer.control(code);
        writer.glyph(2);
        SetFixture fixture(writer);
        // Starts as a valid pointer, so the null expected below must have come from the layout.
        const I* stop = fixture.at(0);
        // 10 is the first glyph alone: the second is not reached, and no spacing is counted after
        // the last glyph of a line.
        EXPECT_FLOAT_EQ(layoutFirst(fixture.mSet, cMessageSet::ModeWhole, 0, &stop).w,
                        10.0f * 128.0f / 128.0f)
            << int(code);
        EXPECT_EQ(stop, nullptr);
    }
}

// Counts the glyphs laid out by the width of the box, since n full glyphs measure n * 10 + (n - 1)
// * 0.5. A wrong path through the messages shows as a wrong width, and an endless one as a test
// that hangs.
TEST(MessageSet, jumpsSkipsAndUndefinedCodesNeverLoop) {
    const auto glyphsOf = [](const cMessageWriter& writer) {
        SetFixture fixture(writer);
        // Each glyph here is one 10-wide cell with 0.5 spacing.
        return layoutFirst(fixture.mSet).w;
    };
    const f32 one = 10.0f, two = 20.5f, three = 31.0f;
    cMessageWriter jump = fontWriter();
    jump.beginMessage();
    jump.glyph(1, 118);
    jump.control(29, {1});
    jump.beginMessage();
    jump.glyph(2, 118);
    jump.glyph(3, 118);
    EXPECT_FLOAT_EQ(glyphsOf(jump), three) << "code 29 continues in message 1";

    cMessageWriter cycle = fontWriter();
    cycle.beginMessage();
    cycle.glyph(1, 118);
    cycle.control(29, {1});
    cycle.beginMessage();
    cycle.control(29, {0});
    // The two messages jump to each other. What matters is that the layout returns; the number of
    // rounds is left open.
    EXPECT_GT(glyphsOf(cycle), 0.0f) << "a cycle of jumps ends";

    cMessageWriter loop = fontWriter();
    loop.beginMessage();
    loop.glyph(1, 118);
    loop.control(29, {0});
    // The header claims 65535 messages while one exists. A jump limit taken from the header would
    // lay the glyph out tens of thousands of times. Taken from the messages found it allows one
    // jump, so the glyph appears twice: 20.5.
    loop.setMessageCount(0xFFFF);
    EXPECT_FLOAT_EQ(glyphsOf(loop), two)
        << "a loop goes round once per message found, whatever the header says";

    cMessageWriter skip = fontWriter();
    skip.beginMessage();
    // The two glyphs between codes 30 and 31 are passed over, which leaves glyph 3 alone, 10 wide.
    skip.control(30);
    skip.glyph(1, 118);
    skip.glyph(2, 118);
    skip.control(31);
    skip.glyph(3, 118);
    EXPECT_FLOAT_EQ(glyphsOf(skip), one) << "code 30 goes on at the next code 31";

    cMessageWriter unfinished = fontWriter();
    unfinished.beginMessage();
    unfinished.glyph(1, 118);
    unfinished.control(30);
    unfinished.glyph(2, 118);
    unfinished.glyph(3, 118);
    EXPECT_FLOAT_EQ(glyphsOf(unfinished), one) << "the message ends before a code 31";

    cMessageWriter undefined = fontWriter();
    undefined.beginMessage();
    undefined.glyph(1, 118);
    undefined.control(77);
    undefined.glyph(2, 118);
    EXPECT_FLOAT_EQ(glyphsOf(undefined), two) << "an undefined code is skipped";
}

// A glyph takes (size + 10) / 128 of its cell, and a half-width glyph starts from half a cell.
// With cells of 20 the first line is 20 + 0.5 + 5 = 25.5 wide. The second line is 10 wide, so the
// box keeps the width of the first. The height is two lines of 20 and a spacing of 3, which makes
// 43.
TEST(MessageSet, glyphsLayOutByTheirSizeAndHalfWidthAndBreakLines) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    writer.glyph(17, 118);       // one cell: (118 + 10) / 128
    writer.glyph(18, 54, true);  // half a cell at half size
    writer.control(3);           // to the next line
    writer.glyph(19, 118, true);
    SetFixture fixture(writer);
    const cMessageSet& set = fixture.mSet;
    cMessageSet::DrawState state;
    cMessageSet::resetDrawState(state, 0);
    Box out;
    set.layout(set.getMessageStart(0), {100.0f, 50.0f, 20.0f, 20.0f}, 0, &state, cMessageSet::ModeWhole, out);
    EXPECT_FLOAT_EQ(out.x, 100.0f);
    EXPECT_FLOAT_EQ(out.y, 50.0f);
    EXPECT_FLOAT_EQ(out.w, 20.0f + 0.5f + 10.0f * 64.0f / 128.0f);
    EXPECT_FLOAT_EQ(out.h, 20.0f + 3.0f + 20.0f) << "a second line";

    // The cell in the font texture: 16 columns of 8; a full-width glyph is two cells wide.
    const cMessageSet::Box texels = set.glyphTexels(*fixture.at(0));
    // Cell 17 is column 1 of row 1, as 17 = 16 + 1, so its corner is at (8, 8). The size is one
    // texel less than the area covered: 16 - 1 = 15 wide and 8 - 1 = 7 high.
    EXPECT_FLOAT_EQ(texels.x, 8.0f);
    EXPECT_FLOAT_EQ(texels.y, 8.0f);
    EXPECT_FLOAT_EQ(texels.w, 15.0f);
    EXPECT_FLOAT_EQ(texels.h, 7.0f);
    // The half-width glyph covers 64 * 8 / 128 = 4 texels, less one: 3.
    EXPECT_FLOAT_EQ(set.glyphTexels(*fixture.at(1)).w, f32((64 * 8 >> 7) - 1));

    // Right-aligned callers get the box moved left by its width.
    set.layout(set.getMessageStart(0), {100.0f, 50.0f, 20.0f, 20.0f}, cMessageSet::FlagRight, nullptr,
               cMessageSet::ModeWhole, out);
    // The x passed in is the right edge here: 100 - 25.5 = 74.5.
    EXPECT_FLOAT_EQ(out.x, 100.0f - out.w);
    // 4 matches the instructions ahead of the end: three glyphs and the line break.
    EXPECT_EQ(set.getLength(set.getMessageStart(0), {0.0f, 0.0f, 1.0f, 1.0f}, 0), 4u);
}

// The first page has 40 half-width glyphs. Code 2 parts it from a second page with one glyph that
// the walk must not reach.
TEST(MessageSet, walksPagesCentredAndScrolled) {
    cMessageWriter writer = fontWriter();
    writer.beginMessage();
    for (u16 cell = 1; cell <= 40; ++cell)
        writer.glyph(cell, 118, true);
    writer.control(2);
    writer.glyph(1);
    SetFixture fixture(writer);
    const cMessageSet& set = fixture.mSet;
    const I* start = set.getMessageStart(0);
    // Walks the first page once with a state of its own and returns the first instruction drawn
    // and its screen x; the number of cells goes out through count. The callback remembers just
    // the first cell, so a null pointer would mean that nothing was drawn.
    const auto firstOf = [&](u32 flags, f32 width, f32 time, u32 max, u32* count) {
        cMessageSet::DrawState state;
        cMessageSet::resetDrawState(state, flags);
        state.mX = 640.0f;
        state.mY = 100.0f;
        state.mCellW = state.mCellH = 20.0f;
        const I* first = nullptr;
        f32 x = 0.0f;
        *count = set.walk(start, set.findPageEnd(start, state), state, width, time, max,
                          [&](const cMessageSet::Cell& cell) {
                              if (!first) {
                                  first = cell.mpInstruction;
                                  x = cell.mScreen.x;
                              }
                          });
        return std::make_pair(first, x);
    };
    u32 count = 0;
    // Centred text starts at 640 - 200 / 2 = 540 and right-aligned text at 640 - 200 = 440. The
    // width is used as passed, not measured: the 40 glyphs would take about 420.
    EXPECT_FLOAT_EQ(firstOf(cMessageSet::FlagCentre, 200.0f, 0.0f, ~0u, &count).second, 540.0f);
    EXPECT_EQ(count, 40u) << "the page ends at code 2";
    EXPECT_FLOAT_EQ(firstOf(cMessageSet::FlagRight, 200.0f, 0.0f, ~0u, &count).second, 440.0f);
    const u32 scroll = cMessageSet::FlagScroll;
    // The expected starts fit a pause of 30 followed by one glyph per 6 units of time: no step yet
    // at 35, one at 36, and (197 - 30) / 6 = 27 whole steps at 197. At 198 the 28th step would be
    // due, and the text begins again.
    EXPECT_EQ(firstOf(scroll, 0.0f, 35.0f, 33, &count).first, start);
    EXPECT_EQ(count, 33u) << "at most 33 glyphs";
    EXPECT_EQ(firstOf(scroll, 0.0f, 36.0f, 33, &count).first, start + 1);
    EXPECT_EQ(firstOf(scroll, 0.0f, 197.0f, 33, &count).first, start + 27);
    EXPECT_EQ(firstOf(scroll, 0.0f, 198.0f, 33, &count).first, start) << "the cycle restarts";
}
