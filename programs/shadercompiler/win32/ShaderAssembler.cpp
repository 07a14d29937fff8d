// The platform's shader model 3 assembler and preprocessor, d3dcompiler_47's D3DPreprocess and
// D3DAssemble, loaded on first use.
#include "ShaderAssemble.h"

#include <windows.h>

#include <cstring>

namespace {

/// The blob interface of the compiler library.
struct Blob {
    // The order of the entries is the binary layout of a COM object's function table: the three
    // IUnknown calls first, then the blob's own two. The calls go through these slots by position,
    // so an entry added, dropped or moved would make a call land on another function.
    struct Table {
        void* mQueryInterface;
        ULONG(WINAPI* AddRef)(Blob*);
        ULONG(WINAPI* Release)(Blob*);
        void*(WINAPI* GetBufferPointer)(Blob*);
        SIZE_T(WINAPI* GetBufferSize)(Blob*);
    };
    // A COM object begins with the pointer to its table, so this has to stay the first member.
    const Table* mpTable;
};

// Laid out like the library's own macro record, a name and its definition. The library receives
// only a pointer to the first one, with no count, so a list needs a closing entry of two nulls.
struct Macro {
    const char* mpName;
    const char* mpDefinition;
};

using PreprocessFn = HRESULT(WINAPI*)(const void*, SIZE_T, const char*, const Macro*, void*, Blob**, Blob**);
using AssembleFn = HRESULT(WINAPI*)(const void*, SIZE_T, const char*, const Macro*, void*, UINT, Blob**,
                                    Blob**);

// Either pointer stays null when the library does not load or lacks that export, so both are
// tested before use.
struct Library {
    PreprocessFn mpPreprocess = nullptr;
    AssembleFn mpAssemble = nullptr;
};

// The static is initialised once, on the first call, and a failed load is remembered too, not
// tried again. The module is never freed, which keeps the two function pointers valid until the
// process ends.
const Library& library() {
    static const Library loaded = [] {
        Library l;
        if (HMODULE module = LoadLibraryA("d3dcompiler_47.dll")) {
            l.mpPreprocess = reinterpret_cast<PreprocessFn>(
                reinterpret_cast<void*>(GetProcAddress(module, "D3DPreprocess")));
            l.mpAssemble =
                reinterpret_cast<AssembleFn>(reinterpret_cast<void*>(GetProcAddress(module, "D3DAssemble")));
        }
        return l;
    }();
    return loaded;
}

/// A blob's bytes as text, and the blob released.
std::string takeText(Blob* blob) {
    // A call that had nothing to report may leave its blob null, which counts as empty text.
    if (!blob)
        return {};
    const auto* bytes = static_cast<const char*>(blob->mpTable->GetBufferPointer(blob));
    // The bytes belong to the blob, so they are copied before the release that may free them.
    std::string text(bytes, blob->mpTable->GetBufferSize(blob));
    blob->mpTable->Release(blob);
    // The blob's size can include the terminating zero, which would otherwise end up in the middle
    // of the joined messages.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

}  // namespace

// Works in two passes over the same text and macros. The first preprocesses it only to learn which
// uniform lines are in force; the second assembles the original text, and the entries found are
// then joined to the byte code. Messages are appended to what the caller already holds, and an
// empty result from the last step counts as failure.
bool assembleShader(const std::string& text, const std::string& name, const std::vector<std::string>& defines,
                    std::vector<uint8_t>& code, std::string& messages) {
    code.clear();
    const Library& l = library();
    if (!l.mpPreprocess || !l.mpAssemble) {
        messages += name + ": d3dcompiler_47.dll with D3DPreprocess and D3DAssemble cannot be loaded\n";
        return false;
    }
    std::vector<std::string> names, values;
    for (const std::string& define : defines) {
        const size_t equals = define.find('=');
        // With no '=' the position is npos and substr takes the whole text. "A=2" gives A and 2,
        // "A" gives A and 1, and "A=" gives A with an empty value.
        names.push_back(define.substr(0, equals));
        values.push_back(equals == std::string::npos ? "1" : define.substr(equals + 1));
    }
    std::vector<Macro> macros;
    // Pointers are taken only once both lists are complete: a list that grows moves its strings,
    // and the character pointers taken earlier could dangle.
    for (size_t i = 0; i < names.size(); ++i)
        macros.push_back({names[i].c_str(), values[i].c_str()});
    macros.push_back({nullptr, nullptr});

    // The uniform lines as the #if blocks leave them.
    Blob* output = nullptr;
    Blob* errors = nullptr;
    HRESULT result =
        l.mpPreprocess(text.data(), text.size(), name.c_str(), macros.data(), nullptr, &output, &errors);
    // Taken before the result is tested, so warnings of a successful run are passed on as well.
    messages += takeText(errors);
    const std::string preprocessed = takeText(output);
    if (FAILED(result)) {
        messages += name + ": does not preprocess\n";
        return false;
    }
    std::vector<ShaderTableEntry> entries;
    std::string error;
    if (!readUniformLines(preprocessed, entries, error)) {
        messages += name + ": " + error;
        return false;
    }

    // Made from the original text, not the preprocessed one, so the macros are handed over again
    // below for the assembler to resolve the #if blocks itself.
    const std::string source = blankUniformLines(text);
    // The blobs of the first pass were released by takeText, so the pointers must not be carried
    // into the next call.
    output = nullptr;
    errors = nullptr;
    result =
        l.mpAssemble(source.data(), source.size(), name.c_str(), macros.data(), nullptr, 0, &output, &errors);
    messages += takeText(errors);
    if (FAILED(result) || !output) {
        // A failed call may still have delivered a blob, which has to be released on this way out
        // too.
        if (output)
            output->mpTable->Release(output);
        messages += name + ": does not assemble\n";
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(output->mpTable->GetBufferPointer(output));
    const std::vector<uint8_t> assembled(bytes, bytes + output->mpTable->GetBufferSize(output));
    output->mpTable->Release(output);
    uint32_t version = 0;
    if (assembled.size() >= 4)
        std::memcpy(&version, assembled.data(), 4);
    // The first word of Direct3D 9 byte code has 0xFFFF in its upper half for a pixel shader, then
    // the major and minor version in one byte each. 0xFFFF0300 therefore gives "ps_3_0".
    const bool pixel = (version & 0xFFFF0000) == 0xFFFF0000;
    const std::string target = std::string(pixel ? "ps_" : "vs_") + std::to_string((version >> 8) & 0xFF) +
                               "_" + std::to_string(version & 0xFF);
    code = withConstantTable(assembled, entries, target);
    return !code.empty();
}
