/*
 * Builds four tire records with default placement, axle, steering and handbrake settings, and
 * deletes them with the resource.
 */
#include "rHavokVehicleData.h"

ZE_CLASS_DEFINE(rHavokVehicleData, cResource, Resource)

rHavokVehicleData::rHavokVehicleData() {
    for (TireData*& tire : mpTireWk)
        tire = new TireData;
    static const ZeVector3 kHardpoint[4] = {
        {-100, 20, 200}, {100, 20, 200}, {-100, 20, -200}, {100, 20, -200}};
    for (u32 i = 0; i < 4; ++i) {
        TireData& tire = *mpTireWk[i];
        // Tires 0 and 1 sit at z 200 and steer; 2 and 3 sit at z -200 and take the handbrake.
        const bool isFront = i < 2;
        tire.axle = isFront ? 0 : 1;
        tire.doesWheelSteer = isFront;
        tire.isConnectedToHandbrake = !isFront;
        tire.hardpointCs = kHardpoint[i];
    }
}

rHavokVehicleData::~rHavokVehicleData() {
    for (TireData* tire : mpTireWk)
        delete tire;
}
