#pragma once
// The enemy soldiers as the screen shows them, and the mouse aiming the soldier's machine gun at the one
// ahead until it goes down.
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

/// A box on the screen in 1280 x 720 units, its edges included.
struct ScreenBox {
    int mLeft = 0, mTop = 0, mRight = -1, mBottom = -1;
    int width() const { return mRight - mLeft + 1; }
    int height() const { return mBottom - mTop + 1; }
    int centreX() const { return (mLeft + mRight) / 2; }
    bool isFound() const { return mRight >= mLeft; }
    /// Whether it comes within `margin` of `other`.
    bool touches(const ScreenBox& other, int margin) const {
        return mRight + margin >= other.mLeft && mLeft - margin <= other.mRight &&
               mBottom + margin >= other.mTop && mTop - margin <= other.mBottom;
    }
};

/// The reticle at the screen's middle, the sight's square centred on it (white over what lies behind, red
/// at times while an enemy is in the line), the local player's own figure below it, the cockpit's gauges
/// and panels along the bottom and its map at the top right: where the screen hides or tints what lies
/// behind.
constexpr int kReticleX = 640, kReticleY = 360;
constexpr ScreenBox kSight = {626, 346, 654, 374}, kPlayerFigure = {560, 384, 730, 720},
                    kCockpitBottom = {0, 620, 1279, 719}, kCockpitMap = {1100, 130, 1250, 270};

inline bool isSoldierArmour(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::max({r, g, b}) <= 0x60 && b >= r + 2 && b <= r + 18 && g + 2 >= r && g <= b;
}

inline bool isSoldierHead(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 0x50 && r >= 2 * g && r >= 2 * b;
}

/// The colour behind the sight's square, which shows it at half strength over white or, while an enemy is in
/// the line, over red, or while another player is, over blue: a channel below the half is no white's, green
/// and blue below it no red's, red and green below it no blue's.
inline uint32_t behindSight(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    const int tint = std::min({r, g, b}) >= 0x7F ? 0xFFFFFF
                     : r >= 0x7F                 ? 0xFF0000
                     : b >= 0x7F && g < 0x7F     ? 0x0000FF
                                                 : -1;
    if (tint < 0)
        return p;
    uint32_t behind = 0;
    for (uint32_t shift : {0u, 8u, 16u})
        behind |= uint32_t(std::max(0, 2 * int(p >> shift & 0xFF) - int(uint32_t(tint) >> shift & 0xFF)))
                  << shift;
    return behind;
}

/// The mouse moved once toward a miss of `dx` and `dy` screen pixels, sideways by at most `yawLongest`: a
/// short move turns the view by too little to tell, a long one (the pointer's speed-up doubles it) too far,
/// so it moves by one of two lengths, the shorter near the aim. The cursor moves with it from the middle of
/// the client area, where it is put once at the start: a cursor put anywhere later would turn the view as
/// far. The move down, in the mouse's units (up below 0).
inline int turnViewToward(HWND window, int dx, int dy, int yawLongest = 10) {
    const auto step = [](int d, int longest) {
        return d == 0 ? 0 : (d < 0 ? -1 : 1) * std::min(longest, std::abs(d) > 20 ? 10 : 7);
    };
    moveMouse(window, step(dx, yawLongest), step(dy, 10));
    return step(dy, 10);
}

/// The enemy soldiers' figures in a picture of the client area (`width` x `height`, from `grabClient`), in
/// 1280 x 720 units, seen where the cockpit and the local player's figure hide none and through the sight's
/// square: each the box of a joined patch of the colours of its lit armour, dark grey a little blue (the
/// data's 0x4C5058, 0x34373D and 0x1E1E22), and of its red head (0xA02828), with some of both, more armour
/// than head (an effect's red is no head), and not as wide and as tall as the flier's wings and body, which
/// no soldier standing or lying in the machine gun's reach is.
inline std::vector<ScreenBox> soldierFigures(const std::vector<uint32_t>& picture, int width, int height) {
    std::vector<uint8_t> kind(picture.size(), 0);  // 1 armour, 2 head, 5 and 6 those queued, 3 taken
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const ScreenBox at = {x * 1280 / width, y * 720 / height, x * 1280 / width, y * 720 / height};
            if (at.touches(kPlayerFigure, 0) || at.touches(kCockpitBottom, 0) || at.touches(kCockpitMap, 0))
                continue;
            uint32_t p = picture[size_t(y) * size_t(width) + size_t(x)];
            if (at.touches(kSight, 0))
                p = behindSight(p);
            kind[size_t(y) * size_t(width) + size_t(x)] = isSoldierArmour(p) ? 1 : isSoldierHead(p) ? 2 : 0;
        }
    }
    std::vector<ScreenBox> figures;
    std::vector<size_t> open;
    for (size_t start = 0; start < kind.size(); ++start) {
        if (kind[start] != 1 && kind[start] != 2)
            continue;
        ScreenBox figure = {width, height, -1, -1};
        int armour = 0, head = 0;
        open.assign(1, start);
        kind[start] += 4;
        while (!open.empty()) {
            const size_t at = open.back();
            open.pop_back();
            (kind[at] == 5 ? armour : head) += 1;
            kind[at] = 3;
            const int x = int(at % size_t(width)), y = int(at / size_t(width));
            figure = {std::min(figure.mLeft, x), std::min(figure.mTop, y), std::max(figure.mRight, x),
                      std::max(figure.mBottom, y)};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    uint8_t& next = kind[size_t(ny) * size_t(width) + size_t(nx)];
                    if (next == 1 || next == 2) {
                        next += 4;
                        open.push_back(size_t(ny) * size_t(width) + size_t(nx));
                    }
                }
            }
        }
        figure = {figure.mLeft * 1280 / width, figure.mTop * 720 / height, figure.mRight * 1280 / width,
                  figure.mBottom * 720 / height};
        // The counts in the layout's pixels, which a smaller picture's each cover several of.
        armour = armour * 1280 / width * 720 / height;
        head = head * 1280 / width * 720 / height;
        constexpr int kFlierSize = 150;
        if (head >= 2 && armour >= 3 * head && armour >= 6 &&
            (figure.width() < kFlierSize || figure.height() < kFlierSize))
            figures.push_back(figure);
    }
    return figures;
}

/// The figure nearest to `previous`'s foot within a reach of its height and more, or the tallest when
/// `previous` is none; none when there is no such figure.
inline ScreenBox chosenFigure(const std::vector<ScreenBox>& figures, const ScreenBox& previous) {
    ScreenBox best;
    long bestScore = 0;
    const long reach = previous.height() + previous.width() + 40;
    for (const ScreenBox& f : figures) {
        const long dx = f.centreX() - previous.centreX(), dy = f.mBottom - previous.mBottom;
        if (previous.isFound() && dx * dx + dy * dy > reach * reach)
            continue;
        const long score = previous.isFound() ? -(dx * dx + dy * dy) : f.height();
        if (!best.isFound() || score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

/// What the mouse aiming at the enemy soldier ahead and the machine gun firing at it saw: whether it went
/// down under fire, its standing height, where it last showed under fire, the picture of it lying (or of the
/// last look at it under fire) and what the looks saw.
struct SoldierShot {
    bool mIsDown = false;
    int mStanding = 0;
    int mPitched = 0;  // the mouse's moves down less its moves up, in its units
    ScreenBox mShot;
    std::vector<uint32_t> mPicture;
    int mWidth = 0, mHeight = 0;
    std::string mTrace;
};

/// With the soldier's cockpit showing, the mouse aims at the enemy soldier straight ahead, found on the
/// screen by its colours, and the left button fires the machine gun at it until it goes down; it stops, no
/// soldier down, once `isOver` holds (the stage gone from the screen). With `isApproached`, the search takes
/// only a figure that shows near the machine gun's reach, and W runs the local player's soldier toward one
/// that shows too short for it, while it aims.
inline SoldierShot shootTheSoldierAhead(
    HWND window, const std::function<bool()>& isOver = [] { return false; }, bool isApproached = false) {
    SoldierShot result;
    int& width = result.mWidth;
    int& height = result.mHeight;
    std::vector<uint32_t> picture;
    std::string& trace = result.mTrace;  // what the looks saw
    ScreenBox target, last;              // the figure of the last look, and the last one found
    ScreenBox shot;                      // where the figure last showed under fire
    // Looks since the figure last showed, and the tallest it showed. Lost, it may show anywhere, as the hits
    // that the local player takes turn its view: the tallest figure nearly as tall as it was counts then, the
    // other soldiers standing farther off and showing shorter. One lost where the machine gun fired at it, as
    // a soldier hit to death fades out, is looked for only there for the first few looks.
    constexpr int kLostLooks = 8;
    int lost = 0, tallest = 0;
    bool isLostWhereShot = false;
    // Looks that saw the same box as the one before are counted, not each written.
    ScreenBox traced = {0, 0, 0, 0};
    int repeats = 0;
    const auto endRepeats = [&] {
        if (repeats > 0)
            trace += "  the same for " + std::to_string(repeats) + " looks\n";
        repeats = 0;
    };
    const auto look = [&] {
        picture = grabClient(window, width, height);
        const bool isAnywhere = lost > 0 && (!isLostWhereShot || lost > kLostLooks);
        target = chosenFigure(soldierFigures(picture, width, height), isAnywhere ? ScreenBox{} : last);
        if (isAnywhere && target.height() * 4 < tallest * 3)
            target = {};
        if (target.isFound())
            last = target;
        if (target.mLeft == traced.mLeft && target.mTop == traced.mTop && target.mRight == traced.mRight &&
            target.mBottom == traced.mBottom) {
            ++repeats;
            return;
        }
        endRepeats();
        traced = target;
        char line[64];
        std::snprintf(line, sizeof(line), "%lu: %d,%d %dx%d\n", GetTickCount(), target.mLeft, target.mTop,
                      target.width(), target.height());
        trace += line;
    };
    // A move turns the view for the length of a frame, so with slow frames it turns farther: once a sideways
    // turn overshot, sideways ones are all of the shorter length. A figure far to the side takes a move for
    // each of its 80 pixels off, three at most, in the one look: one move a look trailed behind a soldier
    // running across the view.
    int yawLength = 10;
    const auto turn = [&](int dx, int dy) {
        const int moves = std::clamp(std::abs(dx) / 80, 1, 3);
        for (int move = 0; move < moves; ++move)
            result.mPitched += turnViewToward(window, dx, move == 0 ? dy : 0, yawLength);
    };
    // The view turned so that `figure` covers the point (x, y) by a margin; whether it does. The view shows a
    // sideways turn a look late: the look after one turns it only up or down, and the one after that sees
    // whether it overshot, the figure gone past the point.
    int yawMiss = 0;  // the sideways miss that the last sideways turn was for, until judged
    bool isYawSettling = false;
    const auto aimAt = [&](const ScreenBox& figure, int x, int y) {
        const int ex = figure.mLeft > x - 2    ? figure.mLeft - x + 2
                       : figure.mRight < x + 2 ? figure.mRight - x - 2
                                               : 0;
        const int ey = figure.mTop > y - 4      ? figure.mTop - y + 4
                       : figure.mBottom < y + 4 ? figure.mBottom - y - 4
                                                : 0;
        int yaw = ex;
        if (isYawSettling) {
            isYawSettling = false;
            yaw = 0;
        } else if (yawMiss != 0) {
            if (ex != 0 && (ex < 0) != (yawMiss < 0))
                yawLength = 7;
            yawMiss = 0;
        }
        if (yaw != 0) {
            yawMiss = yaw;
            isYawSettling = true;
        }
        if (yaw != 0 || ey != 0)
            turn(yaw, ey);
        return ex == 0 && ey == 0;
    };
    // The soldier ahead stands behind the local player's head: the mouse pitches the view down until its
    // figure shows above it. When none shows so, the search widens: the view pitched back up half way turns
    // left, then right past where it began, until a figure comes near the reticle.
    placeCursor(window, 640, 360);
    constexpr int kPitchLooks = 30, kPitchBackLooks = 15, kSweepLooks = 30;
    // Approached, the soldiers far beyond the reach, which held the aim for long, are left to the run.
    const int least = isApproached ? 30 : 16;
    for (int step = 0;
         step < kPitchLooks + kPitchBackLooks + 3 * kSweepLooks && testTimeLeft() > 0 && !isOver(); ++step) {
        const int sweep = step - kPitchLooks - kPitchBackLooks;
        if (sweep < 0)
            turn(0, step < kPitchLooks ? 10 : -10);
        else
            turn(sweep < kSweepLooks ? -30 : 30, 0);
        look();
        if (target.isFound() && std::abs(target.centreX() - kReticleX) < 200 && target.height() >= least)
            break;
        target = last = {};
    }
    if (!target.isFound())
        return result;
    tallest = target.height();
    // A figure lost is looked for where it last showed. Lost below the reticle, behind the local player's
    // head, it shows again as the view pitches down, which raises it on the screen; lost elsewhere, the view
    // turns toward where it was. Lost for longer, the view turns on to that side, round if need be, until it
    // shows again. Lost for long on a slow machine and a fast one alike, it is given up.
    constexpr int kGivenUpLooks = 60;
    constexpr DWORD kGivenUpMs = 40000;
    bool isLostBelow = false;  // lost below the reticle, where the local player's head hides
    int lostSide = 1;          // the side it was lost to, left -1 or right 1
    int pitched = 0;           // the looks that pitched the view down since it showed
    DWORD seen = GetTickCount();
    const auto follow = [&] {
        look();
        if (target.isFound()) {
            lost = pitched = 0;
            isLostWhereShot = false;
            tallest = std::max(tallest, target.height());
            seen = GetTickCount();
            return true;
        }
        if (++lost == 1) {
            yawMiss = 0;
            isYawSettling = false;
            isLostBelow = last.mBottom >= kReticleY;
            isLostWhereShot = shot.isFound() && last.touches(shot, 4);
            lostSide = last.centreX() < kReticleX ? -1 : 1;
        }
        return false;
    };
    const auto search = [&] {
        if (lost > kLostLooks) {
            moveMouse(window, 10 * lostSide, 0);
        } else if (isLostBelow) {
            turn(0, 10);
            ++pitched;
        } else {
            aimAt(last, kReticleX - 2, kReticleY);
        }
    };
    const auto isGivenUp = [&] { return lost > kGivenUpLooks && GetTickCount() - seen > kGivenUpMs; };
    // With the figure over the reticle the left button is held down, the machine gun firing, while the mouse
    // keeps aiming. The figure is standing while it is taller than wide; one that shows lower than half that
    // may be partly hidden, so the view turns until it shows clear of the local player's figure, above the
    // reticle. Hit to death the soldier falls on its back and shows lying, lower than half its standing
    // height and wider than tall in two looks in a row (one look may catch a standing figure partly hidden),
    // then fades out; fading, it may be gone from the screen between two looks, so one under fire that is
    // lost where the machine gun fired at it, or lost from a look that saw it lying, and does not show again
    // is down too.
    int standing = 0, lyingLooks = 0;
    bool isLostLying = false;
    ScreenBox lying;
    std::vector<uint32_t> shotPicture;
    bool isHeld = false;
    const auto hold = [&](bool isDown) {
        if (isDown != isHeld)
            setLeftButton(window, isDown);
        isHeld = isDown;
    };
    // Approached, a figure shorter than this stands beyond the machine gun's reach.
    constexpr int kReachedHeight = 48;
    bool isRunning = false;
    const auto run = [&](bool isOn) {
        if (isOn != isRunning)
            setKey(window, 'W', isOn);
        isRunning = isOn;
    };
    bool isStopped = false;
    const bool isDown = waitForFrames(
        window,
        [&] {
            isStopped = isOver();
            if (isStopped)
                return true;
            if (!follow()) {
                if (lost == 1)
                    isLostLying = lyingLooks > 0;
                lyingLooks = 0;
                hold(false);
                run(false);
                if (isGivenUp())
                    return true;
                if ((isLostWhereShot || isLostLying) && lost > kLostLooks) {
                    // The view pitched back to where the soldier went down, for the looks at it that follow.
                    for (; pitched > 0; --pitched)
                        turn(0, -10);
                    return true;
                }
                search();
                return false;
            }
            if (target.height() >= target.width())
                standing = std::max(standing, target.height());
            const bool isLying = !target.touches(kPlayerFigure, 2) && standing >= 16 &&
                                 target.height() * 2 <= standing && target.width() >= target.height();
            lyingLooks = isLying ? lyingLooks + 1 : 0;
            if (lyingLooks == 2) {
                lying = target;
                return true;
            }
            if (target.height() * 2 <= standing) {
                hold(false);
                run(false);
                aimAt(target, kReticleX, kReticleY - 40);
                return false;
            }
            run(isApproached && target.height() < kReachedHeight);
            hold(aimAt(target, kReticleX - 2, kReticleY) || isHeld);
            if (isHeld) {
                shot = target;
                shotPicture = picture;
            }
            return false;
        },
        3000, 240000);
    hold(false);
    run(false);
    endRepeats();
    if (isGivenUp()) {
        char line[96];
        std::snprintf(line, sizeof(line), "no figure for %d looks and %lu ms: given up\n", lost,
                      GetTickCount() - seen);
        trace += line;
    }
    result.mIsDown = isDown && !isStopped && !isGivenUp() && shot.isFound();
    result.mStanding = standing;
    result.mShot = shot;
    result.mPicture = lying.isFound() || !result.mIsDown ? picture : shotPicture;
    return result;
}

/// W held runs the local player's soldier ahead until an enemy soldier shows at least `tall` high near the
/// reticle, for up to 20 s; whether one did.
inline bool runUntilASoldierShows(HWND window, int tall) {
    setKey(window, 'W', true);
    const bool isShown = waitForFrames(
        window,
        [&] {
            int width = 0, height = 0;
            const std::vector<uint32_t> picture = grabClient(window, width, height);
            const ScreenBox ahead = chosenFigure(soldierFigures(picture, width, height), {});
            return ahead.height() >= tall && std::abs(ahead.centreX() - kReticleX) < 200;
        },
        30, 20000);
    setKey(window, 'W', false);
    return isShown;
}

/// The enemy soldiers ahead shot one after another, each until it goes down, until `isDone` holds, as a kill
/// of the one wanted brings it: a soldier that went down without it was another, one only lost from sight or
/// one that another enemy killed, and the next one ahead is shot, for five at most, while more than three
/// minutes of the test's time are left for what follows. After a search that found none to bring down, the
/// view is pitched back and, with `isApproached` (see `shootTheSoldierAhead`), W runs ahead until one shows
/// 40 high. Whether `isDone` came; `trace` gets what the looks saw.
inline bool shootSoldiersUntil(HWND window, const std::function<bool()>& isDone, std::string& trace,
                               bool isApproached = false) {
    bool isEnded = false;
    for (int shot = 0; shot < 5 && !isEnded && testTimeLeft() > 180000; ++shot) {
        const SoldierShot down = shootTheSoldierAhead(window, isDone, isApproached);
        trace += down.mTrace + (down.mIsDown ? "down\n" : "none down\n");
        isEnded = waitForFrames(window, isDone, 600, 30000);
        if (isEnded || down.mIsDown)
            continue;
        for (int pitched = down.mPitched; pitched != 0; pitched -= std::clamp(pitched, -10, 10))
            moveMouse(window, 0, -std::clamp(pitched, -10, 10));
        if (isApproached && !runUntilASoldierShows(window, 40))
            trace += "none tall enough ahead\n";
    }
    return isEnded;
}
