// A new campaign in the Direct3D 9 program over the generated data, walked as in the Direct3D 10 one: the
// soldier runs to the goal and the next briefing comes; run into the abyss, or into the creature's lair
// where its claws kill it, it is lost and Retry plays the stage again; the pause menu, the PDA and the
// mouse's turns; a save moved to the second mission's step continued on the quay, whose beacon clears it to
// the counted result and the third mission's briefing; a save moved to the third mission's step, whose stage
// has no data, brought back to the start-up menu by the failed-load alert.
#include "CampaignWalk.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <memory>

class HVDx09Campaign : public WindowedStart<Dx9Program, kPlayDisplay> {};

TEST_F(HVDx09Campaign, aNewGamesSoldierIsHurtByTheEnemiesFiresByMouseAndRunsByKeyToTheGoal) {
    expectANewGamesSoldierRunToTheGoal(*mpStart, {"HVDx09"});
}

TEST_F(HVDx09Campaign, aNewGamesSoldierRunIntoTheAbyssIsLostAndRetryPlaysTheStageAgain) {
    expectANewGamesSoldierLostInTheAbyssAndRetried(*mpStart);
}

TEST_F(HVDx09Campaign, aNewGamesSoldierPausesOpensItsPdaAndTurnsByMouse) {
    expectANewGamesSoldierPausedWithItsPdaAndTurnedByMouse(*mpStart);
}

TEST_F(HVDx09Campaign, aNewGamesSoldierRunIntoTheCreaturesLairIsKilledByItsClawsAndRetryPlaysTheStageAgain) {
    expectANewGamesSoldierKilledInTheCreaturesLairAndRetried(*mpStart);
}

TEST_F(HVDx09Campaign, aSaveAtTheSecondMissionContinuesOnTheQuayWhoseBeaconClearsItToTheCountedResult) {
    expectASaveAtTheSecondMissionContinuedOnTheQuayToTheCountedResult(*mpStart, {"HVDx09"},
                                                                      HV_DATA_FOLDER_DX9);
}

TEST_F(HVDx09Campaign, aSaveAtTheThirdMissionWhoseStageHasNoDataShowsTheFailedLoadAlertAndTheMenuComesBack) {
    expectASaveAtTheThirdMissionBroughtBackToTheMenuByTheFailedLoad(*mpStart, HV_DATA_FOLDER_DX9);
}
