#pragma once
// The benchmark result overlay: the benchmark logo and, once the run is over, the machine, the adapter,
// the back buffer, the average and per-area frame rates and the current frame rate.
#include "cUnit.h"

class rTexture;

class uIdBenchScore : public cUnit {
    ZE_CLASS(uIdBenchScore, cUnit)
public:
    /// What the result lines show.
    struct Report {
        const char* mpProcessor = "";
        u32 mProcessorNum = 0;
        const char* mpDevice = "";
        s32 mWidth = 0, mHeight = 0;
        u32 mFormat = 0;  // back-buffer format index, 0-4
        f32 mAverage = 0, mArea1 = 0, mArea2 = 0;
        f32 mFps = 0;
    };

    /// The logo texture "etc\benchlogo_BM"; the user-interface pass.
    uIdBenchScore();
    /// Releases the logo.
    ~uIdBenchScore() override;

    void registerProperties(ZePropertyList& list) override;
    /// The logo, and the result lines while the detail switch is 1.
    void draw(cTrans* context) override;

    /// The report of the main object and the renderer as they are now.
    static Report gather();
    /// The six result lines of a report.
    static void drawLines(cTrans* context, const Report& report);

    rTexture* mpTex = nullptr;  // one reference
    u32 mDetail = 0;            // the lines are drawn only while it is 1
};
