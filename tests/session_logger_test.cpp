#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "csv.h"
#include "shared_session_logger.h"
#include "test_support.h"
#include "utf8.h"

namespace {

const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

class SessionLoggerTest : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{at(2028, 3, 14, 10, 15, 2, 700000)};
    SessionLogger logger{"kelmi_34_time_orientation", temp.path() / "logs", clock.reader()};

    // The example session: four right answers, one wrong, abandoned after 97.5 seconds.
    void play_example_session() {
        logger.start("ko");
        for (int answer = 1; answer <= 4; ++answer) {
            logger.increment("correct_actions");
            logger.set_metric("score", answer);
        }
        logger.increment("wrong_actions");
        logger.set_metric("score", 4);
        clock.set(at(2028, 3, 14, 10, 16, 40, 200000));
        logger.finish("stopped");
    }
};

const std::string EXAMPLE_ROW =
    "kelmi_34_time_orientation,stopped,2028-03-14T10:15:02,2028-03-14T10:16:40,97,ko,0,4,1,0,0,"
    "4\r\n";

TEST_F(SessionLoggerTest, WritesHeaderAndRowToANewFile) {
    play_example_session();
    EXPECT_EQ(read_bytes(logger.log_path()), HEADER + EXAMPLE_ROW);
    EXPECT_EQ(logger.log_path().filename(), "kelmi_34_time_orientation_sessions.csv");
    EXPECT_FALSE(logger.active);
    EXPECT_FALSE(logger.started_at.has_value());
    EXPECT_TRUE(logger.metrics.empty());
    EXPECT_TRUE(logger.metadata.empty());
}

// A Korean Windows user's profile folder has Hangul in its name, and so has every folder under it.
TEST(SessionLoggerPaths, WritesIntoAFolderWithHangulInItsName) {
    TempDir temp;
    ManualClock clock{at(2028, 3, 14, 10, 15, 2, 700000)};
    const std::filesystem::path folder =
        temp.path() / utf8_to_path("김철수") / utf8_to_path("기록");
    SessionLogger logger{"kelmi_34_time_orientation", folder, clock.reader()};
    logger.start("ko");
    logger.increment("correct_actions");
    clock.set(at(2028, 3, 14, 10, 16, 40, 200000));
    logger.finish("stopped");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        names.push_back(path_to_utf8(entry.path().filename()));
    }
    EXPECT_EQ(names, std::vector<std::string>{"김철수"});
    EXPECT_EQ(read_bytes(folder / "kelmi_34_time_orientation_sessions.csv"),
              HEADER +
                  "kelmi_34_time_orientation,stopped,2028-03-14T10:15:02,2028-03-14T10:16:40,97,"
                  "ko,0,1,0,0,0,0\r\n");
    EXPECT_EQ(path_to_utf8(utf8_to_path("C:/사용자/김철수")), "C:/사용자/김철수");
}

TEST_F(SessionLoggerTest, AppendsTheRowAloneToAFileThatExists) {
    const std::pair<const char*, std::string> existing[] = {
        {"empty", ""}, {"anything", "whatever was here\n"}, {"own header", HEADER}};
    for (const auto& [name, content] : existing) {
        std::filesystem::create_directories(logger.log_dir);
        write_bytes(logger.log_path(), content);
        clock.set(at(2028, 3, 14, 10, 15, 2, 700000));
        play_example_session();
        EXPECT_EQ(read_bytes(logger.log_path()), content + EXAMPLE_ROW) << name;
    }
}

// A file that stops inside a row (power lost mid-write, a hand edit): the new row starts on a line
// of its own, never glued to the fragment.
TEST_F(SessionLoggerTest, StartsANewLineAfterAFragment) {
    const std::pair<const char*, std::string> damaged[] = {
        {"half a row", HEADER + "kelmi_34_time_orientation,compl"},
        {"a carriage return alone", HEADER + "x,y\r"},
    };
    for (const auto& [name, content] : damaged) {
        std::filesystem::create_directories(logger.log_dir);
        write_bytes(logger.log_path(), content);
        clock.set(at(2028, 3, 14, 10, 15, 2, 700000));
        play_example_session();
        EXPECT_EQ(read_bytes(logger.log_path()), content + "\r\n" + EXAMPLE_ROW) << name;
        clock.set(at(2028, 3, 14, 10, 15, 2, 700000));
        play_example_session();
        // The same session again takes the next second as its start.
        EXPECT_EQ(
            read_bytes(logger.log_path()),
            content + "\r\n" + EXAMPLE_ROW +
                "kelmi_34_time_orientation,stopped,2028-03-14T10:15:03,2028-03-14T10:16:40,97,"
                "ko,0,4,1,0,0,4\r\n")
            << name << ": a whole file gets no extra line end";
    }
}

const std::string ANSWER_HEADER =
    "game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,response_ms,"
    "aid\r\n";
const std::string EARLIER_ANSWER_HEADER =
    "game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,response_ms\r\n";

TEST_F(SessionLoggerTest, WritesOneAnswerRowPerAnswerJoinedToItsSession) {
    logger.record_answer({1, 1, "weekday", "오늘은?", "화요일", "화요일", true, 10});
    EXPECT_FALSE(std::filesystem::exists(logger.answer_log_path())) << "no session is open";

    logger.start();
    clock.advance(std::chrono::seconds(4));
    logger.record_answer(
        {1, 1, "weekday", "오늘은 무슨 요일인가요?", "화요일", "화요일", true, 3210});
    clock.advance(std::chrono::seconds(3));
    logger.record_answer({1, 2, "", "a, \"quoted\" prompt", "봄", "겨울", false, 0});
    EXPECT_EQ(logger.answer_log_path().filename(), "kelmi_34_time_orientation_answers.csv");
    const std::string rows =
        "kelmi_34_time_orientation,2028-03-14T10:15:02,2028-03-14T10:15:06,1,1,weekday,"
        "오늘은 무슨 요일인가요?,화요일,화요일,1,3210,\r\n"
        "kelmi_34_time_orientation,2028-03-14T10:15:02,2028-03-14T10:15:09,1,2,,"
        "\"a, \"\"quoted\"\" prompt\",봄,겨울,0,0,\r\n";
    EXPECT_EQ(read_bytes(logger.answer_log_path()), ANSWER_HEADER + rows)
        << "each answer is on the disk as soon as it is given";
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.answer_log_path()), ANSWER_HEADER + rows);
    EXPECT_NE(read_bytes(logger.log_path()).find(",2028-03-14T10:15:02,"), std::string::npos);
}

TEST_F(SessionLoggerTest, AnswersAfterAnEarlierVersionsRowsFollowTheHeaderOfTheirOwnColumns) {
    const std::string earlier = EARLIER_ANSWER_HEADER +
                                "kelmi_34_time_orientation,2028-03-13T10:00:00,2028-03-13T10:00:05,"
                                "1,1,weekday,p,a,a,1,900\r\n";
    std::filesystem::create_directories(logger.answer_log_path().parent_path());
    write_bytes(logger.answer_log_path(), earlier);
    logger.start();
    logger.record_answer({1, 1, "month", "p", "3월", "3월", true, 800, true});
    logger.record_answer({1, 2, "year", "p", "2028년", "2027년", false, 700, false});
    const std::string rows =
        "kelmi_34_time_orientation,2028-03-14T10:15:02,2028-03-14T10:15:02,1,1,month,p,3월,3월,1,"
        "800,"
        "1\r\n"
        "kelmi_34_time_orientation,2028-03-14T10:15:02,2028-03-14T10:15:02,1,2,year,p,2028년,"
        "2027년,0,"
        "700,0\r\n";
    EXPECT_EQ(read_bytes(logger.answer_log_path()), earlier + ANSWER_HEADER + rows)
        << "the old rows stay as they are; the header is said once";
    // A reader by the latest header's names takes both.
    const RecordTexts texts = logger.read_records();
    int read = 0;
    for_each_csv_row(texts.answers, ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS, [&](const CsvRow& row) {
        EXPECT_EQ(row["aid"], read == 0 ? "" : read == 1 ? "1" : "0") << read;
        ++read;
        return true;
    });
    EXPECT_EQ(read, 3);
}

TEST_F(SessionLoggerTest, AppendsOneRowPerSession) {
    play_example_session();
    clock.set(at(2028, 3, 14, 11, 0, 0));
    logger.start();
    clock.advance(std::chrono::seconds(30));
    logger.finish("completed");
    EXPECT_EQ(
        read_bytes(logger.log_path()),
        HEADER + EXAMPLE_ROW +
            "kelmi_34_time_orientation,completed,2028-03-14T11:00:00,2028-03-14T11:00:30,30,ko,"
            "0,0,0,0,0,0\r\n");
}

// The centre's parcel is made from what finish() hands back, never from the logs read again.
TEST_F(SessionLoggerTest, FinishHandsBackTheClosedSessionsRowsAsWritten) {
    logger.start();
    logger.record_answer({1, 1, "weekday", "오늘은?", "화요일", "화요일", true, 10});
    logger.finish("stopped");
    logger.start();
    clock.advance(std::chrono::seconds(2));
    logger.record_answer({1, 1, "season", "지금은?", "봄", "봄", true, 900});
    clock.advance(std::chrono::seconds(2));
    logger.record_answer({1, 2, "month", "몇 월?", "3월", "4월", false, 1200});
    clock.advance(std::chrono::seconds(1));
    const auto finished = logger.finish("completed");
    ASSERT_TRUE(finished.has_value());

    const std::string sessions = read_bytes(logger.log_path());
    EXPECT_TRUE(sessions.ends_with(finished->session_row)) << sessions;
    // The second session began in the first one's second: it takes the next.
    EXPECT_EQ(finished->session_row,
              "kelmi_34_time_orientation,completed,2028-03-14T10:15:03,2028-03-14T10:15:07,4,ko,"
              "0,0,0,0,0,0\r\n");
    ASSERT_EQ(finished->answer_rows.size(), 2U) << "the first session's answer is not handed back";
    const std::string answers = read_bytes(logger.answer_log_path());
    EXPECT_TRUE(answers.ends_with(finished->answer_rows[0] + finished->answer_rows[1])) << answers;
    EXPECT_TRUE(finished->answer_rows[0].find(",season,") != std::string::npos);
    EXPECT_TRUE(finished->answer_rows[1].find(",month,") != std::string::npos);
}

TEST_F(SessionLoggerTest, FinishWhileIdleTouchesNothing) {
    EXPECT_FALSE(logger.finish("stopped").has_value());
    EXPECT_FALSE(std::filesystem::exists(logger.log_dir));
    logger.start();
    logger.finish("stopped");
    const std::string once = read_bytes(logger.log_path());
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_path()), once);
}

TEST_F(SessionLoggerTest, StartMakesTheDirectoryButNoFile) {
    logger.start();
    EXPECT_TRUE(std::filesystem::is_directory(logger.log_dir));
    EXPECT_FALSE(std::filesystem::exists(logger.log_path()));
}

TEST_F(SessionLoggerTest, CountsOnlyWhileASessionIsOpen) {
    logger.increment("correct_actions", 5);
    logger.set_metric("score", 9);
    EXPECT_TRUE(logger.metrics.empty());
    logger.start();
    logger.increment("correct_actions", 2);
    logger.increment("correct_actions");
    logger.increment("bonus_stars", 3);  // accepted, never written
    logger.set_metric("score", 7);
    EXPECT_EQ(logger.metrics.at("bonus_stars"), 3);
    logger.finish("stopped");
    logger.increment("correct_actions");
    EXPECT_EQ(
        read_bytes(logger.log_path()),
        HEADER +
            "kelmi_34_time_orientation,stopped,2028-03-14T10:15:02,2028-03-14T10:15:02,0,ko,0,3,0,"
            "0,0,7\r\n");
}

TEST_F(SessionLoggerTest, StartingAgainDropsTheOpenSession) {
    logger.start();
    logger.increment("wrong_actions", 4);
    clock.advance(std::chrono::seconds(10));
    logger.start("en");
    clock.advance(std::chrono::seconds(3));
    logger.finish("stopped");
    EXPECT_EQ(
        read_bytes(logger.log_path()),
        HEADER +
            "kelmi_34_time_orientation,stopped,2028-03-14T10:15:12,2028-03-14T10:15:15,3,en,0,0,0,"
            "0,0,0\r\n");
}

// One answer row of the kelmi game (or another) in a session that started at started.
std::string answer_at(const std::string& started, const std::string& answered, bool correct,
                      const std::string& game = "kelmi_34_time_orientation") {
    return game + "," + started + "," + answered + ",1,1,weekday,오늘은 무슨 요일인가요?,수요일," +
           (correct ? "수요일,1" : "화요일,0") + ",2100\r\n";
}

std::string stopped_row(const std::string& started, const std::string& ended, int duration,
                        int right, int wrong) {
    return "kelmi_34_time_orientation,stopped," + started + "," + ended + "," +
           std::to_string(duration) + ",ko,0," + std::to_string(right) + "," +
           std::to_string(wrong) + ",0,0," + std::to_string(right) + "\r\n";
}

TEST(CutOffSessions, OweAStoppedRowMadeFromTheirAnswersOnce) {
    const std::string a = "2028-03-14T10:00:00";  // cut off after three answers
    const std::string b = "2028-03-14T11:00:00";  // has its row
    const std::string c = "2028-03-15T09:30:00";  // cut off after one answer
    const std::string answers =
        EARLIER_ANSWER_HEADER + answer_at(c, "2028-03-15T09:30:05", false) +
        answer_at(a, "2028-03-14T10:00:07", true) + answer_at(a, "2028-03-14T10:00:15", false) +
        answer_at(a, "2028-03-14T10:00:21", true) + answer_at(b, "2028-03-14T11:00:04", true) +
        answer_at("2028-03-16T08:00:00", "2028-03-16T08:00:09", true, "another_game") +
        "kelmi_34_time_orientation,2028-03-17T08:00:00,2028-03-17T08:00:0";  // a fragment
    const std::string sessions = HEADER + stopped_row(b, "2028-03-14T11:00:04", 4, 1, 0);
    const struct {
        const char* what;
        std::string sessions;
        std::string open;
        std::vector<std::string> rows;
    } cases[] = {
        {"two sessions without a row, in the order they started",
         sessions,
         "",
         {stopped_row(a, "2028-03-14T10:00:21", 21, 2, 1),
          stopped_row(c, "2028-03-15T09:30:05", 5, 0, 1)}},
        {"the open session is left to finish",
         sessions,
         c,
         {stopped_row(a, "2028-03-14T10:00:21", 21, 2, 1)}},
        {"a row for every session: nothing owed",
         sessions + stopped_row(a, "2028-03-14T10:00:21", 21, 2, 1) +
             stopped_row(c, "2028-03-15T09:30:05", 5, 0, 1),
         "",
         {}},
        {"a session row cut short is no row",
         sessions + stopped_row(a, "2028-03-14T10:00:21", 21, 2, 1) +
             "kelmi_34_time_orientation,st",
         "",
         {stopped_row(c, "2028-03-15T09:30:05", 5, 0, 1)}},
        {"rows of another game close nothing",
         HEADER + "another_game,stopped," + a + "," + a + ",0,ko,0,0,0,0,0,0\r\n" +
             stopped_row(b, "2028-03-14T11:00:04", 4, 1, 0) +
             stopped_row(c, "2028-03-15T09:30:05", 5, 0, 1),
         "",
         {stopped_row(a, "2028-03-14T10:00:21", 21, 2, 1)}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(rows_for_cut_off_sessions(test.sessions, answers, "kelmi_34_time_orientation",
                                            test.open),
                  test.rows)
            << test.what;
    }
}

TEST(CutOffSessions, GetTheirRowWhenTheLoggerStartsAndNeverASecond) {
    TempDir temp;
    const std::filesystem::path logs = temp.path() / "logs";
    std::filesystem::create_directories(logs);
    const std::string started = "2028-03-14T10:00:00";
    const std::string answers = EARLIER_ANSWER_HEADER +
                                answer_at(started, "2028-03-14T10:00:07", true) +
                                answer_at(started, "2028-03-14T10:00:15", true);
    write_bytes(logs / "kelmi_34_time_orientation_answers.csv", answers);
    int appends = 0;
    ManualClock clock{at(2028, 3, 15, 9, 0)};
    {
        SessionLogger first{
            "kelmi_34_time_orientation", logs, clock.reader(), {}, [&appends] { ++appends; }};
    }
    const std::string expected = HEADER + stopped_row(started, "2028-03-14T10:00:15", 15, 2, 0);
    EXPECT_EQ(read_bytes(logs / "kelmi_34_time_orientation_sessions.csv"), expected);
    EXPECT_EQ(appends, 1) << "the browser saves its storage once for the rows owed";
    { SessionLogger second{"kelmi_34_time_orientation", logs, clock.reader()}; }
    EXPECT_EQ(read_bytes(logs / "kelmi_34_time_orientation_sessions.csv"), expected)
        << "a second start adds nothing";
    EXPECT_EQ(read_bytes(logs / "kelmi_34_time_orientation_answers.csv"), answers);
}

// Logs that another program wrote or a hand edited: with a byte-order mark, with LF or CR-only line
// ends, every closed session stays closed and a cut-off one gets its row once; a log that cannot be
// read gets none (no one can tell then which sessions lack theirs) and is named as a fault.
TEST(CutOffSessions, AreFoundAlikeWhateverTheLineEndsAndNeverInALogThatCannotBeRead) {
    const std::string closed = "2028-03-14T10:00:00";
    const std::string cut = "2028-03-14T11:00:00";
    const std::string sessions = HEADER + stopped_row(closed, "2028-03-14T10:00:07", 7, 1, 0);
    const std::string answers = EARLIER_ANSWER_HEADER +
                                answer_at(closed, "2028-03-14T10:00:07", true) +
                                answer_at(cut, "2028-03-14T11:00:04", true);
    const auto form = [](const std::string& text, std::string_view line_end, bool mark) {
        std::string changed = mark ? "\xEF\xBB\xBF" : "";
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text.substr(at).starts_with("\r\n")) {
                changed.append(line_end);
                ++at;
            } else {
                changed.push_back(text[at]);
            }
        }
        return changed;
    };
    const std::string owed = stopped_row(cut, "2028-03-14T11:00:04", 4, 1, 0);
    for (const auto& [line_end, mark] : {std::pair{"\r\n", true}, std::pair{"\n", false},
                                         std::pair{"\r", false}, std::pair{"\r", true}}) {
        TempDir temp;
        const std::filesystem::path logs = temp.path() / "logs";
        std::filesystem::create_directories(logs);
        const std::string written = form(sessions, line_end, mark);
        write_bytes(logs / "kelmi_34_time_orientation_sessions.csv", written);
        write_bytes(logs / "kelmi_34_time_orientation_answers.csv", form(answers, line_end, mark));
        ManualClock clock{at(2028, 3, 15, 9, 0)};
        for (int start = 0; start < 2; ++start) {
            SessionLogger logger{"kelmi_34_time_orientation", logs, clock.reader()};
            EXPECT_TRUE(logger.faults().empty());
        }
        const std::string after = read_bytes(logs / "kelmi_34_time_orientation_sessions.csv");
        EXPECT_EQ(after, written + (written.ends_with('\n') ? "" : "\r\n") + owed)
            << "line end " << (line_end[0] == '\r' ? line_end[1] == '\n' ? "CR LF" : "CR" : "LF")
            << (mark ? " with a mark" : "");
    }

    TempDir temp;
    const std::filesystem::path logs = temp.path() / "logs";
    std::filesystem::create_directories(logs / "kelmi_34_time_orientation_sessions.csv");
    write_bytes(logs / "kelmi_34_time_orientation_answers.csv", answers);
    ManualClock clock{at(2028, 3, 15, 9, 0)};
    CapturedErrors errors;
    SessionLogger logger{"kelmi_34_time_orientation", logs, clock.reader()};
    EXPECT_EQ(
        logger.faults().list(),
        (std::vector<FileFault>{
            {FileFaultKind::unreadable, logs / "kelmi_34_time_orientation_sessions.csv", {}}}));
    EXPECT_NE(errors.text().find("kelmi_34_time_orientation_sessions.csv"), std::string::npos);
    EXPECT_EQ(read_bytes(logs / "kelmi_34_time_orientation_answers.csv"), answers);
}

// At start, before anyone is picked, every log's cut session gets its row once: after a long log,
// after answers longer than the first look at the log's end, and not when the row waits in the
// recovery folder.
TEST(CutOffSessions, GetTheirRowAtStartWithoutALoggerForTheLog) {
    const std::string cut = "2028-03-20T10:00:00";
    const auto answers_of = [](const std::string& started, int count) {
        std::string rows;
        for (int answer = 0; answer < count; ++answer) {
            rows += answer_at(started, started.substr(0, 17) + std::to_string(10 + answer % 40),
                              answer % 3 != 0);
        }
        return rows;
    };
    std::string earlier_sessions;
    std::string earlier_answers;
    for (int day = 1; day <= 19; ++day) {
        const std::string started =
            "2028-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00";
        earlier_sessions += stopped_row(started, started, 0, 0, 0);
        earlier_answers += answers_of(started, 98);
    }
    const struct {
        const char* what;
        int cut_answers;
        bool row_kept_aside;
        std::string owed;
    } cases[] = {
        {"a few answers after a long log", 3, false,
         stopped_row(cut, "2028-03-20T10:00:12", 12, 2, 1)},
        {"more answers than the first look at the end holds", 400, false,
         stopped_row(cut, "2028-03-20T10:00:49", 49, 266, 134)},
        {"the session's row waits in the recovery folder", 3, true, ""},
    };
    for (const auto& test : cases) {
        TempDir temp;
        const std::filesystem::path logs = temp.path() / "logs";
        const std::filesystem::path recovery = temp.path() / "recovery";
        std::filesystem::create_directories(logs);
        std::filesystem::create_directories(recovery);
        const std::string sessions = HEADER + earlier_sessions;
        write_bytes(logs / "kelmi_34_time_orientation_sessions.csv", sessions);
        write_bytes(logs / "kelmi_34_time_orientation_answers.csv",
                    EARLIER_ANSWER_HEADER + earlier_answers + answers_of(cut, test.cut_answers));
        const std::string kept = stopped_row(cut, "2028-03-20T10:00:12", 12, 2, 1);
        if (test.row_kept_aside) {
            write_bytes(recovery / "kelmi_34_time_orientation_sessions.csv", kept);
        }
        ManualClock clock{at(2028, 3, 21, 9, 0)};
        for (int start = 0; start < 2; ++start) {
            SessionLogger::close_cut_off_sessions_at_start("kelmi_34_time_orientation", logs,
                                                           clock.reader(), recovery, {});
        }
        EXPECT_EQ(read_bytes(logs / "kelmi_34_time_orientation_sessions.csv"),
                  sessions + (test.row_kept_aside ? kept : test.owed))
            << test.what;
        EXPECT_FALSE(std::filesystem::exists(recovery / "kelmi_34_time_orientation_sessions.csv"))
            << test.what;
    }
}

// Space, Escape and Space within a second, then a kill and a restart whose clock comes back to the
// same moment: every session keeps a start of its own, so each gets its row and its own answers.
TEST(SessionIdentity, NoTwoSessionsOfALogShareTheirStart) {
    TempDir temp;
    const std::filesystem::path logs = temp.path() / "logs";
    ManualClock clock{at(2028, 3, 14, 10, 0, 0, 100000)};
    const AnswerRecord answer{1, 1, "weekday", "오늘은?", "화요일", "화요일", true, 10};
    {
        SessionLogger logger{"kelmi_34_time_orientation", logs, clock.reader()};
        logger.start();
        logger.finish("stopped");
        clock.advance(std::chrono::milliseconds(300));
        logger.start();
        logger.record_answer(answer);
        logger.finish("stopped");
        clock.advance(std::chrono::milliseconds(300));
        logger.start();
        logger.record_answer(answer);
        // Killed here: the logger closes without the session's row.
    }
    clock.set(at(2028, 3, 14, 10, 0, 0, 100000));
    SessionLogger restarted{"kelmi_34_time_orientation", logs, clock.reader()};
    restarted.start();
    restarted.record_answer(answer);
    restarted.finish("completed");

    std::vector<std::string> starts;
    std::map<std::string, int> answers;
    constexpr std::string_view READ[] = {"started_at"};
    for_each_csv_row(read_bytes(restarted.log_path()), SESSION_COLUMNS, READ,
                     [&starts](const CsvRow& row) {
                         starts.push_back(row["started_at"]);
                         return true;
                     });
    for_each_csv_row(read_bytes(restarted.answer_log_path()), ANSWER_COLUMNS, READ,
                     [&answers](const CsvRow& row) {
                         ++answers[row["started_at"]];
                         return true;
                     });
    EXPECT_EQ(starts, (std::vector<std::string>{"2028-03-14T10:00:00", "2028-03-14T10:00:01",
                                                "2028-03-14T10:00:02", "2028-03-14T10:00:03"}))
        << "the killed session's stopped row comes at the restart, before the new one's";
    EXPECT_EQ(answers, (std::map<std::string, int>{{"2028-03-14T10:00:01", 1},
                                                   {"2028-03-14T10:00:02", 1},
                                                   {"2028-03-14T10:00:03", 1}}));
}

TEST(ParseLocalStamp, ReadsOnlyTheLogsOwnForm) {
    EXPECT_EQ(parse_local_stamp("2028-02-29T23:59:07"), at(2028, 2, 29, 23, 59, 7));
    for (const char* text : {"2027-02-29T10:00:00", "2028-03-14T24:00:00", "2028-03-14 10:00:00",
                             "2028-03-14T10:00", "2028-3-14T10:00:00", "2028-03-14T10:00:00Z"}) {
        EXPECT_FALSE(parse_local_stamp(text).has_value()) << text;
    }
}

TEST(DurationSeconds, TruncatesTheFullPrecisionDifferenceTowardZero) {
    struct DurationCase {
        LocalTime start;
        LocalTime end;
        long long seconds;
    };
    const DurationCase cases[] = {
        {at(2028, 1, 1, 10, 15, 2, 700000), at(2028, 1, 1, 10, 16, 40, 200000), 97},
        {at(2028, 1, 1, 10, 0, 0, 999999), at(2028, 1, 1, 10, 0, 1, 0), 0},
        {at(2028, 1, 1, 10, 0, 5, 500000), at(2028, 1, 1, 10, 0, 3, 0), -2},  // clock set back
        {at(2028, 1, 1, 23, 59, 59), at(2028, 1, 2, 0, 0, 1), 2},
    };
    for (const DurationCase& expected : cases) {
        EXPECT_EQ(duration_seconds(expected.start, expected.end), expected.seconds);
    }
}

TEST_F(SessionLoggerTest, WritesANegativeDurationWhenTheClockWentBack) {
    logger.start();
    clock.set(at(2028, 3, 14, 10, 14, 0));
    logger.finish("stopped");
    EXPECT_EQ(
        read_bytes(logger.log_path()),
        HEADER +
            "kelmi_34_time_orientation,stopped,2028-03-14T10:15:02,2028-03-14T10:14:00,-62,ko,0,0,"
            "0,0,0,0\r\n");
}

TEST(FormatLocalStamp, DropsTheFractionWithoutRounding) {
    EXPECT_EQ(format_local_stamp(at(2028, 3, 4, 9, 5, 7, 999999)), "2028-03-04T09:05:07");
    EXPECT_EQ(format_local_stamp(at(999, 12, 31, 23, 59, 59, 500000)), "0999-12-31T23:59:59");
}

// A build from the checkout keeps the records in the checkout; a build for another system, which
// never runs beside the checkout, knows no such folder.
TEST(DefaultLogDir, IsSessionLogsInTheFamilyRootWhenTheBuildHasOne) {
    const std::filesystem::path directory = default_log_dir();
    EXPECT_TRUE(directory.is_absolute());
    EXPECT_EQ(directory.filename(), "session_logs");
#ifdef _WIN32
    EXPECT_EQ(family_log_dir(), std::nullopt);
    EXPECT_EQ(directory, std::filesystem::current_path() / "session_logs");
#else
    EXPECT_EQ(family_log_dir(), directory);
    EXPECT_TRUE(std::filesystem::exists(directory.parent_path() / "shared_session_logger.h"));
#endif
}

// A log directory that cannot be made: its parent is a plain file. Root can write anywhere, so
// permissions would not stop the test's own user. Removing the file lets the directory be made.
class BlockedFolder : public ::testing::Test {
protected:
    TempDir temp;
    std::filesystem::path blocker{temp.path() / "blocked"};
    ManualClock clock{at(2028, 3, 14, 10, 0, 0)};

    void SetUp() override { write_bytes(blocker, "not a directory"); }
};

TEST_F(BlockedFolder, KeepsRowsUntilTheDirectoryCanBeWritten) {
    SessionLogger logger("game", blocker / "logs", clock.reader());

    CapturedErrors captured;
    logger.start();
    logger.increment("correct_actions");
    logger.set_metric("score", 1);
    EXPECT_TRUE(logger.active) << "the session goes on although the directory is missing";
    clock.advance(std::chrono::seconds(5));
    logger.finish("stopped");
    logger.start();
    clock.advance(std::chrono::seconds(7));
    logger.finish("completed");
    const std::string errors = captured.text();

    EXPECT_EQ(logger.sessions.pending_rows.size(), 2U);
    EXPECT_NE(errors.find(path_to_utf8(blocker / "logs")), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 4) << "one line per failure";

    std::filesystem::remove(blocker);
    logger.start();
    clock.advance(std::chrono::seconds(1));
    logger.finish("stopped");
    EXPECT_TRUE(logger.sessions.pending_rows.empty());
    EXPECT_EQ(read_bytes(logger.log_path()),
              HEADER + "game,stopped,2028-03-14T10:00:00,2028-03-14T10:00:05,5,ko,0,1,0,0,0,1\r\n" +
                  "game,completed,2028-03-14T10:00:05,2028-03-14T10:00:12,7,ko,0,0,0,0,0,0\r\n" +
                  "game,stopped,2028-03-14T10:00:12,2028-03-14T10:00:13,1,ko,0,0,0,0,0,0\r\n");
}

TEST(SessionLoggerFailures, KeepsTheRowWhenTheFileCannotBeOpened) {
    TempDir temp;
    ManualClock clock(at(2028, 3, 14, 10, 0, 0));
    SessionLogger logger("game", temp.path(), clock.reader());
    // A directory where the file should be makes opening it fail.
    std::filesystem::create_directories(logger.log_path());
    CapturedErrors captured;
    logger.start();
    logger.finish("stopped");
    const std::string errors = captured.text();
    EXPECT_EQ(logger.sessions.pending_rows.size(), 1U);
    EXPECT_NE(errors.find(path_to_utf8(logger.log_path())), std::string::npos) << errors;

    std::filesystem::remove(logger.log_path());
    logger.start();
    logger.finish("completed");
    EXPECT_EQ(read_bytes(logger.log_path()),
              HEADER + "game,stopped,2028-03-14T10:00:00,2028-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n" +
                  "game,completed,2028-03-14T10:00:01,2028-03-14T10:00:01,0,ko,0,0,0,0,0,0\r\n");
}

#ifdef __linux__
TEST(SessionLoggerFailures, KeepsTheRowWhenTheDiskIsFull) {
    TempDir temp;
    ManualClock clock(at(2028, 3, 14, 10, 0, 0));
    SessionLogger logger("game", temp.path(), clock.reader());
    // Every write to /dev/full fails with "No space left on device".
    std::filesystem::create_symlink("/dev/full", logger.log_path());
    CapturedErrors captured;
    logger.start();
    logger.finish("stopped");
    const std::string errors = captured.text();
    EXPECT_EQ(logger.sessions.pending_rows.size(), 1U);
    EXPECT_NE(errors.find("No space left on device"), std::string::npos) << errors;

    std::filesystem::remove(logger.log_path());
    logger.start();
    logger.finish("completed");
    EXPECT_EQ(read_bytes(logger.log_path()),
              HEADER + "game,stopped,2028-03-14T10:00:00,2028-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n" +
                  "game,completed,2028-03-14T10:00:01,2028-03-14T10:00:01,0,ko,0,0,0,0,0,0\r\n");
}
#endif

// A log folder that refuses every write until the game closes: the rows go to the recovery folder,
// and the next start that can write appends them in order and forgets them.
TEST_F(BlockedFolder, KeepsRowsAsideAtCloseAndAppendsThemAtTheNextStart) {
    const auto recovery = temp.path() / "user data" / "recovery";
    std::string errors;
    {
        SessionLogger logger("game", blocker / "logs", clock.reader(), recovery);
        CapturedErrors captured;
        logger.start();
        logger.record_answer({1, 1, "weekday", "p", "a", "a", true, 5});
        logger.record_answer({1, 2, "season", "p", "a", "b", false, 6});
        clock.advance(std::chrono::seconds(9));
        logger.finish("stopped");
        logger.close();
        errors = captured.text();
        EXPECT_TRUE(logger.sessions.pending_rows.empty());
    }
    EXPECT_NE(errors.find("1 row for"), std::string::npos) << errors;
    EXPECT_NE(errors.find("2 rows for"), std::string::npos) << errors;
    EXPECT_NE(errors.find(path_to_utf8(recovery / "game_answers.csv")), std::string::npos)
        << errors;
    const std::string kept_session = read_bytes(recovery / "game_sessions.csv");
    EXPECT_EQ(kept_session,
              "game,stopped,2028-03-14T10:00:00,2028-03-14T10:00:09,9,ko,0,0,0,0,0,0\r\n");

    {
        // Still refused at the next start: nothing lost, nothing doubled.
        CapturedErrors captured;
        SessionLogger logger("game", blocker / "logs", clock.reader(), recovery);
        logger.close();
    }
    EXPECT_EQ(read_bytes(recovery / "game_sessions.csv"), kept_session);

    std::filesystem::remove(blocker);
    clock.set(at(2028, 3, 15, 8, 0, 0));
    SessionLogger logger("game", blocker / "logs", clock.reader(), recovery);
    EXPECT_EQ(read_bytes(logger.log_path()), HEADER + kept_session);
    EXPECT_FALSE(std::filesystem::exists(recovery / "game_sessions.csv"));
    EXPECT_FALSE(std::filesystem::exists(recovery / "game_answers.csv"));
    const std::string answers = read_bytes(logger.answer_log_path());
    EXPECT_NE(answers.find(",1,1,weekday,p,a,a,1,5,\r\ngame,"), std::string::npos) << answers;
    EXPECT_NE(answers.find(",1,2,season,p,a,b,0,6,\r\n"), std::string::npos) << answers;
    logger.start();
    logger.finish("completed");
    EXPECT_EQ(read_bytes(logger.log_path()),
              HEADER + kept_session +
                  "game,completed,2028-03-15T08:00:00,2028-03-15T08:00:00,0,ko,0,0,0,0,0,0\r\n");
}

// Rows kept aside by an earlier run that could not be written at start go in front of the rows of
// this run as soon as a write succeeds, and the kept copy goes then, not at the next start.
TEST_F(BlockedFolder, WritesKeptRowsFirstWhenTheFolderComesBackDuringTheRun) {
    const auto recovery = temp.path() / "recovery";
    std::filesystem::create_directories(recovery);
    write_bytes(recovery / "game_sessions.csv", "game,stopped,old\r\n");
    CapturedErrors captured;
    SessionLogger logger("game", blocker / "logs", clock.reader(), recovery);
    EXPECT_EQ(logger.sessions.pending_rows.size(), 1U);
    std::filesystem::remove(blocker);
    logger.start();
    logger.finish("completed");
    EXPECT_EQ(read_bytes(logger.log_path()),
              HEADER + "game,stopped,old\r\n" +
                  "game,completed,2028-03-14T10:00:00,2028-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n");
    EXPECT_FALSE(std::filesystem::exists(recovery / "game_sessions.csv"));
}

TEST_F(BlockedFolder, SaysHowManyRowsAreLostWithoutARecoveryFolder) {
    SessionLogger logger("game", blocker / "logs", clock.reader());
    CapturedErrors captured;
    logger.start();
    logger.finish("stopped");
    logger.close();
    const std::string errors = captured.text();
    EXPECT_NE(errors.find("1 row for " + path_to_utf8(logger.log_path()) + " are lost"),
              std::string::npos)
        << errors;
}

}  // namespace
