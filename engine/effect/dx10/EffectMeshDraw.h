#pragma once
// The mesh elements' draws (type 10): per particle a ring band or an ellipsoid built around the mesh axis
// under its draw matrix, untextured or textured from its pattern cell.
#include "EffectMesh.h"
#include "EffectPrimAdd.h"

void drawMesh(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawMeshLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);

/// The builders: the mesh of one particle from the block, its draw matrix and shape, its points in the
/// scratch's two arrays, queued under the depth key with the particle's key pair; the textured ones with the
/// cell's coordinates under the pattern mode. Data that draws nothing (see `effectMeshScratchSize`) queues
/// nothing.
void effectBuildRing(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch, s32 key,
                     const u32 (&keys)[2], const MeshShape& shape);
void effectBuildSphere(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch, s32 key,
                       const u32 (&keys)[2], const MeshShape& shape);
void effectBuildTexturedRing(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch,
                             s32 key, const u32 (&keys)[2], const MeshShape& shape,
                             const rEffectAnimation::Pattern& cell, u8 mode);
void effectBuildTexturedSphere(const u8* block, const ZeMatrix& matrix, EffectBatch& batch, u8* scratch,
                               s32 key, const u32 (&keys)[2], const MeshShape& shape,
                               const rEffectAnimation::Pattern& cell, u8 mode);
