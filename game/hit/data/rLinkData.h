#pragma once
// A route table ("linkdata"): a header and a table of signed 16-bit link values that the path finder
// reads and writes. The twin ("linkdata.xml") is the source.
#include "cResource.h"

class linkDataHead : public ZeObject {
    ZE_CLASS(linkDataHead, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    u16 mVersion = 1;
    u8 mReserved[2] = {};  // not published
    u32 mDataNum = 0;      // links in the table
};

class rLinkData : public cResource {
    ZE_CLASS(rLinkData, cResource)
public:
    static constexpr u16 kVersion = 1;

    rLinkData();
    ~rLinkData() override;

    const char* getExtension() const override { return "linkdata"; }
    /// Reads a binary object file; false when the header's count differs from the links read.
    bool load(ZeStream& stream) override;
    /// The binary class writes nothing.
    bool save(ZeStream&) override { return true; }
    /// Frees the table; the count stays.
    void unload() override { freeLinks(); }
    void registerProperties(ZePropertyList& list) override;

    /// Link `index`; 0 at or past the count or without a table.
    s16 getLink(u32 index) const;
    /// Nothing at or past the count or without a table.
    void setLink(u32 index, s16 value);
    /// Frees the table and makes a new one of `num` zero links; false for 0 or out of memory.
    bool resizeLinks(u32 num);

    linkDataHead mLinkDataHead;

protected:
    /// Checks the count against the table a load read; frees the table when they differ.
    bool checkLoaded();

private:
    static const void* fetchLink(ZeObject* owner, u32 index, void* scratch);
    static void storeLink(ZeObject* owner, const void* value, u32 index);
    static u32 countLinks(ZeObject* owner);
    static void setLinkCount(ZeObject* owner, u32 num);
    void freeLinks();

    s16* mpLinkData = nullptr;  // owned, from the "Resource" heap
    u32 mLinkAllocNum = 0;      // links in the table
};

class rLinkDataXml : public rLinkData {
    ZE_CLASS(rLinkDataXml, rLinkData)
public:
    rLinkDataXml();

    const char* getExtension() const override { return "linkdata.xml"; }
    /// A table of one link of value 0.
    bool create() override { return resizeLinks(1); }
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the binary form; false for an empty table or when the writer fails.
    bool saveNative(ZeStream& stream) override;
};
