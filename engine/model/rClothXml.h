#pragma once
// Editable cloth definition: the XML object document "Cloth Define" of chains with their joint indices
// and constraints, built into the same chain records as the compiled form.
#include "ZeArray.h"
#include "ZeText.h"
#include "ZeVector.h"
#include "rCloth.h"

class rClothXml : public rCloth {
    ZE_CLASS(rClothXml, rCloth)
public:
    class Index;
    class Constraint;
    class Chain;
    static constexpr const char* kDocument = "Cloth Define";

    rClothXml();
    ~rClothXml() override;

    const char* getExtension() const override { return "cdf.xml"; }
    /// An empty definition in place of a missing file.
    bool create() override { return build(*this); }
    /// Reads the document into this object, then builds the records.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the built records as a compiled file.
    bool saveNative(ZeStream& stream) override;
    /// Frees the records and deletes the chains.
    void unload() override;
    void registerProperties(ZePropertyList& list) override;

    /// Changes whenever the definition asks its users to rebuild.
    u64 getStamp() const { return mStamp; }
    /// Takes the main system's frame timer as the stamp.
    void reset();
    void appendChain();

    ZeArray mChains;  // of Chain; owns them

private:
    u64 mStamp = 0;
};

class rClothXml::Index : public ZeObject {
    ZE_CLASS(Index, ZeObject)
public:
    Index() = default;
    explicit Index(u32 joint) : mJntNo(joint) {}
    void registerProperties(ZePropertyList& list) override;

    u32 mJntNo = 0;
};

class rClothXml::Constraint : public ZeObject {
    ZE_CLASS(Constraint, ZeObject)
public:
    Constraint() = default;
    void registerProperties(ZePropertyList& list) override;

    u32 mIndex = 0;
    u32 mType = 0;
    u32 mTargetJnt = 0;
    u32 mAxis = 0;
    ZeVector3 mMin{-180, -180, -180};  // degrees
    ZeVector3 mMax{180, 180, 180};
    f32 mPower = 0;
};

class rClothXml::Chain : public ZeObject {
    ZE_CLASS(Chain, ZeObject)
public:
    Chain();
    /// Refreshes the two list-length mirrors first.
    void registerProperties(ZePropertyList& list) override;

    /// Appends one index per joint number from `mFrom` to `mTo`.
    void appendIndices();
    void clearIndices();
    void appendIndex();
    void appendConstraint();

    ZeText mName;
    u32 mChainType = 0;
    u32 mAxis = 0;
    bool mApplyWpos = false;
    f32 mBlendRate = 1.0f;
    f32 mGravity = 1.0f;
    f32 mTailLength = kTailLength;
    u32 mIteration = 4;
    u32 mIndexNum = 0;  // mirrors of the list lengths for the tool; the lists decide what is built
    u32 mConstraintNum = 0;
    u32 mFrom = 0;
    u32 mTo = 0;
    ZeArray mIndexList;       // of Index; owns them
    ZeArray mConstraintList;  // of Constraint; owns them

private:
    static constexpr f32 kTailLength = 8.0f;  // also what every change to the indices sets
};
