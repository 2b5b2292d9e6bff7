/*
 * Registers Model and ModelVisual as content types and has ".glb" files loaded through
 * Model::LoadFile.
 */
#include "platform/model/model.h"
#include "platform/model/model_visual.h"

namespace Engine {

void RegisterModelTypes() {
  Types::Register<Model>();
  Types::Register<ModelVisual>();
  Content::RegisterFileLoader(".glb", [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
    return Model::LoadFile(file, error);
  });
}

}  // namespace Engine
