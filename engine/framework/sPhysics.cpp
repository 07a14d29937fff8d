/*
 * Defines the class records, all flagged abstract, of the physics system and its objects; rigid
 * body and constraint hang below a base object whose own parent is the top of the class tree.
 */
#include "sPhysics.h"

ZE_CLASS_DEFINE_EX(sPhysics, cSystem, System, 0, ZeClassInfo::FlagAbstract)

constinit ZeClassRecord<sPhysics::cPhysicsBaseObject> sPhysics::cPhysicsBaseObject::sClassRecord{
    "sPhysics::cPhysicsBaseObject", &ZeClassInfo::top(), ZeHeapSlot::Default, 0, ZeClassInfo::FlagAbstract};
static const ZeClassRegistration sPhysicsBaseObjectRegistration{sPhysics::cPhysicsBaseObject::sClassRecord};

ZE_CLASS_DEFINE_EX(sPhysics::RigidBody, sPhysics::cPhysicsBaseObject, Default, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(sPhysics::Constraint, sPhysics::cPhysicsBaseObject, Default, 0, ZeClassInfo::FlagAbstract)
