#pragma once
// One authored distance curve ("scv.xml"): four curves of points; the fourth stands in for the first while
// it is enabled.
#include "ZeArray.h"
#include "cResource.h"

class rSoundCurveXml : public cResource {
    ZE_CLASS(rSoundCurveXml, cResource)
public:
    static constexpr u32 kCurveNum = 4;

    class Element : public ZeObject {
        ZE_CLASS(Element, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        f32 mDistance = 0.0f;  // fraction of the curve's maximum distance
        f32 mValue = 0.0f;
    };

    class Curve : public ZeObject {
        ZE_CLASS(Curve, ZeObject)
    public:
        Curve() { mElements.setAutoDelete(true); }
        void registerProperties(ZePropertyList& list) override;
        u32 getPointNum() const { return mElements.getLength(); }
        const Element* getPoint(u32 index) const { return zeCast<Element>(mElements.get(index)); }

        f32 mMaxDistance = 1000.0f;  // world units; the end value holds from here on
        f32 mMinValue = 1.0f;        // at distance 0
        f32 mMaxValue = 0.0f;        // at the maximum distance
        ZeArray mElements;
        bool mEnable = false;
    };

    rSoundCurveXml();

    const char* getExtension() const override { return "scv.xml"; }
    /// Reads the document "SoundCurve".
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
