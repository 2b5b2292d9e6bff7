/*
 * Makes the rendering types and the PNG loader known to the content system, keeping no state
 * itself.
 */
#include "platform/render/render.h"

namespace Engine {

void RegisterRenderTypes() {
  Types::Register<Camera>();
  Types::Register<Light>();
  Types::Register<LODGroup>();
  Types::Register<Material>();
  Types::Register<Mesh>();
  Types::Register<MeshFilter>();
  Types::Register<MeshRenderer>();
  Types::Register<ParticleSystem>();
  Types::Register<ParticleSystemRenderer>();
  Types::Register<RenderSettingsAsset>();
  Types::Register<SkinnedMeshRenderer>();
  Types::Register<Sprite>();
  Types::Register<SpriteRenderer>();
  // LoadFile reads only the image header, so damaged pixel data shows up later, in pixels() or
  // CheckWhole().
  Content::RegisterFileLoader(".png", [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
    return Texture::LoadFile(file, error);
  });
}

}  // namespace Engine
