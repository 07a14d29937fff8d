#pragma once
// Names and ids the physics world and its objects hold in the class registry; none has operations here.
#include "cSystem.h"

class sPhysics : public cSystem {
    ZE_CLASS(sPhysics, cSystem)
public:
    class cPhysicsBaseObject;
    class RigidBody;
    class Constraint;
#if ZE_DX10
    // Parameter objects of the Direct3D 10 program, defined by the collision library.
    class RigidBodyParam;
    class ConstraintParam;
#endif
};

/// Registered at the top of the class tree, beside the root object.
class sPhysics::cPhysicsBaseObject : public ZeObject {
    ZE_CLASS(cPhysicsBaseObject, ZeObject)
};

class sPhysics::RigidBody : public sPhysics::cPhysicsBaseObject {
    ZE_CLASS(RigidBody, cPhysicsBaseObject)
};

class sPhysics::Constraint : public sPhysics::cPhysicsBaseObject {
    ZE_CLASS(Constraint, cPhysicsBaseObject)
};
