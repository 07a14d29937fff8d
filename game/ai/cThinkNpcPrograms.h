#pragma once
// The scripted allies' think programs, built from the missions' outlines.
#include "cThinkProgram.h"

namespace cThinkNpcPrograms {

/// The model-04 ally: phases 0 to 5 by script variable 4, then idle.
const cThinkProgram& hm04();
/// Model 41 on its own stage: action (0, 1), 300 frames, again.
const cThinkProgram& hm41Stage();
/// Model 41 of kind 0 or 1 for event set 1 to 6; the kind-1 set-1 program otherwise.
const cThinkProgram& hm41(u8 kind, u8 set);
const cThinkProgram& rg04();
const cThinkProgram& rg08();

}  // namespace cThinkNpcPrograms
