#pragma once
// The maker of the staff roll's stage, which the staff roll screen makes on its first frame; the stage is a
// unit of the flow (uStaffRollScr), which defines this.
class uModel;

class cStaffRollStage {
public:
    /// A new stage unit, on no move line yet; null when out of memory.
    static uModel* create();
};
