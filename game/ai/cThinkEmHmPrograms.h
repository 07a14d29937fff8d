#pragma once
// The enemy soldiers' think programs: standby, patrol, alert and battle programs with their interrupts,
// assembled once from shared routines that the programs call.
#include "cThinkProgram.h"

namespace cThinkEmHmPrograms {

/// The model-05 soldier's: action (0, 0) and one frame.
const cThinkProgram& stand();
const cThinkProgram& ambush();
const cThinkProgram& lieInWait();
const cThinkProgram& lookout();
const cThinkProgram& patrolA();
const cThinkProgram& patrolB();
/// Model 42's patrols, without idle motion 130.
const cThinkProgram& patrolA42();
const cThinkProgram& patrolB42();
const cThinkProgram& alertA();
const cThinkProgram& alertB();
const cThinkProgram& alertInterrupt();
const cThinkProgram& mobileBattle();
/// Model 42's: life threshold 20 %, opening charge at 1 in 70, the fights with corner shots.
const cThinkProgram& mobileBattle42();
const cThinkProgram& mobileInterrupt();
const cThinkProgram& battle3();
const cThinkProgram& battle4();
const cThinkProgram& stationaryInterrupt();

}  // namespace cThinkEmHmPrograms
