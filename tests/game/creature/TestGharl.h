#pragma once
// The test creature class 0xFE, written with the member helper over its own set, recording its hooks.
#include "GharlModel.h"

#include <cmath>
#include <string>
#include <vector>

/// The classes the test creature spawns: their requests and releases counted, the second one refusing on
/// demand.
struct TestSpawned {
    static inline u32 sRequests = 0;
    static inline u32 sReleases = 0;
    static inline bool sIsSecondRefused = false;
    static bool requestFirst() { return ++sRequests != 0; }
    static bool requestSecond() { return !sIsSecondRefused && ++sRequests != 0; }
    static void release() { ++sReleases; }
    static void reset() {
        sRequests = sReleases = 0;
        sIsSecondRefused = false;
    }
};

class TestGharl : public uGharl {
    ZE_CLASS(TestGharl, uGharl)
public:
    static constexpr const char* kModel = "model\\gh\\ghfe\\ghfe";
    static constexpr const char* kMotion = "motion\\gh\\ghfe\\ghfe";
    static constexpr const char* kCollision = "collision\\gh\\ghfe\\ghfe";
    static constexpr const char* kSound = "GH\\GH_FE00\\GH_FE00";
    static const GharlModelFiles sFiles;
    static cResMan sResMan;

    TestGharl() { mpResMan = &sResMan; }
    ~TestGharl() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    void update() override {
        gharl_model::update(*this, mTints.data(), u32(mTints.size()), [this] { mCalls.push_back("work"); });
    }
    bool applyActionRequest() override {
        mCalls.push_back("request");
        return uGharl::applyActionRequest();
    }
    void onAction7A() override {
        mCalls.push_back("onAction7A");
        uGharl::onAction7A();
    }
    void onStepTick() override { mCalls.push_back("tick"); }
    bool isCoreHit(u32 node) const override { return node < 32 && ((mCoreNodes >> node) & 1) != 0; }
    void end() override {
        mCalls.push_back("end");
        uGharl::end();
    }
    void onAction7B() override {
        mCalls.push_back("onAction7B");
        uGharl::onAction7B();
    }

    std::vector<std::string> mCalls;
    std::vector<GharlTint> mTints;
    u32 mCoreNodes = 0;  // bit n: hit node n is a core node
};

/// Radians to degrees.
constexpr f32 kDegreesPerRadian = 57.29578f;

inline bool isFinite(const ZeVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(const ZeQuaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
