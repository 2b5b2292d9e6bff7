#pragma once
// The rendering model in one include, and its registration with content.
#include "render/camera.h"
#include "render/frustum.h"
#include "render/light.h"
#include "render/lod_group.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/particle_system.h"
#include "render/primitives.h"
#include "render/render_settings.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/texture.h"

namespace Engine {

// Registers every render type that content may name, and the PNG loader
// that turns "*.png" content files into textures. Hosts call it at start-up.
void RegisterRenderTypes();

}  // namespace Engine
