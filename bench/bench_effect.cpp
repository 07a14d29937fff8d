// Times frames of one sprite element kept at 1,000, 10,000 and 50,000 live particles (timed fade, one texture
// set) and of one trail-ribbon element (8-point history trails) at 1,000 and 10,000 (free flight): one step
// of the effect unit and its draw recorded into a render context, against a plain loop over as many records
// that moves them, ages them and writes their 32-byte vertices (four per sprite; two per trail point after
// shifting the trail), measured in the same run. Each figure is the fastest of several rounds of frames, so
// that a loaded machine disturbs it less. Then a GPU sprite element of 10,000 and 50,000 particles on the
// device: one step and the point writes of one view per frame, against a copy of as many points into the
// same mapped buffer (32 bytes each; four 32-byte vertices in the Direct3D 9 build, bench_effect_dx9). In
// the Direct3D 10 build last, N variable-frame-rate effect units of a four-generator list (cycling spawns,
// schedules only: pools of no particles) moved per frame at list rates of 30, 60 and 120 against N effect
// units of the other generation playing a list of four elements on the same cycle, also without births; and
// units of four living sprite or ribbon generators (births, motion, fades and channels every step) against
// effect units of four sprite or ribbon elements of as many particles; last the draws of living sprite and
// ribbon generators on both render paths against the element draws of as many particles.
#include "BenchRender.h"
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "EffectFileBuilder.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "cTextureWriter.h"
#include "rEffectSetData.h"
#include "sEffect.h"
#include "sGpuParticle.h"
#include "sPrim.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#if ZE_DX10
#include "rEffectList.h"
#include "rEffectSetDataList.h"
#include "sEffectVFR.h"
#include "uEffectVFR.h"
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace effect_file;

namespace {

constexpr u32 kFrames = 30;
constexpr u32 kRounds = 10;
constexpr u8 kTrailPoints = 8;

f64 microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<f64, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// The mean time of a frame in the fastest of `kRounds` rounds of `kFrames` frames.
template <class Frame>
f64 fastestRound(Frame&& frame) {
    f64 best = 0.0;
    for (u32 round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 k = 0; k < kFrames; ++k)
            frame();
        const f64 micros = microsSince(start) / kFrames;
        best = round == 0 || micros < best ? micros : best;
    }
    return best;
}

void writeFile(const std::filesystem::path& root, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root / "nativePC");
    std::ofstream(root / "nativePC" / name, std::ios::binary) << bytes;
}

/// The block of `d` with `n` white particles born in its first step at the fixed key, drawn in pass 1.
std::string emittingBlock(const BlockDesc& d, u16 n) {
    std::string b = elementBlock(d);
    putValue<u16>(b, ElementParam::kParticleMax, n);
    putValue<u16>(b, ElementParam::kBurstRange, n);
    putValue<u16>(b, ElementParam::kPeriodRange, 1);
    putValue<u16>(b, ElementParam::kRepeatRange, 1);
    putValue<u32>(b, ElementParam::kColorPair, 0xFFFFFFFF);
    putValue<u32>(b, ElementParam::kColorPair + 4, 0xFFFFFFFF);
    b[ElementParam::kPassMask] = 1;
    putValue<u32>(b, ElementParam::kDrawFlag, 0x20);  // the fixed key
    return b;
}

/// A sprite element of `n` particles born in its first step, flying at speed 0 with a timed fade that keeps
/// them longer than the benchmark runs, over one texture set.
std::string spriteBlock(u16 n) {
    BlockDesc d;
    d.mType = 0;
    d.mKindA = 1;
    d.mShapeKind = 1;
    d.mTextureSetNum = 1;
    d.mTextures = {"cells", "", ""};
    d.mNames = {{192, "cells"}};
    std::string b = emittingBlock(d, n);
    putValue<u16>(b, blockLayout(d).mA + 4, 60000);  // keep
    putValue<f32>(b, 0x120, 1.0f);
    putValue<f32>(b, 0x130, 1.0f);
    return b;
}

/// A trail-ribbon element of `n` particles with 8-point history trails, flying slowly along x for ever.
std::string ribbonBlock(u16 n) {
    BlockDesc d;
    d.mType = 1;
    d.mShapeKind = 1;
    d.mNames = {{192, "cells"}};
    std::string b = emittingBlock(d, n);
    b[ElementParam::kTrailPointNum] = kTrailPoints;
    putValue<f32>(b, 0x130, 1.0f);  // head width
    return b;
}

/// A particle of the plain loops: it flies at its velocity and ages a frame a step.
struct Plain {
    void step() {
        mPos += mVelocity;
        ++mAge;
    }

    ZeVector3 mPos, mVelocity;
    u32 mAge;
};

/// `n` records along x, all flying the same way.
std::vector<Plain> plainRecords(u32 n) {
    std::vector<Plain> records(n);
    for (u32 i = 0; i < n; ++i)
        records[i] = {{f32(i), 0, 0}, {0.01f, 0.02f, 0.0f}, 0};
    return records;
}

/// A vertex of the plain loops: at `pos`, white, at texture coordinates (`u`, `v`).
void putPlainVertex(sPrim::Vertex& vertex, const ZeVector3& pos, s16 u, s16 v) {
    vertex.x = pos.x;
    vertex.y = pos.y;
    vertex.z = pos.z;
    vertex.mColour = 0xFFFFFFFF;
    vertex.mUV[0] = u;
    vertex.mUV[1] = v;
    vertex.mExtra[0] = vertex.mExtra[1] = 128;
}

/// Prints a sum of the vertices written, so that the plain loop's work is used.
void printPlainChecksum(const std::vector<sPrim::Vertex>& vertices) {
    u32 sum = 0;
    for (const sPrim::Vertex& v : vertices)
        sum += u32(v.x);
    std::printf("  (plain checksum %u)\n", sum & 0xFF);
}

// The plain loop of the sprites, microseconds a frame: each record stepped and its four corner vertices
// written.
f64 plainFrameMicros(u32 n) {
    std::vector<Plain> records = plainRecords(n);
    std::vector<sPrim::Vertex> vertices(4 * size_t(n));
    const f64 micros = fastestRound([&] {
        for (u32 i = 0; i < n; ++i) {
            Plain& p = records[i];
            p.step();
            for (u32 k = 0; k < 4; ++k) {
                putPlainVertex(vertices[4 * size_t(i) + k], p.mPos, s16(k & 1 ? 8 : 0), s16(k & 2 ? 8 : 0));
            }
        }
    });
    printPlainChecksum(vertices);
    return micros;
}

/// The plain loop of the trails: each record's position history shifted and two vertices per point.
f64 plainTrailMicros(u32 n) {
    std::vector<Plain> records = plainRecords(n);
    std::vector<ZeVector3> history(kTrailPoints * size_t(n));
    std::vector<sPrim::Vertex> vertices(2 * kTrailPoints * size_t(n));
    const f64 micros = fastestRound([&] {
        for (u32 i = 0; i < n; ++i) {
            Plain& p = records[i];
            p.step();
            ZeVector3* h = &history[kTrailPoints * size_t(i)];
            for (u32 k = kTrailPoints - 1; k > 0; --k)
                h[k] = h[k - 1];
            h[0] = p.mPos;
            for (u32 k = 0; k < 2u * kTrailPoints; ++k) {
                putPlainVertex(vertices[2 * kTrailPoints * size_t(i) + k], h[k / 2], s16(k & 1 ? 8 : 0),
                               s16(k / 2));
            }
        }
    });
    printPlainChecksum(vertices);
    return micros;
}

/// A GPU sprite element of `n` particles born in its first step, standing for ever, over a 16 x 16 texture.
std::string gpuBlock(u16 n) {
    BlockDesc d;
    d.mType = 9;
    d.mShapeKind = 1;
    d.mTextureSetNum = 1;
    d.mTextures = {"cells", "", ""};
    d.mNames = {{192, "cells"}};
    std::string b = emittingBlock(d, n);
    putValue<f32>(b, 304, 1.0f);  // size
    return b;
}

/// Frames of the GPU sprite element against copies of its points into the same mapped buffer.
void gpuSprites(sResource& resources, const std::filesystem::path& root, cTrans& trans,
                std::vector<u8>& memory) {
    sGpuParticle gpu;
    gpu.resize(65536);
    std::printf("GPU sprites: one step and the point writes of one view per frame, %u frames\n", kFrames);
    for (const u16 n : {u16(10000), u16(50000)}) {
        const std::string name = "gpu" + std::to_string(n);
        writeFile(root, name + ".esd", buildSetData(gpuBlock(n)));
        auto* data = static_cast<rEffectSetData*>(
            resources.getResource(&rEffectSetData::sClassRecord, name.c_str(), sResource::RequestLoad));
        auto unit = std::make_unique<uEffectEdit>();
        if (!data || !unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data)) {
            std::printf("N = %u: the GPU sprites did not build\n", n);
            return;
        }
        gpu.beginFrame();
        unit->move();
        gpu.endFrame();
        const auto start = std::chrono::steady_clock::now();
        for (u32 frame = 0; frame < kFrames; ++frame) {
            gpu.beginFrame();
            trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0,
                                   nullptr, nullptr, 0, 0);
            trans.resetScene(2, 0);
            trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
            unit->move();
            unit->draw(&trans);
            gpu.endFrame();
        }
        const f64 effectMicros = microsSince(start) / kFrames;
        const u32 drawn = gpu.getParticleCount();
        // The baseline: the same number of points copied into the list's slice of the locked buffer.
        std::vector<u8> points(size_t(n) * sGpuParticle::kSlotSize, 1);
        const auto* list = static_cast<const sGpuParticle::List*>(unit->getElement(0)->mpGpuEmitter);
        const auto copyStart = std::chrono::steady_clock::now();
        for (u32 frame = 0; frame < kFrames; ++frame) {
            gpu.beginFrame();
            if (list && list->mpData)
                std::memcpy(list->mpData, points.data(), points.size());
            gpu.endFrame();
        }
        const f64 copyMicros = microsSince(copyStart) / kFrames;
        std::printf("N = %5u (%u drawn): GPU sprites %9.1f us/frame, copy %8.1f us/frame, ratio %.2f\n", n,
                    drawn, effectMicros, copyMicros, effectMicros / copyMicros);
        unit.reset();
        gpu.beginFrame();  // the released list goes
        gpu.endFrame();
        resources.release(data);
    }
}

#if ZE_DX10
/// The fastest frame of `units` moved with both their passes, in microseconds.
template <class Unit>
f64 unitFrames(std::vector<std::unique_ptr<Unit>>& units) {
    return fastestRound([&] {
        for (auto& unit : units) {
            unit->move();
            unit->move3();
        }
    });
}

/// Variable-frame-rate units of four cycling generators against effect units of four cycling elements.
void vfrSchedules(sResource& resources, const std::filesystem::path& root) {
    sEffectVFR vfr;
    vfr.setTempBuffSize(8192);
    // Pools of no particles: the schedule draws its counts and runs its intervals, and no birth follows.
    VfrEntry entry;
    entry.particles(0).rate(2, 1).cycles(0, 0).interval(4, 2).pause(2, 1).seeds({-1});
    ListDesc desc;
    for (u32 i = 0; i < 4; ++i) {
        BlockDesc d;
        d.mType = 4;
        std::string b = elementBlock(d);
        putValue<u16>(b, ElementParam::kParticleMax, 64);
        putValue<u16>(b, ElementParam::kPeriodRange, 4);
        putValue<u16>(b, ElementParam::kPeriodRange + 2, 2);
        putValue<u16>(b, ElementParam::kPauseRange, 2);
        putValue<u16>(b, ElementParam::kPauseRange + 2, 1);
        desc.mSets.push_back({b, -1, -1, {}});
    }
    writeFile(root, "schedules.esl", buildSetDataList(desc));
    auto* sets = static_cast<rEffectSetDataList*>(
        resources.getResource(&rEffectSetDataList::sClassRecord, "schedules", sResource::RequestLoad));
    std::printf("variable-frame-rate schedules: N units of four generators (schedules only), both move "
                "passes per frame, fastest of %u rounds of %u frames, game at 60 fps\n",
                kRounds, kFrames);
    for (const u32 n : {100u, 1000u}) {
        std::vector<std::unique_ptr<uEffectEdit>> others;
        for (u32 i = 0; i < n; ++i) {
            auto unit = std::make_unique<uEffectEdit>();
            if (!sets || !unit->setup(nullptr, 0, nullptr, nullptr, 0, sets, -1, -1, -1)) {
                std::printf("N = %u: the effect units did not build\n", n);
                return;
            }
            unit->setState(cUnit::StateAlive);
            others.push_back(std::move(unit));
        }
        const f64 otherMicros = unitFrames(others);
        for (const f32 fps : {30.0f, 60.0f, 120.0f}) {
            const std::string name = "schedules" + std::to_string(u32(fps));
            writeFile(root, name + ".efl", buildVfrList({entry, entry, entry, entry}, fps));
            auto* list = static_cast<rEffectList*>(
                resources.getResource(&rEffectList::sClassRecord, name.c_str(), sResource::RequestLoad));
            std::vector<std::unique_ptr<uEffectVFR>> units;
            for (u32 i = 0; i < n; ++i) {
                auto unit = std::make_unique<uEffectVFR>();
                unit->setState(cUnit::StateAlive);
                unit->setEffectList(list);
                if (unit->getGeneratorNum() != 4) {
                    std::printf("N = %u: the variable-frame-rate units did not set up\n", n);
                    return;
                }
                units.push_back(std::move(unit));
            }
            const f64 micros = unitFrames(units);
            std::printf(
                "N = %4u, list at %3.0f fps: %9.1f us/frame, effect units %9.1f us/frame, ratio %.2f\n", n,
                fps, micros, otherMicros, micros / otherMicros);
            units.clear();
            resources.release(list);
        }
    }
    resources.release(sets);
}

/// A variable-frame-rate sprite (type 0) or ribbon (type 1, 8-point histories) generator of `count` particles
/// on the pattern data "vfrcells" and the texture "cells": two births a step, flying slowly, fading in and
/// out over a life of about `count` / 2 steps, so that births, motion, envelopes and channels all run.
VfrEntry vfrLiving(u8 type, u16 count) {
    VfrEntry e;
    e.mType = type;
    e.particles(count).rate(2, 0).cycles(0, 0).interval(1000, 0).scale({1, 1, 1}).randomScalar(1, 0);
    e.mTypeBlock.name(288, "vfrcells");
    for (u32 slot = 0; slot < 3; ++slot)
        e.mTypeBlock.name(96 + 64 * slot, "cells");
    e.type<f32>(24, 100.0f).type<f32>(32, 1.0f).type<f32>(36, 0.5f).type<f32>(40, 0.01f);
    e.type<u16>(48, 0x0F).type<u32>(56, 0xFFFFFFFF).type<u32>(60, 0xFF808080).type<f32>(72, 0.25f);
    e.type<u16>(64, 0x0002);
    if (type == 1)
        e.type<u8>(352, 0).type<u8>(353, kTrailPoints).type<f32>(368, 1.0f).type<f32>(376, 0.01f);
    e.mMotionMode = 1;
    e.motion<f32>(0x28, 0.05f).motion<f32>(0x2c, 0.05f).motion<f32>(0x30, 0.001f).motion<f32>(0x14, 6.0f);
    e.mEmitMode = 1;
    e.envelope<u16>(0x0, 4).envelope<u16>(0x4, u16(count / 2 - 8)).envelope<u16>(0x8, 4);
    return e;
}

/// A case of the variable-frame-rate runs: units of four generators of `mCount` particles of `mType`, and
/// effect units of four elements of `mBlock`.
struct VfrRun {
    const char* mName;
    u8 mType;
    u16 mCount;
    u32 mUnits;
    std::string (*mBlock)(u16);
};

/// The effect units' set data of the run's four elements, written as `name` and loaded.
rEffectSetDataList* loadElementSets(sResource& resources, const std::filesystem::path& root,
                                    const std::string& name, const VfrRun& run) {
    ListDesc desc;
    for (u32 i = 0; i < 4; ++i)
        desc.mSets.push_back({run.mBlock(run.mCount), -1, -1, {}});
    writeFile(root, name + ".esl", buildSetDataList(desc));
    return static_cast<rEffectSetDataList*>(
        resources.getResource(&rEffectSetDataList::sClassRecord, name.c_str(), sResource::RequestLoad));
}

/// Variable-frame-rate units stepping living sprites and ribbons against effect units of as many elements.
void vfrParticleSteps(sResource& resources, const std::filesystem::path& root) {
    sEffectVFR vfr;
    vfr.setTempBuffSize(8192);
    writeFile(root, "vfrcells.ean", patternAnim({4}));
    std::printf("variable-frame-rate particle steps: units of four generators, both move passes per frame, "
                "fastest of %u rounds of %u frames after 120 frames to fill, list and game at 60 fps\n",
                kRounds, kFrames);
    const VfrRun runs[] = {{"sprites", 0, 64, 1000, &spriteBlock}, {"ribbons", 1, 16, 100, &ribbonBlock}};
    for (const VfrRun& run : runs) {
        const std::string name = std::string("living") + run.mName;
        rEffectSetDataList* sets = loadElementSets(resources, root, name, run);
        const VfrEntry entry = vfrLiving(run.mType, run.mCount);
        writeFile(root, name + ".efl", buildVfrList({entry, entry, entry, entry}, 60.0f));
        auto* list = static_cast<rEffectList*>(
            resources.getResource(&rEffectList::sClassRecord, name.c_str(), sResource::RequestLoad));
        std::vector<std::unique_ptr<uEffectEdit>> others;
        std::vector<std::unique_ptr<uEffectVFR>> units;
        for (u32 i = 0; i < run.mUnits; ++i) {
            auto other = std::make_unique<uEffectEdit>();
            auto unit = std::make_unique<uEffectVFR>();
            unit->setState(cUnit::StateAlive);
            unit->setEffectList(list);
            if (!sets || !other->setup(nullptr, 0, nullptr, nullptr, 0, sets, -1, -1, -1) ||
                unit->getGeneratorNum() != 4) {
                std::printf("%s: the units did not set up\n", run.mName);
                return;
            }
            other->setState(cUnit::StateAlive);
            others.push_back(std::move(other));
            units.push_back(std::move(unit));
        }
        for (u32 f = 0; f < 120; ++f) {
            for (auto& unit : units) {
                unit->move();
                unit->move3();
            }
            for (auto& other : others)
                other->move();
        }
        u32 live = 0, otherLive = 0;
        for (u32 i = 0; i < 4; ++i) {
            live += units[0]->getGenerator(i)->mParticleNum;
            otherLive += others[0]->getElement(i)->mParticleNum;
        }
        const f64 micros = unitFrames(units);
        const f64 otherMicros = unitFrames(others);
        std::printf("%u units of %s (%u live each, effect units %u): %9.1f us/frame, effect units %9.1f "
                    "us/frame, ratio %.2f\n",
                    run.mUnits, run.mName, live, otherLive, micros, otherMicros, micros / otherMicros);
        units.clear();
        others.clear();
        resources.release(list);
        resources.release(sets);
    }
}

/// One draw of every unit per frame into a fresh context; the records the last frame queued in `drawn`.
template <class Units>
f64 drawFrames(Units& units, cTrans& trans, std::vector<u8>& memory, u32& drawn) {
    return fastestRound([&] {
        trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0,
                               nullptr, nullptr, 0, 0);
        trans.resetScene(2, 0);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
        sPrim::spInstance->resetFrame();
        for (auto& unit : units)
            unit->draw(&trans);
        drawn = sPrim::spInstance->getBatch(0).getCount();
    });
}

/// Draws of 1,000 variable-frame-rate sprite generators of 64 particles and 100 ribbon generators of 16
/// particles (8-point trails) on the step path (list at 60 steps a second) and the interpolated path (30,
/// halfway between steps), against the element draws of effect units of as many particles.
void vfrDraws(sResource& resources, const std::filesystem::path& root, cTrans& trans,
              std::vector<u8>& memory) {
    sEffectVFR vfr;
    vfr.setTempBuffSize(8192);
    writeFile(root, "vfrcells.ean", patternAnim({4}));
    std::printf("variable-frame-rate draws: units of four generators, one draw each per frame, fastest of %u "
                "rounds of %u frames after 120 frames to fill, game at 60 fps\n",
                kRounds, kFrames);
    const VfrRun runs[] = {{"sprites", 0, 64, 250, &spriteBlock}, {"ribbons", 1, 16, 25, &ribbonBlock}};
    for (const VfrRun& run : runs) {
        const std::string name = std::string("drawn") + run.mName;
        rEffectSetDataList* sets = loadElementSets(resources, root, name, run);
        std::vector<std::unique_ptr<uEffectEdit>> others;
        for (u32 i = 0; i < run.mUnits; ++i) {
            auto other = std::make_unique<uEffectEdit>();
            if (!sets || !other->setup(nullptr, 0, nullptr, nullptr, 0, sets, -1, -1, -1)) {
                std::printf("%s: the effect units did not set up\n", run.mName);
                return;
            }
            other->setState(cUnit::StateAlive);
            others.push_back(std::move(other));
        }
        for (u32 f = 0; f < 120; ++f)
            for (auto& other : others)
                other->move();
        u32 otherDrawn = 0;
        const f64 otherMicros = drawFrames(others, trans, memory, otherDrawn);
        VfrEntry entry = vfrLiving(run.mType, run.mCount);
        entry.type<u8>(0, 0xFF);  // every draw pass
        for (const f32 fps : {60.0f, 30.0f}) {
            const std::string listName = name + std::to_string(u32(fps));
            writeFile(root, listName + ".efl", buildVfrList({entry, entry, entry, entry}, fps));
            auto* list = static_cast<rEffectList*>(
                resources.getResource(&rEffectList::sClassRecord, listName.c_str(), sResource::RequestLoad));
            std::vector<std::unique_ptr<uEffectVFR>> units;
            for (u32 i = 0; i < run.mUnits; ++i) {
                auto unit = std::make_unique<uEffectVFR>();
                unit->setState(cUnit::StateAlive);
                unit->setEffectList(list);
                if (unit->getGeneratorNum() != 4) {
                    std::printf("%s: the variable-frame-rate units did not set up\n", run.mName);
                    return;
                }
                units.push_back(std::move(unit));
            }
            // The interpolated path: frames until the units stand between two steps.
            for (u32 f = 0;
                 f < 120 || (fps != 60.0f && f < 122 && units[0]->getTimeInterpolationRate() == 0.0f); ++f)
                for (auto& unit : units) {
                    unit->move();
                    unit->move3();
                }
            u32 drawn = 0;
            const f64 micros = drawFrames(units, trans, memory, drawn);
            std::printf("%u %s generators, %s path (fraction %.2f, %u drawn; effect units %u drawn): %9.1f "
                        "us/frame, effect units %9.1f us/frame, ratio %.2f\n",
                        4 * run.mUnits, run.mName, fps == 60.0f ? "step" : "interpolated",
                        units[0]->getTimeInterpolationRate(), drawn, otherDrawn, micros, otherMicros,
                        micros / otherMicros);
            units.clear();
            resources.release(list);
        }
        others.clear();
        resources.release(sets);
    }
}
#endif

}  // namespace

int main() {
    BenchScratch scratch;
    const std::filesystem::path root = std::filesystem::path(scratch.folder().path());
    openBenchWindow();
    sRender render;
    render.resetDevice();
    auto shader = std::make_unique<sShader>();
    auto resources = std::make_unique<sResource>();
    resources->setRootDirectory(root.string().c_str());
    auto prim = std::make_unique<sPrim>(65536);
    auto effect = std::make_unique<sEffect>();
    cEffectDraw draw;
    AnimationDesc cells;
    std::array<u8, 16> cell{};
    const u16 size[2] = {8, 8};
    std::memcpy(cell.data() + 4, size, 4);
    cells.mPatterns = {cell};
    cells.mSeqTable = {0};
    cells.mFrames = {31u << 16};
    std::array<u8, 16> list{};
    const u16 words[4] = {2, 4, 8, 0};  // two per row, four cells of 8 texels
    std::memcpy(list.data() + 8, words, 8);
    cells.mPatLists = {list};
    writeFile(root, "cells.efa", buildAnimation(cells));
    cTextureWriter texture(2, 21, 16, 16, 0, 1);
    std::vector<u32> texels(256, 0xFFFFFFFF);
    texture.setLevel(0, 0, texels.data(), u32(texels.size() * 4));
    const std::vector<u8> textureBytes = texture.bytes();
    writeFile(root, "cells.tex", std::string(textureBytes.begin(), textureBytes.end()));

    std::vector<u8> memory(32u << 20);
    cTrans trans;
    struct Run {
        const char* mName;
        std::string (*mBlock)(u16);
        f64 (*mPlain)(u32);
        std::vector<u16> mCounts;
    };
    const Run runs[] = {{"sprites", &spriteBlock, &plainFrameMicros, {1000, 10000, 50000}},
                        {"trail ribbons", &ribbonBlock, &plainTrailMicros, {1000, 10000}}};
    for (const Run& run : runs) {
        std::printf("effect %s: one step and one draw per frame, fastest of %u rounds of %u frames\n",
                    run.mName, kRounds, kFrames);
        for (const u16 n : run.mCounts) {
            const std::string name = std::string(run.mName).substr(0, 6) + std::to_string(n);
            writeFile(root, name + ".esd", buildSetData(run.mBlock(n)));
            auto* data = static_cast<rEffectSetData*>(
                resources->getResource(&rEffectSetData::sClassRecord, name.c_str(), sResource::RequestLoad));
            auto unit = std::make_unique<uEffectEdit>();
            if (!data || !unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data)) {
                std::printf("N = %u: the effect did not build\n", n);
                return 1;
            }
            unit->move();
            u32 drawn = 0;
            const f64 effectMicros = fastestRound([&] {
                trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0,
                                       0, nullptr, nullptr, 0, 0);
                trans.resetScene(2, 0);
                trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
                prim->resetFrame();
                unit->move();
                unit->draw(&trans);
                drawn = prim->getBatch(0).getCount();
            });
            const u32 live = unit->getElement(0)->mParticleNum;
            const f64 plainMicros = run.mPlain(n);
            std::printf(
                "N = %5u (%u live, %u drawn): effect %9.1f us/frame, plain %8.1f us/frame, ratio %.2f\n", n,
                live, drawn, effectMicros, plainMicros, effectMicros / plainMicros);
            unit.reset();
            resources->release(data);
        }
    }
    gpuSprites(*resources, root, trans, memory);
#if ZE_DX10
    vfrSchedules(*resources, root);
    vfrParticleSteps(*resources, root);
    vfrDraws(*resources, root, trans, memory);
#endif
    return 0;
}
