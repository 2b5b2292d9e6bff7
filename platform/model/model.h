#pragma once
// Models: meshes, materials, textures, skeletons and animation clips read
// from glTF 2.0 binary files ("models/enemy.glb"). A model is the animation
// library its clips form, so an animator controller names the same file for
// its clips; ModelVisual (model_visual.h) puts a model on an object.
//
// Files are read into the engine's frame: glTF's right-handed axes become
// our left-handed ones by mirroring X (positions, normals, rotations,
// bind matrices and clips alike, front faces kept in front), and texture
// rows count from the bottom. Only what the file itself holds is read: a
// buffer or image that points at another file is refused. Nodes carry
// translation, rotation and scale (not a matrix); a mesh is one primitive
// of triangles (one material); up to 64 joints a skin, whose names, like
// those of animated nodes, are unique, since bones are found by name.
#include "platform/animation/animation_clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Model : public AnimationLibrary {
  TW_REFLECT(Model, Engine::AnimationLibrary)
 public:
  // Everything comes from the file, nothing from JSON fields.
  template <class V>
  void Reflect(V& v) {
    AnimationLibrary::Reflect(v);
  }

  struct Node {
    std::string name;
    int parent = -1;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  // One drawn piece: a mesh with one material, on a node; skinned when it
  // has joints (node indices, in the order of the mesh's bind poses).
  struct Part {
    std::unique_ptr<Mesh> mesh;
    Material* material = nullptr;  // owned by the model; null: the default
    int node = -1;
    std::vector<int> joints;
  };

  // Parents before their children.
  std::vector<Node> nodes;
  std::vector<Part> parts;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Texture>> textures;

  int FindNode(std::string_view name) const;  // -1 when there is none

  // Null when the file is missing or not a model this reader takes, with
  // `error` saying what was expected, as content errors do.
  static std::unique_ptr<Model> LoadFile(const std::filesystem::path& file, std::string& error);
  static std::unique_ptr<Model> Decode(std::span<const uint8_t> glb, std::string& error);
};

// The model types content may name, and the reader of ".glb" files.
void RegisterModelTypes();

}  // namespace Engine
