#pragma once
#include "render/model/MeshData.h"

// The items on their way to a cake, the cakes and their toppings.
namespace render::meshes {

MeshData ItemStart();
MeshData ItemFlour();
MeshData ItemDough();
MeshData CakeRound();
MeshData CakeSquare();
MeshData KingCake();
MeshData ToppingCream();
MeshData ToppingCream2();
MeshData ToppingCherry();
MeshData ToppingChocolate();

} // namespace render::meshes
