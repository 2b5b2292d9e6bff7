/*
 * Merges the meshes of grouped renderers into new objects, one per material and chunk. Parents are
 * first gathered into groups by name; Combine then sorts a group's renderers into material data,
 * and MergeChunk writes each chunk out as one mesh in the space of a new combined parent. A
 * CombinedMeshes component on that parent owns the results, while the mesh filters below it get
 * plain pointers.
 */
#include "core/meshes/mesh_combiner.h"

#include "platform/engine/world.h"

#include <algorithm>

namespace Core {

namespace {

// The sign of the upper-left 3x3 part tells whether a matrix mirrors: scale (-1, 1, 1) gives -1,
// while (-1, -1, 1) gives 1, a plain half turn.
float Determinant3(const Engine::Matrix4x4& a) {
  const auto& m = a.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Engine meshes hold a single sub-mesh: every triangle is in sub-mesh 0.
bool HasSubMesh(const Engine::Mesh& mesh, int index) { return index == 0 && mesh.triangleCount() > 0; }

// A mesh written without normals is lit by computed ones when drawn alone;
// the combined mesh carries those, so it is lit the same.
const std::vector<Engine::Vector3>& NormalsOf(const Engine::Mesh& mesh, Engine::Mesh& scratch) {
  // The reference returned may point into scratch, so it holds only until scratch is used again;
  // MergeChunk copies the normals out before its next call.
  if (!mesh.normals().empty()) return mesh.normals();
  scratch.SetVertices(mesh.vertices());
  scratch.SetTriangles(mesh.triangles());
  scratch.RecalculateNormals();
  return scratch.normals();
}

std::string MaterialText(const Engine::Material* material) { return material ? material->name() : "None"; }

// The material data of `material` in `datas`, made on first use.
CombineMaterialsData& DataFor(std::vector<CombineMaterialsData>& datas, Engine::Material* material) {
  for (CombineMaterialsData& data : datas)
    if (data.EqualsMaterial(material)) return data;
  // The reference returned points into datas, and a later call that adds an entry may move it, so
  // use it right away, as Combine does.
  CombineMaterialsData& made = datas.emplace_back();
  made.Material.Reset(material);
  return made;
}

}  // namespace

// Growing the vector moves the unique_ptrs, not the meshes, so pointers handed out earlier stay
// valid.
Engine::Mesh* CombinedMeshes::Add(std::unique_ptr<Engine::Mesh> mesh) { return meshes_.emplace_back(std::move(mesh)).get(); }

std::vector<ParentForCombineMesh*> MeshCombiner::FindCombiners(const Engine::GameObject* findInParent) {
  if (!findInParent) return Engine::World::Get().FindObjectsOfType<ParentForCombineMesh>();
  return findInParent->GetComponentsInChildren<ParentForCombineMesh>();
}

void MeshCombiner::RefindMeshesInParent(const std::vector<ParentForCombineMesh*>& parents) {
  for (ParentForCombineMesh* parent : parents) parent->RefindMeshes();
}

std::vector<CombineMeshesGroup> MeshCombiner::CalculateCombineMeshesGroup(
    const std::vector<ParentForCombineMesh*>& parents) {
  std::vector<CombineMeshesGroup> groups;
  for (const ParentForCombineMesh* parent : parents) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const CombineMeshesGroup& g) { return g.GroupName == parent->GroupName(); });
    // insert returns an iterator to the new element that is valid even if the vector reallocated,
    // so the renderers below reach the right group.
    if (group == groups.end()) group = groups.insert(groups.end(), CombineMeshesGroup{parent->GroupName(), {}});
    for (Engine::MeshRenderer* renderer : parent->MeshRenderersForCombine()) group->MeshRenderers.emplace_back(renderer);
  }
  return groups;
}

Engine::GameObject* MeshCombiner::Combine(const CombineMeshesGroup& combineMeshesGroups,
                                          Engine::Transform* parentForCombines, const std::string& groupName,
                                          bool isDisableCombined) {
  std::vector<CombineMaterialsData> datas;
  for (const auto& ref : combineMeshesGroups.MeshRenderers) {
    Engine::MeshRenderer* renderer = ref.get();
    const Engine::MeshFilter* filter = renderer ? renderer->GetComponent<Engine::MeshFilter>() : nullptr;
    // Nothing to merge, or a mesh that could not be drawn either: left as it is.
    if (!filter || !filter->sharedMesh() || !filter->sharedMesh()->Problem().empty()) continue;
    const auto& materials = renderer->sharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i) DataFor(datas, materials[i].get()).AddCombiner(*filter, int(i));
    if (isDisableCombined) renderer->gameObject()->SetActive(false);
  }

  // When no renderer was usable, datas is empty and the result is a combined parent without
  // children.
  Engine::World& world = Engine::World::Get();
  Engine::GameObject* combined =
      world.CreateObject(groupName.empty() ? "Combined_Group" : "Combined_Group_" + groupName, parentForCombines);
  auto* owner = combined->AddComponent<CombinedMeshes>();
  // Source local to world, then world to combined local: this keeps each vertex at its old world
  // place wherever parentForCombines stands.
  const Engine::Matrix4x4 toCombined = combined->transform()->worldToLocalMatrix();
  for (const CombineMaterialsData& data : datas)
    for (size_t k = 0; k < data.Combines.size(); ++k) {
      Engine::GameObject* object =
          world.CreateObject(MaterialText(data.Material.get()) + "_" + std::to_string(k), combined->transform());
      auto mesh = std::make_unique<Engine::Mesh>();
      // The mesh name uses the group's own name, the combined parent the groupName argument;
      // CombineMeshOnStart passes the same string for both.
      mesh->SetName("Mesh_" + combineMeshesGroups.GroupName + "_" + object->name());
      MergeChunk(data.Combines[k], toCombined, *mesh);
      object->AddComponent<Engine::MeshFilter>()->SetMesh(owner->Add(std::move(mesh)));
      object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(data.Material.get());
    }
  return combined;
}

void MeshCombiner::MergeChunk(const std::vector<MeshInstance>& chunk, const Engine::Matrix4x4& toTarget,
                              Engine::Mesh& merged) {
  // Texture coordinates and colors are optional per mesh, but once one instance has them the whole
  // chunk needs them, so this first pass decides before the second one fills the gaps.
  bool anyUv = false, anyColors = false;
  size_t vertexCount = 0, indexCount = 0;
  for (const MeshInstance& instance : chunk) {
    anyUv |= !instance.mesh->uv().empty();
    anyColors |= !instance.mesh->colors().empty();
    vertexCount += size_t(instance.mesh->vertexCount());
    indexCount += instance.mesh->triangles().size();
  }
  std::vector<Engine::Vector3> vertices, normals;
  std::vector<Engine::Vector2> uv;
  std::vector<Engine::Color> colors;
  std::vector<int> triangles;
  vertices.reserve(vertexCount);
  normals.reserve(vertexCount);
  triangles.reserve(indexCount);
  Engine::Mesh scratch;
  for (const MeshInstance& instance : chunk) {
    const Engine::Mesh& mesh = *instance.mesh;
    // Source indices count from their own mesh's first vertex: with 100 vertices already merged,
    // index 3 becomes 103.
    const int base = int(vertices.size());
    const Engine::Matrix4x4 place = toTarget * instance.transform;
    // Normals go by the inverse transpose, so a stretched box keeps them square to its faces.
    const Engine::Matrix4x4 normalPlace = place.inverse().transpose();
    for (const Engine::Vector3& v : mesh.vertices()) vertices.push_back(place.MultiplyPoint3x4(v));
    for (const Engine::Vector3& n : NormalsOf(mesh, scratch)) normals.push_back(normalPlace.MultiplyVector(n).normalized());
    if (anyUv) {
      // vertices already includes this mesh, so with 4 vertices before it and 3 of its own, uv
      // grows from 4 entries to 7 and entry n still belongs to vertex n.
      if (mesh.uv().empty()) uv.resize(vertices.size());
      else uv.insert(uv.end(), mesh.uv().begin(), mesh.uv().end());
    }
    if (anyColors) {
      if (mesh.colors().empty()) colors.resize(vertices.size(), Engine::Color::white());
      else colors.insert(colors.end(), mesh.colors().begin(), mesh.colors().end());
    }
    // Checked after the vertices are in: a sub-mesh that is not there adds no triangles, yet
    // normals, coordinates and colors stay matched to the vertices.
    if (!HasSubMesh(mesh, instance.subMeshIndex)) continue;
    // A mirroring matrix turns the winding; the merged mesh is drawn unmirrored, so turn it back.
    const bool mirrored = Determinant3(place) < 0;
    const auto& source = mesh.triangles();
    // Swapping the last two corners reverses a triangle: 0, 1, 2 becomes 0, 2, 1. One or two
    // indices left over at the end are dropped.
    for (size_t i = 0; i + 2 < source.size(); i += 3) {
      triangles.push_back(base + source[i]);
      triangles.push_back(base + source[mirrored ? i + 2 : i + 1]);
      triangles.push_back(base + source[mirrored ? i + 1 : i + 2]);
    }
  }
  merged.Clear();
  merged.SetVertices(vertices);
  merged.SetNormals(normals);
  merged.SetUVs(uv);
  merged.SetColors(colors);
  merged.SetTriangles(triangles);
}

}  // namespace Core
