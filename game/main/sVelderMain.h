#pragma once
// The game's main object: its heaps, its systems in their fixed order, and the game's random numbers.
#include "ZeRandom.h"
#include "sMain.h"

class ZeHeapAllocator;
class sKeyboard;
class sMouse;
class sPad;
class sResource;
class sVelderRender;
class sVelderUnit;

class sVelderMain : public sMain {
    ZE_CLASS(sVelderMain, sMain)
public:
    enum Heap : u32 { Resource, System, Unit, Geom, Area, Effect, Temp, Array, Material, HeapNum };

    /// Creates the heaps, then the systems; the application reads their settings items afterwards.
    sVelderMain();
    /// Deletes the systems, then releases the heaps.
    ~sVelderMain() override;

    /// The game frame: keeps frames running while the window is inactive, times the frame and moves the
    /// units.
    void move() override;
    void cleanup() override;
    /// The systems' tool-menu entries around the main system's own.
    void registerSystemMenu(ZePropertyList& list) override;

    /// Creates the nine heaps from the static "Default" allocator and points the slots at them.
    static void createHeaps();
    /// Destroys the heaps in shut-down order; the slots are emptied first.
    static void releaseHeaps();
    static ZeHeapAllocator* getHeap(Heap heap);

    ZeRandom& getRandom() { return mRandom; }
    sResource* getResource() const { return mpResource; }
    sVelderUnit* getUnit() const { return mpUnit; }
    sVelderRender* getRender() const { return mpRender; }
    f32 getBaseFps() const { return mBaseFps; }

private:
    ZeRandom mRandom;
    sResource* mpResource = nullptr;
    sVelderUnit* mpUnit = nullptr;
    sVelderRender* mpRender = nullptr;
    sPad* mpPad = nullptr;
    sKeyboard* mpKeyboard = nullptr;
    sMouse* mpMouse = nullptr;
    f32 mBaseFps = 29.9699f;   // frame rate of the game's frame
    f32 mFakeFpsMax = 120.0f;  // highest rate of the variable frame
};
