#pragma once
// Streaming XML writer: tab indents, CR LF line ends, text and attribute values escaped on the way out.
#include "ZeTypes.h"

class ZeStream;

class ZeXmlWriter {
public:
    static constexpr u32 kDepthMax = 511;  // open elements at once
    static constexpr u32 kBufferSize = 4096;
    static constexpr u32 kWriteAt = 3500;  // the buffer goes to the stream once it holds this much

    explicit ZeXmlWriter(ZeStream& stream);
    /// Hands what the buffer still holds to the stream.
    virtual ~ZeXmlWriter();
    ZeXmlWriter(const ZeXmlWriter&) = delete;
    ZeXmlWriter& operator=(const ZeXmlWriter&) = delete;

    /// The stream's flush; the writer's own buffer is not written by it.
    virtual void flush();

    /// The declaration: version 1.0, encoding utf-8.
    void beginDocument();
    /// Opens an element inside the current one. `name` is not copied: it must live until the element ends.
    /// Elements nested deeper than kDepthMax are left out with everything inside them.
    void beginElement(const char* name);
    /// Only while the current start tag is open; ignored otherwise.
    void addAttribute(const char* name, const char* value);
    /// Text inside the current element; nothing happens when no element is open.
    void addText(const char* text);
    /// Text that must read back as it stands: unless a child element follows it, the end tag comes right
    /// after it instead of on an indented line, whose blanks a reader would take as part of the text.
    void addExactText(const char* text);
    /// "/>" for an element without children, else the indented end tag.
    void endElement();
    void newLine();
    void indent(u32 tabs);
    /// Markup characters become entities, control characters "&#0x..;"; UTF-8 passes unchanged.
    void writeEscaped(const char* text);
    /// Hands the buffered bytes to the stream.
    void writeBuffer();

    u32 getDepth() const { return mDepth; }

private:
    struct Element {
        const char* mpName;  // the caller's text
        u16 mIsStartOpen;
        u16 mChildNum;
        bool mIsExactTextLast;  // the end tag follows the text directly
    };

    static void countChild(Element& element);
    void put(char c);
    void put(const char* text);
    /// The buffer goes to the stream once it holds kWriteAt bytes or more.
    void writeIfFull();

    ZeStream* mpStream;                    // not owned
    Element mElement[kDepthMax + 1] = {};  // entry 0 is never used
    u32 mDepth = 0;
    u32 mSkipDepth = 0;  // elements opened beyond kDepthMax and not closed yet
    char mBuffer[kBufferSize];
    u32 mFill = 0;
};
