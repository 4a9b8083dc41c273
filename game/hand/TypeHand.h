#pragma once
// The hand variant, chosen from the worn skin: how the hand throws and what it does
// with what it catches.
enum class TypeHand { Normal = 0, IronMan = 1, Deadpool = 2, Thanos = 3, Xman = 4 };
