// Assignment between persistent objects and the texts of the framework errors.
#include "forms/exceptions.h"
#include "forms/objects.h"

#include <gtest/gtest.h>

namespace {

class TApple : public TPersistent {
public:
    const char* ClassName() const override { return "TApple"; }
    int Seeds = 0;
    void Assign(const TPersistent* Source) override
    {
        if (auto* a = dynamic_cast<const TApple*>(Source)) {
            Seeds = a->Seeds;
            return;
        }
        TPersistent::Assign(Source);
    }
};

class TPear : public TPersistent {
public:
    const char* ClassName() const override { return "TPear"; }
    int Seeds = 7;

protected:
    // A pear knows how to become an apple, not the other way round.
    void AssignTo(TPersistent* Dest) const override
    {
        if (auto* a = dynamic_cast<TApple*>(Dest)) {
            a->Seeds = Seeds;
            return;
        }
        TPersistent::AssignTo(Dest);
    }
};

} // namespace

TEST(Persistent, AssignAsksTheSourceWhenTheDestinationDoesNotKnowIt)
{
    TApple apple;
    TPear pear;
    apple.Assign(&pear);
    EXPECT_EQ(apple.Seeds, 7);
}

TEST(Persistent, UnknownPairsRaiseTheConversionErrorNamingBothClasses)
{
    TApple apple;
    TPear pear;
    try {
        pear.Assign(&apple);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TApple to a TPear");
    }
    EXPECT_THROW(pear.Assign(nullptr), EConvertError);
}

TEST(Exceptions, FrameworkTextsAndKinds)
{
    EXPECT_STREQ(EReadError().what(), "Stream read error");
    EXPECT_STREQ(EWriteError().what(), "Stream write error");
    EXPECT_STREQ(EOutOfResources().what(), "Out of system resources");
    // The silent abort is an ordinary exception that handlers can single out.
    try {
        Abort();
    } catch (const Exception& e) {
        EXPECT_NE(dynamic_cast<const EAbort*>(&e), nullptr);
    }
    EInvalidGraphic g("Invalid TIFF file.");
    const Exception& base = g;
    EXPECT_EQ(base.Message(), "Invalid TIFF file.");
}
