#include "cItemMediate.h"

#include "cItemPost.h"

u32 cItemMediate::sProcessNum = 0;

void cItemMediate::processPost(cItemPost& post) {
    ++sProcessNum;
    post.clearEntries();
}
