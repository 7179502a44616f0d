#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

TEST(CsvRecords, TakeEveryLineEndAndKeepADamagedRowToItself) {
    // A CR alone ends a record as CR LF and LF do; inside quotes it stays in the value.
    const auto records = split_csv_records("a,b\r\"x\ry\",c\rd\ne,f\r\n");
    EXPECT_EQ(records, (std::vector<std::string_view>{"a,b\r", "\"x\ry\",c\r", "d\n", "e,f\r\n"}));
    // A quote left open costs its own line only: the rows after it are records of their own.
    std::vector<std::string> seen;
    for_each_csv_record("h,v\r\"open,1\rk,2\r",
                        [&seen](std::string_view record, const auto& values) {
                            seen.push_back(std::string(record) + (values ? " read" : " damaged"));
                        });
    EXPECT_EQ(seen, (std::vector<std::string>{"h,v\r read", "\"open,1\r damaged", "k,2\r read"}));
    // Rows by their names, after a byte-order mark and a fragment, with CR-only line ends.
    constexpr std::string_view COLUMNS[] = {"k", "v"};
    std::vector<std::string> values;
    const int passed_over = for_each_csv_row("\xEF\xBB\xBFk,v\r1,\"a\r2,b\r3,c\r", COLUMNS, COLUMNS,
                                             [&values](const CsvRow& row) {
                                                 values.push_back(row["k"] + row["v"]);
                                                 return true;
                                             });
    EXPECT_EQ(values, (std::vector<std::string>{"2b", "3c"}));
    EXPECT_EQ(passed_over, 1);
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
