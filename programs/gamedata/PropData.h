#pragma once
// The breakable props and the pick-up the quay's object set places by the street's start: a ball riding
// one rigid body, a concrete wall cut into nineteen pieces that become rigid bodies when it breaks, a sheet
// of glass that shatters on the first hit and a glowing container that scatters thermal-energy pick-ups
// when destroyed.
#include "DataFiles.h"
#include "ZeVector.h"

#include <vector>

/// A stage object's place in an object set: its class id (0x06NNNN00), where it stands, its yaw in
/// degrees and the id of its brain, 0 for a prop without one.
struct StageProp {
    u32 mClassId;
    ZeVector3 mAt;
    f32 mYaw;
    u32 mBrainId;
};

/// The quay's props, on its paving between the start and the first houses.
std::vector<StageProp> quayProps();

/// The effect-list ids of the quay's props, each once.
std::vector<u32> quayPropEffectIds();

/// Every file of the props' resource chains: their figures, push-apart and hit data, the wall's piece
/// layouts, their own and their materials' sound banks and their effect lists as one-entry archives.
std::vector<DataFile> quayPropFiles(DataFlavour flavour);
