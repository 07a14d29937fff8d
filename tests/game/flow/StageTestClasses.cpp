/*
 * Defines the class records of the test classes, so that characters, weapons and controllers can
 * be found by class id. The ids come from classId, which packs group, id and type into the top
 * three bytes: group 1, id 0x10 and type 0xF0 give 0x0110F000.
 */
#include "StageTestSupport.h"

using namespace stagetest;

// The controller's id has another layout, with the type in the upper half: 0x10F0 shifted by 16
// gives 0x10F00000. Object-set images write the same 0xF0 as a record's controller id.
ZE_CLASS_DEFINE_EX(StageControl, uControl, Unit, (0x1000 + kControlType) << 16, 0)
ZE_CLASS_DEFINE_EX(StageCharacter, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(StageHuman, StageCharacter, Unit, classId(1, kHumanId, kType), 0)
ZE_CLASS_DEFINE_EX(StageHuman40, StageCharacter, Unit, classId(1, kHumanId40, kType), 0)
ZE_CLASS_DEFINE_EX(StageMech, StageCharacter, Unit, classId(2, kMechId, kType), 0)
ZE_CLASS_DEFINE_EX(StageMechBare, StageCharacter, Unit, classId(2, kMechNoWeapon, kType), 0)
ZE_CLASS_DEFINE_EX(StageMechSingle, StageCharacter, Unit, classId(2, kMechOneWeapon, kType), 0)
ZE_CLASS_DEFINE_EX(StageCreature, uGharl, Unit, classId(3, kCreatureId, kType), 0)
ZE_CLASS_DEFINE_EX(StageCreatureOther, uGharl, Unit, classId(3, kCreatureOther, kType), 0)
ZE_CLASS_DEFINE_EX(StageObject, StageCharacter, Unit, classId(6, kObjectId, kType), 0)
ZE_CLASS_DEFINE_EX(StageBetween, StageCharacter, Unit, classId(6, 0x83, 0x20), 0)
ZE_CLASS_DEFINE_EX(StageWeapon01, StageCharacter, Unit, classId(4, 0x01, kWeaponType), 0)
ZE_CLASS_DEFINE_EX(StageWeapon08, StageCharacter, Unit, classId(4, 0x08, kWeaponType), 0)
ZE_CLASS_DEFINE_EX(StageWeapon41, StageCharacter, Unit, classId(4, 0x41, kWeaponType), 0)
ZE_CLASS_DEFINE_EX(StageWeapon33, StageCharacter, Unit, classId(4, 0x33, kWeaponType), 0)
ZE_CLASS_DEFINE(cScr301, cScr, Area)
