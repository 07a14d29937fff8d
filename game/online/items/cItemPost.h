#pragma once
// A think's post to the item manager: the item the last reply concerns, the reply and up to four entries.
#include "ZeObject.h"

class cUnit;

class cItemPost : public ZeObject {
    ZE_CLASS(cItemPost, ZeObject)
public:
    static constexpr u32 kEntryNum = 4;

    /// Entry codes: hold, give back, confirm the hold, release, hold any like the item.
    enum Code : u32 { CodeHold = 1, CodeRelease = 2, CodeTake = 3, CodeDrop = 4, CodeHoldAny = 5 };
    /// `mReplyStatus`.
    enum Reply : s32 {
        ReplyWaiting = 1,
        ReplyGranted = 2,
        ReplyRefused = 3,
        ReplyGiveBackSent = 4,
        ReplyGivenBack = 5
    };
    /// One entry: what `mpChar` asks of `mpItem`.
    struct Entry {
        u32 mCode = 0;
        cUnit* mpItem = nullptr;  // not owned
        cUnit* mpChar = nullptr;  // not owned
    };

    cItemPost() = default;
    ~cItemPost() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// Adds an entry; false when the four are taken.
    bool addEntry(u32 code, cUnit* item, cUnit* character);
    bool isFull() const { return mEntryNum >= kEntryNum; }
    void clearEntries() { mEntryNum = 0; }
    /// The weapon, mech or stage object the post's kind and index name while it lives; null otherwise.
    cUnit* getItem() const;

    s32 mItemKind = 0;
    s8 mItemIndex = -1;    // the byte 255 while the post names no item
    s32 mReplyStatus = 0;  // `Reply`
    bool mIsNeedCancel = false;
    Entry mEntry[kEntryNum];
    u32 mEntryNum = 0;
};
