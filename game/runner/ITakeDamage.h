#pragma once
// Whatever a bullet or a trap can hurt.
class ITakeDamage {
public:
    virtual ~ITakeDamage() = default;
    virtual void TakeDamage() = 0;
};
