// The registration script parser: the registrar's language as the server's
// own script uses it, and malformed scripts.
#include "tagloom/registry_script.h"

#include <gtest/gtest.h>

using tagloom::ParseRegistryScript;
using tagloom::RegistryKey;

TEST(RegistryScript, ParsesKeysValuesAndRemovalFlags)
{
    // Covers quoted and bare names, a brace that starts a name as well as one that opens a block,
    // and a doubled quote inside a string.
    const std::string script = R"(HKCR
{
	Some.Thing.1 = s 'Thing Class'
	{
		CLSID = s '{0629018A-4CD1-46B4-B628-0DFACCD1D753}'
	}
	NoRemove CLSID
	{
		ForceRemove {0629018A-4CD1-46B4-B628-0DFACCD1D753} = s 'Thing Class'
		{
			ForceRemove 'Programmable'
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			'TypeLib' = s 'It''s'
		}
	}
})";
    std::vector<RegistryKey> roots;
    std::string error;
    // %MODULE% is replaced from this map, so the value of InprocServer32 becomes the DLL's path.
    ASSERT_TRUE(ParseRegistryScript(script, {{"MODULE", "C:\\x\\Tagloom.dll"}}, roots, error)) << error;
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].name, "HKCR");
    ASSERT_EQ(roots[0].subkeys.size(), 2u);
    const RegistryKey& progId = roots[0].subkeys[0];
    EXPECT_EQ(progId.name, "Some.Thing.1");
    EXPECT_EQ(progId.defaultValue, "Thing Class");
    ASSERT_EQ(progId.subkeys.size(), 1u);
    EXPECT_EQ(progId.subkeys[0].defaultValue, "{0629018A-4CD1-46B4-B628-0DFACCD1D753}");
    const RegistryKey& clsid = roots[0].subkeys[1];
    // NoRemove is taken as a flag on the key that follows, not as a key of its own.
    EXPECT_EQ(clsid.removal, RegistryKey::Removal::NoRemove);
    // No "= s" follows this key. hasDefault tells that apart from a default that is an empty
    // string.
    EXPECT_FALSE(clsid.hasDefault);
    ASSERT_EQ(clsid.subkeys.size(), 1u);
    const RegistryKey& cls = clsid.subkeys[0];
    EXPECT_EQ(cls.name, "{0629018A-4CD1-46B4-B628-0DFACCD1D753}");
    EXPECT_EQ(cls.removal, RegistryKey::Removal::ForceRemove);
    ASSERT_EQ(cls.subkeys.size(), 3u);
    EXPECT_EQ(cls.subkeys[0].name, "Programmable");
    EXPECT_EQ(cls.subkeys[0].removal, RegistryKey::Removal::ForceRemove);
    EXPECT_FALSE(cls.subkeys[0].hasDefault);
    EXPECT_EQ(cls.subkeys[1].defaultValue, "C:\\x\\Tagloom.dll");
    // A val line goes into the values of its key and does not count as a subkey.
    ASSERT_EQ(cls.subkeys[1].values.size(), 1u);
    EXPECT_EQ(cls.subkeys[1].values[0].first, "ThreadingModel");
    EXPECT_EQ(cls.subkeys[1].values[0].second, "Apartment");
    EXPECT_EQ(cls.subkeys[2].name, "TypeLib");
    // Two quotes in a row stand for one, so 'It''s' is read as It's.
    EXPECT_EQ(cls.subkeys[2].defaultValue, "It's");
}

TEST(RegistryScript, MalformedScriptsFail)
{
    // In order: a block left open, a string without its end quote, a type other than s, a value
    // without quotes, a braced name without its closing brace, and val without a name.
    const char* scripts[] = {
        "HKCR {",
        "HKCR { Key = s 'unterminated }",
        "HKCR { Key = d 5 }",
        "HKCR { Key = s noquote }",
        "HKCR { {0629018A-4CD1 }",
        "HKCR { val }",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        std::vector<RegistryKey> roots;
        std::string error;
        EXPECT_FALSE(ParseRegistryScript(script, {}, roots, error));
        EXPECT_FALSE(error.empty());
        // No half-built tree may be handed back, even where HKCR itself was read.
        EXPECT_TRUE(roots.empty());
    }
}

TEST(RegistryScript, DeepNestingIsRefused)
{
    std::string script = "HKCR";
    // Gives "HKCR { k { k" and so on, a hundred blocks deep.
    for (int i = 0; i < 100; ++i)
        script += " { k";
    std::vector<RegistryKey> roots;
    std::string error;
    EXPECT_FALSE(ParseRegistryScript(script, {}, roots, error));
}
