#pragma once
// A think's post to the item manager: the item it asks about, the answer and up to four entries.
#include "ZeObject.h"

class cUnit;
class uCharacter;

class cItemPost : public ZeObject {
    ZE_CLASS(cItemPost, ZeObject)
public:
    static constexpr u32 kEntryNum = 4;

    /// Entry codes for the item manager.
    enum Code : u32 { CodeHold = 1, CodeRelease = 2, CodeTake = 3, CodeDrop = 4 };
    /// One entry: what `mpChar` asks of `mpItem`.
    struct Entry {
        u32 mCode = 0;
        cUnit* mpItem = nullptr;       // not owned
        uCharacter* mpChar = nullptr;  // not owned
    };

    cItemPost() = default;
    ~cItemPost() override = default;

    /// Adds an entry; false when the four are taken.
    bool addEntry(u32 code, cUnit* item, uCharacter* character);
    bool isFull() const { return mEntryNum >= kEntryNum; }
    void clearEntries() { mEntryNum = 0; }
    /// The item manager's unit of the post's kind and index; null without one.
    cUnit* getItem() const;

    s32 mKind = 0;
    s8 mIndex = -1;        // the byte 255 while the post names no item
    s32 mReplyStatus = 0;  // 1 pending, 2 granted, 3 refused, 4 and 5 refused without cancel
    bool mIsNeedCancel = false;
    Entry mEntry[kEntryNum];
    u32 mEntryNum = 0;
};
