// Combining scenery meshes: groups by name, one mesh per material and
// chunk, every vertex where its source drew it, and the opt-outs left alone.
#include "core/meshes/mesh_combiner.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <memory>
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
    for (const char* name : {"Stone", "Wood"}) {
      materials_.push_back(std::make_unique<Engine::Material>());
      materials_.back()->SetName(name);
    }
  }
  void TearDown() override { World::Get().Reset(); }

  Engine::Material* Stone() const { return materials_[0].get(); }
  Engine::Material* Wood() const { return materials_[1].get(); }
  // A mesh of `vertices` points along x.
  Engine::Mesh* MeshOf(int vertices) {
    meshes_.push_back(std::make_unique<Engine::Mesh>());
    std::vector<Vector3> points;
    for (int i = 0; i < vertices; ++i) points.push_back({float(i % 7), 0, 0});
    meshes_.back()->SetVertices(points);
    meshes_.back()->SetTriangles(std::vector<int>{0, 1, 2});
    return meshes_.back().get();
  }
  GameObject* Piece(const char* name, GameObject* parent, Engine::Mesh* mesh, std::vector<Engine::Material*> materials,
                    Vector3 at = {}) {
    GameObject* o = World::Get().CreateObject(name, parent ? parent->transform() : nullptr);
    o->transform()->SetPosition(at);
    o->AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
    o->AddComponent<Engine::MeshRenderer>()->SetSharedMaterials(materials);
    return o;
  }
  GameObject* Parent(const char* name, const char* group) {
    GameObject* o = World::Get().CreateObject(name);
    auto* marker = o->AddComponent<ParentForCombineMesh>();
    EXPECT_EQ(marker->GroupName(), "CombineGroup");
    if (group) marker->SetGroupName(group);
    return o;
  }
  // Combines everything in the scene as a level start would.
  CombineMeshOnStart* CombineAll() {
    auto* combiner = World::Get().CreateObject("Combiner")->AddComponent<CombineMeshOnStart>();
    World::Get().RunFrame(1.0f / 60);
    return combiner;
  }

  std::vector<std::unique_ptr<Engine::Material>> materials_;
  std::vector<std::unique_ptr<Engine::Mesh>> meshes_;
};

TEST_F(MeshCombinerTest, AChunkHoldsWholeMeshesUpTo65535Vertices) {
  struct Case {
    std::vector<int> meshes;
    size_t chunks;
  };
  const Case cases[] = {{{40000, 30000}, 2}, {{30000, 35535}, 1}, {{70000}, 1}, {{10, 70000, 10}, 3}};
  for (const Case& c : cases) {
    CombineMaterialsData data;
    data.Material = Stone();
    for (int vertices : c.meshes) {
      GameObject* o = Piece("Piece", nullptr, MeshOf(vertices), {Stone()});
      data.AddCombiner(*o->GetComponent<Engine::MeshFilter>(), 0);
    }
    EXPECT_EQ(data.Combines.size(), c.chunks) << c.meshes.size() << " meshes, the first of " << c.meshes[0];
  }
}

// Two parents of one group make one combined parent, with one mesh per
// material; a renderer of two materials feeds both; every vertex keeps its
// world position; the sources stop drawing but stay (with their colliders).
TEST_F(MeshCombinerTest, OneGroupOneMeshPerMaterialWithTheSourcesWorldPoses) {
  GameObject* left = Parent("Left", "Scenery");
  GameObject* right = Parent("Right", "Scenery");
  GameObject* wall = Piece("Wall", left, MeshOf(3), {Stone()}, {2, 0, 0});
  GameObject* crate = Piece("Crate", right, MeshOf(4), {Wood(), Stone()}, {0, 0, 5});
  crate->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
  const Vector3 crateVertex = crate->transform()->TransformPoint({3, 0, 0});  // vertex 3 of the crate: (3, 0, 0)

  CombineMeshOnStart* combiner = CombineAll();
  ASSERT_EQ(combiner->Combined().size(), 1u) << "one group";
  GameObject* combined = combiner->Combined()[0].get();
  EXPECT_EQ(combined->name(), "Combined_Group_Scenery");
  ASSERT_EQ(combined->transform()->childCount(), 2);
  GameObject* stone = combined->transform()->GetChild(0)->gameObject();
  GameObject* wood = combined->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(stone->name(), "Stone_0");
  EXPECT_EQ(wood->name(), "Wood_0");
  const Engine::Mesh* stoneMesh = stone->GetComponent<Engine::MeshFilter>()->sharedMesh();
  ASSERT_EQ(stoneMesh->vertexCount(), 3 + 4);
  EXPECT_EQ(stoneMesh->name(), "Mesh_Scenery_Stone_0");
  EXPECT_EQ(stoneMesh->triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(stoneMesh->vertices()[1], (Vector3{3, 0, 0})) << "the wall's vertex 1, moved with the wall";
  EXPECT_EQ(stoneMesh->vertices()[3 + 3], crateVertex) << "the crate's, turned with the crate";
  EXPECT_EQ(stone->GetComponent<Engine::MeshRenderer>()->sharedMaterial(), Stone());
  EXPECT_EQ(wood->GetComponent<Engine::MeshFilter>()->sharedMesh()->vertexCount(), 4);
  for (GameObject* source : {wall, crate}) {
    EXPECT_TRUE(source->activeSelf());
    EXPECT_FALSE(source->GetComponent<Engine::MeshRenderer>()->enabled()) << source->name();
  }
}

TEST_F(MeshCombinerTest, OptedOutAndInactiveObjectsAreLeftAlone) {
  GameObject* parent = Parent("Level", nullptr);
  GameObject* kept = Piece("Door", parent, MeshOf(3), {Stone()});
  GameObject* below = Piece("Handle", kept, MeshOf(3), {Stone()});
  kept->AddComponent<UncombinedMesh>()->SetUncombinedChilds(true);
  GameObject* hidden = Piece("Hidden", parent, MeshOf(3), {Stone()});
  hidden->SetActive(false);
  GameObject* combinedOne = Piece("Floor", parent, MeshOf(3), {Wood()});

  CombineMeshOnStart* combiner = CombineAll();
  ASSERT_EQ(combiner->Combined().size(), 1u);
  EXPECT_EQ(combiner->Combined()[0]->name(), "Combined_Group_CombineGroup");
  ASSERT_EQ(combiner->Combined()[0]->transform()->childCount(), 1);
  EXPECT_EQ(combiner->Combined()[0]->transform()->GetChild(0)->gameObject()->name(), "Wood_0");
  for (GameObject* left : {kept, below, hidden})
    EXPECT_TRUE(left->GetComponent<Engine::MeshRenderer>()->enabled()) << left->name();
  EXPECT_FALSE(combinedOne->GetComponent<Engine::MeshRenderer>()->enabled());
}

}  // namespace
