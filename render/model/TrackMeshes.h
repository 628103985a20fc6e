#pragma once
#include "render/model/MeshData.h"

// The pieces of the track: floor, gates, hazards, the finish strip, the elevator and the boards.
namespace render::meshes {

MeshData Track();
MeshData Gate();
MeshData ObstacleStatic();
MeshData ObstacleDynamic();
MeshData Pit();
MeshData Abyss();
MeshData FinishLine();
MeshData Elevator();
MeshData BonusBoard();

} // namespace render::meshes
