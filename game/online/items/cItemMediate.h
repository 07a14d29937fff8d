#pragma once
// The item mediator: hands a think's item post to the item manager once a frame.
#include "ZeTypes.h"

class cItemPost;

class cItemMediate {
public:
    /// The unique id of the think whose item request the mediator carries; 0 when none.
    u32 mId = 0;

    /// Processes the post's entries, which are then cleared; the posts processed are counted.
    static void processPost(cItemPost& post);
    static u32 getProcessNum() { return sProcessNum; }

private:
    static u32 sProcessNum;
};
