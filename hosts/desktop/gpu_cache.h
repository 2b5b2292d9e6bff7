#pragma once
// GPU copies of the meshes and textures the scene and the interface draw
// with: made on first use, made again when the asset's version rises, and
// freed once the asset has been destroyed.
#include "hosts/desktop/gl_api.h"
#include "hosts/desktop/mesh_parts.h"
#include "platform/engine/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Desktop {

// The one vertex layout of the scene shaders: attribute 0 position, 1
// normal, 2 uv, 3 colour. Skinned meshes add a second buffer of SkinVertex:
// attribute 4 the four bones (as floats), 5 their weights.
struct Vertex {
  Engine::Vector3 position;
  Engine::Vector3 normal;
  Engine::Vector2 uv;
  Engine::Color color = Engine::Color::white();
};

struct SkinVertex {
  float bone[4] = {0, 0, 0, 0};
  float weight[4] = {1, 0, 0, 0};
};

class GpuCache {
 public:
  struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint skin = 0;  // the SkinVertex buffer of a mesh with bone weights
    GLsizei indexCount = 0;
    // The index list in parts that lie together (see mesh_parts.h); one
    // part for a small mesh or one bent by bones.
    std::vector<MeshPart> parts;
  };

  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Null for a mesh that cannot be drawn (its problem is logged once).
  const MeshBuffers* Mesh(const Engine::Mesh& mesh);
  // The texture's GPU copy; the white texture for none or an empty one.
  GLuint Texture(const Engine::Texture* texture);
  GLuint white() const { return white_; }

  // Draws triangles from vertices made this frame (sprites, particles).
  void DrawStream(std::span<const Vertex> triangles);

  // Frees the copies of destroyed assets; once a frame.
  void Sweep();

 private:
  struct MeshEntry {
    Engine::Ref<Engine::Mesh> mesh;
    uint32_t version = 0;
    MeshBuffers buffers;
  };
  struct TextureEntry {
    Engine::Ref<Engine::Texture> texture;
    uint32_t version = 0;
    GLuint id = 0;
  };
  void Upload(const Engine::Mesh& mesh, MeshBuffers& buffers);
  void UploadSkin(const Engine::Mesh& mesh, MeshBuffers& buffers);
  const std::vector<Engine::Vector3>& NormalsOf(const Engine::Mesh& mesh);
  static void Upload(const Engine::Texture& texture, GLuint id);

  std::unordered_map<uint64_t, MeshEntry> meshes_;
  std::unordered_map<uint64_t, TextureEntry> textures_;
  std::unordered_set<uint64_t> badMeshes_;
  GLuint white_ = 0;
  MeshBuffers stream_;
  // Reused by every mesh upload.
  std::vector<Vertex> stagedVertices_;
  std::vector<SkinVertex> stagedSkin_;
  std::vector<GLuint> stagedIndices_;
  Engine::Mesh normalsScratch_;
};

// Binds attributes 0..3 to the layout of Vertex in the bound array buffer.
void DescribeVertexLayout();

}  // namespace Desktop
