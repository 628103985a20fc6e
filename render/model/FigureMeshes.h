#pragma once
#include "render/model/MeshData.h"

// The runner, the guests and the big hand.
namespace render::meshes {

MeshData Character();
MeshData Person();
MeshData Hand();

} // namespace render::meshes
