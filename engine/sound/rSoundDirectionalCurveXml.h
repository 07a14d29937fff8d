#pragma once
// One authored directional curve ("sdc.xml"): a value over the angle as a fraction of half a turn; four
// curves, the fourth standing in for the first while it is enabled.
#include "ZeArray.h"
#include "cResource.h"

class rSoundDirectionalCurveXml : public cResource {
    ZE_CLASS(rSoundDirectionalCurveXml, cResource)
public:
    static constexpr u32 kCurveNum = 4;

    class Element : public ZeObject {
        ZE_CLASS(Element, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        f32 mAngle = 0.0f;  // fraction of half a turn
        f32 mValue = 0.0f;
    };

    class Curve : public ZeObject {
        ZE_CLASS(Curve, ZeObject)
    public:
        Curve() { mElements.setAutoDelete(true); }
        void registerProperties(ZePropertyList& list) override;
        u32 getPointNum() const { return mElements.getLength(); }
        const Element* getPoint(u32 index) const { return zeCast<Element>(mElements.get(index)); }

        ZeArray mElements;
        f32 mZeroRadianValue = 1.0f;  // at angle 0 and below
        f32 mPiRadianValue = 1.0f;    // at angle 1 (half a turn) and above
        bool mEnable = false;
    };

    rSoundDirectionalCurveXml();

    const char* getExtension() const override { return "sdc.xml"; }
    /// Reads the document "SoundDirectionalCurve".
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Empties the first curve's point list.
    void unload() override;
    void registerProperties(ZePropertyList& list) override;

    /// The fourth curve while it is enabled, else the first; null when the document left fewer curves.
    const Curve* getEffectiveCurve() const;
    Curve* getCurve(u32 index) const { return zeCast<Curve>(mCurves.get(index)); }

    ZeArray mCurves;
};
