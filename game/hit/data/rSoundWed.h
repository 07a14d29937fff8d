#pragma once
// Raw sound-data files of the front end's "SoundN\rave" folder, kept whole with their data behind a
// 4-byte header: layered-sound envelopes ("wed") and control curves ("rrd").
#include "ZeOffset.h"
#include "cFileBlock.h"
#include "cResource.h"

/// A whole-file blob whose data starts behind its first 4 bytes.
class rSoundBlob : public cResource {
    ZE_CLASS(rSoundBlob, cResource)
public:
    rSoundBlob() { mAttr = AttrNative; }
    ~rSoundBlob() override = default;

    /// Keeps the whole file in a 64-byte aligned block; false for an empty one or a short read.
    bool load(ZeStream& stream) override;

protected:
    /// The data behind the header when it holds at least `size` bytes, else an empty span.
    ZeByteSpan data(u32 size) const;

private:
    cFileBlock mFile;  // from the "Resource" heap, freed by the destructor
};

class rSoundWed : public rSoundBlob {
    ZE_CLASS(rSoundWed, rSoundBlob)
public:
    static constexpr u32 kLayerNum = 16;

    /// One layer's envelope over the control value: four ascending inputs, their volumes, and semitones and
    /// cents in the low 16 bits of their words.
    struct Layer {
        s32 mX[4];
        s32 mVol[4];
        u32 mSemitone[4];
        u32 mCent[4];
    };
    static_assert(sizeof(Layer) == 64);
    static constexpr u32 kDataSize = kLayerNum * sizeof(Layer) + 4;  // the layers, then the base number

    const char* getExtension() const override { return "wed"; }

    /// False when the file is shorter than its layout.
    bool hasData() const { return !data(kDataSize).empty(); }
    /// Layer `index` (below 16) of a file with data.
    Layer getLayer(u32 index) const;
    s32 getBaseNumber() const;
};

class rSoundRrd : public rSoundBlob {
    ZE_CLASS(rSoundRrd, rSoundBlob)
public:
    static constexpr u32 kPointNum = 8;

    /// One point of the control curve; inputs ascend.
    struct Point {
        s16 mInput;
        s16 mOutput;
    };
    static_assert(sizeof(Point) == 4);
    static constexpr u32 kDataSize = kPointNum * sizeof(Point);

    const char* getExtension() const override { return "rrd"; }

    /// False when the file is shorter than its layout.
    bool hasData() const { return !data(kDataSize).empty(); }
    /// Point `index` (below 8) of a file with data.
    Point getPoint(u32 index) const;
};
