/*
 * Checks how type records are registered, linked and named. RegisterType finds or creates the
 * records for a name and its parent in one shared registry, and links them both ways: a parent
 * pointer in the child and a children map in the parent. The two directions can disagree once a
 * name is registered twice. Later tests cover the cleaning of type names and the classes declared
 * with ZENTRIK_TYPE, whose records IsSameOrDerived compares.
 */
#include "factory/TypeRegistry.h"
#include "core/ISystem.h"

#include <gtest/gtest.h>

// The registry is process-wide, so each test uses names of its own.

TEST(TypeRegistry, RegisteringUnderAnUnknownParentCreatesAParentWithoutParent)
{
    TypeRecord* child = RegisterType("TrChild1", "TrParent1");
    TypeRecord* parent = &TypeRegistry().at("TrParent1");

    EXPECT_EQ(child->name, "TrChild1");
    EXPECT_EQ(child->parent, parent);
    EXPECT_EQ(parent->parent, nullptr);
    EXPECT_EQ(parent->children.at("TrChild1"), child);

    // Registering the parent later under a third name lists it there but
    // never links it: the record already existed.
    TypeRecord* again = RegisterType("TrParent1", "TrGrand1");
    EXPECT_EQ(again, parent);
    EXPECT_EQ(parent->parent, nullptr);
    EXPECT_EQ(TypeRegistry().at("TrGrand1").children.at("TrParent1"), parent);
}

// The parent pointer is settled by the first registration, while every registration adds to the
// children of the parent it names. A walk down from TrParentB therefore reaches a record whose own
// chain leads up to TrParentA.
TEST(TypeRegistry, SecondRegistrationKeepsTheFirstParentAndListsUnderBoth)
{
    TypeRecord* first = RegisterType("TrTwice", "TrParentA");
    TypeRecord* second = RegisterType("TrTwice", "TrParentB");

    EXPECT_EQ(first, second);
    EXPECT_EQ(first->parent->name, "TrParentA");
    EXPECT_EQ(TypeRegistry().at("TrParentA").children.at("TrTwice"), first);
    EXPECT_EQ(TypeRegistry().at("TrParentB").children.at("TrTwice"), first);
}

TEST(TypeRegistry, NullNameYieldsTheDefaultRecord)
{
    TypeRecord* record = RegisterType(nullptr, "Anything");
    EXPECT_EQ(record, DefaultTypeRecord());
    EXPECT_EQ(record->name, "no_name");
    EXPECT_EQ(record->parent, nullptr);
    EXPECT_TRUE(record->children.empty());
}

// Records are held by raw pointer, in parent links as well as by callers, so the registry must not
// move them as it grows. The 200 fillers give a container that relocates its elements ample
// occasion to do so.
TEST(TypeRegistry, RecordAddressesSurviveLaterRegistrations)
{
    TypeRecord* early = RegisterType("TrStable", "TrStableParent");
    for (int i = 0; i < 200; ++i)
        RegisterType(("TrFiller" + std::to_string(i)).c_str(), "TrStableParent");
    EXPECT_EQ(&TypeRegistry().at("TrStable"), early);
}

struct PlainStruct
{
};
class PlainClass
{
};
template <class T> struct Wrapper
{
};

TEST(TypeName, ClassesAndStructsGiveTheirBareNames)
{
    EXPECT_EQ(GetTypeName<PlainStruct>(), "PlainStruct");
    EXPECT_EQ(GetTypeName<PlainClass>(), "PlainClass");
    EXPECT_EQ(GetTypeName<ISystem>(), "ISystem");
    EXPECT_EQ(GetTypeName<Wrapper<PlainClass>>(), "Wrapper<PlainClass>");
}

// A keyword goes together with the space after it. That is why "classy" survives, and why "classy
// struct " keeps only the space that stood before the keyword.
TEST(TypeName, KeywordsAreStrippedWhereverTheyStand)
{
    EXPECT_EQ(StripTypeKeywords("class Camera"), "Camera");
    EXPECT_EQ(StripTypeKeywords("struct Contact"), "Contact");
    EXPECT_EQ(StripTypeKeywords("class TCreator<class Camera>"), "TCreator<Camera>");
    EXPECT_EQ(StripTypeKeywords("classy struct "), "classy ");
}

// A small hierarchy declared the way engine classes are.
class TrBase : public IBase
{
public:
    ZENTRIK_TYPE(TrBase, IBase)
};
class TrDerived : public TrBase
{
public:
    ZENTRIK_TYPE(TrDerived, TrBase)
};
// Registered under IBase although it derives from TrBase, as spaces are.
class TrSkipping : public TrBase
{
public:
    ZENTRIK_TYPE(TrSkipping, IBase)
};

// The answer follows the registered parents, not C++ inheritance: TrSkipping derives from TrBase,
// yet its chain runs straight to IBase, so it does not count as derived. The test is also one-way,
// as a base is not derived from its child.
TEST(TypeRecordOf, GetTypeAnswersTheRecordUnderTheRegisteredParent)
{
    TrDerived derived;
    TrSkipping skipping;
    const IBase& asBase = derived;

    EXPECT_EQ(asBase.GetType(), GetTypeRecord<TrDerived>());
    EXPECT_EQ(asBase.GetType()->name, "TrDerived");
    EXPECT_EQ(asBase.GetType()->parent->name, "TrBase");
    EXPECT_TRUE(IsSameOrDerived(derived.GetType(), GetTypeRecord<TrBase>()));
    EXPECT_FALSE(IsSameOrDerived(skipping.GetType(), GetTypeRecord<TrBase>()));
    EXPECT_FALSE(IsSameOrDerived(GetTypeRecord<TrBase>(), derived.GetType()));
}

// "NULL" is an ordinary record name here, not a null pointer. Its record has no parent, so a walk
// up the links stops there.
TEST(TypeRecordOf, IBaseSitsUnderNullWhichEndsEveryChain)
{
    IBase base;
    TypeRecord* record = base.GetType();
    EXPECT_EQ(record->name, "IBase");
    // Its parent link depends on whether a class registered under "IBase"
    // first; "NULL" lists it either way.
    EXPECT_EQ(TypeRegistry().at("NULL").children.at("IBase"), record);
    EXPECT_EQ(TypeRegistry().at("NULL").parent, nullptr);
}
