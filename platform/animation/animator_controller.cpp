/*
 * Compiles a controller's data into an AnimatorGraph on first need and keeps it, so later edits to
 * the data have no effect.
 */
#include "platform/animation/animator_controller.h"

#include "platform/animation/animator_graph.h"
#include "platform/engine/log.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Stores true as 1 and false as 0; text, null, arrays or objects report an error and leave v
// unchanged.
void FieldTraits<AnimatorParameterDefault>::Load(const Json& j, AnimatorParameterDefault& v, LoadContext& ctx) {
  if (j.is_boolean())
    v.value = j.get<bool>() ? 1.0f : 0.0f;
  else if (j.is_number())
    FieldTraits<float>::Load(j, v.value, ctx);
  else
    ctx.Error("a number, true or false");
}

AnimatorController::AnimatorController() = default;
// Defined here because unique_ptr needs the complete AnimatorGraph to delete it, and the header
// only forward-declares it.
AnimatorController::~AnimatorController() = default;

const AnimatorGraph& AnimatorController::Graph() const {
  if (!graph_) {
    graph_ = std::make_unique<AnimatorGraph>(CompileAnimatorGraph(*this));
    // Not reached when CheckLoaded compiled the graph first.
    for (const std::string& line : graph_->problems) Log::Error(line);
  }
  return *graph_;
}

const std::vector<std::string>& AnimatorController::Problems() const { return Graph().problems; }

void AnimatorController::CheckLoaded(std::vector<std::string>& problems) const {
  // A loaded controller's problems are content errors, reported by the
  // loader: compile it here without logging them a second time.
  if (!graph_) graph_ = std::make_unique<AnimatorGraph>(CompileAnimatorGraph(*this));
  problems.insert(problems.end(), graph_->problems.begin(), graph_->problems.end());
}

}  // namespace Engine
