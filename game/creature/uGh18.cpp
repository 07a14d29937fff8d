/*
 * Flies a creature along routes of timed vertices and turns that steering into speed, motion
 * blends and wing movement. A route is loaded into mMoveRout either as written or turned and moved
 * to a given origin; routeStep() then picks the current vertex and sets the steering, and
 * integrateFlight() converts it to mSpd. update() clears the steering at its start, so it has to
 * be set again in every frame before integrateFlight() runs. A downward probe supplies the ground
 * height that keeps relative routes from dipping below it. The wings are posed separately, just
 * before the world matrices are built, from a phase that advances once per update.
 */
#include "uGh18.h"
#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uShellModelB7.h"

#include <cmath>

namespace {

// Measured from the root joint; ground further below than this counts as not found.
constexpr f32 kGh18ProbeDepth = 1500.0f;
// Held as the half angle because applyWingPose() puts its sine and cosine straight into a
// quaternion, which then turns the joint by the full 30 degrees.
constexpr f32 kWingYaw = 0.2617994f;  // half of 30 degrees, radians
constexpr f32 kWingFlap = 0.2617994f;
// Indexed together with kWingSign and the phases in applyWingPose(), so the three lists must keep
// the same length and order.
constexpr u32 kWingJoints[] = {36, 44, 40, 48};
constexpr f32 kWingSign[] = {-1.0f, 1.0f, -1.0f, 1.0f};

// Holds the ids this code requests itself: 0x06000000 and 0x060000D3 at the start, 0x06000001 for
// the shot, and 0x040000A9 and 0x040000AA for the ground.
constexpr u32 kGh18EffectIds[] = {
    0x06000000, 0x040000AC, 0xB4,       0xB3,       0x040000AA, 0x040000A9, 0x0700001E,
    0x07000021, 0x07000020, 0x0700001F, 0x07000022, 0x07000023, 0x08000036, 0x0800003B,
    0x0800003A, 0x08000037, 0x0800003C, 0x0800003D, 0x08000038, 0x08000039, 0x040000AB,
    0x09000010, 0x09000013, 0x09000012, 0x09000011, 0x09000014, 0x09000015, 0x0A00001E,
    0x0A000023, 0x0A000022, 0x0A00001F, 0x0A000024, 0x0A000025, 0x0A000020, 0x0A000021,
    0x13B,      0x13C,      0x0500018C, 0x0400015A, 0x04000159, 0x060000D3, 0x04000160,
    0x04000161, 0x04000139, 0xB5,       0xB8,       0x13D,      0x06000001, 0x040000AD};
constexpr auto kGh18Effects = packEffectIds(kGh18EffectIds);

bool (*const kGh18SpawnRequest[])() = {uShellModelB7::requestResources};
void (*const kGh18SpawnRelease[])() = {uShellModelB7::releaseResources};

// The route table. Routes 0, 1, 7 and 8 are the shapes the flights are built around; the others are the
// class's own data within the same ranges: acceleration 5-150, damping 0.83-0.98, top speed 10-150 and
// turn steps of 8, 16, 32 or 64.
const uGh18::RouteVertex kRoute00[] = {
    {5.0f, 15.0f, {0.0f, 200.0f, 0.0f}, 0.9f, 20.0f, 0, 0, 0, 8},
    {5.0f, 15.0f, {0.0f, 0.0f, 0.0f}, 0.9f, 20.0f, 0, 0, 0, 8},
    {5.0f, 15.0f, {0.0f, 200.0f, 0.0f}, 0.9f, 20.0f, 0, 0, 0, 8},
    {5.0f, 15.0f, {0.0f, 0.0f, 0.0f}, 0.9f, 20.0f, 0, 0, 0, 8},
};
// The first two vertices share a position and differ in pace: the top speed goes from 50 to 100,
// so the flight picks up speed without changing course. Turn mode 2 throughout keeps it facing the
// target while it swings from side to side.
const uGh18::RouteVertex kRoute01[] = {
    {20.0f, 15.0f, {500.0f, 0.0f, -800.0f}, 0.9f, 50.0f, 1, 1, 2, 32},
    {20.0f, 20.0f, {500.0f, 0.0f, -800.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
    {20.0f, 20.0f, {-1200.0f, -400.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
    {10.0f, 20.0f, {-500.0f, 700.0f, 800.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
    {20.0f, 20.0f, {1200.0f, 0.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
    {20.0f, 15.0f, {0.0f, 0.0f, 0.0f}, 0.9f, 100.0f, 1, 1, 2, 32},
};
// Starts and ends at the same offset, 818 to the side, so the flight closes a loop. The modes
// change on the way: 2 faces the target, 1 the vertex, and 0 leaves the facing alone.
const uGh18::RouteVertex kRoute02[] = {
    {20.0f, 25.0f, {818.0f, 0.0f, 0.0f}, 0.83f, 40.0f, 0, 1, 2, 16},
    {30.0f, 30.0f, {-103.0f, 300.0f, -622.0f}, 0.86f, 80.0f, 1, 1, 0, 32},
    {40.0f, 15.0f, {-882.0f, -200.0f, -1628.0f}, 0.9f, 120.0f, 0, 1, 1, 64},
    {60.0f, 20.0f, {-442.0f, 400.0f, -1628.0f}, 0.93f, 10.0f, 1, 1, 2, 8},
    {80.0f, 25.0f, {609.0f, 100.0f, -622.0f}, 0.95f, 40.0f, 0, 1, 0, 16},
    {100.0f, 30.0f, {818.0f, 0.0f, 0.0f}, 0.98f, 80.0f, 1, 1, 1, 32},
};
const uGh18::RouteVertex kRoute03[] = {
    {30.0f, 30.0f, {148.0f, 0.0f, 0.0f}, 0.93f, 60.0f, 1, 0, 0, 16},
    {40.0f, 15.0f, {-943.0f, 300.0f, 726.0f}, 0.95f, 100.0f, 0, 0, 1, 32},
    {60.0f, 20.0f, {-731.0f, -200.0f, 1899.0f}, 0.98f, 150.0f, 1, 0, 2, 64},
    {80.0f, 25.0f, {491.0f, 400.0f, 1899.0f}, 0.83f, 20.0f, 0, 0, 0, 8},
    {100.0f, 30.0f, {1034.0f, 100.0f, 726.0f}, 0.86f, 60.0f, 1, 0, 1, 16},
    {150.0f, 15.0f, {148.0f, 0.0f, 0.0f}, 0.9f, 100.0f, 0, 0, 2, 32},
};
const uGh18::RouteVertex kRoute04[] = {
    {40.0f, 15.0f, {-908.0f, 0.0f, 0.0f}, 0.83f, 80.0f, 0, 1, 1, 32},
    {60.0f, 20.0f, {-1027.0f, 300.0f, -829.0f}, 0.86f, 120.0f, 1, 1, 2, 64},
    {80.0f, 25.0f, {274.0f, -200.0f, -2171.0f}, 0.9f, 10.0f, 0, 1, 0, 8},
    {100.0f, 30.0f, {1196.0f, 400.0f, -2171.0f}, 0.93f, 40.0f, 1, 1, 1, 16},
    {150.0f, 15.0f, {465.0f, 100.0f, -829.0f}, 0.95f, 80.0f, 0, 1, 2, 32},
    {5.0f, 20.0f, {-908.0f, 0.0f, 0.0f}, 0.98f, 120.0f, 1, 1, 0, 64},
};
const uGh18::RouteVertex kRoute05[] = {
    {60.0f, 20.0f, {-575.0f, 0.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
    {80.0f, 25.0f, {-16.0f, 300.0f, 415.0f}, 0.95f, 150.0f, 0, 1, 0, 64},
    {100.0f, 30.0f, {566.0f, -200.0f, 1085.0f}, 0.98f, 20.0f, 1, 1, 1, 8},
    {150.0f, 15.0f, {365.0f, 400.0f, 1085.0f}, 0.83f, 60.0f, 0, 1, 2, 16},
    {5.0f, 20.0f, {-340.0f, 100.0f, 415.0f}, 0.86f, 100.0f, 1, 1, 0, 32},
    {10.0f, 25.0f, {-575.0f, 0.0f, 0.0f}, 0.9f, 150.0f, 0, 1, 1, 64},
};
const uGh18::RouteVertex kRoute06[] = {
    {80.0f, 25.0f, {-210.0f, 0.0f, 0.0f}, 0.83f, 120.0f, 0, 0, 0, 64},
    {100.0f, 30.0f, {720.0f, 300.0f, -750.0f}, 0.86f, 10.0f, 1, 0, 1, 8},
    {150.0f, 15.0f, {210.0f, -200.0f, -1500.0f}, 0.9f, 40.0f, 0, 0, 2, 16},
    {5.0f, 20.0f, {-720.0f, 400.0f, -750.0f}, 0.93f, 80.0f, 1, 0, 0, 32},
    {10.0f, 25.0f, {-210.0f, 0.0f, 0.0f}, 0.95f, 120.0f, 0, 0, 1, 64},
};
// A straight run along z from 1000 to 5500, then a climb of 800 while falling back to 5300. Turn
// mode 1 faces the vertex, so the body points along its path.
const uGh18::RouteVertex kRoute07[] = {
    {150.0f, 20.0f, {0.0f, 0.0f, 1000.0f}, 0.9f, 100.0f, 1, 1, 1, 64},
    {150.0f, 20.0f, {0.0f, 0.0f, 2500.0f}, 0.9f, 120.0f, 1, 1, 1, 64},
    {150.0f, 20.0f, {0.0f, 0.0f, 4000.0f}, 0.9f, 150.0f, 1, 1, 1, 64},
    {150.0f, 20.0f, {0.0f, 0.0f, 5500.0f}, 0.9f, 150.0f, 1, 1, 1, 64},
    {150.0f, 30.0f, {0.0f, 800.0f, 5300.0f}, 0.9f, 100.0f, 1, 1, 1, 64},
};
// Vertices 1250 apart at a constant height of 300, with the top speed rising by 10 at each one,
// from 100 to 140.
const uGh18::RouteVertex kRoute08[] = {
    {100.0f, 20.0f, {10.0f, 300.0f, 2000.0f}, 0.98f, 100.0f, 1, 1, 1, 32},
    {100.0f, 20.0f, {10.0f, 300.0f, 3250.0f}, 0.98f, 110.0f, 1, 1, 1, 32},
    {100.0f, 20.0f, {10.0f, 300.0f, 4500.0f}, 0.98f, 120.0f, 1, 1, 1, 32},
    {100.0f, 20.0f, {10.0f, 300.0f, 5750.0f}, 0.98f, 130.0f, 1, 1, 1, 32},
    {100.0f, 20.0f, {10.0f, 300.0f, 7000.0f}, 0.98f, 140.0f, 1, 1, 1, 32},
};
const uGh18::RouteVertex kRoute09[] = {
    {5.0f, 20.0f, {495.0f, 0.0f, 0.0f}, 0.93f, 20.0f, 1, 0, 0, 8},
    {10.0f, 25.0f, {-1093.0f, 300.0f, 1200.0f}, 0.95f, 60.0f, 0, 0, 1, 16},
    {20.0f, 30.0f, {-495.0f, -200.0f, 2400.0f}, 0.98f, 100.0f, 1, 0, 2, 32},
    {30.0f, 15.0f, {1093.0f, 400.0f, 1200.0f}, 0.83f, 150.0f, 0, 0, 0, 64},
    {40.0f, 20.0f, {495.0f, 0.0f, 0.0f}, 0.86f, 20.0f, 1, 0, 1, 8},
};
const uGh18::RouteVertex kRoute10[] = {
    {10.0f, 25.0f, {-326.0f, 0.0f, 0.0f}, 0.83f, 40.0f, 0, 1, 1, 16},
    {20.0f, 30.0f, {-503.0f, 300.0f, -600.0f}, 0.86f, 80.0f, 1, 1, 2, 32},
    {30.0f, 15.0f, {326.0f, -200.0f, -1200.0f}, 0.9f, 120.0f, 0, 1, 0, 64},
    {40.0f, 20.0f, {503.0f, 400.0f, -600.0f}, 0.93f, 10.0f, 1, 1, 1, 8},
    {60.0f, 25.0f, {-326.0f, 0.0f, 0.0f}, 0.95f, 40.0f, 0, 1, 2, 16},
};
const uGh18::RouteVertex kRoute11[] = {
    {20.0f, 30.0f, {-750.0f, 0.0f, 0.0f}, 0.93f, 60.0f, 1, 1, 2, 16},
    {30.0f, 15.0f, {3.0f, 300.0f, 750.0f}, 0.95f, 100.0f, 0, 1, 0, 32},
    {40.0f, 20.0f, {750.0f, -200.0f, 1500.0f}, 0.98f, 150.0f, 1, 1, 1, 64},
    {60.0f, 25.0f, {-3.0f, 400.0f, 750.0f}, 0.83f, 20.0f, 0, 1, 2, 8},
    {80.0f, 30.0f, {-750.0f, 0.0f, 0.0f}, 0.86f, 60.0f, 1, 1, 0, 16},
};
const uGh18::RouteVertex kRoute12[] = {
    {30.0f, 15.0f, {-483.0f, 0.0f, 0.0f}, 0.83f, 80.0f, 0, 0, 0, 32},
    {40.0f, 20.0f, {759.0f, 300.0f, -900.0f}, 0.86f, 120.0f, 1, 0, 1, 64},
    {60.0f, 25.0f, {483.0f, -200.0f, -1800.0f}, 0.9f, 10.0f, 0, 0, 2, 8},
    {80.0f, 30.0f, {-759.0f, 400.0f, -900.0f}, 0.93f, 40.0f, 1, 0, 0, 16},
    {100.0f, 15.0f, {-483.0f, 0.0f, 0.0f}, 0.95f, 80.0f, 0, 0, 1, 32},
};
// The acceleration stays at 20 all the way round, so the changes of pace come from the damping and
// the top speed, which ranges from 20 to 150.
const uGh18::RouteVertex kRoute13[] = {
    {20.0f, 20.0f, {441.0f, 0.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 1, 32},
    {20.0f, 25.0f, {1046.0f, 300.0f, 525.0f}, 0.95f, 150.0f, 0, 1, 2, 64},
    {20.0f, 30.0f, {605.0f, -200.0f, 1575.0f}, 0.98f, 20.0f, 1, 1, 0, 8},
    {20.0f, 15.0f, {-441.0f, 400.0f, 2100.0f}, 0.83f, 60.0f, 0, 1, 1, 16},
    {20.0f, 20.0f, {-1046.0f, 100.0f, 1575.0f}, 0.86f, 100.0f, 1, 1, 2, 32},
    {20.0f, 25.0f, {-605.0f, -100.0f, 525.0f}, 0.9f, 150.0f, 0, 1, 0, 64},
    {20.0f, 30.0f, {441.0f, 0.0f, 0.0f}, 0.93f, 20.0f, 1, 1, 1, 8},
};
const uGh18::RouteVertex kRoute14[] = {
    {60.0f, 25.0f, {1189.0f, 0.0f, 0.0f}, 0.83f, 120.0f, 0, 1, 2, 64},
    {80.0f, 30.0f, {164.0f, 300.0f, -1200.0f}, 0.86f, 10.0f, 1, 1, 0, 8},
    {100.0f, 15.0f, {-1189.0f, -200.0f, -2400.0f}, 0.9f, 40.0f, 0, 1, 1, 16},
    {150.0f, 20.0f, {-164.0f, 400.0f, -1200.0f}, 0.93f, 80.0f, 1, 1, 2, 32},
    {5.0f, 25.0f, {1189.0f, 0.0f, 0.0f}, 0.95f, 120.0f, 0, 1, 0, 64},
};
const uGh18::RouteVertex kRoute15[] = {
    {80.0f, 30.0f, {390.0f, 0.0f, 0.0f}, 0.93f, 150.0f, 1, 0, 0, 64},
    {100.0f, 15.0f, {-456.0f, 300.0f, 600.0f}, 0.95f, 20.0f, 0, 0, 1, 8},
    {150.0f, 20.0f, {-390.0f, -200.0f, 1200.0f}, 0.98f, 60.0f, 1, 0, 2, 16},
    {5.0f, 25.0f, {456.0f, 400.0f, 600.0f}, 0.83f, 100.0f, 0, 0, 0, 32},
    {10.0f, 30.0f, {390.0f, 0.0f, 0.0f}, 0.86f, 150.0f, 1, 0, 1, 64},
};
const uGh18::RouteVertex kRoute16[] = {
    {100.0f, 15.0f, {-216.0f, 0.0f, 0.0f}, 0.83f, 10.0f, 0, 1, 1, 8},
    {150.0f, 20.0f, {-730.0f, 300.0f, -375.0f}, 0.86f, 40.0f, 1, 1, 2, 16},
    {5.0f, 25.0f, {-514.0f, -200.0f, -1125.0f}, 0.9f, 80.0f, 0, 1, 0, 32},
    {10.0f, 30.0f, {216.0f, 400.0f, -1500.0f}, 0.93f, 120.0f, 1, 1, 1, 64},
    {20.0f, 15.0f, {730.0f, 100.0f, -1125.0f}, 0.95f, 10.0f, 0, 1, 2, 8},
    {30.0f, 20.0f, {514.0f, -100.0f, -375.0f}, 0.98f, 40.0f, 1, 1, 0, 16},
    {40.0f, 25.0f, {-216.0f, 0.0f, 0.0f}, 0.83f, 80.0f, 0, 1, 1, 32},
};
const uGh18::RouteVertex kRoute17[] = {
    {150.0f, 20.0f, {-865.0f, 0.0f, 0.0f}, 0.93f, 20.0f, 1, 1, 2, 8},
    {5.0f, 25.0f, {-647.0f, 300.0f, 450.0f}, 0.95f, 60.0f, 0, 1, 0, 16},
    {10.0f, 30.0f, {218.0f, -200.0f, 1350.0f}, 0.98f, 100.0f, 1, 1, 1, 32},
    {20.0f, 15.0f, {865.0f, 400.0f, 1800.0f}, 0.83f, 150.0f, 0, 1, 2, 64},
    {30.0f, 20.0f, {647.0f, 100.0f, 1350.0f}, 0.86f, 20.0f, 1, 1, 0, 8},
    {40.0f, 25.0f, {-218.0f, -100.0f, 450.0f}, 0.9f, 60.0f, 0, 1, 1, 16},
    {60.0f, 30.0f, {-865.0f, 0.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
};
const uGh18::RouteVertex kRoute18[] = {
    {5.0f, 25.0f, {-789.0f, 0.0f, 0.0f}, 0.83f, 40.0f, 0, 0, 0, 16},
    {10.0f, 30.0f, {206.0f, 300.0f, -525.0f}, 0.86f, 80.0f, 1, 0, 1, 32},
    {20.0f, 15.0f, {995.0f, -200.0f, -1575.0f}, 0.9f, 120.0f, 0, 0, 2, 64},
    {30.0f, 20.0f, {789.0f, 400.0f, -2100.0f}, 0.93f, 10.0f, 1, 0, 0, 8},
    {40.0f, 25.0f, {-206.0f, 100.0f, -1575.0f}, 0.95f, 40.0f, 0, 0, 1, 16},
    {60.0f, 30.0f, {-995.0f, -100.0f, -525.0f}, 0.98f, 80.0f, 1, 0, 2, 32},
    {80.0f, 15.0f, {-789.0f, 0.0f, 0.0f}, 0.83f, 120.0f, 0, 0, 0, 64},
};
const uGh18::RouteVertex kRoute19[] = {
    {10.0f, 30.0f, {180.0f, 0.0f, 0.0f}, 0.93f, 60.0f, 1, 1, 1, 16},
    {20.0f, 15.0f, {1117.0f, 300.0f, 600.0f}, 0.95f, 100.0f, 0, 1, 2, 32},
    {30.0f, 20.0f, {938.0f, -200.0f, 1800.0f}, 0.98f, 150.0f, 1, 1, 0, 64},
    {40.0f, 25.0f, {-180.0f, 400.0f, 2400.0f}, 0.83f, 20.0f, 0, 1, 1, 8},
    {60.0f, 30.0f, {-1117.0f, 100.0f, 1800.0f}, 0.86f, 60.0f, 1, 1, 2, 16},
    {80.0f, 15.0f, {-938.0f, -100.0f, 600.0f}, 0.9f, 100.0f, 0, 1, 0, 32},
    {100.0f, 20.0f, {180.0f, 0.0f, 0.0f}, 0.93f, 150.0f, 1, 1, 1, 64},
};
// A ring of radius 1200 in seven equal steps, closed by the eighth vertex. The height cycles
// through 1500, 1700 and 1900, so the flight ends 200 above the point where it began.
const uGh18::RouteVertex kRoute20[] = {
    {20.0f, 15.0f, {1200.0f, 1500.0f, 0.0f}, 0.83f, 80.0f, 0, 1, 2, 32},
    {30.0f, 20.0f, {748.0f, 1700.0f, 938.0f}, 0.86f, 120.0f, 1, 1, 0, 64},
    {40.0f, 25.0f, {-267.0f, 1900.0f, 1170.0f}, 0.9f, 10.0f, 0, 1, 1, 8},
    {60.0f, 30.0f, {-1081.0f, 1500.0f, 521.0f}, 0.93f, 40.0f, 1, 1, 2, 16},
    {80.0f, 15.0f, {-1081.0f, 1700.0f, -521.0f}, 0.95f, 80.0f, 0, 1, 0, 32},
    {100.0f, 20.0f, {-267.0f, 1900.0f, -1170.0f}, 0.98f, 120.0f, 1, 1, 1, 64},
    {150.0f, 25.0f, {748.0f, 1500.0f, -938.0f}, 0.83f, 10.0f, 0, 1, 2, 8},
    {5.0f, 30.0f, {1200.0f, 1700.0f, 0.0f}, 0.86f, 40.0f, 1, 1, 0, 16},
};
// A ring of radius 1500 in six steps of 60 degrees, hence the offsets 750 and 1299. The height
// cycle fits twice into six steps, so the last vertex meets the first one exactly.
const uGh18::RouteVertex kRoute21[] = {
    {30.0f, 20.0f, {1500.0f, 1500.0f, 0.0f}, 0.93f, 100.0f, 1, 0, 0, 32},
    {40.0f, 25.0f, {750.0f, 1700.0f, 1299.0f}, 0.95f, 150.0f, 0, 0, 1, 64},
    {60.0f, 30.0f, {-750.0f, 1900.0f, 1299.0f}, 0.98f, 20.0f, 1, 0, 2, 8},
    {80.0f, 15.0f, {-1500.0f, 1500.0f, 0.0f}, 0.83f, 60.0f, 0, 0, 0, 16},
    {100.0f, 20.0f, {-750.0f, 1700.0f, -1299.0f}, 0.86f, 100.0f, 1, 0, 1, 32},
    {150.0f, 25.0f, {750.0f, 1900.0f, -1299.0f}, 0.9f, 150.0f, 0, 0, 2, 64},
    {5.0f, 30.0f, {1500.0f, 1500.0f, 0.0f}, 0.93f, 20.0f, 1, 0, 0, 8},
};
const uGh18::RouteVertex kRoute22[] = {
    {40.0f, 25.0f, {-8.0f, 0.0f, 0.0f}, 0.83f, 120.0f, 0, 1, 1, 64},
    {60.0f, 30.0f, {-775.0f, 300.0f, -1350.0f}, 0.86f, 10.0f, 1, 1, 2, 8},
    {80.0f, 15.0f, {783.0f, -200.0f, -1350.0f}, 0.9f, 40.0f, 0, 1, 0, 16},
    {100.0f, 20.0f, {-8.0f, 0.0f, 0.0f}, 0.93f, 80.0f, 1, 1, 1, 32},
};
const uGh18::RouteVertex kRoute23[] = {
    {60.0f, 30.0f, {-889.0f, 0.0f, 0.0f}, 0.93f, 150.0f, 1, 1, 2, 64},
    {80.0f, 15.0f, {-559.0f, 300.0f, 1050.0f}, 0.95f, 20.0f, 0, 1, 0, 8},
    {100.0f, 20.0f, {889.0f, -200.0f, 2100.0f}, 0.98f, 60.0f, 1, 1, 1, 16},
    {150.0f, 25.0f, {559.0f, 400.0f, 1050.0f}, 0.83f, 100.0f, 0, 1, 2, 32},
    {5.0f, 30.0f, {-889.0f, 0.0f, 0.0f}, 0.86f, 150.0f, 1, 1, 0, 64},
};
const uGh18::RouteVertex kRoute24[] = {
    {80.0f, 15.0f, {-1087.0f, 0.0f, 0.0f}, 0.83f, 10.0f, 0, 0, 0, 8},
    {100.0f, 20.0f, {-103.0f, 300.0f, -600.0f}, 0.86f, 40.0f, 1, 0, 1, 16},
    {150.0f, 25.0f, {984.0f, -200.0f, -1800.0f}, 0.9f, 80.0f, 0, 0, 2, 32},
    {5.0f, 30.0f, {1087.0f, 400.0f, -2400.0f}, 0.93f, 120.0f, 1, 0, 0, 64},
    {10.0f, 15.0f, {103.0f, 100.0f, -1800.0f}, 0.95f, 10.0f, 0, 0, 1, 8},
    {20.0f, 20.0f, {-984.0f, -100.0f, -600.0f}, 0.98f, 40.0f, 1, 0, 2, 16},
    {30.0f, 25.0f, {-1087.0f, 0.0f, 0.0f}, 0.83f, 80.0f, 0, 0, 0, 32},
};
const uGh18::RouteVertex kRoute25[] = {
    {100.0f, 20.0f, {-79.0f, 0.0f, 0.0f}, 0.93f, 20.0f, 1, 1, 1, 8},
    {150.0f, 25.0f, {475.0f, 300.0f, 300.0f}, 0.95f, 60.0f, 0, 1, 2, 16},
    {5.0f, 30.0f, {555.0f, -200.0f, 900.0f}, 0.98f, 100.0f, 1, 1, 0, 32},
    {10.0f, 15.0f, {79.0f, 400.0f, 1200.0f}, 0.83f, 150.0f, 0, 1, 1, 64},
    {20.0f, 20.0f, {-475.0f, 100.0f, 900.0f}, 0.86f, 20.0f, 1, 1, 2, 8},
    {30.0f, 25.0f, {-555.0f, -100.0f, 300.0f}, 0.9f, 60.0f, 0, 1, 0, 16},
    {40.0f, 30.0f, {-79.0f, 0.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 1, 32},
};
const uGh18::RouteVertex kRoute26[] = {
    {150.0f, 25.0f, {572.0f, 0.0f, 0.0f}, 0.83f, 40.0f, 0, 1, 2, 16},
    {5.0f, 30.0f, {638.0f, 300.0f, -518.0f}, 0.86f, 80.0f, 1, 1, 0, 32},
    {10.0f, 15.0f, {-178.0f, -200.0f, -1357.0f}, 0.9f, 120.0f, 0, 1, 1, 64},
    {20.0f, 20.0f, {-748.0f, 400.0f, -1357.0f}, 0.93f, 10.0f, 1, 1, 2, 8},
    {30.0f, 25.0f, {-285.0f, 100.0f, -518.0f}, 0.95f, 40.0f, 0, 1, 0, 16},
    {40.0f, 30.0f, {572.0f, 0.0f, 0.0f}, 0.98f, 80.0f, 1, 1, 1, 32},
};
const uGh18::RouteVertex kRoute27[] = {
    {5.0f, 30.0f, {861.0f, 0.0f, 0.0f}, 0.93f, 60.0f, 1, 0, 0, 16},
    {10.0f, 15.0f, {16.0f, 300.0f, 622.0f}, 0.95f, 100.0f, 0, 0, 1, 32},
    {20.0f, 20.0f, {-851.0f, -200.0f, 1628.0f}, 0.98f, 150.0f, 1, 0, 2, 64},
    {30.0f, 25.0f, {-542.0f, 400.0f, 1628.0f}, 0.83f, 20.0f, 0, 0, 0, 8},
    {40.0f, 30.0f, {516.0f, 100.0f, 622.0f}, 0.86f, 60.0f, 1, 0, 1, 16},
    {60.0f, 15.0f, {861.0f, 0.0f, 0.0f}, 0.9f, 100.0f, 0, 0, 2, 32},
};
// Four vertices, with a first leg to z -1575, a crossing from x -1018 to 733 at that depth, and a
// return to the starting offset.
const uGh18::RouteVertex kRoute28[] = {
    {10.0f, 15.0f, {284.0f, 0.0f, 0.0f}, 0.83f, 80.0f, 0, 1, 1, 32},
    {20.0f, 20.0f, {-1018.0f, 300.0f, -1575.0f}, 0.86f, 120.0f, 1, 1, 2, 64},
    {30.0f, 25.0f, {733.0f, -200.0f, -1575.0f}, 0.9f, 10.0f, 0, 1, 0, 8},
    {40.0f, 30.0f, {284.0f, 0.0f, 0.0f}, 0.93f, 40.0f, 1, 1, 1, 16},
};
const uGh18::RouteVertex kRoute29[] = {
    {20.0f, 20.0f, {-796.0f, 0.0f, 0.0f}, 0.93f, 100.0f, 1, 1, 2, 32},
    {30.0f, 25.0f, {-379.0f, 300.0f, 1800.0f}, 0.95f, 150.0f, 0, 1, 0, 64},
    {40.0f, 30.0f, {1176.0f, -200.0f, 1800.0f}, 0.98f, 20.0f, 1, 1, 1, 8},
    {60.0f, 15.0f, {-796.0f, 0.0f, 0.0f}, 0.83f, 60.0f, 0, 1, 2, 16},
};
const uGh18::RouteVertex kRoute30[] = {
    {30.0f, 25.0f, {-593.0f, 0.0f, 0.0f}, 0.83f, 120.0f, 0, 0, 0, 64},
    {40.0f, 30.0f, {93.0f, 300.0f, -600.0f}, 0.86f, 10.0f, 1, 0, 1, 8},
    {60.0f, 15.0f, {593.0f, -200.0f, -1200.0f}, 0.9f, 40.0f, 0, 0, 2, 16},
    {80.0f, 20.0f, {-93.0f, 400.0f, -600.0f}, 0.93f, 80.0f, 1, 0, 0, 32},
    {100.0f, 25.0f, {-593.0f, 0.0f, 0.0f}, 0.95f, 120.0f, 0, 0, 1, 64},
};
const uGh18::RouteVertex kRoute31[] = {
    {40.0f, 30.0f, {-303.0f, 0.0f, 0.0f}, 0.93f, 150.0f, 1, 1, 1, 64},
    {60.0f, 15.0f, {686.0f, 300.0f, 750.0f}, 0.95f, 20.0f, 0, 1, 2, 8},
    {80.0f, 20.0f, {303.0f, -200.0f, 1500.0f}, 0.98f, 60.0f, 1, 1, 0, 16},
    {100.0f, 25.0f, {-686.0f, 400.0f, 750.0f}, 0.83f, 100.0f, 0, 1, 1, 32},
    {150.0f, 30.0f, {-303.0f, 0.0f, 0.0f}, 0.86f, 150.0f, 1, 1, 2, 64},
};

// Takes the vertex count from the array itself, so a route can gain or lose vertices without a
// second edit. The name must be a real array; std::size does not accept a pointer.
#define ROUTE(n, name)                                                                                       \
    { n, name, u32(std::size(name)) }

// The named fields must follow the order in which they are declared, as C++ requires of designated
// initialisers; fields not named take their defaults. The part entries are filled in afterwards,
// giving two parts 800 life each, a fifth of the body's 4000.
cCharParamData makeGh18Param() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 4000,
                                                 .mEnergyMax = 300,
                                                 .mWeight = 500,
                                                 .mAnchorReaction = 1,
                                                 .mShrinkPointMax = 2000,
                                                 .mShrinkPointRecover = 10,
                                                 .mBlownPointMax = 2000,
                                                 .mBlownPointRecover = 10,
                                                 .mAttackRange = {800, 2000, 4000},
                                                 .mViewRange = 8000,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = 6000,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 30,
                                                 .mDieEnergyValue = 100,
                                                 .mFearLimit = 1000,
                                                 .mTerritory = 20000,
                                                 .mHearingRange = 4000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {100, 100, 100},
                                                 .mDefeatScore = 300,
                                                 .mSecondScore = 300});
    r.mPartsLife[0] = 800;
    r.mPartsLife[1] = 800;
    r.mPartsBreakScore[0] = 100;
    r.mPartsBreakScore[1] = 100;
    return r;
}

// Fixes the values that both attacks share, leaving the three strengths and the attribute to the
// caller.
cHitParamRecord gh18AttackRecord(s32 point, s16 shrink, s16 blown, u64 attribute) {
    return uGharl::attackRecord(point, shrink, blown, 3, 10, 5.0f, 20, 0, attribute, 16);
}

/// Radius, height and foot offset of a stage-collision cylinder.
struct PresetRecord {
    f32 mRadius;
    f32 mHeight;
    ZeVector3 mOffset;
};
// setPreset() indexes this with the Preset value, so the rows must follow the order of that
// enumeration. The offsets are relative to the creature's position, and a negative y puts the
// cylinder below it.
const PresetRecord kPresets[uGh18::kPresetNum] = {
    {270.0f, 200.0f, {0.0f, -550.0f, -15.0f}}, {381.0f, 46.0f, {0.0f, -291.0f, -15.0f}},
    {375.0f, 10.0f, {0.0f, -309.0f, 35.0f}},   {169.0f, 244.0f, {0.0f, -331.0f, 131.0f}},
    {195.0f, 181.0f, {0.0f, -309.0f, 35.0f}},  {309.0f, 46.0f, {0.0f, -32.0f, 141.0f}},
    {83.0f, 46.0f, {0.0f, 63.0f, -39.0f}},     {270.0f, 352.0f, {0.0f, -693.0f, -15.0f}},
};

ZeMatrix rotationZ(f32 angle) {
    ZeMatrix m = ZeMatrix::identity();
    m.setRotationXYZ(ZeVector3(0.0f, 0.0f, angle));
    return m;
}

}  // namespace

const GharlModelFiles uGh18::sFiles = {0,
                                       "model\\gh\\gh18\\gh18",
                                       "motion\\gh\\gh18\\gh18",
                                       "collision\\gh\\gh18\\gh18",
                                       "GH\\GH_1800\\GH_1800",
                                       kGh18Effects.data(),
                                       u32(kGh18Effects.size()),
                                       kGh18SpawnRequest,
                                       kGh18SpawnRelease,
                                       u32(std::size(kGh18SpawnRequest))};
const cCharParamData uGh18::sParam = makeGh18Param();
const cHitParamRecord uGh18::sAttack[kAttackNum] = {gh18AttackRecord(400, 1500, 1500, 0x4),
                                                    gh18AttackRecord(200, 800, 800, 0x1)};
const uCharacter::DamageScale uGh18::sDamageScale[1] = {{3.0f, 5.0f, 3.0f}};
// loadRouteAbsolute() finds a route by its position in this table, so the number in each row has
// to equal its index.
const uGh18::RouteEntry uGh18::sRoutes[kRouteNum] = {
    ROUTE(0, kRoute00),  ROUTE(1, kRoute01),  ROUTE(2, kRoute02),  ROUTE(3, kRoute03),  ROUTE(4, kRoute04),
    ROUTE(5, kRoute05),  ROUTE(6, kRoute06),  ROUTE(7, kRoute07),  ROUTE(8, kRoute08),  ROUTE(9, kRoute09),
    ROUTE(10, kRoute10), ROUTE(11, kRoute11), ROUTE(12, kRoute12), ROUTE(13, kRoute13), ROUTE(14, kRoute14),
    ROUTE(15, kRoute15), ROUTE(16, kRoute16), ROUTE(17, kRoute17), ROUTE(18, kRoute18), ROUTE(19, kRoute19),
    ROUTE(20, kRoute20), ROUTE(21, kRoute21), ROUTE(22, kRoute22), ROUTE(23, kRoute23), ROUTE(24, kRoute24),
    ROUTE(25, kRoute25), ROUTE(26, kRoute26), ROUTE(27, kRoute27), ROUTE(28, kRoute28), ROUTE(29, kRoute29),
    ROUTE(30, kRoute30), ROUTE(31, kRoute31),
};

#undef ROUTE

void cMoveRout::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    // The property is called Frame but is bound to mTime, the time left at the current vertex,
    // which routeStep() counts down.
    list.add(P("mVertexData.MoveData.Frame", P::TypeF32, 0, this, &mVertexData.MoveData.mTime));
    list.add(P("mVertexData.VertexPos", P::TypeVector3, 0, this, &mVertexData.VertexPos));
    list.add(P("mVertexData.VertexId", P::TypeU32, 0, this, &mVertexData.VertexId));
    list.add(P("mVertexData.VertexNum", P::TypeU32, 0, this, &mVertexData.VertexNum));
    list.add(P("mVertexData.SplineMoveEnd", P::TypeBool, 0, this, &mVertexData.SplineMoveEnd));
    list.add(P("mWPosArray", P::TypeVector3, P::FlagArray, this, &mWPosArray[0], kPosNum));
}

// Leaves a route with no vertices. A null mpVertex is the mark for "nothing loaded" that the
// loaders and advanceVertex() test.
void cMoveRout::reset() {
    mVertexData = VertexData();
    // integrateFlight() compares against this field even when no route is loaded, so it needs a
    // set value after a reset.
    mVertexData.MoveData.mTopSpeed = kResetTopSpeed;
    for (ZeVector3& position : mWPosArray)
        position = ZeVector3();
    mpVertex = nullptr;
}

uGh18::uGh18() {
    mpResMan = &sResMan;
    // Layers 0 and 1 are both used by setFlyBlend() and setTurnBlend(), which write the weight of
    // layer 1.
    setBlendNum(2);
    applyParams(&sParam, sAttack, kAttackNum);
    mpDamageScale = sDamageScale;
    mDamageScaleNum = 1;
    // The off phase stands for flight here: integrateFlight() holds the speed at zero in the other
    // phases, so the creature is able to move from its first update.
    mJump.mRno = cJump::PhaseOff;
    setLightMapScaleTable(mGhTint, kTintNum);
    mUCharFlag0 |= Flag0NoCull;
}

uGh18::~uGh18() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh18::releaseResources() {
    gharl_model::releaseResources(sResMan, sFiles, gharl_model::CommonOrder::BeforeSpawned);
}

void uGh18::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uGh18");
    list.add(P("mMoveRout", P::TypeClass, 0, this, &mMoveRout));
    list.addPageEnd(this);
}

// A value past the table leaves the stage adjuster as it was.
void uGh18::setPreset(Preset preset) {
    if (preset >= kPresetNum)
        return;
    const PresetRecord& p = kPresets[preset];
    mScrAdj.setup(p.mRadius, p.mHeight, p.mOffset, getCollisionMask(), 1);
}

// Puts the flight back into a known state: first motion, first collision preset, no ground found,
// no steering, no flap and no route. The routine numbers are set last, once that state is ready
// for update().
void uGh18::initRoutine() {
    uGharl::initRoutine();
    setRandomSize();
    uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 0);
    mShotFrame = 0.0f;
    setPreset(PresetA);
    mProbeTimer = 0.0f;
    mMoveDir = ZeVector3();
    mIsGroundFound = 0;
    effectOnSelf(0x06000000, 1);
    mSynchroFlag |= 1;
    // Kind 8 starts without the second effect and without its bit. The 32 passed with the effect
    // and the 0x20 set in the flag are the same bit.
    if (mKind != 8) {
        effectOnSelf(0x060000D3, 32);
        mSynchroFlag |= 0x20;
    }
    mWallTimer = 0.0f;
    mIsGroundFoundOld = 0;
    mSpeedDamp = mMaxSpeed = 0.0f;
    mEffectVariant = 1;
    mSteerDir = ZeVector3();
    mSteerAccel = 0.0f;
    mFlap.reset();
    mMoveRout.reset();
    mRno0 = RoutineUpdate;
    mRno1 = mRno2 = mRno3 = 0;
}

// Each frame; the steering is cleared first so that only this frame's action steers the flight.
void uGh18::update() {
    mSteerDir = ZeVector3();
    mSteerAccel = 0.0f;
    uGharl::update();
    applyActionRequest();
    // Probes before runMode(), so a route set up there can use this frame's ground height.
    tickGroundProbe();
    runMode();
    // Must follow runMode(): the steering set there is spent here and cleared at the start of the
    // next update.
    integrateFlight();
    advanceFlap();
    // The ratio falls to 0 when the maximum life is zero, which avoids a division by zero; 1000
    // left of 4000 gives 0.25.
    if (!isDyingOrDead())
        setPartTint(1, mLifeMax != 0.0f ? mLife / mLifeMax : 0.0f);
    // A dead creature gets neither the synchro bits nor the wing sounds.
    if (isDeadState())
        return;
    mSynchroFlag |= 1;
    if (mJump.mRno != cJump::PhaseOff)
        return;
    // Airborne: the flight's synchro bits, the dive mark when it drops 20 or more, the wing sounds every
    // 20 frames.
    mSynchroFlag |= 0x21;
    // A fall from y 500 to 480 is just enough. The probe has already run in this frame, so
    // probeGround() can react to the mark in the next one at the earliest.
    if (getPos().y - mOldPos.y <= -20.0f)
        mMomentFlag |= kMomentDiving;
    mFlySeTimer += getDeltaTime();
    // Restarts from zero, so time beyond 20 is dropped: 20.5 becomes 0 and not 0.5. It also
    // restarts when there is no sound system.
    if (mFlySeTimer >= 20.0f) {
        if (sVelderSound* sound = sVelderSound::spInstance) {
            for (s32 no : {90, 91}) {
                sound->playSeJoint(ownSe(), no, this, this, -1, this, 0);
                sound->setSeParam14(ownSe(), no, this, 0.0f, 0);
            }
        }
        mFlySeTimer = 0.0f;
    }
}

// Spreads the cost of the collision query. With a delta of 1 the timer reads 1, 2 and then 3, and
// the third call probes and starts over. In between, the earlier mIsGroundFound and mGroundPos
// stay in use.
void uGh18::tickGroundProbe() {
    mProbeTimer += getDeltaTime();
    if (u16(s32(mProbeTimer)) % 3 != 0)
        return;
    probeGround();
    mProbeTimer = 0.0f;
}

void uGh18::probeGround() {
    // Cleared first, so a return before the end means "not found". mGroundPos keeps its old value
    // on a miss and is meaningful just while mIsGroundFound is set.
    mIsGroundFound = 0;
    const Joint* root = getJoint(0);
    // Row 3 of the world matrix is the joint's position; without a root joint the creature's own
    // position serves.
    const ZeVector3 from = root ? ZeVector3(root->mWorldMat.row(3)) : getPos();
    const ZeVector3 to = from - ZeVector3(0.0f, kGh18ProbeDepth, 0.0f);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    if (!collision ||
        !collision->checkSegment(ZeLineSegment(from, to), &hit, nullptr, nullptr, 0, kGroundMask))
        return;
    mGroundPos = hit;
    // A second query over the same line, for the id of the body that was hit; groundEffect()
    // passes it on with the effect.
    mGroundBodyId = castRay(from, to, nullptr);
    mIsGroundFound = 1;
    if (mJump.mRno != cJump::PhaseOff)
        return;
    // The dive's effect is given the body's own axis as a direction, while level flight leaves a
    // different effect with no direction.
    if (mMomentFlag & kMomentDiving) {
        const ZeVector3 along = getWorldMatrix(-1)->row(1);
        groundEffect(0x040000A9, mGroundPos, &along, mGroundBodyId);
    } else {
        groundEffect(0x040000AA, mGroundPos, nullptr, mGroundBodyId);
    }
}

// The reset comes first, so an unknown or empty route ends with nothing loaded and not with the
// previous route still running.
void uGh18::loadRouteAbsolute(u32 route) {
    mMoveRout.reset();
    if (route >= kRouteNum || !sRoutes[route].mpVertex)
        return;
    const RouteEntry& entry = sRoutes[route];
    cMoveRout::VertexData& data = mMoveRout.mVertexData;
    // A route beyond the limit is not copied. The count is set, but mpVertex stays null, which is
    // why the count by itself does not prove that a route is loaded.
    if (entry.mNum > cMoveRout::kVertexMax) {
        data.VertexNum = cMoveRout::kVertexMax;
        return;
    }
    data.VertexNum = entry.mNum;
    // Positions are copied because the relative loaders rewrite them in place, while the route
    // table is constant and shared.
    for (u32 i = 0; i < entry.mNum; ++i)
        mMoveRout.mWPosArray[i] = entry.mpVertex[i].mPos;
    mMoveRout.mpVertex = entry.mpVertex;
    // A copy again, since routeStep() counts mTime down in it; the table keeps the original time
    // for the next use.
    data.MoveData = entry.mpVertex[0];
    data.VertexPos = mMoveRout.mWPosArray[0];
    data.VertexId = 0;
    data.SplineMoveEnd = false;
}

// Rotates the offsets about the vertical axis and moves them to the origin in x and z. The height
// comes from yBase, and origin.y is not used.
void uGh18::loadRouteRelative(u32 route, s32 yaw, const ZeVector3& origin, f32 yBase) {
    loadRouteAbsolute(route);
    if (!mMoveRout.mpVertex)
        return;
    // A full turn is 4096 units, so yaw 1024 is 90 degrees: cosine 0, sine 1, and an offset of
    // 1000 along z becomes 1000 along x.
    const f32 a = f32(yaw) * (2.0f * kZePi / 4096.0f);
    const f32 c = std::cos(a), s = std::sin(a);
    for (u32 i = 0; i < mMoveRout.mVertexData.VertexNum; ++i) {
        const ZeVector3 local = mMoveRout.mpVertex[i].mPos;
        mMoveRout.mWPosArray[i] = ZeVector3(origin.x + local.x * c + local.z * s, local.y + yBase,
                                            origin.z + local.z * c - local.x * s);
    }
    // The absolute loader left the unrotated first offset here, so it has to be replaced with the
    // world position.
    mMoveRout.mVertexData.VertexPos = mMoveRout.mWPosArray[0];
}

// Loads the route relative to the origin, then lifts vertices that lie below the ground: with the
// ground at 200, a vertex at 50 moves to 200 and one at 350 stays.
void uGh18::loadRouteRelativeAboveGround(u32 route, s32 yaw, const ZeVector3& origin, f32 yBase,
                                         f32 groundY) {
    loadRouteRelative(route, yaw, origin, yBase);
    for (u32 i = 0; i < mMoveRout.mVertexData.VertexNum && mMoveRout.mpVertex; ++i) {
        if (mMoveRout.mWPosArray[i].y < groundY)
            mMoveRout.mWPosArray[i].y = groundY;
    }
    // Copied again because the first vertex may just have been lifted.
    mMoveRout.mVertexData.VertexPos = mMoveRout.mWPosArray[0];
}

// Against a target of the mech group the base height is raised by kMechLift. An absolute route
// takes no base height, so the lift has no effect on it. The ground limit applies when the latest
// probe found ground.
void uGh18::setupRoute(u32 route, f32 yBase, bool relative) {
    if (const uCharacter* target = zeCast<uCharacter>(mpTarget); target && target->mGroup == GroupMech)
        yBase += kMechLift;
    if (!relative) {
        loadRouteAbsolute(route);
    } else if (mIsGroundFound) {
        loadRouteRelativeAboveGround(route, getDirAngle(), getPos(), yBase, mGroundPos.y);
    } else {
        loadRouteRelative(route, getDirAngle(), getPos(), yBase);
    }
}

// Uses the creature's current height as the base and adds no lift, whatever the target is.
void uGh18::setupRouteHere(u32 route, bool relative) {
    if (!relative) {
        loadRouteAbsolute(route);
    } else if (mIsGroundFound) {
        loadRouteRelativeAboveGround(route, getDirAngle(), getPos(), getPos().y, mGroundPos.y);
    } else {
        loadRouteRelative(route, getDirAngle(), getPos(), getPos().y);
    }
}

// Moves on by one vertex. On a route of four, leaving vertex 3 finds no vertex 4, so the end flag
// is set and the position and settings of vertex 3 stay. An empty route goes straight to the end
// flag.
void uGh18::advanceVertex() {
    cMoveRout::VertexData& data = mMoveRout.mVertexData;
    const u32 next = data.VertexId + 1;
    if (next < data.VertexNum && mMoveRout.mpVertex) {
        data.SplineMoveEnd = false;
        data.VertexPos = mMoveRout.mWPosArray[next];
        data.MoveData = mMoveRout.mpVertex[next];
        data.VertexId = next;
    } else {
        data.SplineMoveEnd = true;
    }
}

void uGh18::routeStep() {
    cMoveRout::VertexData& data = mMoveRout.mVertexData;
    // A reference, so after advanceVertex() it shows the new vertex's settings.
    RouteVertex& move = data.MoveData;
    // The vertex is left when its time runs out, or by its own rules near it or after pressing on a wall.
    move.mTime -= frameStep();
    // The time is zeroed before advanceVertex(), which overwrites it with the new vertex's time;
    // the other order would wipe out that new time. On the last vertex nothing overwrites it, so
    // it rests at 0 and the end flag is set again on later calls.
    if (move.mTime <= 0.0f) {
        move.mTime = 0.0f;
        advanceVertex();
    } else if (move.mIsAdvanceByDist && data.VertexId < cMoveRout::kPosNum &&
               length(getPos() - mMoveRout.mWPosArray[data.VertexId]) < kNearVertex) {
        advanceVertex();
    }
    // Looks at the settings after a possible advance, so the wall rule is that of the vertex now
    // being approached. One call can therefore move on by two vertices, first by time or distance
    // and then by the wall.
    if (data.MoveData.mIsAdvanceOnWall) {
        if (mScrAdj.mHitFlag & cScrAdj::HitWall) {
            mWallTimer += getDeltaTime();
            if (mWallTimer >= kWallFrames) {
                advanceVertex();
                mWallTimer = 0.0f;
            }
        } else {
            // Contact has to be continuous: one step without the wall starts the count again.
            mWallTimer = 0.0f;
        }
    }
    // Steer toward the vertex by its move settings; its turn mode faces the vertex (1) or the target (2).
    const ZeVector3 toward = data.VertexPos - getPos();
    // Very near the vertex the gap is too short to normalise, so it is used as it is and the pull
    // fades out.
    mSteerDir = length(toward) < kTiny ? toward : normalize(toward);
    mSteerAccel = data.MoveData.mAccel;
    if (data.MoveData.mTurnMode == 1)
        turnTowardFrom(getPos(), data.VertexPos, data.MoveData.mTurnStep, 0);
    else if (data.MoveData.mTurnMode == 2)
        turnTowardFrom(getPos(), mTargetPos, data.MoveData.mTurnStep, 0);
    mMoveDir = length(mSteerDir) < kTiny ? mSteerDir : normalize(mSteerDir);
    // Hands the vertex's damping and top speed to integrateFlight(), which works from these two
    // members.
    mSpeedDamp = data.MoveData.mDamp;
    mMaxSpeed = data.MoveData.mTopSpeed;
}

// Builds the speed in a fixed order: steering and hit push are added, the sum is damped, then the
// result is limited. While held, or in a jump phase other than off, the speed is zero and neither
// steering nor push counts.
void uGh18::integrateFlight() {
    if (mMomentFlag & kMomentHold) {
        mSpd = ZeVector3();
        return;
    }
    if (mJump.mRno != cJump::PhaseOff) {
        mSpd = ZeVector3();
        return;
    }
    ZeVector3 push;
    if (const cHit::DmgInfo* info = mHit.mpDmgInfo; info && info->Flag) {
        // A hit whose attribute has the low byte 4 pushes twenty times as hard as the others: a
        // HitBackSpeed of 10 gives 40 against 2.
        const f32 k = info->HitBackSpeed * ((info->Attribute & 0xFF) == 4 ? 4.0f : 0.2f);
        push = info->DmgVec * k;
    }
    mSpd = mSpd + mSteerDir * mSteerAccel + push;
    // Goes from the undamped speed toward the damped one by the frame step. With damping 0.9, a
    // speed of 100 becomes 90 for a step of 1 and 95 for a step of 0.5.
    mSpd = mSpd + (mSpd * mSpeedDamp - mSpd) * frameStep();
    const f32 speed = length(mSpd);
    // Tests the vertex's top speed but scales to mMaxSpeed; routeStep() keeps the two equal. At
    // 125 with a limit of 100 the factor is 0.8. The lower bound keeps a speed near zero out of
    // the division.
    if (speed >= mMoveRout.mVertexData.MoveData.mTopSpeed && speed >= kTiny)
        mSpd = mSpd * (mMaxSpeed / speed);
}

// The mask wraps the result into 0 to 4095, so a gap of -100 is returned as 3996.
f32 uGh18::angleTo(const ZeVector3& point) const {
    // The gap toward the reverse of the reversed direction: 0 for a point straight ahead.
    return f32((-getYawToReverseDir(getQuat(), getPos() - point)) & 0xFFF);
}

void uGh18::motion(u32 layer, u32 number, f32 blend, f32 start, u32 attr) {
    uModel::setMotion(layer, number, blend, start, mBaseMotSpd, attr);
}

// Angles are in 4096ths of a turn. Layer 0 holds motion 17 for the half turn around 0 and motion
// 16 for the half around 2048; layer 1 holds 19 below 2048 and 18 from there on.
void uGh18::setFlyBlend(f32 a, f32 blendFrames, f32 startFrame) {
    // Subtracting a quarter turn makes bit 0x800 mark the front half: 0 and 3500 set it, while
    // 1024 to 3071 leave it clear.
    const bool isAhead = ((s32(a) - 1024) & 0x800) != 0;
    f32 weight = 0.0f;
    // The weight measures how far sideways the angle lies: 0 at 0 and 2048, 0.5 at 512 and 1 at
    // 1024 and 3072. The motion of layer 1 thus changes where its weight is zero, and the one of
    // layer 0 where layer 1 has full weight.
    if (isAhead)
        weight = a <= 2048.0f ? a / 1024.0f : (4096.0f - a) / 1024.0f;
    else
        weight = a <= 2048.0f ? (2048.0f - a) / 1024.0f : (a - 2048.0f) / 1024.0f;
    motion(0, isAhead ? 17 : 16, blendFrames, startFrame, 0);
    motion(1, a < 2048.0f ? 19 : 18, blendFrames, startFrame, 0);
    getMotion(1).mBlend = weight;
}

// Chooses the blend again for the present travel angle but starts from layer 0's current frame, so
// the flapping goes on without a restart. The frame values are passed by value, before the motions
// are replaced.
void uGh18::setFlyBlendContinue() {
    const Motion& base = getMotion(0);
    setFlyBlend(travelAngle(), std::trunc(base.mInterFrame), base.mFrame);
}

void uGh18::setTurnBlend(f32 a, f32 blendFrames, f32 startFrame) {
    const bool isLeft = a < 2048.0f;
    const f32 f = isLeft ? (2048.0f - a) / 1024.0f : (a - 2048.0f) / 1024.0f;
    motion(0, isLeft ? 25 : 24, blendFrames, startFrame, 0);
    motion(1, 0, blendFrames, startFrame, 0);
    // The weight of motion 0 peaks at 1 for the angle 2048 and falls to 0 a quarter turn to either
    // side: 1536 and 2560 both give 0.5, and the limit keeps it at 0 for angles nearer to 0.
    getMotion(1).mBlend = f <= 0.0f ? 1.0f : 1.0f - std::fmin(f, 1.0f);
}

// Works as setFlyBlendContinue() does, with the angle to the given point in place of the travel
// angle.
void uGh18::setTurnBlendContinue(const ZeVector3& point) {
    const Motion& base = getMotion(0);
    setTurnBlend(angleTo(point), std::trunc(base.mInterFrame), base.mFrame);
}

rSoundRequest* uGh18::ownSe() const { return bankOf(*this, 0); }

// Tests the timer before advancing it, so a call with the timer at 0 sounds at once; with a delta
// of 1 the next sound follows when it reads 15.
void uGh18::playWingSe() {
    if (s32(mWingSeTimer) % 15 == 0) {
        if (sVelderSound* sound = sVelderSound::spInstance) {
            sound->playSeJoint(ownSe(), 98, this, this, 2, this, 0);
            sound->setSeParam14(ownSe(), 98, this, 0.5f, 0);
        }
    }
    mWingSeTimer += getDeltaTime();
}

void uGh18::fireShot() {
    const Joint* muzzle = getJoint(2);
    if (!muzzle)
        return;
    const ZeVector3 position = muzzle->mWorldMat.row(3);
    const ZeVector3 back = muzzle->mWorldMat.row(2);
    // The shot leaves against the joint's third axis. If that axis is too short to normalise, a
    // fixed direction along negative z takes its place.
    const ZeVector3 dir = length(back) < kTiny ? ZeVector3(0.0f, 0.0f, -1.0f) : normalize(back) * -1.0f;
    const ZeVector3 start = position + dir;
    if (auto* shot = new uShellModelB7(start, start + dir, this, this, 0)) {
        // The control status is copied before the shot is handed over, so it is complete when the
        // unit manager receives it.
        if (mControlStatus != 0)
            shot->mStatus |= kShellStatusBit;
        shot->mControlStatus = mControlStatus;
        // A shot accepted by the unit manager is no longer this function's to free. Without a
        // manager, or when the shot is refused, it is deleted here so that it does not leak.
        if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShotLine, shot))
            delete shot;
    }
    effectOnSelf(0x06000001, 0);
}

void uGh18::effectOnSelf(u32 id, u32 synchro) {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind6(id, nullptr, nullptr, this, 0, synchro, 0, 0, -1);
}

// dir may be null for an effect without a direction; body is the id that probeGround() got from
// its ray.
void uGh18::groundEffect(u32 id, const ZeVector3& at, const ZeVector3* dir, s32 body) {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind4(id, body, &at, dir, this, 0, 0, 0, 0);
}

void uGh18::advanceFlap() {
    if (!mFlap.isRunning())
        return;
    // The phase is in degrees and wraps by a single turn: 355 plus 10 gives 365 and then 5. One
    // subtraction is enough as long as a step stays below 360.
    mFlap.mFlapPhase += mFlap.mFlapSpeed * frameStep();
    if (mFlap.mFlapPhase > 360.0f)
        mFlap.mFlapPhase -= 360.0f;
}

void uGh18::updateWorldMatrix() {
    // Has to come first, so that the joints already carry the wing rotation when the base class
    // does its part.
    applyWingPose();
    uGharl::updateWorldMatrix();
}

void uGh18::applyWingPose() {
    const u32 state = getState();
    // Outside the created and alive states, or with the flap stopped, the wing joints keep the
    // pose they already have.
    if ((state != StateCreated && state != StateAlive) || !mFlap.isRunning())
        return;
    const f32 phase = mFlap.mFlapPhase;
    // The second joint runs 50 degrees ahead of the first, and the last two mirror the first two.
    // At phase 30 the values are 80, 130, 280 and 230, and since the sine of 280 is the negative
    // of that of 80, joints 36 and 40 swing in opposite directions, as do 44 and 48.
    const f32 phases[] = {phase + 50.0f, phase + 100.0f, 360.0f - (phase + 50.0f), 360.0f - (phase + 100.0f)};
    for (u32 i = 0; i < std::size(kWingJoints); ++i) {
        Joint* joint = getJoint(kWingJoints[i]);
        // A missing joint ends the whole pose; joints later in the list are left as they are.
        if (!joint)
            return;
        const f32 half = kWingSign[i] * kWingYaw;
        // Replaces the joint's rotation instead of adding to it, with a yaw of 30 degrees to the
        // side given by the sign. The matrix is read after this, so that it is taken from the
        // joint with the new rotation in place.
        joint->mQuat = ZeQuaternion(0.0f, std::sin(half), 0.0f, std::cos(half));
        ZeMatrix local;
        joint->getMatrix(local);
        // The inner sine swings the angle between -0.2618 and 0.2618, and the outer one turns that
        // into at most 0.2588 either way. The result is multiplied with the yawed local matrix.
        joint->setMatrix(rotationZ(std::sin(kWingFlap * std::sin(phases[i] * kDegree))) * local);
    }
}
