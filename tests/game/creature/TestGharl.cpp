/*
 * Defines the file table, resource set and class record that TestGharl binds, updates and releases
 * with.
 */
#include "TestGharl.h"

namespace {

// Id 0x04000033, lowest byte first.
constexpr u8 kEffects[] = {0x33, 0x00, 0x00, 0x04};  // one of the common files
bool (*const kSpawnRequest[])() = {&TestSpawned::requestFirst, &TestSpawned::requestSecond};
void (*const kSpawnRelease[])() = {&TestSpawned::release, &TestSpawned::release};

}  // namespace

const GharlModelFiles TestGharl::sFiles = {0,        kModel,           kMotion,       kCollision,    kSound,
                                           kEffects, sizeof(kEffects), kSpawnRequest, kSpawnRelease, 2};
cResMan TestGharl::sResMan;

ZE_CLASS_DEFINE_EX(TestGharl, uGharl, Unit, 0x03FE0000, 0)
