// Times the recording of 10,000 draws per frame into 4 render contexts (technique, two parameter changes
// and four dynamic vertices each) and the sort of each context's items, the sort also against
// std::stable_sort of the same items in the same run.
#include "BenchScratch.h"
#include "ZeMemoryStream.h"
#include "ZeRandom.h"
#include "cRenderDecls.h"
#include "cShaderPackageWriter.h"
#include "cTrans.h"
#include "cTransVertexDecl.h"
#include "rShader.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using W = cShaderPackageWriter;

double elapsedMicroseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// A package of one technique with six pipelines reading "gCvScreen" and "gCvAlpha".
std::vector<u8> package() {
    W writer;
    W::Technique technique;
    technique.mHash = sShader::hashName("tCvScreenCopy");
    // One option with six values needs six combinations, pushed below. They are built from the
    // same arguments and there is one vertex and one pixel shader, so the pipelines differ by
    // index only.
    technique.mOptions = {{"A", 0, {"0", "1", "2", "3", "4", "5"}}};
    technique.setOptionStrides();
    for (u32 i = 0; i < 6; ++i)
        technique.mCombinations.push_back(W::combination(0, 0));
    W::Shader vertex, pixel;
    vertex.mCode.assign(32, 1);
    pixel.mCode.assign(32, 2);
    W::ConstantSlot globals{"$Globals", sShader::kGlobalsSize, 0, {}};
    globals.mValues.push_back({{sShader::hashName("gCvAlpha"), sShader::TypeFloat, 1}, W::KindScalar, 4, 0});
    globals.mValues.push_back({{sShader::hashName("gCvScreen"), sShader::TypeFloat4, 1}, W::KindArray, 0, 4});
    pixel.mSlots.push_back(globals);
    technique.mShaders[W::StageVertex].push_back(vertex);
    technique.mShaders[W::StagePixel].push_back(pixel);
    writer.mTechniques.push_back(technique);
    ZeMemoryStream stream;
    writer.write(stream);
    // Copies out the bytes written so far, since the stream is local and is gone when the function
    // returns.
    return std::vector<u8>(stream.getBuffer(), stream.getBuffer() + stream.tell());
}

}  // namespace

int main() {
    BenchScratch scratch;
    sShader shader;
    std::vector<u8> file = package();
    ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
    rShader technique;
    technique.load(stream);
    cTrans::VertexDecl decl(kZeDeclQuad);

    constexpr u32 kContexts = 4, kDraws = 10000, kFrames = 200;
    // Each context records 10000 / 4 = 2500 draws of four vertices of 24 bytes, which is 240,000
    // bytes; the extra 1024 leaves slack, giving 241,024. Raising the draw count or the vertex
    // size must be carried into this figure.
    constexpr u32 kMemory = 0x200000, kVertexBytes = kDraws / kContexts * 4 * 24 + 1024;
    std::vector<u8> memory(kContexts * kMemory);
    std::vector<u8> vertices(kContexts * kVertexBytes);
    cTrans trans[kContexts];
    // The fixed seed gives the same sequence of keys on each run, so runs can be compared.
    ZeRandom random(5);
    double record = 0, sort = 0, stable = 0;
    std::vector<cTrans::Item> copy;
    for (u32 frame = 0; frame < kFrames; ++frame) {
        // Giving the contexts their memory and resetting them comes before the clock starts, so it
        // is not part of the recording time.
        for (u32 c = 0; c < kContexts; ++c) {
            trans[c].setCommandMemory(&memory[c * kMemory], kMemory, memory.data(), nullptr,
                                      &vertices[c * kVertexBytes], 0, kVertexBytes, nullptr, nullptr, 0, 0);
            trans[c].resetScene(2, 0);
            trans[c].setVertexDecl(&decl);
        }
        auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < kDraws; ++i) {
            cTrans& context = trans[i % kContexts];
            // Keeps 20 random bits, so keys lie between 0 and 1,048,575 and the items reach the
            // sort in no useful order.
            context.setKeyOrder(random.next() & 0xFFFFF);
            // Draws go round the contexts by i % 4 and round the pipelines by i % 6, so context 0
            // gets draws 0, 4, 8, 12 with pipelines 0, 4, 2, 0. Consecutive draws in a context
            // thus switch pipeline.
            context.setTechnique(tCvScreenCopy, i % 6);
            context.setVector(gCvScreen, {f32(i), 1.0f, 2.0f, 3.0f});
            context.setFloat(gCvAlpha, f32(i & 7));
            u32 first = 0;
            auto* quad = static_cast<f32*>(context.allocVertices(4, first));
            if (!quad)
                continue;
            // Six floats for each of four vertices fill the 96 bytes asked for.
            for (u32 v = 0; v < 4 * 6; ++v)
                quad[v] = f32(v);
            context.draw(false, cTrans::TopologyTriangleStrip, 4, first);
        }
        record += elapsedMicroseconds(start);
        for (cTrans& context : trans) {
            // The copy must be taken before sortItems, which reorders the context's own items;
            // both sorts then start from the same order. Copying stays outside both timings.
            copy.assign(context.getItems(), context.getItems() + context.getTagNum());
            start = std::chrono::steady_clock::now();
            context.sortItems();
            sort += elapsedMicroseconds(start);
            start = std::chrono::steady_clock::now();
            std::stable_sort(copy.begin(), copy.end(),
                             [](const cTrans::Item& a, const cTrans::Item& b) { return a.mKey < b.mKey; });
            stable += elapsedMicroseconds(start);
            // A spot check of the middle key only. Keys are compared, not whole items.
            if (context.getItems()[context.getTagNum() / 2].mKey != copy[copy.size() / 2].mKey)
                std::printf("sorts differ\n");
        }
    }
    // Sorting figures add up all four contexts of a frame. The ratio divides the two totals, so a
    // value below 1 means sortItems was faster.
    std::printf("%u draws into %u contexts: recording %8.1f us per frame, sorting %8.1f us per frame "
                "(%.2f x std::stable_sort, %8.1f us)\n",
                kDraws, kContexts, record / kFrames, sort / kFrames, sort / stable, stable / kFrames);
    return 0;
}
