#pragma once
// The object the object-file targets load into: a value of most property types and pointers to more of
// itself, so a document can build any graph of them.
#include "ZeArray.h"
#include "ZeMatrix.h"
#include "ZeObject.h"
#include "ZeText.h"
#include "ZeVector.h"

class FuzzDocument : public ZeObject {
    ZE_CLASS(FuzzDocument, ZeObject)
public:
    static constexpr u32 kValueNum = 4;

    void registerProperties(ZePropertyList& list) override;

    /// Frees every object the loads hung below `root` (each once, cycles included), then `root` when
    /// `withRoot`.
    static void freeGraph(FuzzDocument* root, bool withRoot);

    bool mFlag = false;
    s32 mInt = 0;
    u32 mWord = 0;
    f32 mFloat = 0;
    u64 mLong = 0;
    ZeText mText;
    ZeVector3 mVector;
    ZeMatrix mMatrix;
    s32 mValues[kValueNum] = {};
    FuzzDocument* mpNext = nullptr;
    FuzzDocument* mpOther = nullptr;
    ZeArray mChildren;  // of FuzzDocument, not owned
};
