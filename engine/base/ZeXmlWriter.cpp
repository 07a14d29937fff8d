/*
 * Turns a sequence of begin, attribute, text and end calls into indented XML, collected in a fixed
 * buffer and handed to the stream in large pieces. A stack of open elements remembers whether a
 * start tag still lacks its closing bracket and whether anything was put inside, which decides
 * between the short form and a full end tag. Elements beyond the depth limit only move a skip
 * counter, so begin and end calls must balance. The destructor still writes, so the stream must
 * outlive the writer.
 */
#include "ZeXmlWriter.h"

#include "ZeStream.h"

ZeXmlWriter::ZeXmlWriter(ZeStream& stream) : mpStream(&stream) {}

ZeXmlWriter::~ZeXmlWriter() { writeBuffer(); }

void ZeXmlWriter::flush() { mpStream->flush(); }

void ZeXmlWriter::beginDocument() {
    put("<?");
    writeEscaped("xml");
    put(" version=\"1.0\" encoding=\"utf-8\"?>");
    newLine();
}

void ZeXmlWriter::beginElement(const char* name) {
    // Once one element is skipped, everything opened inside it is skipped too; endElement counts
    // these back down before it touches the stack.
    if (mSkipDepth > 0 || mDepth == kDepthMax) {
        ++mSkipDepth;
        return;
    }
    if (mDepth > 0) {
        Element& parent = mElement[mDepth];
        if (parent.mIsStartOpen) {
            put('>');
            newLine();
            parent.mIsStartOpen = 0;
        }
        countChild(parent);
        parent.mIsExactTextLast = false;
    }
    indent(mDepth);
    put('<');
    writeEscaped(name);
    // Entry 0 stays unused, so mDepth is both the number of open elements and the index of the
    // innermost one.
    mElement[++mDepth] = Element{name, 1, 0, false};
}

void ZeXmlWriter::addAttribute(const char* name, const char* value) {
    if (mSkipDepth > 0 || mDepth == 0 || !mElement[mDepth].mIsStartOpen)
        return;
    put(' ');
    writeEscaped(name);
    put("=\"");
    writeEscaped(value);
    put('"');
}

void ZeXmlWriter::addText(const char* text) {
    if (mSkipDepth > 0 || mDepth == 0)
        return;
    Element& element = mElement[mDepth];
    // No line break follows the bracket here, unlike in beginElement, because a reader would take
    // it as part of the text.
    if (element.mChildNum == 0 && element.mIsStartOpen) {
        put('>');
        element.mIsStartOpen = 0;
    }
    writeEscaped(text);
    // An empty or null text counts as well, so an element given one gets a full end tag.
    countChild(element);
}

void ZeXmlWriter::addExactText(const char* text) {
    addText(text);
    if (mSkipDepth == 0 && mDepth > 0)
        mElement[mDepth].mIsExactTextLast = true;
}

void ZeXmlWriter::endElement() {
    if (mSkipDepth > 0) {
        --mSkipDepth;
        return;
    }
    if (mDepth == 0)
        return;
    const Element& element = mElement[mDepth];
    if (element.mChildNum > 0) {
        if (!element.mIsExactTextLast)
            indent(mDepth - 1);
        put("</");
        writeEscaped(element.mpName);
        put('>');
        newLine();
    } else if (element.mIsStartOpen) {
        put("/>");
        newLine();
    }
    --mDepth;
}

// The count only tells whether an end tag is due: it stops at its largest value instead of wrapping to 0.
void ZeXmlWriter::countChild(Element& element) {
    if (element.mChildNum < 0xFFFF)
        ++element.mChildNum;
}

void ZeXmlWriter::newLine() {
    put("\r\n");
    writeIfFull();
}

void ZeXmlWriter::indent(u32 tabs) {
    for (u32 i = 0; i < tabs; ++i)
        put('\t');
}

// Markup characters become named entities; control characters other than tabs and line breaks become
// "&#0x..;" codes, the form the parser reads back.
void ZeXmlWriter::writeEscaped(const char* text) {
    static const char kHex[] = "0123456789abcdef";
    for (const char* c = text ? text : ""; *c; ++c) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
        // characters below.
        const u8 code = u8(*c);
        switch (code) {
        case '<':
            put("&lt;");
            break;
        case '>':
            put("&gt;");
            break;
        case '&':
            put("&amp;");
            break;
        case '"':
            put("&quot;");
            break;
        case '\'':
            put("&apos;");
            break;
        case '\t':
        case '\n':
        case '\r':
            put(char(code));
            break;
        default:
            if (code < 0x20) {
                put("&#0x");
                // Codes here are below 0x20, so the high digit is 1 or left out: 0x1f gives
                // "&#0x1f;" and 0x05 gives "&#0x5;".
                if (code >= 0x10)
                    put('1');
                put(kHex[code & 0xF]);
                put(';');
            } else {
                put(char(code));
            }
            break;
        }
        writeIfFull();
    }
}

void ZeXmlWriter::writeBuffer() {
    if (mFill > 0)
        mpStream->write(mBuffer, mFill);
    mFill = 0;
}

void ZeXmlWriter::put(char c) {
    // Markup between the threshold tests normally fits the room above it; deep indents may not.
    if (mFill == kBufferSize)
        writeBuffer();
    mBuffer[mFill++] = c;
}

void ZeXmlWriter::put(const char* text) {
    while (*text)
        put(*text++);
}

void ZeXmlWriter::writeIfFull() {
    if (mFill >= kWriteAt)
        writeBuffer();
}
