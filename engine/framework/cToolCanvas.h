#pragma once
// What the tool system asks of the renderer, which lives above the framework: screen quads of the debug
// font or of a plain colour, recorded into a render context.
#include "ZeTypes.h"

class cTrans;

class cToolCanvas {
public:
    cToolCanvas() = default;
    virtual ~cToolCanvas() = default;
    cToolCanvas(const cToolCanvas&) = delete;
    cToolCanvas& operator=(const cToolCanvas&) = delete;

    /// Opens a screen batch on the context (null: the frame's first context) textured with the debug font
    /// when `font` is set; false when there is nothing to draw into.
    virtual bool beginScreen(cTrans* context, bool font) = 0;
    /// A quad of the open batch: {x, y, width, height} in pixels, an ARGB colour, the alpha byte and the
    /// font texels {u, v, width, height}.
    virtual void addScreenQuad(const f32 (&rect)[4], u32 colour, u8 alpha, const u16 (&texels)[4]) = 0;
    virtual s32 getScreenWidth() const = 0;
    virtual s32 getScreenHeight() const = 0;

    /// The renderer's canvas; set while it exists.
    static cToolCanvas* spInstance;
};
