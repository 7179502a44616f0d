// The browser bridge in a native build, with the page behaviour switched on and a fake host page
// that records every call and can be absent, late or failing.
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "game_fixture.h"
#include "language.h"
#include "summary_screen.h"
#include "web_dom_overlay.h"

namespace {

const std::string MENU_TEXT =
    R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, )"
    R"("leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", )"
    R"("modalKicker": "", "modalTitle": "", "modalBody": "", "modalLines": [], "primaryAction": "", )"
    R"("primaryLabel": "", "secondaryAction": "", "secondaryLabel": "", "recordsVisible": false, )"
    R"("recordsLines": [], "recordsTitle": "", "menuPlayer": "", "menuLevel": "", )"
    R"("menuLevelOne": false, "menuSwitch": false, "menuPractice": false, "focusAction": "", )"
    R"("doorPercent": -1, "todayLines": [], )"
    R"("guideLines": [], "controlsVisible": false, "controlsTitle": "", "controlsLines": [], )"
    R"("controlsMessage": "", "controlsNote": "", )"
    R"("controlsStatus": "", "controlsLinesTop": 0, "controls": [], "controlsHeads": [], )"
    R"("controlsHeadsTop": 0, "field": null, "toastColor": "", "groundAction": "start", )"
    R"("backAction": "", "menuButtons": [)"
    R"({"action": "start", "label": "\uc2dc\uc791\ud558\uae30", "place": "start", "hold": false}, )"
    R"({"action": "records", "label": "\uae30\ub85d \ubcf4\uae30", "place": "row", "hold": false}, )"
    R"({"action": "guide", "label": "\uac8c\uc784 \uc548\ub0b4", "place": "row", "hold": false}, )"
    R"({"action": "today", "label": "\uc624\ub298 \ubcf4\uae30", "place": "row", "hold": false}, )"
    R"({"action": "group", "label": "\ud568\uaed8 \ud558\uae30", "place": "lower-left", )"
    R"("hold": false}, )"
    R"({"action": "corner", "label": "\uad00\ub9ac", "place": "lower-right", "hold": true}], )"
    R"("menuFileLine": "", "summaryControls": []})";

class FakeHost : public HostGameUi {
public:
    std::vector<HostValue> actions;
    std::vector<std::string> states_set;
    int focus_calls{0};
    bool failing{false};

    void focusCanvas() override {
        ++focus_calls;
        fail_if_asked();
    }
    HostValue consumeAction() override {
        fail_if_asked();
        if (actions.empty()) {
            return std::monostate{};
        }
        HostValue action = actions.front();
        actions.erase(actions.begin());
        return action;
    }
    void setState(const std::string& text) override {
        states_set.push_back(text);
        fail_if_asked();
    }

private:
    void fail_if_asked() const {
        if (failing) {
            throw std::runtime_error("the page broke");
        }
    }
};

class FakeLink : public HostLink {
public:
    FakeHost host;
    bool present{true};
    bool lookup_fails{false};
    HostGameUi* find_host() override {
        if (lookup_fails) {
            throw std::runtime_error("no window");
        }
        return present ? &host : nullptr;
    }
};

TEST(JsonString, WritesPlainAsciiWithShortAndUnicodeEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain ~ text", R"("plain ~ text")"},
        {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"게임 안내", R"("\uac8c\uc784 \uc548\ub0b4")"},
        {"\U0001F600", R"("\ud83d\ude00")"},
        {"\xff", R"("\ufffd")"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(json_string(text), encoded);
    }
}

TEST(JsonNumber, WritesTheShortestRoundTrip) {
    EXPECT_EQ(json_number(1.25), "1.25");
    EXPECT_EQ(json_number(1.15), "1.15");
    EXPECT_EQ(json_number(7), "7");
    EXPECT_EQ(json_number(0.1 + 0.2), "0.30000000000000004");
}

class BridgeTest : public GameFixture {
protected:
    FakeLink link;
    WebDomOverlay page{&link};

    void SetUp() override { game = make_game({1440, 900}, {}, true); }
    // One frame of the browser loop: the page's action between the events and the update, the
    // state handed over after the draw.
    void frame() override {
        running = game->handle_events();
        page.take_action(*game);
        game->update();
        game->draw();
        page.hand_over(*game);
    }
    void act(HostValue action) {
        link.host.actions.push_back(std::move(action));
        frame();
    }
    const std::string& last_state() const { return link.host.states_set.back(); }
    int rows() const {
        const std::string log = read_bytes(game->rules().session_logger().log_path());
        return static_cast<int>(std::count(log.begin(), log.end(), '\n')) - (log.empty() ? 0 : 1);
    }
    // Answers right and lets the page's toast run out.
    void answer_right() {
        click_right_option();
        frames(FPS);
    }
};

TEST_F(BridgeTest, HandsTheMenuOverExactlyOnceForARunOfFrames) {
    for (int index = 0; index < 5; ++index) {
        frame();
    }
    ASSERT_EQ(link.host.states_set.size(), 1U);
    EXPECT_EQ(last_state(), MENU_TEXT);
}

TEST_F(BridgeTest, StartsFromThePageAndShowsTheGameInTheSameFrame) {
    frame();
    act(std::string("start"));
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(link.host.focus_calls, 1);
    const std::string& text = last_state();
    EXPECT_NE(text.find(R"("menuVisible": false, "hudVisible": true)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("leftLines": ["\ub2e8\uacc4 1", "\ubb38\ud56d 1 / 3"])"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("x": 188, "y": 158, "w": 1064, "h": 224)"), std::string::npos);
    EXPECT_NE(text.find(R"("lineHeight": 1.25)"), std::string::npos);
    for (const char byte : text) {
        EXPECT_LT(static_cast<unsigned char>(byte), 128U);
    }
}

TEST_F(BridgeTest, IgnoresActionsInTheWrongStateAndKeepsNoneForLater) {
    frame();
    act(std::string("menu"));
    act(std::string("next"));
    act(std::string("dance"));
    act(7.0);    // a number becomes the text "7", which means nothing
    act(0.0);    // no action
    act(false);  // no action
    act(std::string(""));
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_EQ(link.host.focus_calls, 0);
    act(std::string("start"));
    act(std::string("start"));
    EXPECT_EQ(link.host.focus_calls, 1);
    act(std::string("menu"));
    EXPECT_EQ(game->state().screen, GameState::playing) << "menu is not a play state's action";
    EXPECT_EQ(link.host.focus_calls, 1);
}

TEST_F(BridgeTest, GivesTheGuideTextInEscapesAndLeavesWithMenu) {
    frame();
    push_key(SDLK_i);
    frame();
    // "Tavlo 안내", a blank line, then "연구 힌트".
    EXPECT_NE(last_state().find(
                  R"("guideLines": ["Tavlo \uc548\ub0b4", "", "\uc5f0\uad6c \ud78c\ud2b8", )"),
              std::string::npos)
        << last_state();
    EXPECT_NE(last_state().find(R"("modalVisible": false, "blockPointer": true)"),
              std::string::npos);
    act(std::string("menu"));
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_EQ(last_state(), MENU_TEXT);
    EXPECT_FALSE(std::filesystem::exists(game->rules().session_logger().log_path()))
        << "no session was open";
}

// The page's "기록 보기" opens the screen on the canvas; the page gets its lines for screen readers
// and leaves with "menu".
TEST_F(BridgeTest, OpensTheRecordsFromThePageAndLeavesWithMenu) {
    frame();
    act(std::string("records"));
    ASSERT_EQ(game->state().screen, GameState::records);
    const std::string& text = last_state();
    EXPECT_NE(text.find(R"("menuVisible": false, "hudVisible": false, "modalVisible": false, )"
                        R"("blockPointer": false)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("recordsVisible": true, "recordsLines": [")" +
                        json_string(std::string(RECORDS_TEXT::NO_RECORD)).substr(1)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(json_string("최근 14일 (12월 18일 ~ 12월 31일): 0일 게임을 했습니다.")),
              std::string::npos)
        << text;
    act(std::string("start"));
    EXPECT_EQ(game->state().screen, GameState::records) << "the page's start belongs to the menu";
    act(std::string("menu"));
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_EQ(last_state(), MENU_TEXT);
}

// The picker and the corner travel as controls at their places; the page's presses on them, and a
// name from the page's own field, come back as their actions.
TEST_F(BridgeTest, ThePagePicksAPlayerAndAddsOneThroughTheCorner) {
    write_bytes(temp.path() / "players.csv",
                "code,name,colour,created_at,last_level,last_played_at\r\n"
                "a1,김영희,#4e89b0,,3,2028-12-30T10:00:00\r\n");
    game = make_game({1440, 900}, {}, true);
    frame();
    ASSERT_EQ(game->state().screen, GameState::picker);
    std::string text = last_state();
    EXPECT_NE(text.find(R"("blockPointer": true)"), std::string::npos);
    EXPECT_NE(
        text.find(R"("controlsVisible": true, "controlsTitle": )" + json_string("누가 하시나요?")),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"action": "pick:a1", "label": )" + json_string("김영희") +
                        R"(, "detail": "", "look": "tile", "colour": "#4e89b0", "x": )"),
              std::string::npos)
        << text;
    act(std::string("pick:a1"));
    ASSERT_EQ(game->state().screen, GameState::menu);
    text = last_state();
    EXPECT_NE(text.find(R"("menuPlayer": )" + json_string("김영희 님") + R"(, "menuLevel": )" +
                        json_string("4단계부터 이어서 합니다") +
                        R"(, "menuLevelOne": true, "menuSwitch": true, "menuPractice": true)"),
              std::string::npos)
        << text;
    // A player's menu offers her practice beside the start, and the row the first level and the
    // change of player, in the order the page sets them.
    EXPECT_NE(text.find(R"("menuButtons": [{"action": "start", )"), std::string::npos) << text;
    std::size_t at = 0;
    for (const char* part :
         {R"("action": "practice", )", R"("place": "beside-start")", R"("action": "level-one")",
          R"("action": "switch")", R"("place": "row")", R"("action": "corner")"}) {
        at = text.find(part, at);
        EXPECT_NE(at, std::string::npos) << part;
    }
    EXPECT_EQ(link.host.focus_calls > 0, true);

    // The page held its own door for two seconds, then asks for the corner.
    act(std::string("corner"));
    ASSERT_EQ(game->state().screen, GameState::corner);
    act(std::string("add"));
    EXPECT_NE(last_state().find(R"("field": {"label": )" + json_string("이름") + R"(, "text": "")"),
              std::string::npos)
        << last_state();
    const int focus_calls = link.host.focus_calls;
    act(std::string("name:이순자, \"할머니\""));
    EXPECT_EQ(link.host.focus_calls, focus_calls + 1) << "the keys go back to the canvas";
    ASSERT_EQ(game->rules().roster().players().size(), 2u);
    EXPECT_EQ(game->rules().roster().players()[1].name, "이순자, \"할머니\"");
    act(std::string("name:"));
    EXPECT_EQ(game->rules().roster().players().size(), 2u) << "the overview takes no name";
    act(std::string("back"));
    EXPECT_EQ(game->state().screen, GameState::picker);
    act(std::string("pick:nobody"));
    EXPECT_EQ(game->state().screen, GameState::picker);
}

// A list cut inside its last row: the page's menu carries the player's quiet line until the
// corner's first page, in the page's lines, has named the file for the carer.
TEST_F(BridgeTest, TellsThePageOfAFileFaultOnTheMenuUntilTheCornerHasNamedIt) {
    write_bytes(temp.path() / "players.csv",
                "code,name,colour,created_at,last_level,last_played_at\r\n"
                "a1,김영희,#4e89b0,,3,2028-12-30T10:00:00\r\n"
                "b2,\"박");
    const CapturedErrors errors;
    game = make_game({1440, 900}, {}, true);
    frame();
    act(std::string("pick:a1"));
    ASSERT_EQ(game->state().screen, GameState::menu);
    const std::string line =
        R"(, "menuFileLine": )" + json_string(FILE_TEXT::MENU_LINE) + R"(, "summaryControls": []})";
    EXPECT_TRUE(last_state().ends_with(line)) << last_state();
    act(std::string("corner"));
    ASSERT_EQ(game->state().screen, GameState::corner);
    EXPECT_NE(last_state().find(R"("controlsLines": [)" +
                                json_string(std::string(FILE_TEXT::SET_ASIDE) +
                                            "players.csv → players-damaged-1.csv")),
              std::string::npos)
        << last_state();
    act(std::string("back"));
    act(std::string("pick:a1"));
    ASSERT_EQ(game->state().screen, GameState::menu);
    EXPECT_TRUE(last_state().ends_with(R"(, "menuFileLine": "", "summaryControls": []})"))
        << last_state();
}

// What the page needs to know of a control or a field comes with it: which control gives the
// field's text, the actions the field sends, and which tiles stand on or off.
TEST_F(BridgeTest, ThePayloadTellsThePageWhichControlsSendTheFieldAndWhichToggle) {
    write_bytes(temp.path() / "players.csv",
                "code,name,colour,created_at,last_level,last_played_at\r\n"
                "a1,김영희,#4e89b0,,3,2028-12-30T10:00:00\r\n");
    game = make_game({1440, 900}, {}, true);
    frame();
    // The flag of the control whose action is action, or "" when no control has that action.
    const auto flag = [this](const std::string& action, const std::string& name) {
        std::smatch found;
        const std::string text = last_state();
        const std::regex control(R"(\{"action": ")" + action + R"(", [^{}]*")" + name +
                                 R"(": (true|false))");
        return std::regex_search(text, found, control) ? found[1].str() : std::string();
    };
    EXPECT_EQ(flag("pick:a1", "toggles"), "false");
    EXPECT_EQ(flag("pick:a1", "sendsField"), "false");
    act(std::string("pick:a1"));
    act(std::string("corner"));
    act(std::string("add"));
    ASSERT_EQ(game->state().screen, GameState::corner);
    EXPECT_EQ(flag("save", "sendsField"), "true") << last_state();
    EXPECT_EQ(flag("back", "sendsField"), "false");
    const std::regex field(R"re("field": \{[^{}]*"action": "([^"]*)", "cancel": "([^"]*)"\})re");
    std::smatch found;
    const std::string text = last_state();
    ASSERT_TRUE(std::regex_search(text, found, field)) << text;
    // The page sends the field's action with the typed text after it, and the cancel as it is.
    act(found[1].str() + "박철수");
    ASSERT_EQ(game->rules().roster().players().size(), 2u);
    EXPECT_EQ(game->rules().roster().players()[1].name, "박철수");
    act(std::string("add"));
    act(found[2].str());
    EXPECT_NE(last_state().find(R"("field": null)"), std::string::npos)
        << "the cancel leaves the field";

    act(std::string("back"));
    ASSERT_EQ(game->state().screen, GameState::picker);
    act(std::string("pick:a1"));
    act(std::string("group"));
    ASSERT_EQ(game->state().screen, GameState::group_setup) << last_state();
    EXPECT_EQ(flag("present:a1", "toggles"), "true") << last_state();
    EXPECT_EQ(flag("round-length:10", "toggles"), "false");
    act(std::string("present:a1"));
    EXPECT_EQ(flag("present:a1", "toggles"), "true");
    EXPECT_NE(last_state().find(R"("action": "present:a1")"), std::string::npos);
}

TEST_F(BridgeTest, LeavesALevelSummaryForTheMenuWithOneStoppedRow) {
    frame();
    act(std::string("start"));
    for (int question = 0; question < 3; ++question) {
        answer_right();
    }
    ASSERT_EQ(game->state().screen, GameState::level_complete);
    EXPECT_NE(last_state().find(R"("modalKicker": "ROUND CLEAR")"), std::string::npos);
    EXPECT_NE(last_state().find(R"("secondaryAction": "menu")"), std::string::npos);
    act(std::string("menu"));
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_EQ(rows(), 1);
    EXPECT_NE(read_bytes(game->rules().session_logger().log_path()).find(",stopped,"),
              std::string::npos);
}

// The page gets the summary's buttons where the rules placed them, after every member it had, and
// its Escape (the screen's way back) leaves a level's summary as the button home does.
TEST_F(BridgeTest, GivesTheSummarysButtonsAtTheirPlacesAndLeavesByTheWayBack) {
    frame();
    act(std::string("start"));
    for (int question = 0; question < 3; ++question) {
        answer_right();
    }
    ASSERT_EQ(game->state().screen, GameState::level_complete);
    const std::string text = last_state();
    const std::size_t summary = text.find(R"(, "summaryControls": [)");
    ASSERT_NE(summary, std::string::npos) << text;
    EXPECT_EQ(text.find(R"("menuButtons": )"), text.rfind(R"("menuButtons": )"));
    EXPECT_LT(text.find(R"("menuButtons": )"), summary) << "added after the page's old members";
    const ControlScreen placed = summary_screen({1440, 900}, SummaryEnd::level);
    ASSERT_EQ(placed.controls.size(), 2u);
    const Rect& on = placed.controls[0].rect;
    EXPECT_NE(text.find(R"({"action": "next", "label": "\ub2e4\uc74c \ub2e8\uacc4\ub85c", )"
                        R"("detail": "", "look": "primary", "colour": "", "x": )" +
                            std::to_string(on.x) + R"(, "y": )" + std::to_string(on.y),
                        summary),
              std::string::npos)
        << text.substr(summary);
    EXPECT_NE(text.find(R"("large": true}, {"action": "menu", )", summary), std::string::npos);
    EXPECT_NE(text.find(R"("backAction": "back")"), std::string::npos);
    act(std::string("back"));
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_EQ(rows(), 1);
    EXPECT_NE(read_bytes(game->rules().session_logger().log_path()).find(",stopped,"),
              std::string::npos);
    EXPECT_NE(last_state().find(R"("summaryControls": []})"), std::string::npos)
        << "none off the summaries";
}

TEST_F(BridgeTest, PlaysAWholeGameThroughThePageButtons) {
    frame();
    for (int game_number = 0; game_number < 2; ++game_number) {
        act(std::string("start"));
        while (game->state().screen != GameState::game_complete) {
            if (game->state().screen == GameState::level_complete) {
                act(std::string("next"));
            } else {
                answer_right();
            }
        }
        EXPECT_NE(last_state().find(R"("modalLines": ["\uc804\uccb4 \uc810\uc218 98 / 98"])"),
                  std::string::npos)
            << "each game counts only its own answers";
        EXPECT_EQ(rows(), game_number + 1) << "one completed row per game";
        act(std::string("menu"));
        ASSERT_EQ(game->state().screen, GameState::today) << "today's board before the menu";
        EXPECT_NE(last_state().find(R"("todayLines": [")"), std::string::npos);
        act(std::string("menu"));
        ASSERT_EQ(game->state().screen, GameState::menu);
        EXPECT_EQ(rows(), game_number + 1) << "menu after the game appends nothing";
    }
    EXPECT_EQ(read_bytes(game->rules().session_logger().log_path()).find(",stopped,"),
              std::string::npos);
}

TEST_F(BridgeTest, SurvivesAMissingLateOrFailingPage) {
    link.present = false;
    frame();
    frame();
    EXPECT_TRUE(link.host.states_set.empty());
    link.present = true;
    frame();
    ASSERT_EQ(link.host.states_set.size(), 1U) << "a late page gets the current state at once";

    link.host.failing = true;
    push_key(SDLK_i);
    frame();
    frame();
    EXPECT_EQ(link.host.states_set.size(), 2U) << "a failed hand-over is not repeated";
    link.host.failing = false;
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(link.host.states_set.size(), 3U);
    EXPECT_EQ(last_state(), MENU_TEXT);

    link.lookup_fails = true;
    act(std::string("start"));
    EXPECT_EQ(game->state().screen, GameState::menu);
}

// The page shows the toast in the desktop's colours: only its text and colour differ.
TEST_F(BridgeTest, DiffersOnlyInTheToastBetweenRightAndWrong) {
    frame();
    act(std::string("start"));
    RuleScenario::show_toast(game->rules(), "correct", COLORS.SUCCESS_INK);
    frame();
    const std::string correct = last_state();
    RuleScenario::show_toast(game->rules(), "wrong", COLORS.ERROR_INK);
    frame();
    const std::string wrong = last_state();
    const auto toast = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"re("toast(Text|Color)": "[^"]*")re"),
                                  R"("toast$1": "")");
    };
    EXPECT_EQ(toast(correct), toast(wrong));
    EXPECT_NE(correct.find("\"toastColor\": \"#2e7d4f\""), std::string::npos) << correct;
    EXPECT_NE(wrong.find("\"toastColor\": \"#b83434\""), std::string::npos) << wrong;
}

// The page state is a function of the rule book's state and the frame's record: no game needed.
// The page's ground and its "돌아가기" send what the screen's rules say; the guide and the records
// keep a press beside their buttons, and a screen without a way back of its own names none.
TEST(BuildPayload, NamesTheGroundAndTheWayBackOfTheScreenThatShows) {
    struct Case {
        GameState screen;
        const char* ground;
        const char* back;
    };
    const Case cases[] = {
        {GameState::menu, "start", ""},
        {GameState::level_complete, "next", "back"},
        {GameState::game_complete, "menu", "back"},
        {GameState::today, "menu", "menu"},
        {GameState::guide, "", "menu"},
        {GameState::records, "", "menu"},
        {GameState::playing, "", ""},
        {GameState::picker, "", ""},
        {GameState::corner, "", "back"},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(std::string(game_state_name(tried.screen)));
        RuleState state;
        state.screen = tried.screen;
        const OverlayPayload payload = build_payload(state, FrameRecord{});
        EXPECT_EQ(payload.groundAction, tried.ground);
        EXPECT_EQ(payload.backAction, tried.back);
        EXPECT_NE(encode_payload(payload).find(R"("groundAction": )" + json_string(tried.ground) +
                                               R"(, "backAction": )" + json_string(tried.back) +
                                               R"(, "menuButtons": )"),
                  std::string::npos);
    }
}

TEST(BuildPayload, ReadsTheStateAndTheRecordAlone) {
    RuleState state;
    state.screen = GameState::level_complete;
    FrameRecord record;
    record.texts_on_page = true;
    record.add(draw_op::Fill{COLORS.BACKGROUND});
    record.add(draw_op::LevelSummary{{"이번 단계 점수 2 / 3"}, false, {}});
    OverlayPayload payload = build_payload(state, record);
    EXPECT_TRUE(payload.modalVisible);
    EXPECT_TRUE(payload.blockPointer);
    EXPECT_EQ(payload.modal.modalKicker, "ROUND CLEAR");
    EXPECT_EQ(payload.modal.modalLines, std::vector<std::string>{"이번 단계 점수 2 / 3"});

    state.screen = GameState::feedback;
    record.clear();
    record.add(draw_op::TopBar{{"단계 1"}, std::nullopt, std::nullopt});
    record.add(draw_op::PageText{{1, 2, 3, 4}, "보기", 49, 800, COLORS.BLACK, 14, 8, 1.15});
    record.add(draw_op::Toast{"맞았습니다.", COLORS.SUCCESS, std::nullopt});
    payload = build_payload(state, record);
    EXPECT_TRUE(payload.hudVisible);
    EXPECT_FALSE(payload.modalVisible);
    EXPECT_EQ(payload.leftLines, std::vector<std::string>{"단계 1"});
    EXPECT_EQ(payload.centerLine, "");
    ASSERT_EQ(payload.contentBlocks.size(), 1U);
    EXPECT_EQ(payload.toastText, "맞았습니다.");
    EXPECT_NE(encode_payload(payload).find(
                  R"("contentBlocks": [{"x": 1, "y": 2, "w": 3, "h": 4, "text": "\ubcf4\uae30", )"
                  R"("fontSize": 49, "fontWeight": 800, "color": "#32373e", "paddingX": 14, )"
                  R"("paddingY": 8, "lineHeight": 1.15}])"),
              std::string::npos)
        << encode_payload(payload);

    state.screen = GameState::guide;
    record.clear();
    payload = build_payload(state, record);
    EXPECT_FALSE(payload.modalVisible) << "the guide is a page of its own, not a dialog";
    EXPECT_TRUE(payload.blockPointer);
    ASSERT_FALSE(payload.guideLines.empty()) << "the guide's text before its first frame";
    EXPECT_EQ(payload.guideLines.front(), "Tavlo 안내");
    // Every line of the desktop's guide text, the research file's name among them, in order.
    std::string joined;
    for (const std::string& line : payload.guideLines) {
        joined += line + "\n";
    }
    EXPECT_EQ(joined, GUIDE_TEXT);
    EXPECT_NE(joined.find("RESEARCH_BASIS.md"), std::string::npos);
}

}  // namespace
