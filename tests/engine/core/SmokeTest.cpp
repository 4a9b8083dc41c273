/*
 * Checks that an empty World can run one frame.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(Smoke, Builds) { engine::World w; w.frame(0.016); }
