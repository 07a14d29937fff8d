#pragma once
// The broken-off arm of a sickle-armed creature, one class per creature form and side. The creature
// requests and releases their sets with its own.
#include "cResMan.h"
#include "uOmBases.h"

class uOmKamaBreakParts : public uOm40XX {
    ZE_CLASS(uOmKamaBreakParts, uOm40XX)
public:
    ~uOmKamaBreakParts() override = default;
};

class uOm4007 : public uOmKamaBreakParts {
    ZE_CLASS(uOm4007, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06400700;
    static constexpr const char* kModel = "model\\gh\\gh00\\om4007";
    static bool requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }
    static void releaseResources() { sResMan.release(); }
    static cResMan sResMan;
};

class uOm4008 : public uOmKamaBreakParts {
    ZE_CLASS(uOm4008, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06400800;
    static constexpr const char* kModel = "model\\gh\\gh00\\om4008";
    static bool requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }
    static void releaseResources() { sResMan.release(); }
    static cResMan sResMan;
};

class uOm401E : public uOmKamaBreakParts {
    ZE_CLASS(uOm401E, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06401E00;
    static constexpr const char* kModel = "model\\gh\\gh16\\om401e";
    static bool requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }
    static void releaseResources() { sResMan.release(); }
    static cResMan sResMan;
};

class uOm401F : public uOmKamaBreakParts {
    ZE_CLASS(uOm401F, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06401F00;
    static constexpr const char* kModel = "model\\gh\\gh16\\om401f";
    static bool requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }
    static void releaseResources() { sResMan.release(); }
    static cResMan sResMan;
};
