#pragma once
// Parameter objects of a rigid body and of a constraint: plain property objects that the class registry
// creates by name; the Direct3D 10 program only.
#include "ZeMatrix.h"
#include "sPhysics.h"

#if ZE_DX10
class ZeGeomConvex;

class sPhysics::RigidBodyParam : public ZeObject {
    ZE_CLASS(RigidBodyParam, ZeObject)
public:
    RigidBodyParam() = default;
    /// Deletes the geometry and frees the vertex list.
    ~RigidBodyParam() override;
    RigidBodyParam(const RigidBodyParam&) = delete;
    RigidBodyParam& operator=(const RigidBodyParam&) = delete;

    /// The group "RigidBody Param" (left open) and every field; `vertexArray` as `vertexNum` vector3
    /// elements.
    void registerProperties(ZePropertyList& list) override;
    /// Replaces the vertex list by `n` vertices, the first ones kept, new ones zero.
    void setVertexNum(u32 n);
    u32 getVertexNum() const { return vertexNum; }

    u32 shape = 0;
    u32 userID = 0xCDCDCDCD;
    ZeGeomConvex* geomConvexPtr = nullptr;  // owned
    ZeVector3 position;
    ZeQuaternion rotation = ZeQuaternion::identity();
    ZeMatrix transform = ZeMatrix::identity();
    ZeVector3 linearVelocity;
    ZeVector3 angularVelocity;
    f32 linearDamping = 0.0f;
    f32 angularDamping = 0.0f;
    f32 mass = 1.0f;
    f32 friction = 0.5f;
    f32 restitution = 0.4f;
    u32 collisionGroup = 0;
    u32 vertexNum = 0;
    ZeVector3* vertexArray = nullptr;  // vertexNum entries (or null), owned

private:
    ZeVector3 getVertex(u32 index) const;
    void setVertex(ZeVector3 vertex, u32 index);
};

class sPhysics::ConstraintParam : public ZeObject {
    ZE_CLASS(ConstraintParam, ZeObject)
public:
    ConstraintParam() = default;

    u32 mValue = 0;
    ZeVector3 mVector;
};
#endif
