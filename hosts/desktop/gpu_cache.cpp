/*
 * Keeps GL copies of engine meshes and textures, keyed by instance id, and refreshes a copy when
 * the object's version number changes. Mesh and Texture look up the entry, create it if needed and
 * upload through shared staging lists, while DrawStream sends short-lived triangles through one
 * buffer of its own. Sweep frees the copies whose engine object is gone. All of it, the destructor
 * included, needs the GL context current.
 */
#include "hosts/desktop/gpu_cache.h"

#include "platform/engine/log.h"

#include <cstddef>
#include <vector>

namespace Desktop {

// Position 3, normal 3, uv 2 and colour 4 make the 12 floats; padding or a new field would shift
// what the attributes read.
static_assert(sizeof(Vertex) == 12 * sizeof(float), "the shaders read Vertex as 12 packed floats");

// Records the layout in the vertex array bound at the time, reading from the bound
// GL_ARRAY_BUFFER, so both must be bound before the call. The indices 0 to 3 have to agree with
// the shaders' inputs.
void DescribeVertexLayout() {
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    gl::EnableVertexAttribArray(index);
    gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 3, offsetof(Vertex, normal));
  attribute(2, 2, offsetof(Vertex, uv));
  attribute(3, 4, offsetof(Vertex, color));
}

namespace {

GpuCache::MeshBuffers NewBuffers(bool indexed) {
  GpuCache::MeshBuffers b;
  gl::GenVertexArrays(1, &b.vao);
  gl::GenBuffers(1, &b.vbo);
  gl::BindVertexArray(b.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, b.vbo);
  DescribeVertexLayout();
  if (indexed) {
    gl::GenBuffers(1, &b.ibo);
    // The vertex array remembers its index buffer, so Upload can fill it after binding the vertex
    // array alone.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  }
  gl::BindVertexArray(0);
  return b;
}

void FreeBuffers(GpuCache::MeshBuffers& b) {
  gl::DeleteVertexArrays(1, &b.vao);
  gl::DeleteBuffers(1, &b.vbo);
  if (b.skin) gl::DeleteBuffers(1, &b.skin);
  if (b.ibo) gl::DeleteBuffers(1, &b.ibo);
  // Clearing the names keeps a deleted buffer from being used or freed again.
  b = {};
}

// Returns with the new texture still bound, which the constructor relies on for its upload.
GLuint NewTexture() {
  GLuint id = 0;
  gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // This filter reads the smaller levels, and a texture without them counts as incomplete, so each
  // upload is followed by GenerateMipmap.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

}  // namespace

GpuCache::GpuCache() {
  // One white texel, handed out wherever there is no usable texture, so callers always have
  // something to bind.
  white_ = NewTexture();
  const uint8_t white[4] = {255, 255, 255, 255};
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::GenerateMipmap(GL_TEXTURE_2D);
  stream_ = NewBuffers(false);
}

GpuCache::~GpuCache() {
  for (auto& [id, entry] : meshes_) FreeBuffers(entry.buffers);
  for (auto& [id, entry] : textures_) gl::DeleteTextures(1, &entry.id);
  gl::DeleteTextures(1, &white_);
  FreeBuffers(stream_);
}

// An unchanged version returns the stored buffers without checking the mesh again. The buffers are
// null for a mesh that reports a problem.
const GpuCache::MeshBuffers* GpuCache::Mesh(const Engine::Mesh& mesh) {
  auto it = meshes_.find(mesh.instanceId());
  if (it != meshes_.end() && it->second.version == mesh.version()) return &it->second.buffers;
  if (const std::string problem = mesh.Problem(); !problem.empty()) {
    // insert() says whether the id is new, so a bad mesh asked for every frame is logged once.
    if (badMeshes_.insert(mesh.instanceId()).second)
      Engine::Log::Error("mesh \"" + mesh.name() + "\" cannot be drawn: " + problem);
    return nullptr;
  }
  if (it == meshes_.end()) {
    it = meshes_.emplace(mesh.instanceId(), MeshEntry{}).first;
    // The handle is what Sweep tests to see whether the mesh still exists; the cast only serves
    // its non-const parameter.
    it->second.mesh.Reset(const_cast<Engine::Mesh*>(&mesh));
    it->second.buffers = NewBuffers(true);
  }
  it->second.version = mesh.version();
  Upload(mesh, it->second.buffers);
  return &it->second.buffers;
}

// Meshes written without normals are lit by the ones the engine computes.
const std::vector<Engine::Vector3>& GpuCache::NormalsOf(const Engine::Mesh& mesh) {
  // The computed normals live in the shared scratch mesh, so the returned reference is good only
  // until the next call that has to compute some.
  if (!mesh.normals().empty()) return mesh.normals();
  normalsScratch_.SetVertices(mesh.vertices());
  normalsScratch_.SetTriangles(mesh.triangles());
  normalsScratch_.RecalculateNormals();
  return normalsScratch_.normals();
}

void GpuCache::Upload(const Engine::Mesh& mesh, MeshBuffers& buffers) {
  // The staging lists keep their storage: a mesh refilled every frame (a
  // view cone) uploads without allocating once they have held its size.
  const auto& positions = mesh.vertices();
  const auto& normals = NormalsOf(mesh);
  stagedVertices_.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    Vertex& v = stagedVertices_[i];
    // The staging list still holds the last mesh's values; starting from a fresh Vertex gives the
    // defaults when there is no uv or colour list.
    v = Vertex{};
    v.position = positions[i];
    v.normal = normals[i];
    if (!mesh.uv().empty()) v.uv = mesh.uv()[i];
    if (!mesh.colors().empty()) v.color = mesh.colors()[i];
  }
  stagedIndices_.assign(mesh.triangles().begin(), mesh.triangles().end());
  // A skinned mesh stays one part with the mesh's own bounds, because its bones move the vertices
  // away from the positions a split would go by.
  if (mesh.boneWeights().empty()) {
    SplitIntoParts(positions, stagedIndices_, buffers.parts);
  } else {
    buffers.parts.clear();
    buffers.parts.push_back({0, uint32_t(stagedIndices_.size()), mesh.bounds()});
  }
  gl::BindVertexArray(buffers.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(stagedVertices_.size() * sizeof(Vertex)), stagedVertices_.data(),
                 GL_DYNAMIC_DRAW);
  // No index buffer is bound here, as the vertex array bound above brings its own.
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(stagedIndices_.size() * sizeof(GLuint)), stagedIndices_.data(),
                 GL_DYNAMIC_DRAW);
  UploadSkin(mesh, buffers);
  gl::BindVertexArray(0);
  buffers.indexCount = GLsizei(stagedIndices_.size());
}

// With the mesh's vertex array bound: its bones and weights, or none.
void GpuCache::UploadSkin(const Engine::Mesh& mesh, MeshBuffers& buffers) {
  const auto& weights = mesh.boneWeights();
  if (weights.empty()) {
    // A mesh may have had weights in an earlier version, so the two attributes are switched off
    // explicitly. The skin buffer is kept for later use.
    gl::DisableVertexAttribArray(4);
    gl::DisableVertexAttribArray(5);
    return;
  }
  stagedSkin_.resize(weights.size());
  for (size_t i = 0; i < weights.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      // The attribute is declared as GL_FLOAT below, so the bone indices are converted to floats.
      stagedSkin_[i].bone[k] = float(weights[i].bone[k]);
      stagedSkin_[i].weight[k] = weights[i].weight[k];
    }
  if (!buffers.skin) gl::GenBuffers(1, &buffers.skin);
  // VertexAttribPointer takes the buffer bound at that moment, so attributes 4 and 5 read from the
  // skin buffer while 0 to 3 keep the vertex buffer.
  gl::BindBuffer(GL_ARRAY_BUFFER, buffers.skin);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(stagedSkin_.size() * sizeof(SkinVertex)), stagedSkin_.data(),
                 GL_DYNAMIC_DRAW);
  gl::EnableVertexAttribArray(4);
  gl::VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), reinterpret_cast<void*>(offsetof(SkinVertex, bone)));
  gl::EnableVertexAttribArray(5);
  gl::VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<void*>(offsetof(SkinVertex, weight)));
}

GLuint GpuCache::Texture(const Engine::Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
  auto it = textures_.find(texture->instanceId());
  if (it == textures_.end()) {
    it = textures_.emplace(texture->instanceId(), TextureEntry{}).first;
    it->second.texture.Reset(const_cast<Engine::Texture*>(texture));
    it->second.id = NewTexture();
    // For a texture at version 7 this stores 8; the test below finds them different, stores 7 and
    // uploads.
    it->second.version = texture->version() + 1;  // forces the first upload
  }
  if (it->second.version != texture->version()) {
    it->second.version = texture->version();
    Upload(*texture, it->second.id);
  }
  return it->second.id;
}

void GpuCache::Upload(const Engine::Texture& texture, GLuint id) {
  // Rows bottom first, as the engine keeps them, is how GL counts them too.
  gl::BindTexture(GL_TEXTURE_2D, id);
  // Rows are packed without gaps. With an alignment of 8, a row 3 pixels wide, 12 bytes, would be
  // read as 16.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
  gl::GenerateMipmap(GL_TEXTURE_2D);
}

// Replaces the stream buffer's contents on each call and draws them at once; program, texture and
// other state are whatever the caller has set.
void GpuCache::DrawStream(std::span<const Vertex> triangles) {
  if (triangles.empty()) return;
  gl::BindVertexArray(stream_.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
  // Orphaning the old storage lets the driver keep drawing from it meanwhile.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(triangles.size_bytes()), triangles.data(), GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.size()));
  gl::BindVertexArray(0);
}

// erase() returns the next entry, so the iterator is advanced by hand only for entries that stay.
// The GL objects are freed first, while the entry still holds their names.
void GpuCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh) {
      ++it;
      continue;
    }
    FreeBuffers(it->second.buffers);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture) {
      ++it;
      continue;
    }
    gl::DeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
}

}  // namespace Desktop
