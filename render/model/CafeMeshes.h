#pragma once
#include "render/model/MeshData.h"

// The café side: the booth, its counter and the serving trays.
namespace render::meshes {

MeshData Cafe();
MeshData Counter();
MeshData Tray();

} // namespace render::meshes
