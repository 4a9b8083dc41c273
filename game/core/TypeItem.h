#pragma once
// What the hand does with a caught item.
enum class TypeItem { Take = 0, Wall = 1, None = 2 };
