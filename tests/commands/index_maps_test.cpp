// The seven parameter index maps and the index variables that select their
// elements.
#include <map>
#include <set>
#include <string>

#include "command_fixture.h"

namespace commandtest {
namespace {

// The expected element count of one map, and the first and last (index, variable) pair read from
// its dump.
struct MapOutline {
    const char* array;
    size_t size;
    std::pair<int, const char*> first, last;
};

// Same order as indexMaps. The sizes add up to the 565 checked at the end: 237 + 211 + 27 + 26 +
// 26 + 19 + 19.
const MapOutline outlines[] = {
    {"arrVarParams1SubIdx1", 237, {617, "MEASVARMASSFLOW"}, {8045, "COMMHARTDEVICEID"}},
    {"arrVarParams2SubIdx1", 211, {9316, "BATCHINGBATCHSELECTOR"}, {12157, "SERVICECORIOLISPROCPARAPRESSURE"}},
    {"arrVarParams1SubIdx2", 27, {2, "HWBLOCKTABLEENTRY2"}, {10129, "VERSIONINFOSUBINPOUTPPRODID2"}},
    {"arrVarParams1SubIdx3", 26, {2, "HWBLOCKTABLEENTRY3"}, {10129, "VERSIONINFOSUBINPOUTPPRODID3"}},
    {"arrVarParams1SubIdx4", 26, {2, "HWBLOCKTABLEENTRY4"}, {10129, "VERSIONINFOSUBINPOUTPPRODID4"}},
    {"arrVarParams1SubIdx5", 19, {668, "MEASVARDEGREESPECFCT5"}, {16493, "BATCHINGPROGRESSNOTEQTY5"}},
    {"arrVarParams1SubIdx6", 19, {668, "MEASVARDEGREESPECFCT6"}, {16493, "BATCHINGPROGRESSNOTEQTY6"}},
};

// An element as its dump must look: the given index and variable, kind 0, and empty description
// and help.
json element(int index, const std::string& variable) {
    return {{"index", index}, {"item", variable}, {"kind", 0}, {"description", ""}, {"help", ""}};
}

// Position of the element with that index, or -1.
int positionOf(const json& elements, int index) {
    // Linear search in dump order. Indices are not sorted, so a position says nothing about the
    // number.
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i]["index"] == index) return int(i);
    return -1;
}

TEST_F(CommandTest, EveryElementNamesARegisteredVariableOnce) {
    std::set<std::string> everyVariable;
    size_t total = 0;
    for (const MapOutline& m : outlines) {
        SCOPED_TRACE(m.array);
        const json elements = array(m.array)["elements"];
        ASSERT_EQ(elements.size(), m.size);
        EXPECT_EQ(elements.front(), element(m.first.first, m.first.second));
        EXPECT_EQ(elements.back(), element(m.last.first, m.last.second));
        std::set<int> numbers;
        for (const json& e : elements) {
            const std::string name = e["item"];
            EXPECT_EQ(e, element(e["index"], name));
            EXPECT_TRUE(host.find(name, host::ItemKind::Variable)) << name;
            // numbers catches an index repeated within one map. everyVariable is kept across all
            // maps, so it catches a variable that any two maps share.
            EXPECT_TRUE(numbers.insert(int(e["index"])).second) << e["index"];
            EXPECT_TRUE(everyVariable.insert(name).second) << name;
        }
        total += elements.size();
        // Computing the same array again must give an equal list, not one twice as long.
        EXPECT_EQ(array(m.array)["elements"], elements) << "a second computation replaces the list";
    }
    EXPECT_EQ(total, 565u);
}

TEST_F(CommandTest, MapsKeepTheDescriptionOrderAndTheirNumbers) {
    std::map<std::string, json> maps;
    for (const MapOutline& m : outlines) maps[m.array] = array(m.array)["elements"];
    const json& params1 = maps["arrVarParams1SubIdx1"];
    // 1669 sits right after 1695, so elements keep the order of the description rather than
    // ascending numbers.
    EXPECT_EQ(positionOf(params1, 1669), positionOf(params1, 1695) + 1);
    EXPECT_EQ(positionOf(params1, 1893), positionOf(params1, 1894) + 1);
    EXPECT_EQ(positionOf(params1, 888), positionOf(params1, 899) + 1);
    const json& params2 = maps["arrVarParams2SubIdx1"];
    EXPECT_EQ(positionOf(params2, 9326), positionOf(params2, 16493) + 1);

    // Which sub-indices hold a number: the maps of sub-index 1 to 6 in order.
    const std::vector<std::string> bySubIndex{"arrVarParams1SubIdx1", "arrVarParams1SubIdx2", "arrVarParams1SubIdx3",
                                              "arrVarParams1SubIdx4", "arrVarParams1SubIdx5", "arrVarParams1SubIdx6"};
    // Builds one character per sub-index. The first is '1' when either sub-index-1 map has the
    // number. Each later character is its own digit, '2' to '6', when that map has the number, and
    // '-' otherwise. For 659, "12----" means it is in a sub-index-1 map and in
    // arrVarParams1SubIdx2 only.
    auto presence = [&](int number) {
        std::string s;
        const bool inFirst = positionOf(maps["arrVarParams1SubIdx1"], number) >= 0 ||
                             positionOf(maps["arrVarParams2SubIdx1"], number) >= 0;
        s += inFirst ? '1' : '-';
        for (size_t i = 1; i < bySubIndex.size(); ++i) s += positionOf(maps[bySubIndex[i]], number) >= 0 ? char('1' + i) : '-';
        return s;
    };
    EXPECT_EQ(presence(2), "-234--");
    EXPECT_EQ(presence(659), "12----");
    EXPECT_EQ(presence(668), "123456");
    EXPECT_EQ(presence(10124), "1234--");
    EXPECT_EQ(presence(16484), "123456");
    EXPECT_EQ(presence(16485), "1-----");
    EXPECT_EQ(presence(9316), "1-----");
    EXPECT_EQ(presence(9345), "1-----");
    // 9316 is only in the second sub-index-1 map and 617 only in the first, so presence's first
    // character can come from either map.
    EXPECT_LT(positionOf(maps["arrVarParams1SubIdx1"], 9316), 0);
    EXPECT_LT(positionOf(maps["arrVarParams2SubIdx1"], 617), 0);
}

// An index variable offers exactly its map's element indices, in the map's
// order. Index variables whose procedures are not built yet are skipped.
TEST_F(CommandTest, IndexVariablesOfferTheirMapsIndices) {
    computeIndexMaps();
    int checked = 0;
    for (const IndexMap& m : indexMaps) {
        SCOPED_TRACE(m.indexVariable);
        const json type = variable(m.indexVariable)["type"];
        // A missing code reads as -1. Only variables whose type has code 6 are checked for
        // indexedArray and validIndices.
        if (type.value("code", -1) != 6) continue;
        const json elements = array(m.array)["elements"];
        json indices = json::array();
        // validIndices must equal the map's indices in dump order, not sorted.
        for (const json& e : elements) indices.push_back(e["index"]);
        EXPECT_EQ(type["indexedArray"], m.array);
        EXPECT_EQ(type["validIndices"], indices);
        ++checked;
    }
    // The test counts as passed if at least one variable was checked. It is skipped only when all
    // seven were skipped.
    if (checked == 0) GTEST_SKIP() << "no index variable is built yet";
}

}  // namespace
}  // namespace commandtest
