#pragma once
// The kind of shop item.
enum class TypeItemShop { Hat = 0, Skin = 1, Pet = 2 };
