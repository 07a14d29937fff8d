// The graphics and display settings items the renderer offers to the option screens.
#include "sRender.h"

#include "ZeProperty.h"
#include "sAppItem.h"

namespace {

using Choice = sApp::Item::Choice;

// The number is the value the setting holds, not the position in the table: HIGH is 3, and no
// choice stands for 2. setChoices is given no count, so the entry with the null name has to stay
// last.
constexpr Choice kHDRChoices[] = {{"LOW", 0}, {"MEDIUM", 1}, {"HIGH", 3}, {nullptr, 0}};
// The values skip 4, so C8X is 5 although it is the fifth entry, at index 4.
constexpr Choice kMSAAChoices[] = {{"NONE", 0}, {"2X", 1},   {"4X", 2},    {"8X", 3},   {"C8X", 5},
                                   {"C8XQ", 6}, {"C16X", 7}, {"C16XQ", 8}, {nullptr, 0}};
constexpr Choice kEffectDetailChoices[] = {{"LOW", 0}, {"HIGH", 1}, {nullptr, 0}};
#if ZE_DX10
constexpr u8 kVSyncExtra = 0;
#else
// This goes in as the last argument of the VSYNC item, where Direct3D 9 passes the same 1 as
// Resolution or MSAA.
constexpr u8 kVSyncExtra = 1;
#endif

// Turns a const getter of sRender into a plain function that takes the owner, one instance for
// each getter. The cast is unchecked, so it fits only items whose property names the renderer as
// owner.
template <auto Method>
u32 choiceMask(ZeObject* owner) {
    return (static_cast<const sRender*>(owner)->*Method)();
}

bool fullScreenAllowed(ZeObject* owner) { return static_cast<const sRender*>(owner)->isFullScreenAllowed(); }

}  // namespace

// The application object is used without a check, so sApp must exist before this runs.
void sRender::registerItems() {
    sApp& app = *sApp::spInstance;
    using P = ZeProperty;
    using Item = sApp::Item;
    constexpr u16 kGraphics = sApp::SectionGraphics;
    constexpr u16 kDisplay = sApp::SectionDisplay;
    // Bound straight to the member without a setter. A change takes effect at the next
    // launchFrame, which copies the flag into mThreadRendering for the whole frame.
    app.addItem(P("RenderingThread", P::TypeBool, 0, this, &mParallelRendering), Item::KindOnOff,
                sApp::SectionCpu);
    app.addItem(P("FPS", P::TypeBool, 0, this, &mFPS), Item::KindOnOff, kGraphics);
    app.addItem(
        P("SLI", P::TypeBool, 0, this, zePropertyGetter<&sRender::isSLI>, zePropertySetter<&sRender::setSLI>),
        Item::KindOnOff, kGraphics, nullptr, 1);
    // The choices are attached only when addItem hands back an item. The table lists each level,
    // while the mask function asks the renderer which of them to offer.
    if (Item* item = app.addItem(P("HDR", P::TypeU32, 0, this, zePropertyGetter<&sRender::getHDRLevel>,
                                   zePropertySetter<&sRender::setHDRLevel>),
                                 Item::KindChoice, kGraphics, nullptr, 1)) {
        item->setChoices(kHDRChoices);
        item->setChoiceMask(choiceMask<&sRender::getHDRChoices>);
    }
    if (Item* item = app.addItem(P("MSAA", P::TypeU32, 0, this, zePropertyGetter<&sRender::getMSAA>,
                                   zePropertySetter<&sRender::setMSAA>),
                                 Item::KindChoice, kGraphics, nullptr, 1)) {
        item->setChoices(kMSAAChoices);
        item->setChoiceMask(choiceMask<&sRender::getMSAAChoices>);
    }
    if (Item* item =
            app.addItem(P("EffectDetail", P::TypeU32, 0, this, zePropertyGetter<&sRender::getEffectDetail>,
                          zePropertySetter<&sRender::setEffectDetail>),
                        Item::KindChoice, kGraphics, nullptr, 1))
        item->setChoices(kEffectDetailChoices);
    // The choices come from mModes instead of a constant table, and the current value is looked up
    // by findCurrentMode.
    if (Item* item =
            app.addItem(P("Resolution", P::TypeS32, 0, this, zePropertyGetter<&sRender::findCurrentMode>,
                          zePropertySetter<&sRender::setResolution>),
                        Item::KindChoice, kDisplay, nullptr, 1))
        item->setChoices(mModes.getResolutionChoices());
    // Shares the fullScreenAllowed condition with the FullScreen item below; Resolution passes
    // none.
    if (Item* item =
            app.addItem(P("RefreshRate", P::TypeU32, 0, this, zePropertyGetter<&sRender::getRefreshRate>,
                          zePropertySetter<&sRender::setRefreshRate>),
                        Item::KindChoice, kDisplay, fullScreenAllowed, 1))
        item->setChoices(mModes.getRefreshRateChoices());
    app.addItem(P("FullScreen", P::TypeBool, 0, this, zePropertyGetter<&sRender::isFullScreen>,
                  zePropertySetter<&sRender::setFullScreen>),
                Item::KindOnOff, kDisplay, fullScreenAllowed, 1);
    app.addItem(P("VSYNC", P::TypeBool, 0, this, zePropertyGetter<&sRender::isVSync>,
                  zePropertySetter<&sRender::setVSync>),
                Item::KindOnOff, kDisplay, nullptr, kVSyncExtra);
    app.addItem(P("AdjustAspect", P::TypeBool, 0, this, zePropertyGetter<&sRender::isAdjustAspect>,
                  zePropertySetter<&sRender::setAdjustAspect>),
                Item::KindOnOff, kDisplay);
}
