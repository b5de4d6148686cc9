// The shooter as the playfield rules call it back: score, the drop score, the attack stock of
// the battle modes, the character's reaction and launcher steps. CShooter implements it.
#pragma once

class CShooterLink {
public:
    virtual ~CShooterLink() = default;
    virtual void AddScore(int points) = 0;
    virtual void AddGroupScore(int n, int raisedCap) = 0;
    // To this shooter's own stock, in sixteenths of a bubble; never below 0.
    virtual void AddAttackStock(int amount) = 0;
    virtual int GetAttackStock() const = 0;
    virtual void ReactToEvent(int dropped) = 0;
    virtual void StepPositionIndex(int step) = 0;
    virtual int GetCharacter() const = 0;
    virtual int GetAttackMultiplier() const = 0;
    // The other player's shooter in the battle modes, else null.
    virtual CShooterLink* GetOpponent() const = 0;
};
