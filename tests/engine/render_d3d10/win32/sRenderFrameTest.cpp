/*
 * Runs whole frames through the renderer and checks the pictures, the sorted command lists,
 * temporary textures, the stored frame and the shader log used to make shaders ahead of time. A
 * frame goes through beginFrame(), waitRender(), move() and endFrame(): units record commands in
 * one frame, and the next frame submits them, on the rendering thread or on the main one. Two
 * sorted lists, chosen by the frame parity, keep recording and submission apart. A picture is
 * therefore seen one frame after it was recorded.
 */
#include "RenderFrameTest.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cUnit.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"

#include <fstream>
#include <memory>

using namespace frametest;

namespace {
// Written by a callback at the moment the commands are submitted, and 0 while nothing has been
// submitted since it was last cleared. With the rendering thread on, it is read after
// waitRender(), when that thread has finished with the frame.
DWORD gSubmittingThread = 0;

}  // namespace

TEST_F(Frame, theThreadSubmitsTheLastFrameWhileTheNextIsRecorded) {
    mpRender->setRenderingThread(true);
    const s32 w = mpRender->getBackBufferSize().w, h = mpRender->getBackBufferSize().h;
    add({0, 0, w, h}, 0xFF000000, true);
    QuadUnit* quad = add({10, 20, 50, 40}, 0xFFFF8000);
    const u32 parity = mpRender->getFrameParity();
    frame();
    EXPECT_EQ(mpRender->getFrameParity(), parity ^ 1);
    EXPECT_EQ(quad->mDraws, 1u);
    // shown() runs a frame of its own so that the recorded one gets submitted, which is why the
    // parity is back at its first value afterwards.
    std::vector<u32> picture = shown();
    EXPECT_EQ(mpRender->getFrameParity(), parity) << "the parity flips every frame";
    for (u32 i = 0; i < picture.size(); ++i) {
        const s32 x = s32(i % u32(w)), y = s32(i / u32(w));
        // Rectangles leave out their right and bottom edges, so the quad covers columns 10 to 49
        // and rows 20 to 39. Alpha is forced to 0xFF before the comparison and so plays no part in
        // it.
        const bool in = x >= 10 && x < 50 && y >= 20 && y < 40;
        ASSERT_EQ(picture[i] | 0xFF000000, in ? texel(0xFFFF8000) : 0xFF000000u) << x << "," << y;
    }

    // The quad moves; the frame after shows where it was recorded.
    quad->mRect = {60, 10, 70, 30};
    frame();
    picture = shown();
    // Pixel (65, 15) lies inside the new rectangle. Pixel (20, 25) was inside the old one and has
    // to be black again.
    EXPECT_EQ(picture[15 * w + 65] | 0xFF000000, texel(0xFFFF8000));
    EXPECT_EQ(picture[25 * w + 20] | 0xFF000000, 0xFF000000u);
}

TEST_F(Frame, withoutTheThreadTheFrameEndSubmitsOnTheMainThread) {
    struct Witness : cUnit {
        void draw(cTrans* trans) override {
            // The callback runs when the list is submitted and not when it is recorded, so the id
            // it stores names the submitting thread.
            trans->addCallback([](uintptr_t, uintptr_t) { gSubmittingThread = GetCurrentThreadId(); }, 0, 0,
                               false);
        }
    };
    place(new Witness());
    for (bool thread : {false, true}) {
        SCOPED_TRACE(thread);
        mpRender->setRenderingThread(thread);
        // A complete frame first leaves a recorded list behind; the frame opened by hand below is
        // the one that submits it.
        frame();
        gSubmittingThread = 0;
        mpRender->beginFrame();
        // With the thread on, submission may begin as soon as the frame does, so the variable can
        // be tested before the wait in the unthreaded case alone.
        if (!thread) {
            EXPECT_EQ(gSubmittingThread, 0u) << "nothing is submitted before the wait";
        }
        mpRender->waitRender();
        if (thread) {
            EXPECT_NE(gSubmittingThread, 0u);
            EXPECT_NE(gSubmittingThread, GetCurrentThreadId());
        } else {
            EXPECT_EQ(gSubmittingThread, GetCurrentThreadId());
        }
        EXPECT_GT(mpRender->getRenderTime(), 0);
        EXPECT_GT(mpRender->getRenderFps(), 0.0f);
        mpRender->move();
        mpRender->endFrame();
    }
}

TEST_F(Frame, switchingTheThreadFrameByFrameNeverStallsAndDrawsTheSame) {
    const s32 w = mpRender->getBackBufferSize().w, h = mpRender->getBackBufferSize().h;
    add({0, 0, w, h}, 0xFF102030, true);
    add({5, 5, 100, 60}, 0xFF8040C0);
    std::vector<u32> pictures[2];
    for (u32 i = 0; i < 200; ++i) {
        // The thread is on for frames 0 to 2, off for 3 to 5, on again for 6 to 8 and so on, which
        // covers both directions of the switch many times. A lost hand-over between the threads
        // would hang the loop.
        mpRender->setRenderingThread((i / 3) % 2 == 0);
        frame();
    }
    for (bool thread : {false, true}) {
        mpRender->setRenderingThread(thread);
        frame();
        pictures[thread] = shown();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    // This pixel lies inside the second quad, so the equality above cannot hold merely because
    // both pictures are empty.
    EXPECT_EQ(pictures[1][10 * w + 10] | 0xFF000000, texel(0xFF8040C0));
}

TEST_F(Frame, aPendingResetBuildsNothingAndEmptiesBothLists) {
    add({0, 0, 8, 8}, 0xFF00FF00);
    frame();
    // The list has to hold something first, or finding it empty after the reset would prove
    // nothing.
    EXPECT_GT(mpRender->getSortCount(mpRender->getFrameParity()), 0u);
    // The change stays pending until endFrame(). Until then move() must leave the list as it is,
    // since its commands would refer to targets that are about to be replaced.
    mpRender->changeDisplayMode(false, 400, 300, true);
    mpRender->beginFrame();
    const u32 before = mpRender->getSortCount(mpRender->getFrameParity());
    mpRender->move();
    EXPECT_EQ(mpRender->getSortCount(mpRender->getFrameParity()), before) << "nothing is built";
    mpRender->endFrame();  // the reset
    EXPECT_EQ(mpRender->getChangeFlags(), 0u);
    EXPECT_EQ(mpRender->getSortCount(0), 0u);
    EXPECT_EQ(mpRender->getSortCount(1), 0u);
    EXPECT_EQ(mpRender->getFrameCounter(), 0u);
}

TEST_F(Frame, equalKeysOfLowerContextsComeFirstInTheMergedList) {
    std::vector<u8> memory[2];
    // Each context records into its own block of 0x4000 bytes and gets no vertex or index buffer,
    // as reserved records need neither. The blocks are declared first and so outlive the contexts
    // that point into them.
    cTrans contexts[2];
    for (u32 i = 0; i < 2; ++i) {
        memory[i].assign(0x4000, 0);
        contexts[i].setCommandMemory(memory[i].data(), 0x4000, memory[i].data(), nullptr, nullptr, 0, 0,
                                     nullptr, nullptr, 0, 0);
        contexts[i].resetScene(1, 0);
    }
    // Context 1 records first, with the smallest key too; then both record under equal keys.
    contexts[1].setKeyOrder(1);
    contexts[1].addReserved(1, 0, 0);
    for (u32 k = 0; k < 2; ++k) {
        // Context 1 records ahead of context 0 in both rounds, so a merge that followed the time
        // of recording would give a different order. The first word of a record names its context
        // and the second its round.
        for (u32 i : {1u, 0u}) {
            contexts[i].setKeyOrder(5);
            contexts[i].addReserved(10 + i, k, 0);
        }
    }
    cTrans* list[2] = {&contexts[0], &contexts[1]};
    // Each context's keys already ascend, 1, 5, 5 in context 1 and 5, 5 in context 0, so the lists
    // can be merged without a call to sortItems().
    mpRender->mergeSortList(0, list, 2);
    ASSERT_EQ(mpRender->getSortCount(0), 5u);
    // Key 1 leads although it belongs to the later context. Among the equal keys context 0 comes
    // first, and the records of one context stay in the order they were recorded.
    const u32 expected[5][2] = {{1, 0}, {10, 0}, {10, 1}, {11, 0}, {11, 1}};
    for (u32 n = 0; n < 5; ++n) {
        const auto& record =
            *static_cast<const cTrans::ReservedRecord*>(mpRender->getSortList(0)[n].mpRecord);
        EXPECT_EQ(record.mWord[0], expected[n][0]) << n;
        EXPECT_EQ(record.mWord[1], expected[n][1]) << n;
    }
}

TEST_F(Frame, aTemporaryTextureLetGoDuringTheBuildIsGoneAfterIt) {
    struct Borrower : cUnit {
        void draw(cTrans*) override {
            cTrans::Texture* texture =
                sRender::spInstance->getTempTexture("Test", "Borrowed", 16, 16, 28, 0x4);
            // The texture is let go in the same draw that asked for it, so nothing holds it when
            // the build ends and the count has to return to its earlier value.
            sRender::spInstance->releaseElement(texture);
        }
    };
    place(new Borrower());
    const u32 before = mpRender->getTempTextureNum();
    frame();
    EXPECT_EQ(mpRender->getTempTextureNum(), before);
}

TEST_F(Frame, theStoredFrameShowsThroughFillScreen) {
    const s32 w = mpRender->getBackBufferSize().w, h = mpRender->getBackBufferSize().h;
    add({0, 0, w, h}, 0xFF306090, true);
    QuadUnit* quad = add({40, 30, 120, 90}, 0xFFA0A0A0);
    // The request is made before the frame that is to be kept, since the copy is taken as part of
    // that frame.
    mpRender->requestStoreFrame();
    frame();
    const std::vector<u32> stored = shown();
    // The next frames show the stored frame over a different picture.
    quad->mColour = 0xFF000000;
    struct Filler : cUnit {
        void draw(cTrans* trans) override {
            sRender& render = *sRender::spInstance;
            // Lists run in ascending key order, so this high key puts the fill after the quads
            // recorded with lower keys.
            trans->setKeyOrder(0xFFFFF);
            trans->setRenderTarget(render.getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
            render.fillScreen(*trans, 0xFFFFFFFF, sRender::kDefaultBlend);
        }
    };
    place(new Filler(), 20);
    frame();
    const std::vector<u32> filled = shown();
    // Every 37th pixel is compared. Pairs of pixels share their chroma in the stored frame, so
    // channels may be off by a few steps. The quad's left and right edges, 40 and 120, are even
    // and do not split a pair.
    for (u32 i = 0; i < filled.size(); i += 37) {
        for (u32 shift : {0u, 8u, 16u})
            ASSERT_NEAR(s32((filled[i] >> shift) & 0xFF), s32((stored[i] >> shift) & 0xFF), 3) << i;
    }
}

namespace {

/// The shader log's bytes: the header with `count` and the entries.
std::vector<u8> shaderLog(u32 count, const std::vector<sRender::ShaderLogEntry>& entries, u32 version = 1) {
    // The count goes into the header as given and need not match the entries, which lets a test
    // build a log that promises more than it holds.
    sRender::ShaderLogHeader header;
    header.mMagic = sRender::kShaderLogMagic;
    header.mVersion = version;
    header.mCount = count;
    std::vector<u8> bytes(sizeof(header) + entries.size() * sizeof(sRender::ShaderLogEntry));
    std::memcpy(bytes.data(), &header, sizeof(header));
    // An empty vector may return a null data pointer, which must not be handed to memcpy.
    if (!entries.empty())
        std::memcpy(bytes.data() + sizeof(header), entries.data(), entries.size() * sizeof(entries[0]));
    return bytes;
}

using T = cTrans::Technique;

/// True when the vertex and pixel shaders of the technique's entry (row, column) exist on the device.
bool created(const sShader& shader, u32 technique, u32 row, u32 column) {
    const T* handle = shader.getTechniqueHandle(technique);
    // The combination table is stored row by row: with 4 pipelines, row 2 and column 1 give index
    // 9. The word found there selects the shader of each stage, and the entry must have both
    // stages because both handles are dereferenced.
    const u32 word = handle->getCombination(row * handle->getPipelineNum() + column);
    return handle->getShader(T::StageVertex, word)->mpDevice &&
           handle->getShader(T::StagePixel, word)->mpDevice;
}

}  // namespace

TEST_F(Frame, theShaderLogRecordsTheShadersMadeAndWarmsThemUpOnce) {
    const std::string path = mRoot + "\\nativePC\\shaderlog.slg";
    add({0, 0, 8, 8}, 0xFF00FF00);
    frame();
    // The first frame records the draws and the second submits them, so the shaders they need have
    // been made by the time the log is saved.
    frame();
    ASSERT_TRUE(mpRender->saveShaderLog());
    std::ifstream file(path, std::ios::binary);
    const std::vector<u8> saved{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    ASSERT_GE(saved.size(), 16u);
    sRender::ShaderLogHeader header;
    std::memcpy(&header, saved.data(), sizeof(header));
    EXPECT_EQ(header.mMagic, sRender::kShaderLogMagic);
    EXPECT_EQ(header.mVersion, 1u);
    // The file is a 16-byte header followed by 8 bytes for each entry, with nothing after the last
    // one.
    ASSERT_EQ(saved.size(), 16 + header.mCount * 8u);
    // The quad's clear technique and the screen pass's copy are among them, in technique order.
    std::vector<u32> hashes;
    for (u32 i = 0; i < header.mCount; ++i) {
        sRender::ShaderLogEntry entry;
        std::memcpy(&entry, saved.data() + 16 + i * 8, 8);
        hashes.push_back(entry.mTechnique);
    }
    const std::vector<u32> expected = {sShader::hashName("tCvScreenClear"),
                                       sShader::hashName("tCvBackBufferCopy")};
    EXPECT_EQ(hashes, expected);

    mpRender->loadShaderLog();
    ASSERT_EQ(mpRender->getShaderLogSize(), saved.size());
    EXPECT_EQ(std::vector<u8>(mpRender->getShaderLog(), mpRender->getShaderLog() + saved.size()), saved);
    EXPECT_FALSE(mpRender->isWarmUpPending()) << "not while warming is disabled";

    // A fresh shader system has made nothing; the warm-up makes what the log names, once.
    mpRender->waitRender();
    // The wait above comes first because the rendering thread could still be using the shaders
    // that are deleted here.
    delete mpShader;
    mpShader = new sShader();
    EXPECT_FALSE(created(*mpShader, tCvScreenClear, 0, 0));
    // The log was loaded while warming was disabled; enabling it now is enough to make the warm-up
    // pending, with no second load.
    mpRender->setWarmUpEnable(true);
    EXPECT_TRUE(mpRender->isWarmUpPending());
    EXPECT_TRUE(mpRender->warmUpShaders());
    EXPECT_FALSE(mpRender->isWarmUpPending());
    EXPECT_TRUE(created(*mpShader, tCvScreenClear, 0, 0));
    EXPECT_TRUE(created(*mpShader, tCvBackBufferCopy, 0, 0));
    EXPECT_FALSE(created(*mpShader, tCvScreenCopy, 0, 0)) << "not in the log";

    // The header is complete and differs in its version alone. Loading it also drops the log that
    // was held before.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(shaderLog(0, {}, 2).data()), 16);
    mpRender->loadShaderLog();
    EXPECT_EQ(mpRender->getShaderLog(), nullptr) << "version 2";

    mpResource->setRootDirectory((mRoot + "\\missing").c_str());
    EXPECT_FALSE(mpRender->saveShaderLog()) << "a log that cannot be written";
    mpResource->setRootDirectory(mRoot.c_str());
}

TEST_F(Frame, damagedShaderLogsAreUsedAsFarAsTheyGo) {
    const std::string path = mRoot + "\\nativePC\\shaderlog.slg";
    auto load = [&](const std::vector<u8>& bytes) {
        // The file is truncated so that no tail of a longer earlier log remains. The temporary
        // stream is destroyed at the end of the statement, which closes the file before it is
        // loaded.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        mpRender->loadShaderLog();
    };
    mpRender->setWarmUpEnable(true);
    // Four entries under a count of ten: a good one, an unknown technique, a row and a column past the
    // tables; only the first makes anything.
    const std::vector<sRender::ShaderLogEntry> entries = {{sShader::hashName("tCvScreenCopy"), 0x0000},
                                                          {sShader::hashName("tCvNoSuchTechnique"), 0},
                                                          {sShader::hashName("tCvResolve"), 9},
                                                          {sShader::hashName("tCvBackBufferCopy"), 7 << 8}};
    // The file has 16 + 4 * 8 = 48 bytes, although a count of ten would need 96. In an entry's
    // second field the low byte is the row and the next byte the column, so 9 means row 9 and 7 <<
    // 8 means column 7.
    load(shaderLog(10, entries));
    ASSERT_NE(mpRender->getShaderLog(), nullptr);
    EXPECT_TRUE(mpRender->warmUpShaders());
    EXPECT_TRUE(created(*mpShader, tCvScreenCopy, 0, 0));
    EXPECT_FALSE(created(*mpShader, tCvResolve, 0, 0));
    EXPECT_FALSE(created(*mpShader, tCvBackBufferCopy, 0, 0));
    EXPECT_EQ(mpShader->lookupTechnique(sShader::hashName("tCvNoSuchTechnique")), -1)
        << "nothing is registered";

    const std::vector<u8> good = shaderLog(2, {entries[0], {sShader::hashName("tCvScreenClear"), 0}});
    // The whole log has 32 bytes. Cuts 0 to 15 break the header and leave no log; cuts 16 to 31
    // keep the header but lose at least one byte of the second entry. warmUpShaders() reports
    // completion in both cases.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        load(std::vector<u8>(good.begin(), good.begin() + long(cut)));
        EXPECT_EQ(mpRender->getShaderLog() != nullptr, cut >= 16) << cut;
        EXPECT_TRUE(mpRender->warmUpShaders()) << cut;
    }
    EXPECT_FALSE(created(*mpShader, tCvScreenClear, 0, 0)) << "only whole entries are read";
    load(good);
    EXPECT_TRUE(mpRender->warmUpShaders());
    EXPECT_TRUE(created(*mpShader, tCvScreenClear, 0, 0));
}
