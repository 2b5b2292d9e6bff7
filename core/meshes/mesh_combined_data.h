#pragma once
// Combined meshes written to files by the level tools. The game does not
// read them: levels combine their scenery when they start.
//
//   {"type": "MeshCombinedData", "fields": {"Meshes": ["meshes/Station01_Floor_0"]}}
#include "platform/engine/content.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/mesh.h"

#include <vector>

namespace Core {

class MeshCombinedData : public Engine::Asset {
  TW_REFLECT(MeshCombinedData, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("Meshes", Meshes);
  }
  std::vector<Engine::Ref<Engine::Mesh>> Meshes;
};

// Marks, for the level tools, an object whose combined meshes go to a file.
class CombineMeshInFile : public Engine::Behaviour {
  TW_REFLECT(CombineMeshInFile, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }
};

}  // namespace Core
