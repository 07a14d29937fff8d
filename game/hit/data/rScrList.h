#pragma once
// A script scene's resource list ("rsl"): 64 entries naming what the scene start-up loads. The file is a
// binary object file whose root is the entry array itself.
#include "ZeArray.h"
#include "ZeText.h"
#include "cResource.h"

class rScrList : public cResource {
    ZE_CLASS(rScrList, cResource)
public:
    static constexpr u32 kEntryNum = 64;
    static constexpr u16 kVersion = 0;

    /// One entry: what it is, a name and four parameters whose meaning depends on the type.
    class ScrListTable : public ZeObject {
        ZE_CLASS(ScrListTable, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        ZeText mListName;
        u32 mType = 0;  // 0: an empty entry
        s32 mPara1 = 0;
        s32 mPara2 = 0;
        s32 mPara3 = 0;
        s32 mPara4 = 0;
    };

    rScrList();
    ~rScrList() override = default;

    const char* getExtension() const override { return "rsl"; }
    /// Empties the list and fills it with 64 empty entries; false when they cannot be made.
    bool create() override;
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Deletes every entry and empties the list.
    void unload() override { mScrListTable.clear(); }
    void registerProperties(ZePropertyList& list) override;

    /// Copies entry `index` into `out`, sharing its name; false past the count, for an empty slot and for
    /// an element of another class.
    bool getEntry(u32 index, ScrListTable& out) const;
    u32 getEntryNum() const { return mScrListTable.getLength(); }

    ZeArray mScrListTable;  // owns its entries
};
