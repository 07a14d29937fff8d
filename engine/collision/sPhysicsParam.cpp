/*
 * Exposes the fields of a rigid body to a property list and manages the vertex list behind two of
 * them. Both the count property and the array's count setter go through setVertexNum, so the count
 * and the allocation change together. Element reads and writes check their index against that
 * pair.
 */
#include "sPhysicsParam.h"

#if ZE_DX10
#include "ZeGeometry.h"
#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(sPhysics::RigidBodyParam, ZeObject, System)
ZE_CLASS_DEFINE(sPhysics::ConstraintParam, ZeObject, System)

sPhysics::RigidBodyParam::~RigidBodyParam() {
    delete geomConvexPtr;
    zeFree(vertexArray);
}

void sPhysics::RigidBodyParam::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "RigidBody Param");
    list.add(P("shape", P::TypeU32, 0, this, &shape));
    list.add(P("userID", P::TypeU32, 0, this, &userID));
    list.add(P("geomConvexPtr", P::TypeClassRef, 0, this, &geomConvexPtr));
    list.add(P("position", P::TypeVector3, 0, this, &position));
    list.add(P("rotation", P::TypeQuaternion, 0, this, &rotation));
    list.add(P("transform", P::TypeMatrix44, 0, this, &transform));
    list.add(P("linearVelocity", P::TypeVector3, 0, this, &linearVelocity));
    list.add(P("angularVelocity", P::TypeVector3, 0, this, &angularVelocity));
    list.add(P("linearDamping", P::TypeF32, 0, this, &linearDamping));
    list.add(P("angularDamping", P::TypeF32, 0, this, &angularDamping));
    list.add(P("mass", P::TypeF32, 0, this, &mass));
    list.add(P("friction", P::TypeF32, 0, this, &friction));
    list.add(P("restitution", P::TypeF32, 0, this, &restitution));
    list.add(P("collisionGroup", P::TypeU32, 0, this, &collisionGroup));
    // The count and the list go through accessors, so that a document read into a new object brings
    // its vertex list and the list always holds the count's vertices.
    list.add(P("vertexNum", P::TypeU32, 0, this, zePropertyGetter<&RigidBodyParam::getVertexNum>,
               zePropertySetter<&RigidBodyParam::setVertexNum>));
    list.add(P("vertexArray", P::TypeVector3, P::FlagArray, this,
               zePropertyGetter<&RigidBodyParam::getVertex>, zePropertySetter<&RigidBodyParam::setVertex>,
               zePropertyCountGetter<&RigidBodyParam::getVertexNum>,
               zePropertyCountSetter<&RigidBodyParam::setVertexNum>));
}

// The new block is filled before the old one is freed, so a failed allocation leaves the old list
// and count as they were. Going from 3 to 5 vertices constructs all 5 and copies the first 3 over
// them; going from 5 to 3 copies only 3. Zero frees the list and leaves the pointer null.
void sPhysics::RigidBodyParam::setVertexNum(u32 n) {
    // Setting the count and then the array with the same number ends here on the second call. A
    // nonzero count without a list still goes on to allocate.
    if (n == vertexNum && (vertexArray || n == 0))
        return;
    ZeVector3* vertices = nullptr;
    if (n) {
        vertices = static_cast<ZeVector3*>(zeAlloc(ZeHeapSlot::System, size_t(n) * sizeof(ZeVector3), 16));
        if (!vertices)
            return;
        for (u32 i = 0; i < n; ++i)
            new (&vertices[i]) ZeVector3();
        const u32 kept = vertexArray ? (n < vertexNum ? n : vertexNum) : 0;
        if (kept)
            std::memcpy(static_cast<void*>(vertices), vertexArray, size_t(kept) * sizeof(ZeVector3));
    }
    zeFree(vertexArray);
    vertexArray = vertices;
    vertexNum = n;
}

// An index past the end, or a missing list, gives a default vertex.
ZeVector3 sPhysics::RigidBodyParam::getVertex(u32 index) const {
    return vertexArray && index < vertexNum ? vertexArray[index] : ZeVector3();
}

// A write past the end is dropped; it never grows the list.
void sPhysics::RigidBodyParam::setVertex(ZeVector3 vertex, u32 index) {
    if (vertexArray && index < vertexNum)
        vertexArray[index] = vertex;
}
#endif
