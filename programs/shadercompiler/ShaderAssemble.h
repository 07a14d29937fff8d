#pragma once
// Shader model 3 assembly: a source is assembled by the platform's assembler (D3DAssemble of
// d3dcompiler_47) after the project's own #include expansion, and gets the constant table its
// "uniform" lines declare, so that it is checked and bound like compiled byte code.
//
// A line "uniform <name> <register> <count>" (register c<n>, b<n>, i<n> or s<n>) names a constant the
// program reads; the lines are taken after preprocessing, so #if blocks may choose them, and are blanked
// before the assembler sees the source.
#include <cstdint>
#include <string>
#include <vector>

/// One constant of the table.
struct ShaderTableEntry {
    std::string mName;
    uint32_t mSet = 2;  // 0 bool, 1 int4, 2 float4, 3 sampler
    uint32_t mRegister = 0;
    uint32_t mCount = 1;
};

/// True for a source of shader model 3 assembly (extension ".asm").
bool isAssemblySource(const std::string& path);

/// The "uniform" lines of preprocessed text; false with the line and the reason in `error` for a line
/// that is not of the form above.
bool readUniformLines(const std::string& text, std::vector<ShaderTableEntry>& entries, std::string& error);
/// `text` with every "uniform" line emptied (the line count kept, so messages keep their lines).
std::string blankUniformLines(const std::string& text);
/// Byte code with a "CTAB" comment of the entries inserted after the version token; empty when `code` has
/// no version token.
std::vector<uint8_t> withConstantTable(const std::vector<uint8_t>& code,
                                       const std::vector<ShaderTableEntry>& entries,
                                       const std::string& target);

/// Preprocesses and assembles `text` (named `name` in messages) with the defines (name or name=value);
/// the byte code carries the table of its "uniform" lines. False with the assembler's messages.
bool assembleShader(const std::string& text, const std::string& name, const std::vector<std::string>& defines,
                    std::vector<uint8_t>& code, std::string& messages);
