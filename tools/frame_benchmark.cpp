// Runs the real engine on one screen for a number of frames without waiting between them, for
// scripts/benchmark.sh to measure: instructions per frame under callgrind, CPU per frame, start-up
// and peak memory. In "changing" runs each frame differs from the last in what the screen lets
// change (the focus, the toast, the summary line, the scroll position); "still" frames are left as
// they are, as on a screen that waits for the player. The same number of frames runs first as a
// warm-up (caches filled on first use, fonts' glyphs), and callgrind counts only the measured ones:
// run it with --collect-atstart=no.
//
// usage: frame_benchmark SCENE FRAMES changing|still
//        SCENE is one of play, feedback, summary, guide
//        frame_benchmark records
//        (a year of daily whole games in the logs: the summary's time and the screen's opening)
//        frame_benchmark staff
//        (twenty players' two years: the staff view's rows and the PDF reports)
//        frame_benchmark games N
//        (N whole games played by keys through the event queue: resident memory after each)
//        frame_benchmark recovery N
//        (N players' year of daily whole games, each with a session cut off: the start's check)
//        frame_benchmark roster N
//        (a level's end saved for one of N players: the roster merged and players.csv replaced)
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "centre_inbox.h"
#include "game.h"
#include "levels.h"
#include "platform_transport.h"
#include "sample_records.h"
#include "staff_files.h"

namespace {

void push_key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

LocalTime benchmark_moment() {
    using namespace std::chrono;
    return LocalTime{local_days{year{2028} / December / 31}.time_since_epoch()} + hours{21};
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// A year of daily whole games: the summary of the logs' texts alone, and the records screen from
// the R key to its first frame presented (reading both files included); the best of a few runs.
int records_benchmark(const std::filesystem::path& logs) {
    std::filesystem::create_directories(logs);
    const CalendarDay today = std::chrono::floor<std::chrono::days>(benchmark_moment());
    const SampleRecords year = make_sample_records(today, 365, 1.0, TOTAL_LEVELS, TOTAL_LEVELS);
    write_file(logs / "kelmi_34_time_orientation_sessions.csv", year.sessions);
    write_file(logs / "kelmi_34_time_orientation_answers.csv", year.answers);
    double summarize_ms = 1e9;
    std::size_t kinds = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const RecordSummary summary =
            summarize_records(year.sessions, year.answers, "kelmi_34_time_orientation", today);
        summarize_ms = std::min(summarize_ms, milliseconds_since(start));
        kinds = summary.kinds.size();
    }
    EngineOptions options;
    options.settings = settings_for_screen({1440, 900});
    options.level_manager = std::make_unique<LevelManager>(benchmark_moment, 7);
    options.log_dir = logs;
    options.log_clock = benchmark_moment;
    Game game(std::move(options));
    double open_ms = 1e9;
    for (int run = 0; run < 5; ++run) {
        game.handle_events();
        game.update();
        game.draw();
        push_key(SDLK_r);
        const auto start = std::chrono::steady_clock::now();
        game.handle_events();
        game.update();
        game.draw();
        open_ms = std::min(open_ms, milliseconds_since(start));
        push_key(SDLK_ESCAPE);
    }
    std::filesystem::remove_all(logs);
    std::cout << "records sessions=" << year.session_count << " answers=" << year.answer_count
              << " bytes=" << year.sessions.size() + year.answers.size() << " kinds=" << kinds
              << " summarize_ms=" << summarize_ms << " open_ms=" << open_ms << '\n';
    return 0;
}

// A centre's inbox on a real server: 1,000 sealed sessions of 100 players from 20 devices, put
// into the server's folder (device folder/files) as the devices' uploads leave them, then fetched
// twice by the staff computer into its records through the server at address, as the staff
// account (its password on standard input): once with everything new, once with nothing new.
int centre_benchmark(const std::filesystem::path& inbox, const std::string& address,
                     const std::filesystem::path& records) {
    std::string password;
    std::getline(std::cin, password);
    std::filesystem::remove_all(records);
    std::filesystem::create_directories(records);
    const CentreKeys keys = make_centre_keys();
    const CalendarDay today = std::chrono::floor<std::chrono::days>(benchmark_moment());
    int sealed = 0;
    std::uint64_t sequence = 0;
    for (int index = 0; index < 100; ++index) {
        // Built a piece at a time: GCC 12 warns wrongly on a literal added to a number's text.
        std::string code = "p";
        code += std::to_string(1000000000 + index);
        std::string name = "참가자 ";
        name += std::to_string(index + 1);
        // Ten sessions each, on the days of about three weeks.
        const SampleRecords logs =
            make_sample_records(today, 40, 0.5, 2, 6, static_cast<unsigned>(500 + index));
        const auto sessions = split_csv_records(logs.sessions);
        const auto answers = split_csv_records(logs.answers);
        for (std::size_t row = 1; row < sessions.size() && row <= 10; ++row) {
            const std::string started = parse_csv_record(sessions[row])->at(2);
            SessionParcel parcel;
            // Each player plays on one of two devices of the twenty.
            parcel.device =
                "tab" + std::to_string((index + static_cast<int>(row % 2) * 7) % 20 + 1);
            parcel.code = code;
            parcel.name = name;
            parcel.sessions_csv = std::string(sessions[0]);
            parcel.sessions_csv += sessions[row];
            parcel.answers_csv = std::string(answers[0]);
            for (std::size_t answer = 1; answer < answers.size(); ++answer) {
                if (parse_csv_record(answers[answer])->at(1) == started) {
                    parcel.answers_csv += answers[answer];
                }
            }
            const std::filesystem::path folder = inbox / parcel.device;
            std::filesystem::create_directories(folder);
            write_file(folder / sealed_file_name(++sequence),
                       seal_text(keys.public_key, pack_parcel(parcel)));
            ++sealed;
        }
    }
    PlayerRoster roster(records);
    const CentreLink link{address, "staff", password, {}};
    const auto transport = platform_dav_transport();
    auto start = std::chrono::steady_clock::now();
    const CentreFetch first = fetch_centre_records(*transport, link, keys, roster,
                                                   "kelmi_34_time_orientation", benchmark_moment());
    const double first_ms = milliseconds_since(start);
    start = std::chrono::steady_clock::now();
    const CentreFetch second = fetch_centre_records(
        *transport, link, keys, roster, "kelmi_34_time_orientation", benchmark_moment());
    const double second_ms = milliseconds_since(start);
    std::filesystem::remove_all(records);
    std::cout << "centre sealed=" << sealed << " devices=20 players=" << roster.players().size()
              << " added=" << first.sessions_added << " stop=" << static_cast<int>(first.stop)
              << " first_fetch_ms=" << first_ms << " second_added=" << second.sessions_added
              << " second_fetch_ms=" << second_ms << '\n';
    return first.stop == FetchStop::none && first.sessions_added == sealed &&
                   second.sessions_added == 0
               ? 0
               : 1;
}

// Twenty players' two years of play (about ten thousand sessions) in a records folder: the staff
// view's rows from reading the logs to sorting them, one player's report made and written as a
// PDF, and the report of all; the best of a few runs.
int staff_benchmark(const std::filesystem::path& records, int count) {
    std::filesystem::remove_all(records);
    const CalendarDay today = std::chrono::floor<std::chrono::days>(benchmark_moment());
    std::vector<Player> players;
    int sessions = 0;
    for (int index = 0; index < count; ++index) {
        std::string code = "p";
        code += std::to_string(index + 1);
        std::string name = "참가자 ";
        name += std::to_string(index + 1);
        players.push_back({code, name, "#4e89b0", "2026-12-01T10:00:00", 0, ""});
        const SampleRecords logs =
            make_sample_records(today, 730, 0.7, 4, 12, static_cast<unsigned>(100 + index));
        sessions += logs.session_count;
        const std::filesystem::path folder = player_folder(records, code);
        std::filesystem::create_directories(folder);
        write_file(folder / "kelmi_34_time_orientation_sessions.csv", logs.sessions);
        write_file(folder / "kelmi_34_time_orientation_answers.csv", logs.answers);
    }
    write_file(records / "players.csv", players_csv(players));
    const std::string key = "kelmi_34_time_orientation";
    const DayRange range = last_days(today);
    double overview_ms = 1e9;
    double one_pdf_ms = 1e9;
    double all_pdf_ms = 1e9;
    std::size_t one_bytes = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        std::vector<OverviewRow> rows =
            staff_overview(read_players_logs(records, players, key), key, range);
        sort_overview(rows, OverviewOrder::share);
        overview_ms = std::min(overview_ms, milliseconds_since(start));

        start = std::chrono::steady_clock::now();
        const std::vector<PlayerLogs> one = read_players_logs(records, {players.front()}, key);
        const WrittenFiles written = write_report_pdf(
            records / "one.pdf",
            make_staff_report(one, key, range, date_question_kinds(), benchmark_moment(), false),
            date_question_kinds());
        one_pdf_ms = std::min(one_pdf_ms, milliseconds_since(start));
        one_bytes = std::filesystem::file_size(written.paths.at(0));

        start = std::chrono::steady_clock::now();
        const std::vector<PlayerLogs> all = read_players_logs(records, players, key);
        write_report_pdf(
            records / "all.pdf",
            make_staff_report(all, key, range, date_question_kinds(), benchmark_moment(), true),
            date_question_kinds());
        all_pdf_ms = std::min(all_pdf_ms, milliseconds_since(start));
    }
    std::filesystem::remove_all(records);
    std::cout << "staff players=" << count << " sessions=" << sessions
              << " overview_ms=" << overview_ms << " one_report_pdf_ms=" << one_pdf_ms
              << " one_report_bytes=" << one_bytes << " all_reports_pdf_ms=" << all_pdf_ms << '\n';
    return 0;
}

// count players with a year of daily whole games each, the last session of each cut off by a kill
// (its answers without its row): the start's check of every log, as a start that picks nobody
// makes it, once with the rows owed and once with nothing owed; the best of three runs each.
int recovery_benchmark(const std::filesystem::path& records, int count) {
    const CalendarDay today = std::chrono::floor<std::chrono::days>(benchmark_moment());
    const std::string key = "kelmi_34_time_orientation";
    double owed_ms = 1e9;
    double none_ms = 1e9;
    std::uintmax_t bytes = 0;
    for (int run = 0; run < 3; ++run) {
        std::filesystem::remove_all(records);
        std::vector<Player> players;
        for (int index = 0; index < count; ++index) {
            std::string code = "p";
            code += std::to_string(index + 1);
            players.push_back({code, "참가자", "#4e89b0", "2026-12-01T10:00:00", 0, ""});
            const SampleRecords year = make_sample_records(
                today, 365, 1.0, TOTAL_LEVELS, TOTAL_LEVELS, static_cast<unsigned>(100 + index));
            // The last session's row goes: a kill cut it off.
            std::string sessions = year.sessions;
            sessions.erase(sessions.rfind("\r\n", sessions.size() - 3) + 2);
            const std::filesystem::path folder = player_folder(records, code);
            std::filesystem::create_directories(folder);
            write_file(folder / (key + "_sessions.csv"), sessions);
            write_file(folder / (key + "_answers.csv"), year.answers);
            bytes += sessions.size() + year.answers.size();
        }
        const auto check = [&] {
            const auto start = std::chrono::steady_clock::now();
            for (const Player& player : players) {
                SessionLogger::close_cut_off_sessions_at_start(
                    key, player_folder(records, player.code), benchmark_moment, std::nullopt, {});
            }
            return milliseconds_since(start);
        };
        owed_ms = std::min(owed_ms, check());
        const std::string mended =
            read_whole_file(player_folder(records, players.back().code) / (key + "_sessions.csv"));
        if (mended.find(",stopped,", mended.rfind("\r\n", mended.size() - 3)) ==
            std::string::npos) {
            std::cerr << "recovery: the cut session got no stopped row\n";
            return 1;
        }
        none_ms = std::min(none_ms, check());
    }
    std::filesystem::remove_all(records);
    std::cout << "recovery players=" << count << " log_mb=" << static_cast<double>(bytes) / 1e6 / 3
              << " owed_ms=" << owed_ms << " nothing_owed_ms=" << none_ms << '\n';
    return 0;
}

// A roster of count players in players.csv, and a level's end saved for one of them as the game
// saves it: merged with what the file holds and the file replaced, flushed to the disk; the best
// and the worst of twenty saves.
int roster_benchmark(const std::filesystem::path& records, int count) {
    std::filesystem::remove_all(records);
    std::filesystem::create_directories(records);
    std::vector<Player> players;
    for (int index = 0; index < count; ++index) {
        std::string code = "p";
        code += std::to_string(1'000'000 + index);
        std::string name = "참가자 ";
        name += std::to_string(index + 1);
        players.push_back({code,
                           name,
                           "#4e89b0",
                           "2026-12-01T10:00:00",
                           3,
                           "2027-01-02T10:00:00",
                           LevelRule::adjusting,
                           0,
                           {{3, 4, 5}}});
    }
    write_file(records / "players.csv", players_csv(players));
    PlayerRoster roster(records);
    double best_ms = 1e9;
    double worst_ms = 0;
    for (int run = 0; run < 20; ++run) {
        const std::string& code =
            roster.players()[static_cast<std::size_t>(run * 7919 % count)].code;
        const auto start = std::chrono::steady_clock::now();
        const bool saved = roster.update_player(code, [run](Player& player) {
            note_finished_level(player, {4 + run % 2, 5, 5}, true);
        });
        const double took = milliseconds_since(start);
        if (!saved) {
            std::cerr << "roster: players.csv could not be written\n";
            return 1;
        }
        best_ms = std::min(best_ms, took);
        worst_ms = std::max(worst_ms, took);
    }
    const auto bytes = std::filesystem::file_size(roster.path());
    std::filesystem::remove_all(records);
    std::cout << "roster players=" << count << " bytes=" << bytes << " save_best_ms=" << best_ms
              << " save_worst_ms=" << worst_ms << '\n';
    return 0;
}

// The resident memory of this process in megabytes.
double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Plays count whole games by keys through SDL's event queue, as a player at the keyboard would,
// and prints the resident memory after each game.
int games_benchmark(int count, const std::filesystem::path& logs) {
    EngineOptions options;
    options.settings = settings_for_screen({1440, 900});
    options.level_manager = std::make_unique<LevelManager>(benchmark_moment, 7);
    options.log_dir = logs;
    Game game(std::move(options));
    const auto press = [&game](SDL_Keycode key) {
        push_key(key);
        game.handle_events();
        game.update();
        game.draw();
    };
    for (int played = 1; played <= count; ++played) {
        press(SDLK_SPACE);
        while (game.state().screen != GameState::game_complete) {
            switch (game.state().screen) {
                case GameState::playing:
                    press(SDLK_RETURN);
                    break;
                case GameState::level_complete:
                    press(SDLK_SPACE);
                    break;
                default:
                    game.update();
                    game.draw();
                    break;
            }
        }
        press(SDLK_SPACE);  // today's board
        press(SDLK_SPACE);  // back to the menu
        std::cout << "game=" << played << " resident_mb=" << resident_mb()
                  << " heap=" << mallinfo2().uordblks << '\n';
    }
    game.stop();
    std::filesystem::remove_all(logs);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto started = std::chrono::steady_clock::now();
    if (argc == 2 && std::string(argv[1]) == "records") {
        return records_benchmark(std::filesystem::temp_directory_path() /
                                 "tavlo-benchmark-records");
    }
    if (argc == 3 && std::string(argv[1]) == "staff") {
        return staff_benchmark(std::filesystem::temp_directory_path() / "tavlo-benchmark-staff",
                               std::atoi(argv[2]));
    }
    if (argc == 4 && std::string(argv[1]) == "centre") {
        return centre_benchmark(argv[2], argv[3],
                                std::filesystem::temp_directory_path() / "tavlo-benchmark-centre");
    }
    if (argc == 3 && std::string(argv[1]) == "recovery") {
        return recovery_benchmark(
            std::filesystem::temp_directory_path() / "tavlo-benchmark-recovery",
            std::atoi(argv[2]));
    }
    if (argc == 3 && std::string(argv[1]) == "roster") {
        return roster_benchmark(std::filesystem::temp_directory_path() / "tavlo-benchmark-roster",
                                std::atoi(argv[2]));
    }
    if (argc == 3 && std::string(argv[1]) == "games") {
        return games_benchmark(std::atoi(argv[2]),
                               std::filesystem::temp_directory_path() / "tavlo-benchmark-games");
    }
    if (argc != 4) {
        std::cerr << "usage: frame_benchmark play|feedback|summary|guide FRAMES changing|still\n";
        return 2;
    }
    const std::string scene = argv[1];
    const int frames = std::atoi(argv[2]);
    const bool changing = std::string(argv[3]) == "changing";
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-benchmark-logs";

    EngineOptions options;
    options.settings = settings_for_screen({1440, 900});
    options.level_manager = std::make_unique<LevelManager>(
        [] {
            using namespace std::chrono;
            return LocalTime{local_days{year{2028} / December / 31}.time_since_epoch()} + hours{21};
        },
        7);
    options.log_dir = logs;
    Game game(std::move(options));
    const auto step = [&game] {
        game.handle_events();
        game.update();
        game.draw();
    };
    step();
    const double startup_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();

    if (scene == "guide") {
        push_key(SDLK_i);
    } else {
        push_key(SDLK_SPACE);
    }
    step();
    if (scene == "feedback" || scene == "summary") {
        const int questions = scene == "summary" ? 3 : 1;
        for (int question = 0; question < questions; ++question) {
            push_key(SDLK_RETURN);
            step();
            if (scene == "summary") {
                for (int frame = 0; frame < FEEDBACK_DURATION; ++frame) {
                    step();
                }
            }
        }
    }
    const std::string state(game_state_name(game.state().screen));
    // The scene is told apart once, here: the frames counted hold the game's work and as little of
    // the harness's own as can be.
    const bool play = scene == "play";
    const bool feedback = scene == "feedback";
    const bool summary = scene == "summary";
    std::size_t copied_pixels = 0;
    const auto run_frames = [&](int count) {
        copied_pixels = 0;
        for (int frame = 0; frame < count; ++frame) {
            const bool odd = frame % 2 == 1;
            if (feedback) {
                RuleScenario::hold_toast(game.rules());  // keep the toast up
            }
            if (changing) {
                // What changes on each screen while it is shown: the focus, the toast, the summary
                // line, the scroll position.
                if (play) {
                    push_key(odd ? SDLK_LEFT : SDLK_RIGHT);
                } else if (feedback) {
                    RuleScenario::show_toast(game.rules(), odd ? "correct" : "wrong",
                                             odd ? COLORS.SUCCESS : COLORS.ERROR);
                } else if (summary) {
                    RuleScenario::show_level_summary(
                        game.rules(), {odd ? "이번 단계 점수 3 / 3" : "이번 단계 점수 2 / 3"});
                } else {
                    game.rules().apply(intent::ScrollGuide{odd ? 1 : -1});
                }
            }
            step();
            copied_pixels += game.copied_pixels();
        }
    };
    run_frames(frames);
    const double cpu_before = cpu_seconds();
    CALLGRIND_TOGGLE_COLLECT;
    run_frames(frames);
    CALLGRIND_TOGGLE_COLLECT;
    const double cpu_per_frame_ms = (cpu_seconds() - cpu_before) * 1000.0 / std::max(frames, 1);
    game.stop();
    std::filesystem::remove_all(logs);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "scene=" << scene << " state=" << state << " frames=" << frames
              << " startup_ms=" << startup_ms << " cpu_per_frame_ms=" << cpu_per_frame_ms
              << " peak_memory_mb=" << static_cast<double>(usage.ru_maxrss) / 1024.0
              << " copied_pixels_per_frame="
              << copied_pixels / static_cast<std::size_t>(std::max(frames, 1)) << '\n';
    return 0;
}
