/*
 * Writes XML through ZeXmlWriter into an in-memory stream and compares the exact bytes, and in
 * some tests reads them back with ZeXmlParser. The writer keeps its output in a buffer and its
 * destructor hands over what is left, so the tests close an inner block around the writer before
 * they look at the finished bytes. The stream is declared outside that block because it must
 * outlive the writer. Collect turns the parser's callbacks into two strings, one for the order of
 * the elements and one for their values.
 */
#include "ZeXmlWriter.h"

#include "ZeTestStream.h"
#include "ZeXmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(XmlWriter, writesTheDocumentShapeWithTabsAndCrLf) {
    ZeTestStream stream;
    {
        ZeXmlWriter writer(stream);
        writer.beginDocument();
        writer.beginElement("class");
        writer.addAttribute("name", "doc");
        writer.beginElement("u32");
        writer.addAttribute("name", "mA");
        writer.addAttribute("value", "1");
        writer.endElement();
        writer.beginElement("array");
        writer.beginElement("f32");
        writer.endElement();
        writer.endElement();
        writer.beginElement("note");
        // The text is escaped, and the end tag still gets the tab of its depth although it stays
        // on the text's line.
        writer.addText("a<b");
        // Once the element has content an attribute comes too late and is dropped.
        writer.addAttribute("late", "ignored");
        writer.endElement();
        writer.endElement();
        // One end more than there are open elements: it writes nothing, and neither does the text
        // after it.
        writer.endElement();
        writer.addText("outside");
        EXPECT_EQ(stream.mBytes, "");  // still in the writer's buffer
    }
    EXPECT_EQ(stream.mBytes, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<class name=\"doc\">\r\n"
                             "\t<u32 name=\"mA\" value=\"1\"/>\r\n"
                             "\t<array>\r\n"
                             "\t\t<f32/>\r\n"
                             "\t</array>\r\n"
                             "\t<note>a&lt;b\t</note>\r\n"
                             "</class>\r\n");
}

TEST(XmlWriter, exactTextIsFollowedDirectlyByItsEndTag) {
    ZeTestStream stream;
    {
        ZeXmlWriter writer(stream);
        writer.beginElement("r");
        writer.beginElement("exact");
        writer.addExactText("a b");
        writer.endElement();
        writer.beginElement("mixed");
        writer.addExactText("t");
        // The child follows the text directly, with the two tabs of its depth and no line break
        // before them. Once a child is there, the end tag of mixed goes on a line of its own with
        // one tab.
        writer.beginElement("c");
        writer.endElement();
        writer.endElement();
        writer.endElement();
    }
    EXPECT_EQ(stream.mBytes, "<r>\r\n"
                             "\t<exact>a b</exact>\r\n"
                             "\t<mixed>t\t\t<c/>\r\n"
                             "\t</mixed>\r\n"
                             "</r>\r\n");
}

TEST(XmlWriter, escapesMarkupAndControlCharacters) {
    struct Case {
        const char* mpText;
        const char* mpWritten;
    };
    // Tab, carriage return and line feed pass unchanged, while the other control bytes listed
    // become references. The bytes from 0x7f up pass unchanged too, which keeps UTF-8 sequences
    // whole.
    const Case cases[] = {
        {"<>&\"'", "&lt;&gt;&amp;&quot;&apos;"},
        {"\t\x1f", "\t&#0x1f;"},
        {"\x01\x08\x0b\x0c\x0e\x10", "&#0x1;&#0x8;&#0xb;&#0xc;&#0xe;&#0x10;"},
        {"\r\n", "\r\n"},
        {"caf\xc3\xa9 \x7f\xff", "caf\xc3\xa9 \x7f\xff"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ZeTestStream stream;
        {
            ZeXmlWriter writer(stream);
            // writeEscaped puts out its text with no element open, where addText would drop it.
            writer.writeEscaped(c.mpText);
        }
        EXPECT_EQ(stream.mBytes, c.mpWritten) << c.mpWritten;
    }
}

namespace {

// Attribute values and text share mValues, each closed by a bar, so that an empty value or a text
// delivered in two calls still shows.
class Collect : public ZeXmlHandler {
public:
    void startElement(const char* name, const ZeXmlAttribute* attributes, u32 count) override {
        mEvents += std::string("<") + name;
        for (u32 i = 0; i < count; ++i)
            mValues += std::string(attributes[i].mpValue) + "|";
    }
    void endElement(const char* name) override { mEvents += std::string("/") + name; }
    // The length is ignored, so the characters must end with a zero.
    void text(const char* chars, u32) override { mValues += std::string(chars) + "|"; }

    std::string mEvents;
    std::string mValues;
};

}  // namespace

TEST(XmlWriter, escapedValuesReadBackThroughTheParser) {
    // The second value already looks escaped: its ampersand has to be escaped again, or it would
    // come back as a&b.
    const char* values[] = {"<>&\"'", "a&amp;b", "plain", "caf\xc3\xa9", ""};
    ZeTestStream stream;
    {
        ZeXmlWriter writer(stream);
        writer.beginDocument();
        writer.beginElement("root");
        for (const char* value : values) {
            writer.beginElement("v");
            writer.addAttribute("value", value);
            writer.endElement();
        }
        writer.endElement();
    }
    Collect collect;
    ZeXmlParser parser(stream);
    ASSERT_TRUE(parser.parse(collect));
    EXPECT_EQ(collect.mEvents, "<root<v/v<v/v<v/v<v/v<v/v/root");
    // The last value is empty and leaves only its bar. The line breaks and tabs between the
    // elements do not appear, so the parser must not report them as text.
    EXPECT_EQ(collect.mValues, "<>&\"'|a&amp;b|plain|caf\xc3\xa9||");
}

TEST(XmlWriter, escapedTextReadsBackAndWritesTheSameBytes) {
    const auto write = [](const std::string& text) {
        ZeTestStream stream;
        {
            ZeXmlWriter writer(stream);
            writer.beginElement("code");
            writer.addExactText(text.c_str());
            writer.endElement();
        }
        return stream.mBytes;
    };
    std::string escaped = "<>&\"'";
    // Starts at 1 because a zero would end the text that c_str() hands on.
    for (char c = 1; c < 0x20; ++c) {
        // The writer passes these three through as they are. With them left out, 28 control
        // characters join the 5 markup characters.
        if (c != '\t' && c != '\n' && c != '\r')
            escaped += c;
    }
    std::vector<std::string> texts = {"if (a < b && c > d) x;", "s = \"q\" + 'c';", "caf\xc3\xa9 &amp;"};
    for (char c : escaped)
        texts.push_back(std::string("a") + c + "b");
    for (const std::string& text : texts) {
        const std::string first = write(text);
        ZeTestStream stream(first);
        ZeXmlParser parser(stream);
        Collect collect;
        ASSERT_TRUE(parser.parse(collect)) << first;
        // The text also has to arrive in one call, since a second call would add another bar.
        ASSERT_EQ(collect.mValues, text + "|") << first;
        EXPECT_EQ(write(collect.mValues.substr(0, text.size())), first);
    }
}

TEST(XmlWriter, handsTheBufferOverAtLineEndsPastTheThreshold) {
    ZeTestStream stream;
    std::string expected;
    {
        ZeXmlWriter writer(stream);
        writer.beginElement("r");
        expected = "<r>\r\n";
        const std::string longText(5000, 'x');
        // An item takes 20 bytes, so 400 of them make 8000. With the root and the long text the
        // whole comes to 13028.
        for (u32 i = 0; i < 400; ++i) {
            writer.beginElement("item");
            writer.addAttribute("n", "value");
            writer.endElement();
            expected += "\t<item n=\"value\"/>\r\n";
        }
        writer.beginElement("long");
        writer.addText(longText.c_str());
        writer.endElement();
        writer.endElement();
        expected += "\t<long>" + longText + "\t</long>\r\n</r>\r\n";
        writer.flush();
        // flush() reaches the stream once, yet part of the text stays in the writer until the
        // block ends.
        EXPECT_EQ(stream.mFlushNum, 1u);
        EXPECT_GT(stream.mWriteNum, 2u);
        EXPECT_LT(stream.mBytes.size(), expected.size());
    }
    EXPECT_EQ(stream.mBytes, expected);
    EXPECT_LE(stream.mLargestWrite, ZeXmlWriter::kBufferSize);
}

TEST(XmlWriter, leavesOutElementsNestedTooDeeply) {
    ZeTestStream stream;
    {
        ZeXmlWriter writer(stream);
        for (u32 i = 0; i < 600; ++i) {
            writer.beginElement("e");
            writer.addAttribute("depth", "d");
        }
        EXPECT_EQ(writer.getDepth(), ZeXmlWriter::kDepthMax);
        for (u32 i = 0; i < 600; ++i)
            writer.endElement();
        EXPECT_EQ(writer.getDepth(), 0u);
    }
    Collect collect;
    ZeXmlParser parser(stream);
    ASSERT_TRUE(parser.parse(collect));
    // An element that was written gives a d and a bar, two characters. A larger size would mean
    // that attributes of left-out elements had landed in the deepest one written.
    EXPECT_EQ(collect.mValues.size(), 2u * ZeXmlWriter::kDepthMax);
    EXPECT_LE(stream.mLargestWrite, ZeXmlWriter::kBufferSize);
}

TEST(XmlWriter, anElementWithSixtyFiveThousandFiveHundredThirtySixChildrenStillGetsItsEndTag) {
    ZeTestStream stream;
    {
        ZeXmlWriter writer(stream);
        writer.beginElement("list");
        // After 0x10000 children a 16-bit count would be back at 0, and the list would look empty
        // when it ends.
        for (u32 i = 0; i < 0x10000; ++i) {
            writer.beginElement("e");
            writer.endElement();
        }
        writer.endElement();
    }
    const std::string end = "\t<e/>\r\n</list>\r\n";
    // Keeps the subtraction below from wrapping around when the output is too short.
    ASSERT_GE(stream.mBytes.size(), end.size());
    EXPECT_EQ(stream.mBytes.substr(stream.mBytes.size() - end.size()), end);
}
