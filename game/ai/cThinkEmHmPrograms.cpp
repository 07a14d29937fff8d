/*
 * Builds the scripts by which the soldiers on foot wait, patrol, watch and fight. The C++ routines
 * only write conditions, commands and actions into a cThinkAsm; the `when`, `chance` and `repeat`
 * chains are decided later, when the script runs, so an opened block needs its matching end.
 * Routines call one another inside the script and share the soldier's pose, its current goal, the
 * target point and two free values. A goal must therefore be set before the move that uses it.
 * Main programs carry the behaviour, interrupt programs react to hits, shots and close targets and
 * finish with `giveWay`, and the accessors at the end hand out the built programs.
 */
#include "cThinkEmHmPrograms.h"
#include "cThinkAsm.h"

namespace {
namespace hmPrograms {

using Op = cThinkProgram::Op;
using Cond = cThinkProgram::Cond;

// Codes of the think base.
enum Base : u32 {
    // Condition codes, for `when`, `unless` and `whileNot`. They are numbered apart from the
    // command codes further down.
    kAtGoal = 0x60000000,
    kRouteNear = 0x60000001,
    kGoalNear = 0x60000002,
    kKinNear = 0x60000003,
    kHeavy = 0x60000012,
    kWeaponKind = 0x60000018,
    kShotNear = 0x6000001a,
    kTargetDist = 0x6000001c,
    kTargetFlatDist = 0x6000001e,
    kElevation = 0x60000020,
    kLookAround = 0x60000024,
    kInSight = 0x60000025,
    // The three ranges nest: `aimRows` asks for kNear inside kMiddle, and for kFar once kMiddle
    // has failed. kFar thus reads as "within the far limit", and a target beyond it fails all
    // three.
    kNear = 0x60000026,
    kMiddle = 0x60000028,
    kFar = 0x6000002a,
    kLife = 0x60000031,
    kSlotFilled = 0x60000034,
    // kReady, kBullets and kHasWeapon take a weapon slot: 0 is the gun that is fired and reloaded,
    // 1 the grenade. kBullets holds while the slot has rounds, so `unless(kBullets, 0)` is the
    // case of the empty gun.
    kReady = 0x60000035,
    kBullets = 0x60000036,
    kHitInfo = 0x60000038,
    kDamaged = 0x60000039,
    kHasWeapon = 0x6000003b,
    kStatus25 = 0x60000033,
    // The five goal tests from here on are used as if a true answer had also set the goal: the
    // scripts move right after them without a goal command, and give one only when the test fails.
    // Don't put another goal command between such a test and its move.
    kGoalOfPlayer = 0x60000048,
    kGoalOfPlayerHidden = 0x60000049,
    kGoalA = 0x6000004e,
    kGoalB = 0x6000004f,
    kGoalC = 0x60000051,

    // From here on the codes are commands for `cmd`. Some values repeat those of conditions:
    // 0x60000018 is kWeaponKind in `when` but kRandomGoal in `cmd`. A name given to the wrong call
    // still compiles and means something else.
    kShotPos = 0x60000008,
    kHitPos = 0x60000009,
    kGoalToTarget = 0x6000000e,
    kGoalToPlayer = 0x6000000f,
    kSearchPlayer = 0x60000010,
    kSearchShot = 0x60000013,
    kGoalToHit = 0x60000015,
    kSearchHit = 0x60000016,
    kRandomGoal = 0x60000018,
    kNodeGoal = 0x60000019,
    kFaceGoal = 0x6000001f,
    kCharge = 0x60000020,
    kShot = 0x60000021,
    kTargetCommand23 = 0x60000023,
    kPickTarget = 0x60000025,
    kReload = 0x60000026,
    kSearchSlot = 0x60000027,
    kSelectWeapon = 0x60000028,
};
// This one is a command, the next a condition.
constexpr u32 kSetMode = 0x40000000;
constexpr u32 kTargetMoment200 = 0x40000010;

using Asm = cThinkAsm;
using Bank = cThinkAsm::Bank;

// ---- Shared routines

void pose0(Asm& a) { a.unless(3, 0).act(2, 145).cmd(5, 0).cmd(12, 0).end(); }
// Plays the change of pose only when condition 3 says the soldier is not in it yet, so callers can
// ask for a pose freely. `cmd(5, n)` records the new pose for that condition; routines whose own
// action leaves the soldier in another pose must issue it themselves.
void pose1(Asm& a) { a.unless(3, 1).act(2, 146).cmd(5, 1).cmd(12, 1).end(); }
// Picks the variant for the current pose. Anything that is neither 0 nor 1 is handled as pose 2,
// here and in the two routines below.
void poseHold(Asm& a) {
    a.when(3, 0).cmd(12, 0).otherwise().when(3, 1).cmd(12, 1).otherwise().cmd(12, 2).end().end();
}
void poseShot(Asm& a) {
    a.when(3, 0).cmd(11, 0).otherwise().when(3, 1).cmd(11, 1).otherwise().cmd(11, 2).end().end();
}
void firePose(Asm& a) {
    a.when(3, 0).act(2, 173).otherwise().when(3, 1).act(2, 174).otherwise().act(2, 175).end().end();
}
// Costs nothing when the target point already lies within the arc of 208, which is why it is
// called so freely. Otherwise the soldier first goes to pose 0, so a caller that wants pose 1 must
// ask for it after the turn.
void turnToTarget(Asm& a) { a.unless(5, 208).call(pose0).act(2, 165).end(); }
// Keeps turning for 15 steps, then goes on until a 1 in 11 draw ends it: about 25 steps on
// average, with no fixed upper limit. Chained calls are how the fights set their pauses.
void track(Asm& a) {
    a.call(poseHold).repeat(15).cmd(13, 3).wait(1).endRepeat();
    a.untilChance(11).cmd(13, 3).wait(1).endWhile();
}
// The step from watching to fighting: face the target, then switch the mode.
void engage(Asm& a) { a.call(turnToTarget).cmd(20, 1).cmd(kSetMode, 133).call(poseHold); }
// One step of watching, meant to be called once per `wait(1)`. Free value 2 counts the steps with
// the target in sight, and the closer the target, the fewer are needed: the 2nd when near, the
// 21st at middle range, the 51st at any range. The count is not cleared when sight is lost, so
// broken glimpses add up. The `ret` after each `engage` keeps one step from engaging twice.
void look(Asm& a) {
    a.when(kInSight);
    a.w({Op::OpAddFree, 2, 1});
    a.freeIs(Cond::CondGreater, 2, 50).call(engage).ret().end();
    a.when(kMiddle).freeIs(Cond::CondGreater, 2, 20).call(engage).ret().end().end();
    a.when(kNear).freeIs(Cond::CondGreater, 2, 1).call(engage).ret().end().end();
    a.otherwise().when(kLookAround).call(engage).end().end();
}
// Condition 9 holds once the motion is over, so this waits out the action started just before.
void untilMotionEnds(Asm& a) { a.whileNot(9).wait(1).endWhile(); }
void idle128(Asm& a) { a.call(pose0).act(2, 128).call(untilMotionEnds); }
void idle129(Asm& a) { a.call(pose0).act(2, 129).call(untilMotionEnds); }
void idle130(Asm& a) { a.call(pose0).act(2, 130).call(untilMotionEnds); }

// Weapon kind 2 takes its scatter through command 1, the other kinds through command 0, here and
// in the other aim routines. Close up the values are wider than those of `aimByRange`, for example
// 90 against 40 for kind 2, because the soldier is running.
void movingAim(Asm& a) {
    a.when(kWeaponKind, 2).when(kNear).cmd(1, 90).otherwise().cmd(1, 125).end();
    a.otherwise().when(kNear).cmd(0, 150).otherwise().cmd(0, 180).end().end();
}
// A quick shot when the target is in sight, the magazine holds rounds and the target point lies within its
// turn and elevation limits; now and then a voice cue first.
void snapShot(Asm& a) {
    a.unless(kInSight).ret().end();
    // The cues are nested in `otherwise`, so at most one is heard, and the shot below is tried
    // whichever way the draws fall.
    a.chance(1, 70)
        .voice(6)
        .otherwise()
        .chance(1, 80)
        .voice(7)
        .otherwise()
        .chance(1, 90)
        .voice(14)
        .end()
        .end()
        .end();
    // The arc of 3584 is far wider than the 256 of the standing shots, so a runner can fire
    // without facing the target.
    a.when(kBullets, 0).when(5, 3584).when(kElevation, 256).call(movingAim).cmd(kShot).end().end().end();
}
// Runs once per step of a move. Kind 0 gets its try at 1 in 15, the other kinds at 1/15 * 5/11 = 1
// in 33; over the 120 steps of `move120` that is about 8 tries against 3 or 4, before condition 6
// and the checks of `snapShot`.
void snapCheck(Asm& a) {
    a.chance(1, 15).when(6);
    a.when(kWeaponKind, 0).call(snapShot).otherwise().chance(5, 11).call(snapShot).end().end();
    a.end().end();
}
// Runs to the goal set by the caller, for at most `Frames` steps. Within 150 of the goal it
// returns at once, without even changing the pose. It may also end short of the goal, so callers
// that care test the distance again.
template <u32 Frames, bool Snap>
void move(Asm& a) {
    a.when(kGoalNear, 150).ret().end();
    a.call(pose0).actForce(0, 120).repeat(Frames).when(kAtGoal).leave().end();
    // Decided while the script is built: the quiet versions contain no shot check at all.
    if (Snap)
        a.call(snapCheck);
    a.wait(1).endRepeat();
}
// Each instance is a routine of its own that `call` can take. This one fires no snap shots either,
// although only `quietMove180` says so in its name.
constexpr auto move60 = move<60, false>;
constexpr auto move120 = move<120, true>;
constexpr auto move180 = move<180, true>;
constexpr auto move240 = move<240, true>;
constexpr auto quietMove180 = move<180, false>;

// The four values are for near, middle, far and beyond. As a plain C++ helper with extra
// parameters it can't go through `call`; it writes its words straight into the routine that uses
// it.
void aimRows(Asm& a, u32 command, const s32 (&length)[4]) {
    a.when(kMiddle).when(kNear).cmd(command, length[0]).otherwise().cmd(command, length[1]).end();
    a.otherwise().when(kFar).cmd(command, length[2]).otherwise().cmd(command, length[3]).end().end();
}
// The scatter of the aim by the weapon's kind and the target's range.
void aimByRange(Asm& a) {
    a.when(kWeaponKind, 2);
    aimRows(a, 1, {40, 70, 90, 105});
    a.otherwise().when(kWeaponKind, 4);
    aimRows(a, 0, {30, 50, 80, 150});
    a.otherwise().when(kWeaponKind, 3);
    aimRows(a, 0, {80, 150, 200, 250});
    a.otherwise();
    aimRows(a, 0, {50, 140, 180, 240});
    a.end().end().end();
}
// A voice cue now and then: rare shouts, and a hurt cry when it was hit.
void battleCry(Asm& a) {
    a.chance(1, 24)
        .voice(6)
        .otherwise()
        .chance(1, 24)
        .voice(5)
        .otherwise()
        .chance(1, 32)
        .voice(14)
        .otherwise();
    // Reached only when the three shouts above were not drawn, about 89 times in 100, so a hit
    // soldier cries at roughly 1 in 21 per call.
    a.when(kDamaged).chance(1, 19).voice(7).end().end();
    a.end().end().end();
}
// Fires until a 1 in 3 draw ends the run. Rounds, arc and elevation are tested again before each
// shot, since target and magazine change in between, and the wait for the weapon comes before the
// arc test so that the aim is judged at the moment of firing.
void singleShots(Asm& a) {
    a.call(aimByRange).untilChance(3);
    a.unless(kBullets, 0).ret().end();
    a.whileNot(kReady, 0).wait(1).endWhile();
    a.unless(5, 256).ret().end().unless(kElevation, 312).ret().end();
    a.cmd(kShot).call(firePose).endWhile().call(poseHold);
}
// Holds the charge for 30 steps and then until a 1 in 16 draw, about 45 steps in all. A target
// within 1500 while condition 11 holds cuts this short; the test stands in both loops because
// `leave` ends just the loop it is in.
void chargedShot(Asm& a) {
    a.call(aimByRange).cmd(kCharge, 0);
    a.repeat(30).when(11, 5).when(kTargetDist, 1500).leave().end().end().wait(1).endRepeat();
    a.untilChance(16).when(11, 5).when(kTargetDist, 1500).leave().end().end().wait(1).endWhile();
    a.call(battleCry).cmd(kShot).call(poseShot).call(poseHold);
}
// The soldier's shots by weapon kind: five runs of single shots for kind 0; for a weapon of condition 15
// (parameter byte 23 of 2) an aimed shot within 1000 and a charged one beyond; else, with rounds left and the
// target point in its arc, one aimed shot, then it turns toward the target point for a drawn while.
void fireSequence(Asm& a) {
    a.call(poseHold).when(kWeaponKind, 0).call(battleCry);
    a.repeat(5).call(singleShots).cmd(13, 1).wait(5).endRepeat().ret().end();
    a.when(15).when(kTargetDist, 1000);
    a.call(battleCry).call(aimByRange).cmd(kShot).call(poseShot).call(poseHold);
    a.otherwise().call(chargedShot).end().ret().end();
    a.unless(kBullets, 0).ret().end();
    a.unless(5, 256).ret().end().unless(kElevation, 282).ret().end();
    a.call(aimByRange).call(battleCry).cmd(kShot).call(poseShot).call(poseHold);
    a.unless(kWeaponKind, 1).wait(5).end();
    a.untilChance(11).cmd(13, 2).wait(1).endWhile();
}
// A single shot for the soldier at its post, with a wider scatter than `aimByRange` gives at close
// range. If the target point is outside the arc it returns before the two tracks, so the caller
// goes on at once.
void aimedShot(Asm& a) {
    a.call(poseHold).unless(5, 256).ret().end().unless(kElevation, 312).ret().end();
    a.when(kWeaponKind, 2).when(kNear).cmd(1, 100).otherwise().cmd(1, 135).end();
    a.otherwise().when(kNear).cmd(0, 120).otherwise().cmd(0, 160).end().end();
    a.call(battleCry).cmd(kShot).call(poseShot).call(poseHold).call(track).call(track);
}
// Looks for a place first and reloads there: a node of the first filter, then of the second, else
// a point found around the player. `cmd(kReload, 0)` comes before the reloading motion 179, and
// the soldier stands up and faces the target again afterwards.
void reload(Asm& a) {
    a.when(kRouteNear, 0x1000000).cmd(kNodeGoal, 0x1000000).otherwise();
    a.when(kRouteNear, 0x4000000).cmd(kNodeGoal, 0x4000000).otherwise().cmd(kSearchPlayer, 2000).end().end();
    a.call(move240).call(turnToTarget).call(pose1).cmd(kReload, 0).act(2, 179);
    a.call(pose0).call(turnToTarget).call(poseHold);
}
// A hit turns the soldier to the target; without a weapon it goes for the nearest one (and starts over); with
// an empty one it reloads.
void hmWeaponCheck(Asm& a) {
    a.when(kDamaged).call(turnToTarget).end();
    a.unless(kHasWeapon, 0);
    a.when(kSlotFilled, 6)
        .cmd(kPickTarget, 518)
        .act(0, 20)
        .cmd(kSelectWeapon, 0)
        .cmd(15)
        .cmd(kPickTarget, 0)
        .end();
    // Stands outside the slot test, so the program starts over whether or not a weapon was found.
    // The magazine check below is therefore reached only with a gun in slot 0.
    a.cmd(13, 32).act(2, 148).startOver().end();
    a.unless(kBullets, 0).call(pose1).cmd(kReload, 0).act(2, 179).call(poseHold).end();
}
// Does nothing unless slot 1 holds a grenade that is ready. `cmd(5, 0)` records pose 0 after the
// throw, so the next `pose0` plays no needless change.
void throwGrenade(Asm& a) {
    a.when(kHasWeapon, 1).when(kReady, 1).when(kBullets, 1);
    a.cmd(0, 50).voice(2).act(1, 1).act(1, 2).cmd(5, 0).call(poseHold);
    a.end().end().end();
}
// A shot landing within 600 makes the soldier step back from it and face the target again.
void stepBack(Asm& a) {
    a.when(kShotNear, 600)
        .cmd(kShotPos)
        .cmd(9, 2048)
        .cmd(5, 0)
        .act(0, 13)
        .call(turnToTarget)
        .cmd(12, 0)
        .end();
}
// The retreat follows even when there was no grenade to throw.
void throwAndFallBack(Asm& a) { a.call(throwGrenade).cmd(kSearchShot, 0).call(move120).call(stepBack); }
// The roll (0, 13) needs a goal within 500. Whichever goal was chosen, that distance is tested
// once more at the end, and if the goal is farther the soldier stays where it is.
void rollToCover(Asm& a) {
    a.when(kRouteNear, 0x1000000)
        .cmd(kNodeGoal, 0x1000000)
        .unless(kGoalNear, 500)
        .cmd(kSearchPlayer, 0)
        .end();
    a.otherwise().cmd(kRandomGoal).end();
    a.when(kGoalNear, 500).cmd(kFaceGoal).cmd(5, 0).act(0, 13).call(turnToTarget).cmd(12, 0).end();
}
void hitResponse(Asm& a) {
    a.unless(kDamaged).ret().end();
    // The packed number is a draw of 1 in 3, numerator in the high half and denominator in the low
    // one. Two hits in three thus end after the turn, and the rest run the long reaction below.
    a.call(turnToTarget).call(poseHold).unless(Cond::CondRandom, s32(1u << 16 | 3)).ret().end();
    // This draw and the next two are independent, so one hit can bring a grenade, a cry and a roll
    // in a row.
    a.chance(1, 8).when(kHasWeapon, 1).call(throwAndFallBack).end().end();
    a.chance(1, 6).voice(17).end();
    a.chance(1, 5).call(rollToCover).end();
    a.call(pose0).cmd(kSearchPlayer, 800).call(move180).call(rollToCover).call(turnToTarget);
    a.call(fireSequence).call(track).chance(1, 8).voice(8).end();
}
void shoutAndWander(Asm& a) {
    a.chance(1, 128).voice(10).end().call(pose0).act(2, 144);
    a.whileNot(9).when(kInSight).chance(1, 16).voice(11).end().leave().end().wait(1).endWhile();
    a.cmd(kRandomGoal).actForce(0, 120).repeat(150).when(kAtGoal).leave().end().cmd(8, 0).wait(1).endRepeat();
}
void fireAndTrack(Asm& a) { a.call(fireSequence).call(track); }
// Returns only when the target is in sight; otherwise it acts and starts the program over, so
// whatever a caller writes after it runs with the target seen. Unseen at middle range, the draws
// give 7/28 an advance on the player, 12/28 fire from the spot and 9/28 wandering; farther away,
// 2/5 fire and 3/5 wandering.
void sightCheck(Asm& a) {
    a.when(kInSight).ret().end();
    a.when(kMiddle).chance(1, 4);
    a.chance(1, 24).voice(11).otherwise().chance(1, 64).voice(10).end().end();
    a.call(pose0).cmd(kGoalToPlayer).call(move120).call(turnToTarget).call(throwAndFallBack).call(poseHold);
    a.otherwise().chance(4, 7).call(fireAndTrack).otherwise().call(shoutAndWander).end().end();
    a.otherwise().chance(2, 5).call(fireAndTrack).otherwise().call(shoutAndWander).end().end();
    a.startOver();
}
void advance(Asm& a) { a.call(move240).call(turnToTarget).call(sightCheck); }
void coveredAdvance(Asm& a) {
    a.call(sightCheck).call(pose0).cmd(kSearchPlayer, 1200).call(move120).call(turnToTarget);
    a.call(track).call(track);
}
void melee(Asm& a) {
    a.when(kHeavy).voice(1).act(1, 19).otherwise().voice(0).act(1, 17).end();
    a.cmd(kSearchPlayer, 800).call(move180).call(turnToTarget).call(poseHold);
}
// Fires nothing itself: it turns the soldier toward the point of the recorded hit and watches
// during the turn. That point has to be set before the arc test, and it is set again on each step
// of the turn.
void shootBack(Asm& a) {
    a.unless(kHitInfo).ret().end();
    a.chance(1, 168).voice(9).end().call(pose0).cmd(kHitPos);
    a.unless(5, 256).act(2, 166).whileNot(9).cmd(kHitPos).call(look).wait(1).endWhile().end();
    a.call(poseHold);
}
void shout(Asm& a) {
    a.chance(1, 80).voice(10).end().call(pose0).act(2, 144);
    a.whileNot(9).call(look).wait(1).endWhile().call(poseHold);
}
// The soldier's dodge: a run (0, 2) for up to 60 steps turning toward the target point, cut short by (0, 4)
// on touching a wall; then at times (0, 13), and it faces the target.
void dodge(Asm& a) {
    a.call(pose0)
        .act(0, 2)
        .repeat(60)
        .when(17, 4)
        .actForce(0, 4)
        .leave()
        .end()
        .cmd(13, 32)
        .wait(1)
        .endRepeat();
    a.chance(1, 6).act(0, 13).end().call(turnToTarget);
}
// Backs away from a shot in stages: two short runs for one within 1600, a third if it is still
// within 1000, then at 1 in 2 a step back, which itself asks for 600. The distance is measured
// again after the runs, so a soldier that got clear stops there.
void periodicCheck(Asm& a) {
    a.unless(11, 12).ret().end().when(kStatus25).ret().end();
    a.when(kShotNear, 1600).cmd(kSearchShot, 1000).call(move60).cmd(kSearchShot, 800).call(move60);
    a.when(kShotNear, 1000).cmd(kSearchShot, 600).call(move60).chance(1, 2).call(stepBack).end().end();
    a.end();
}
// Watches for `frames` steps, then until a 1 in `odds` draw. With 15 and 45 that is 15 steps plus
// about 44 on average. It is written in place, so a `ret` added here would leave the calling
// program.
void lookFor(Asm& a, u32 frames, u32 odds) {
    a.repeat(frames).call(look).wait(1).endRepeat();
    a.untilChance(odds).call(look).wait(1).endWhile();
}
// Has two ways out: if condition 18 holds during the opening motion it plays 139 to 141 and
// returns, otherwise it runs for up to 300 steps and finishes with 138 or a roll. Both give
// `cmd(20, 1)` to undo the `cmd(20, 2)` of the start; a new exit needs it too.
void openingCharge(Asm& a) {
    a.call(pose0).call(turnToTarget).cmd(20, 2).chance(1, 2).act(2, 135).otherwise().act(2, 136).end();
    a.whileNot(9).cmd(13, 4).when(18, 4).act(2, 139).act(2, 140);
    a.repeat(180).cmd(13, 12).wait(1).endRepeat().act(2, 141).cmd(20, 1).ret().end().wait(1).endWhile();
    a.unless(kGoalOfPlayerHidden, 2000).cmd(kSearchPlayer, 2000).end();
    a.actForce(0, 120).repeat(300).when(kAtGoal).leave().end().wait(1).endRepeat();
    a.chance(2, 3).act(2, 138).otherwise().act(0, 13).end();
    a.call(turnToTarget).cmd(12, 0).cmd(20, 1);
}
void shift(Asm& a) { a.when(kGoalA).call(move180).otherwise().cmd(kGoalToPlayer).call(move120).end(); }
void sightedPose1Fire(Asm& a) { a.when(kInSight).call(pose1).call(fireSequence).end(); }

// The soldier's fight of type 0: within 1400 it fires when it sees the target and at times shifts, else moves
// in; farther it shifts or closes in quietly.
void fightType0(Asm& a) {
    // The close branch is enclosed in `cmd(2, 1)` and `cmd(2, 0)`, as in the other fights. Keep
    // the second one ahead of the `ret`, because the branches for greater distances don't issue
    // it.
    a.when(kTargetFlatDist, 1400).cmd(2, 1);
    a.when(kInSight).call(turnToTarget).call(fireSequence).chance(3, 8).call(shift).end();
    a.call(turnToTarget).call(poseHold);
    a.otherwise().cmd(kGoalToPlayer).call(move120).call(turnToTarget).call(poseHold).end();
    a.cmd(2, 0).ret().end();
    a.when(kTargetFlatDist, 2500)
        .chance(3, 8)
        .call(shift)
        .otherwise()
        .cmd(kGoalToPlayer)
        .call(quietMove180)
        .end();
    a.otherwise().cmd(kGoalToPlayer).call(quietMove180).end();
    a.call(turnToTarget).call(poseHold);
}
// The mobile soldier's fight by the target's distance: within 1000 it searches a point near the player, moves
// and fires when in sight; within 4000 it mostly fires from where it stands and tracks, else advances along
// route nodes or under cover; farther it at times moves toward its goal, then fires when in sight and
// tracks.
void fightType1(Asm& a) {
    a.when(kTargetDist, 1000).cmd(2, 1).unless(kGoalB).cmd(kSearchPlayer, 800).end();
    a.call(move180)
        .call(turnToTarget)
        .call(poseHold)
        .when(kInSight)
        .call(fireSequence)
        .end()
        .cmd(2, 0)
        .ret()
        .end();
    // Nearer targets have returned above, so this is 1000 to 4000. At 5 in 7 the soldier holds its
    // ground; the other 2 in 7 go to the `otherwise` that advances.
    a.when(kTargetDist, 4000).chance(5, 7);
    a.when(kInSight).call(turnToTarget).call(pose1).call(fireSequence);
    a.otherwise().chance(2, 9).when(kGoalB).call(move180).call(turnToTarget).end().end().end();
    a.call(track).call(track).ret().end();
    a.when(kRouteNear, 0x8000000).cmd(kNodeGoal, 0x8000000);
    a.chance(1, 3).when(kKinNear, 800).call(coveredAdvance).ret().end().end();
    // `advance` runs to the node goal just set and comes back only with the target in sight, so
    // the shots after it are not blind.
    a.call(advance)
        .call(fireSequence)
        .when(kGoalB)
        .call(move180)
        .call(turnToTarget)
        .end()
        .call(track)
        .call(track);
    a.otherwise().call(coveredAdvance).end().ret().end();
    a.chance(4, 7).when(kGoalA);
    a.chance(3, 7).call(quietMove180).call(turnToTarget).call(poseHold);
    a.otherwise().call(move60).call(turnToTarget).call(sightedPose1Fire).end();
    a.repeat(60).cmd(13, 1).wait(1).endRepeat();
    a.otherwise().call(turnToTarget).call(sightedPose1Fire).call(track).call(track).call(track).end();
    a.otherwise().call(turnToTarget).chance(5, 7).call(sightedPose1Fire).end();
    a.call(track).call(track).call(track).end();
}
void fightType2(Asm& a) {
    a.when(kTargetDist, 2000).cmd(2, 1).unless(kGoalC).cmd(kSearchPlayer, 1000).end();
    a.call(move180).call(turnToTarget).call(turnToTarget).when(kInSight).call(fireSequence).end();
    a.call(track).call(track).cmd(2, 0).ret().end();
    // Beyond 2000 the draws split into 28/49 moving by a node before firing, 15/49 firing from the
    // spot and 6/49 just turning and tracking.
    a.chance(4, 7).when(kRouteNear, 0x2000000).cmd(kNodeGoal, 0x2000000).call(quietMove180).end();
    a.call(turnToTarget).call(sightedPose1Fire).call(track).call(track);
    a.otherwise().chance(5, 7).call(turnToTarget).call(sightedPose1Fire).call(track).call(track);
    a.otherwise().call(turnToTarget).call(track).call(track).end().end();
}
// Condition 4 chooses by type 0, 1 or 2 rather than by the target's distance; another type does
// nothing. The reload comes first because the shots of these fights give up on an empty magazine.
void fightByRange(Asm& a) {
    a.unless(kBullets, 0).call(reload).end();
    a.when(4, 0).call(fightType0).otherwise().when(4, 1).call(fightType1).otherwise().when(4, 2);
    a.call(fightType2).end().end().end();
}

// Sets the scatter anew on each of up to 60 steps, as the range may change, and stops as soon as
// the gun is empty or the target leaves the arc.
void spray(Asm& a) {
    a.repeat(60).unless(kBullets, 0).leave().end().call(aimByRange);
    a.unless(5, 340).leave().end().unless(kElevation, 240).leave().end().cmd(kShot).wait(1).endRepeat();
}
// A shot from a corner node of the filter (none with an ally within 300): at the node, with the route's
// heading within 384 of the way to the target point and the target beyond 1000, the soldier steps out
// (actions from `First`), sprays or fires an aimed shot and steps back; then it moves on toward the player.
template <u32 Filter, u8 First>
void cornerShot(Asm& a) {
    a.unless(kRouteNear, s32(Filter)).ret().end().cmd(kNodeGoal, s32(Filter));
    a.when(kKinNear, 300).ret().end().call(move180);
    a.when(kGoalNear, 100).when(14, 384).unless(kTargetDist, 1000);
    // The actions are counted from `First`, so they must be six in a row: 153 to 158 for A, 159 to
    // 164 for B. The one at +2 is played only if the heading is within 256, +3 or +4 goes with the
    // kind of shot, and +5 followed by +1 leads back.
    a.cmd(21).act(2, First).act(2, u8(First + 1)).wait(30).when(14, 256).act(2, u8(First + 2)).end();
    a.when(kWeaponKind, 0).act(2, u8(First + 3)).call(spray);
    a.otherwise().call(aimByRange).cmd(kShot).act(2, u8(First + 4)).end();
    a.act(2, u8(First + 5)).act(2, u8(First + 1)).wait(30);
    a.end().end().end();
    // Reached after a failed corner test as well, so a soldier that got to the node without a shot
    // still moves on.
    a.unless(kGoalB).cmd(kSearchPlayer, 1000).end().call(move60);
}
constexpr auto cornerShotA = cornerShot<0x20000000, 153>;
constexpr auto cornerShotB = cornerShot<0x10000000, 159>;
// B is drawn only when A was not. With `oddsB` 4 that makes 4/16 for A and 3/16 for B, with 3 it
// is 1/4 each. The two wrappers below exist because `call` takes a routine without further
// parameters.
void cornerShotAB(Asm& a, u32 oddsB) {
    a.chance(1, 4).call(cornerShotA).otherwise().chance(1, oddsB).call(cornerShotB).end().end();
}
void cornerShotsClose0(Asm& a) { cornerShotAB(a, 4); }
void cornerShotsClose1(Asm& a) { cornerShotAB(a, 3); }
/// Emitted in place: a corner shot taken ends the fight.
void cornerShotsOpen(Asm& a) {
    // The return hangs on the draw, not on the shot: if no corner node is near, the fight ends all
    // the same. A is drawn at 27/72 and B at 20/72, so 25/72 go on to the code after it. Used
    // through `call`, the `ret` would leave just this routine.
    a.chance(3, 8).call(cornerShotA).ret().end().chance(4, 9).call(cornerShotB).ret().end();
}

// Model 42's fight of type 0: within 1500 it fires, at times moves toward the player and tries corner shots;
// farther it closes in on the player (or its goal A), quietly beyond 3000.
void fight42Type0(Asm& a) {
    a.when(kTargetFlatDist, 1500).cmd(2, 1).call(turnToTarget).call(fireSequence);
    a.chance(3, 8)
        .unless(kGoalA)
        .cmd(kGoalToPlayer)
        .end()
        .call(move120)
        .call(turnToTarget)
        .call(poseHold)
        .end();
    a.cmd(2, 0).call(cornerShotsClose0).ret().end();
    // This is 1500 to 3000. At 5 in 7 the soldier moves in, and the player becomes the goal only
    // if kGoalA gave none; else it goes straight on to the turn.
    a.when(kTargetFlatDist, 3000).chance(5, 7).unless(kGoalA).cmd(kGoalToPlayer).end().call(move180);
    a.otherwise().cmd(kGoalToPlayer).call(move120).end();
    a.otherwise().cmd(kGoalToPlayer).call(quietMove180).end();
    a.call(turnToTarget).call(poseHold);
}
// Model 42's mobile fight, as the regular soldier's with corner shots between its moves: within 1200 it
// searches near the player; within 3800 it mostly fires in place, else advances by route or cover; farther
// it at times moves toward its goal, then fires when in sight and tracks.
void fight42Type1(Asm& a) {
    a.when(kTargetDist, 1200).cmd(2, 1).unless(kGoalC).cmd(kSearchPlayer, 1400).end();
    a.call(move180).call(turnToTarget).when(kInSight).call(fireSequence).end().call(poseHold);
    a.cmd(2, 0).call(cornerShotsClose1).ret().end();
    a.when(kTargetDist, 3800).chance(5, 8);
    a.when(kInSight).call(turnToTarget).call(pose1).call(fireSequence);
    a.chance(3, 8).when(kGoalB).call(move180).call(turnToTarget).call(poseHold).end().end();
    a.otherwise().chance(3, 8);
    // With the 3 in 8 before it, A and B come out equal: 3/8 * 1/4 = 3/32 and 3/8 * 3/4 * 1/3 =
    // 3/32. Either one ends the fight at this point.
    a.chance(1, 4).call(cornerShotA).ret().end().chance(1, 3).call(cornerShotB).ret().end();
    a.otherwise().when(kGoalB).call(move180).call(turnToTarget).call(poseHold).end().end().end();
    a.call(track).call(track).ret().end();
    cornerShotsOpen(a);
    a.when(kRouteNear, 0x8000000).cmd(kNodeGoal, 0x8000000);
    // Changes nothing but the goal: with an ally within 500 the soldier at times takes another
    // goal than the node, and the `advance` below runs to it.
    a.chance(1, 3).when(kKinNear, 500).unless(kGoalB).cmd(kSearchPlayer, 800).end().end().end();
    a.call(advance).call(fireSequence).when(kGoalB).call(move180).call(turnToTarget).end();
    a.call(poseHold).call(track).call(track);
    a.otherwise();
    cornerShotsOpen(a);
    a.call(coveredAdvance).end().ret().end();
    a.chance(4, 7);
    cornerShotsOpen(a);
    a.when(kGoalA).chance(4, 7).call(quietMove180).call(turnToTarget);
    a.otherwise().call(move60).call(turnToTarget).call(sightedPose1Fire).end();
    a.otherwise().call(turnToTarget).call(sightedPose1Fire).end();
    a.call(poseHold).call(track).call(track).call(track);
    a.otherwise().call(turnToTarget).chance(5, 7).call(sightedPose1Fire).end();
    a.call(poseHold).call(track).call(track).call(track).end();
}
void fight42Type2(Asm& a) {
    a.when(kTargetDist, 2000).cmd(2, 1).unless(kGoalC).cmd(kSearchPlayer, 1200).end();
    a.call(move180).call(turnToTarget).call(poseHold).chance(3, 8).call(track).call(turnToTarget).end();
    a.when(kInSight).call(fireSequence).call(track).end().call(poseHold).cmd(2, 0).ret().end();
    a.chance(4, 7).when(kRouteNear, 0x2000000).cmd(kNodeGoal, 0x2000000).call(quietMove180).end();
    a.call(turnToTarget).call(sightedPose1Fire).call(poseHold).call(track).call(track);
    a.otherwise().call(turnToTarget).chance(5, 7).call(sightedPose1Fire).end();
    a.call(poseHold).call(track).call(track).call(track).end();
}
void fight42ByRange(Asm& a) {
    a.unless(kBullets, 0).call(reload).end();
    a.when(4, 0).call(fight42Type0).otherwise().when(4, 1).call(fight42Type1).otherwise().when(4, 2);
    a.call(fight42Type2).end().end().end();
}
// The shots at the end follow either a run at the player without a sight check, or `advance`,
// which starts over unless the target is seen.
void lowLifeFight(Asm& a) {
    a.unless(kBullets, 0).call(reload).end();
    a.chance(1, 6).when(16).when(kTargetFlatDist, 2000).call(openingCharge).end().end().end();
    a.chance(2, 11).chance(1, 4).voice(16).end().cmd(kGoalToPlayer).call(move120).call(turnToTarget);
    a.otherwise().cmd(kSearchPlayer, 2000).call(advance).end();
    a.call(fireSequence).call(poseHold).repeat(5).cmd(13, 3).wait(1).endRepeat();
    a.untilChance(5).cmd(13, 3).wait(1).endWhile();
}

// ---- Programs

void standMain(Asm& a) { a.act(0, 0).wait(1); }

// Waits up to 300 rounds for condition 10 to fail, and later up to 45 steps for it to hold, then
// goes on in either case. `cmd(24, 0)` at the start is matched by `cmd(24, 1)` near the end.
void ambushMain(Asm& a) {
    a.cmd(24, 0).cmd(8, 0).cmd(12, 0);
    a.repeat(300).unless(10).leave().end().cmd(8, 0).act(0, 2).endRepeat();
    a.cmd(19, 0).act(0, 69).act(0, 70).act(0, 66).wait(1).act(0, 68);
    a.repeat(45).when(10).leave().end().wait(1).endRepeat();
    a.act(2, 180).cmd(12, 0).cmd(24, 1).act(2, 181).wait(10).hold();
}
// Without a node of this filter the soldier waits where it stands; the walk gives up after 900
// steps.
void lieInWaitMain(Asm& a) {
    a.when(kRouteNear, 0x200000).cmd(kNodeGoal, 0x200000).act(0, 120);
    a.repeat(900).when(kAtGoal).leave().end().cmd(8, 0).wait(1).endRepeat();
    a.otherwise().act(0, 0).end().act(2, 182).hold();
}
// Walks toward the target picked after slot 4 is found filled, until it is within 250 or 600 steps
// have passed. Both branches reach `cmd(4, 0)` and motion 182 before the hold.
void lookoutMain(Asm& a) {
    a.act(0, 0).cmd(kSearchSlot, 4).when(kSlotFilled, 4).cmd(kPickTarget, 260).cmd(kGoalToTarget).act(0, 121);
    a.repeat(600).when(kAtGoal).leave().end().when(kTargetFlatDist, 250).leave().end().cmd(8, 0).wait(1);
    a.endRepeat().cmd(4, 0).cmd(kTargetCommand23).act(2, 182).cmd(kPickTarget, 512);
    a.otherwise().cmd(4, 0).act(2, 182).end().hold();
}
void idleStand(Asm& a) { a.act(2, 147).untilChance(32).wait(1).endWhile(); }
// The soldier stands idle and now and then plays one of its idle motions, the mix set by the template;
// `WithWalk` adds a walk to a random goal between the idles.
template <bool WithWalk, bool With130>
void patrolMain(Asm& a) {
    a.call(idleStand).untilChance(3);
    if (With130 && WithWalk) {
        // The draws are nested, so each of the three motions gets a third: 1/3, then 2/3 * 1/2
        // twice.
        a.chance(1, 3)
            .call(idle128)
            .otherwise()
            .chance(1, 2)
            .call(idle129)
            .otherwise()
            .call(idle130)
            .end()
            .end();
    } else if (With130) {
        // Here 128 is the usual motion: 129 gets 1/8, 130 gets 7/8 * 1/7 = 1/8, and 128 the
        // remaining 3/4.
        a.chance(1, 8)
            .call(idle129)
            .otherwise()
            .chance(1, 7)
            .call(idle130)
            .otherwise()
            .call(idle128)
            .end()
            .end();
    } else {
        a.chance(1, 2).call(idle129).otherwise().call(idle128).end();
    }
    a.endWhile();
    // Unlike the moves in battle, this walk has no step limit; it ends only at the goal.
    if (WithWalk)
        a.cmd(kRandomGoal).act(0, 114).whileNot(kAtGoal).wait(1).endWhile();
    a.call(idleStand);
}
void alertStart(Asm& a) {
    a.unless(12, 1).cmd(20, 1).unless(3, 0).act(2, 145).cmd(5, 0).otherwise().act(2, 167).end().end();
    a.call(poseHold).call(look);
}
// Needs a recorded hit, else it returns at once. The hit point is set again before each `look`, so
// the soldier watches that way while it runs.
template <u32 Frames, u32 Search>
void lookAroundMove(Asm& a) {
    a.unless(kHitInfo).ret().end().call(pose0).cmd(Search, 0).actForce(0, 120);
    a.repeat(Frames).when(kAtGoal).leave().end().cmd(kHitPos).call(look).wait(1).endRepeat();
}
constexpr auto longLookAround = lookAroundMove<120, kSearchHit>;
constexpr auto shortLookAround = lookAroundMove<90, kGoalToHit>;
// Rolls only to a goal between 200 and 500 away: one at 350 is taken, one at 150 or 600 leaves the
// soldier in place.
void reposition(Asm& a) {
    a.when(kHitInfo).cmd(kSearchHit, 500).otherwise();
    a.when(kRouteNear, 0x1000000).cmd(kNodeGoal, 0x1000000).otherwise().cmd(kSearchPlayer, 500).end().end();
    a.unless(kGoalNear, 200).when(kGoalNear, 500).cmd(kFaceGoal).cmd(5, 0).act(0, 13).cmd(12, 0).end().end();
}
// Angles count 4096 to the full turn, so 2048 is half a turn, 1024 a quarter and 3072 three
// quarters. `cmd(23)` gives the angle once, `cmd(22)` is repeated for as long as the motion runs.
template <s32 Angle>
void turnAway(Asm& a) {
    a.call(pose0).cmd(23, Angle).cmd(22).act(2, 166).whileNot(9).cmd(22).wait(1).endWhile();
}
// Each draw is made only if the ones before failed. With 5, 2, 5, 3, 5 the half turn gets 25/125,
// the quarter 40/125, three quarters 36/125, and 24/125 don't turn.
void turnAwayOdds(Asm& a, u32 half, u32 quarterA, u32 quarterB, u32 threeA, u32 threeB) {
    a.chance(1, half).call(turnAway<2048>).otherwise().chance(quarterA, quarterB).call(turnAway<1024>);
    a.otherwise().chance(threeA, threeB).call(turnAway<3072>).end().end().end();
}
void watch(Asm& a) {
    a.chance(1, 80).voice(9).end().call(pose0).act(2, 134).whileNot(9).call(look).wait(1).endWhile();
    a.chance(1, 5).act(2, 143).cmd(5, 1).whileNot(9).call(look).wait(1).endWhile().end();
    // Recording pose 1 here makes the `pose0` at the end play its change back.
    a.cmd(5, 1).act(2, 151);
    lookFor(a, 15, 30);
    a.call(pose0);
}
// The alerted soldier shoots back when flagged, looks around (at times moving to a node or the hit point),
// then holds poses, looks and shouts or watches at drawn odds.
void alertAMain(Asm& a) {
    // Clears the sight count of `look`, so glimpses from an earlier round don't count toward
    // engaging.
    a.w({Op::OpSetFree, 2, 0}).call(alertStart);
    a.freeIs(Cond::CondEqual, 1, 1).call(shootBack);
    // The three ways come to 4/9, 5/9 * 2/5 = 2/9 and 1/3.
    a.chance(4, 9).call(longLookAround).chance(1, 4).call(reposition).end();
    a.otherwise().chance(2, 5).call(shortLookAround).chance(1, 5).call(reposition).end();
    a.otherwise().when(kRouteNear, 0x1000000).cmd(kNodeGoal, 0x1000000).otherwise().cmd(kSearchHit, 0).end();
    a.actForce(0, 120).repeat(90).when(kAtGoal).leave().end().cmd(kHitPos).call(look).wait(1).endRepeat();
    a.end().end().call(poseHold);
    lookFor(a, 15, 45);
    a.chance(1, 6).call(shout).end();
    // `cmd(3, 0)` closes the block for a flagged hit; the interrupt program gives `cmd(3, 1)` when
    // a hit is recorded and free value 1 is not yet 1. Left out, the same hit could be answered
    // again on each round.
    a.chance(4, 7).call(longLookAround).otherwise().call(shortLookAround).end().cmd(3, 0).end();
    a.chance(1, 4).call(shout).end().call(poseHold);
    lookFor(a, 45, 30);
    turnAwayOdds(a, 5, 2, 5, 3, 5);
    a.call(poseHold);
    lookFor(a, 45, 30);
    a.chance(4, 11).call(shout).otherwise().chance(2, 7).call(watch).end().end();
}
void alertBMain(Asm& a) {
    a.call(alertStart).call(poseHold);
    lookFor(a, 10, 15);
    a.call(shootBack).chance(2, 3).call(shout).otherwise().call(watch).end().call(poseHold);
    lookFor(a, 20, 30);
    turnAwayOdds(a, 6, 1, 3, 1, 3);
    a.call(poseHold);
    lookFor(a, 60, 30);
}
void alertInterruptMain(Asm& a) {
    a.when(19).cmd(12, 0).giveWay().end().call(periodicCheck);
    a.when(12, 1).freeIs(Cond::CondNotEqual, 1, 1).when(kHitInfo).cmd(3, 1).wait(1).end().end().end();
    a.giveWay();
}
// `ChargeOdds` is the 1 in n for the opening charge in each round, `Life` the value from which on
// the normal `Fight` is used; below it `lowLifeFight` takes over. Model 42 has 20 against 50 and
// so keeps its normal fight longer.
template <u32 ChargeOdds, s32 Life, void (*Fight)(Asm&)>
void mobileBattleMain(Asm& a) {
    a.when(13).call(poseHold).call(turnToTarget).end();
    a.chance(1, ChargeOdds).when(16).when(kTargetFlatDist, 2000).call(openingCharge).end().end().end();
    a.call(hitResponse).when(kLife, Life).call(Fight).otherwise().call(lowLifeFight).end();
}
// The order is the priority: condition 19 first, then the dodge, then near shots, and only then a
// close target. Each branch that has acted in full gives way at once, so one interruption brings
// one reaction.
void mobileInterruptMain(Asm& a) {
    a.when(19).cmd(12, 0).giveWay().end().when(kStatus25).call(dodge).giveWay().end().call(periodicCheck);
    a.when(11, 7);
    a.when(kTargetMoment200).when(kTargetDist, 1000).when(kGoalOfPlayer, 1000);
    a.call(move120).call(turnToTarget).call(poseHold).giveWay().end().end().end();
    a.unless(0, 1).when(kNear).chance(1, 11).when(kTargetDist, 200).call(melee).end().end();
    // Given for a near target whether or not the melee was drawn.
    a.cmd(2, 1).wait(1).end().end();
    a.end().giveWay();
}
// The soldier at its post: a weapon check, then aimed shots at a far target in sight (else at 1 in 6), and
// tracking by range; `Pose1` adds its pose between.
template <bool Pose1>
void stationaryMain(Asm& a) {
    a.when(13).call(poseHold).call(turnToTarget).end();
    a.call(hmWeaponCheck).call(turnToTarget).call(track);
    // A target in sight but beyond the far limit gets no shot here: the `otherwise` with the 1 in
    // 6 belongs to the sight test, not to the range.
    a.when(kInSight).when(kFar).call(pose0).call(turnToTarget).call(aimedShot).call(fireSequence).end();
    a.otherwise().chance(1, 6).call(pose0).call(turnToTarget).call(aimedShot).end().end();
    // The pause grows with the distance: one, two or three tracks, about 25, 50 or 75 steps.
    a.when(kMiddle).when(kNear).call(track).otherwise();
    if (Pose1)
        a.call(pose1);
    a.call(track).call(track).end().otherwise();
    if (Pose1)
        a.call(pose1);
    a.call(track).call(track).call(track).end();
}
void stationaryInterruptMain(Asm& a) {
    a.when(19).cmd(4, 0).cmd(12, 0).giveWay().end().when(kStatus25).call(dodge).giveWay().end();
    a.call(periodicCheck).when(11, 5).when(kNear).call(pose0);
    a.chance(3, 16).when(kTargetFlatDist, 200);
    a.when(kHeavy).voice(1).act(1, 19).otherwise().voice(0).act(1, 17).end().end().end();
    // Outside the melee draw, so a near target makes the soldier leave its post and fire even when
    // no blow was struck.
    a.cmd(kSearchPlayer, 0).call(move180).call(turnToTarget).call(fireSequence).call(track);
    a.end().end().giveWay();
}

}  // namespace hmPrograms
}  // namespace

namespace cThinkEmHmPrograms {

using namespace hmPrograms;

// The program is built on the first call and kept in a function static, so the returned reference
// stays valid and later calls cost nothing.
#define HV_PROGRAM(Name, Main)                                                                               \
    const cThinkProgram& Name() {                                                                            \
        static const Bank bank(Main);                                                                        \
        return bank.mProgram;                                                                                \
    }
// Template arguments with commas need the extra parentheses below, or the preprocessor would take
// them for further macro arguments.
HV_PROGRAM(stand, standMain)
HV_PROGRAM(ambush, ambushMain)
HV_PROGRAM(lieInWait, lieInWaitMain)
HV_PROGRAM(lookout, lookoutMain)
HV_PROGRAM(patrolA, (patrolMain<true, true>))
HV_PROGRAM(patrolB, (patrolMain<false, true>))
HV_PROGRAM(patrolA42, (patrolMain<true, false>))
HV_PROGRAM(patrolB42, (patrolMain<false, false>))
HV_PROGRAM(alertA, alertAMain)
HV_PROGRAM(alertB, alertBMain)
HV_PROGRAM(alertInterrupt, alertInterruptMain)
HV_PROGRAM(mobileBattle, (mobileBattleMain<60, 50, fightByRange>))
HV_PROGRAM(mobileBattle42, (mobileBattleMain<70, 20, fight42ByRange>))
HV_PROGRAM(mobileInterrupt, mobileInterruptMain)
HV_PROGRAM(battle3, stationaryMain<false>)
HV_PROGRAM(battle4, stationaryMain<true>)
HV_PROGRAM(stationaryInterrupt, stationaryInterruptMain)
#undef HV_PROGRAM

}  // namespace cThinkEmHmPrograms
