#pragma once
// The audio model in one include.
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/backend.h"
#include "engine/audio/null_backend.h"
