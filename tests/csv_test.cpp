#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "csv.h"

namespace {

TEST(CsvRow, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csv_row({"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r", "", "-3"}),
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",,-3\r\n");
}

TEST(CsvRecords, SplitsAtLineEndsOutsideQuotesAndParsesValues) {
    const std::string text = "a,b\r\n\"x\r\ny\",\"q\"\"\"\r\nlast,unended";
    const auto records = split_csv_records(text);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1], "\"x\r\ny\",\"q\"\"\"\r\n");
    EXPECT_EQ(parse_csv_record(records[0]), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parse_csv_record(records[1]), (std::vector<std::string>{"x\r\ny", "q\""}));
    EXPECT_EQ(parse_csv_record(records[2]), (std::vector<std::string>{"last", "unended"}));
    EXPECT_EQ(parse_csv_record(",,\r\n"), (std::vector<std::string>{"", "", ""}));
    for (const char* broken : {"\"open,b\r\n", "\"x\"y,b\r\n", "a\"b,c\r\n"}) {
        EXPECT_FALSE(parse_csv_record(broken).has_value()) << broken;
    }
}

TEST(CsvRecords, AfterABrokenRecordTheLinesAreSplitAgainAsTheRowReaderSeesThem) {
    for (const auto& [why, text, records] :
         std::initializer_list<std::tuple<const char*, std::string, std::vector<std::string>>>{
             {"whole records as split", "a,b\r\n\"x\r\ny\",c\r\n", {"a,b\r\n", "\"x\r\ny\",c\r\n"}},
             {"a quote left open", "a\"b\r\nc,d\r\ne\r\n", {"a\"b\r\n", "c,d\r\n", "e\r\n"}},
             {"stray text after a closing quote",
              "\"a\"b\r\nc\"\r\nd\r\n",
              {"\"a\"b\r\n", "c\"\r\n", "d\r\n"}},
             {"an open quote at the end", "a\r\n\"b\r\nc", {"a\r\n", "\"b\r\n", "c"}},
             {"an unended last line", "a\r\nb", {"a\r\n", "b"}}}) {
        const auto got = recovered_csv_records(text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), records) << why;
    }
}

TEST(CsvColumns, FindsTheWantedColumnsByTheirNamesInAnyOrder) {
    constexpr std::string_view WANTED[] = {"game", "correct"};
    const auto columns = CsvColumns::from_header({"correct", "extra", "game"}, WANTED);
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(columns->width(), 3U);
    const std::vector<std::string> row{"1", "anything", "time_orientation"};
    EXPECT_EQ(columns->of(row, "game"), "time_orientation");
    EXPECT_EQ(columns->of(row, "correct"), "1");

    EXPECT_FALSE(CsvColumns::from_header({"game", "answer"}, WANTED).has_value())
        << "a row without every wanted name is no header";
    EXPECT_FALSE(CsvColumns::from_header({"time_orientation", "1"}, WANTED).has_value());
}

}  // namespace
