#pragma once
// Which way a launch pad was built to throw; scene data only.
enum class Direction { Left = 0, Right = 1, Forward = 2, Back = 3 };
