#pragma once
// The render context: drawing is recorded into it and executed later by the renderer. The device objects
// that commands refer to are nested in it and declared in their own headers.
#include "ZeObject.h"

class cTrans : public ZeObject {
    ZE_CLASS(cTrans, ZeObject)
public:
    class Element;
    class VertexDecl;
    class VertexBuffer;
    class IndexBuffer;
    class Technique;
    class TextureBase;
    class Texture;
    class ArrayTexture;
    class CubeTexture;
    class VolumeTexture;

    /// The recording-buffer index (0 or 1): commands recorded now set the use mark of this index.
    static u32 getRecordIndex() { return sRecordIndex; }
    /// The copy double-buffered textures use now: the recording index while "SLI" is on, else 0.
    static u32 getSLIIndex() { return sSLIIndex; }
    /// Set by the renderer when it flips its frame parity.
    static void setFrameIndices(u32 recordIndex, u32 sliIndex) {
        sRecordIndex = recordIndex;
        sSLIIndex = sliIndex;
    }

private:
    static u32 sRecordIndex;
    static u32 sSLIIndex;
};
