/*
 * Sets up an application object that keeps a window rectangle but opens no window. Construction
 * fixes the screen and window sizes and lets a stored resolution override the window size; `init`
 * hands over to `createMain`, and the destructor takes everything down through `releaseObjects`.
 * The message and window entry points do nothing or return zero or false.
 */
#include "sApp.h"

#include "ZeError.h"
#include "ZeRegistry.h"
#include "ZeText.h"

// Without a desktop: the application keeps its settings, items and main object but has no window, so
// `init` makes the main object and the loop ends at once.
namespace {

constexpr sApp::Size kScreen = {1920, 1080};

}  // namespace

sApp::sApp() {
    spInstance = this;
    zeSetMessageHandler(kZeFatalHandler, showFatalError, 0);
    // The sizes are set before `applyResolution`, which leaves a dimension it can't parse as it
    // was.
    mScreenSize = kScreen;
    mMinTrackSize = {640, 360};
    mMaxTrackSize = {4096, 4096};
    mWindowSize = {1280, 720};
    ZeText resolution;
    gZeRegistry.readString("Resolution", resolution, "DISPLAY", "");
    applyResolution(resolution.c_str(), mScreenSize, mWindowSize);
    placeWindow();
}

sApp::~sApp() {
    releaseObjects();
    zeSetMessageHandler(kZeFatalHandler, nullptr, 0);
    // Another application may have replaced the pointer by now, so it is cleared only when it
    // still names this one.
    if (spInstance == this)
        spInstance = nullptr;
}

bool sApp::init(const wchar_t*, const wchar_t*, const ZeClassInfo* mainClass, void* instance, const char*,
                s32) {
    if (!mainClass)
        return false;
    spInstanceHandle = instance;
    return createMain(mainClass);
}

s32 sApp::run() { return 0; }

void sApp::setWindowSize(const Size&) {}

void sApp::applyWindowStyle() {}

void sApp::showFatalError(const char* text, uintptr_t) { debugPrint(text); }

intptr_t sApp::windowProc(void*, u32, uintptr_t, intptr_t) { return 0; }

bool sApp::createWindow(const wchar_t*, const wchar_t*) { return false; }

void sApp::placeWindow() {
    // With a 1920x1080 screen and a 1280x720 window: left 320, top 180 + 16 = 196, right 1600,
    // bottom 916.
    mWindowRect.mLeft = (mScreenSize.mWidth - mWindowSize.mWidth) / 2;
    mWindowRect.mTop = (mScreenSize.mHeight - mWindowSize.mHeight) / 2 + 16;
    mWindowRect.mRight = mWindowRect.mLeft + mWindowSize.mWidth;
    mWindowRect.mBottom = mWindowRect.mTop + mWindowSize.mHeight;
}

intptr_t sApp::handleMessage(void*, u32, uintptr_t, intptr_t) { return 0; }

void sApp::onSizeOrMove(u32, uintptr_t) {}

void sApp::onSizing(uintptr_t, Rect&) {}

intptr_t sApp::onSysKeyDown(void*, u32, uintptr_t, intptr_t) { return 0; }
