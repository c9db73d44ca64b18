// Tests of the settings section, WriteActiveSetup, SyncScreenNameBack and ZLVO.PRF on disk with protected passwords.
#include "setup_fixture.h"

#include <fstream>

#include "setup.h"
#include "setup_store.h"
#include "zlv/profile.h"

namespace zlvo::setup {
namespace {

// Checks how dial setups move between ZLVO.PRF, the settings section and the credential store. A
// test typically builds a ProfileDatabase from Record and writes it with SaveProfileFile, or as
// raw bytes to imitate an older file. It then calls the reading and writing functions and looks at
// the results: key order, decoded passwords, store notices and the raw bytes on disk. The profile
// name is relative, so the file lands in the working directory SetUp has just entered. Several
// tests are skipped without a reachable store, and two force the store to be unavailable.
class Settings : public testing::SetupFixture {
protected:
    // Passwords are kept exactly as passed in, so the caller picks the case: a ProtectPassword
    // result for a current record, plain text for a legacy one, or an empty string. The other
    // fields are fixed, which lets tests compare against known values.
    static SetupRecord Record(const std::string& password, const std::string& accountPassword) {
        SetupRecord r = NewSetupRecord("AT&FS8=2S7=30", "ATZ");
        r.szLocation = "Home";
        r.szScreenName = "viewer1";
        r.szPassword = password;
        r.szAreaCode = "212";
        r.nNetwork = 1;
        r.szNetworkName = "zelvonet";
        r.szPhoneNumber = r.szPhoneShown = "555-0151";
        r.szAccount = "4471";
        r.szAccountPassword = accountPassword;
        r.nRetries = 2;
        return r;
    }
    // Returned as a vector so that a comparison fails on a missing, extra or reordered key.
    std::vector<std::string> SettingKeys() const {
        return zlv::profile::GetKeys(zlv::profile::UserProfilePath(), kSettingsSection);
    }
};

TEST_F(Settings, WriteActiveSetupWritesEveryKeyInOrder) {
    ProfileDatabase db;
    db.Append(Record(ProtectPassword("secret12", "t"), ProtectPassword("acctpw99", "t")));
    db.SetActive(0);
    ASSERT_TRUE(WriteActiveSetup(db, kProfileFileName));
    EXPECT_EQ(SettingKeys(), (std::vector<std::string>{"ActiveConfiguration", "ConfigurationName", "NetworkScript", "ScriptName",
                                                       "UserId", "UserPSW", "NetworkID", "NetworkPSW", "ComPort", "BaudRate",
                                                       "PhoneNumber", "ModemInit", "ModemReset", "EscapeCharacter",
                                                       "DialPrefix", "ErrorRetryCount"}));
    // The database counts setups from 0 but this setting counts from 1, which leaves 0 free to
    // mean that none is active. Index 0 is written as 1 here, and becomes 0 after the removal
    // below.
    EXPECT_EQ(ReadSetting("ActiveConfiguration"), "1");
    EXPECT_EQ(ReadSetting("ConfigurationName"), "Home");
    // The key list above has UserId and NetworkPSW, while these reads ask for UserID and
    // NetWorkPSW, so key lookup has to ignore case.
    EXPECT_EQ(ReadSetting("UserID"), "viewer1");
    EXPECT_EQ(ReadPassword("UserPSW"), "secret12");
    EXPECT_EQ(ReadPassword("NetWorkPSW"), "acctpw99");
    const DialSettings dial = ReadDialSettings();
    EXPECT_EQ(dial.modemInit, "AT&FS8=2S7=30");
    EXPECT_EQ(dial.dialPrefix, "ATDT");
    EXPECT_EQ(dial.phoneNumber, "555-0151");
    // The record's account fields come out as the network ID and password, and nNetwork and
    // szNetworkName as the script number and name.
    EXPECT_EQ(dial.networkId, "4471");
    EXPECT_EQ(dial.networkPassword, "acctpw99");
    EXPECT_EQ(dial.networkScript, 1);
    EXPECT_EQ(dial.scriptName, "zelvonet");
    EXPECT_EQ(dial.comPort, 1);
    EXPECT_EQ(dial.baudRate, 1);
    EXPECT_TRUE(dial.problem.empty());
    EXPECT_EQ(ReadSetting("ErrorRetryCount"), "2");

    db.Remove(0);
    ASSERT_TRUE(WriteActiveSetup(db, kProfileFileName));
    EXPECT_EQ(ReadSetting("ActiveConfiguration"), "0");
    // The default "x" tells an empty key from a missing one: a deleted key would return "x", so ""
    // proves that the key is still there with its value cleared.
    EXPECT_EQ(ReadSetting("ConfigurationName", "x"), "");
    EXPECT_EQ(ReadSetting("UserID", "x"), "");
    EXPECT_EQ(ReadSetting("PhoneNumber"), "555-0151");  // the rest stays as it was
}

// The config directory is new, so the first half reads settings that were never written. Unset
// values must give usable defaults and no reported problem.
TEST_F(Settings, DialSettingsDefaultsAndUndiallableNumbers) {
    EXPECT_EQ(FirstTimeMessage(), 1);
    EXPECT_EQ(MyListingArea(), 0);
    EXPECT_EQ(ScreenName(), "");
    DialSettings dial = ReadDialSettings();
    EXPECT_EQ(dial.modemInit, "ATZV1E1&C1&D2");
    EXPECT_EQ(dial.dialPrefix, "ATDT");
    EXPECT_EQ(dial.phoneNumber, "0");
    EXPECT_EQ(dial.networkId, "0");
    EXPECT_EQ(dial.networkPassword, "0");
    EXPECT_EQ(dial.networkScript, 0);
    EXPECT_EQ(dial.scriptName, "MSC");
    EXPECT_TRUE(dial.problem.empty());
    // A semicolon or carriage return ends the dial command early and lets further modem commands
    // follow, and ATZ is no dial command at all. Such values must set the problem text.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"PhoneNumber", "555-0100;H0"}, {"PhoneNumber", "555\rATZ"}, {"DialPrefix", "ATDT9;ATH"}, {"DialPrefix", "ATZ"}}) {
        // Both keys go back to good values first, so that only the current row can cause the
        // problem. Otherwise the bad number of the second row would hide a prefix accepted wrongly
        // in the third.
        WriteSetting("PhoneNumber", "555-0100");
        WriteSetting("DialPrefix", "ATDT");
        WriteSetting(key, value);
        EXPECT_FALSE(ReadDialSettings().problem.empty()) << key << "=" << value;
    }
}

TEST_F(Settings, PasswordsNeverAppearInClearAfterWrites) {
    // The macro must stand in the test body itself, because GTEST_SKIP returns from the function
    // it is used in.
    SETUP_NEED_STORE();
    ProfileDatabase db;
    db.Append(Record(ProtectPassword("secret12", "t"), ProtectPassword("acctpw99", "t")));
    db.SetActive(0);
    ASSERT_TRUE(WriteActiveSetup(db, kProfileFileName));
    ASSERT_TRUE(SaveProfileFile(kProfileFileName, db));
    // This changes the settings section only. SyncScreenNameBack then carries the new password
    // into the active record, which is why the profile has to be saved before it runs.
    ASSERT_TRUE(WritePassword("UserPSW", "newpass1"));
    SyncScreenNameBack();
    // The scan covers the working and config directories, so it also catches a password left
    // behind in a backup or temporary file there.
    const std::string all = AllFileBytes();
    for (const char* secret : {"secret12", "acctpw99", "newpass1"}) EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_EQ(ReadPassword("UserPSW"), "newpass1");
    const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(PlainPassword(loaded.db.Record(0).szPassword), "newpass1");
    EXPECT_EQ(PlainPassword(loaded.db.Record(0).szAccountPassword), "acctpw99");
}

TEST_F(Settings, LegacyPlainValuesAreReadAndReplacedAtTheNextWrite) {
    SETUP_NEED_STORE();
    ProfileDatabase db;
    db.Append(Record("oldpw123", "acct4567"));
    db.SetActive(0);
    db.SetModified(1);
    { std::ofstream(kProfileFileName, std::ios::binary) << db.Bytes(); }
    // WriteSetting stores the text as given, unlike WritePassword, and so plants an unprotected
    // value as a legacy settings file would hold it.
    WriteSetting("UserPSW", "plainpw");
    WriteSetting("NetworkPSW", "plainnet");
    EXPECT_EQ(ReadPassword("UserPSW"), "plainpw");
    EXPECT_EQ(ReadDialSettings().networkPassword, "plainnet");

    LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(PlainPassword(loaded.db.Record(0).szPassword), "oldpw123");
    // The active record wins over the settings: plainpw is replaced by the record's oldpw123, as
    // the reads below confirm.
    ASSERT_TRUE(WriteActiveSetup(loaded.db, kProfileFileName));
    ASSERT_TRUE(SaveProfileFile(kProfileFileName, loaded.db));
    const std::string all = AllFileBytes();
    for (const char* secret : {"oldpw123", "acct4567", "plainpw", "plainnet"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_EQ(ReadPassword("UserPSW"), "oldpw123");
    EXPECT_EQ(ReadPassword("NetworkPSW"), "acct4567");
    const LoadedProfile again = LoadProfileFile(kProfileFileName);
    EXPECT_EQ(PlainPassword(again.db.Record(0).szAccountPassword), "acct4567");
}

TEST_F(Settings, PlainPasswordsMoveIntoTheStoreAtTheirFirstRead) {
    SETUP_NEED_STORE();
    ProfileDatabase db;
    db.Append(Record("oldpw123", "acct4567"));
    db.SetActive(0);
    { std::ofstream(kProfileFileName, std::ios::binary) << db.Bytes(); }
    WriteSetting("UserPSW", "plainpw");
    WriteSetting("PhoneNumber", "555-0151");

    EXPECT_EQ(ReadPassword("UserPSW"), "plainpw");
    // Only plainpw is searched for at this point, because ZLVO.PRF has not been loaded yet and
    // still holds its own plain passwords.
    EXPECT_EQ(AllFileBytes().find("plainpw"), std::string::npos) << "moved out of the settings file";
    EXPECT_EQ(ReadSetting("PhoneNumber"), "555-0151") << "other settings untouched";
    EXPECT_EQ(ReadPassword("UserPSW"), "plainpw") << "read back through the store";

    // Loading alone must rewrite the file with protected passwords; this test never calls
    // SaveProfileFile. The later loads check that the rewritten file still gives the same data.
    const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    const std::string all = AllFileBytes();
    for (const char* secret : {"oldpw123", "acct4567"}) EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_EQ(PlainPassword(LoadProfileFile(kProfileFileName).db.Record(0).szAccountPassword), "acct4567");
    EXPECT_EQ(LoadProfileFile(kProfileFileName).db.Record(0).szLocation, "Home");
    EXPECT_TRUE(m_storeNotices.empty());
}

TEST_F(Settings, WithoutAStorePlainPasswordsStayAndTheUserIsToldOnce) {
    credentials::ForceUnavailableForTesting();
    WriteSetting("UserPSW", "plainpw");
    EXPECT_EQ(ReadPassword("UserPSW"), "plainpw");
    // The repeated read and the profile load below are further chances to notify, yet one notice
    // in total is expected.
    EXPECT_EQ(ReadPassword("UserPSW"), "plainpw");
    ProfileDatabase db;
    db.Append(Record("oldpw123", ""));
    { std::ofstream(kProfileFileName, std::ios::binary) << db.Bytes(); }
    // The field is compared directly, without PlainPassword, to show that the stored text itself
    // is unchanged.
    EXPECT_EQ(LoadProfileFile(kProfileFileName).db.Record(0).szPassword, "oldpw123");
    ASSERT_EQ(m_storeNotices.size(), 1u);
    EXPECT_NE(m_storeNotices[0].find("plain text"), std::string::npos) << m_storeNotices[0];
}

TEST_F(Settings, ReplacedPasswordsLeaveTheStoreUnlessStillUsed) {
    SETUP_NEED_STORE();
    ASSERT_TRUE(WritePassword("UserPSW", "first111"));
    // ReadSetting returns the stored reference, not the password, so the test can ask the store
    // about it after it has been replaced.
    const std::string first = ReadSetting("UserPSW");
    ASSERT_TRUE(WritePassword("UserPSW", "second22"));
    EXPECT_EQ(credentials::Unprotect(first), "");

    // A reference the profile database also holds stays in the store.
    const std::string shared = ReadSetting("UserPSW");
    ProfileDatabase db;
    db.Append(Record(shared, ""));
    db.SetActive(0);
    // The profile must be on disk before the next WritePassword, which is not given the database
    // and can learn of the shared reference only from the file.
    ASSERT_TRUE(SaveProfileFile(kProfileFileName, db));
    ASSERT_TRUE(WritePassword("UserPSW", "third333"));
    EXPECT_EQ(credentials::Unprotect(shared), "second22");
}

TEST_F(Settings, WithoutAStoreNothingIsWrittenInClear) {
    credentials::ForceUnavailableForTesting();
    // The write still succeeds without a store, and the password stays readable although its text
    // is in none of the files.
    ASSERT_TRUE(WritePassword("UserPSW", "secret12"));
    ASSERT_TRUE(WritePassword("NetworkPSW", "acctpw99"));
    EXPECT_EQ(ReadPassword("UserPSW"), "secret12");
    EXPECT_EQ(ReadDialSettings().networkPassword, "acctpw99");
    const std::string all = AllFileBytes();
    EXPECT_EQ(all.find("secret12"), std::string::npos);
    EXPECT_EQ(all.find("acctpw99"), std::string::npos);
    EXPECT_EQ(m_storeNotices.size(), 1u);

    // A legacy file keeps its plain values rather than losing them: they cannot be protected now.
    ProfileDatabase db;
    db.Append(Record("oldpw123", "acct4567"));
    db.SetActive(0);
    ASSERT_TRUE(SaveProfileFile(kProfileFileName, db));
    EXPECT_EQ(LoadProfileFile(kProfileFileName).db.Record(0).szPassword, "oldpw123");
}

// The screen name and password are copied together or not at all. With an empty name, for example,
// the new password must not reach the record either.
TEST_F(Settings, SyncScreenNameBack) {
    SETUP_NEED_STORE();
    struct Case {
        const char* what;
        bool active;
        const char* userId;
        const char* password;
        bool copied;
    };
    const Case cases[] = {
        {"both set", true, "newname", "newpw12", true},
        {"no active setup", false, "newname", "newpw12", false},
        {"empty screen name", true, "", "newpw12", false},
        {"empty password", true, "newname", "", false},
    };
    for (const Case& c : cases) {
        ProfileDatabase db;
        db.Append(Record("oldpw123", ""));
        // An active index of -1 means that no setup is active.
        db.SetActive(c.active ? 0 : -1);
        db.SetModified(1);
        { std::ofstream(kProfileFileName, std::ios::binary | std::ios::trunc) << db.Bytes(); }
        WriteSetting("UserID", c.userId);
        WritePassword("UserPSW", c.password);
        SyncScreenNameBack();
        const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << c.what;
        const SetupRecord r = loaded.db.Record(0);
        EXPECT_EQ(r.szScreenName, c.copied ? c.userId : "viewer1") << c.what;
        EXPECT_EQ(PlainPassword(r.szPassword), c.copied ? c.password : "oldpw123") << c.what;
    }
    ::unlink(kProfileFileName);
    SyncScreenNameBack();
    EXPECT_NE(::access(kProfileFileName, F_OK), 0) << "a missing file is not created";
}

TEST_F(Settings, DamagedFileIsRecognisedAndBackedUp) {
    { std::ofstream(kProfileFileName, std::ios::binary) << std::string(100, 'x'); }
    const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    EXPECT_EQ(loaded.status, LoadStatus::Damaged);
    EXPECT_NE(loaded.problem.find("100 bytes"), std::string::npos) << loaded.problem;
    EXPECT_EQ(BackupFile(kProfileFileName), std::string(kProfileFileName) + ".bak");
    // A taken backup name is not reused: the second call moves on to .bak2, and .bak keeps the
    // first copy.
    EXPECT_EQ(BackupFile(kProfileFileName), std::string(kProfileFileName) + ".bak2");
    EXPECT_EQ(m_work.Read("ZLVO.PRF.bak"), std::string(100, 'x'));
}

// A missing file counts as loaded, not damaged, and the load itself writes an empty database to
// disk.
TEST_F(Settings, MissingFileIsCreatedEmpty) {
    const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.db.nSetups(), 0);
    EXPECT_EQ(loaded.db.nActive(), -1);
    EXPECT_EQ(m_work.Read("ZLVO.PRF"), ProfileDatabase().Bytes());
}

} // namespace
} // namespace zlvo::setup
