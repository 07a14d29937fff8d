// The renderer's element table: every device object, its references and the per-frame sweep of the objects
// no frame holds any more.
#include "sRender.h"

#include "cTransElement.h"
#include "sMain.h"

void sRender::addElement(cTrans::Element* element) {
    ZeScopedLock lock(mElementLock);
    mElement.append() = element;
}

bool sRender::deleteIfFree(cTrans::Element* element) {
    if (element->mRefCount > 0 || element->isProtected())
        return false;
    delete element;
    return true;
}

void sRender::releaseElement(cTrans::Element* element) {
    if (!element)
        return;
    ZeScopedLock lock(mElementLock);
    --element->mRefCount;
    if (element->mRefCount > 0 || element->isProtected())
        return;
    for (u32 i = 0; i < mElement.num(); ++i) {
        if (mElement[i] == element) {
            mElement.removeSwap(i);
            break;
        }
    }
    delete element;
}

void sRender::sweepRun(void* object, uintptr_t, uintptr_t clearIndex) {
    SweepRun& run = *static_cast<SweepRun*>(object);
    cRenderTable<cTrans::Element*>& table = run.mpRender->mElement;
    for (u32 i = run.mBegin; i < run.mEnd; ++i) {
        cTrans::Element* element = table[i];
        element->mUseMark[clearIndex] = 0;
        if (deleteIfFree(element)) {
            table[i] = nullptr;
            ++run.mDeleted;
        }
    }
}

// Clears each element's use mark of the record index not in use and deletes every unprotected element
// without references, in runs of `kSweepRun` elements shared out as jobs when a main loop exists; the table
// is then closed up.
void sRender::sweepElements() {
    ZeScopedLock lock(mElementLock);
    const uintptr_t clearIndex = cTrans::getRecordIndex() ^ 1;
    mSweepRun.clear();
    for (u32 end = mElement.num(); end > 0;) {
        const u32 begin = end > kSweepRun ? end - kSweepRun : 0;
        SweepRun& run = mSweepRun.append();
        run.mpRender = this;
        run.mBegin = begin;
        run.mEnd = end;
        end = begin;
    }
    if (sMain* main = sMain::spInstance) {
        for (SweepRun& run : mSweepRun)
            main->addJob(&run, &sRender::sweepRun, clearIndex);
        main->runJobs(sMain::JobExtra);
    } else {
        for (SweepRun& run : mSweepRun)
            sweepRun(&run, 0, clearIndex);
    }
    u32 deleted = 0;
    for (const SweepRun& run : mSweepRun)
        deleted += run.mDeleted;
    if (deleted == 0)
        return;
    u32 kept = 0;
    for (u32 i = 0; i < mElement.num(); ++i) {
        if (mElement[i])
            mElement[kept++] = mElement[i];
    }
    mElement.truncate(kept);
}
