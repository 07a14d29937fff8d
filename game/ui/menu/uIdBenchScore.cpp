/*
 * Draws the benchmark logo and, on request, text lines with the machine's data and the measured
 * frame rates. The texture reference taken on construction is held for the object's life, and
 * without that texture draw shows neither logo nor text. While mDetail is 1, draw has gather build
 * a fresh Report from the main object and the renderer and hands it to drawLines. Both helpers are
 * static and pass everything through the Report, so no result is kept between draws.
 */
#include "uIdBenchScore.h"

#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sRender.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uSprLayout.h"

#include <cstdio>

ZE_CLASS_DEFINE(uIdBenchScore, cUnit, Unit)

namespace {

// The order is that of Report::mFormat, and drawLines derives the bit depth from the same index,
// so a new or moved format needs a change in both places.
constexpr const char* kFormatName[5] = {"ARGB8", "A2RGB10", "RG11B10F", "ARGB16F", "ARGB32F"};

void line(sMessage& message, cTrans* context, f32 y, f32 glyph, const char* text) {
    sMessage::TextStyle style = menu::style(0xFFFFFFFF, 0x4000);
    message.drawText(context, text, {56.0f, y, glyph, glyph}, style);
}

}  // namespace

uIdBenchScore::uIdBenchScore() {
    mpTex = online::loadTextureFile("etc\\benchlogo_BM");
    setTransMode(1);
}

uIdBenchScore::~uIdBenchScore() { cResource::replaceRef(mpTex); }

void uIdBenchScore::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(ZeProperty("mpTex", ZeProperty::TypeClassRef, 0, this, &mpTex));
}

uIdBenchScore::Report uIdBenchScore::gather() {
    // The defaults stand when the main object or the renderer is missing: the names stay empty
    // strings, which the %s formats below can print, and the numbers stay 0.
    Report report;
    if (const sVelderMain* main = sVelderMain::getInstance()) {
        report.mpProcessor = main->getCPUName();
        report.mProcessorNum = main->getCPULogicalProcessorNum();
        report.mArea1 = main->getBenchmarkResult(0);
        report.mArea2 = main->getBenchmarkResult(1);
        // The average of the areas that ran.
        const u32 runs = (report.mArea1 > 0.0f ? 1u : 0u) + (report.mArea2 > 0.0f ? 1u : 0u);
        // A rate of 0 or less counts as an area that did not run. Rates 60 and 40 give 100 / 2 =
        // 50, 60 and 0 give 60 / 1 = 60, and no runs give 0 without a division.
        report.mAverage = runs ? ((report.mArea1 > 0.0f ? report.mArea1 : 0.0f) +
                                  (report.mArea2 > 0.0f ? report.mArea2 : 0.0f)) /
                                     f32(runs)
                               : 0.0f;
        report.mFps = main->getActualFps();
    }
    if (const sRender* render = sRender::spInstance) {
        report.mpDevice = render->getDescription();
        report.mWidth = render->getBackBufferSize().w;
        report.mHeight = render->getBackBufferSize().h;
        report.mFormat = render->getBackBufferFormatIndex();
    }
    return report;
}

// The report's lines: the processor, the adapter, the back buffer's size and depth and the graphics
// interface, one under another; above them the average and area rates (of the areas that ran) and, larger,
// the frame rate.
void uIdBenchScore::drawLines(cTrans* context, const Report& report) {
    sMessage* message = sMessage::spInstance;
    if (!message)
        return;
    char text[256];
    std::snprintf(text, sizeof(text), "%s x %d", report.mpProcessor, s32(report.mProcessorNum));
    line(*message, context, 598.0f, 16.0f, text);
    std::snprintf(text, sizeof(text), "%s", report.mpDevice);
    line(*message, context, 618.0f, 16.0f, text);
    // An index of 5 or more falls back to format 0, which keeps the name lookup inside the table.
    // Index 3 at 1280 by 720 reads "1280 x 720 x 64bit (ARGB16F)".
    const u32 format = report.mFormat < 5 ? report.mFormat : 0;
    const s32 bits = format == 3 ? 64 : format == 4 ? 128 : 32;
    std::snprintf(text, sizeof(text), "%d x %d x %dbit (%s)", report.mWidth, report.mHeight, bits,
                  kFormatName[format]);
    line(*message, context, 637.0f, 16.0f, text);
    line(*message, context, 657.0f, 16.0f, "DirectX 10");
    if (report.mArea1 > 0.0f && report.mArea2 > 0.0f)
        std::snprintf(text, sizeof(text), "Average %3.1f  AREA1 %3.1f  AREA2 %3.1f", report.mAverage,
                      report.mArea1, report.mArea2);
    else if (report.mArea1 > 0.0f)
        std::snprintf(text, sizeof(text), "Average %3.1f  AREA1 %3.1f", report.mAverage, report.mArea1);
    else
        std::snprintf(text, sizeof(text), "Average %3.1f", report.mAverage);
    line(*message, context, 564.0f, 24.0f, text);
    std::snprintf(text, sizeof(text), "FPS %3.2f", report.mFps);
    line(*message, context, 528.0f, 32.0f, text);
}

void uIdBenchScore::draw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!context || !prim || !mpTex)
        return;
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    batch->setTextures(mpTex, nullptr, nullptr);
    // The texture's own size serves both as the texel rectangle and, scaled, as the size on
    // screen, so the logo is neither cropped nor stretched against the layout.
    const f32 w = f32(mpTex->getWidth()), h = f32(mpTex->getHeight());
    const sPrim::Batch::QuadRect logo = {uSprLayout::scaleX(736.0f), uSprLayout::scaleY(464.0f),
                                         uSprLayout::scaleX(w), uSprLayout::scaleY(h)};
    batch->addQuadRect(logo, 0xFFFFFFFF, 0, {0, 0, u16(w), u16(h)}, 0, sPrim::sDefaultQuadHeader, 4095, 0);
    if (mDetail == 1)
        drawLines(context, gather());
}
