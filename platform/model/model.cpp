/*
 * Finds a model's node by exact name; the first match wins.
 */
#include "platform/model/model.h"

namespace Engine {

int Model::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return int(i);
  return -1;
}

}  // namespace Engine
