#pragma once
// Speaker sets ("sss.xml"): up to six virtual speakers, each with a position, an orientation and an
// optional directional curve, that a request plays its voice through.
#include "ZeVector.h"
#include "cResource.h"

class rSoundDirectionalCurveXml;

class rSoundSpeakerSetXml : public cResource {
    ZE_CLASS(rSoundSpeakerSetXml, cResource)
public:
    static constexpr u32 kSpeakerMax = 6;

    enum Coordinate : u32 {
        CoordinateListener = 0,  // positions in the listener's space, only the yaw of the orientation used
        CoordinateWorld = 1,
        CoordinateEmitter = 2,  // positions in the emitting object's space
    };

    rSoundSpeakerSetXml();
    /// Releases the curve references.
    ~rSoundSpeakerSetXml() override;

    const char* getExtension() const override { return "sss.xml"; }
    /// Reads the XML document, whatever its name.
    bool load(ZeStream& stream) override;
    /// Writes the document "SoundSpeakerSet".
    bool save(ZeStream& stream) override;
    void registerProperties(ZePropertyList& list) override;

    /// Speakers in use by the setting: 1 gives 1, 2 gives 2, 3 gives 6, anything else none.
    u32 getSpeakerNum() const;
    rSoundDirectionalCurveXml* getCurve(u32 speaker) const;
    /// Takes a reference to `curve` for a speaker and drops the one held.
    void setCurve(u32 speaker, rSoundDirectionalCurveXml* curve);

    u32 mCoordinate = CoordinateListener;
    u32 mSpeakerSetting = 0;
    ZeVector3 mSpeakerPosition[kSpeakerMax];
    ZeVector3 mSpeakerOrientation[kSpeakerMax];       // degrees about x, y and z
    cResource* mpDirectionalCurve[kSpeakerMax] = {};  // counted references to rSoundDirectionalCurveXml
};
