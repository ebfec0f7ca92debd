#pragma once
// Small component classes for tests of the object model and the files: they
// count their lifecycle calls and save one number.
#include "core/IComp.h"
#include "core/JsonValues.h"
#include "factory/Factory.h"

struct ComponentCalls
{
    int initialize = 0;
    int shutdown = 0;
    int setActive = 0;
};

// Saves and reads "Value" (a number, required).
class ProbeComp : public IComp
{
public:
    ZENTRIK_TYPE(ProbeComp, IComp)

    void Initialize() override { ++Calls().initialize; }
    void Shutdown() override { ++Calls().shutdown; }
    void ToJson(nlohmann::json& out) const override { out["Value"] = mValue; }
    void FromJson(const nlohmann::json& in) override { mValue = ReadNumber(in.at("Value")); }

    static ComponentCalls& Calls()
    {
        static ComponentCalls calls;
        return calls;
    }

    float mValue = 0.0f;
};

// Registered under ProbeComp, so GetComponent<ProbeComp> finds it.
class DerivedProbeComp : public ProbeComp
{
public:
    ZENTRIK_TYPE(DerivedProbeComp, ProbeComp)
};

// Makes the factory know both (the first registration of a name wins, so
// calling this again is harmless).
inline void RegisterTestComponents()
{
    RegisterCreator<ProbeComp>(*Factory::GetInstance());
    RegisterCreator<DerivedProbeComp>(*Factory::GetInstance());
}
