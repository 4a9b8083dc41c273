#pragma once
// Whatever can be brought back after a death.
class IRevive {
public:
    virtual ~IRevive() = default;
    virtual void Reive() = 0;
};
