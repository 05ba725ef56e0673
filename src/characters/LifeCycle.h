#pragma once
// The life flags of a character: dead (cannot move, eats nothing) and held
// by an opponent's power (its walks pause, it eats nothing).

namespace quorvane {

class LifeCycle {
public:
    virtual ~LifeCycle() = default;

    virtual bool isDead() const = 0;
    virtual void setIsDead(bool value) = 0;
    virtual bool isVictimOfOpponentsPower() const = 0;
    virtual void setIsVictimOfOpponentsPower(bool value) = 0;
};

} // namespace quorvane
