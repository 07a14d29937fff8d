#pragma once
// Registered records of the GJK and EPA solvers; nothing runs them.
#include "ZeObject.h"
#include "ZeVector.h"

#if ZE_DX10
class ZeCollisionGjk : public ZeObject {
    ZE_CLASS(ZeCollisionGjk, ZeObject)
public:
    ZeCollisionGjk() = default;

private:
    [[maybe_unused]] u32 mWord[2] = {};
    ZeVector3 mDir = ZeVector3(0, 0, 1);
};

class ZeCollisionEpa : public ZeObject {
    ZE_CLASS(ZeCollisionEpa, ZeObject)
public:
    ZeCollisionEpa() = default;

private:
    [[maybe_unused]] u32 mWord[2] = {};
};
#endif
