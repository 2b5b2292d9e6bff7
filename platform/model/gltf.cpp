// Reading glTF 2.0 binaries with tinygltf, into Model (see model.h for the
// frame and the rules).
#include "platform/engine/files.h"
#include "platform/model/model.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace Engine {

namespace {

constexpr size_t kMaxJoints = 64;

// The failure of one step, with what was expected there.
struct Failure {
  // Reads on from "a glTF 2.0 binary model with", which Decode puts in front, so the text names
  // what should be there and not what went wrong.
  std::string what;
};

// --- frames: glTF is right-handed, we are left-handed; X is mirrored --------

Vector3 Mirrored(Vector3 v) { return {-v.x, v.y, v.z}; }
// A mirror flips the axis's x and also the sense of the turn, which together leave x alone and
// negate y and z. A turn about X stays as it is, while 90 degrees about Y becomes -90.
Quaternion Mirrored(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

// The matrix as seen in the mirrored frame: S * m * S with S = diag(-1, 1, 1, 1).
Matrix4x4 Mirrored(const Matrix4x4& m) {
  Matrix4x4 r = m;
  // Only entries with exactly one of row and column at 0 change sign: m[0][3], the x translation,
  // flips, while m[0][0] would be negated twice and so stays.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if ((row == 0) != (col == 0)) r.m[row][col] = -m.m[row][col];
  return r;
}

// --- accessors -----------------------------------------------------------------

// Every element of an accessor as floats (normalised integers scaled to 0..1),
// `components` a element; checked against its buffer.
std::vector<float> ReadFloats(const tinygltf::Model& g, int index, int components, const std::string& what) {
  // The -1 that Attribute gives for a missing attribute is refused here too, so callers need no
  // check for a required one.
  if (index < 0 || size_t(index) >= g.accessors.size()) throw Failure{what + " with an accessor"};
  const tinygltf::Accessor& a = g.accessors[size_t(index)];
  if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
    throw Failure{what + " of " + std::to_string(components) + " components"};
  if (a.bufferView < 0 || size_t(a.bufferView) >= g.bufferViews.size()) throw Failure{what + " in a buffer view"};
  const tinygltf::BufferView& view = g.bufferViews[size_t(a.bufferView)];
  if (view.buffer < 0 || size_t(view.buffer) >= g.buffers.size()) throw Failure{what + " in a buffer"};
  const std::vector<unsigned char>& data = g.buffers[size_t(view.buffer)].data;
  const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  if (componentSize <= 0) throw Failure{what + " of a known component type"};
  const size_t element = size_t(componentSize) * size_t(components);
  // A byteStride of 0 means that the elements are packed with no gap.
  const size_t stride = view.byteStride ? view.byteStride : element;
  const size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride. Three positions of 12 bytes at a
  // stride of 16 end at start + 32 + 12 = 44, not 48.
  const size_t end = a.count == 0 ? start : start + stride * (a.count - 1) + element;
  // Checked against the view and the buffer both, since the view's own range may reach past the
  // data. After this the loop below can read without further checks.
  if (stride < element || end > view.byteOffset + view.byteLength || end > data.size())
    throw Failure{what + " that lies inside its buffer"};
  std::vector<float> out(a.count * size_t(components));
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < components; ++c) {
      const unsigned char* p = data.data() + start + i * stride + size_t(c) * size_t(componentSize);
      float& v = out[i * size_t(components) + size_t(c)];
      switch (a.componentType) {
        // Copied with memcpy because the bytes may not be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
        // A normalised 255 becomes 1.0, while a joint number 5, which is not normalised, stays 5.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0f : float(*p); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, p, 2);
          v = a.normalized ? u / 65535.0f : float(u);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, p, 4);
          v = float(u);
          break;
        }
        default: throw Failure{what + " of floats or unsigned integers"};
      }
      // A NaN would slip through later range checks, because comparisons with it are false;
      // stopping it here lets those checks be plain comparisons.
      if (!std::isfinite(v)) throw Failure{what + " of finite numbers"};
    }
  return out;
}

// Gives the accessor index, or -1 when the primitive lacks the attribute. Optional attributes are
// skipped on -1; POSITION passes it on to ReadFloats, which refuses it.
int Attribute(const tinygltf::Primitive& p, const char* name) {
  const auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// --- the parts of a model --------------------------------------------------------

class Reader {
 public:
  // Holds references only, so the three arguments must outlive the reader. The images are moved
  // out of their vector by ReadMaterials.
  Reader(const tinygltf::Model& g, Model& m, std::vector<std::unique_ptr<Texture>>& images)
      : g_(g), m_(m), images_(images) {}

  void Run() {
    // Nodes come first because meshes and skins translate their node indices through order_.
    // Materials come before meshes because a part points at a material already in the model.
    ReadNodes();
    ReadMaterials();
    for (size_t n = 0; n < g_.nodes.size(); ++n)
      if (g_.nodes[n].mesh >= 0) ReadMesh(int(n));
    for (size_t i = 0; i < g_.animations.size(); ++i) ReadAnimation(g_.animations[i], i);
  }

 private:
  static std::string At(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

  // Nodes parents first, so a bone's parent is always built before it.
  void ReadNodes() {
    std::vector<int> parent(g_.nodes.size(), -1);
    for (size_t n = 0; n < g_.nodes.size(); ++n)
      for (int child : g_.nodes[n].children) {
        // A parent already set means that a second node claims this child. Refusing that, along
        // with a node that is its own child, leaves only trees and longer loops to tell apart.
        if (child < 0 || size_t(child) >= g_.nodes.size() || parent[size_t(child)] >= 0 || size_t(child) == n)
          throw Failure{At("nodes", n) + " with children that are other nodes, each the child of one node"};
        parent[size_t(child)] = int(n);
      }
    order_.assign(g_.nodes.size(), -1);
    // Starts from the nodes without a parent and walks down. Nodes in a loop all have parents, so
    // they are not reached, and the count below comes out short: with nodes 1 and 2 as each
    // other's child and node 0 alone, 1 of 3 is added.
    for (size_t n = 0; n < g_.nodes.size(); ++n)
      if (parent[n] < 0) AddNode(int(n), -1, parent, 0);
    if (m_.nodes.size() != g_.nodes.size()) throw Failure{"nodes that form trees, not a loop"};
  }

  // Adds the node, then its subtree, depth first. parentIndex counts in Model::nodes, while n
  // counts in the glTF file.
  void AddNode(int n, int parentIndex, const std::vector<int>& parent, int depth) {
    // Bounds the recursion, so a very deep file cannot use up the stack.
    if (depth > 256) throw Failure{"nodes nested at most 256 deep"};
    const tinygltf::Node& node = g_.nodes[size_t(n)];
    if (!node.matrix.empty()) throw Failure{At("nodes", size_t(n)) + " with translation, rotation and scale, not a matrix"};
    Model::Node out;
    out.name = node.name;
    out.parent = parentIndex;
    // tinygltf leaves these lists empty when the file omits them, and the defaults of Model::Node
    // then stand.
    if (node.translation.size() == 3)
      out.position = Mirrored(Vector3{float(node.translation[0]), float(node.translation[1]), float(node.translation[2])});
    if (node.rotation.size() == 4)
      out.rotation = Mirrored(Quaternion{float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
                                         float(node.rotation[3])}.normalized());
    // Scale needs no mirroring: it lies on the matrix diagonal, where the two sign changes cancel.
    if (node.scale.size() == 3) out.scale = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    // Taken before push_back, so the size is the index the node is about to get. If glTF node 1 is
    // the root and node 0 its child, order_ ends as 1, 0.
    order_[size_t(n)] = int(m_.nodes.size());
    m_.nodes.push_back(out);
    const int self = order_[size_t(n)];
    for (int child : node.children) AddNode(child, self, parent, depth + 1);
  }

  void ReadMaterials() {
    for (const tinygltf::Material& gm : g_.materials) {
      // Each material has its own allocation, so the pointers that parts keep stay good as the
      // vector grows.
      auto material = std::make_unique<Material>();
      material->SetName(gm.name);
      const auto& pbr = gm.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        material->SetColor(Color(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                                 float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])));
      const int texture = pbr.baseColorTexture.index;
      if (texture >= 0) {
        if (size_t(texture) >= g_.textures.size()) throw Failure{"material " + gm.name + " with a texture of the file"};
        const int source = g_.textures[size_t(texture)].source;
        // A texture names its image through source. The slot can be null, since Decode fills up
        // the list with empty entries to match the file's image count.
        if (source < 0 || size_t(source) >= images_.size() || !images_[size_t(source)])
          throw Failure{"material " + gm.name + " with an image of the file"};
        material->SetMainTexture(images_[size_t(source)].get());
      }
      m_.materials.push_back(std::move(material));
    }
    // Only ownership moves; the Texture objects stay where they are, so the pointers given to
    // materials above still hold. It has to follow the loop, which looks images up in images_.
    for (auto& image : images_) m_.textures.push_back(std::move(image));
  }

  // Runs once for each node with a mesh, not once for each mesh. Two nodes sharing a glTF mesh get
  // separate Mesh objects, so each can carry the bind poses of its own node's skin.
  void ReadMesh(int n) {
    const tinygltf::Node& node = g_.nodes[size_t(n)];
    if (size_t(node.mesh) >= g_.meshes.size()) throw Failure{At("nodes", size_t(n)) + " with a mesh of the file"};
    // Both stay empty without a skin, and the joint count of 0 then makes ReadWeights refuse
    // vertex weights.
    std::vector<int> joints;
    std::vector<Matrix4x4> bindposes;
    if (node.skin >= 0) ReadSkin(node.skin, joints, bindposes);
    const tinygltf::Mesh& mesh = g_.meshes[size_t(node.mesh)];
    // A node's object draws one mesh with one material.
    if (mesh.primitives.size() != 1) throw Failure{"mesh " + mesh.name + " of one primitive (one material)"};
    const tinygltf::Primitive& primitive = mesh.primitives.front();
    const std::string where = "mesh " + mesh.name;
    Model::Part part;
    part.mesh = ReadPrimitive(primitive, where, joints.size());
    part.mesh->SetName(mesh.name);
    part.mesh->SetBindposes(bindposes);
    // Asked after the bind poses are set, so the mesh is judged as it will be used. An empty text
    // means no problem.
    if (const std::string problem = part.mesh->Problem(); !problem.empty())
      throw Failure{where + " that can be drawn (" + problem + ")"};
    // An index of -1 means that the primitive names no material; it passes this check and becomes
    // a null material below.
    if (primitive.material >= int(m_.materials.size())) throw Failure{where + " with a material of the file"};
    part.material = primitive.material >= 0 ? m_.materials[size_t(primitive.material)].get() : nullptr;
    part.node = order_[size_t(n)];
    part.joints = joints;
    m_.parts.push_back(std::move(part));
  }

  // Fills joints with Model::nodes indices in the skin's own order. JOINTS_0 and the bind poses
  // count in that order, so it must not be sorted or thinned out.
  void ReadSkin(int s, std::vector<int>& joints, std::vector<Matrix4x4>& bindposes) {
    if (size_t(s) >= g_.skins.size()) throw Failure{"a skin of the file"};
    const tinygltf::Skin& skin = g_.skins[size_t(s)];
    const std::string where = At("skins", size_t(s));
    if (skin.joints.empty() || skin.joints.size() > kMaxJoints)
      throw Failure{where + " with 1 to " + std::to_string(kMaxJoints) + " joints"};
    std::set<std::string> names;
    for (int joint : skin.joints) {
      if (joint < 0 || size_t(joint) >= g_.nodes.size()) throw Failure{where + " with joints that are nodes"};
      const std::string& name = g_.nodes[size_t(joint)].name;
      if (name.empty() || !names.insert(name).second) throw Failure{where + " with joints of unique names, not \"" + name + "\""};
      joints.push_back(order_[size_t(joint)]);
    }
    // glTF takes the matrices as identity when the skin gives none, so these stand if the next
    // line returns.
    bindposes.assign(joints.size(), Matrix4x4::identity());
    if (skin.inverseBindMatrices < 0) return;
    const std::vector<float> m = ReadFloats(g_, skin.inverseBindMatrices, 16, where + " inverse bind matrices");
    if (m.size() != joints.size() * 16) throw Failure{where + " with one inverse bind matrix per joint"};
    for (size_t j = 0; j < joints.size(); ++j) {
      Matrix4x4 b;
      // glTF stores matrices column by column. The x translation, row 0 of column 3, is float 12
      // of the 16, and Mirrored then negates it.
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) b.m[row][col] = m[j * 16 + size_t(col) * 4 + size_t(row)];
      bindposes[j] = Mirrored(b);
    }
  }

  std::unique_ptr<Mesh> ReadPrimitive(const tinygltf::Primitive& p, const std::string& where, size_t jointCount) {
    // -1 is tinygltf's mark for a mode not set, and glTF's default mode is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) throw Failure{where + " of triangles"};
    auto mesh = std::make_unique<Mesh>();
    const std::vector<float> position = ReadFloats(g_, Attribute(p, "POSITION"), 3, where + " POSITION");
    const size_t n = position.size() / 3;
    std::vector<Vector3> vertices(n), normals;
    for (size_t i = 0; i < n; ++i) vertices[i] = Mirrored(Vector3{position[i * 3], position[i * 3 + 1], position[i * 3 + 2]});
    mesh->SetVertices(vertices);
    if (const int a = Attribute(p, "NORMAL"); a >= 0) {
      const std::vector<float> v = ReadFloats(g_, a, 3, where + " NORMAL");
      for (size_t i = 0; i + 2 < v.size(); i += 3) normals.push_back(Mirrored(Vector3{v[i], v[i + 1], v[i + 2]}));
      mesh->SetNormals(normals);
    }
    if (const int a = Attribute(p, "TEXCOORD_0"); a >= 0) {
      const std::vector<float> v = ReadFloats(g_, a, 2, where + " TEXCOORD_0");
      std::vector<Vector2> uv;
      // glTF counts v from the top of the image and the engine from the bottom, so 0.25 becomes
      // 0.75.
      for (size_t i = 0; i + 1 < v.size(); i += 2) uv.push_back({v[i], 1 - v[i + 1]});
      mesh->SetUVs(uv);
    }
    if (const int a = Attribute(p, "COLOR_0"); a >= 0) {
      // Asking for four components refuses colours stored as RGB alone.
      const std::vector<float> v = ReadFloats(g_, a, 4, where + " COLOR_0 (RGBA)");
      std::vector<Color> colors;
      for (size_t i = 0; i + 3 < v.size(); i += 4) colors.push_back({v[i], v[i + 1], v[i + 2], v[i + 3]});
      mesh->SetColors(colors);
    }
    ReadWeights(p, where, jointCount, n, *mesh);
    std::vector<int> triangles;
    if (p.indices >= 0) {
      for (float i : ReadFloats(g_, p.indices, 1, where + " indices")) triangles.push_back(int(i));
    } else {
      // Without indices the vertices are taken in order: 0, 1, 2 form the first triangle and 3, 4,
      // 5 the second.
      for (size_t i = 0; i < n; ++i) triangles.push_back(int(i));
    }
    if (triangles.size() % 3 != 0) throw Failure{where + " with whole triangles"};
    // The mirror turns the winding: swap two corners to keep the front in front.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
    if (!mesh->SetTriangles(triangles)) throw Failure{where + " with indices of its vertices"};
    return mesh;
  }

  // Reads up to four joints a vertex and scales their weights to add up to 1. A mesh with neither
  // attribute is left without weights; one attribute without the other is refused.
  void ReadWeights(const tinygltf::Primitive& p, const std::string& where, size_t jointCount, size_t n, Mesh& mesh) {
    const int ja = Attribute(p, "JOINTS_0"), wa = Attribute(p, "WEIGHTS_0");
    if (ja < 0 && wa < 0) return;
    if (ja < 0 || wa < 0 || jointCount == 0) throw Failure{where + " with JOINTS_0 and WEIGHTS_0 on a skinned node"};
    const std::vector<float> j = ReadFloats(g_, ja, 4, where + " JOINTS_0");
    const std::vector<float> w = ReadFloats(g_, wa, 4, where + " WEIGHTS_0");
    if (j.size() != n * 4 || w.size() != n * 4) throw Failure{where + " with joints and weights for every vertex"};
    std::vector<BoneWeight> weights(n);
    for (size_t v = 0; v < n; ++v) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) {
        const float joint = j[v * 4 + size_t(k)];
        // Checked while still a float, before the cast. jointCount is at most kMaxJoints, so what
        // passes fits in uint16_t.
        if (joint < 0 || joint >= float(jointCount)) throw Failure{where + " JOINTS_0 with joints of its skin"};
        weights[v].bone[k] = uint16_t(joint);
        // Negative weights count as 0 and so do not lower the sum.
        weights[v].weight[k] = std::max(0.0f, w[v * 4 + size_t(k)]);
        sum += weights[v].weight[k];
      }
      // A sum of 0 would make the division below meaningless.
      if (sum <= 0) throw Failure{where + " WEIGHTS_0 above 0 for every vertex"};
      // Weights 2, 1, 1, 0 have the sum 4 and become 0.5, 0.25, 0.25, 0.
      for (float& weight : weights[v].weight) weight /= sum;
    }
    mesh.SetBoneWeights(weights);
  }

  // Gives the place of the node's name in m_.targets and adds the name on first use, so channels
  // that move the same node share one entry, across clips too. Clips keep only the name, so a
  // second node with it anywhere in the file would make the target ambiguous.
  int Target(int node, const std::string& where) {
    if (node < 0 || size_t(node) >= g_.nodes.size()) throw Failure{where + " with a target node"};
    const std::string& name = g_.nodes[size_t(node)].name;
    if (name.empty()) throw Failure{where + " whose target node has a name"};
    for (size_t n = 0; n < g_.nodes.size(); ++n)
      if (int(n) != node && g_.nodes[n].name == name) throw Failure{where + " whose target's name \"" + name + "\" is unique"};
    const auto found = std::find(m_.targets.begin(), m_.targets.end(), name);
    if (found != m_.targets.end()) return int(found - m_.targets.begin());
    m_.targets.push_back(name);
    return int(m_.targets.size()) - 1;
  }

  void ReadAnimation(const tinygltf::Animation& a, size_t index) {
    AnimationClip clip;
    // A clip without a name is called after its place, such as "animations[2]".
    clip.name = a.name.empty() ? At("animations", index) : a.name;
    const std::string where = "animation " + clip.name;
    for (size_t c = 0; c < a.channels.size(); ++c) {
      const tinygltf::AnimationChannel& gc = a.channels[c];
      const std::string at = where + " " + At("channels", c);
      if (gc.sampler < 0 || size_t(gc.sampler) >= a.samplers.size()) throw Failure{at + " with a sampler"};
      const tinygltf::AnimationSampler& s = a.samplers[size_t(gc.sampler)];
      AnimationChannel channel;
      channel.target = Target(gc.target_node, at);
      if (gc.target_path == "translation") channel.path = AnimationPath::Translation;
      else if (gc.target_path == "rotation") channel.path = AnimationPath::Rotation;
      else if (gc.target_path == "scale") channel.path = AnimationPath::Scale;
      else throw Failure{at + " of translation, rotation or scale, not " + gc.target_path};
      if (s.interpolation == "STEP") channel.interpolation = AnimationInterpolation::Step;
      else if (s.interpolation == "LINEAR" || s.interpolation.empty()) channel.interpolation = AnimationInterpolation::Linear;
      else if (s.interpolation == "CUBICSPLINE") channel.interpolation = AnimationInterpolation::CubicSpline;
      else throw Failure{at + " with STEP, LINEAR or CUBICSPLINE sampling"};
      channel.times = ReadFloats(g_, s.input, 1, at + " times");
      // The empty test comes first because front() needs an element. With the times sorted, a
      // first time of 0 or more holds for the rest.
      if (channel.times.empty() || !std::is_sorted(channel.times.begin(), channel.times.end()) || channel.times.front() < 0)
        throw Failure{at + " with key times of 0 or more, ascending"};
      const bool rotation = channel.path == AnimationPath::Rotation;
      const int components = rotation ? 4 : 3;
      const std::vector<float> v = ReadFloats(g_, s.output, components, at + " values");
      // A cubic spline key holds an in-tangent, a value and an out-tangent. Five such keys of a
      // rotation need 5 * 3 * 4 = 60 floats.
      const size_t perKey = channel.interpolation == AnimationInterpolation::CubicSpline ? 3 : 1;
      if (v.size() != channel.times.size() * perKey * size_t(components)) throw Failure{at + " with values for every key"};
      for (size_t i = 0; i < v.size(); i += size_t(components)) {
        if (rotation) {
          // Mirroring only flips signs, so it is right for spline tangents as well as for the
          // values between them.
          const Quaternion q = Mirrored(Quaternion{v[i], v[i + 1], v[i + 2], v[i + 3]});
          channel.values.push_back({q.x, q.y, q.z, q.w});
        } else {
          // Translations are mirrored like positions, while scales are the same in both frames.
          const Vector3 p = channel.path == AnimationPath::Translation ? Mirrored(Vector3{v[i], v[i + 1], v[i + 2]})
                                                                      : Vector3{v[i], v[i + 1], v[i + 2]};
          // Values are four wide for any path, so the last component is just filled with 0 here.
          channel.values.push_back({p.x, p.y, p.z, 0});
        }
      }
      // The clip lasts until the latest key of its channels; one that ends at 1.5 beside one that
      // ends at 2 gives 2.
      clip.length = std::max(clip.length, channel.times.back());
      clip.channels.push_back(std::move(channel));
    }
    // Looked up before the clip is added, or it would find itself.
    if (m_.FindClip(clip.name) >= 0) throw Failure{where + " named once"};
    m_.clips.push_back(std::move(clip));
  }

  const tinygltf::Model& g_;
  Model& m_;
  std::vector<std::unique_ptr<Texture>>& images_;
  std::vector<int> order_;  // glTF node index -> Model::nodes index
};

// Images decode through the engine's texture reader, kept aside by index.
struct Images {
  // The place in the list is the glTF image index, which ReadMaterials looks up through a
  // texture's source.
  std::vector<std::unique_ptr<Texture>> textures;
};

// tinygltf calls this for an image while it loads the file, with the Images that Decode registered
// as user. Returning false reports the image as failed, and the text added to err ends up in
// Decode's error.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
  auto& images = static_cast<Images*>(user)->textures;
  std::string error;
  auto texture = Texture::Decode({bytes, size_t(size)}, error);
  if (!texture) {
    if (err) *err += "image " + std::to_string(index) + ": " + error;
    return false;
  }
  texture->SetName(image->name);
  // The number of images is not known here, so the list grows as far as this index needs.
  if (images.size() <= size_t(index)) images.resize(size_t(index) + 1);
  images[size_t(index)] = std::move(texture);
  return true;
}

// Reads nothing but the file: no other file is opened for buffers or images.
bool NoFileExists(const std::string&, void*) { return false; }
// tinygltf asks for paths to be expanded; this one gives them back unchanged.
std::string SameName(const std::string& path, void*) { return path; }
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "the data inside the file, not another file (" + path + ")";
  return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

}  // namespace

// On a read failure the error text is left to ReadRegularFile. The bytes stay alive in this scope
// while Decode works on a view of them.
std::unique_ptr<Model> Model::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!ReadRegularFile(file, kMaxContentFileBytes, bytes, error)) return nullptr;
  return Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
}

// Works in two stages: tinygltf parses the file and has images decoded through LoadImage, then
// Reader checks the result and converts it into the engine's frame. Both loader callbacks must be
// set before the load.
std::unique_ptr<Model> Model::Decode(std::span<const uint8_t> glb, std::string& error) {
  tinygltf::TinyGLTF loader;
  Images images;
  loader.SetImageLoader(LoadImage, &images);
  loader.SetFsCallbacks({NoFileExists, SameName, NoFileRead, NoFileWrite, nullptr});
  tinygltf::Model g;
  std::string err, warn;
  // The loader takes an unsigned size, so a larger one would be cut short by the cast.
  if (glb.size() > UINT32_MAX ||
      !loader.LoadBinaryFromMemory(&g, &err, &warn, glb.data(), unsigned(glb.size()), "")) {
    error = "a glTF 2.0 binary model (the reader says: " + (err.empty() ? std::string("not a model") : err) + ")";
    return nullptr;
  }
  // Gives an entry to images that LoadImage did not fill, so the list matches the file's image
  // count.
  images.textures.resize(g.images.size());
  auto model = std::make_unique<Model>();
  try {
    Reader(g, *model, images.textures).Run();
  } catch (const Failure& failure) {
    error = "a glTF 2.0 binary model with " + failure.what;
    return nullptr;
  }
  return model;
}

}  // namespace Engine
