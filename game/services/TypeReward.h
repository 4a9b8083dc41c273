#pragma once
// What a rewarded advertisement is asked for; held while it runs.
enum class TypeReward { None = 0, Money = 1, Item = 2, ItemBonus = 3, Weapon = 4, Treasure = 5, TreasureKey = 6, Retry = 7 };
