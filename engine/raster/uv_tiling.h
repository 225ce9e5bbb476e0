#pragma once
// SDL_RenderGeometry refuses texture coordinates outside 0..1, but meshes such
// as a road strip repeat their texture along their length. This cuts such
// triangles at whole-number lines in texture space and shifts each piece back
// into 0..1, which draws the same repeating image.
#include <vector>

#include "engine/render/backend.h"

namespace eng::raster {

// Largest number of texture repeats one triangle is cut into; beyond that its
// coordinates are clamped instead (a runaway value must not make millions of pieces).
constexpr int kMaxTilesPerTriangle = 1024;

// True when every vertex has its texture coordinates inside 0..1.
bool uvsInUnitSquare(const std::vector<DrawVertex>& vertices);

// Appends to (outVertices, outIndices) the triangles of (vertices, indices)
// with every texture coordinate inside 0..1 and the same picture. Returns false
// when some triangle needed more than kMaxTilesPerTriangle pieces (it is then
// drawn with clamped coordinates).
bool tileUvs(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
             std::vector<DrawVertex>& outVertices, std::vector<int>& outIndices);

}  // namespace eng::raster
