// Tests of protected passwords: the store round trip, references, legacy values, and the memory-only fallback.
#include "setup_fixture.h"

namespace zlvo::setup {
namespace {

using Credentials = testing::SetupFixture;

TEST_F(Credentials, StoreRoundTrip) {
    SETUP_NEED_STORE();
    const std::string ref = credentials::Protect("secret12", "Zelvo Online test password");
    EXPECT_TRUE(credentials::IsReference(ref)) << ref;
    EXPECT_FALSE(credentials::IsMemoryOnly(ref));
    const std::string again = credentials::Protect("secret12", "Zelvo Online test password");
    // Protecting the same text twice gives two separate references, so one can be forgotten below
    // while the other still resolves.
    EXPECT_NE(ref, again);
    // A later run knows nothing of this one's memory: the store alone must resolve it.
    credentials::ResetForTesting();
    EXPECT_EQ(credentials::Unprotect(ref), "secret12");
    credentials::Forget(ref);
    // A forgotten reference resolves to empty text, not to the reference itself.
    EXPECT_EQ(credentials::Unprotect(ref), "");
    EXPECT_EQ(credentials::Unprotect(again), "secret12");
    credentials::Forget(again);
    EXPECT_TRUE(m_storeNotices.empty());
}

TEST_F(Credentials, ReferencesAndLegacyValues) {
    // The accepted form is "~" and seven letters or digits: "~abc123" has six, "~Abc12345" has
    // eight, and "~Abc_234" has seven characters but one is an underscore.
    const std::pair<const char*, bool> cases[] = {
        {"~Abc1234", true}, {"~abc123", false}, {"~Abc12345", false}, {"~Abc_234", false}, {"Abc12345", false}, {"", false},
    };
    for (const auto& [value, isRef] : cases) EXPECT_EQ(credentials::IsReference(value), isRef) << value;
    // Text that is not a reference comes back unchanged, which keeps old plain passwords usable.
    // In "x~Abc123" the tilde is not first.
    for (const char* plain : {"oldpass", "", "with blank", "x~Abc123"}) EXPECT_EQ(credentials::Unprotect(plain), plain);
    EXPECT_EQ(credentials::Protect("", "empty"), "");
}

TEST_F(Credentials, WithoutAStoreThePasswordLivesForThisRunOnly) {
    credentials::ForceUnavailableForTesting();
    const std::string ref = credentials::Protect("secret12", "Zelvo Online test password");
    const std::string ref2 = credentials::Protect("other123", "Zelvo Online test password");
    EXPECT_TRUE(credentials::IsReference(ref));
    EXPECT_TRUE(credentials::IsMemoryOnly(ref));
    EXPECT_EQ(credentials::Unprotect(ref), "secret12");
    EXPECT_EQ(credentials::Unprotect(ref2), "other123");
    // Two passwords were protected, yet exactly one notice is expected.
    EXPECT_EQ(m_storeNotices, std::vector<std::string>{credentials::kStoreMissingText});
    credentials::ResetForTesting();
    // Forced again after the reset, so the lookup below also runs without a store and finds the
    // memory emptied.
    credentials::ForceUnavailableForTesting();
    EXPECT_EQ(credentials::Unprotect(ref), "");
}

} // namespace
} // namespace zlvo::setup
