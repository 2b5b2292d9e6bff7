#pragma once
// The rendering model in one include, and its registration with content.
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Engine {

// Registers every render type that content may name, and the PNG loader
// that turns "*.png" content files into textures. Hosts call it at start-up.
void RegisterRenderTypes();

}  // namespace Engine
