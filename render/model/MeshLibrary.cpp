/*
 * Builds the meshes up front and keeps them in two parallel vectors, one of names and one of
 * geometry. The constructor fills both through Add, and Find turns a name into the index that the
 * accessors take.
 */
#include "render/model/MeshLibrary.h"

#include "render/model/BasicMeshes.h"
#include "render/model/CafeMeshes.h"
#include "render/model/FigureMeshes.h"
#include "render/model/FoodMeshes.h"
#include "render/model/MeshNames.h"
#include "render/model/TrackMeshes.h"

namespace render {

MeshLibrary::MeshLibrary() {
    // The order of these calls sets the indices, from 0 for CUBE to 30 for COIN. FOG is left out
    // on purpose, which is why Find does not know it.
    Add(mesh::CUBE, meshes::Cube());
    Add(mesh::SPHERE, meshes::Sphere());
    Add(mesh::CYLINDER, meshes::Cylinder());
    Add(mesh::PLANE, meshes::Plane());
    Add(mesh::QUAD, meshes::Quad());
    Add(mesh::CHARACTER, meshes::Character());
    Add(mesh::HAND, meshes::Hand());
    Add(mesh::ITEM_START, meshes::ItemStart());
    Add(mesh::ITEM_FLOUR, meshes::ItemFlour());
    Add(mesh::ITEM_DOUGH, meshes::ItemDough());
    Add(mesh::CAKE_ROUND, meshes::CakeRound());
    Add(mesh::CAKE_SQUARE, meshes::CakeSquare());
    Add(mesh::KING_CAKE, meshes::KingCake());
    Add(mesh::TOPPING_CREAM, meshes::ToppingCream());
    Add(mesh::TOPPING_CREAM2, meshes::ToppingCream2());
    Add(mesh::TOPPING_CHERRY, meshes::ToppingCherry());
    Add(mesh::TOPPING_CHOCOLATE, meshes::ToppingChocolate());
    Add(mesh::GATE, meshes::Gate());
    Add(mesh::OBSTACLE_STATIC, meshes::ObstacleStatic());
    Add(mesh::OBSTACLE_DYNAMIC, meshes::ObstacleDynamic());
    Add(mesh::PIT, meshes::Pit());
    Add(mesh::ABYSS, meshes::Abyss());
    Add(mesh::TRACK, meshes::Track());
    Add(mesh::FINISH_LINE, meshes::FinishLine());
    Add(mesh::ELEVATOR, meshes::Elevator());
    Add(mesh::BONUS_BOARD, meshes::BonusBoard());
    Add(mesh::TRAY, meshes::Tray());
    Add(mesh::CAFE, meshes::Cafe());
    Add(mesh::COUNTER, meshes::Counter());
    Add(mesh::PERSON, meshes::Person());
    Add(mesh::COIN, meshes::Coin());
}

void MeshLibrary::Add(std::string_view name, MeshData mesh) {
    // Only a view of the name is stored, so its characters must outlive the library, as the
    // constants in MeshNames.h do. Both vectors must grow together to keep an index valid in each.
    _names.push_back(name);
    _meshes.push_back(std::move(mesh));
}

int MeshLibrary::Find(std::string_view name) const {
    for (size_t i = 0; i < _names.size(); ++i) {
        // A linear scan where the first match wins.
        if (_names[i] == name) return static_cast<int>(i);
    }
    return NOT_FOUND;
}

bool MeshLibrary::IsFog(std::string_view name) {
    return name == mesh::FOG;
}

} // namespace render
