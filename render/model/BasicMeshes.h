#pragma once
#include "render/model/MeshData.h"

// The plain shapes: cube, sphere, cylinder, plane, quad and the coin.
namespace render::meshes {

MeshData Cube();
MeshData Sphere();
MeshData Cylinder();
MeshData Plane();
MeshData Quad();
MeshData Coin();

} // namespace render::meshes
