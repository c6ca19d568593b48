// The mail routine takes only plain addresses: anything a mail program could
// read as more than one recipient (headers, attachments, a second address,
// an option) is refused with a message, and the mail program is never
// started for it.

#include "Mail.h"
#include "MessageAnswers.h"
#include "StubPath.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the address table: the text given to IsPlainMailAddress and whether it must be
// accepted.
struct AddressCase {
    const char* address;
    bool plain;
};

// Prints the address in quotes so that trailing blanks or a newline show in a failure message.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << '"' << c.address << '"' << (c.plain ? " accepted" : " refused");
}

class MailAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MailAddresses, OnlyPlainAddressesAreAccepted) {
    EXPECT_EQ(IsPlainMailAddress(QString::fromUtf8(GetParam().address)), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MailAddresses,
    ::testing::Values(
        AddressCase{"warranty@example.com", true}, AddressCase{"first.last@example.com", true},
        AddressCase{"service+zen60@mail.vintaro.co.uk", true},
        AddressCase{"a_b-c@sub-domain.example.org", true}, AddressCase{"A1@B2.DE", true},
        // a local file attached by text after the address (a quote that ends
        // it, a mailto query), and a mailto address at all
        AddressCase{"a@b',attachment='/etc/passwd", false},
        AddressCase{"mailto:a@b.com?attach=/etc/passwd", false},
        AddressCase{"a@b.com?attach=/etc/passwd", false}, AddressCase{"mailto:a@b.com", false},
        // quotes, lists, queries, spaces, encodings
        AddressCase{"\"a b\"@example.com", false}, AddressCase{"o'brien@example.com", false},
        AddressCase{"a@example.com,b@example.com", false},
        AddressCase{"a@example.com;b@example.com", false},
        AddressCase{"a@example.com&cc=b@example.com", false}, AddressCase{"a b@example.com", false},
        AddressCase{"a@example.com ", false}, AddressCase{"a@example.com\n", false},
        AddressCase{"a%3Fattach=x@example.com", false}, AddressCase{"a@example.com%0Abcc", false},
        AddressCase{"Name <a@example.com>", false}, AddressCase{"a=b@example.com", false},
        AddressCase{"a/b@example.com", false}, AddressCase{"a#b@example.com", false},
        // options and broken shapes
        AddressCase{"--attach=/etc/passwd@example.com", false},
        AddressCase{"-a@example.com", false}, AddressCase{"", false},
        AddressCase{"example.com", false}, AddressCase{"@example.com", false},
        AddressCase{"a@", false}, AddressCase{"a@b@example.com", false},
        AddressCase{"a@localhost", false}, AddressCase{".a@example.com", false},
        AddressCase{"a.@example.com", false}, AddressCase{"a..b@example.com", false},
        AddressCase{"a@example..com", false}, AddressCase{"a@-example.com", false},
        AddressCase{"a@example-.com", false}, AddressCase{"a@[127.0.0.1]", false},
        AddressCase{"a@exa_mple.com", false}, AddressCase{"\xc3\xa9t\xc3\xa9@example.com", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) {
        // Tests are named by verdict and row number, since the addresses hold characters gtest
        // does not allow in a name.
        return std::string(info.param.plain ? "accepted" : "refused") + std::to_string(info.index);
    });

// The local part may hold up to 64 characters and a domain label up to 63. One character more in
// either is refused.
TEST(MailAddresses, LengthsBeyondWhatMailCarriesAreRefused) {
    const QString local64(64, QLatin1Char('a'));
    EXPECT_TRUE(IsPlainMailAddress(local64 + QStringLiteral("@example.com")));
    EXPECT_FALSE(IsPlainMailAddress(local64 + QStringLiteral("a@example.com")));
    const QString label63(63, QLatin1Char('b'));
    EXPECT_TRUE(IsPlainMailAddress(QStringLiteral("a@") + label63 + QStringLiteral(".com")));
    EXPECT_FALSE(IsPlainMailAddress(QStringLiteral("a@") + label63 + QStringLiteral("b.com")));
}

// A refused recipient never reaches the mail program; an empty one (the mail
// program asks) and a plain one do.
TEST(MailAddresses, RefusedRecipientStartsNothingAndSaysWhy) {
    QTemporaryDir record;
    // The record file exists only once the xdg-email command has run, so its absence shows that
    // nothing was started.
    const QString ran = record.filePath(QStringLiteral("ran"));
    StubPath path;
    // StubPath provides an xdg-email command that appends all its arguments as one line to the
    // record file.
    path.add(QStringLiteral("xdg-email"), "echo \"$@\" >> '" + ran.toLocal8Bit() + "'");
    // Collects the message boxes shown, so the refusal text can be checked without a box waiting
    // for input.
    MessageAnswers answers;

    const QString hostile = QStringLiteral("a@b',attachment='/etc/passwd");
    // With a quote inside the address, the call returns MailInvalidRecipients and shows exactly
    // one message: the refusal text with the address filled in.
    EXPECT_EQ(SendMapiMail(QStringLiteral("S"), QString(), QStringLiteral("/tmp/a.pdf"), hostile),
              MailInvalidRecipients);
    EXPECT_EQ(answers.texts(), QStringList{MailAddressRefusedText.arg(hostile)});
    EXPECT_FALSE(QFile::exists(ran)) << "the mail program was started";

    answers.clear();
    // A mailto address with a query is refused the same way, with one message and no run.
    EXPECT_EQ(SendMapiMail(QStringLiteral("S"), QString(), QStringLiteral("/tmp/a.pdf"),
                           QStringLiteral("mailto:a@b.com?attach=/etc/passwd")),
              MailInvalidRecipients);
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(ran));

    answers.clear();
    // An empty recipient is passed on with no address, and both calls succeed without showing any
    // message.
    EXPECT_EQ(SendMapiMail(QStringLiteral("S"), QString(), QStringLiteral("/tmp/a.pdf"), QString()),
              MailSuccess);
    EXPECT_EQ(SendMapiMail(QStringLiteral("S"), QString(), QStringLiteral("/tmp/a.pdf"),
                           QStringLiteral("service@vintaro.com")),
              MailSuccess);
    EXPECT_TRUE(answers.shown().isEmpty());
    QFile file(ran);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // There is one line per run, in call order: the subject and attachment options, with the
    // address as the last argument only on the second run.
    EXPECT_EQ(file.readAll(), QByteArray("--subject S --attach /tmp/a.pdf\n"
                                         "--subject S --attach /tmp/a.pdf service@vintaro.com\n"));
}

} // namespace
