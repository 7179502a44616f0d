// Walks the real game through its screens in a real window and saves what the window shows after
// each step, as PNG files in the directory given as the last argument. Run it under an X server
// (scripts/screenshots.sh starts Xvfb); the desktop's size picks the screen size as in the game.
// The clock is pinned to Sunday 31 December 2028, 21:00, so the right answers are known. With
// --check-contrast it also holds every text of every screen against what lies behind it and
// every control's edge against what lies around it, and exits 1 when a text is under 4.5:1 or an
// edge under 3:1.
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "command_line.h"
#include "csv.h"
#include "game.h"
#include "help_guides.h"
#include "levels.h"
#include "picture_levels.h"
#include "player_roster.h"
#include "resource_paths.h"
#include "sample_records.h"
#include "sealed_session.h"
#include "staff_files.h"
#include "test_authority.h"
#include "utf8.h"

namespace {

// The centre's keys of the tour come from a fixed seed, so its screens repeat exactly from run to
// run (a fingerprint would change them).
constexpr CentreKeySeed TOUR_KEY_SEED = {
    0x54, 0x61, 0x76, 0x6c, 0x6f, 0x20, 0x74, 0x6f, 0x75, 0x72, 0x20, 0x6b, 0x65, 0x79, 0x20, 0x73,
    0x65, 0x65, 0x64, 0x2c, 0x20, 0x6e, 0x65, 0x76, 0x65, 0x72, 0x20, 0x72, 0x65, 0x61, 0x6c, 0x2e};

// The texts of each screen held against their backgrounds: every text the frame draws, painted
// again whole, with its ink and the colour most of its box shows besides the ink. A text whose ink
// no longer shows in its box lies under something drawn later (a summary's veil) and is not read.
// Every control's edge is held the same way against what lies just outside it, at 3:1.
class ContrastCheck {
public:
    static constexpr double LEAST = 4.5;
    static constexpr double LEAST_EDGE = 3.0;

    void start() {
        on_ = true;
        set_text_probe([this](const DrawnText& drawn) { drawn_.push_back(drawn); });
        set_control_probe([this](const DrawnControl& drawn) { controls_.push_back(drawn); });
    }
    void look(ChoiceGame& game, const std::string& screen) {
        if (!on_) {
            return;
        }
        drawn_.clear();
        controls_.clear();
        game.repaint_whole();
        SDL_Surface* frame = game.screen();
        ++screens_;
        for (const DrawnControl& control : controls_) {
            if (control.target == frame) {
                _look_at_edge(frame, control, screen);
            }
        }
        for (const DrawnText& text : drawn_) {
            if (text.target != frame) {
                continue;
            }
            std::map<std::uint32_t, int> counts;
            const int left = std::max(text.area.x, 0);
            const int top = std::max(text.area.y, 0);
            const int right = std::min(text.area.right(), frame->w);
            const int bottom = std::min(text.area.bottom(), frame->h);
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    const Colour pixel = read_pixel(frame, {x, y});
                    ++counts[(std::uint32_t{pixel.r} << 16) | (std::uint32_t{pixel.g} << 8) |
                             pixel.b];
                }
            }
            const std::uint32_t ink =
                (std::uint32_t{text.ink.r} << 16) | (std::uint32_t{text.ink.g} << 8) | text.ink.b;
            if (text.text.empty() || counts.find(ink) == counts.end()) {
                ++covered_;
                continue;
            }
            std::uint32_t ground = ink;
            int most = 0;
            for (const auto& [colour, count] : counts) {
                if (colour != ink && count > most) {
                    ground = colour;
                    most = count;
                }
            }
            ++texts_;
            const Colour background{static_cast<Uint8>(ground >> 16),
                                    static_cast<Uint8>((ground >> 8) & 0xff),
                                    static_cast<Uint8>(ground & 0xff)};
            const double ratio = contrast_ratio(text.ink, background);
            if (ratio < LEAST) {
                ++faults_;
                char line[160];
                std::snprintf(line, sizeof line, "%s: %.2f:1, #%06x on #%06x: ", screen.c_str(),
                              ratio, static_cast<unsigned>(ink), static_cast<unsigned>(ground));
                std::cerr << line << text.text << '\n';
            }
        }
    }
    // Says what was looked at; true when every text and every edge held.
    bool report() const {
        if (on_) {
            std::cout << "contrast: " << texts_ << " texts on " << screens_ << " screens, "
                      << faults_ << " under " << LEAST << ":1 (" << covered_
                      << " under later drawing); " << edges_ << " control edges, " << edge_faults_
                      << " under " << LEAST_EDGE << ":1\n";
        }
        return faults_ == 0 && edge_faults_ == 0;
    }

private:
    // The middle of each side of the control: the edge's own pixel against the one just outside
    // it. A side whose pixel is not the edge's colour lies under later drawing (a veil, the focus
    // ring) or off the screen, and is not held.
    void _look_at_edge(SDL_Surface* frame, const DrawnControl& control, const std::string& screen) {
        const Rect& rect = control.rect;
        const std::pair<Point, Point> sides[] = {
            {{rect.x, rect.centery()}, {rect.x - 1, rect.centery()}},
            {{rect.right() - 1, rect.centery()}, {rect.right(), rect.centery()}},
            {{rect.centerx(), rect.y}, {rect.centerx(), rect.y - 1}},
            {{rect.centerx(), rect.bottom() - 1}, {rect.centerx(), rect.bottom()}},
        };
        const Rect whole{0, 0, frame->w, frame->h};
        for (const auto& [edge, outside] : sides) {
            if (!whole.contains(outside.x, outside.y) || !whole.contains(edge.x, edge.y) ||
                read_pixel(frame, edge) != control.edge) {
                continue;
            }
            ++edges_;
            const Colour around = read_pixel(frame, outside);
            const double ratio = contrast_ratio(control.edge, around);
            if (ratio < LEAST_EDGE) {
                ++edge_faults_;
                char line[200];
                std::snprintf(line, sizeof line,
                              "%s: a control's edge at %.2f:1, #%02x%02x%02x on #%02x%02x%02x at "
                              "(%d, %d)\n",
                              screen.c_str(), ratio, control.edge.r, control.edge.g, control.edge.b,
                              around.r, around.g, around.b, outside.x, outside.y);
                std::cerr << line;
            }
        }
    }

    bool on_{false};
    std::vector<DrawnText> drawn_;
    std::vector<DrawnControl> controls_;
    int edges_{0};
    int edge_faults_{0};
    int screens_{0};
    int texts_{0};
    int covered_{0};
    int faults_{0};
};

ContrastCheck& contrast_check() {
    static ContrastCheck check;
    return check;
}

LocalTime pinned_moment() {
    using namespace std::chrono;
    return LocalTime{local_days{year{2028} / December / 31}.time_since_epoch()} + hours{21};
}

class Tour {
public:
    Tour(std::filesystem::path directory, std::unique_ptr<Game> game, LevelManager* levels)
        : directory_(std::move(directory)), game_(std::move(game)), levels_(levels) {}

    void frame() {
        game_->handle_events();
        game_->update();
        game_->draw();
    }
    void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
        frame();
    }
    void press_option(bool right) {
        const int correct = levels_->get_current_trial().correct_index;
        const int count = static_cast<int>(game_->layout().options.size());
        const int option = right ? correct : (correct + 1) % count;
        const Rect& rect = game_->layout().options[static_cast<std::size_t>(option)];
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = rect.centerx();
        event.button.y = rect.centery();
        SDL_PushEvent(&event);
        frame();
    }
    void wait_out_feedback() {
        for (int index = 0; index < FEEDBACK_DURATION; ++index) {
            frame();
        }
    }
    bool save(const std::string& name) {
        contrast_check().look(*game_, name);
        SDL_Surface* shown = SDL_GetWindowSurface(game_->window());
        const auto path = directory_ / (name + ".png");
        if (shown == nullptr || IMG_SavePNG(shown, path_to_utf8(path).c_str()) != 0) {
            std::cerr << "cannot save " << path << ": " << SDL_GetError() << '\n';
            return false;
        }
        std::cout << path_to_utf8(path) << '\n';
        return true;
    }
    Game& game() { return *game_; }

private:
    std::filesystem::path directory_;
    std::unique_ptr<Game> game_;
    LevelManager* levels_;
};

// A picture of a filled circle on a transparent ground, as a generator's icon might be.
void write_icon(const std::filesystem::path& path, Colour colour) {
    SurfacePtr image = make_alpha_image({400, 400}, colour, 0);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            if ((x - 200) * (x - 200) + (y - 200) * (y - 200) < 180 * 180) {
                const SDL_Rect pixel{x, y, 1, 1};
                SDL_FillRect(image.get(), &pixel,
                             SDL_MapRGBA(image->format, colour.r, colour.g, colour.b, 255));
            }
        }
    }
    IMG_SavePNG(image.get(), path_to_utf8(path).c_str());
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// A device with a Korean voice, as far as the pictures go: "다시 듣기" shows; nothing is read.
class VoiceForPictures : public SilentSpeaker {
public:
    bool has_korean_voice() const override { return true; }
};

// A game on the pinned moment whose records are in logs, its questions from seed; levels, where
// given, is set to its generator; speaker, where given, is its voice.
std::unique_ptr<Game> pinned_game(const Settings& settings, const std::filesystem::path& logs,
                                  std::uint64_t seed = 1, LevelManager** levels = nullptr,
                                  std::shared_ptr<Speaker> speaker = {}) {
    EngineOptions options;
    options.speaker = std::move(speaker);
    options.settings = settings;
    auto manager = std::make_unique<LevelManager>([] { return pinned_moment(); }, seed);
    if (levels != nullptr) {
        *levels = manager.get();
    }
    options.level_manager = std::move(manager);
    options.log_dir = logs;
    options.log_clock = [] { return pinned_moment(); };
    return std::make_unique<Game>(std::move(options));
}

bool picture_tour(const std::filesystem::path& directory, const Settings& settings,
                  const std::filesystem::path& logs, const std::string& size) {
    const auto icons = std::filesystem::temp_directory_path() / "tavlo-screenshot-icons";
    std::filesystem::create_directories(icons);
    write_icon(icons / "apple.png", {215, 60, 60});
    write_icon(icons / "pear.png", {150, 190, 70});

    auto generator = std::make_unique<PictureLevels>();
    LevelManager* no_levels = nullptr;
    Trial trial;
    trial.prompt = "무엇이 보였나요?";
    trial.image = "apple.png";
    trial.study_text = "빨간 사과를 기억하세요.";
    trial.options = {"사과", "배", "사과", "배"};
    trial.option_images = {"apple.png", "pear.png", "apple.png", "pear.png"};
    generator->level_trials = {trial};
    generator->study_screens = {{"기억하세요", "apple.png", {"빨간 사과 한 개", "둥근 모양"}}};
    EngineOptions options;
    options.settings = settings;
    options.level_manager = std::move(generator);
    options.log_dir = logs;
    options.icons = icons;
    Tour tour(directory, std::make_unique<Game>(std::move(options)), no_levels);
    bool saved = true;
    tour.frame();
    tour.key(SDLK_SPACE);
    saved &= tour.save(size + "-11-study-screen");
    tour.key(SDLK_SPACE);
    saved &= tour.save(size + "-12-study-panel-picture-prompt");
    tour.key(SDLK_SPACE);
    saved &= tour.save(size + "-13-picture-options");
    tour.game().stop();
    std::filesystem::remove_all(icons);
    return saved;
}

// The records screen over a month of realistic play, and over no record at all.
bool records_tour(const std::filesystem::path& directory, const Settings& settings,
                  const std::string& size) {
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-records";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    const CalendarDay today = std::chrono::floor<std::chrono::days>(pinned_moment());
    const SampleRecords month = make_sample_records(today, 30, 0.7, 8, TOTAL_LEVELS);
    write_file(logs / "kelmi_34_time_orientation_sessions.csv", month.sessions);
    write_file(logs / "kelmi_34_time_orientation_answers.csv", month.answers);
    bool saved = true;
    for (const char* name : {"-14-records-month", "-15-records-empty"}) {
        Tour tour(directory, pinned_game(settings, logs), nullptr);
        tour.frame();
        tour.key(SDLK_r);
        saved &= tour.save(size + name);
        std::filesystem::remove_all(logs);
    }
    return saved;
}

// A network that is down: every request ends without an answer, as when the centre's server is
// off. The tour shows what the corner says then, without a server.
class DownNetwork final : public DavTransport {
public:
    void begin(const CentreLink&, DavRequest) override {}
    std::optional<DavResponse> poll() override { return no_answer("the network is down"); }
};

// An https:// folder whose certificate comes from an authority the device does not know yet: the
// corner asks the carer to compare its fingerprint (the tests' own authority).
class UnknownAuthority final : public DavTransport {
public:
    void begin(const CentreLink&, DavRequest) override {}
    std::optional<DavResponse> poll() override {
        DavResponse response = no_answer("the certificate is not trusted");
        response.untrusted_certificate = true;
        response.authority = std::string(TEST_AUTHORITY);
        return response;
    }
};

// The picker, the menu for a player and the carer's corner, with three players and then fourteen.
bool people_tour(const std::filesystem::path& directory, const Settings& settings,
                 const std::string& size) {
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-people";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    std::vector<Player> players{
        {"p1", "김영희", "#4e89b0", "2028-12-01T10:00:00", 3, "2028-12-30T15:10:00"},
        {"p2",
         "박철수",
         "#49ab70",
         "2028-12-01T10:05:00",
         12,
         "2028-12-02T11:00:00",
         LevelRule::adjusting,
         0,
         {{11, 4, 5}, {12, 2, 5}}},
        {"p3", "이순자 할머니", "#d9822b", "2028-12-20T09:00:00", 0, ""},
    };
    write_file(logs / "players.csv", players_csv(players));
    Tour tour(directory, pinned_game(settings, logs), nullptr);
    RuleBook& rules = tour.game().rules();
    // As in the desktop program, the corner offers "기관 연결" and names the version.
    rules.use_centre(std::make_shared<DownNetwork>());
    rules.use_version(program_version);
    rules.use_help(std::make_shared<FolderGuides>(guides_directory(), open_in_browser));
    bool saved = true;
    tour.frame();
    saved &= tour.save(size + "-16-picker");
    rules.take(action::Pick{"p1"});
    tour.frame();
    saved &= tour.save(size + "-17-menu-player");
    rules.apply(intent::HoldCorner{});
    for (int frame = 0; frame < DOOR_HOLD_FRAMES / 2; ++frame) {
        tour.frame();
    }
    saved &= tour.save(size + "-18-menu-door-held");
    // Let go too early: the door says how to open it.
    rules.apply(intent::Release{});
    tour.frame();
    saved &= tour.save(size + "-32-menu-door-hint");
    rules.apply(intent::HoldCorner{});
    for (int frame = 0; frame < DOOR_HOLD_FRAMES; ++frame) {
        tour.frame();
    }
    saved &= tour.save(size + "-19-corner");
    rules.take(action::AddPlayer{});
    rules.apply(intent::TypeText{"최, \"말순\""});
    rules.apply(intent::Compose{"ㅇ"});
    tour.frame();
    saved &= tour.save(size + "-20-corner-name");
    rules.take(action::Back{});
    rules.take(action::ShowPlayer{"p2"});
    tour.frame();
    saved &= tour.save(size + "-21-corner-player");
    rules.take(action::Back{});
    rules.take(action::SetPin{});
    rules.apply(intent::TypeText{"4"});
    rules.apply(intent::TypeText{"2"});
    tour.frame();
    saved &= tour.save(size + "-22-corner-pin");
    // "읽기와 소리" on a device without a Korean voice.
    rules.take(action::Back{});
    rules.take(action::OpenVoice{});
    tour.frame();
    saved &= tour.save(size + "-25-corner-voice");
    tour.game().stop();

    for (int index = 4; index <= 14; ++index) {
        const std::string number = std::to_string(index);
        Player extra;
        extra.code = "p";
        extra.code += number;
        extra.name = "사람 ";
        extra.name += number;
        extra.colour = PLAYER_COLOURS[static_cast<std::size_t>(index) % 8];
        players.push_back(std::move(extra));
    }
    write_file(logs / "players.csv", players_csv(players));
    Tour crowded(directory, pinned_game(settings, logs), nullptr);
    crowded.frame();
    crowded.key(SDLK_RIGHT);
    saved &= crowded.save(size + "-23-picker-twelve");
    crowded.game().stop();
    std::filesystem::remove_all(logs);
    return saved;
}

// A device that joined a centre whose server is down, two sessions waiting, and its password typed.
bool centre_tour(const std::filesystem::path& directory, const Settings& settings,
                 const std::string& size) {
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-centre";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    write_file(logs / "players.csv",
               players_csv({{"p1", "김영희", "#4e89b0", "2028-10-01T10:00:00", 6, ""}}));
    DeviceSettings device(logs);
    device.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10:8080/centre/");
    device.set(CENTRE_USER_SETTING, "tablet-3");
    device.set(CENTRE_PASSWORD_SETTING, "tour-password");
    const CentreKeys keys = centre_keys_from_seed(TOUR_KEY_SEED);
    device.set(CENTRE_KEY_SETTING, public_key_file(keys.public_key));
    CentreOutbox outbox(logs / OUTBOX_FOLDER);
    outbox.keep(sealed_file_name(1), seal_text(keys.public_key, "one"));
    outbox.keep(sealed_file_name(2), seal_text(keys.public_key, "two"));

    Tour tour(directory, pinned_game(settings, logs), nullptr);
    RuleBook& rules = tour.game().rules();
    rules.use_centre(std::make_shared<DownNetwork>());
    rules.apply(intent::HoldCorner{});
    for (int frame = 0; frame <= DOOR_HOLD_FRAMES; ++frame) {
        tour.frame();
    }
    bool saved = tour.save(size + "-29-corner-centre-door");
    rules.take(action::OpenCentre{});
    tour.frame();
    saved &= tour.save(size + "-30-centre-waiting");
    rules.take(action::EditCentre{CentreField::password});
    rules.apply(intent::TypeText{"secret"});
    tour.frame();
    saved &= tour.save(size + "-31-centre-password");
    rules.apply(intent::Back{});
    device.set(CENTRE_ADDRESS_SETTING, "https://192.168.0.10:8443/centre/");
    rules.use_centre(std::make_shared<UnknownAuthority>());
    rules.take(action::Join{});
    for (int frame = 0; frame < 3; ++frame) {
        tour.frame();
    }
    saved &= tour.save(size + "-31-centre-trust");
    tour.game().stop();
    std::filesystem::remove_all(logs);
    return saved;
}

// The staff view over two months of five players' realistic play, in the order of who is slipping,
// and one player's records opened from it.
bool staff_tour(const std::filesystem::path& directory, const Settings& settings,
                const std::string& size) {
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-staff";
    std::filesystem::remove_all(logs);
    const CalendarDay today = std::chrono::floor<std::chrono::days>(pinned_moment());
    const std::vector<Player> players{
        {"p1", "김영희", "#4e89b0", "2028-10-01T10:00:00", 6, "2028-12-31T10:30:00"},
        {"p2", "박철수", "#49ab70", "2028-10-01T10:05:00", 4, "2028-12-20T11:00:00"},
        {"p3", "이순자 할머니", "#d9822b", "2028-10-02T09:00:00", 9, "2028-12-30T10:10:00"},
        {"p4", "최말순", "#b05a9e", "2028-10-02T09:10:00", 2, "2028-12-29T10:00:00"},
        {"p5", "정봉수", "#6d6bc4", "2028-12-28T09:00:00", 0, ""},
    };
    const double chances[] = {0.8, 0.5, 0.7, 0.4, 0.0};
    for (std::size_t index = 0; index < players.size(); ++index) {
        const auto folder = player_folder(logs, players[index].code);
        std::filesystem::create_directories(folder);
        // Mr Park stopped playing eleven days ago.
        const CalendarDay last = index == 1 ? today - std::chrono::days{11} : today;
        const SampleRecords records =
            make_sample_records(last, 60, chances[index], 4, 12, static_cast<unsigned>(11 + index));
        write_file(folder / "kelmi_34_time_orientation_sessions.csv", records.sessions);
        write_file(folder / "kelmi_34_time_orientation_answers.csv", records.answers);
    }
    write_file(logs / "players.csv", players_csv(players));
    // A staff computer of a centre, with its keys: it offers to fetch and to back them up.
    DeviceSettings device(logs);
    device.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10:8080/centre/");
    device.set(CENTRE_USER_SETTING, "staff");
    device.set(CENTRE_PASSWORD_SETTING, "tour-password");
    write_file(logs / "centre-keys.txt", keys_file(centre_keys_from_seed(TOUR_KEY_SEED)));
    Tour tour(directory, pinned_game(settings, logs), nullptr);
    RuleBook& rules = tour.game().rules();
    // The reports go where the desktop puts them: "Tavlo 보고서" in the Documents folder ("문서").
    const std::filesystem::path reports =
        logs / utf8_to_path("문서") / utf8_to_path("Tavlo 보고서");
    rules.use_staff_delivery(
        std::make_shared<FolderDelivery>([reports] { return std::optional(reports); }));
    rules.use_centre(std::make_shared<DownNetwork>(), logs / "centre-keys.txt");
    rules.apply(intent::HoldCorner{});
    for (int frame = 0; frame <= DOOR_HOLD_FRAMES; ++frame) {
        tour.frame();
    }
    bool saved = true;
    rules.take(action::OpenStaff{});
    rules.take(action::Sort{OverviewOrder::share});
    tour.frame();
    saved &= tour.save(size + "-26-staff");
    // The days chosen on a calendar: the first pressed, the month shown.
    rules.take(action::ChooseDays{});
    tour.frame();
    saved &= tour.save(size + "-33-staff-days");
    rules.take(action::Back{});
    // The report written, and the corner saying where.
    rules.take(action::Report{});
    tour.frame();
    saved &= tour.save(size + "-28-staff-report-saved");
    rules.take(action::StaffPlayer{"p2"});
    tour.frame();
    saved &= tour.save(size + "-38-staff-person");
    rules.take(action::Records{});
    tour.frame();
    saved &= tour.save(size + "-27-staff-records");
    tour.game().stop();
    std::filesystem::remove_all(logs);
    return saved;
}

}  // namespace

// "맞춤 연습" for a player who often missed the year, the day, the season and the part of the day:
// the menu that offers it, and each kind's aid at the question's first turn.
bool practice_tour(const std::filesystem::path& directory, const Settings& settings,
                   const std::string& size) {
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-practice";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    const std::vector<Player> players{
        {"p1",
         "김영희",
         "#4e89b0",
         "2028-12-01T10:00:00",
         7,
         "2028-12-30T15:10:00",
         LevelRule::adjusting,
         0,
         {}},
    };
    write_file(logs / "players.csv", players_csv(players));
    std::string answers = csv_header(EARLIER_ANSWER_COLUMNS);
    const auto answered = [&answers](std::string_view kind, int wrong, int right) {
        for (int index = 0; index < wrong + right; ++index) {
            const bool correct = index >= wrong;
            answers += csv_row({"kelmi_34_time_orientation", "2028-12-30T15:00:00",
                                "2028-12-30T15:0" + std::to_string(index) + ":00", "7", "1",
                                std::string(kind), "?", "a", correct ? "a" : "b",
                                correct ? "1" : "0", "2000"});
        }
    };
    answered("year", 4, 0);
    answered("day", 3, 1);
    answered("season", 2, 1);
    answered("day_part", 1, 2);
    std::filesystem::create_directories(player_folder(logs, "p1"));
    write_file(player_folder(logs, "p1") / "kelmi_34_time_orientation_answers.csv", answers);
    LevelManager* levels = nullptr;
    // Made first: the generator is known only once the game is.
    // With a Korean voice, so "다시 듣기" shows beside each aid as it would on such a device.
    std::unique_ptr<Game> game =
        pinned_game(settings, logs, 7, &levels, std::make_shared<VoiceForPictures>());
    Tour tour(directory, std::move(game), levels);
    RuleBook& rules = tour.game().rules();
    bool saved = true;
    rules.take(action::Pick{"p1"});
    tour.frame();
    saved &= tour.save(size + "-34-menu-practice");
    tour.key(SDLK_p);
    saved &= tour.save(size + "-35-practice-question");
    std::set<std::string> shown;
    while (tour.game().state().screen == GameState::playing ||
           tour.game().state().screen == GameState::feedback) {
        const std::string kind = levels->get_current_trial().kind;
        // Each kind's aid at its first turn, answered wrong then, so the round runs its length.
        const bool first_turn = shown.insert(kind).second;
        if (first_turn) {
            tour.key(SDLK_h);
            saved &= tour.save(size + "-36-aid-" + kind);
        }
        tour.press_option(!first_turn);
        tour.wait_out_feedback();
    }
    saved &= tour.save(size + "-37-practice-done");
    tour.game().stop();
    std::filesystem::remove_all(logs);
    return saved;
}

// "함께 하기": who came, the round's steps with a turn, and its closing board.
bool group_tour(const std::filesystem::path& directory, const Settings& settings,
                const std::string& size) {
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-group";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    const std::vector<Player> players{
        {"p1",
         "김영희",
         "#4e89b0",
         "2028-12-01T10:00:00",
         7,
         "2028-12-30T15:10:00",
         LevelRule::adjusting,
         0,
         {}},
        {"p2",
         "박철수",
         "#49ab70",
         "2028-12-01T10:00:00",
         2,
         "2028-12-29T15:10:00",
         LevelRule::adjusting,
         0,
         {}},
        {"p3", "이순자", "#d9822b", "2028-12-01T10:00:00", 0, "", LevelRule::adjusting, 0, {}},
    };
    write_file(logs / "players.csv", players_csv(players));
    LevelManager* levels = nullptr;
    // Made first: the generator is known only once the game is.
    std::unique_ptr<Game> game = pinned_game(settings, logs, 11, &levels);
    Tour tour(directory, std::move(game), levels);
    RuleBook& rules = tour.game().rules();
    bool saved = true;
    tour.frame();
    saved &= tour.save(size + "-40-picker-group");
    tour.key(SDLK_g);
    rules.take(action::Present{"p1"});
    rules.take(action::Present{"p2"});
    tour.frame();
    saved &= tour.save(size + "-41-group-present");
    rules.take(action::StartRound{});
    tour.frame();
    saved &= tour.save(size + "-42-group-opening");
    tour.key(SDLK_PAGEDOWN);
    saved &= tour.save(size + "-43-group-question");
    tour.key(SDLK_TAB);
    saved &= tour.save(size + "-44-group-name-focus");
    tour.key(SDLK_RETURN);
    saved &= tour.save(size + "-45-group-turn");
    tour.key(SDLK_PAGEDOWN);
    saved &= tour.save(size + "-46-group-choices");
    tour.key(SDLK_2);
    saved &= tour.save(size + "-47-group-answer");
    // The next question, her name pressed again: the line over the names asks for a second press.
    tour.key(SDLK_PAGEDOWN);
    tour.key(SDLK_TAB);
    tour.key(SDLK_RETURN);
    saved &= tour.save(size + "-48-group-again");
    tour.key(SDLK_ESCAPE);
    saved &= tour.save(size + "-49-group-closing");
    tour.game().stop();
    std::filesystem::remove_all(logs);
    return saved;
}

int main(int argc, char* argv[]) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check-contrast";
    if (argc != 2 && !check) {
        std::cerr << "usage: screenshot_tour [--check-contrast] OUTPUT_DIRECTORY\n";
        return 2;
    }
    if (check) {
        contrast_check().start();
    }
    const std::filesystem::path directory = argv[argc - 1];
    std::filesystem::create_directories(directory);
    const Settings settings = load_settings();
    const auto logs = std::filesystem::temp_directory_path() / "tavlo-screenshot-logs";

    EngineOptions options;
    options.settings = settings;
    auto manager = std::make_unique<LevelManager>([] { return pinned_moment(); }, 2028);
    LevelManager* levels = manager.get();
    options.level_manager = std::move(manager);
    options.log_dir = logs;
    options.speaker = std::make_shared<VoiceForPictures>();
    Tour tour(directory, std::make_unique<Game>(std::move(options)), levels);
    const std::string size =
        std::to_string(settings.SCREEN_WIDTH) + "x" + std::to_string(settings.SCREEN_HEIGHT);

    bool saved = true;
    tour.frame();
    saved &= tour.save(size + "-1-menu");
    tour.key(SDLK_SPACE);
    saved &= tour.save(size + "-2-question");
    tour.key(SDLK_RIGHT);
    tour.key(SDLK_DOWN);
    saved &= tour.save(size + "-3-focus-moved");
    tour.press_option(true);
    saved &= tour.save(size + "-4-correct");
    tour.wait_out_feedback();
    tour.press_option(false);
    saved &= tour.save(size + "-5-wrong");
    tour.wait_out_feedback();
    tour.press_option(true);
    tour.wait_out_feedback();
    saved &= tour.save(size + "-6-level-summary");
    // Straight on to the last level, whose questions include the 31st's three-button day question.
    while (tour.game().state().screen != GameState::game_complete) {
        if (tour.game().state().screen == GameState::level_complete) {
            tour.key(SDLK_RETURN);
            continue;
        }
        if (levels->current_level == 19 && levels->get_current_trial().options.size() == 3) {
            saved &= tour.save(size + "-7-three-options");
        }
        tour.press_option(true);
        tour.wait_out_feedback();
    }
    saved &= tour.save(size + "-8-game-summary");
    tour.key(SDLK_SPACE);  // today's board comes after the whole game
    tour.key(SDLK_SPACE);
    tour.key(SDLK_i);
    saved &= tour.save(size + "-9-guide");
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -5;
    SDL_PushEvent(&wheel);
    tour.frame();
    saved &= tour.save(size + "-10-guide-scrolled");
    tour.key(SDLK_ESCAPE);
    tour.key(SDLK_t);
    saved &= tour.save(size + "-24-today");
    tour.game().stop();
    saved &= picture_tour(directory, settings, logs, size);
    saved &= records_tour(directory, settings, size);
    saved &= people_tour(directory, settings, size);
    saved &= staff_tour(directory, settings, size);
    saved &= centre_tour(directory, settings, size);
    saved &= practice_tour(directory, settings, size);
    saved &= group_tour(directory, settings, size);
    std::filesystem::remove_all(logs);
    const bool held = contrast_check().report();
    return saved && held ? 0 : 1;
}
