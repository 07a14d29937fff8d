#pragma once
// The item mediator: hands a think's item post to the item manager once a frame.
#include "ZeTypes.h"

class cItemPost;

class cItemMediate {
public:
    /// Processes the post's entries, which are then cleared; the posts processed are counted.
    static void processPost(cItemPost& post);
    static u32 getProcessNum() { return sProcessNum; }

private:
    static u32 sProcessNum;
};
