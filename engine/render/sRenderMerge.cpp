// The merge of the contexts' sorted lists into one frame list.
#include "sRender.h"

// Repeatedly takes the smallest key among the heads of the contexts' lists, which must already be
// sorted. Equal keys keep context order: heads 5, 3, 3 give the second context first. Merging
// stops at kSortItemMax entries, leaving the rest out.
void sRender::mergeSortList(u32 parity, cTrans* const* contexts, u32 num) {
    u32 next[kTransNum] = {};
    u32 count = 0;
    SortItem* list = mpSortList[parity];
    while (count < kSortItemMax) {
        s32 best = -1;
        for (u32 i = 0; i < num && i < kTransNum; ++i) {
            if (next[i] < contexts[i]->getTagNum() &&
                (best < 0 ||
                 contexts[i]->getItems()[next[i]].mKey < contexts[best]->getItems()[next[best]].mKey))
                best = s32(i);
        }
        if (best < 0)
            break;
        const cTrans::Item& item = contexts[best]->getItems()[next[best]++];
        list[count++] = {contexts[best]->getRecord(item), item.mKey};
    }
    mSortCount[parity] = count;
}
