/*
 * Checks the meshes that MeshLibrary hands out: lookup by name, the soundness of the triangle
 * data, bounding sizes with part counts, and where each origin lies. The tests share one constant
 * library, built on first use, so they can run in any order. Two of them walk the indices from 0
 * to Count(), while the size table goes from a name through Find to an index and then to the mesh.
 */
#include "render/model/MeshLibrary.h"

#include "render/model/MeshBuilder.h"
#include "render/model/MeshNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using platform::Vec3;
using render::MeshData;
using render::MeshLibrary;
namespace mesh = render::mesh;

const MeshLibrary& Library() {
    static const MeshLibrary library;
    return library;
}

TEST(MeshLibrary, EveryNameButTheFogIsBuiltAndTheFogIsNeverDrawn) {
    for (std::string_view name : mesh::ALL) {
        // The fog is listed in ALL but has no geometry, so Find reports it like an unknown name
        // and only IsFog tells the two apart. Without the continue it would fail the check below.
        if (name == mesh::FOG) {
            EXPECT_EQ(Library().Find(name), MeshLibrary::NOT_FOUND);
            EXPECT_TRUE(MeshLibrary::IsFog(name));
            continue;
        }
        EXPECT_NE(Library().Find(name), MeshLibrary::NOT_FOUND) << name;
    }
    EXPECT_EQ(Library().Find("no_such_mesh"), MeshLibrary::NOT_FOUND);
    EXPECT_EQ(Library().Find(""), MeshLibrary::NOT_FOUND);
}

// Broken geometry shows up as holes, stray spikes or lighting from inside; check the data itself.
TEST(MeshLibrary, GeometryIsWellFormedAndFacesOutward) {
    for (int i = 0; i < Library().Count(); ++i) {
        const MeshData& m = Library().Mesh(i);
        SCOPED_TRACE(std::string(Library().Name(i)));
        ASSERT_FALSE(m.vertices.empty());
        // Later steps read the indices three at a time, so a count that is not a multiple of three
        // ends the test here.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        EXPECT_LE(m.partCount, render::MeshBuilder::MAX_PARTS);
        for (const render::Vertex& v : m.vertices) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                        std::isfinite(v.position.z));
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        }
        size_t inward = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t + 2], m.vertices.size());
            const render::Vertex& a = m.vertices[m.indices[t]];
            const render::Vertex& b = m.vertices[m.indices[t + 1]];
            const render::Vertex& c = m.vertices[m.indices[t + 2]];
            // The cross product points to the side from which a, b, c run counter-clockwise. With
            // a (0,0,0), b (1,0,0), c (0,1,0) it is (0,0,1); three normals of (0,0,1) then give a
            // dot product of 3. Swapping b and c gives -3, which counts as inward. A triangle
            // without area gives 0 and passes.
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0u) << "triangles wound against their normals";
    }
}

// Allowed ranges for one mesh. Equal minimum and maximum pin the size exactly, apart from the
// tolerance in the test.
struct Extent {
    std::string_view name;
    float minHeight, maxHeight; // of the bounds
    float minWidth, maxWidth;   // the larger of x and z
    int parts;
};

// Sizes that content relies on when it places and scales pieces.
TEST(MeshLibrary, MeshesHaveTheSizesAndPartsContentExpects) {
    const Extent table[] = {
        {mesh::CUBE, 1.0f, 1.0f, 1.0f, 1.0f, 1},         {mesh::CHARACTER, 1.7f, 1.9f, 0.5f, 1.0f, 2},
        {mesh::ITEM_START, 0.6f, 0.9f, 0.4f, 0.9f, 2},   {mesh::ITEM_FLOUR, 0.6f, 0.9f, 0.5f, 0.9f, 2},
        {mesh::ITEM_DOUGH, 0.3f, 0.9f, 0.6f, 0.9f, 2},   {mesh::CAKE_ROUND, 0.3f, 0.6f, 0.7f, 0.9f, 2},
        {mesh::CAKE_SQUARE, 0.3f, 0.6f, 0.7f, 0.9f, 2},  {mesh::KING_CAKE, 0.8f, 1.3f, 0.7f, 0.9f, 3},
        {mesh::GATE, 2.9f, 3.3f, 2.8f, 3.4f, 2},         {mesh::TRACK, 0.4f, 0.6f, 1.0f, 1.0f, 2},
        {mesh::PLANE, 0.0f, 0.0f, 1.0f, 1.0f, 1},        {mesh::QUAD, 1.0f, 1.0f, 1.0f, 1.0f, 1},
        {mesh::FINISH_LINE, 0.0f, 0.02f, 6.0f, 6.0f, 2}, {mesh::CAFE, 2.6f, 3.4f, 2.8f, 3.4f, 3},
        {mesh::COIN, 0.55f, 0.65f, 0.55f, 0.65f, 1},     {mesh::HAND, 1.4f, 1.8f, 0.8f, 1.4f, 2},
    };
    for (const Extent& e : table) {
        SCOPED_TRACE(std::string(e.name));
        const MeshData& m = Library().Mesh(Library().Find(e.name));
        const Vec3 size = m.boundsMax - m.boundsMin;
        // The 1e-3 absorbs float rounding: a cube with both limits at 1.0 may measure 0.999 to
        // 1.001.
        EXPECT_GE(size.y, e.minHeight - 1e-3f);
        EXPECT_LE(size.y, e.maxHeight + 1e-3f);
        EXPECT_GE(std::max(size.x, size.z), e.minWidth - 1e-3f);
        EXPECT_LE(std::max(size.x, size.z), e.maxWidth + 1e-3f);
        EXPECT_EQ(m.partCount, e.parts);
    }
}

// Floors are checked at their top and other meshes at their bottom; the hanging ones skip the
// height check but must still be centred.
TEST(MeshLibrary, StandingMeshesHaveTheirOriginAtTheBaseCentreAndFloorsTheirTopAtZero) {
    const std::string_view floors[] = {mesh::PLANE, mesh::TRACK, mesh::PIT, mesh::ABYSS, mesh::FINISH_LINE};
    // Pieces that reach below their origin on purpose.
    const std::string_view hanging[] = {mesh::ELEVATOR, mesh::TOPPING_CHOCOLATE};
    for (int i = 0; i < Library().Count(); ++i) {
        const std::string_view name = Library().Name(i);
        const MeshData& m = Library().Mesh(i);
        SCOPED_TRACE(std::string(name));
        const Vec3 center = (m.boundsMin + m.boundsMax) * 0.5f;
        const Vec3 size = m.boundsMax - m.boundsMin;
        if (std::find(std::begin(floors), std::end(floors), name) != std::end(floors)) {
            EXPECT_NEAR(m.boundsMax.y, 0.0f, 0.02f);
        } else if (std::find(std::begin(hanging), std::end(hanging), name) == std::end(hanging)) {
            EXPECT_NEAR(m.boundsMin.y, 0.0f, 0.01f);
        }
        // Open fronts, swinging limbs and a thumb are off centre on purpose.
        if (name == mesh::CAFE || name == mesh::CHARACTER || name == mesh::PERSON || name == mesh::HAND)
            continue;
        // The allowance is a tenth of the size but at least 0.1: a mesh 0.6 wide may be off by
        // 0.1, one 6 wide by 0.6.
        EXPECT_NEAR(center.x, 0.0f, 0.1f * std::max(size.x, 1.0f));
        EXPECT_NEAR(center.z, 0.0f, 0.1f * std::max(size.z, 1.0f));
    }
}

} // namespace
