#pragma once
#include "engine/a/A.h"
#include "game/x/X.h"
