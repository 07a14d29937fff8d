#include "uCursor.h"

#include "ZeVector.h"
#include "sCamera.h"
#include "sPad.h"
#include "sPrim.h"

ZE_CLASS_DEFINE(uCursor, cUnit, Unit)

namespace {

constexpr u32 kCursorPrimMode = 10;  // the screen batches

/// Width and height of viewport 0's region; zero without a camera system.
void viewportSize(s32& width, s32& height) {
    width = height = 0;
    if (!sCamera::spInstance)
        return;
    const cRenderViewport::Rect& region = sCamera::spInstance->getViewport(0).mRegion;
    width = region.right - region.left;
    height = region.bottom - region.top;
}

s32 clamp(s32 value, s32 high) { return value < 0 ? 0 : (value > high ? high : value); }

}  // namespace

uCursor::uCursor() {
    s32 width = 0, height = 0;
    viewportSize(width, height);
    mX = width / 2;
    mY = height / 2;
}

// Each frame: the held pad moves the cursor inside the viewport, slower with the slow button; holding the
// drag button spans a rectangle, whose end `mIsRectEnd` marks for one frame.
void uCursor::move() {
    const u32 held = sPad::spInstance ? sPad::spInstance->getPad(u32(mPadNo)).mButtons.On : 0;
    const s32 step = (held & ButtonSlow) ? kSlowStep : kStep;
    if (held & ButtonUp)
        mY -= step;
    if (held & ButtonDown)
        mY += step;
    if (held & ButtonRight)
        mX += step;
    if (held & ButtonLeft)
        mX -= step;
    s32 width = 0, height = 0;
    viewportSize(width, height);
    mX = clamp(mX, width);
    mY = clamp(mY, height);
    mIsRectEnd = false;
    if (!mIsDrag && (held & ButtonDrag)) {
        mDragStartX = mDragEndX = mX;
        mDragStartY = mDragEndY = mY;
        mIsDrag = true;
    } else if (mIsDrag && !(held & ButtonDrag)) {
        mDragEndX = mX;
        mDragEndY = mY;
        mIsDrag = false;
        mIsRectEnd = true;
    }
}

void uCursor::draw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!mIsDisp || !context || !prim)
        return;
    sPrim::Batch* batch = prim->begin(context, kCursorPrimMode, this);
    const f32 x = f32(mX), y = f32(mY), size = f32(kCrossSize);
    // Three copies a pixel apart make the thin lines readable.
    for (f32 offset = -1.0f; offset <= 1.0f; offset += 1.0f) {
        batch->addLine({x - size, y - size + offset, 0}, {x + size, y + size + offset, 0}, kCrossColour, 0,
                       -1);
        batch->addLine({x - size, y + size + offset, 0}, {x + size, y - size + offset, 0}, kCrossColour, 0,
                       -1);
    }
    if (!mIsDrag)
        return;
    const f32 left = f32(mDragStartX), top = f32(mDragStartY);
    batch->addLine({left, top, 0}, {x, top, 0}, kRectColour, 0, -1);
    batch->addLine({x, top, 0}, {x, y, 0}, kRectColour, 0, -1);
    batch->addLine({x, y, 0}, {left, y, 0}, kRectColour, 0, -1);
    batch->addLine({left, y, 0}, {left, top, 0}, kRectColour, 0, -1);
}
