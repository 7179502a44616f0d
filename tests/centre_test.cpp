// The pieces of a centre's records that need no server: the parcel and its seal, the key files,
// the sealed files' names, reading a WebDAV listing, merging rows into a player's logs in time
// order, and the checks an opened parcel must pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "centre_certificate.h"
#include "centre_inbox.h"
#include "centre_outbox.h"
#include "centre_part.h"
#include "centre_texts.h"
#include "corner_pages.h"
#include "csv.h"
#include "device_settings.h"
#include "durable_file.h"
#include "language.h"
#include "people_screens.h"
#include "player_roster.h"
#include "sealed_session.h"
#include "shared_session_logger.h"
#include "staff_overview.h"
#include "test_authority.h"
#include "test_support.h"

namespace {

constexpr std::string_view CENTRE_GAME = "time_orientation";

std::string session_row(std::string_view started, std::string_view ended = "2027-03-01T10:05:00") {
    return csv_row({std::string(CENTRE_GAME), "completed", std::string(started), std::string(ended),
                    "300", "ko", "1", "3", "0", "0", "0", "3"});
}

std::string answer_row(std::string_view started, std::string_view answered,
                       std::string_view prompt = "오늘은 무슨 요일인가요?") {
    return csv_row({std::string(CENTRE_GAME), std::string(started), std::string(answered), "1", "1",
                    "weekday", std::string(prompt), "월요일", "월요일", "1", "2300", ""});
}

SessionParcel parcel_at(std::string_view started, std::string_view device = "tab1") {
    return {std::string(device), "p0123456789", "김영희",
            csv_header(SESSION_COLUMNS) + session_row(started),
            csv_header(ANSWER_COLUMNS) + answer_row(started, started)};
}

TEST(SealedSession, APackedParcelReadsBackWhateverItsValuesHold) {
    SessionParcel parcel = parcel_at("2027-03-01T10:00:00");
    // A comma, a quote and a line break in a value, and Hangul.
    parcel.name = "이\"순\",자\r\n";
    parcel.answers_csv += answer_row("2027-03-01T10:00:00", "2027-03-01T10:00:09", "둘,\r\n셋");
    EXPECT_EQ(unpack_parcel(pack_parcel(parcel)), parcel);
}

TEST(SealedSession, TextsThatAreNoParcelAreRefused) {
    const std::string packed = pack_parcel(parcel_at("2027-03-01T10:00:00"));
    const std::string other_form = "tavlo-session 2" + packed.substr(packed.find("\r\n"));
    for (const auto& [why, text] : std::initializer_list<std::pair<const char*, std::string>>{
             {"empty", ""},
             {"cut short", packed.substr(0, packed.size() - 5)},
             {"a byte more", packed + "x"},
             {"another form", other_form},
             {"a length that is no number", [&] {
                  std::string bad = packed;
                  bad.replace(bad.find("player ") + 7, 1, "x");
                  return bad;
              }()}}) {
        EXPECT_FALSE(unpack_parcel(text).has_value()) << why;
    }
}

TEST(SealedSession, OnlyTheCentresSecretKeyOpensASealedText) {
    const CentreKeys centre = make_centre_keys();
    const CentreKeys other = make_centre_keys();
    const std::string text = pack_parcel(parcel_at("2027-03-01T10:00:00"));
    const std::string sealed = seal_text(centre.public_key, text);

    EXPECT_EQ(open_sealed(centre, sealed).text, text);
    EXPECT_EQ(sealed.find("김영희"), std::string::npos) << "the name must not be readable";
    EXPECT_EQ(sealed.find("2027-03-01"), std::string::npos) << "nor the time of play";

    std::string altered = sealed;
    altered[altered.size() / 2] ^= 1;
    for (const auto& [why, keys, bytes, fault] :
         std::initializer_list<std::tuple<const char*, CentreKeys, std::string, OpenFault>>{
             {"another centre's key", other, sealed, OpenFault::other_key},
             {"a byte changed on the way", centre, altered, OpenFault::other_key},
             {"cut short", centre, sealed.substr(0, sealed.size() - 1), OpenFault::other_key},
             {"cut to its first line", centre, sealed.substr(0, 20), OpenFault::not_sealed},
             {"plain text", centre, text, OpenFault::not_sealed}}) {
        const OpenedText opened = open_sealed(keys, bytes);
        EXPECT_EQ(opened.fault, fault) << why;
        EXPECT_TRUE(opened.text.empty()) << why;
    }
}

TEST(SealedSession, ASeedAlwaysMakesTheSameWorkingPair) {
    CentreKeySeed seed{};
    seed.fill(7);
    const CentreKeys keys = centre_keys_from_seed(seed);
    EXPECT_EQ(keys.public_key, centre_keys_from_seed(seed).public_key);
    EXPECT_EQ(keys.secret_key, centre_keys_from_seed(seed).secret_key);
    seed[0] = 8;
    EXPECT_NE(keys.public_key, centre_keys_from_seed(seed).public_key);
    const OpenedText opened = open_sealed(keys, seal_text(keys.public_key, "a session"));
    EXPECT_EQ(opened.fault, OpenFault::none);
    EXPECT_EQ(opened.text, "a session");
}

TEST(SealedSession, KeyFilesReadBackAndAMismatchedPairIsRefused) {
    const CentreKeys keys = make_centre_keys();
    const auto read = parse_keys_file(keys_file(keys));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->public_key, keys.public_key);
    EXPECT_EQ(read->secret_key, keys.secret_key);
    EXPECT_EQ(parse_public_key_file(public_key_file(keys.public_key)), keys.public_key);

    CentreKeys mixed = keys;
    mixed.public_key = make_centre_keys().public_key;
    EXPECT_FALSE(parse_keys_file(keys_file(mixed)).has_value())
        << "a public key that is not the secret key's would seal files nobody can open";
    EXPECT_FALSE(parse_public_key_file("tavlo-centre-key 1\nAAAA\n").has_value());
    EXPECT_FALSE(parse_public_key_file(keys_file(keys)).has_value());
}

TEST(SealedSession, AFingerprintIsFourGroupsOfFourAndTellsKeysApart) {
    const CentreKeys first = make_centre_keys();
    const std::string print = key_fingerprint(first.public_key);
    ASSERT_EQ(print.size(), 19U);
    for (std::size_t index = 0; index < print.size(); ++index) {
        const char character = print[index];
        if (index % 5 == 4) {
            EXPECT_EQ(character, '-');
        } else {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(character)) &&
                        !std::islower(static_cast<unsigned char>(character)))
                << print;
        }
    }
    EXPECT_EQ(key_fingerprint(first.public_key), print);
    EXPECT_NE(key_fingerprint(make_centre_keys().public_key), print);
}

TEST(SealedSession, FileNamesNeverRepeatEvenForTheSameNumber) {
    std::set<std::string> names;
    for (int round = 0; round < 50; ++round) {
        const std::string name = sealed_file_name(7);
        EXPECT_TRUE(valid_sealed_file_name(name)) << name;
        EXPECT_TRUE(name.starts_with("s000007-")) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50U) << "a device whose number started again must not overwrite";
    EXPECT_TRUE(valid_sealed_file_name(sealed_file_name(12'345'678)));
    for (const std::string_view bad :
         {"", "s000001-0123456789abcdef", "s000001-0123456789abcdeg.sealed",
          "s00001-0123456789abcdef.sealed", "../000001-0123456789abcdef.sealed",
          "s000001-0123456789ABCDEF.sealed", "s000001_0123456789abcdef.sealed"}) {
        EXPECT_FALSE(valid_sealed_file_name(bad)) << bad;
    }
}

TEST(SealedSession, TheParcelOfAFinishedSessionPutsItsRowsUnderTheLogsHeaders) {
    const FinishedSession finished{session_row("2027-03-02T10:00:00", "2027-03-02T10:04:00"),
                                   {answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:05"),
                                    answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:09")}};
    const SessionParcel parcel = parcel_of_finished(finished);
    EXPECT_EQ(parcel.sessions_csv, csv_header(SESSION_COLUMNS) +
                                       session_row("2027-03-02T10:00:00", "2027-03-02T10:04:00"));
    EXPECT_EQ(parcel.answers_csv, csv_header(ANSWER_COLUMNS) +
                                      answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:05") +
                                      answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:09"));
    EXPECT_EQ(parcel_of_finished({session_row("2027-03-02T10:00:00"), {}}).answers_csv,
              csv_header(ANSWER_COLUMNS))
        << "a session stopped before its first answer has no answer rows";
}

// A centre's server as the rules see it: each request is noted, and answered by the next answer
// given, in the frame after it began.
class ScriptedServer final : public DavTransport {
public:
    void begin(const CentreLink&, DavRequest request) override {
        std::string line = request.method;
        line += ' ';
        line += request.path;
        asked.push_back(line);
        waiting_ = true;
    }
    std::optional<DavResponse> poll() override {
        if (!waiting_ || answers.empty()) {
            return std::nullopt;
        }
        waiting_ = false;
        DavResponse answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::string> asked;
    std::vector<DavResponse> answers;

private:
    bool waiting_{false};
};

class CentrePartTest : public ::testing::Test {
protected:
    TempDir records;
    DeviceSettings settings{records.path()};
    std::chrono::milliseconds now{0};
    LocalTime clock_now{std::chrono::local_days{std::chrono::year{2027} / 3 / 2} +
                        std::chrono::hours{10}};
    CentrePart centre{
        settings, records.path(), [this] { return now; }, [this] { return clock_now; }, {}};
    std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
    CentreKeys keys = make_centre_keys();

    // Pumps frames until the centre's part has news of the join, at most a few.
    std::optional<std::string> join_answer() {
        for (int frame = 0; frame < 5; ++frame) {
            if (auto news = centre.pump(false); news.join_answer) {
                return news.join_answer;
            }
        }
        return std::nullopt;
    }
};

TEST_F(CentrePartTest, JoinsOnlyWithACompleteLinkAndKeepsTheCentresKey) {
    centre.use(server, std::nullopt);
    EXPECT_EQ(centre.join(), CENTRE_TEXT::NOT_COMPLETE);
    EXPECT_TRUE(server->asked.empty());

    settings.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10/centre/");
    settings.set(CENTRE_USER_SETTING, "tab1");
    settings.set(CENTRE_PASSWORD_SETTING, "secret");
    server->answers = {{404, {}, {}, false, {}},
                       {200, public_key_file(keys.public_key), {}, false, {}}};
    EXPECT_EQ(centre.join(), CENTRE_TEXT::CONNECTING);
    EXPECT_EQ(join_answer(), std::string(CENTRE_TEXT::AWAITING_KEY) + ". " +
                                 std::string(CENTRE_TEXT::AWAITING_KEY_HOW))
        << "the staff computer has not fetched yet";
    EXPECT_FALSE(centre.joined());
    EXPECT_TRUE(centre.awaits_key());
    EXPECT_EQ(join_answer(), std::nullopt) << "the next ask waits half a minute";
    EXPECT_EQ(server->asked.size(), 1U);

    // Half a minute later the device asks by itself, with no second press, while nobody plays.
    now += std::chrono::seconds{30};
    EXPECT_EQ(centre.pump(true).join_answer, std::nullopt) << "never during play";
    EXPECT_EQ(server->asked.size(), 1U);
    EXPECT_EQ(join_answer(), CENTRE_TEXT::JOINED);
    EXPECT_TRUE(centre.joined());
    EXPECT_FALSE(centre.awaits_key());
    EXPECT_EQ(settings.get(CENTRE_JOINED_SETTING), "2027-03-02T10:00:00")
        << "the sessions played while it waited count as joined";
    EXPECT_EQ(settings.get(CENTRE_KEY_SETTING), public_key_file(keys.public_key));
    EXPECT_EQ(server->asked, (std::vector<std::string>{"GET centre.pub", "GET centre.pub"}));

    EXPECT_TRUE(centre.leave());
    EXPECT_FALSE(centre.joined());
    EXPECT_TRUE(settings.get(CENTRE_ADDRESS_SETTING).empty());
}

TEST_F(CentrePartTest, SealsAFinishedSessionForTheCentreOnlyOnceJoined) {
    const Player player{"p0123456789", "김영희", "#4e89b0", "2027-03-01T09:00:00", 0, {}};
    const FinishedSession finished{session_row("2027-03-02T10:00:00"),
                                   {answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:05")}};
    centre.use(server, std::nullopt);
    centre.seal(player, finished);
    EXPECT_EQ(centre.outbox().waiting(), 0U) << "a device that joined no centre sends nothing";

    settings.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10/centre/");
    settings.set(CENTRE_USER_SETTING, "tab1");
    settings.set(CENTRE_KEY_SETTING, public_key_file(keys.public_key));
    centre.seal(player, finished);
    centre.seal(player, finished);
    EXPECT_EQ(centre.outbox().waiting(), 2U);
    EXPECT_EQ(settings.get(CENTRE_SEQUENCE_SETTING), "2");

    std::vector<std::filesystem::path> sealed;
    for (const auto& entry : std::filesystem::directory_iterator(centre.outbox().folder())) {
        sealed.push_back(entry.path());
    }
    ASSERT_EQ(sealed.size(), 2U);
    const OpenedText opened = open_sealed(keys, read_whole_file(sealed.front()));
    ASSERT_EQ(opened.fault, OpenFault::none);
    SessionParcel expected = parcel_of_finished(finished);
    expected.device = "tab1";
    expected.code = player.code;
    expected.name = player.name;
    EXPECT_EQ(unpack_parcel(opened.text), expected);
}

// A session whose row was appended but never sealed (the game killed in between, or a stopped row
// written for a cut-off session) is sealed once at the next start; the ledger keeps it from going
// twice, the sessions from before the device joined wait for the carer, and a staff computer,
// whose logs hold what it fetched, sends nothing back.
TEST_F(CentrePartTest, SealsOnceAtStartWhatAKillKeptFromTheOutbox) {
    const Player player{"p0123456789", "김영희", "#4e89b0", "2027-02-01T09:00:00", 0, {}};
    write_bytes(records.path() / "players.csv", players_csv({player}));
    const PlayerRoster roster(records.path());
    ASSERT_NE(roster.find(player.code), nullptr);
    const std::filesystem::path folder = player_folder(records.path(), player.code);
    std::filesystem::create_directories(folder);
    std::string sessions_file(CENTRE_GAME);
    sessions_file += "_sessions.csv";
    std::string answers_file(CENTRE_GAME);
    answers_file += "_answers.csv";
    // One session before the join, two after; the second's answers are two rows.
    write_bytes(folder / sessions_file,
                csv_header(SESSION_COLUMNS) + session_row("2027-02-10T10:00:00") +
                    session_row("2027-03-02T10:00:00") + session_row("2027-03-03T10:00:00"));
    write_bytes(folder / answers_file,
                csv_header(ANSWER_COLUMNS) +
                    answer_row("2027-02-10T10:00:00", "2027-02-10T10:00:04") +
                    answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:04") +
                    answer_row("2027-03-03T10:00:00", "2027-03-03T10:00:04") +
                    answer_row("2027-03-03T10:00:00", "2027-03-03T10:00:09", "내일은?"));
    settings.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10/centre/");
    settings.set(CENTRE_USER_SETTING, "tab1");
    settings.set(CENTRE_KEY_SETTING, public_key_file(keys.public_key));
    settings.set(CENTRE_JOINED_SETTING, "2027-03-01T00:00:00");
    centre.use(server, std::nullopt);

    EXPECT_EQ(centre.seal_unsent(roster, CENTRE_GAME, false), 2) << "the two since the join";
    EXPECT_EQ(centre.outbox().waiting(), 2U);
    EXPECT_EQ(centre.seal_unsent(roster, CENTRE_GAME, false), 0) << "never twice: the ledger";
    // Each parcel holds its session's row and its own answers, in the logs' form.
    std::map<std::string, SessionParcel> parcels;
    for (const auto& entry : std::filesystem::directory_iterator(centre.outbox().folder())) {
        const OpenedText opened = open_sealed(keys, read_whole_file(entry.path()));
        ASSERT_EQ(opened.fault, OpenFault::none);
        const auto parcel = unpack_parcel(opened.text);
        ASSERT_TRUE(parcel);
        parcels[parcel->sessions_csv] = *parcel;
    }
    SessionParcel later = parcel_at("2027-03-03T10:00:00");
    later.answers_csv += answer_row("2027-03-03T10:00:00", "2027-03-03T10:00:09", "내일은?");
    later.answers_csv.replace(csv_header(ANSWER_COLUMNS).size(),
                              answer_row("2027-03-03T10:00:00", "2027-03-03T10:00:00").size(),
                              answer_row("2027-03-03T10:00:00", "2027-03-03T10:00:04"));
    ASSERT_TRUE(parcels.contains(later.sessions_csv));
    EXPECT_EQ(parcels[later.sessions_csv], later);

    // The carer asks for the older ones: the one from February, once.
    EXPECT_EQ(centre.seal_unsent(roster, CENTRE_GAME, true), 1);
    EXPECT_EQ(centre.seal_unsent(roster, CENTRE_GAME, true), 0);
    // A session sealed as it ended is in the ledger too.
    centre.seal(player, {session_row("2027-03-04T10:00:00"), {}});
    write_bytes(folder / sessions_file,
                read_whole_file(folder / sessions_file) + session_row("2027-03-04T10:00:00"));
    EXPECT_EQ(centre.seal_unsent(roster, CENTRE_GAME, false), 0);
    EXPECT_EQ(centre.outbox().waiting(), 4U);

    // A staff computer (it holds the centre's keys) sends nothing back.
    write_bytes(folder / sessions_file,
                read_whole_file(folder / sessions_file) + session_row("2027-03-05T10:00:00"));
    const std::filesystem::path keys_file = records.path() / "centre-keys.txt";
    ASSERT_TRUE(load_or_make_centre_keys(keys_file));
    centre.use(server, keys_file);
    EXPECT_EQ(centre.seal_unsent(roster, CENTRE_GAME, false), 0);
}

TEST(CentreAddress, OnlyWebAddressesWithoutCredentialsAreTaken) {
    for (const auto& [typed, tidy] :
         std::initializer_list<std::pair<std::string_view, std::optional<std::string>>>{
             {"http://192.168.0.10:8080/centre", "http://192.168.0.10:8080/centre/"},
             {"  https://nas.local/dav/tavlo/ ", "https://nas.local/dav/tavlo/"},
             {"http://host", "http://host/"},
             {"ftp://host/centre/", std::nullopt},
             {"host/centre/", std::nullopt},
             {"http://", std::nullopt},
             {"http://user:secret@host/centre/", std::nullopt},
             {"http://host/my centre/", std::nullopt}}) {
        EXPECT_EQ(tidy_centre_address(typed), tidy) << typed;
    }
    EXPECT_EQ(centre_url({"http://h/c/", "u", "p", {}}, "inbox/기기 1/a b.sealed"),
              "http://h/c/inbox/%EA%B8%B0%EA%B8%B0%201/a%20b.sealed");
}

TEST(CentreOutbox, TriesBackOffFromFiveSecondsToFiveMinutes) {
    using std::chrono::milliseconds;
    for (const auto& [failures, wait] :
         std::initializer_list<std::pair<int, milliseconds>>{{1, milliseconds{5'000}},
                                                             {2, milliseconds{10'000}},
                                                             {4, milliseconds{40'000}},
                                                             {7, milliseconds{300'000}},
                                                             {100, milliseconds{300'000}}}) {
        EXPECT_EQ(outbox_backoff(failures), wait) << failures << " failures";
    }
}

TEST(CentreCertificate, TheFingerprintIsTheAuthoritysAtTheTopOfTheChain) {
    const std::string fingerprint(TEST_AUTHORITY_FINGERPRINT);
    const std::string authority(TEST_AUTHORITY);
    for (const auto& [why, text, expected] :
         std::initializer_list<std::tuple<const char*, std::string, std::optional<std::string>>>{
             {"the authority alone", authority, fingerprint},
             {"a chain, the server's own first",
              "-----BEGIN CERTIFICATE-----\nMIIBrTCC\n-----END CERTIFICATE-----\n" + authority,
              fingerprint},
             {"with LF line ends taken as they come", authority.substr(0, authority.size() - 1),
              fingerprint},
             {"no certificate", "hello", std::nullopt},
             {"an empty one", "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n",
              std::nullopt},
             {"one whose markers overlap", "-----BEGIN CERTIFICATE-----END CERTIFICATE-----",
              std::nullopt},
             {"one that is not base64",
              "-----BEGIN CERTIFICATE-----\n%%%%\n-----END CERTIFICATE-----\n", std::nullopt},
             {"one cut short", authority.substr(0, 200), std::nullopt}}) {
        EXPECT_EQ(certificate_fingerprint(text), expected) << why;
    }
    EXPECT_TRUE(plain_http_address("http://192.168.0.10:8080/centre/"));
    EXPECT_FALSE(plain_http_address("https://192.168.0.10:8443/centre/"));
}

TEST(DavListing, NamesDirectlyBelowAFolderAreReadFromAnyServersAnswer) {
    // Apache writes paths with a "D:" prefix; nginx whole addresses with "D:" too; others use a
    // default namespace and percent-encode.
    const std::string apache = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:"><D:response><D:href>/centre/inbox/</D:href></D:response>
<D:response><D:href>/centre/inbox/tab1/</D:href></D:response>
<D:response><D:href>/centre/inbox/%ea%b8%b0%ea%b8%b0/</D:href></D:response>
<D:response><D:href>/centre/inbox/tab1/deep/</D:href></D:response></D:multistatus>)";
    EXPECT_EQ(names_below(multistatus_hrefs(apache), "/centre/inbox/"),
              (std::vector<std::string>{"tab1/", "기기/"}));

    const std::string nginx = R"(<?xml version="1.0" encoding="utf-8" ?>
<D:multistatus xmlns:D="DAV:"><D:response><D:href>http://127.0.0.1:9/centre/inbox/tab1/</D:href>
</D:response><D:response><D:href>http://127.0.0.1:9/centre/inbox/tab1/s000001-0123456789abcdef.sealed</D:href>
</D:response></D:multistatus>)";
    EXPECT_EQ(names_below(multistatus_hrefs(nginx), "/centre/inbox/tab1/"),
              (std::vector<std::string>{"s000001-0123456789abcdef.sealed"}));

    const std::string plain =
        R"(<multistatus xmlns="DAV:"><response><href>/c/a%20b&amp;c.sealed</href>
</response><response><href/></response></multistatus>)";
    EXPECT_EQ(names_below(multistatus_hrefs(plain), "/c"),
              (std::vector<std::string>{"a b&c.sealed"}));
}

TEST(DavListing, NamesThatStepOutOrHoldControlCharactersAreLeftOut) {
    // A hostile or broken server's names: none may lead a fetch to another folder.
    const std::string hostile = R"(<D:multistatus xmlns:D="DAV:">
<D:response><D:href>/centre/inbox/..</D:href></D:response>
<D:response><D:href>/centre/inbox/%2e%2e/</D:href></D:response>
<D:response><D:href>/centre/inbox/.</D:href></D:response>
<D:response><D:href>/centre/inbox/a%2fb.sealed</D:href></D:response>
<D:response><D:href>/centre/inbox/line%0abreak.sealed</D:href></D:response>
<D:response><D:href>/centre/inbox/nul%00.sealed</D:href></D:response>
<D:response><D:href>/centre/inbox/del%7f/</D:href></D:response>
<D:response><D:href>/centre/inbox/..%2fdone/</D:href></D:response>
<D:response><D:href>/centre/inbox/...sealed</D:href></D:response>
</D:multistatus>)";
    EXPECT_EQ(names_below(multistatus_hrefs(hostile), "/centre/inbox/"),
              (std::vector<std::string>{"...sealed"}));
}

class MergedLog : public ::testing::Test {
protected:
    static constexpr std::string_view ORDER[] = {"started_at"};
    std::optional<std::string> merge(std::string_view existing, std::string_view more) {
        return merged_log(existing, more, SESSION_COLUMNS, ORDER);
    }
    const std::string head = csv_header(SESSION_COLUMNS);
    const std::string monday = session_row("2027-03-01T10:00:00");
    const std::string tuesday = session_row("2027-03-02T10:00:00");
    const std::string wednesday = session_row("2027-03-03T10:00:00");
};

TEST_F(MergedLog, RowsGoInTimeOrderAndOnlyOnce) {
    for (const auto& [why, existing, more, merged] : std::initializer_list<
             std::tuple<const char*, std::string, std::string, std::optional<std::string>>>{
             {"into a new log", "", head + tuesday, head + tuesday},
             {"a later row at the end", head + monday, head + tuesday, head + monday + tuesday},
             {"an earlier row before the later ones", head + monday + wednesday, head + tuesday,
              head + monday + tuesday + wednesday},
             {"before every row", head + tuesday, head + monday, head + monday + tuesday},
             {"a row that is there already", head + monday + tuesday, head + monday, std::nullopt},
             {"a row cut off mid-write keeps its place and gets its line end",
              head + monday + "time_orientation,comp", head + tuesday,
              head + monday + "time_orientation,comp\r\n" + tuesday},
             {"under another header, after a header of its own",
              "game,status\r\ntime_orientation,completed\r\n", head + monday,
              "game,status\r\ntime_orientation,completed\r\n" + head + monday},
             // A stray quote a broken disk left opens a quote that runs on: the rows after it
             // are still seen, so a second fetch of the same file adds nothing.
             {"a row that is there after a broken one",
              head + "time_orientation,st\"opped\r\n" + monday, head + monday, std::nullopt},
             {"a row that is there between quotes a broken row left",
              head + "time_orientation,st\"opped\r\n" + monday + "x,\"y\"z\r\n", head + monday,
              std::nullopt},
             {"a row after a quote left open at the end goes after it",
              head + monday + "time_orientation,\"cut\r\n", head + tuesday,
              head + monday + "time_orientation,\"cut\r\n" + tuesday}}) {
        EXPECT_EQ(merge(existing, more), merged) << why;
    }
}

TEST(ParcelFits, OnlyOneSessionOfThisGameFromItsOwnDeviceFolderIsTaken) {
    const SessionParcel good = parcel_at("2027-03-01T10:00:00");
    EXPECT_TRUE(parcel_fits(good, "tab1", CENTRE_GAME));
    const auto changed = [&good](auto change) {
        SessionParcel parcel = good;
        change(parcel);
        return parcel;
    };
    for (const auto& [why, parcel] : std::initializer_list<std::pair<const char*, SessionParcel>>{
             {"from another device's folder", changed([](SessionParcel& p) { p.device = "tab2"; })},
             {"a code this program would not make",
              changed([](SessionParcel& p) { p.code = "../p1"; })},
             {"no name", changed([](SessionParcel& p) { p.name = " "; })},
             {"two sessions", changed([](SessionParcel& p) {
                  p.sessions_csv += session_row("2027-03-02T10:00:00");
              })},
             {"no session",
              changed([](SessionParcel& p) { p.sessions_csv = csv_header(SESSION_COLUMNS); })},
             {"another game", changed([](SessionParcel& p) {
                  p.sessions_csv =
                      csv_header(SESSION_COLUMNS) +
                      csv_row({"other", "completed", "2027-03-01T10:00:00", "2027-03-01T10:05:00",
                               "300", "ko", "1", "3", "0", "0", "0", "3"});
              })},
             {"an answer of another session", changed([](SessionParcel& p) {
                  p.answers_csv += answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:01");
              })},
             {"a start that is no stamp", changed([](SessionParcel& p) {
                  p.sessions_csv = csv_header(SESSION_COLUMNS) + session_row("yesterday");
                  p.answers_csv = csv_header(ANSWER_COLUMNS);
              })}}) {
        EXPECT_FALSE(parcel_fits(parcel, "tab1", CENTRE_GAME)) << why;
    }
}

TEST(MergeParcel, ANewCodeBecomesAPlayerAndASecondMergeAddsNothing) {
    TempDir temp;
    PlayerRoster roster(temp.path());
    const LocalTime now = at(2027, 3, 5, 9);
    bool added = false;
    bool new_player = false;
    ASSERT_TRUE(merge_parcel(parcel_at("2027-03-02T10:00:00"), roster, CENTRE_GAME, now, added,
                             new_player));
    EXPECT_TRUE(added && new_player);
    ASSERT_EQ(roster.players().size(), 1U);
    EXPECT_EQ(roster.players()[0].code, "p0123456789");
    EXPECT_EQ(roster.players()[0].name, "김영희");

    ASSERT_TRUE(merge_parcel(parcel_at("2027-03-01T10:00:00", "tab2"), roster, CENTRE_GAME, now,
                             added, new_player));
    EXPECT_TRUE(added);
    EXPECT_FALSE(new_player);
    ASSERT_TRUE(merge_parcel(parcel_at("2027-03-02T10:00:00"), roster, CENTRE_GAME, now, added,
                             new_player));
    EXPECT_FALSE(added) << "a file fetched twice adds nothing";

    const std::filesystem::path folder = player_folder(temp.path(), "p0123456789");
    EXPECT_EQ(read_whole_file(folder / "time_orientation_sessions.csv"),
              csv_header(SESSION_COLUMNS) + session_row("2027-03-01T10:00:00") +
                  session_row("2027-03-02T10:00:00"));
    EXPECT_EQ(read_whole_file(folder / "time_orientation_answers.csv"),
              csv_header(ANSWER_COLUMNS) +
                  answer_row("2027-03-01T10:00:00", "2027-03-01T10:00:00") +
                  answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:00"));
}

// Two sessions alike in every column (one second, the same answers) came in two files: both stay,
// known by their files. The same file again, or one whose rows a fetch cut off before it noted the
// file had merged already, adds nothing.
TEST(MergeParcel, SessionsAlikeInEveryColumnStayTwoKnownByTheirFiles) {
    TempDir temp;
    PlayerRoster roster(temp.path());
    const LocalTime now = at(2027, 3, 5, 9);
    const SessionParcel parcel = parcel_at("2027-03-02T10:00:00");
    const std::filesystem::path folder = player_folder(temp.path(), "p0123456789");
    const auto logs = [&folder] {
        return std::pair{read_whole_file(folder / "time_orientation_sessions.csv"),
                         read_whole_file(folder / "time_orientation_answers.csv")};
    };
    const auto twice = [](const std::string& row) { return row + row; };
    const std::pair both{csv_header(SESSION_COLUMNS) + twice(session_row("2027-03-02T10:00:00")),
                         csv_header(ANSWER_COLUMNS) +
                             twice(answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:00"))};
    bool added = false;
    bool new_player = false;
    for (const auto& [why, file, adds] :
         std::initializer_list<std::tuple<const char*, const char*, bool>>{
             {"the first file", "00000001.sealed", true},
             {"a second file alike in every column", "00000002.sealed", true},
             {"the first file fetched again", "00000001.sealed", false},
             {"the second uploaded twice", "00000002.sealed", false}}) {
        ASSERT_TRUE(merge_parcel(parcel, file, roster, CENTRE_GAME, now, added, new_player)) << why;
        EXPECT_EQ(added, adds) << why;
    }
    EXPECT_EQ(logs(), both);
    const std::vector<OverviewRow> overview =
        staff_overview(read_players_logs(temp.path(), roster.players(), CENTRE_GAME), CENTRE_GAME,
                       last_days(calendar_day(2027, 3, 5), 7));
    ASSERT_EQ(overview.size(), 1U);
    EXPECT_EQ(overview[0].sessions, 2) << "the staff view counts both";

    // A third file's rows merged, then the fetch cut off before the file was noted.
    ASSERT_TRUE(merge_parcel(parcel, roster, CENTRE_GAME, now, added, new_player));
    EXPECT_FALSE(added) << "rows the logs hold are not added without their file";
    TempDir cut;
    PlayerRoster cut_roster(cut.path());
    ASSERT_TRUE(
        merge_parcel(parcel, "00000001.sealed", cut_roster, CENTRE_GAME, now, added, new_player));
    std::filesystem::remove(cut.path() / std::string(CENTRE_TAKEN_FILE));
    ASSERT_TRUE(
        merge_parcel(parcel, "00000001.sealed", cut_roster, CENTRE_GAME, now, added, new_player));
    EXPECT_FALSE(added) << "the cut-off fetch's rows count as the file's own";
    ASSERT_TRUE(
        merge_parcel(parcel, "00000002.sealed", cut_roster, CENTRE_GAME, now, added, new_player));
    EXPECT_TRUE(added);
    const std::filesystem::path cut_folder = player_folder(cut.path(), "p0123456789");
    EXPECT_EQ(read_whole_file(cut_folder / "time_orientation_sessions.csv"), both.first);
}

TEST(MergeParcel, AnEarlierVersionsParcelWithoutTheAidsColumnIsTakenWithAnEmptyAid) {
    TempDir temp;
    PlayerRoster roster(temp.path());
    bool added = false;
    bool new_player = false;
    SessionParcel earlier = parcel_at("2027-03-02T10:00:00");
    const std::string row = answer_row("2027-03-02T10:00:00", "2027-03-02T10:00:00");
    earlier.answers_csv = csv_header(EARLIER_ANSWER_COLUMNS) + row.substr(0, row.size() - 3) +
                          "\r\n";  // without ",\r\n"
    ASSERT_TRUE(merge_parcel(earlier, roster, CENTRE_GAME, at(2027, 3, 5, 9), added, new_player));
    EXPECT_EQ(
        read_whole_file(player_folder(temp.path(), "p0123456789") / "time_orientation_answers.csv"),
        csv_header(ANSWER_COLUMNS) + row);
    // The same answer again in this version's columns adds nothing.
    ASSERT_TRUE(merge_parcel(parcel_at("2027-03-02T10:00:00"), roster, CENTRE_GAME,
                             at(2027, 3, 5, 9), added, new_player));
    EXPECT_FALSE(added);
}

TEST(MergeParcel, ADeviceThatAddedThePersonItselfIsMatchedByNameThenByItsCode) {
    TempDir temp;
    PlayerRoster roster(temp.path());
    const LocalTime now = at(2027, 3, 5, 9);
    bool added = false;
    bool new_player = false;
    ASSERT_TRUE(merge_parcel(parcel_at("2027-03-01T10:00:00"), roster, CENTRE_GAME, now, added,
                             new_player));

    // The second tablet gave 김영희 a code of its own.
    SessionParcel other = parcel_at("2027-03-02T10:00:00", "tab2");
    other.code = "ptab2000001";
    ASSERT_TRUE(merge_parcel(other, roster, CENTRE_GAME, now, added, new_player));
    EXPECT_TRUE(added);
    EXPECT_FALSE(new_player);
    ASSERT_EQ(roster.players().size(), 1U);

    // Renamed on the staff computer, she is still found by the second tablet's code.
    ASSERT_TRUE(roster.update_player("p0123456789",
                                     [](Player& player) { player.name = "김영희 (301호)"; }));
    other = parcel_at("2027-03-03T10:00:00", "tab2");
    other.code = "ptab2000001";
    ASSERT_TRUE(merge_parcel(other, roster, CENTRE_GAME, now, added, new_player));
    EXPECT_FALSE(new_player);
    ASSERT_EQ(roster.players().size(), 1U);

    // Another device's 이순자 is someone new.
    SessionParcel someone = parcel_at("2027-03-03T11:00:00", "tab3");
    someone.code = "ptab3000001";
    someone.name = "이순자";
    ASSERT_TRUE(merge_parcel(someone, roster, CENTRE_GAME, now, added, new_player));
    EXPECT_TRUE(new_player);
    EXPECT_EQ(roster.players().size(), 2U);

    std::vector<std::string> started;
    constexpr std::string_view WANTED[] = {"started_at"};
    for_each_csv_row(read_whole_file(player_folder(temp.path(), "p0123456789") /
                                     "time_orientation_sessions.csv"),
                     SESSION_COLUMNS, WANTED, [&started](const CsvRow& row) {
                         started.push_back(row["started_at"]);
                         return true;
                     });
    EXPECT_EQ(started, (std::vector<std::string>{"2027-03-01T10:00:00", "2027-03-02T10:00:00",
                                                 "2027-03-03T10:00:00"}));
}

TEST(CentreKeysFile, MadeOnceOwnerOnlyAndNeverReplacedWhenDamaged) {
    TempDir temp;
    const std::filesystem::path path = temp.path() / "data" / "centre-keys.txt";
    const auto made = load_or_make_centre_keys(path);
    ASSERT_TRUE(made.has_value());
    const auto again = load_or_make_centre_keys(path);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->secret_key, made->secret_key);
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
    ASSERT_TRUE(replace_file(path, "damaged"));
    CapturedErrors errors;
    EXPECT_FALSE(load_or_make_centre_keys(path).has_value());
    EXPECT_EQ(read_whole_file(path), "damaged")
        << "files sealed for the old key must stay openable";
}

// The staff view says which page of its list shows, on the period's line, once there is more than
// one; a person without answers in the range reads "아직 기록 없음".
TEST(CornerScreens, ThePlayersLastDayReadsAsACarerSaysIt) {
    struct Case {
        std::string stamp;
        std::string detail_start;
    };
    for (const Case& given :
         {Case{"2028-12-30T10:00:00", "마지막으로 한 날: 2028년 12월 30일  ·  "},
          Case{"", "마지막으로 한 날: 아직 하지 않았습니다  ·  "},
          Case{"not a stamp", "마지막으로 한 날: not a stamp  ·  "}}) {
        const std::vector<Player> players{
            {"p0", "김영희", "#4e89b0", "2028-12-01T10:00:00", 3, given.stamp}};
        const ControlScreen page = corner_screen({1440, 900}, players, CornerState{},
                                                 CornerSettings{}, at(2028, 12, 31, 10));
        const auto row = std::find_if(page.controls.begin(), page.controls.end(),
                                      [](const Control& c) { return c.look == ControlLook::row; });
        ASSERT_NE(row, page.controls.end());
        EXPECT_TRUE(row->detail.starts_with(given.detail_start)) << row->detail;
    }
}

TEST(CornerScreens, TheStaffViewNumbersItsPagesAndSaysWhoHasNoAnswersYet) {
    const auto staff_page = [](int people, int list_page, Size screen = {1100, 740}) {
        StaffFigures staff;
        staff.range = {calendar_day(2028, 12, 2), calendar_day(2028, 12, 31)};
        std::vector<Player> players;
        for (int index = 0; index < people; ++index) {
            std::string code = "p";
            code += std::to_string(index);
            players.push_back({code, "김영희", "#4e89b0", "2028-12-01T10:00:00", 3, ""});
            staff.rows.push_back({code, "김영희", {}, 0, 0, {}, {}, {}});
        }
        CornerState corner;
        corner.page = CornerPage::staff;
        corner.list_page = list_page;
        return corner_screen(screen, players, corner, CornerSettings{}, at(2028, 12, 31, 10),
                             staff);
    };
    const auto rows_shown = [](const ControlScreen& page) {
        return std::count_if(page.controls.begin(), page.controls.end(),
                             [](const Control& c) { return c.look == ControlLook::table_row; });
    };
    const ControlScreen one = staff_page(1, 0);
    EXPECT_EQ(one.lines.front(), "기간: 2028년 12월 2일 ~ 2028년 12월 31일 (30일)");
    const auto row = std::find_if(one.controls.begin(), one.controls.end(), [](const Control& c) {
        return c.look == ControlLook::table_row;
    });
    ASSERT_NE(row, one.controls.end());
    ASSERT_EQ(row->cells.size(), 3U);
    EXPECT_EQ(row->cells[2].text, "아직 기록 없음");
    // A line a person: three at the small layout, four at the large one.
    EXPECT_EQ(rows_shown(staff_page(14, 0)), 3);
    EXPECT_EQ(rows_shown(staff_page(14, 0, {1440, 900})), 4);
    const ControlScreen first = staff_page(14, 0);
    const ControlScreen second = staff_page(14, 1);
    EXPECT_NE(first.lines.front().find("  ·  1/"), std::string::npos) << first.lines.front();
    EXPECT_TRUE(first.lines.front().ends_with("쪽")) << first.lines.front();
    EXPECT_NE(second.lines.front().find("  ·  2/"), std::string::npos) << second.lines.front();
    EXPECT_TRUE(second.lines.front().ends_with("쪽")) << second.lines.front();
}

// Every step the centre adds, on every page it touches, lies on the screen at both sizes: with many
// players (the overview's paging), with all the staff view's steps, and with a long address.
TEST(CornerScreens, TheCentresStepsFitBothScreens) {
    std::vector<Player> players;
    for (int index = 0; index < 14; ++index) {
        // Written as appends: GCC 12 for Windows misreads a text joined to a number's as
        // overlapping.
        std::string code = "p";
        code += std::to_string(index);
        std::string name = "이순자 할머니 ";
        name += std::to_string(index);
        players.push_back({code, name, "#4e89b0", "2028-12-01T10:00:00", 3, ""});
    }
    CornerSettings device;
    device.centre_offered = true;
    device.centre_address = "https://nas.example.local:5006/webdav/tavlo/centre/";
    device.centre_user = "tablet-12";
    device.centre_password = true;
    device.centre_fingerprint = "EE33-1486-79C4-F2C8";
    device.own_fingerprint = "EE33-1486-79C4-F2C8";
    device.centre_waiting = 12;
    device.centre_problem = "서버에 닿지 않습니다. 주소와 네트워크를 확인하세요.";
    StaffFigures staff;
    staff.range = {calendar_day(2028, 12, 2), calendar_day(2028, 12, 31)};
    for (const Player& player : players) {
        staff.rows.push_back({player.code, player.name, {}, 3, 9, {}, {}, {}});
    }
    staff.can_deliver = true;
    staff.can_fetch = true;
    staff.can_back_up = true;
    for (const Size screen : {Size{1440, 900}, Size{1100, 740}}) {
        for (const CornerPage page : {CornerPage::overview, CornerPage::staff, CornerPage::centre,
                                      CornerPage::centre_field}) {
            for (const int list_page : {0, 1}) {
                CornerState corner;
                corner.page = page;
                corner.list_page = list_page;
                const ControlScreen built =
                    corner_screen(screen, players, corner, device, at(2028, 12, 31, 10), staff);
                for (const Control& control : built.controls) {
                    const Rect& rect = control.rect;
                    EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.right() <= screen.width &&
                                rect.bottom() <= screen.height)
                        << control.label << " at " << rect.x << "," << rect.y << " " << rect.w
                        << "x" << rect.h << " on page " << static_cast<int>(page) << " of "
                        << screen.width << "x" << screen.height;
                }
            }
        }
    }
}

}  // namespace
