#pragma once
// The storage system: the signed-in user and what the machine tells of its location.
#include "cSystem.h"

class sStorage : public cSystem {
    ZE_CLASS(sStorage, cSystem)
public:
    sStorage();
    ~sStorage() override;

    u32 getUserIndex() const { return mUserIndex; }
    /// The two-letter ISO 3166 code of the user's location; null while it is unknown.
    const char* getGeoIsoCode() const { return mGeoIso[0] ? mGeoIso : nullptr; }

    /// The storage system; set by the constructor, cleared by the destructor.
    static sStorage* spInstance;

    u32 mUserIndex = 0;
    char mGeoIso[3] = {};
};
