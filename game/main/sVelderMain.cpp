#include "sVelderMain.h"

#include "ZeHeapAllocator.h"
#include "sApp.h"
#include "sKeyboard.h"
#include "sMouse.h"
#include "sPad.h"
#include "sResource.h"
#include "sVelderRender.h"
#include "sVelderUnit.h"

ZE_CLASS_DEFINE(sVelderMain, sMain, Static)

namespace {

using Heap = sVelderMain::Heap;

constexpr u32 kResourceRingSize = 0x200000;

struct HeapDesc {
    const char* mpName;
    u16 mType;
    u32 mSize;
};

constexpr HeapDesc kHeapDesc[sVelderMain::HeapNum] = {
    {"Resource", 3, 0x10000000}, {"System", 3, 0x3600007}, {"Unit", 3, 0x1400000},
    {"Geom", 3, 0x200000},       {"Area", 3, 0x100000},    {"Effect", 3, 0xA00000},
    {"Temp", 3, 0x1600000},      {"Array", 3, 0x400000},   {"Material", 1, 0x100000},
};

constexpr Heap kReleaseOrder[sVelderMain::HeapNum] = {
    sVelderMain::Resource, sVelderMain::Unit,   sVelderMain::System, sVelderMain::Geom, sVelderMain::Area,
    sVelderMain::Material, sVelderMain::Effect, sVelderMain::Temp,   sVelderMain::Array};

ZeHeapAllocator* sHeap[sVelderMain::HeapNum] = {};

}  // namespace

sVelderMain::sVelderMain() {
    mIsMultiThread = 1;
    if (sApp::spInstance)
        sApp::spInstance->setBackgroundMove(true);
    setFrameWait(false);
    createHeaps();
    setHeapsThreadSafe();
    {
        cSystemLock guard(*this);
        mRandom.seed(35325);
    }
    // The systems, in their fixed order; one whose allocation fails stays null. Later systems join here
    // at their places.
    mpResource = new sResource(kResourceRingSize);
    mpUnit = new sVelderUnit;
    // The renderer needs the application's window to present to.
    if (sApp::spMainWindow)
        mpRender = new sVelderRender(0, 2, 0x1400000, 0x400000);
    mpPad = new sPad;
    mpKeyboard = new sKeyboard;
    mpMouse = new sMouse;
    mFps = mBaseFps;
    mRandom.seed(5619760);
    mMaxFps = mFakeFpsMax;
}

sVelderMain::~sVelderMain() {
    // The loader and its workers end before anything they touch goes.
    if (mpResource)
        mpResource->stopThreads();
    delete mpMouse;
    mpMouse = nullptr;
    delete mpKeyboard;
    mpKeyboard = nullptr;
    delete mpPad;
    mpPad = nullptr;
    delete mpRender;
    mpRender = nullptr;
    delete mpUnit;
    mpUnit = nullptr;
    delete mpResource;
    mpResource = nullptr;
    releaseHeaps();
}

void sVelderMain::move() {
    if (sApp::spInstance)
        sApp::spInstance->setBackgroundMove(true);
    sMain::move();
    // Input is read on the first update step of a frame, before the units move.
    if (mpPad)
        mpPad->move();
    if (mpKeyboard)
        mpKeyboard->move();
    if (mpMouse)
        mpMouse->move();
    if (mpUnit) {
        mpUnit->move();
        mpUnit->move3();
    }
}

void sVelderMain::cleanup() {
    if (mpUnit)
        mpUnit->cleanup();
    if (mpResource)
        mpResource->cleanup();
}

void sVelderMain::registerSystemMenu(ZePropertyList& list) {
    if (mpResource)
        mpResource->registerSystemMenu(list);
    sMain::registerSystemMenu(list);
    if (mpUnit)
        mpUnit->registerSystemMenu(list);
}

void sVelderMain::createHeaps() {
    for (u32 i = 0; i < HeapNum; ++i) {
        void* memory = allocStatic(sizeof(ZeHeapAllocator));
        sHeap[i] = new (memory) ZeHeapAllocator(kHeapDesc[i].mpName, kHeapDesc[i].mType, kHeapDesc[i].mSize);
    }
    sHeap[Unit]->setAttr(sHeap[Unit]->getAttr() | ZeAllocator::AttrZeroFill);

    zeSetSlot(ZeHeapSlot::Default, sHeap[Resource]);
    zeSetSlot(ZeHeapSlot::Temp, sHeap[Temp]);
    zeSetSlot(ZeHeapSlot::Text, sHeap[Array]);
    zeSetSlot(ZeHeapSlot::Unit, sHeap[Unit]);
    zeSetSlot(ZeHeapSlot::Geom, sHeap[Geom]);
    zeSetSlot(ZeHeapSlot::Resource, sHeap[Resource]);
    zeSetSlot(ZeHeapSlot::System, sHeap[System]);
    zeSetSlot(ZeHeapSlot::Area, sHeap[Area]);
    zeSetSlot(ZeHeapSlot::Effect, sHeap[Effect]);
    zeSetSlot(ZeHeapSlot::Material, sHeap[Material]);
}

void sVelderMain::releaseHeaps() {
    // The slots stop naming a heap before it goes, so nothing allocates from a destroyed heap.
    for (u32 slot = u32(ZeHeapSlot::Default); slot < u32(ZeHeapSlot::Count); ++slot)
        zeSetSlot(ZeHeapSlot(slot), nullptr);
    for (Heap heap : kReleaseOrder) {
        delete sHeap[heap];
        sHeap[heap] = nullptr;
    }
}

ZeHeapAllocator* sVelderMain::getHeap(Heap heap) { return heap < HeapNum ? sHeap[heap] : nullptr; }
