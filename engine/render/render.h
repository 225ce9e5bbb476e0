#pragma once
// The render model in one include: camera, renderers, the render system.
#include "engine/render/animator.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/view.h"
