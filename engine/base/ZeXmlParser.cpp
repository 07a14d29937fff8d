#include "ZeXmlParser.h"

#include "ZeMemory.h"
#include "ZeNames.h"
#include "ZeOs.h"
#include "ZeStream.h"

#include <cstring>

void ZeXmlHandler::text(const char* chars, u32) { zeOsDebugOutput(chars); }

namespace {

constexpr const char* kBadSyntax = "Unknown error.";

bool isBlank(u8 c) { return c < 0x21; }

/// The state machine; one byte at a time, holding at most one tag or one text in its token buffer.
class Tokenizer {
public:
    Tokenizer(ZeXmlHandler& handler, char* token) : mHandler(handler), mpToken(token) {}

    /// False with the message set when the byte ends the parse in a failure.
    bool step(u8 c);
    /// False with the message set when the document cannot end here.
    bool finish();
    const char* getMessage() const { return mpMessage; }

private:
    enum class State : u8 {
        Start,        // first byte: a byte-order mark or the document
        Mark,         // the second byte of a byte-order mark
        Outside,      // anything up to "<" is ignored
        TagOpen,      // after "<"
        PiStart,      // after "<?"
        Declaration,  // "<?x": up to ">" outside quoted values
        DeclarationQuote,
        PiTarget,
        PiData,
        PiEnd,         // up to ">"
        Bang,          // after "<!"
        CommentOpen,   // up to the second "-" of "<!--"
        Comment,       // up to "--"
        CommentDash,   // one "-" seen
        CommentClose,  // up to ">"
        SkipTag,       // "<!" markup other than comments, up to ">"
        EndTag,
        StartName,
        InTag,     // between attributes
        TagSlash,  // "/" in a start tag: ">" must follow
        AttributeName,
        AttributeSeek,  // up to the value's opening double quote
        AttributeValue,
        Entity,         // after "&", in a value or a text
        EntityA,        // "&a": "m" or "p" follows
        EntitySkip,     // up to ";"
        EntityNumber,   // after "&#": "x" for a hexadecimal code, else decimal digits
        EntityDecimal,  // "0x" after "&#" also starts a hexadecimal code, as the writer gives it
        EntityHex,
        Text,  // after a start tag
    };

    bool fail(const char* message) {
        mpMessage = message;
        return false;
    }
    bool put(char c) {
        if (mFill == ZeXmlParser::kTokenSize)
            return fail("Tag too long.");
        mpToken[mFill++] = c;
        return true;
    }
    /// The step in a processing instruction, the declaration, a comment or other "<!" markup.
    bool stepMarkup(u8 c);
    /// The step in a start tag after its first byte: its name and attributes.
    bool stepTag(u8 c);
    /// The step in an entity of a value or a text.
    bool stepEntity(u8 c);
    bool putText(u8 c);
    void appendText(char c);
    /// A decoded character goes into the value or the text the entity stands in, never collapsed.
    bool putDecoded(char c) {
        if (mEntityOwner == State::Text) {
            appendText(c);
            return true;
        }
        return put(c);
    }
    bool addEntityDigit(u8 c, u32 base);
    bool putEntityCode();
    void passText(u32 length);
    bool processingInstruction();
    bool startElement(bool isEmpty);
    bool endElement();

    ZeXmlHandler& mHandler;
    char* mpToken;
    u32 mFill = 0;
    State mState = State::Start;
    State mEntityOwner = State::AttributeValue;  // the state an entity returns to
    const char* mpMessage = nullptr;
    ZeXmlAttribute mAttribute[ZeXmlParser::kAttributeMax] = {};  // texts in the token buffer
    u32 mAttributeNum = 0;
    u32 mDataAt = 0;                         // token offset of a processing instruction's data
    u32 mOpen[ZeXmlParser::kDepthMax] = {};  // name hashes of the open elements
    u32 mDepth = 0;
    u32 mEntityCode = 0;  // the numeric character reference being read
    u32 mEntityDigits = 0;
    bool mHasElement = false;
};

// Dispatches the byte on the state; the markup, tag and entity states have their own steps. Bytes after
// an end tag, "/>", a comment or an instruction are dropped up to the next "<": only text that follows a
// start tag reaches the handler.
bool Tokenizer::step(u8 c) {
    switch (mState) {
    case State::Start:
        if (c == 0xFF || c == 0xFE) {
            mState = State::Mark;
            return true;
        }
        // No byte-order mark: the first byte is read again as the document's.
        mState = State::Outside;
        return step(c);
    case State::Mark:
        mState = State::Outside;
        return true;
    case State::Outside:
        if (c == '<')
            mState = State::TagOpen;
        return true;
    case State::TagOpen:
        mFill = 0;
        mAttributeNum = 0;
        if (c == '?')
            mState = State::PiStart;
        else if (c == '!')
            mState = State::Bang;
        else if (c == '/')
            mState = State::EndTag;
        else if (c == '>' || c == '<')
            return fail(kBadSyntax);
        else if (!isBlank(c)) {
            mState = State::StartName;
            return put(char(c));
        }
        return true;
    case State::PiStart:
    case State::Declaration:
    case State::DeclarationQuote:
    case State::PiTarget:
    case State::PiData:
    case State::PiEnd:
    case State::Bang:
    case State::CommentOpen:
    case State::Comment:
    case State::CommentDash:
    case State::CommentClose:
    case State::SkipTag:
        return stepMarkup(c);
    case State::EndTag:
        if (c == '>') {
            mState = State::Outside;
            return put('\0') && endElement();
        }
        return isBlank(c) || put(char(c));
    case State::StartName:
    case State::InTag:
    case State::TagSlash:
    case State::AttributeName:
    case State::AttributeSeek:
    case State::AttributeValue:
        return stepTag(c);
    case State::Entity:
    case State::EntityA:
    case State::EntitySkip:
    case State::EntityNumber:
    case State::EntityDecimal:
    case State::EntityHex:
        return stepEntity(c);
    case State::Text:
        if (c == '<') {
            // A text that collapsed to one blank is not passed on.
            if (mFill > 0 && !(mFill == 1 && mpToken[0] == ' '))
                passText(mFill);
            mFill = 0;
            mState = State::TagOpen;
            return true;
        }
        if (c == '&') {
            mEntityOwner = State::Text;
            mState = State::Entity;
            return true;
        }
        return putText(c);
    }
    return true;
}

// "<?x" opens the declaration, reported to the handler at once; any other "<?" is a processing
// instruction whose target and data are split in the token buffer at `mDataAt`.
bool Tokenizer::stepMarkup(u8 c) {
    switch (mState) {
    case State::PiStart:
        if (c == 'x') {
            mHandler.declaration();
            mState = State::Declaration;
            return true;
        }
        mState = State::PiTarget;
        return step(c);
    case State::Declaration:
        if (c == '"')
            mState = State::DeclarationQuote;
        else if (c == '>')
            mState = State::Outside;
        return true;
    case State::DeclarationQuote:
        if (c == '"')
            mState = State::Declaration;
        return true;
    case State::PiTarget:
        if (isBlank(c) || c == '?') {
            if (!put('\0'))
                return false;
            mDataAt = mFill;
            mState = State::PiData;
            return c == '?' ? step(c) : true;
        }
        return put(char(c));
    case State::PiData:
        if (c == '?') {
            mState = State::PiEnd;
            return processingInstruction();
        }
        return put(char(c));
    case State::PiEnd:
    case State::CommentClose:
    case State::SkipTag:
        if (c == '>')
            mState = State::Outside;
        return true;
    case State::Bang:
        mState = c == '-' ? State::CommentOpen : State::SkipTag;
        return mState == State::SkipTag ? step(c) : true;
    case State::CommentOpen:
        if (c == '-')
            mState = State::Comment;
        return true;
    case State::Comment:
        if (c == '-')
            mState = State::CommentDash;
        return true;
    case State::CommentDash:
        mState = c == '-' ? State::CommentClose : State::Comment;
        return true;
    default:
        return true;
    }
}

// Name and attribute texts end in a zero in the token buffer; `mAttribute` points into it. Only
// double-quoted values are read.
bool Tokenizer::stepTag(u8 c) {
    switch (mState) {
    case State::StartName:
        if (c == '/' || c == '>' || isBlank(c)) {
            if (!put('\0'))
                return false;
            mState = State::InTag;
            return step(c);
        }
        return put(char(c));
    case State::InTag:
        if (c == '/') {
            mState = State::TagSlash;
        } else if (c == '>') {
            mState = State::Text;
            if (!startElement(false))
                return false;
            mFill = 0;
        } else if (!isBlank(c)) {
            if (mAttributeNum == ZeXmlParser::kAttributeMax)
                return fail("Too many attributes.");
            mAttribute[mAttributeNum].mpName = mpToken + mFill;
            mState = State::AttributeName;
            return put(char(c));
        }
        return true;
    case State::TagSlash:
        if (c != '>')
            return fail(kBadSyntax);
        mState = State::Outside;
        return startElement(true);
    case State::AttributeName:
        if (c == '=' || isBlank(c)) {
            mState = State::AttributeSeek;
            return put('\0');
        }
        if (c == '>' || c == '/')
            return fail(kBadSyntax);
        return put(char(c));
    case State::AttributeSeek:
        if (c == '"') {
            mAttribute[mAttributeNum].mpValue = mpToken + mFill;
            mState = State::AttributeValue;
        } else if (c == '>') {
            return fail(kBadSyntax);
        }
        return true;
    case State::AttributeValue:
        if (c == '"') {
            ++mAttributeNum;
            mState = State::InTag;
            return put('\0');
        }
        if (c == '&') {
            mEntityOwner = State::AttributeValue;
            mState = State::Entity;
            return true;
        }
        return put(char(c));
    default:
        return true;
    }
}

// Named entities are told apart by their first letter ("&a" by its second) and the rest is skipped up
// to ";"; numeric ones are decimal or hexadecimal codes.
bool Tokenizer::stepEntity(u8 c) {
    switch (mState) {
    case State::Entity:
        mState = State::EntitySkip;
        switch (c) {
        case 'l':
            return putDecoded('<');
        case 'g':
            return putDecoded('>');
        case 'q':
            return putDecoded('"');
        case 'a':
            mState = State::EntityA;
            return true;
        case '#':
            mState = State::EntityNumber;
            mEntityCode = 0;
            mEntityDigits = 0;
            return true;
        default:
            return fail(kBadSyntax);
        }
    case State::EntityA:
        mState = State::EntitySkip;
        if (c == 'm')
            return putDecoded('&');
        if (c == 'p')
            return putDecoded('\'');
        return fail(kBadSyntax);
    case State::EntitySkip:
        if (c == ';')
            mState = mEntityOwner;
        else if (c == (mEntityOwner == State::Text ? '<' : '"'))
            return fail(kBadSyntax);
        return true;
    case State::EntityNumber:
        mState = c == 'x' ? State::EntityHex : State::EntityDecimal;
        return c == 'x' || step(c);
    case State::EntityDecimal:
        if (c == 'x' && mEntityDigits == 1 && mEntityCode == 0) {
            mState = State::EntityHex;
            mEntityDigits = 0;
            return true;
        }
        return c == ';' ? putEntityCode() : addEntityDigit(c, 10);
    case State::EntityHex:
        return c == ';' ? putEntityCode() : addEntityDigit(c, 16);
    default:
        return true;
    }
}

bool Tokenizer::putText(u8 c) {
    if (isBlank(c)) {
        if (mFill > 0 && mpToken[mFill - 1] == ' ')
            return true;
        c = ' ';
    }
    appendText(char(c));
    return true;
}

void Tokenizer::appendText(char c) {
    mpToken[mFill++] = c;
    if (mFill < ZeXmlParser::kTextMax)
        return;
    // A long text goes out in pieces cut at its last space.
    u32 cut = mFill;
    while (cut > 1 && mpToken[cut - 1] != ' ')
        --cut;
    cut = cut > 1 ? cut - 1 : mFill;
    const u32 rest = mFill - cut;
    const char first = mpToken[cut];  // the terminator lands on it
    passText(cut);
    mpToken[cut] = first;
    std::memmove(mpToken, mpToken + cut, rest);
    mFill = rest;
}

bool Tokenizer::addEntityDigit(u8 c, u32 base) {
    u32 digit = base;
    if (c >= '0' && c <= '9')
        digit = u32(c - '0');
    else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        digit = u32((c | 0x20) - 'a' + 10);
    if (digit >= base)
        return fail(kBadSyntax);
    mEntityCode = mEntityCode * base + digit;
    ++mEntityDigits;
    return mEntityCode <= 0x10FFFF || fail(kBadSyntax);
}

/// The character of a numeric reference, as UTF-8: the encoding every document of the engine uses.
bool Tokenizer::putEntityCode() {
    const u32 code = mEntityCode;
    if (mEntityDigits == 0 || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        return fail(kBadSyntax);
    mState = mEntityOwner;
    if (code < 0x80)
        return putDecoded(char(code));
    if (code < 0x800)
        return putDecoded(char(0xC0 | code >> 6)) && putDecoded(char(0x80 | (code & 0x3F)));
    if (code < 0x10000)
        return putDecoded(char(0xE0 | code >> 12)) && putDecoded(char(0x80 | ((code >> 6) & 0x3F))) &&
               putDecoded(char(0x80 | (code & 0x3F)));
    return putDecoded(char(0xF0 | code >> 18)) && putDecoded(char(0x80 | ((code >> 12) & 0x3F))) &&
           putDecoded(char(0x80 | ((code >> 6) & 0x3F))) && putDecoded(char(0x80 | (code & 0x3F)));
}

void Tokenizer::passText(u32 length) {
    mpToken[length] = '\0';
    mHandler.text(mpToken, length + 1);
}

bool Tokenizer::processingInstruction() {
    if (!put('\0'))
        return false;
    mHandler.processingInstruction(mpToken, mpToken + mDataAt);
    return true;
}

bool Tokenizer::startElement(bool isEmpty) {
    mHasElement = true;
    mHandler.startElement(mpToken, mAttribute, mAttributeNum);
    if (isEmpty) {
        mHandler.endElement(mpToken);
        return true;
    }
    if (mDepth == ZeXmlParser::kDepthMax)
        return fail("Elements nested too deeply.");
    mOpen[mDepth++] = zeHashName(mpToken);
    return true;
}

bool Tokenizer::endElement() {
    if (mDepth == 0 || mOpen[mDepth - 1] != zeHashName(mpToken))
        return fail("End tag does not match the open element.");
    --mDepth;
    mHandler.endElement(mpToken);
    return true;
}

bool Tokenizer::finish() {
    switch (mState) {
    case State::Start:
    case State::Mark:
    case State::Outside:
    case State::Text:
        if (mDepth > 0)
            return fail("Element not closed at the end of the document.");
        // An empty stream, or one cut before its first element, is no document.
        return mHasElement || fail("Document has no element.");
    default:
        return fail("Document ends inside markup.");
    }
}

}  // namespace

bool ZeXmlParser::parse(ZeXmlHandler& handler) {
    mErrorOffset = 0;
    auto* chunk = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kChunkSize, 16));
    auto* token = static_cast<char*>(zeAlloc(ZeHeapSlot::Temp, kTokenSize, 16));
    bool ok = chunk && token;
    const char* message = "Out of memory.";
    if (ok) {
        Tokenizer tokenizer(handler, token);
        u32 offset = 0;
        while (ok) {
            const u32 got = mpStream->read(chunk, kChunkSize);
            if (got == 0)
                break;
            for (u32 i = 0; ok && i < got; ++i) {
                ok = tokenizer.step(chunk[i]);
                offset += ok ? 1 : 0;
            }
        }
        ok = ok && tokenizer.finish();
        message = tokenizer.getMessage();
        mErrorOffset = ok ? 0 : offset;
    }
    if (ok)
        handler.endDocument();
    else
        handler.error(message);
    zeFree(token);
    zeFree(chunk);
    return ok;
}
