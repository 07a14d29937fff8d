#pragma once
// Byte-level XML tokenizer reporting elements, attributes and text to a handler; builds no tree.
#include "ZeProperty.h"

class ZeStream;

/// Receiver of parser events; the base ignores them, except text, which goes to the debugger output.
class ZeXmlHandler {
public:
    virtual ~ZeXmlHandler() = default;
    virtual void endDocument() {}
    virtual void endElement(const char* /*name*/) {}
    /// `length` counts the terminating zero.
    virtual void text(const char* chars, u32 length);
    virtual void processingInstruction(const char* /*target*/, const char* /*data*/) {}
    /// The "<?xml ...?>" declaration (any processing instruction whose target starts with 'x').
    virtual void declaration() {}
    /// The attribute texts live in the parser's buffer and are valid only during the call.
    virtual void startElement(const char* /*name*/, const ZeXmlAttribute* /*attributes*/, u32 /*count*/) {}
    virtual void error(const char* /*message*/) {}
};

class ZeXmlParser {
public:
    static constexpr u32 kChunkSize = 4096;
    static constexpr u32 kTokenSize = 4096;  // one tag: its name, attribute names, values, terminators
    static constexpr u32 kAttributeMax = 512;
    static constexpr u32 kDepthMax = 512;  // elements open at once
    static constexpr u32 kTextMax = kTokenSize - 1;

    explicit ZeXmlParser(ZeStream& stream) : mpStream(&stream) {}
    virtual ~ZeXmlParser() = default;

    /// Reads the stream to its end. True when the document was read whole; false after `error` was called:
    /// "Unknown error." for a bad tag or entity, or a message naming the structural fault (an element left
    /// open, an end tag that closes another element, a document cut inside markup or before its first
    /// element, a limit exceeded).
    /// Entities are decoded in attribute values and in element text: the five named ones, and numeric
    /// references in decimal ("&#31;"), hexadecimal ("&#x1f;") and the writer's "&#0x1f;" form, given as
    /// UTF-8. Runs of blanks in text collapse to one space; a decoded character is kept as it stands, so
    /// the control characters the writer escapes read back unchanged. Single-quoted values are not
    /// understood.
    virtual bool parse(ZeXmlHandler& handler);

    /// Offset of the byte at which the last parse failed.
    u32 getErrorOffset() const { return mErrorOffset; }

private:
    ZeStream* mpStream;  // not owned
    u32 mErrorOffset = 0;
};
