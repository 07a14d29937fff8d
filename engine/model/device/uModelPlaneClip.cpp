/*
 * Clips a model by one world-space plane, kept as a normal and a distance. Setting the offset or
 * moving the unit recomputes the distance from the world position, while setting the normal leaves
 * it alone. Drawing lends the plane to the context around the base draw.
 */
#include "uModelPlaneClip.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uModelPlaneClip, uModel, Unit)

namespace {

constexpr f32 kShortestNormal = 1.1920929e-7f;

}  // namespace

void uModelPlaneClip::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    using U = uModelPlaneClip;
    list.addGroup(this, "ClipPlane");
    list.add(P("mEnableClip", P::TypeBool, 0, this, &mEnableClip));
    list.add(P("mPlaneNormal", P::TypeVector3, P::FlagAccessor, this, zePropertyGetter<&U::getPlaneNormal>,
               zePropertySetter<&U::setPlaneNormal>));
    list.add(P("mPlaneOffset", P::TypeVector3, P::FlagAccessor, this, zePropertyGetter<&U::getPlaneOffset>,
               zePropertySetter<&U::setPlaneOffset>));
}

// The old distance stays paired with the new normal until setPlaneOffset() or a move() with
// clipping on.
void uModelPlaneClip::setPlaneNormal(const ZeVector3& normal) {
    const f32 size = length(normal);
    const ZeVector3 n =
        size < kShortestNormal ? normal : ZeVector3(normal.x / size, normal.y / size, normal.z / size);
    mClipPlane = ZeVector4(n.x, n.y, n.z, mClipPlane.w);
}

void uModelPlaneClip::setPlaneOffset(const ZeVector3& offset) {
    mPlaneOffset = offset;
    ZeVector3 point = getWorldPos();
    point += offset;
    // Solves dot(n, p) + w = 0 for the point: normal (0, 1, 0), position (2, 5, 0) and offset (0,
    // 1, 0) give w = -6.
    mClipPlane.w = -dot(getPlaneNormal(), point);
}

void uModelPlaneClip::move() {
    // The base move comes first, since the distance needs this frame's world position.
    uModel::move();
    if (mEnableClip)
        setPlaneOffset(mPlaneOffset);
}

void uModelPlaneClip::draw(cTrans* context) {
    if (!mEnableClip) {
        uModel::draw(context);
        return;
    }
    const cTrans::Stream& stream = context->getBlock().mStream;
    // Copied by value, because the stream's own plane is replaced before the draw.
    const ZeVector4 savedPlane = stream.mClipPlane;
    const bool wasEnabled = (stream.mClip & 1) != 0;
#if ZE_DX10
    context->setClipPlane(mClipPlane);
#else
    // The device's user plane lies in clip space: the world plane times the inverse view-projection, so
    // that it keeps the same world points under whatever camera the pass has.
    const ZeMatrix& m = context->getBlock().mViewProjI;
    ZeVector4 clip;
    for (u32 i = 0; i < 4; ++i)
        clip[i] = m.m[i][0] * mClipPlane.x + m.m[i][1] * mClipPlane.y + m.m[i][2] * mClipPlane.z +
                  m.m[i][3] * mClipPlane.w;
    context->setClipPlane(clip);
#endif
    context->setClipPlaneEnable(true);
    uModel::draw(context);
    context->setClipPlane(savedPlane);
    context->setClipPlaneEnable(wasEnabled);
}
