#pragma once
// The quay's empty light mech boarded from a save continued on the quay: the screen checks of its boarding
// prompt and of the cockpit's reticles, and the walk up to it and into it.
#include "CampaignWalk.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

/// Whether the action prompt shows: its white panel below the screen's centre, or 96 higher over the
/// message window.
inline bool showsActionPrompt(HWND window) {
    for (const int y : {604, 508}) {
        const std::vector<uint32_t> panel = sampleClient(window, 604, y, 72, 16, 4);
        if (!panel.empty() &&
            std::all_of(panel.begin(), panel.end(), [](uint32_t p) { return isNear(p, 0xFFFFFF, 8); }))
            return true;
    }
    return false;
}

/// Whether the cockpit shows the mech's reticle: the white centres of its left and right hands' marks either
/// side of the screen's centre, where the soldier's one mark sits between them.
inline bool showsMechReticle(HWND window) {
    return isNear(clientPixel(window, 612, 360), 0xFFFFFF, 8) &&
           isNear(clientPixel(window, 668, 360), 0xFFFFFF, 8);
}

/// Whether the cockpit shows the soldier's reticle: its white centre at the screen's centre.
inline bool showsSoldierReticle(HWND window) { return isNear(clientPixel(window, 640, 360), 0xFFFFFF, 8); }

/// From the quay under the soldier: W runs him up the street until the empty mech beside it is in reach and
/// its boarding prompt shows, and the action key boards it, until the cockpit shows the mech's reticle.
inline void boardTheQuaysMech(HWND window) {
    setKey(window, 'W', true);
    const bool prompt = waitForFrames(
        window, [&] { return showsActionPrompt(window); }, 600, 0);
    setKey(window, 'W', false);
    ASSERT_TRUE(prompt) << "the boarding prompt";
    ASSERT_TRUE(pressUntil(
        window, 'E', [&] { return !showsActionPrompt(window); }, 3, 60, 0))
        << "the boarding begun";
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsMechReticle(window); }, 600, 60000))
        << "the mech's reticle";
}
