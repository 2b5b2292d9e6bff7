#include "core/meshes/mesh_combiner.h"

#include "platform/engine/world.h"

#include <algorithm>

namespace Core {

// --- finding the meshes --------------------------------------------------------------

bool ParentForCombineMesh::IsValidParent(const Engine::GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  const auto* uncombined = o.GetComponent<UncombinedMesh>();
  return !uncombined || !uncombined->IsUncombinedChilds();
}

std::vector<Engine::GameObject*> ParentForCombineMesh::FindTransfomsForCombine(Engine::GameObject& o) {
  std::vector<Engine::GameObject*> found;
  if (!IsValidParent(o)) return found;
  found.push_back(&o);
  for (Engine::Transform* child : o.transform()->children()) {
    std::vector<Engine::GameObject*> below = FindTransfomsForCombine(*child->gameObject());
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::vector<Engine::Ref<Engine::MeshRenderer>> ParentForCombineMesh::FindMeshesForCombine() const {
  std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
  for (Engine::GameObject* o : FindTransfomsForCombine(*gameObject()))
    if (auto* renderer = o->GetComponent<Engine::MeshRenderer>(); renderer && renderer->enabled())
      renderers.emplace_back(renderer);
  return renderers;
}

std::vector<Engine::Ref<Engine::MeshRenderer>> ParentForCombineMesh::MeshRenderersForCombine() const {
  return _alwaysFind ? FindMeshesForCombine() : _meshRenderersForCombine;
}

// --- one material's meshes -------------------------------------------------------------

bool CombineMaterialsData::EqualsMaterial(const Engine::Material* material) const {
  return Material && material && Material->name() == material->name();
}

void CombineMaterialsData::AddCombiner(const Engine::MeshFilter& meshFilter, int submeshIndex) {
  const Engine::Mesh* mesh = meshFilter.sharedMesh();
  if (!mesh) return;
  if (Combines.empty() || _lastCombinerVertexCount + mesh->vertexCount() > kMaxChunkVertices) {
    Combines.emplace_back();
    _lastCombinerVertexCount = 0;
  }
  _lastCombinerVertexCount += mesh->vertexCount();
  Combines.back().push_back({mesh, submeshIndex, meshFilter.transform()->localToWorldMatrix()});
}

// --- combining -------------------------------------------------------------------------------

namespace MeshCombiner {

std::vector<Engine::Ref<ParentForCombineMesh>> FindCombiners(Engine::GameObject* findInParent) {
  std::vector<ParentForCombineMesh*> found =
      findInParent ? findInParent->GetComponentsInChildren<ParentForCombineMesh>(true)
                   : Engine::World::Get().FindObjectsOfType<ParentForCombineMesh>(true);
  return {found.begin(), found.end()};
}

void RefindMeshesInParent(const std::vector<Engine::Ref<ParentForCombineMesh>>& parents) {
  for (const auto& parent : parents)
    if (parent) parent->RefindMeshes();
}

std::vector<CombineMeshesGroup> CalculateCombineMeshesGroup(const std::vector<Engine::Ref<ParentForCombineMesh>>& parents) {
  std::vector<CombineMeshesGroup> groups;
  for (const auto& parent : parents) {
    if (!parent) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const CombineMeshesGroup& g) { return g.GroupName == parent->GroupName(); });
    if (group == groups.end()) group = groups.insert(groups.end(), {parent->GroupName(), {}});
    const auto renderers = parent->MeshRenderersForCombine();
    group->MeshRenderers.insert(group->MeshRenderers.end(), renderers.begin(), renderers.end());
  }
  return groups;
}

namespace {
// The chunk's meshes in the space of `into`, as one triangle list.
std::unique_ptr<Engine::Mesh> Merge(const std::vector<CombineMaterialsData::Instance>& chunk, const Engine::Transform& into) {
  const Engine::Matrix4x4 toLocal = into.worldToLocalMatrix();
  std::vector<Engine::Vector3> vertices, normals;
  std::vector<Engine::Vector2> uv;
  std::vector<int> triangles;
  for (const auto& instance : chunk) {
    const Engine::Mesh& mesh = *instance.Mesh;
    const Engine::Matrix4x4 m = toLocal * instance.Transform;
    const int base = int(vertices.size());
    for (const Engine::Vector3& v : mesh.vertices()) vertices.push_back(m.MultiplyPoint3x4(v));
    const bool hasNormals = mesh.normals().size() == mesh.vertices().size();
    for (size_t i = 0; i < mesh.vertices().size(); ++i)
      normals.push_back(hasNormals ? m.MultiplyVector(mesh.normals()[i]).normalized() : Engine::Vector3::up());
    const bool hasUv = mesh.uv().size() == mesh.vertices().size();
    for (size_t i = 0; i < mesh.vertices().size(); ++i) uv.push_back(hasUv ? mesh.uv()[i] : Engine::Vector2{});
    for (int index : mesh.triangles()) triangles.push_back(base + index);
  }
  auto merged = std::make_unique<Engine::Mesh>();
  merged->SetVertices(vertices);
  merged->SetNormals(normals);
  merged->SetUVs(uv);
  merged->SetTriangles(triangles);
  return merged;
}
}  // namespace

Engine::GameObject* Combine(const CombineMeshesGroup& group, Engine::Transform* parentForCombines,
                            const std::string& groupName, bool isDisableCombined,
                            std::vector<std::unique_ptr<Engine::Mesh>>& meshes) {
  std::vector<CombineMaterialsData> materials;
  for (const auto& renderer : group.MeshRenderers) {
    if (!renderer) continue;
    const auto* filter = renderer->GetComponent<Engine::MeshFilter>();
    const auto& shared = renderer->sharedMaterials();
    for (size_t i = 0; filter && i < shared.size(); ++i) {
      auto data = std::find_if(materials.begin(), materials.end(),
                               [&](const CombineMaterialsData& d) { return d.EqualsMaterial(shared[i].get()); });
      if (data == materials.end()) {
        materials.emplace_back();
        materials.back().Material = shared[i].get();
        data = materials.end() - 1;
      }
      data->AddCombiner(*filter, int(i));
    }
    // The renderer goes, the object stays: scenery carries its colliders on
    // the same objects, and those must keep working.
    if (isDisableCombined) renderer->SetEnabled(false);
  }
  Engine::World& world = Engine::World::Get();
  Engine::GameObject* combined =
      world.CreateObject(groupName.empty() ? "Combined_Group" : "Combined_Group_" + groupName, parentForCombines);
  for (const CombineMaterialsData& data : materials)
    for (size_t k = 0; k < data.Combines.size(); ++k) {
      const std::string name = (data.Material ? data.Material->name() : std::string("None")) + "_" + std::to_string(k);
      Engine::GameObject* part = world.CreateObject(name, combined->transform());
      meshes.push_back(Merge(data.Combines[k], *part->transform()));
      meshes.back()->SetName("Mesh_" + group.GroupName + "_" + name);
      part->AddComponent<Engine::MeshFilter>()->SetMesh(meshes.back().get());
      part->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(data.Material);
    }
  return combined;
}

}  // namespace MeshCombiner

// --- the component ----------------------------------------------------------------------------

void CombineMeshOnStart::FindCombiners() { _parentForCombineMeshes = MeshCombiner::FindCombiners(_findInParent.get()); }

void CombineMeshOnStart::RefindMeshesInParent() { MeshCombiner::RefindMeshesInParent(_parentForCombineMeshes); }

void CombineMeshOnStart::CalculateCombineMeshesGroup() {
  _combineMeshesGroups = MeshCombiner::CalculateCombineMeshesGroup(_parentForCombineMeshes);
}

void CombineMeshOnStart::FindCombinersWithRecalculating() {
  FindCombiners();
  RefindMeshesInParent();
  CalculateCombineMeshesGroup();
}

void CombineMeshOnStart::Start() {
  if (_findAndReclculateOnStart) FindCombinersWithRecalculating();
  Engine::Transform* parent = _parentForCombined ? _parentForCombined->transform() : nullptr;
  for (const CombineMeshesGroup& group : _combineMeshesGroups)
    _combined.emplace_back(MeshCombiner::Combine(group, parent, group.GroupName, true, _meshes));
}

}  // namespace Core
