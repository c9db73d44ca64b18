// The address book section: listed and deleted names, adding again, and names that cannot be keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "community/address_book_file.h"
#include "zlv/profile.h"

using namespace zlvo::community;

namespace {

// Runs the address book on a "zlvo.ini" in a new temporary directory for each test, and removes
// the directory afterwards. Write puts down raw file text, while Value reads a key past the
// AddressBook class, so a test can tell a name stored as 0 from one that is absent ("missing").
class AddressBookFile : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zlvo-book-XXXXXX";
        // mkdtemp fills in the X characters in place, so the name must be a writable array.
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_dir = name;
        m_ini = m_dir + "/zlvo.ini";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    void Write(const std::string& text) { std::ofstream(m_ini, std::ios::binary) << text; }
    std::string Value(const char* key) { return zlv::profile::GetString(m_ini, "Address Book", key, "missing"); }
    std::string m_dir, m_ini;
};

TEST_F(AddressBookFile, ListsNonzeroValuesInFileOrder) {
    // Covers a key of another section, a zero, a number other than 1, and a value that is no
    // number.
    Write("[Other]\r\nghost=1\r\n[Address Book]\r\nviewer1=1\r\ngone=0\r\ntwo=2\r\nword=yes\r\nlast=1\r\n");
    EXPECT_EQ(AddressBook(m_ini).Names(), (std::vector<std::string>{"viewer1", "two", "last"}));
    EXPECT_TRUE(AddressBook(m_dir + "/missing.ini").Names().empty());
}

TEST_F(AddressBookFile, DeleteKeepsTheKeyAndAddSetsItBack) {
    AddressBook book(m_ini);
    ASSERT_TRUE(book.Add("viewer1"));
    ASSERT_TRUE(book.Add("someone9x")); // cut to 8
    EXPECT_EQ(Value("someone9"), "1");
    ASSERT_TRUE(book.Remove("viewer1"));
    EXPECT_EQ(Value("viewer1"), "0");
    EXPECT_EQ(book.Names(), std::vector<std::string>{"someone9"});
    ASSERT_TRUE(book.Add("viewer1"));
    EXPECT_EQ(Value("viewer1"), "1");
    // Adding "viewer1" again reuses its key: two keys, not three.
    EXPECT_EQ(zlv::profile::GetKeys(m_ini, "Address Book").size(), 2u);
}

TEST_F(AddressBookFile, NamesThatWouldBreakTheFileAreRefused) {
    AddressBook book(m_ini);
    for (const char* bad : {"", "a=b", ";note", "[sect", "tab\there", "   "})
        EXPECT_FALSE(book.Add(bad)) << bad;
    // The names are refused before anything is written, so the file is not even created.
    EXPECT_FALSE(std::filesystem::exists(m_ini));
    EXPECT_TRUE(AddressNameStorable("J.Doe-2"));
}

} // namespace
