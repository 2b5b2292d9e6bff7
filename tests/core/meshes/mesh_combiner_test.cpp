/*
 * Combines small scenes of cubes and generated meshes and checks that the result draws the same
 * geometry as the sources. Marked parents gather renderers, the parents are gathered into groups
 * by name, and each group becomes one object with a child per material and chunk. Some tests go
 * through the component that does this when it starts, so all settings must be made before the
 * first frame; others call the steps directly. Sources and results are compared in world space, so
 * it does not matter where the combined object stands.
 */
#include "core/core_types.h"
#include "core/meshes/combine_materials_data.h"
#include "core/meshes/combine_mesh_on_start.h"
#include "core/meshes/mesh_combiner.h"
#include "core/meshes/parent_for_combine_mesh.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "tests/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Core;
using Engine::GameObject;
using Engine::Vector3;
using Engine::World;

namespace {

class MeshCombinerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
  }
  void TearDown() override {
    World::Get().Reset();
  }
  static void Frame() { World::Get().RunFrame(1.0f / 60); }

  Engine::Material* NewMaterial(const std::string& name) {
    auto& m = materials.emplace_back(std::make_unique<Engine::Material>());
    m->SetName(name);
    return m.get();
  }
  // A mesh of `vertices` points in a row, with one triangle.
  Engine::Mesh* NewMesh(int vertices) {
    // The fixture keeps ownership and hands out a raw pointer. The pointer stays good when the
    // vector grows, because only the unique_ptr moves and not the mesh.
    auto& m = meshes.emplace_back(std::make_unique<Engine::Mesh>());
    std::vector<Vector3> points;
    // Seven points to a row: index 8 lands at (1, 1, 0). At least three vertices are needed, or
    // the triangle below would point past the end.
    for (int i = 0; i < vertices; ++i) points.push_back({float(i % 7), float(i / 7), 0});
    m->SetVertices(points);
    m->SetTriangles(std::vector<int>{0, 1, 2});
    return m.get();
  }
  // The pose is local to the parent, or to the world when the parent is null. The materials are
  // passed as a list, which may hold more entries than the cube has sub-meshes.
  GameObject* Cube(const std::string& name, GameObject* parent, std::vector<Engine::Material*> mats,
                   Vector3 position = {}, Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    GameObject* o = World::Get().CreateObject(name, parent ? parent->transform() : nullptr);
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<Engine::MeshFilter>()->SetPrimitive(Engine::PrimitiveType::Cube);
    o->AddComponent<Engine::MeshRenderer>()->SetSharedMaterials(mats);
    return o;
  }
  static std::vector<Vector3> WorldVertices(const GameObject* o) {
    const Engine::Mesh* mesh = o->GetComponent<Engine::MeshRenderer>()->mesh();
    const Engine::Matrix4x4 toWorld = o->transform()->localToWorldMatrix();
    std::vector<Vector3> out;
    for (const Vector3& v : mesh->vertices()) out.push_back(toWorld.MultiplyPoint3x4(v));
    return out;
  }
  static std::vector<std::string> ChildNames(const Engine::Transform* t) {
    std::vector<std::string> names;
    for (const Engine::Transform* child : t->children()) names.push_back(child->gameObject()->name());
    return names;
  }
  // The world-space normal of each triangle of a drawn object, after any mirroring.
  static std::vector<Vector3> FaceNormals(const GameObject* o) {
    const std::vector<Vector3> v = WorldVertices(o);
    const auto& t = o->GetComponent<Engine::MeshRenderer>()->mesh()->triangles();
    const Engine::Matrix4x4 m = o->transform()->localToWorldMatrix();
    // The determinant of the rotation and scale part, negative when the object is mirrored. A
    // scale of (-1, 2, 1) gives -2. Mirroring turns the cross product of the transformed edges
    // around, so the sign has to be put back to get the side that is drawn.
    const float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                      m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                      m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    std::vector<Vector3> out;
    // Written as i + 2 < size so that an empty list ends the loop at once; size() - 2 would wrap
    // around, being unsigned.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      Vector3 n = Vector3::Cross(v[size_t(t[i + 1])] - v[size_t(t[i])], v[size_t(t[i + 2])] - v[size_t(t[i])]);
      out.push_back((det < 0 ? -n : n).normalized());
    }
    return out;
  }
  static void ExpectNear(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. It is needed because
    // the loop indexes both lists by the length of the first. The comparison is by position, so
    // the order of the vertices counts as well.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "vertex " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "vertex " << i;
      EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << "vertex " << i;
    }
  }

  // Filters and renderers are given raw pointers into these two lists. TearDown empties the world
  // before the members are destroyed, so no object is left holding a dead mesh or material.
  std::vector<std::unique_ptr<Engine::Material>> materials;
  std::vector<std::unique_ptr<Engine::Mesh>> meshes;
  Tests::LogCapture errors{Engine::LogLevel::Error};
};

// Two marked parents of one group, scenery in several poses (one mirrored,
// one with two materials), an opted-out branch and an inactive object: the
// level looks the same from the combined meshes, and what is left out stays.
TEST_F(MeshCombinerTest, CombiningKeepsEveryWorldPoseAndMaterialAndLeavesTheOptOuts) {
  Engine::Material* stone = NewMaterial("Stone");
  Engine::Material* wood = NewMaterial("Wood");
  GameObject* level = World::Get().CreateObject("Level");
  // The level is itself moved and turned. The combined object hangs below it, so vertices stored
  // in plain world coordinates would be transformed a second time and miss the expected points.
  level->transform()->SetLocalPosition({10, 0, -4});
  level->transform()->SetLocalEulerAngles({0, 30, 0});
  GameObject* north = World::Get().CreateObject("North", level->transform());
  north->AddComponent<ParentForCombineMesh>()->SetGroupName("Scenery");
  GameObject* south = World::Get().CreateObject("South", level->transform());
  south->AddComponent<ParentForCombineMesh>()->SetGroupName("Scenery");

  GameObject* wall = Cube("Wall", north, {stone}, {1, 2, 3}, {0, 45, 0}, {4, 1, 0.5f});
  // A rotated child under the unevenly scaled wall ends up sheared. Position, rotation and scale
  // alone cannot express that pose, so only the full matrix puts these vertices in the right
  // place.
  GameObject* post = Cube("Post", wall, {wood}, {0, 1, 0}, {10, 0, 20});
  // The negative x scale mirrors the cube. The combined object is not mirrored, so its face
  // normals match the expected ones only if these triangles have had their winding reversed.
  GameObject* mirrored = Cube("Mirrored", south, {stone}, {-3, 0, 2}, {0, 0, 0}, {-1, 2, 1});
  GameObject* crate = Cube("Crate", south, {wood, stone}, {5, 0, 5});
  GameObject* button = Cube("Button", south, {stone}, {0, 1, 0});
  // The flag carries the opt-out down the branch: the cap below has no component of its own and
  // still has to stay out.
  button->AddComponent<UncombinedMesh>()->SetUncombinedChilds(true);
  GameObject* buttonCap = Cube("Cap", button, {stone});
  GameObject* unflagged = Cube("Unflagged", south, {stone}, {0, 0, -6});
  unflagged->AddComponent<UncombinedMesh>();  // keeps nothing out without its flag
  GameObject* inactive = Cube("Inactive", north, {stone});
  inactive->SetActive(false);
  auto* combiner = level->AddComponent<CombineMeshOnStart>();
  combiner->SetFindInParent(level);
  combiner->SetParentForCombined(level->transform());
  combiner->SetFindAndRecalculateOnStart(true);

  // Filled before the frame, while the sources are still as they were placed. The objects are
  // listed in the order the search meets them, those under North before those under South, because
  // the lists are later compared index by index.
  std::map<std::string, std::vector<Vector3>> expected, expectedFaces;
  // The crate draws its mesh with its first material; its second has no
  // sub-mesh of its own, so it adds vertices but no faces.
  for (GameObject* o : {wall, mirrored, crate, unflagged})
    for (Vector3 v : WorldVertices(o)) expected["Stone"].push_back(v);
  // The crate is missing from this list on purpose, since stone is its second material.
  for (GameObject* o : {wall, mirrored, unflagged})
    for (Vector3 n : FaceNormals(o)) expectedFaces["Stone"].push_back(n);
  for (GameObject* o : {post, crate}) {
    for (Vector3 v : WorldVertices(o)) expected["Wood"].push_back(v);
    for (Vector3 n : FaceNormals(o)) expectedFaces["Wood"].push_back(n);
  }
  Frame();
  EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();

  Engine::Transform* combined = level->transform()->Find("Combined_Group_Scenery");
  ASSERT_TRUE(combined);
  EXPECT_EQ(ChildNames(level->transform()), (std::vector<std::string>{"North", "South", "Combined_Group_Scenery"}));
  // Children are named by material and chunk number. Stone comes first because the wall is the
  // first object found.
  EXPECT_EQ(ChildNames(combined), (std::vector<std::string>{"Stone_0", "Wood_0"}));
  for (const auto& [name, material] : std::map<std::string, Engine::Material*>{{"Stone", stone}, {"Wood", wood}}) {
    SCOPED_TRACE(name);
    const GameObject* drawn = combined->Find(name + "_0")->gameObject();
    EXPECT_EQ(drawn->GetComponent<Engine::MeshRenderer>()->sharedMaterial(), material);
    EXPECT_EQ(drawn->GetComponent<Engine::MeshRenderer>()->mesh()->name(), "Mesh_Scenery_" + name + "_0");
    ExpectNear(WorldVertices(drawn), expected[name]);
    ExpectNear(FaceNormals(drawn), expectedFaces[name]);
  }
  // Checks each object's own flag. The post would look hidden through its parent, the wall, even
  // if it had been missed.
  for (GameObject* o : {wall, post, mirrored, crate, unflagged}) EXPECT_FALSE(o->activeSelf()) << o->name();
  // Being active in the hierarchy also needs South to be on, so switching off the marked parent
  // and not its cubes would fail here.
  for (GameObject* o : {button, buttonCap}) EXPECT_TRUE(o->activeInHierarchy()) << o->name();
  EXPECT_FALSE(inactive->activeSelf());
  EXPECT_TRUE(north->activeSelf() && south->activeSelf()) << "the marked parents stay";
}

TEST_F(MeshCombinerTest, ChunksStayWithin65535VerticesUnlessOneMeshIsLarger) {
  struct Case {
    std::vector<int> vertices;
    std::vector<size_t> chunkSizes;
  };
  // A mesh joins the current chunk only if the sum stays within 65535: 30000 + 35535 just fits,
  // one vertex more starts a new chunk. A mesh of 70000 cannot be divided and gets a chunk to
  // itself. The small mesh after it does not go back to the first chunk, though there is room, so
  // that case gives three. Of the four meshes of 20000, three make 60000 and the fourth would make
  // 80000.
  const std::vector<Case> cases = {
      {{40000, 30000}, {1, 1}},
      {{30000, 35535}, {2}},
      {{30000, 35536}, {1, 1}},
      {{70000}, {1}},
      {{10, 70000, 10}, {1, 1, 1}},
      {{20000, 20000, 20000, 20000}, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.vertices));
    World::Get().Reset();
    CombineMaterialsData data;
    for (int n : c.vertices) {
      GameObject* o = World::Get().CreateObject("Piece");
      o->AddComponent<Engine::MeshFilter>()->SetMesh(NewMesh(n));
      data.AddCombiner(*o->GetComponent<Engine::MeshFilter>(), 0);
    }
    std::vector<size_t> sizes;
    for (const auto& chunk : data.Combines) sizes.push_back(chunk.size());
    EXPECT_EQ(sizes, c.chunkSizes);
  }
}

// A whole group past the limit: one object per chunk, each drawable, and
// no vertex lost on the way.
TEST_F(MeshCombinerTest, ALargeGroupSplitsIntoNumberedChunkObjects) {
  Engine::Material* grass = NewMaterial("Grass");
  GameObject* field = World::Get().CreateObject("Field");
  // No group name is set, so the default one, CombineGroup, is expected below.
  field->AddComponent<ParentForCombineMesh>();
  for (int n : {40000, 30000, 20000}) {
    GameObject* o = World::Get().CreateObject("Patch", field->transform());
    o->AddComponent<Engine::MeshFilter>()->SetMesh(NewMesh(n));
    o->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(grass);
  }
  const auto parents = MeshCombiner::FindCombiners(nullptr);
  // Must come before the grouping: a parent that has never been searched has an empty cache and
  // would add nothing to its group.
  MeshCombiner::RefindMeshesInParent(parents);
  const auto groups = MeshCombiner::CalculateCombineMeshesGroup(parents);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].GroupName, "CombineGroup");
  // Called directly like this, Combine leaves the patches switched on, as the last line checks.
  // The component's run in the first test switches its sources off.
  GameObject* combined = MeshCombiner::Combine(groups[0], nullptr, "", false);
  EXPECT_EQ(combined->name(), "Combined_Group");
  EXPECT_EQ(ChildNames(combined->transform()), (std::vector<std::string>{"Grass_0", "Grass_1"}));
  std::vector<int> counts;
  for (Engine::Transform* chunk : combined->transform()->children()) {
    const Engine::Mesh* mesh = chunk->gameObject()->GetComponent<Engine::MeshRenderer>()->mesh();
    EXPECT_EQ(mesh->Problem(), "");
    counts.push_back(mesh->vertexCount());
  }
  // 40000 + 30000 would pass the limit, so the second patch opens a new chunk, and the third joins
  // it for 50000. Together that is the full 90000.
  EXPECT_EQ(counts, (std::vector<int>{40000, 50000}));
  for (Engine::Transform* patch : field->transform()->children()) EXPECT_TRUE(patch->gameObject()->activeSelf());
}

TEST_F(MeshCombinerTest, GroupsGatherByNameAndMaterialsMatchByName) {
  Engine::Material* first = NewMaterial("Metal");
  // A second material object with the same name as the first; the two must end up in one combined
  // mesh.
  Engine::Material* twin = NewMaterial("Metal");
  GameObject* root = World::Get().CreateObject("Root");
  // The two parents of group A are kept apart by one of B, so grouping has to go by name and not
  // by neighbours.
  const std::vector<std::pair<std::string, Engine::Material*>> parents = {
      {"A", first}, {"B", first}, {"A", twin}};
  for (const auto& [group, material] : parents) {
    GameObject* p = World::Get().CreateObject("Parent" + group, root->transform());
    p->AddComponent<ParentForCombineMesh>()->SetGroupName(group);
    Cube("Cube", p, {material});
  }
  auto* combiner = root->AddComponent<CombineMeshOnStart>();
  combiner->SetParentForCombined(root->transform());
  combiner->SetFindAndRecalculateOnStart(true);
  Frame();

  ASSERT_EQ(combiner->CombineMeshesGroups().size(), 2u);
  EXPECT_EQ(combiner->CombineMeshesGroups()[0].GroupName, "A");
  EXPECT_EQ(combiner->CombineMeshesGroups()[0].MeshRenderers.size(), 2u);
  Engine::Transform* a = root->transform()->Find("Combined_Group_A");
  ASSERT_TRUE(a && root->transform()->Find("Combined_Group_B"));
  EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"Metal_0"}));
  // Of the two materials named Metal, the one met first is used for the combined mesh.
  EXPECT_EQ(a->GetChild(0)->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial(), first);
  // Two cubes of 24 vertices each, four for every one of the six faces.
  EXPECT_EQ(a->GetChild(0)->gameObject()->GetComponent<Engine::MeshRenderer>()->mesh()->vertexCount(), 48);
}

// Without a fresh search the cache is what combines: a parent never
// searched gives nothing, one that always searches sees today's children.
TEST_F(MeshCombinerTest, TheCachedSearchIsKeptUnlessAlwaysFinding) {
  Engine::Material* stone = NewMaterial("Stone");
  GameObject* cached = World::Get().CreateObject("Cached");
  auto* cachedParent = cached->AddComponent<ParentForCombineMesh>();
  GameObject* live = World::Get().CreateObject("Live");
  auto* liveParent = live->AddComponent<ParentForCombineMesh>();
  liveParent->SetAlwaysFind(true);
  Cube("One", cached, {stone});
  Cube("One", live, {stone});
  EXPECT_TRUE(cachedParent->MeshRenderersForCombine().empty());
  EXPECT_EQ(liveParent->MeshRenderersForCombine().size(), 1u);
  // Takes a snapshot that holds One. The cube added on the next line is not in it, so the cached
  // count below stays at 1.
  cachedParent->RefindMeshes();
  Cube("Two", cached, {stone});
  Cube("Two", live, {stone})->GetComponent<Engine::MeshRenderer>()->SetEnabled(false);
  Cube("Three", live, {stone});
  EXPECT_EQ(cachedParent->MeshRenderersForCombine().size(), 1u);
  // One and Three are counted; Two is there but its renderer is disabled.
  EXPECT_EQ(liveParent->MeshRenderersForCombine().size(), 2u) << "disabled renderers are left out";
}

}  // namespace
