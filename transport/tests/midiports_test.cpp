/*
 * Checks how TMIDITransport lists ports and looks up their identities, using accessors that serve
 * fixed maps. The listing cases run once for inputs and once for outputs with the other
 * direction's map left empty, so a listing that read the wrong direction would fail. takeRecords
 * turns the filled list into comparable values and frees it, which lets the listing test compare
 * the number of live blocks before and after.
 */
#include "platform/portrecord.h"
#include "transport/tests/testtransport.h"
#include "platform/uuidguid.h"

#include "platform/comalloc.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

const QUuid IdAlpha("{11111111-0000-0000-0000-000000000001}");
const QUuid IdBeta("{22222222-0000-0000-0000-000000000002}");
const QUuid IdGamma("{33333333-0000-0000-0000-000000000003}");

// The map is ordered by identity, so the order of the entries here has no effect on a listing; a
// repeated identity would keep its last label.
TSystemMIDIMap mapOf(std::initializer_list<std::pair<QUuid, QString>> entries)
{
    TSystemMIDIMap map;
    for (const auto& [id, label] : entries)
        map.insert(id, label);
    return map;
}

struct Record {
    int number;
    QUuid id;
    QString name;
    bool operator==(const Record& other) const { return number == other.number && id == other.id && name == other.name; }
};

std::ostream& operator<<(std::ostream& out, const Record& r)
{
    return out << r.number << " " << r.id.toString().toStdString() << " " << r.name.toStdString();
}

// Reads the records and frees them as a caller must.
std::vector<Record> takeRecords(PortList& list)
{
    std::vector<Record> records;
    for (uint32_t i = 0; i < list.count; ++i) {
        const PortRecord& r = list.ports[i];
        // A null name becomes a visible text, so it cannot pass for the empty name that the label
        // "4;" must give.
        records.push_back({r.number, uuidFromGuid(r.id), r.name ? QString::fromUtf16(r.name) : QStringLiteral("<null>")});
        // Each name is a block of its own and has to go before the array that holds its pointer.
        CoTaskMemFree(r.name);
    }
    CoTaskMemFree(list.ports);
    list = {};
    return records;
}

} // namespace

TEST(MIDIPorts, RecordsSortedByLabelTextWithNumbersNamesAndIds)
{
    struct Case {
        const char* name;
        TSystemMIDIMap ports;
        // -1 lets the accessor report its map's real size. Other values make count and map
        // disagree: 1 over two ports yields one record, and 3 over one port also yields one.
        int reportedCount;
        std::vector<Record> expected;
    };
    const std::vector<Case> cases = {
        // Code units: '0' sorts before ';', so "10;" comes before "1;" and both before "2;".
        {"labels sort as text", mapOf({{IdAlpha, "1;Alpha"}, {IdBeta, "2;Beta"}, {IdGamma, "10;Gamma"}}), -1,
            {{10, IdGamma, "Gamma"}, {1, IdAlpha, "Alpha"}, {2, IdBeta, "Beta"}}},
        {"name stops at a semicolon", mapOf({{IdAlpha, "3;In;Out"}}), -1, {{3, IdAlpha, "In"}}},
        {"label without a name", mapOf({{IdAlpha, "4;"}}), -1, {{4, IdAlpha, ""}}},
        {"no ports", TSystemMIDIMap(), -1, {}},
        {"count below the map's size", mapOf({{IdAlpha, "1;Alpha"}, {IdBeta, "2;Beta"}}), 1, {{1, IdAlpha, "Alpha"}}},
        {"count above the map's size", mapOf({{IdBeta, "2;Beta"}}), 3, {{2, IdBeta, "Beta"}}},
    };
    const int64_t liveBefore = CoTaskMemLiveBlocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool output : {false, true}) {
            FixedPortAccessor accessor(output ? TSystemMIDIMap() : c.ports, output ? c.ports : TSystemMIDIMap(), c.reportedCount);
            PortList list {};
            TMIDITransport::MIDIPorts(&accessor, output, &list);
            // Has to come before takeRecords, which clears the pointer. With no ports the array
            // must stay null.
            EXPECT_EQ(list.ports == nullptr, c.expected.empty());
            EXPECT_EQ(takeRecords(list), c.expected);
        }
    }
    EXPECT_EQ(CoTaskMemLiveBlocks(), liveBefore);
}

TEST(MIDIPorts, ListAlreadyFilledOrNoAccessorIsLeftAlone)
{
    FixedPortAccessor accessor(mapOf({{IdAlpha, "1;Alpha"}}), TSystemMIDIMap());
    PortRecord existing {};
    // The pointer leads to a stack variable, so the listing must neither free nor replace it.
    PortList list {7, &existing};
    TMIDITransport::MIDIPorts(&accessor, false, &list);
    EXPECT_EQ(list.count, 7u);
    EXPECT_EQ(list.ports, &existing);

    PortList empty {};
    TMIDITransport::MIDIPorts(nullptr, false, &empty);
    EXPECT_EQ(empty.ports, nullptr);
    TMIDITransport::MIDIPorts(&accessor, false, nullptr);
}

TEST(TransportLookups, NamesAndNumbersOfIdentities)
{
    FixedPortAccessor accessor(mapOf({{IdAlpha, "2;Port A<[Inp]>"}, {IdGamma, "5;"}}), mapOf({{IdBeta, "3;Port B<[Out]>"}}));
    auto* transport = new TestTransport(&accessor);
    const QUuid unknown("{44444444-0000-0000-0000-000000000004}");

    EXPECT_EQ(transport->friendlyName(IdAlpha), QStringLiteral("Port A"));
    EXPECT_EQ(transport->friendlyName(IdBeta), QStringLiteral("Port B"));
    // The label "5;" has a number but no name, so the identity's text is used, as for an unknown
    // identity.
    EXPECT_EQ(transport->friendlyName(IdGamma), IdGamma.toString());
    EXPECT_EQ(transport->friendlyName(unknown), unknown.toString());

    EXPECT_EQ(transport->getInpDescriptorPort(IdAlpha), 2);
    // Beta is known, but only as an output, so the input lookup gives 0.
    EXPECT_EQ(transport->getInpDescriptorPort(IdBeta), 0);
    EXPECT_EQ(transport->getOutDescriptorPort(IdBeta), 3);
    EXPECT_EQ(transport->getOutDescriptorPort(unknown), 0);
    transport->Release();
}
