#pragma once
// The controller's item mediator: hands its think's item post to the item manager once a controller move,
// and ties the manager's replies to the request that caused them.
#include "ZeObject.h"

class cItemPost;
class uControl;

class cItemMediate : public ZeObject {
    ZE_CLASS(cItemMediate, ZeObject)
public:
    static constexpr u32 kNoThink = 0xFFFFFFFF;

    cItemMediate() = default;
    ~cItemMediate() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// Runs the request of each entry of the think's post in order, then empties the post. An accepted hold
    /// stores the think's unique id `thinkId` and sets the post's `mIsNeedCancel`; an accepted give-back
    /// clears it.
    void processPost(uControl& controller, cItemPost& post, u32 thinkId);
    /// Writes the reply into the think's post when the think is a network puppet or made the stored
    /// request; false, the post untouched, otherwise.
    bool deliverReply(cItemPost& post, u32 thinkId, bool isPuppet, s32 kind, s8 index, s32 status) const;

    u32 mUniqueID = kNoThink;  // the think of the last accepted hold request
    u8 mSerial = 255;          // raised before every hold request
};
