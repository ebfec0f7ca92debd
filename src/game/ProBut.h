#pragma once
#include "game/OptComp.h"

#include <vector>

class OptionsMenuComp;
class ZGameObject;

// An option that opens a sub-menu of its own children (the entries): while
// it is its options menu's active control, the main loop calls UpdateActive,
// which moves a cursor over the entries, confirms one and goes back.
class ProBut : public OptComp
{
public:
    ZENTRIK_TYPE(ProBut, OptComp)

    static constexpr float kEntriesPerSecond = 5.0f;

    // Finds the options menu: the OptionsMenuComp of the owner's parent.
    void Update() override;
    // "axisy" (boolean).
    void ToJson(nlohmann::json& out) const override;
    // "axisy": only a boolean; required.
    void FromJson(const nlohmann::json& in) override;

    // Opens the sub-menu (once the options menu is known), uses up the
    // confirm input and clicks.
    void Activate() override;
    // mOptions := the owner's children, in order.
    virtual void CollectOptions();
    // The open sub-menu's pass: cursor, highlight, confirm, back.
    virtual void UpdateActive();

    bool mAxisY = false;                    // the entries are a vertical list
    OptionsMenuComp* mMenu = nullptr;       // found by Update; not owned
    ZGameObject* mSelectedOption = nullptr; // the entry under the cursor
    float mCursor = 0.0f;                   // in entries
    std::vector<ZGameObject*> mOptions;     // the owner's children; not owned

protected:
    // The OptionsMenuComp of the owner's parent, or null.
    OptionsMenuComp* OwnerMenu() const;
    // mMenu while it is still that menu; null otherwise (the editor may have
    // removed it since Update found it).
    OptionsMenuComp* CurrentMenu() const;
    // Tells the options menu that the sub-menu is closed.
    void CloseSubMenu() const;
};
