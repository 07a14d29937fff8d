#pragma once
// A think's post to the item manager: the item it asks about, the answer and up to four entries.
#include "ZeObject.h"

class cUnit;

class cItemPost : public ZeObject {
    ZE_CLASS(cItemPost, ZeObject)
public:
    static constexpr u32 kEntryNum = 4;

    /// One entry: an item by kind and index.
    struct Entry {
        s32 mKind = 0;
        s32 mIndex = -1;
    };

    cItemPost() = default;
    ~cItemPost() override = default;

    /// Adds an entry; false when the four are taken.
    bool addEntry(s32 kind, s32 index);
    void clearEntries() { mEntryNum = 0; }
    /// The item manager's unit of the post's kind and index; null without one.
    cUnit* getItem() const;

    s32 mKind = 0;
    s32 mIndex = -1;
    s32 mReplyStatus = 0;
    Entry mEntry[kEntryNum];
    u32 mEntryNum = 0;
};
