/*
 * Checks how a factory turns names into components. Creators go in through AddCreator under a
 * chosen name or through RegisterCreator under the type's own, and CreateComponent looks the name
 * up and returns a new component or null. All but the last test build a local Factory, so their
 * registrations stay apart; the last one looks at the shared instance.
 */
#include "factory/Factory.h"

#include <gtest/gtest.h>

class FtFirst : public IComp
{
public:
    ZENTRIK_TYPE(FtFirst, IComp)
};
class FtSecond : public IComp
{
public:
    ZENTRIK_TYPE(FtSecond, IComp)
};

TEST(Factory, FirstCreatorForANameWins)
{
    Factory factory;
    factory.AddCreator("Shared", std::make_unique<TCreator<FtFirst>>());
    factory.AddCreator("Shared", std::make_unique<TCreator<FtSecond>>());

    auto made = factory.CreateComponent("Shared");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), GetTypeRecord<FtFirst>());
    EXPECT_EQ(factory.Creators().size(), 1u);
}

// Names must match in full, including case and a trailing space. A null pointer is a valid
// argument and also yields null.
TEST(Factory, UnknownMisspeltOrMiscasedNamesYieldNull)
{
    Factory factory;
    RegisterCreator<FtFirst>(factory);

    for (const char* name : {"TransformComp", "FtFirts", "ftfirst", "FTFIRST", "", "FtFirst "})
        EXPECT_EQ(factory.CreateComponent(name), nullptr) << name;
    EXPECT_EQ(factory.CreateComponent(nullptr), nullptr);
}

// Both components stay alive during the comparison, so different addresses do mean different
// objects.
TEST(Factory, EachCallMakesAFreshUnattachedActiveComponent)
{
    Factory factory;
    RegisterCreator<FtFirst>(factory);

    auto a = factory.CreateComponent("FtFirst");
    auto b = factory.CreateComponent("FtFirst");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->mOwner, nullptr);
    EXPECT_TRUE(a->mActive);
}

// Upper-case letters have smaller byte values than lower-case ones, so "B" comes before "a".
TEST(Factory, CreatorsAreListedInByteOrder)
{
    Factory factory;
    factory.AddCreator("b", std::make_unique<TCreator<FtFirst>>());
    factory.AddCreator("B", std::make_unique<TCreator<FtFirst>>());
    factory.AddCreator("a", std::make_unique<TCreator<FtFirst>>());

    std::vector<std::string> names;
    for (const auto& [name, creator] : factory.Creators())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b"}));
}

TEST(Factory, TheSingletonIsMadeOnceAndNeverReplaced)
{
    Factory* first = Factory::GetInstance();
    EXPECT_EQ(first, Factory::GetInstance());
    EXPECT_EQ(*Factory::InstancePtr(), first);
    EXPECT_EQ(first->GetType()->name, "Factory");
    EXPECT_EQ(first->GetType()->parent->name, "ISystem");
}
