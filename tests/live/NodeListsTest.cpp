// The node lists the live windows share: the entries of a scanned network
// with the device's own node preselected, the address read back from an
// entry, and the scan offered or run before the lists are filled.

#include "NodeLists.h"

#include "DeviceState.h"
#include "MessageAnswers.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A network scanned (or not) with the nodes given, put back afterwards.
class NodeListsTest : public ::testing::Test {
protected:
    // LinkState and NetworkNodes are globals. They are saved here and put back in TearDown, and
    // every node starts as not answered.
    void SetUp() override {
        m_link = LinkState;
        m_nodes = NetworkNodes;
        answer({});
    }
    void TearDown() override {
        LinkState = m_link;
        NetworkNodes = m_nodes;
    }
    // Clears every node's NODE_ID flag and then sets it for each address given. The address is
    // used directly as the index into NetworkNodes.
    static void answer(const std::vector<int>& addresses) {
        for (STAT_REC& node : NetworkNodes)
            node.NODE_ID = false;
        for (const int address : addresses)
            NetworkNodes[address].NODE_ID = true;
    }
    // Gathers the list's texts in order, so whole lists can be compared.
    static QStringList entries(const QComboBox& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.itemText(i);
        return out;
    }

    MessageAnswers answers;

private:
    TLinkState m_link;
    NumberedArray<STAT_REC, MaxNetworkNodes> m_nodes;
};

// ---------------------------------------------------------------- entries

struct AddressCase {
    const char* text;
    int address;
};

// An empty text is printed as "(empty)", so that case does not get a blank name.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << "entry " << (*c.text ? c.text : "(empty)");
}

class NodeEntryAddress : public ::testing::TestWithParam<AddressCase> {};

// The address is the three characters after "Node ", so "Node 017" gives 17. "Node 000", "Node
// 255", "Node 0x1" and text without digits there all give 0, which stands for no node.
TEST_P(NodeEntryAddress, ReadFromCharactersSixToEight) {
    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(NodeItemAddress(text), GetParam().address);
    QComboBox list;
    list.addItem(text);
    // The first addItem on an empty combo box makes that item current, so the pointer overload
    // reads the same entry.
    EXPECT_EQ(NodeItemAddress(&list), GetParam().address) << "the chosen entry of a list";
}

INSTANTIATE_TEST_SUITE_P(Texts, NodeEntryAddress,
                         ::testing::Values(AddressCase{"Node 001", 1}, AddressCase{"Node 017", 17},
                                           AddressCase{"Node 254", 254}, AddressCase{"Node 000", 0},
                                           AddressCase{"Node 255", 0}, AddressCase{"Node 0x1", 0},
                                           AddressCase{"No Network", 0}, AddressCase{"", 0}));

// Entries are "Node " plus three zero-padded digits. Every address from 1 to MaxNetworkNodes must
// read back unchanged.
TEST(NodeEntryText, ThreeDigitAddressesRoundTrip) {
    EXPECT_EQ(NodeItemText(1), QStringLiteral("Node 001"));
    EXPECT_EQ(NodeItemText(254), QStringLiteral("Node 254"));
    for (int address = 1; address <= MaxNetworkNodes; ++address)
        EXPECT_EQ(NodeItemAddress(NodeItemText(address)), address);
}

TEST(NodeEntryText, AListWithoutAChosenEntryNamesNoNode) {
    QComboBox list;
    EXPECT_EQ(NodeItemAddress(&list), 0);
    list.addItem(QStringLiteral("Node 017"));
    list.setCurrentIndex(-1);
    EXPECT_EQ(NodeItemAddress(&list), 0);
    // The cast selects the QComboBox pointer overload for the null pointer, instead of the QString
    // one.
    EXPECT_EQ(NodeItemAddress(static_cast<const QComboBox*>(nullptr)), 0);
}

// Nodes are marked in the order 17, 3, but the entries come out sorted by address.
TEST_F(NodeListsTest, ScannedNodesAreListedLowestFirst) {
    EXPECT_TRUE(ScannedNodeItems().isEmpty());
    answer({17, 3});
    EXPECT_EQ(ScannedNodeItems(), (QStringList{"Node 003", "Node 017"}));
}

// Whatever the list held before, ShowNoNetwork leaves the single "No Network" entry and selects it
// at index 0.
TEST_F(NodeListsTest, NoNetworkIsTheOnlyEntryAndChosen) {
    QComboBox list;
    list.addItems({QStringLiteral("Node 003"), QStringLiteral("Node 017")});
    list.setCurrentIndex(1);
    ShowNoNetwork(&list);
    EXPECT_EQ(entries(list), QStringList{NoNetworkText});
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(NoNetworkText, QStringLiteral("No Network"));
}

// ---------------------------------------------------------------- filling

struct FillCase {
    // A case gives the answered addresses, the device's own address, the remembered index before
    // and after the fill, the entries expected, and whether FillNodeList reports that an entry was
    // kept.
    const char* name;
    std::vector<int> answered;
    quint16 own;
    int rememberedBefore;
    QStringList entries;
    int rememberedAfter;
    bool kept;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeListFill : public NodeListsTest, public ::testing::WithParamInterface<FillCase> {};

// The list starts disabled with "No Network" and is filled from the answered nodes. It must end
// enabled without emitting currentIndexChanged.
TEST_P(NodeListFill, ListsTheAnsweredNodesAndPreselectsTheDevicesOwn) {
    const FillCase& c = GetParam();
    answer(c.answered);
    DeviceAddress = c.own;
    QComboBox list;
    ShowNoNetwork(&list);
    list.setEnabled(false);
    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
    int remembered = c.rememberedBefore;
    EXPECT_EQ(FillNodeList(&list, remembered), c.kept);
    EXPECT_EQ(entries(list), c.entries);
    EXPECT_EQ(remembered, c.rememberedAfter);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(changes.count(), 0) << "filling a list is no choice of the user";
}

// Own node 17 sits at index 1 of 003/017/200, so 1 is remembered. Own node 3 at index 0 replaces a
// remembered 2. When the own node 9 is missing, a remembered 2 is kept because index 2 still
// exists. A remembered 5 with only two entries returns false and is left as it was. No answers
// give an empty list and false.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeListFill,
    ::testing::Values(
        FillCase{"OwnNodeAmongOthers",
                 {200, 3, 17},
                 17,
                 0,
                 {"Node 003", "Node 017", "Node 200"},
                 1,
                 true},
        FillCase{"OwnNodeFirstOverARememberedOne",
                 {3, 17, 200},
                 3,
                 2,
                 {"Node 003", "Node 017", "Node 200"},
                 0,
                 true},
        FillCase{"OwnNodeAtTheTopAddress", {1, 254}, 254, 0, {"Node 001", "Node 254"}, 1, true},
        FillCase{"OwnNodeMissingKeepsTheRememberedEntry",
                 {3, 17, 200},
                 9,
                 2,
                 {"Node 003", "Node 017", "Node 200"},
                 2,
                 true},
        FillCase{"OwnNodeMissingAndTheRememberedEntryGone",
                 {3, 17},
                 9,
                 5,
                 {"Node 003", "Node 017"},
                 5,
                 false},
        FillCase{"NothingAnswered", {}, 1, 0, {}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- scans

struct OfferCase {
    // A case gives whether the network was already scanned, whether a question may be asked, the
    // queued answer, whether the scan marks the network scanned, and the expected numbers of
    // questions, scans and fills.
    const char* name;
    bool scannedBefore;
    bool mayAsk;
    int answer;        // to the question, when it is asked
    bool scanFindsAny; // the scan leaves the network scanned
    int questions;
    int scans;
    int fills;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeListOffer : public NodeListsTest, public ::testing::WithParamInterface<OfferCase> {
protected:
    // The scan hook counts its calls. When the case says so, it marks node 7 as answered and sets
    // NetworkScanned, which is what lets a fill follow.
    NodeListScan window() {
        NodeListScan w;
        w.scan = [this] {
            ++scans;
            if (GetParam().scanFindsAny) {
                answer({7});
                NetworkScanned = 1;
            }
        };
        w.fill = [this] { ++fills; };
        return w;
    }
    int scans = 0;
    int fills = 0;
};

// The queued answer is used only if the question is shown. The result is true exactly when the
// lists were filled. A question must be a Yes/No confirmation with the given text.
TEST_P(NodeListOffer, AsksOnlyWithoutAScanAndFillsOnlyAScannedNetwork) {
    const OfferCase& c = GetParam();
    NetworkScanned = c.scannedBefore ? 1 : 0;
    answers.push(c.answer);
    const QString question = QStringLiteral("scan it now?");
    EXPECT_EQ(OfferScanForNodeLists(question, c.mayAsk, window()), c.fills > 0);
    ASSERT_EQ(answers.shown().size(), c.questions);
    if (c.questions > 0) {
        EXPECT_EQ(answers.shown()[0].text, question);
        EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(answers.shown()[0].buttons, mbYesNo);
    }
    EXPECT_EQ(scans, c.scans);
    EXPECT_EQ(fills, c.fills);
}

// AlreadyScanned fills without asking, even though the queued answer is No. With mayAsk false
// nothing is asked, scanned or filled. A Yes whose scan leaves the network unscanned gets no fill,
// and a No gets no scan.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeListOffer,
    ::testing::Values(OfferCase{"AlreadyScanned", true, true, mrNo, false, 0, 0, 1},
                      OfferCase{"NotAskedWhileOffline", false, false, mrYes, true, 0, 0, 0},
                      OfferCase{"YesAndTheScanFindsNodes", false, true, mrYes, true, 1, 1, 1},
                      OfferCase{"YesAndTheScanFails", false, true, mrYes, false, 1, 1, 0},
                      OfferCase{"No", false, true, mrNo, true, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScanCase {
    const char* name;
    bool scanFindsAny;
    int fills;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeListScanCommand : public NodeListsTest, public ::testing::WithParamInterface<ScanCase> {};

// Both lists must be disabled while the scan runs and enabled again afterwards, whether or not the
// scan succeeds. The fill runs only if the scan set NetworkScanned.
TEST_P(NodeListScanCommand, LocksTheListsWhileScanningAndFillsOnlyAScannedNetwork) {
    QComboBox first;
    QComboBox second;
    NodeListScan w;
    w.lockedLists = {&first, &second};
    std::vector<bool> enabledDuringScan;
    int fills = 0;
    w.scan = [&] {
        enabledDuringScan = {first.isEnabled(), second.isEnabled()};
        if (GetParam().scanFindsAny)
            NetworkScanned = 1;
    };
    w.fill = [&] { ++fills; };
    EXPECT_EQ(ScanForNodeLists(w), GetParam().fills > 0);
    EXPECT_EQ(enabledDuringScan, (std::vector<bool>{false, false}));
    EXPECT_EQ(fills, GetParam().fills);
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(second.isEnabled());
    EXPECT_TRUE(answers.shown().isEmpty()) << "the command asks nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeListScanCommand,
                         ::testing::Values(ScanCase{"ScanFindsNodes", true, 1},
                                           ScanCase{"ScanFails", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
