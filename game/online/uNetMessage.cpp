#include "uNetMessage.h"

ZE_CLASS_DEFINE(uNetMessage, cUnit, Unit)

uNetMessage::Post uNetMessage::sPostLog[kPostLogMax];
std::atomic<u32> uNetMessage::sPostNum{0};

void uNetMessage::postMessage(u32 no, const s32* args, u32 argNum) {
    const u32 index = sPostNum.fetch_add(1);
    if (index >= kPostLogMax)
        return;
    Post& post = sPostLog[index];
    post.mNo = no;
    post.mArgNum = argNum < kArgMax ? argNum : kArgMax;
    for (u32 i = 0; i < post.mArgNum; ++i)
        post.mArg[i] = args ? args[i] : 0;
}

u32 uNetMessage::getPostNum() {
    const u32 num = sPostNum.load();
    return num < kPostLogMax ? num : kPostLogMax;
}
