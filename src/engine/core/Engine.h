#pragma once

// The core of the engine in one include, for game code and tests.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector.h"
