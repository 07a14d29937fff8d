/*
 * Checks the XML parser by turning the calls it makes on its handler into lines of text and
 * comparing them with the expected list. The document comes from a memory stream that can hand it
 * out in small pieces, so a token may be split between reads. A good document ends with the
 * end-document event and a true result, a bad one with an error event and false. The tables of
 * cases pin down the parser's own dialect, which departs from standard XML in places; the later
 * tests cover limits, long texts and cut documents.
 */
#include "ZeXmlParser.h"

#include "ZeTestStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every event as one line of text.
class Recorder : public ZeXmlHandler {
public:
    void endDocument() override { mEvents.push_back("end-document"); }
    void endElement(const char* name) override { mEvents.push_back(std::string("end ") + name); }
    void text(const char* chars, u32 length) override {
        // The length handed over counts the terminating zero, so "tail" arrives with 5.
        EXPECT_EQ(length, std::string(chars).size() + 1);
        mEvents.push_back(std::string("text [") + chars + "]");
    }
    void processingInstruction(const char* target, const char* data) override {
        mEvents.push_back(std::string("pi ") + target + " [" + data + "]");
    }
    void declaration() override { mEvents.push_back("declaration"); }
    void startElement(const char* name, const ZeXmlAttribute* attributes, u32 count) override {
        std::string event = std::string("start ") + name;
        for (u32 i = 0; i < count; ++i)
            event += std::string(" ") + attributes[i].mpName + "=" + attributes[i].mpValue;
        mEvents.push_back(event);
    }
    void error(const char* message) override { mEvents.push_back(std::string("error ") + message); }

    std::vector<std::string> mEvents;
};

// `piece` caps what each read delivers; `ok` may stay null when the result is not wanted.
std::vector<std::string> parse(const std::string& document, bool* ok = nullptr, u32 piece = 0xFFFFFFFFu) {
    ZeTestStream stream(document, piece);
    ZeXmlParser parser(stream);
    Recorder recorder;
    const bool parsed = parser.parse(recorder);
    if (ok)
        *ok = parsed;
    return recorder.mEvents;
}

using Events = std::vector<std::string>;

}  // namespace

TEST(XmlParser, reportsElementsAttributesTextAndMarkup) {
    // Comments and the DOCTYPE give no event, and a > inside quotes does not end the declaration.
    // An element closed with /> gives both a start and an end.
    struct Case {
        std::string mDocument;
        Events mEvents;
    };
    // Double quotes alone delimit a value, so in b='1' c="2" it is b that takes the 2. Runs of
    // literal white space in text shrink to one space, and text of nothing else is dropped, while
    // characters written as references are kept. The "A" stands in a literal of its own because
    // \x80A would be read as one escape. The case with zero bytes passes its length, 16, as the
    // string would otherwise end at the first of them.
    const Case cases[] = {
        {"<a b=\"1\" c=\"x&amp;y\"/>", {"start a b=1 c=x&y", "end a", "end-document"}},
        {"<a v=\"&lt;&gt;&quot;&apos;&amp;\"></a>", {"start a v=<>\"'&", "end a", "end-document"}},
        {"<a v=\"&#65;&#x42;&#0x43;&#x1f;&#0x1F;&#233;&#x20AC;&#x1F600;&#0065;\"/>",
         {"start a v=ABC\x1f\x1f\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
          "A",
          "end a", "end-document"}},
        {"<a b='1' c=\"2\"/>", {"start a b=2", "end a", "end-document"}},
        {"<r>  a   b  <c/>tail</r>",
         {"start r", "text [ a b ]", "start c", "end c", "end r", "end-document"}},
        {"<r>x&amp;y\r\n</r>", {"start r", "text [x&y ]", "end r", "end-document"}},
        {"<r>a &lt; b &amp;&amp; c&gt;d &quot;&apos;&#65;&#x42;&#0x43;&#233;</r>",
         {"start r", "text [a < b && c>d \"'ABC\xC3\xA9]", "end r", "end-document"}},
        {"<r> &#0x9; \t&#0x1f;&#0x1f; </r>", {"start r", "text [ \t \x1f\x1f ]", "end r", "end-document"}},
        {"<r> <c></c> </r>", {"start r", "start c", "end c", "end r", "end-document"}},
        {"<?xml version=\"1.0\" encoding=\"a>b\"?><?go now?><?php?><!-- c -- d --><!DOCTYPE x>< r/>",
         {"declaration", "pi go [now]", "pi php []", "start r", "end r", "end-document"}},
        {"<r\n\tk = \"v\" ></ r >", {"start r k=v", "end r", "end-document"}},
        {std::string("\xFF\xFE<\0a\0>\0<\0/\0a\0>\0", 16), {"start a", "end a", "end-document"}},
        {"\xFE\xFF<a/>", {"start a", "end a", "end-document"}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(parse(c.mDocument, &ok), c.mEvents) << c.mDocument;
        EXPECT_TRUE(ok) << c.mDocument;
    }
}

TEST(XmlParser, malformedInputFailsWithAMessage) {
    struct Case {
        const char* mpDocument;
        const char* mpMessage;
        u32 mOffset;  // the byte at which the parse stops
    };
    const char* unknown = "Unknown error.";
    const char* unclosed = "Element not closed at the end of the document.";
    const char* mismatch = "End tag does not match the open element.";
    const char* truncated = "Document ends inside markup.";
    const char* empty = "Document has no element.";
    // Offsets count from 0. A bad entity stops at the first character that fits no name: with the
    // & at byte 7, &foo; stops at the f, 8, and &ax; at the x, 9. The values 0 and D800 are
    // refused at their semicolon, but 1114112 already at its last digit, where it passes the
    // highest code point, 1114111. Truncated documents stop at their length.
    const Case cases[] = {
        {"<a><b></a>", mismatch, 9},
        {"</a>", mismatch, 3},
        {"<a>", unclosed, 3},
        {"<a><b/>text", unclosed, 11},
        {"<a b=\"x&foo;\"/>", unknown, 8},
        {"<a b=\"x&#;\"/>", unknown, 9},
        {"<a b=\"x&#x;\"/>", unknown, 10},
        {"<a b=\"x&#0x;\"/>", unknown, 11},
        {"<a b=\"x&#00x1;\"/>", unknown, 11},
        {"<a b=\"x&#0;\"/>", unknown, 10},
        {"<a b=\"x&#12a;\"/>", unknown, 11},
        {"<a b=\"x&#xg;\"/>", unknown, 10},
        {"<a b=\"x&#xD800;\"/>", unknown, 14},
        {"<a b=\"x&#1114112;\"/>", unknown, 15},
        {"<a b=\"x&ax;\"/>", unknown, 9},
        {"<a b=\"&lt\"/>", unknown, 9},
        {"<r>x&foo;</r>", unknown, 5},
        {"<r>&lt</r>", unknown, 6},
        {"<r>&#x;</r>", unknown, 6},
        {"<r>&#xD800;</r>", unknown, 10},
        {"<r>&#12a;</r>", unknown, 7},
        {"<a/ >", unknown, 3},
        {"<a b>", unknown, 4},
        {"<a b='1'>", unknown, 8},
        {"<>", unknown, 1},
        {"<a b=\"1", truncated, 7},
        {"<a b=\"&am", truncated, 9},
        {"<r>x&am", truncated, 7},
        {"<!-- x", truncated, 6},
        {"<?xml", truncated, 5},
        {"<a></a", truncated, 6},
        {"", empty, 0},
        {"just text", empty, 9},
        {"<?xml version=\"1.0\"?>\r\n", empty, 23},
    };
    // The parser is created here and not through parse(), because it is asked for the offset
    // afterwards.
    for (const Case& c : cases) {
        ZeTestStream stream(c.mpDocument);
        ZeXmlParser parser(stream);
        Recorder recorder;
        EXPECT_FALSE(parser.parse(recorder)) << c.mpDocument;
        // Ends the test when nothing was recorded, since back() needs a non-empty list.
        ASSERT_FALSE(recorder.mEvents.empty());
        EXPECT_EQ(recorder.mEvents.back(), std::string("error ") + c.mpMessage) << c.mpDocument;
        EXPECT_EQ(parser.getErrorOffset(), c.mOffset) << c.mpDocument;
    }
}

TEST(XmlParser, limitsEndTheParseInsteadOfOverrunning) {
    bool ok = true;
    Events events = parse("<a b=\"" + std::string(5000, 'v') + "\"/>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(events.back(), "error Tag too long.");

    std::string many = "<a";
    // The <= makes one attribute more than the limit. Repeating the name b brings no error of its
    // own, so the count ends the parse.
    for (u32 i = 0; i <= ZeXmlParser::kAttributeMax; ++i)
        many += " b=\"\"";
    events = parse(many + "/>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(events.back(), "error Too many attributes.");

    std::string deep;
    // One level past the limit again. The elements are never closed, but the depth error has to
    // come before the end of the document is reached.
    for (u32 i = 0; i <= ZeXmlParser::kDepthMax; ++i)
        deep += "<e>";
    events = parse(deep, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(events.back(), "error Elements nested too deeply.");
}

TEST(XmlParser, longTextsArriveInPiecesCutAtTheirLastSpace) {
    std::string words;
    // Single spaces between the words leave nothing to collapse, so the joined pieces can be
    // compared with the body itself.
    while (words.size() < 9000)
        words += "word" + std::to_string(words.size()) + " ";
    // The second body has no space to cut at, so its pieces end inside the run, still without
    // losing a character.
    for (const std::string& body : {words, std::string(9000, 'z')}) {
        bool ok = false;
        const Events events = parse("<r>" + body + "</r>", &ok);
        ASSERT_TRUE(ok);
        std::string joined;
        for (const std::string& event : events) {
            if (event.rfind("text [", 0) == 0) {
                // Strips the 6 characters before the text and the bracket after it: "text [ab]"
                // has 9 characters, and 9 - 7 leaves the 2 of ab.
                const std::string piece = event.substr(6, event.size() - 7);
                EXPECT_LE(piece.size(), ZeXmlParser::kTextMax);
                joined += piece;
            }
        }
        // Start, end and end-document make three events, so more than four means at least two
        // pieces.
        EXPECT_GT(events.size(), 4u);
        EXPECT_EQ(joined, body);
    }
}

TEST(XmlParser, givesTheSameEventsWhateverTheReadSizes) {
    std::string document = "<?xml version=\"1.0\"?>\r\n<root name=\"doc\">\r\n";
    for (u32 i = 0; i < 200; ++i)
        document += "\t<item index=\"" + std::to_string(i) + "\" text=\"a&amp;b\">t " + std::to_string(i) +
                    "</item>\r\n";
    document += "</root>\r\n";
    bool ok = false;
    const Events whole = parse(document, &ok);
    ASSERT_TRUE(ok);
    // The declaration, the root's start, three events per item, the root's end and end-document
    // make 604. The line breaks and tabs between items add none.
    EXPECT_EQ(whole.size(), 1u + 1u + 3u * 200u + 1u + 1u);
    // A size of 1 puts a read boundary between any two bytes, inside names and references too.
    for (u32 piece : {1u, 7u, 4095u})
        EXPECT_EQ(parse(document, nullptr, piece), whole) << piece;
}

TEST(XmlParser, aDocumentCutAtAnyByteFailsCleanly) {
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                 "<!-- saved -->\r\n"
                                 "<class name=\"doc\" type=\"ZeArray\" id=\"0\">\r\n"
                                 "\t<bool name=\"mAutoDelete\" value=\"true\"/>\r\n"
                                 "\t<string name=\"mName\" value=\"a &lt;b&gt; &amp; &quot;c&quot;\"/>\r\n"
                                 "\t<array name=\"mpArray\" type=\"classref\" count=\"1\">\r\n"
                                 "\t\t<classref type=\"null\" id=\"0\"/>\r\n"
                                 "\t</array>\r\n"
                                 "\t<text>some &lt;&#0x1f;&gt; words</text>\r\n"
                                 "</class>\r\n";
    // Just past the root's end tag. A line break of two bytes follows, so the last two cuts still
    // leave a whole document.
    const size_t complete = document.rfind('>') + 1;
    for (size_t cut = 0; cut < document.size(); ++cut) {
        bool ok = false;
        const Events events = parse(document.substr(0, cut), &ok);
        const bool whole = cut >= complete;
        EXPECT_EQ(ok, whole) << "cut at " << cut;
        ASSERT_FALSE(events.empty());
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test. The message itself is left open, as it depends on where the cut falls.
        EXPECT_EQ(events.back().rfind(whole ? "end-document" : "error ", 0), 0u) << "cut at " << cut;
    }
}
