// The on-foot human's moves: the stand, walk and run layers blended by the aim, turns on the spot, the
// roll, getting up, walking and running to a point, and the poses.
#include "GameShared.h"
#include "uHuman.h"

#include "cGameAreas.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cmath>

namespace {

/// Eight rows by the aim index, of four motions for layers 0 to 3 (or 4 to 7).
struct AimTable {
    // The row comes from getAimBlend: 4 for a target behind, plus 2 for a yaw of zero or more,
    // plus 1 for a negative elevation. Row 6 is thus behind, with neither yaw nor elevation
    // negative. Columns 0 and 2 change between front and back, columns 1 and 3 do not. A new table
    // must keep this layout, as the weights rely on it to hide motion swaps.
    u16 mRow[8][4];
};

// Motion 0 fills the front rows, 1 and 2 the back rows of the two sides. updateTurnInPlace knows
// that the target is behind by finding such a back-row motion on layer 0, so a change to the first
// column here also needs one in actStand's TurnRule. The walk and run tables are tied to actWalk
// and actRun in the same way.
constexpr AimTable kStand = {{{0, 250, 512, 516},
                              {0, 250, 515, 519},
                              {0, 251, 512, 520},
                              {0, 251, 515, 523},
                              {1, 250, 524, 516},
                              {1, 250, 525, 519},
                              {2, 251, 526, 520},
                              {2, 251, 527, 523}}};
constexpr AimTable kStandCrouch = {{{256, 506, 608, 610},
                                    {256, 506, 609, 611},
                                    {256, 507, 608, 612},
                                    {256, 507, 609, 613},
                                    {257, 506, 614, 610},
                                    {257, 506, 615, 611},
                                    {258, 507, 616, 612},
                                    {258, 507, 617, 613}}};
constexpr AimTable kStandPistol = {{{1792, 1858, 1904, 1906},
                                    {1792, 1858, 1905, 1907},
                                    {1792, 1859, 1904, 1908},
                                    {1792, 1859, 1905, 1909},
                                    {1793, 1858, 1910, 1906},
                                    {1793, 1858, 1911, 1907},
                                    {1794, 1859, 1912, 1908},
                                    {1794, 1859, 1913, 1909}}};
constexpr AimTable kStandCrouchPistol = {{{1872, 1884, 1952, 1954},
                                          {1872, 1884, 1953, 1955},
                                          {1872, 1885, 1952, 1956},
                                          {1872, 1885, 1953, 1957},
                                          {1873, 1884, 1958, 1954},
                                          {1873, 1884, 1959, 1955},
                                          {1874, 1885, 1960, 1956},
                                          {1874, 1885, 1961, 1957}}};
constexpr AimTable kWalk = {{{4, 252, 528, 530},
                             {4, 252, 529, 531},
                             {4, 253, 528, 532},
                             {4, 253, 529, 533},
                             {5, 252, 534, 530},
                             {5, 252, 535, 531},
                             {6, 253, 536, 532},
                             {6, 253, 537, 533}}};
constexpr AimTable kWalkCrouch = {{{260, 508, 618, 620},
                                   {260, 508, 619, 621},
                                   {260, 509, 618, 622},
                                   {260, 509, 619, 623},
                                   {261, 508, 624, 620},
                                   {261, 508, 625, 621},
                                   {262, 509, 626, 622},
                                   {262, 509, 627, 623}}};
constexpr AimTable kWalkSecond = {{{26, 246, 682, 684},
                                   {26, 246, 683, 685},
                                   {26, 247, 682, 686},
                                   {26, 247, 683, 687},
                                   {27, 246, 688, 684},
                                   {27, 246, 689, 685},
                                   {28, 247, 690, 686},
                                   {28, 247, 691, 687}}};
constexpr AimTable kWalkPistol = {{{1795, 1860, 1914, 1916},
                                   {1795, 1860, 1915, 1917},
                                   {1795, 1861, 1914, 1918},
                                   {1795, 1861, 1915, 1919},
                                   {1796, 1860, 1946, 1916},
                                   {1796, 1860, 1947, 1917},
                                   {1797, 1861, 1920, 1918},
                                   {1797, 1861, 1921, 1919}}};
constexpr AimTable kWalkCrouchPistol = {{{1875, 1886, 1962, 2007},
                                         {1875, 1886, 1963, 1966},
                                         {1875, 1887, 1962, 1967},
                                         {1875, 1887, 1963, 1968},
                                         {1876, 1886, 1969, 2007},
                                         {1876, 1886, 1970, 1966},
                                         {1877, 1887, 1971, 1967},
                                         {1877, 1887, 1972, 1968}}};
constexpr AimTable kRun = {{{8, 254, 720, 722},
                            {8, 254, 721, 723},
                            {8, 255, 720, 724},
                            {8, 255, 721, 725},
                            {9, 254, 726, 722},
                            {9, 254, 727, 723},
                            {10, 255, 728, 724},
                            {10, 255, 729, 725}}};
constexpr AimTable kRunCrouch = {{{264, 510, 628, 630},
                                  {264, 510, 629, 631},
                                  {264, 511, 628, 632},
                                  {264, 511, 629, 633},
                                  {265, 510, 634, 630},
                                  {265, 510, 635, 631},
                                  {266, 511, 636, 632},
                                  {266, 511, 637, 633}}};
constexpr AimTable kRunSecond = {{{29, 248, 692, 694},
                                  {29, 248, 693, 695},
                                  {29, 249, 692, 696},
                                  {29, 249, 693, 697},
                                  {30, 248, 698, 694},
                                  {30, 248, 699, 695},
                                  {31, 249, 700, 696},
                                  {31, 249, 701, 697}}};
constexpr AimTable kRunPistol = {{{1798, 1862, 1930, 1940},
                                  {1798, 1862, 1931, 1941},
                                  {1798, 1863, 1930, 1942},
                                  {1798, 1863, 1931, 1943},
                                  {1799, 1862, 1964, 1940},
                                  {1799, 1862, 1965, 1941},
                                  {1800, 1863, 1944, 1942},
                                  {1800, 1863, 1945, 1943}}};
constexpr AimTable kRunCrouchPistol = {{{1878, 1888, 1973, 1975},
                                        {1878, 1888, 1974, 1976},
                                        {1878, 1889, 1973, 1977},
                                        {1878, 1889, 1974, 1978},
                                        {1879, 1888, 1979, 1975},
                                        {1879, 1888, 1980, 1976},
                                        {1880, 1889, 1981, 1977},
                                        {1880, 1889, 1982, 1978}}};
constexpr AimTable kStandUpper = {{{33, 240, 538, 540},
                                   {33, 240, 539, 541},
                                   {33, 241, 538, 542},
                                   {33, 241, 539, 543},
                                   {34, 240, 544, 540},
                                   {34, 240, 545, 541},
                                   {35, 241, 546, 542},
                                   {35, 241, 547, 543}}};
constexpr AimTable kWalkUpper = {{{36, 242, 548, 550},
                                  {36, 242, 549, 551},
                                  {36, 243, 548, 552},
                                  {36, 243, 549, 553},
                                  {37, 242, 554, 550},
                                  {37, 242, 555, 551},
                                  {38, 243, 556, 552},
                                  {38, 243, 557, 553}}};
constexpr AimTable kRunUpper = {{{39, 244, 730, 732},
                                 {39, 244, 731, 733},
                                 {39, 245, 730, 734},
                                 {39, 245, 731, 735},
                                 {40, 244, 736, 732},
                                 {40, 244, 737, 733},
                                 {41, 245, 738, 734},
                                 {41, 245, 739, 735}}};

constexpr u32 kEnvironmentUpper = 1u << 2;
constexpr u32 kEnvironmentSecond = 1u << 3;
constexpr u32 kMotSeqNoUpper = 1u << 27;
constexpr u32 kUpperBlockStatus = (1u << 7) | (1u << 9) | (1u << 10) | (1u << 12) | (1u << 22);

constexpr u8 kCategoryStand = 0;
constexpr u8 kCategoryOneShotA = 3;
constexpr u8 kCategoryGetUp = 8;
constexpr u8 kCategoryRoll = 11;
constexpr u8 kCategoryOneShotB = 12;
constexpr u8 kCategoryPose = 15;
constexpr f32 kRunTurnTime = 30.0f;  // frames
// Radians, about 155 degrees: 2.7 * 180 / 3.1416 = 154.7.
constexpr f32 kQuickTurnAngle = 2.7f;
constexpr f32 kTurnBlend = 10.0f;
constexpr s32 kHumanTurnStep = 16;
constexpr s32 kMoveToStep = 32;
constexpr f32 kMoveToReach = 100.0f;
constexpr u32 kMotSeqInvincible = 1u << 0;
constexpr u32 kMotSeqRollDust = 1u << 4;
constexpr u32 kRollGroundKind = 0x70000002;
constexpr u32 kRollEffect = 0x400002A;
constexpr u32 kRollWaterEffect = 0x400011A;

}  // namespace

// Returns the AimTable row and fills the weights of its four motions. The yaw splits the weight
// between column 0 (ahead or behind) and column 1 (to the side); the elevation adds columns 2 and
// 3 on top, so the sum can exceed 1. A yaw of 45 degrees with an elevation of -22.5 gives b = 0.5,
// e = 0.5, row 3 and weights 0.5, 0.5, 0.25 and 0.25.
u32 uHuman::getAimBlend(f32 (&weights)[4]) const {
    const f32 a = getAngleYDiff(getAngleToPos(mTargetPos));
    const bool reloading = (mReloadReq & 1) || (mStatus & kStatusReloading);
    // Reloading counts as front whatever the yaw, so the row stays within 0 to 3, where column 0
    // holds one motion throughout.
    const bool front = std::fabs(a) < kZeHalfPi || reloading;
    // b climbs from 0 straight ahead to 1 at 90 degrees and falls back to 0 straight behind; 135
    // degrees gives 1 - 45 / 90 = 0.5. While reloading, a yaw beyond 90 degrees gives more than 1,
    // which the clamp cuts.
    f32 b = front ? std::fabs(a) / kZeHalfPi : 1.0f - (std::fabs(a) - kZeHalfPi) / kZeHalfPi;
    b = std::clamp(b, -1.0f, 1.0f);
    // Full elevation weight is reached at 45 degrees (pi/4 * 4/pi = 1); steeper angles are clamped
    // to it.
    const f32 e = std::clamp(std::fabs(mElevationAngle) * (4.0f / kPi), -1.0f, 1.0f);
    const u32 index = (front ? 0u : 4u) + (a < 0.0f ? 0u : 2u) + (mElevationAngle >= 0.0f ? 0u : 1u);
    if (reloading) {
        weights[0] = 1.0f;
        weights[1] = weights[2] = weights[3] = 0.0f;
    } else {
        // Most swaps fall where the weight is zero. At yaw 0 b is 0, which hides the change of
        // side in columns 1 and 3; at 90 degrees b is 1, which hides the front-to-back change in
        // columns 0 and 2; at level aim e is 0, which hides the change of elevation sign. Straight
        // behind, column 0 changes sides at full weight and only kLayerBlend smooths it.
        weights[0] = 1.0f - b;
        weights[1] = b;
        weights[2] = (1.0f - b) * e;
        weights[3] = e * b;
    }
    return index;
}

void uHuman::updateStandLayers(bool keepFrame) { updateGaitLayers(GaitStand, keepFrame); }
void uHuman::updateWalkLayers(bool keepFrame) { updateGaitLayers(GaitWalking, keepFrame); }
void uHuman::updateRunLayers(bool keepFrame) { updateGaitLayers(GaitRunning, keepFrame); }
void uHuman::updateStandUpperLayers(bool keepFrame) { updateUpperLayers(GaitStand, keepFrame); }
void uHuman::updateWalkUpperLayers(bool keepFrame) { updateUpperLayers(GaitWalking, keepFrame); }
void uHuman::updateRunUpperLayers(bool keepFrame) { updateUpperLayers(GaitRunning, keepFrame); }

// When one of the three conditions fails, updateUpperLayers returns without stopping layers 4 to
// 7, so what they play stays until another call stops or replaces it.
bool uHuman::canBlendUpperBody() const {
    return (mEnvironment & kEnvironmentUpper) && !(mStatus & kUpperBlockStatus) &&
           !(getMotSeq(0) & kMotSeqNoUpper);
}

// The four aim layers of a gait, by crouch and pistol class (and the second environment's walk and run),
// blended by where the aim points; a heavy weapon's gait motion restarts them from the first frame.
void uHuman::updateGaitLayers(HumanGait gait, bool keepFrame) {
    const uCharacter* weapon = mpWp[0];
    if (!weapon)
        return;
    // Indexed by gait, crouch and pistol class, so HumanGait must count stand, walk, run from 0.
    static constexpr const AimTable* kTables[3][2][2] = {
        {{&kStand, &kStandPistol}, {&kStandCrouch, &kStandCrouchPistol}},
        {{&kWalk, &kWalkPistol}, {&kWalkCrouch, &kWalkCrouchPistol}},
        {{&kRun, &kRunPistol}, {&kRunCrouch, &kRunCrouchPistol}},
    };
    static constexpr u16 kHeavy[3][2] = {{231, 480}, {226, 482}, {233, 489}};
    const bool crouch = isCrouching();
    const bool pistol = isPistolClass(weapon);
    const AimTable* table = kTables[gait][crouch ? 1 : 0][pistol ? 1 : 0];
    if (!crouch && !pistol && (mEnvironment & kEnvironmentSecond) && gait != GaitStand)
        table = gait == GaitWalking ? &kWalkSecond : &kRunSecond;
    const Motion& base = getMotion(0);
    // Read before the loop, since restarting layer 0 there could change base.mFrame and leave the
    // later layers out of step with the first.
    f32 start = keepFrame ? base.mFrame : 0.0f;
    if (base.mMotionNo == kHeavy[gait][0] || base.mMotionNo == kHeavy[gait][1])
        start = 0.0f;
    f32 weights[4];
    const u32 index = getAimBlend(weights);
    for (u32 layer = 0; layer < 4; ++layer) {
        const u16 motion = table->mRow[index][layer];
        // Only a changed motion is restarted, so this can run each step, while the weight is
        // written every time. When a level aim passes from yaw -10 to +10 degrees with kStand, the
        // row goes from 0 to 2: layers 0 and 2 stay on 0 and 512, and layers 1 and 3 go to 251 and
        // 520.
        if (getMotion(layer).mMotionNo != motion)
            startMotionOnLayer(layer, motion, kLayerBlend, start, mBaseMotSpd, 0);
        getMotion(layer).mBlend = weights[layer];
    }
}

// The four upper aim layers of a gait, when the upper body may blend.
void uHuman::updateUpperLayers(HumanGait gait, bool keepFrame) {
    if (!canBlendUpperBody())
        return;
    static constexpr const AimTable* kTables[3] = {&kStandUpper, &kWalkUpper, &kRunUpper};
    const f32 start = keepFrame ? getMotion(0).mFrame : 0.0f;
    f32 weights[4];
    const u32 index = getAimBlend(weights);
    for (u32 i = 0; i < 4; ++i) {
        const u32 layer = 4 + i;
        const u16 motion = kTables[gait]->mRow[index][i];
        if (getMotion(layer).mMotionNo != motion)
            startMotionOnLayer(layer, motion, kLayerBlend, start, mBaseMotSpd, 0);
        // The first upper layer keeps full weight whatever the yaw; weights[0] is not used here.
        getMotion(layer).mBlend = i == 0 ? 1.0f : weights[i];
    }
}

// Plays motion `selector` on layer 0 with every other layer stopped; selectors 0, 4 and 8 stand for the
// stand, walk and run layers and -1 keeps what plays.
void uHuman::playBasicMotion(s32 selector, f32 blend, bool keepFrame) {
    switch (selector) {
    case -1:
        return;
    // `blend` has no effect for the gait selectors, whose layers use kLayerBlend, and without a
    // weapon in slot 0 they change nothing.
    case 0:
        updateStandLayers(keepFrame);
        return;
    case 4:
        updateWalkLayers(keepFrame);
        return;
    case 8:
        updateRunLayers(keepFrame);
        return;
    default:
        break;
    }
    // A motion already on layer 0 is left running whatever `keepFrame` says, and the other layers
    // are then not stopped either.
    if (getMotion(0).mMotionNo == u16(selector))
        return;
    for (u32 layer = 0; layer < kLayerNum; ++layer) {
        if (getMotion(layer).mMotionNo != kNoMotion)
            startMotionOnLayer(layer, s32(kNoMotion), kLayerBlend, 0.0f, mBaseMotSpd, 0);
    }
    startMotion(selector, blend, 0.0f, mBaseMotSpd, 0);
}

// The gait, heavy stance and run actions ask this before setting kStatusBusy; runMotionAction does
// not, and sets it for every kind of control.
bool uHuman::isBusyExempt() const { return mControlStatus == ControlNpc || mControlStatus == ControlEnemy; }

// Starts a turn on the spot, a mirrored turn from the frame that matches the one playing; the extra layers
// stop.
bool uHuman::startTurnMotion(s32 motion, bool mirrored) {
    f32 start = 0.0f;
    if (mirrored) {
        const Motion& base = getMotion(0);
        // The start is the frame count minus the frame reached minus 1: a 40-frame motion at frame
        // 10 starts the other turn at 29. The lower bound of 0 covers a frame at or past the end,
        // and a motion that is not found also gives 0.
        if (const rMotionList::Motion* found = findMotion(base.mMotionNo))
            start = std::max(f32(found->getFrameNum()) - base.mFrame - 1.0f, 0.0f);
    }
    startMotion(motion, kLayerBlend, start, mBaseMotSpd, kPlayOnce);
    for (u32 layer = 1; layer <= 6; ++layer) {
        if (getMotion(layer).mMotionNo != kNoMotion)
            startMotionOnLayer(layer, s32(kNoMotion), kLayerBlend, 0.0f, mBaseMotSpd, 0);
    }
    return true;
}

// The player turns on the spot when a gait motion of the rule plays and the target lies to that side;
// true when the turn starts.
bool uHuman::updateTurnInPlace(const TurnRule& rule) {
    if (mControlStatus != ControlPlayer || isCrouching() || isPuppet())
        return false;
    const f32 a = getAngleYDiff(getAngleToPos(mTargetPos));
    const u16 current = getMotion(0).mMotionNo;
    const bool positive = a > 0.0f;
    const u16* from = positive ? rule.mFromPositive : rule.mFromNegative;
    for (u32 i = 0; i < 3; ++i) {
        // The lists hold first-column motions from the back rows of the aim tables, so a turn
        // starts only after the layers have switched to a target behind. The walk and run rules
        // also list the opposite turn, which lets a turn under way reverse when the target crosses
        // over. kNoMotion only pads a list and must not match an empty layer.
        if (from[i] != kNoMotion && from[i] == current) {
            const s32 turn = positive ? rule.mTurnPositive : rule.mTurnNegative;
            const s32 other = positive ? rule.mTurnNegative : rule.mTurnPositive;
            return startTurnMotion(turn, rule.mIsMirrored && current == u16(other));
        }
    }
    return false;
}

bool uHuman::isTurnPlaying(const TurnRule& rule) const {
    const u16 current = getMotion(0).mMotionNo;
    // A finished turn counts as not playing, which lets the caller bring the gait layers back.
    return (current == u16(rule.mTurnPositive) || current == u16(rule.mTurnNegative)) && !isLayerEnded(0);
}

// A walking or standing gait action: the turn on the spot where the rule allows it, else the gait layers.
void uHuman::runGaitAction(const TurnRule& rule, u8 category, HumanGait gait) {
    // Taken before mRno3 moves on: the first step starts the layers at frame 0, and later steps
    // carry the frame over so that a swapped layer stays in step.
    const bool keepFrame = mRno3 != 0;
    if (mRno3 == 0) {
        mActionCategory = category;
        if (!isBusyExempt())
            mStatus |= kStatusBusy;
        mRno3 = 1;
    }
    mSpd = ZeVector3();
    if (updateTurnInPlace(rule)) {
        // Busy drops as soon as the turn starts; isTurnPlaying then keeps the gait layers from
        // overwriting the turn until it ends.
        mStatus &= ~kStatusBusy;
        return;
    }
    if (!isTurnPlaying(rule))
        updateGaitLayers(gait, keepFrame);
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

void uHuman::actStand() {
    // 0x701 and 0x702 are 1793 and 1794, the back-row motions of kStandPistol, so both upright
    // stand sets share the turns 176 and 177.
    static constexpr TurnRule kRule = {{1, 0x701, kNoMotion}, {2, 0x702, kNoMotion}, 176, 177, false};
    runGaitAction(kRule, kCategoryStand, GaitStand);
}

void uHuman::actWalk() {
    static constexpr TurnRule kRule = {{5, 27, 203}, {6, 28, 202}, 202, 203, true};
    runGaitAction(kRule, kCategoryWalk, GaitWalking);
}

// Stands in a heavy weapon's stance, its crouching one when crouched; busy until the motion ends.
void uHuman::runHeavyStance(s32 motion, s32 crouchMotion) {
    mSpd = ZeVector3();
    if (mRno3 == 0) {
        if (!isBusyExempt())
            mStatus |= kStatusBusy;
        mRno3 = 1;
    }
    // Chosen anew each step, so crouching or rising midway switches the motion from its first
    // frame.
    const s32 wanted = isCrouching() ? crouchMotion : motion;
    if (getMotion(0).mMotionNo != u16(wanted))
        startMotion(wanted, kLayerBlend, 0.0f, mBaseMotSpd, kPlayOnce);
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// Runs toward the target point: just after starting to run the player may spin round with a quick turn
// when the target lies far behind; a sharp change of heading turns on the spot (the pistols have their own
// turns), otherwise the run layers play.
void uHuman::actRun() {
    static constexpr TurnRule kRule = {{9, 30, 199}, {10, 31, 198}, 198, 199, true};
    static constexpr TurnRule kPistolRule = {
        {1799, 1848, kNoMotion}, {1800, 1847, kNoMotion}, 1847, 1848, true};
    const bool keepFrame = mRno3 != 0;
    if (mRno3 == 0) {
        mActionCategory = kCategoryRun;
        if (!isBusyExempt())
            mStatus |= kStatusBusy;
        // The quick-turn window opens only when the run starts from another action.
        if (u8(mActOldNo >> 8) != 2)
            mRunTurnTimer = kRunTurnTime;
        mRno3 = 1;
    }
    if (!mpWp[0]) {
        mStatus &= ~kStatusBusy;
        return;
    }
    // A reload closes the window for the rest of this run, as the timer is set again only on the
    // first step of a run entered from another action.
    if (mStatus & (kStatusReloading | kStatusStanceReload))
        mRunTurnTimer = 0.0f;
    else
        mRunTurnTimer -= frameStep();
    const f32 a = getAngleYDiff(getAngleToPos(mTargetPos));
    // The timer is lowered before this test, so at a frame step of 1 the window lasts 29 steps.
    // Inside it the function returns early and leaves the run layers alone. Once the angle drops
    // to 2.7 or the window closes, the code below brings the run layers back, even over an
    // unfinished quick turn.
    if (mControlStatus == ControlPlayer && std::fabs(a) > kQuickTurnAngle && mRunTurnTimer > 0.0f &&
        !isCrouching()) {
        if (startQuickTurn(a > 0.0f) || isLayerEnded(0))
            mStatus &= ~kStatusBusy;
        return;
    }
    const TurnRule& rule = isPistolClass(mpWp[0]) ? kPistolRule : kRule;
    if (updateTurnInPlace(rule)) {
        mStatus &= ~kStatusBusy;
        return;
    }
    if (!isTurnPlaying(rule))
        updateRunLayers(keepFrame);
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// Returns true only when it starts a motion. From a run, the positive side plays 45; if the target
// crosses over, 45 leads to 47 from frame 0, and crossing back goes from 47 to 46 at the matching
// frame.
bool uHuman::startQuickTurn(bool positive) {
    // Toward the positive side from 44 or 47, or fresh; the other side mirrors it.
    const u16 from = positive ? 44 : 45;
    const u16 mirror = positive ? 47 : 46;
    const u16 turn = positive ? 46 : 47;
    const u16 fresh = positive ? 45 : 44;
    const Motion& base = getMotion(0);
    const u16 current = base.mMotionNo;
    // `fresh` is not restarted even after it ends, while a `turn` that has ended falls through to
    // start `fresh`.
    if (current == fresh || (current == turn && !isLayerEnded(0)))
        return false;
    if (current == from) {
        startMotion(turn, kLayerBlend, 0.0f, mBaseMotSpd, kPlayOnce);
    } else if (current == mirror) {
        f32 start = 0.0f;
        if (const rMotionList::Motion* found = findMotion(current))
            start = std::max(f32(found->getFrameNum()) - base.mFrame - 1.0f, 0.0f);
        startMotion(turn, kLayerBlend, start, mBaseMotSpd, 0);
    } else {
        startMotion(fresh, kLayerBlend, 0.0f, mBaseMotSpd, 0);
    }
    stopLayers(1, 6);
    return true;
}

void uHuman::stopLayers(u32 first, u32 last) {
    for (u32 layer = first; layer <= last; ++layer) {
        if (getMotion(layer).mMotionNo != kNoMotion)
            startMotionOnLayer(layer, s32(kNoMotion), kLayerBlend, 0.0f, mBaseMotSpd, 0);
    }
}

// Plays one motion as an action: busy from the first step until it ends; true at the end.
bool uHuman::runMotionAction(s32 motion, f32 blend, u32 flags, s32 category) {
    // Relies on mRno3 being 0 when the action begins. Only this first step uses the arguments;
    // later calls just wait for layer 0 to end, so a caller may pass another motion then, as
    // actTurn does with 0.
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        if (category >= 0)
            mActionCategory = u8(category);
        startMotion(motion, blend, 0.0f, mBaseMotSpd, flags);
        return false;
    }
    if (!isLayerEnded(0))
        return false;
    mStatus &= ~kStatusBusy;
    return true;
}

// The roll: invulnerable during the motion's marked frames, with the dust (or splash under deep water) as
// it rolls.
void uHuman::actRoll() {
    mSpd = ZeVector3();
    // The first step only starts the motion, so the sequence bits read below belong to the roll
    // and not to the motion before it.
    if (mRno3 == 0) {
        runMotionAction(42, kLayerBlend, kPlayOnce, kCategoryRoll);
        return;
    }
    // Renewed on each marked step and set to 0 when the motion ends, so no remainder outlasts the
    // roll.
    if (getMotSeq(0) & kMotSeqInvincible)
        mMutekiTimer = 1.0f;
    if (getMotSeqTri(0) & kMotSeqRollDust) {
        const cGameAreas* area = cGameAreas::getInstance();
        const bool deep = area && area->isDeepUnderWater(getPos());
        requestGroundEffect(kRollGroundKind, s32(deep ? kRollWaterEffect : kRollEffect),
                            getDownEffectJoint(0), getDownEffectRange());
    }
    if (runMotionAction(42, kLayerBlend, kPlayOnce, kCategoryRoll))
        mMutekiTimer = 0.0f;
}

// Gets up (from the side it fell on, or crouched); a character other than an enemy is invulnerable while
// it gets up and counts as down throughout.
void uHuman::actGetUp() {
    // Worked out each step but used only on the first, so a change of crouch midway does not
    // switch the motion.
    const s32 motion = isCrouching() ? 373 : mDownDir ? 116 : 117;
    if (mRno3 == 0)
        runMotionAction(motion, 0.0f, kPlayOnce, kCategoryGetUp);
    else
        runMotionAction(motion, 0.0f, kPlayOnce, kCategoryGetUp);
    // Raised to 3 rather than set, so a longer time already running is kept.
    if (mControlStatus != ControlEnemy && mMutekiTimer < 3.0f)
        mMutekiTimer = 3.0f;
    // An enemy counts as down only on the motion's marked frames.
    if (mControlStatus != ControlEnemy || (getMotSeq(0) & kMotSeqInvincible))
        mMomentFlag |= kMomentDown;
}

// Turns on the spot toward the target: a half turn past about 113 degrees, else a quarter turn to the
// side it lies on; the motion's turn offset guides the turn.
void uHuman::actTurn() {
    if (mRno3 == 0) {
        // Angles here have 4096 units to a full turn: 1281 is 112.6 degrees, 1024 a quarter, 2048
        // a half, and 3072 a quarter the other way. An angle of 1000 (88 degrees) on the positive
        // side picks motion 13 and offset 3072. A signed angle of 0 goes with the negative side.
        constexpr u32 kHalfTurnFrom = 1281;
        const s32 side = getSignedAngleTo(mTargetPos);
        s32 motion = 0;
        mTimer1 = 0;
        if (getAngleTo(mTargetPos) >= kHalfTurnFrom) {
            motion = side < 1 ? 14 : 15;
            mTimer0 = mTimer1 = 2048;
        } else {
            motion = side < 1 ? 12 : 13;
            mTimer0 = side < 1 ? 1024 : 3072;
        }
        runMotionAction(motion, kTurnBlend, 0, kCategoryTurn);
    } else {
        runMotionAction(0, kTurnBlend, 0, kCategoryTurn);
    }
    if (!isPuppet())
        turnToward(mTargetPos, kHumanTurnStep, mTimer0);
}

void uHuman::runMoveTo(s32 motion, u8 category) {
    // Called on the first step only, so the end of the motion does not clear busy; arrival does.
    if (mRno3 == 0)
        runMotionAction(motion, kLayerBlend, 0, category);
    if (!isPuppet())
        turnToward(mTargetPos, kMoveToStep, 0);
    const ZeVector3 d = mTargetPos - getPos();
    // Height is left out: an offset of (60, 500, 70) is 92.2 on the ground and ends the move. A
    // target already in reach ends it on the first step.
    if (length(ZeVector3(d.x, 0.0f, d.z)) < kMoveToReach)
        mStatus &= ~kStatusBusy;
}

// 4 goes straight to runMotionAction, so it is a plain motion here, not the selector that
// playBasicMotion turns into the walk layers.
void uHuman::actWalkTo() { runMoveTo(4, kCategoryWalk); }

void uHuman::actRunTo() { runMoveTo(8, kCategoryRun); }

void uHuman::actRunStop() {
    mSpd = ZeVector3();
    // -1 leaves mActionCategory as the previous action set it.
    runMotionAction(32, kLayerBlend, 0, -1);
}

void uHuman::actPoseEnterA() {
    // Set on entry and left on after the motion ends, until actPoseLeave takes it off.
    if (mRno3 == 0)
        mStatus |= kStatusPose;
    runMotionAction(211, kLayerBlend, 0, kCategoryPose);
}

void uHuman::actPoseEnterB() {
    if (mRno3 == 0)
        mStatus |= kStatusPose;
    runMotionAction(213, kLayerBlend, 0, kCategoryPose);
}

void uHuman::actPoseLeave() {
    // Taken off as the leaving motion starts, so a hit during it already gets the ordinary hit
    // effect.
    if (mRno3 == 0)
        mStatus &= ~kStatusPose;
    runMotionAction(216, kLayerBlend, 0, kCategoryPose);
}

void uHuman::actOneShotA() {
    mSpd = ZeVector3();
    runMotionAction(127, kLayerBlend, 0, kCategoryOneShotA);
}

void uHuman::actOneShotB() {
    mSpd = ZeVector3();
    runMotionAction(128, kLayerBlend, 0, kCategoryOneShotB);
}

// `skipIfSame` is passed on as `keepFrame`: for selectors 0, 4 and 8 it carries the frame over,
// and for others it has no effect, since a motion already playing is skipped anyway.
void uHuman::playMotion(s32 motion, u16 /*attr*/, bool skipIfSame) {
    playBasicMotion(motion, kLayerBlend, skipIfSame);
}
