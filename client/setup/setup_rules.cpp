// The checks of the Settings, Advanced Modem and Advanced Dial dialogs.
#include "setup_rules.h"

#include <cstdlib>

#include "text_rules.h"

namespace zlvo::setup {
namespace {

// `field` must not be Field::None: Refusal's bool conversion tests only the field, so such a
// result would read as acceptance even though it carries a message.
Refusal Refuse(Field field, std::string text, const char* caption, Icon icon = Icon::Warning) {
    return Refusal{field, Notice{std::move(text), caption, icon, true}};
}

constexpr const char* kBlankPassword = "A password cannot contain blanks. Please remove them.";
constexpr const char* kNotDialling =
    "The telephone number may contain only digits, blanks and the dialling characters * # , W P T - ( ).";
constexpr const char* kModemPrefix = "First two characters of modem strings must be AT.";

// Expects text that has already passed IsDigits. Callers also limit it to two or three characters,
// which keeps strtol and the cast far from overflow. Empty text counts as 0.
int ToInt(const std::string& digits) { return digits.empty() ? 0 : static_cast<int>(std::strtol(digits.c_str(), nullptr, 10)); }

} // namespace

std::string NonNumeric(const std::string& fieldName) { return "Non-numeric character(s) in " + fieldName + " field."; }

// The length test comes first, so code[1] exists and the value has at most three digits. "212"
// passes because its middle digit is 1, and "650" fails on its 5. The lower bound turns away a
// leading zero: "012" has an allowed middle digit, but its value is only 12.
bool IsValidAreaCode(const std::string& code) {
    if (code.size() != 3 || !IsDigits(code)) return false;
    const int value = ToInt(code);
    return value >= 99 && value <= 999 && (code[1] == '0' || code[1] == '1');
}

// Each field is cleaned, checked and stored before the next one is looked at. A refusal therefore
// leaves the earlier fields already changed in `record` and the later ones as they were, so pass a
// working copy that can be thrown away. The passwords travel back in the outcome instead of the
// record. After success the caller deals with needsOldPassword and then calls FinishSettings.
SettingsOutcome CheckSettings(const SettingsForm& form, const std::string& storedPassword, const ModemTable& modems,
                              SetupRecord& record) {
    (void)modems;
    SettingsOutcome out;
    // The network has no check of its own, so it is stored even when a later field is refused.
    record.nNetwork = form.network;
    record.szNetworkName = Fit(form.networkName, kNetworkNameWidth);

    const std::string location = StripAndUnderscore(form.location);
    if (location.empty()) {
        out.refusal = Refuse(Field::Location, "Please create a label to identify this particular setting.", "Missing Field");
        return out;
    }
    record.szLocation = Fit(location, kLocationWidth);

    const std::string area = StripAndUnderscore(form.areaCode);
    if (area.empty()) {
        out.refusal = Refuse(Field::AreaCode, "Please enter your local area code.", "Missing Field");
        return out;
    }
    // Tested apart from IsValidAreaCode, which would also fail on letters, so that the user gets
    // the more exact message.
    if (!IsDigits(area)) {
        out.refusal = Refuse(Field::AreaCode, NonNumeric("Area Code"), "Error", Icon::Information);
        return out;
    }
    if (!IsValidAreaCode(area)) {
        out.refusal = Refuse(Field::AreaCode, "The specified area code is invalid.", "Error");
        return out;
    }
    // No Fit is needed here: a valid area code is exactly three digits long.
    record.szAreaCode = area;

    // Blanks are dialling characters that modems skip, so the number keeps them.
    const std::string phone = StripBlanks(form.phone);
    if (phone.empty()) {
        out.refusal = Refuse(Field::Phone, "Please select a telephone number for network access from the Telephone Book.",
                             "Missing Field");
        return out;
    }
    // The whole typed number is checked before it is fitted to the field width. Characters outside
    // the dialling set could end the modem's dial command and start another.
    if (!IsDialling(phone)) {
        out.refusal = Refuse(Field::Phone, kNotDialling, "Invalid Field");
        return out;
    }
    // The shown and the dialled number receive the same text, so an edit made by hand in the field
    // is also what gets dialled.
    record.szPhoneShown = Fit(phone, kPhoneWidth);
    record.szPhoneNumber = Fit(phone, kPhoneWidth);

    const std::string account = StripAndUnderscore(form.account);
    if (account.empty()) {
        out.refusal = Refuse(Field::Account, "Please enter your account number for billing purposes.", "Missing Field");
        return out;
    }
    record.szAccount = Fit(account, kAccountWidth);

    // Unlike the other fields, passwords are not stripped. Blanks are refused instead, so the user
    // always knows exactly which password is kept.
    if (HasBlank(form.accountPassword)) {
        out.refusal = Refuse(Field::AccountPassword, kBlankPassword, "Invalid Field");
        return out;
    }
    if (form.accountPassword.empty()) {
        out.refusal = Refuse(Field::AccountPassword, "Please enter your account password.", "Missing Field");
        return out;
    }
    out.accountPassword = Fit(form.accountPassword, kAccountPasswordWidth);

    const std::string screenName = StripAndUnderscore(form.screenName);
    if (screenName.empty()) {
        out.refusal = Refuse(Field::ScreenName,
                             "Please create a name which will be your screen name when you are logged on to the online service.",
                             "Missing Field");
        return out;
    }
    if (!IsAlphanumeric(screenName)) {
        out.refusal = Refuse(Field::ScreenName, "Please remove any non-alphanumeric characters from your User ID", "Invalid Field");
        return out;
    }
    record.szScreenName = Fit(screenName, kScreenNameWidth);

    if (HasBlank(form.password)) {
        out.refusal = Refuse(Field::Password, kBlankPassword, "Invalid Field");
        return out;
    }
    if (!IsAlphanumeric(form.password)) {
        out.refusal = Refuse(Field::Password, "Please remove any non-alphanumeric characters from your password.", "Invalid Field");
        return out;
    }
    if (form.password.empty()) {
        out.refusal = Refuse(Field::Password, "Please create a password to protect your User ID.", "Missing Field");
        return out;
    }
    out.password = Fit(form.password, kPasswordWidth);
    // The comparison uses the fitted password, the form that would be saved. With "abc1" stored,
    // typing "abc2" asks for the old password, while typing "abc1" again does not. A record
    // without a stored password has nothing to confirm.
    out.needsOldPassword = !storedPassword.empty() && out.password != storedPassword;
    return out;
}

// Port and speed are stored at once; modem strings and dial prefix are built in a copy. If the new
// modem's initialisation string cannot be composed, the record keeps its previous modem, strings
// and prefix together instead of a mixture.
Refusal FinishSettings(const SettingsForm& form, const ModemTable& modems, SetupRecord& record) {
    record.nPort = form.port;
    record.nSpeed = form.speed;
    SetupRecord next = record;
    // Table strings are loaded only when the modem really changes, so strings edited in Advanced
    // Modem Settings survive an OK with the same modem. An index outside the table, such as -1,
    // leaves the modem as it is.
    if (form.modem != record.nModem && form.modem >= 0 && form.modem < static_cast<int>(modems.size())) {
        next.nModem = form.modem;
        next.szModemInit = Fit(modems[static_cast<std::size_t>(form.modem)].init, kModemStringWidth);
        next.szModemReset = Fit(modems[static_cast<std::size_t>(form.modem)].reset, kModemStringWidth);
        std::string init;
        if (!ComposeModemInit(next, init)) return Refuse(Field::Modem, kInitTooLong, "Error");
        next.szModemInit = init;
    }
    // Recomposed on every successful pass, whether or not the modem changed.
    next.szDialPrefix = ComposeDialPrefix(next);
    record = next;
    return {};
}

ModemForm ModemFormOf(const SetupRecord& record) {
    return {record.szModemInit, record.szModemReset, record.szEscape,
            record.nCommaSeconds == 0 ? std::string() : std::to_string(record.nCommaSeconds)};
}

// Values are stored as they pass, so a refusal at the escape field leaves the new init, reset and
// comma values in `record`.
Refusal CheckAdvancedModem(const ModemForm& form, SetupRecord& record) {
    // Upper-casing comes before the prefix test, so "atz" is accepted and stored as "ATZ".
    const std::string init = Upper(StripAndUnderscore(form.init));
    if (init.rfind("AT", 0) != 0) return Refuse(Field::ModemInit, kModemPrefix, "Error");
    record.szModemInit = Fit(init, kModemStringWidth);
    const std::string reset = Upper(StripAndUnderscore(form.reset));
    if (reset.rfind("AT", 0) != 0) return Refuse(Field::ModemReset, kModemPrefix, "Error");
    record.szModemReset = Fit(reset, kModemStringWidth);
    const std::string comma = StripBlanks(form.commaSeconds);
    if (!IsDigits(comma)) return Refuse(Field::CommaSeconds, NonNumeric("Comma Seconds"), "Error", Icon::Information);
    // Only the first two digits count: "125" is stored as 12.
    record.nCommaSeconds = ToInt(comma.substr(0, 2));
    const std::string escape = StripAndUnderscore(form.escape);
    if (escape.empty())
        return Refuse(Field::Escape,
                      "An escape character must be specified. The \"+\" character is the usual value", "Error");
    // One character is kept, so typing "+++" stores "+".
    record.szEscape = Upper(escape.substr(0, 1));
    // Composed last, when the record already holds the new comma and escape values, and into a
    // separate string so that a failure leaves szModemInit as typed.
    std::string composed;
    if (!ComposeModemInit(record, composed)) return Refuse(Field::ModemInit, kInitTooLong, "Error");
    record.szModemInit = composed;
    return {};
}

DialForm DialFormOf(const SetupRecord& record) {
    return {record.nDialMode != 0, record.fCallWaitingOff != 0, record.szCallWaiting,
            std::to_string(record.nConnectWait), std::to_string(record.nRetries), record.szUserPrefix};
}

// The dial mode is stored first because the default call waiting code, the closing plausibility
// test and the dial prefix depend on it. As in the other checks, fields accepted before a refusal
// stay changed in `record`.
Refusal CheckAdvancedDial(const DialForm& form, const Ask& ask, Notices& notices, SetupRecord& record) {
    record.nDialMode = form.touchTone ? 1 : 0;
    record.fCallWaitingOff = form.callWaitingOff ? 1 : 0;
    std::string code = StripAndUnderscore(form.callWaiting);
    if (!IsDialling(code)) return Refuse(Field::CallWaiting, kNotDialling, "Invalid Field");
    record.szCallWaiting = Fit(code, kCallWaitingWidth);
    if (form.callWaitingOff && code.empty()) {
        const std::string def = DefaultCallWaiting(record.nDialMode);
        const Notice question{"You have requested call waiting deactivate and not specified how to do it. Should the default " +
                                  def + " be used?",
                              "Warning", Icon::Warning, true};
        // Answering No still counts as a refusal because the field is set. The notice stays empty,
        // since the user has just answered a question and needs only to be returned to the field.
        if (!ask(question)) return Refusal{Field::CallWaiting, Notice{}};
        code = def;
        record.szCallWaiting = def;
    }
    const std::string wait = StripBlanks(form.connectWait);
    if (!IsDigits(wait)) return Refuse(Field::ConnectWait, NonNumeric("Wait Time for Connect"), "Error", Icon::Information);
    // Three digits are read, so "1200" becomes 120. An empty field that gets this far reads as 0
    // and is refused here.
    if (ToInt(wait.substr(0, 3)) <= 0)
        return Refuse(Field::ConnectWait, "Wait Time for Connect must be greater than 0", "Error");
    record.nConnectWait = ToInt(wait.substr(0, 3));
    const std::string retries = StripBlanks(form.retries);
    if (!IsDigits(retries))
        return Refuse(Field::Retries, NonNumeric("Number of times to retry on error"), "Error", Icon::Information);
    // The limit applies to the first two digits: "12" reads as 12 and is refused, "5" is accepted.
    if (ToInt(retries.substr(0, 2)) > 5)
        return Refuse(Field::Retries, "The number of times to retry on error must be less than or equal to 5", "Error");
    record.nRetries = ToInt(retries.substr(0, 2));
    const std::string prefix = StripBlanks(form.userPrefix);
    if (!IsDialling(prefix)) return Refuse(Field::UserPrefix, kNotDialling, "Invalid Field");
    record.szUserPrefix = Fit(prefix, kUserPrefixWidth);
    // Touch tone expects a code starting with '*', pulse one starting with '1'; "1170" with touch
    // tone therefore brings the warning. It comes after the last refusal, so a rejected OK adds no
    // notice, and it does not stop the settings from being stored.
    if (!code.empty() && code[0] != (record.nDialMode == 1 ? '*' : '1'))
        notices.push_back({"The setting in the Call waiting deactivate field may be inappropriate for the type of dial tone. Please check it!",
                           "Warning", Icon::Warning, true});
    record.szDialPrefix = ComposeDialPrefix(record);
    return {};
}

// Fills in a Settings form and sends it through CheckSettings and FinishSettings, so the demo
// location obeys the same rules as one typed by hand. Test `refusal` before using the result:
// after a refusal the record may be half filled and the passwords are not set.
DemoSetup MakeDemoSetup(const std::string& screenName, const std::string& password, const std::string& account,
                        const std::string& accountPassword, const ModemTable& modems, const PhoneBook& book) {
    DemoSetup out;
    const ModemEntry first = modems.empty() ? ModemEntry{} : modems.front();
    out.record = NewSetupRecord(first.init, first.reset);
    SettingsForm form;
    form.location = kDemoLocationName;
    form.areaCode = "212";
    form.network = 0;
    form.networkName = book.networks.empty() ? "Direct" : book.networks.front();
    constexpr int kSpeed9600 = 1;
    const std::vector<AccessNumber> numbers = NumbersFor(book, 0, kSpeed9600);
    // The fixed number stands in when the book lists none for network 0 at this speed, so the
    // phone check still has a number to work on.
    const std::string bookNumber = numbers.empty() ? "(212)555-0101" : numbers.front().szBookNumber;
    form.phone = NumberToDial(bookNumber, IsLongDistance(form.areaCode, bookNumber));
    form.account = account;
    form.accountPassword = accountPassword;
    form.screenName = screenName;
    form.password = password;
    form.port = 1; // COM2, mapped to the built-in demo service
    form.speed = kSpeed9600;
    form.modem = 0;
    const SettingsOutcome checked = CheckSettings(form, "", modems, out.record);
    out.refusal = checked.refusal;
    // FinishSettings runs only after the checks have passed, so the first refusal is the one
    // reported.
    if (!out.refusal) out.refusal = FinishSettings(form, modems, out.record);
    if (out.refusal) return out;
    out.record.szLocation = kDemoLocationName; // the checks turn its blank into an underscore
    out.password = checked.password;
    out.accountPassword = checked.accountPassword;
    return out;
}

} // namespace zlvo::setup
