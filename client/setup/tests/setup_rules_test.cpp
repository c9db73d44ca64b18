// Tests of the Settings, Advanced Modem and Advanced Dial checks, as tables of typed fields.
#include <gtest/gtest.h>

#include "setup_rules.h"

namespace zlvo::setup {
namespace {

// Runs the form checks on typed fields and compares the refused field, the message and the values
// stored in the SetupRecord. GoodForm returns a form that CheckSettings accepts, so a table row
// can spoil one field and know what caused the refusal. CheckSettings, FinishSettings and the two
// Advanced checks report through a Refusal, which tests as false when the input is accepted. Later
// tests follow accepted input into the composed modem and dial strings, where the 40-character
// limit applies. Questions and warnings go through a callback and a list, so no message box is
// needed.
SettingsForm GoodForm() {
    SettingsForm f;
    f.location = "Home";
    f.areaCode = "212";
    f.phone = "555-0100";
    f.account = "12345";
    f.accountPassword = "acct99";
    f.screenName = "viewer1";
    f.password = "secret1";
    f.port = 1;
    f.speed = 1;
    f.network = 0;
    f.networkName = "Direct";
    return f;
}

// The third modem exists to be too long. Its init string has 38 characters, and the default
// S8=2S7=30 adds 9, which makes 47 against a limit of 40.
const ModemTable kModems = {{"Slow", "AT&F", "ATZ"}, {"Fast", "AT&F&Q6", "AT&F"}, {"Long", "AT" + std::string(36, 'X'), "ATZ"}};

TEST(SettingsChecks, RefusalsInOrder) {
    struct Case {
        const char* what;
        // Edits a fresh copy of the good form, so changes do not carry over from one row to the
        // next. The last row spoils two fields, and the location must be reported because it is
        // checked before the password.
        std::function<void(SettingsForm&)> change;
        Field field;
        std::string text, caption;
    };
    const Case cases[] = {
        {"no location", [](SettingsForm& f) { f.location = "   "; }, Field::Location,
         "Please create a label to identify this particular setting.", "Missing Field"},
        {"no area code", [](SettingsForm& f) { f.areaCode = ""; }, Field::AreaCode, "Please enter your local area code.", "Missing Field"},
        {"letters in area code", [](SettingsForm& f) { f.areaCode = "2a2"; }, Field::AreaCode,
         "Non-numeric character(s) in Area Code field.", "Error"},
        {"bad area code", [](SettingsForm& f) { f.areaCode = "231"; }, Field::AreaCode, "The specified area code is invalid.", "Error"},
        {"no number", [](SettingsForm& f) { f.phone = " "; }, Field::Phone,
         "Please select a telephone number for network access from the Telephone Book.", "Missing Field"},
        {"modem command in number", [](SettingsForm& f) { f.phone = "555-0100;ATH0"; }, Field::Phone,
         "The telephone number may contain only digits, blanks and the dialling characters * # , W P T - ( ).", "Invalid Field"},
        {"no account", [](SettingsForm& f) { f.account = ""; }, Field::Account,
         "Please enter your account number for billing purposes.", "Missing Field"},
        {"no account password", [](SettingsForm& f) { f.accountPassword = ""; }, Field::AccountPassword,
         "Please enter your account password.", "Missing Field"},
        {"blank in account password", [](SettingsForm& f) { f.accountPassword = "my pass"; }, Field::AccountPassword,
         "A password cannot contain blanks. Please remove them.", "Invalid Field"},
        {"no screen name", [](SettingsForm& f) { f.screenName = ""; }, Field::ScreenName,
         "Please create a name which will be your screen name when you are logged on to the online service.", "Missing Field"},
        {"inner blank in screen name", [](SettingsForm& f) { f.screenName = "tv fan"; }, Field::ScreenName,
         "Please remove any non-alphanumeric characters from your User ID", "Invalid Field"},
        {"punctuation in password", [](SettingsForm& f) { f.password = "pass!"; }, Field::Password,
         "Please remove any non-alphanumeric characters from your password.", "Invalid Field"},
        {"blank in password", [](SettingsForm& f) { f.password = " pass"; }, Field::Password,
         "A password cannot contain blanks. Please remove them.", "Invalid Field"},
        {"no password", [](SettingsForm& f) { f.password = ""; }, Field::Password,
         "Please create a password to protect your User ID.", "Missing Field"},
        {"first failure wins", [](SettingsForm& f) { f.location = ""; f.password = ""; }, Field::Location,
         "Please create a label to identify this particular setting.", "Missing Field"},
    };
    for (const Case& c : cases) {
        SettingsForm form = GoodForm();
        c.change(form);
        SetupRecord record;
        // The empty second argument means that no password is stored yet.
        const SettingsOutcome out = CheckSettings(form, "", kModems, record);
        EXPECT_EQ(out.refusal.field, c.field) << c.what;
        EXPECT_EQ(out.refusal.notice.text, c.text) << c.what;
        // The caption separates the kinds of failure: Missing Field for an empty entry, Invalid
        // Field or Error for one with unacceptable content. A location of three blanks counts as
        // empty.
        EXPECT_EQ(out.refusal.notice.caption, c.caption) << c.what;
    }
}

// The rows fit the older area code form: exactly three digits, the first not 0 and the second 0 or
// 1. So 212 and 110 pass, 231 fails on its second digit and 010 on its first.
TEST(SettingsChecks, AreaCodes) {
    const std::pair<const char*, bool> cases[] = {
        {"212", true}, {"201", true}, {"999", false}, {"919", true}, {"110", true}, {"099", false},
        {"010", false}, {"231", false}, {"21", false}, {"2121", false}, {"", false},
    };
    for (const auto& [code, valid] : cases) EXPECT_EQ(IsValidAreaCode(code), valid) << code;
}

TEST(SettingsChecks, AcceptedFormIsStoredWithBlanksAsUnderscores) {
    SettingsForm form = GoodForm();
    // Outer blanks are trimmed and the inner one becomes an underscore, giving My_Home. The phone
    // number is trimmed too but keeps its inner blanks.
    form.location = "  My Home  ";
    form.phone = " 1 (212) 555-0100 ";
    SetupRecord record;
    const SettingsOutcome out = CheckSettings(form, "", kModems, record);
    ASSERT_FALSE(out.refusal) << out.refusal.notice.text;
    EXPECT_EQ(record.szLocation, "My_Home");
    EXPECT_EQ(record.szPhoneShown, "1 (212) 555-0100");
    EXPECT_EQ(record.szPhoneNumber, "1 (212) 555-0100");
    EXPECT_EQ(record.szScreenName, "viewer1");
    EXPECT_EQ(record.szNetworkName, "Direct");
    // The typed passwords are handed back in the outcome in plain form, apart from the record.
    EXPECT_EQ(out.password, "secret1");
    EXPECT_EQ(out.accountPassword, "acct99");
    EXPECT_FALSE(out.needsOldPassword);
}

// The old password is asked for when one is stored and the typed one differs. The comparison is
// case-sensitive, so Secret1 against secret1 counts as a change.
TEST(SettingsChecks, OldPasswordIsNeededOnlyWhenAStoredOneChanges) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"", "secret1", false}, {"secret1", "secret1", false}, {"oldpass", "secret1", true}, {"Secret1", "secret1", true},
    };
    for (const auto& [stored, typed, needed] : cases) {
        SettingsForm form = GoodForm();
        form.password = typed;
        SetupRecord record;
        EXPECT_EQ(CheckSettings(form, stored, kModems, record).needsOldPassword, needed) << stored;
    }
}

TEST(SettingsChecks, ChangedModemBringsItsStringsAndRecomposes) {
    // The new record starts with modem 0, so choosing modem 1 below counts as a change and brings
    // in that modem's strings.
    SetupRecord record = NewSetupRecord("AT&F", "ATZ");
    record.fCallWaitingOff = 1;
    record.szUserPrefix = "9";
    SettingsForm form = GoodForm();
    form.modem = 1;
    form.port = 2;
    form.speed = 0;
    ASSERT_FALSE(FinishSettings(form, kModems, record));
    EXPECT_EQ(record.nModem, 1);
    // The modem's own AT&F&Q6 is followed by S8=2, the pause for a comma in seconds, and S7=30,
    // the wait for a connection. Both numbers are the defaults of a new record.
    EXPECT_EQ(record.szModemInit, "AT&F&Q6S8=2S7=30");
    EXPECT_EQ(record.szModemReset, "AT&F");
    // The parts are joined in a fixed order: ATDT for tone dialling, the call waiting code *70
    // with a comma, then the user prefix 9 with a comma. The commas make the modem pause before it
    // dials on.
    EXPECT_EQ(record.szDialPrefix, "ATDT*70,9,");
    EXPECT_EQ(record.nPort, 2);
    EXPECT_EQ(record.nSpeed, 0);

    // The same modem again keeps a hand-edited string.
    record.szModemInit = "ATX1";
    // The form still names modem 1, which the record already has, so the init string is neither
    // replaced nor recomposed.
    ASSERT_FALSE(FinishSettings(form, kModems, record));
    EXPECT_EQ(record.szModemInit, "ATX1");

    // A modem whose composed string would not fit is refused and nothing changes.
    form.modem = 2;
    const SetupRecord before = record;
    const Refusal r = FinishSettings(form, kModems, record);
    EXPECT_EQ(r.field, Field::Modem);
    EXPECT_EQ(record.szModemInit, before.szModemInit);
    // The length must be checked before the record is touched. If the modem number were stored
    // first, the record would name modem 2 but hold the strings of modem 1.
    EXPECT_EQ(record.nModem, 1);
}

TEST(DemoSetup, MadeFromTheShippedBookForTheBuiltInService) {
    Notices notices;
    const PhoneBook book = *LoadPhoneBook(SETUP_DATA_DIR "/ZLVO.FBK", notices);
    const DemoSetup demo = MakeDemoSetup("viewer1", "pass1", "5550001", "zelvo1", kModems, book);
    ASSERT_FALSE(demo.refusal) << demo.refusal.notice.text;
    EXPECT_EQ(demo.record.szLocation, "Demo service");
    // Ports are counted from 0, so 1 stands for COM2.
    EXPECT_EQ(demo.record.nPort, 1); // COM2: the built-in demo service
    EXPECT_EQ(demo.record.nNetwork, 0);
    EXPECT_EQ(demo.record.szNetworkName, "Direct");
    EXPECT_EQ(demo.record.szPhoneNumber, "555-0101");
    EXPECT_EQ(demo.record.szScreenName, "viewer1");
    EXPECT_EQ(demo.record.szAccount, "5550001");
    // The first modem's string is used as it stands, without the S7 and S8 settings that
    // FinishSettings adds when the modem changes.
    EXPECT_EQ(demo.record.szModemInit, "AT&F");
    EXPECT_EQ(demo.record.szDialPrefix, "ATDT");
    EXPECT_EQ(demo.password, "pass1");
    EXPECT_EQ(demo.accountPassword, "zelvo1");
}

TEST(DemoSetup, ScreenNameAndPasswordGetTheSettingsMessages) {
    // The book has a network name but no numbers. That is enough here, since the refusal must name
    // the screen name or password and not the phone number.
    const PhoneBook book{{"Direct"}, {}};
    const struct {
        const char* screenName;
        const char* password;
        Field field;
        const char* caption;
    } rows[] = {
        {"", "pass1", Field::ScreenName, "Missing Field"},
        {"my name", "pass1", Field::ScreenName, "Invalid Field"},
        {"viewer1", "", Field::Password, "Missing Field"},
        {"viewer1", "pa-ss", Field::Password, "Invalid Field"},
    };
    for (const auto& row : rows) {
        const DemoSetup demo = MakeDemoSetup(row.screenName, row.password, "5550001", "zelvo1", kModems, book);
        EXPECT_EQ(demo.refusal.field, row.field) << row.screenName << "/" << row.password;
        EXPECT_EQ(demo.refusal.notice.caption, row.caption) << row.screenName << "/" << row.password;
    }
}

TEST(AdvancedModemChecks, Rows) {
    struct Case {
        // The fields are the init string, the reset string, the escape character and the comma
        // seconds, in that order.
        ModemForm form;
        Field field;
        std::string text;
    };
    const Case cases[] = {
        {{"ATZ", "ATZ", "+", "2"}, Field::None, ""},
        {{"XZ", "ATZ", "+", "2"}, Field::ModemInit, "First two characters of modem strings must be AT."},
        {{"ATZ", " Z", "+", "2"}, Field::ModemReset, "First two characters of modem strings must be AT."},
        {{"ATZ", "ATZ", "+", "2x"}, Field::CommaSeconds, "Non-numeric character(s) in Comma Seconds field."},
        {{"ATZ", "ATZ", " ", "2"}, Field::Escape,
         "An escape character must be specified. The \"+\" character is the usual value"},
        {{"AT" + std::string(34, 'X'), "ATZ", "#", "2"}, Field::ModemInit,
         "The modem initialization string would be longer than 40 characters. Please shorten it."},
    };
    for (const Case& c : cases) {
        // The record's default wait of 30 seconds counts towards the composed length. In the last
        // row 36 typed characters plus S2=35 for the # character, S8=2 and S7=30 make 50, over the
        // limit of 40.
        SetupRecord record = NewSetupRecord("AT", "AT");
        const Refusal r = CheckAdvancedModem(c.form, record);
        EXPECT_EQ(r.field, c.field) << c.form.init;
        EXPECT_EQ(r.notice.text, c.text) << c.form.init;
    }
}

TEST(AdvancedModemChecks, StoredUpperCasedAndRecomposed) {
    SetupRecord record = NewSetupRecord("AT", "AT");
    ASSERT_FALSE(CheckAdvancedModem({" at&f x1 ", "atz", "e", ""}, record));
    // The typed text is trimmed, upper-cased and its inner blank replaced, giving AT&F_X1. The
    // escape character e becomes E, character code 69, hence S2=69. Empty comma seconds are stored
    // as 0 and add no S8, and S7=30 comes from the record's default wait.
    EXPECT_EQ(record.szModemInit, "AT&F_X1S2=69S7=30");
    EXPECT_EQ(record.szModemReset, "ATZ");
    EXPECT_EQ(record.szEscape, "E");
    EXPECT_EQ(record.nCommaSeconds, 0);
}

TEST(AdvancedDialChecks, Rows) {
    struct Case {
        const char* what;
        // The fields are tone dialling, call waiting off, its code, the connect wait, the retries
        // and the user prefix. An empty code is accepted without a question while the second flag
        // is false.
        DialForm form;
        Field field;
        std::string text;
    };
    const Case cases[] = {
        {"defaults", {true, true, "*70", "30", "0", ""}, Field::None, ""},
        {"wait 0", {true, false, "", "0", "0", ""}, Field::ConnectWait, "Wait Time for Connect must be greater than 0"},
        {"wait empty", {true, false, "", "", "0", ""}, Field::ConnectWait, "Wait Time for Connect must be greater than 0"},
        {"wait letters", {true, false, "", "3o", "0", ""}, Field::ConnectWait,
         "Non-numeric character(s) in Wait Time for Connect field."},
        {"retries 6", {true, false, "", "30", "6", ""}, Field::Retries,
         "The number of times to retry on error must be less than or equal to 5"},
        {"retries letters", {true, false, "", "30", "x", ""}, Field::Retries,
         "Non-numeric character(s) in Number of times to retry on error field."},
        {"command in prefix", {true, false, "", "30", "1", "9;H"}, Field::UserPrefix,
         "The telephone number may contain only digits, blanks and the dialling characters * # , W P T - ( )."},
        {"command in code", {true, true, "*70;Z", "30", "1", ""}, Field::CallWaiting,
         "The telephone number may contain only digits, blanks and the dialling characters * # , W P T - ( )."},
    };
    for (const Case& c : cases) {
        SetupRecord record = NewSetupRecord("AT", "AT");
        Notices warnings;
        // The callback answers yes to any question, so a refusal in this table comes from the
        // fields themselves. An empty wait is treated like 0, and 6 retries is the first value
        // above the limit of 5.
        const Refusal r = CheckAdvancedDial(c.form, [](const Notice&) { return true; }, warnings, record);
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(r.notice.text, c.text) << c.what;
    }
}

TEST(AdvancedDialChecks, EmptyCodeAsksForTheDefault) {
    // The form asks for pulse dialling with call waiting off but gives no code, so the check must
    // ask before it uses the default.
    for (const bool yes : {true, false}) {
        SetupRecord record = NewSetupRecord("AT", "AT");
        Notices warnings;
        std::string asked;
        const Refusal r = CheckAdvancedDial({false, true, "", "30", "1", ""},
                                            [&](const Notice& q) { asked = q.text; return yes; }, warnings, record);
        EXPECT_EQ(asked,
                  "You have requested call waiting deactivate and not specified how to do it. Should the default 1170 be used?");
        if (yes) {
            ASSERT_FALSE(r);
            EXPECT_EQ(record.szCallWaiting, "1170");
            // ATDP selects pulse dialling, followed by the accepted code 1170 and its comma. The
            // empty user prefix adds nothing, not even a comma.
            EXPECT_EQ(record.szDialPrefix, "ATDP1170,");
        } else {
            EXPECT_EQ(r.field, Field::CallWaiting);
            // Answering no still refuses the form and names the field to correct, but the text is
            // empty, so there is no second message after the question.
            EXPECT_TRUE(r.notice.text.empty());
        }
    }
}

TEST(AdvancedDialChecks, CodeNotSuitingTheModeWarnsButIsAccepted) {
    SetupRecord record = NewSetupRecord("AT", "AT");
    Notices warnings;
    // The code 1170 is the pulse form, while the first flag selects tone dialling. That mismatch
    // goes into the warnings list and must not stop the values from being stored.
    ASSERT_FALSE(CheckAdvancedDial({true, true, "1170", "45", "2", "9"}, [](const Notice&) { return true; }, warnings, record));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text,
              "The setting in the Call waiting deactivate field may be inappropriate for the type of dial tone. Please check it!");
    EXPECT_EQ(record.szDialPrefix, "ATDT1170,9,");
    EXPECT_EQ(record.nConnectWait, 45);
    EXPECT_EQ(record.nRetries, 2);
}

} // namespace
} // namespace zlvo::setup
