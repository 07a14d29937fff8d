#pragma once
// The shards a sickle-armed creature or its broken arm leaves: the ordinary set and the set of a frozen
// death. The creature requests and releases their sets with its own.
#include "cResMan.h"
#include "uOmBases.h"

class uOmKamaIceBreak : public uOm40XX {
    ZE_CLASS(uOmKamaIceBreak, uOm40XX)
public:
    ~uOmKamaIceBreak() override = default;
};

class uOm4016 : public uOmKamaIceBreak {
    ZE_CLASS(uOm4016, uOmKamaIceBreak)
public:
    static constexpr u32 kClassId = 0x06401600;
    static constexpr const char* kModel = "model\\om\\om4016\\om4016";
    static bool requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }
    static void releaseResources() { sResMan.release(); }
    static cResMan sResMan;
};

class uOm4021 : public uOmKamaIceBreak {
    ZE_CLASS(uOm4021, uOmKamaIceBreak)
public:
    static constexpr u32 kClassId = 0x06402100;
    static constexpr const char* kModel = "model\\om\\om4021\\om4021";
    static bool requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }
    static void releaseResources() { sResMan.release(); }
    static cResMan sResMan;
};
