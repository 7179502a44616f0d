// The text catalogue: every Korean text the program shows, in one place. The engine and the
// renderer ask for the screens' texts by key through a LanguageManager; the date vocabulary, the
// kinds of question, the score lines, the page's dialogs, the records screen and the command line
// have named texts of their own. The browser build's font is cut down to the characters of these
// texts (for_each_catalogue_text), so a text added here always has its glyphs.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::string_view GAME_TITLE = "Tavlo";
inline constexpr std::string_view GAME_SUBTITLE = "오늘 날짜와 요일, 계절을 확인해 보세요.";
// The window caption of the family's four-choice engine, for a game that names none.
inline constexpr std::string_view ENGINE_CAPTION = "인지 훈련";
inline constexpr std::string_view PAPER_BASIS = "시간 지남력 훈련 · 관련 연구를 참고했습니다";
// The guide text: 17 lines, ending in one line break.
extern const std::string_view GUIDE_TEXT;
// The lines of a text without their line breaks; a line break at the end ends the last line.
std::vector<std::string> text_lines(std::string_view text);

// Date vocabulary. WEEKDAYS is Monday first: the index is the weekday number with Monday = 0.
inline constexpr std::array<std::string_view, 7> WEEKDAYS{"월요일", "화요일", "수요일", "목요일",
                                                          "금요일", "토요일", "일요일"};
inline constexpr std::array<std::string_view, 4> SEASONS{"봄", "여름", "가을", "겨울"};
inline constexpr std::array<std::string_view, 4> DAY_PARTS{"아침", "낮", "저녁", "밤"};
// The counters written after a number: "2027년", "7월", "14일".
namespace UNIT {
inline constexpr std::string_view YEAR = "년";
inline constexpr std::string_view MONTH = "월";
inline constexpr std::string_view DAY = "일";
}  // namespace UNIT

// The kinds of date question, in the order the levels bring them in.
enum class DateKind { weekday, season, day_part, month, year, day, tomorrow };
struct QuestionKindText {
    DateKind kind;
    std::string_view key;    // the answer log's kind column
    std::string_view label;  // what a carer reads on the records screen, as the question asks it
    std::string_view prompt;
};
inline constexpr std::array<QuestionKindText, 7> QUESTION_KINDS{{
    {DateKind::weekday, "weekday", "오늘 무슨 요일", "오늘은 무슨 요일인가요?"},
    {DateKind::season, "season", "어느 계절", "지금은 어느 계절인가요?"},
    {DateKind::day_part, "day_part", "하루 중 언제", "지금은 하루 중 언제인가요?"},
    {DateKind::month, "month", "몇 월", "지금은 몇 월인가요?"},
    {DateKind::year, "year", "몇 년도", "올해는 몇 년도인가요?"},
    {DateKind::day, "day", "오늘 며칠", "오늘은 며칠인가요?"},
    {DateKind::tomorrow, "tomorrow", "내일 무슨 요일", "내일은 무슨 요일인가요?"},
}};
// The kind whose answer-log key is key, from the table above; null for a key that names none. The
// kind travels as its key (the answer log, the level plan, the page); code that branches on it
// looks it up here and switches over DateKind.
constexpr const QuestionKindText* find_question_kind(std::string_view key) {
    for (const QuestionKindText& kind : QUESTION_KINDS) {
        if (kind.key == key) {
            return &kind;
        }
    }
    return nullptr;
}

// Beside the right option's label after a wrong answer: "월요일 · 정답".
inline constexpr std::string_view RIGHT_ANSWER_MARK = "정답";

// Reading aloud: the question screen's button, the corner's settings for it, and the sentence that
// names the right answer after a wrong one ("정답은 유월입니다.").
namespace SPEECH_TEXT {
inline constexpr std::string_view READ_AGAIN = "다시 듣기";
inline constexpr std::string_view PAGE = "읽기와 소리";
inline constexpr std::string_view AUTO_READ = "자동 읽기";
inline constexpr std::string_view PACE = "말 빠르기";
inline constexpr std::string_view SLOW = "느리게";
inline constexpr std::string_view MIDDLE = "보통";
inline constexpr std::string_view FAST = "빠르게";
inline constexpr std::string_view SOUND = "소리";
inline constexpr std::string_view NO_VOICE = "이 기기에는 한국어 음성이 없습니다.";
inline constexpr std::string_view RIGHT_ANSWER_IS = "정답은 ";
inline constexpr std::string_view RIGHT_ANSWER_END = "입니다.";
}  // namespace SPEECH_TEXT

// The summaries' score lines, each followed by " <right> / <asked>".
namespace SCORE_TEXT {
inline constexpr std::string_view LEVEL = "이번 단계 점수";
inline constexpr std::string_view GAME = "전체 점수";
}  // namespace SCORE_TEXT

// The browser page's dialogs, the level and game summaries, and the title of the guide.
namespace MODAL_TEXT {
inline constexpr std::string_view LEVEL_KICKER = "ROUND CLEAR";
inline constexpr std::string_view GAME_KICKER = "COMPLETE";
inline constexpr std::string_view LEVEL_TITLE = "단계를 마쳤습니다";
inline constexpr std::string_view LEVEL_BODY =
    "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
inline constexpr std::string_view NEXT_LEVEL = "다음 단계";
inline constexpr std::string_view TO_MENU = "메인으로";
inline constexpr std::string_view GAME_TITLE = "모든 단계를 마쳤습니다";
inline constexpr std::string_view GAME_BODY = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.";
inline constexpr std::string_view GUIDE_TITLE = "게임 안내";
inline constexpr std::string_view BACK = "돌아가기";
}  // namespace MODAL_TEXT

// The records screen ("기록").
namespace RECORDS_TEXT {
inline constexpr std::string_view TITLE = "기록";
inline constexpr std::string_view OPEN = "기록 보기";
inline constexpr std::string_view BACK = "돌아가기";
inline constexpr std::string_view DOWNLOAD = "기록 내려받기";
inline constexpr std::string_view DAYS_HEADING = "최근 14일";
inline constexpr std::string_view DAYS_LEGEND = "색칠된 날은 게임을 한 날입니다";
inline constexpr std::string_view DAILY_HEADING = "날마다 맞힌 비율 (최근 30일)";
inline constexpr std::string_view KINDS_HEADING = "문제 종류별 맞힌 비율 (최근 30일)";
inline constexpr std::string_view NO_ANSWERS = "아직 답한 기록이 없습니다";
inline constexpr std::string_view NO_RECENT = "최근 답 없음";
inline constexpr std::string_view THIRTY_DAYS_AGO = "30일 전";
inline constexpr std::string_view TODAY = "오늘";
inline constexpr std::string_view NO_RECORD =
    "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 기록이 보입니다.";
inline constexpr std::string_view TOO_FEW =
    "문제 종류마다 답이 10개 이상 쌓이면 가장 어려워하신 문제를 알려 드립니다.";
// The period the sentence speaks of comes first: "최근 30일 동안", or a report's "이 기간 동안".
inline constexpr std::string_view DURING_LAST_30_DAYS = "최근 30일 동안";
inline constexpr std::string_view ALL_RIGHT = " 모든 종류의 문제를 다 맞히셨습니다.";
// Before and after the weakest kind's label and its percent.
inline constexpr std::string_view WEAKEST_BEFORE = " 가장 어려워하신 문제는 '";
inline constexpr std::string_view WEAKEST_MIDDLE = "' 문제입니다 (맞힌 비율 ";
inline constexpr std::string_view WEAKEST_AFTER = "%).";
// After the number of days played of the last 14, for screen readers.
inline constexpr std::string_view DAYS_PLAYED_AFTER = "일 게임을 했습니다.";
}  // namespace RECORDS_TEXT

// How a player's next game finds its level, on their page in the corner: the three rules, and why
// the next game starts where it does, as the text before the level's number and the text after.
namespace LEVEL_RULE_TEXT {
inline constexpr std::string_view CONTINUE = "마친 단계에 이어서";
inline constexpr std::string_view ADJUST = "단계 자동 조정";
inline constexpr std::string_view FIXED = "단계 고정";
using Around = std::pair<std::string_view, std::string_view>;
inline constexpr std::string_view FIRST = "처음이라 1단계부터 합니다";
inline constexpr Around CONTINUING{"마친 단계에 이어 ", "단계부터 합니다"};
inline constexpr Around PAUSE{"14일 넘게 쉬어서 한 단계 낮춘 ", "단계부터 합니다"};
inline constexpr Around AGAIN{"지난번 정답이 절반이 안 되어 ", "단계를 다시 합니다"};
inline constexpr Around LOWER{"두 번 연속 정답이 절반이 안 되어 ", "단계로 내려갑니다"};
inline constexpr Around HIGHER{"두 번 연속 모두 맞혀서 ", "단계로 올라갑니다"};
inline constexpr Around FIXED_AT{"단계를 고정해서 늘 ", "단계부터 합니다"};
}  // namespace LEVEL_RULE_TEXT

// The people who play: the menu's lines and buttons, the picker and the carer's corner ("관리").
namespace PEOPLE_TEXT {
inline constexpr std::string_view START = "시작하기";
inline constexpr std::string_view HONORIFIC = " 님";  // after a name: "김영희 님"
inline constexpr std::string_view GUEST = "손님";
// "4단계부터 이어서 합니다": the level, then this.
inline constexpr std::string_view CONTINUE_AFTER = "단계부터 이어서 합니다";
inline constexpr std::string_view FROM_LEVEL_ONE = "1단계부터";
inline constexpr std::string_view PRACTICE = "맞춤 연습";
inline constexpr std::string_view AID = "도움 보기";
inline constexpr std::string_view PRACTICE_DONE = "맞춤 연습을 마쳤습니다.";
// The aids: the calendar's weekday heads (Sunday first), the year's line, the parts of the day
// with their hours and the seasons with their months, in the vocabulary's order.
inline constexpr std::array<std::string_view, 7> AID_WEEK_HEADS{"일", "월", "화", "수",
                                                                "목", "금", "토"};
inline constexpr std::string_view AID_THIS_YEAR = "올해는";
inline constexpr std::array<std::string_view, 4> AID_PART_HOURS{"5시~10시", "11시~16시",
                                                                "17시~20시", "21시~4시"};
inline constexpr std::array<std::string_view, 4> AID_SEASON_MONTHS{"3~5월", "6~8월", "9~11월",
                                                                   "12~2월"};
inline constexpr std::string_view SWITCH = "사람 바꾸기";
inline constexpr std::string_view PICKER_TITLE = "누가 하시나요?";
inline constexpr std::string_view PREVIOUS = "이전";
inline constexpr std::string_view NEXT = "다음";
inline constexpr std::string_view CORNER = "관리";
// Said beside the corner's door after a press too short to open it.
inline constexpr std::string_view DOOR_HINT = "2초 동안 누르고 계세요";
inline constexpr std::string_view CORNER_HOLD = "관리: 2초 동안 누르고 계세요";
inline constexpr std::string_view ADD = "사람 더하기";
inline constexpr std::string_view NAME = "이름";
inline constexpr std::string_view NAME_HINT = "이름을 적고 저장을 누르세요.";
inline constexpr std::string_view SAVE = "저장";
inline constexpr std::string_view CANCEL = "취소";
inline constexpr std::string_view BACK = "돌아가기";
inline constexpr std::string_view RENAME = "이름 바꾸기";
inline constexpr std::string_view COLOUR = "색";
inline constexpr std::string_view LEVEL_DOWN = "한 단계 낮추기";
inline constexpr std::string_view LEVEL_UP = "한 단계 높이기";
inline constexpr std::string_view REMOVE = "지우기";
inline constexpr std::string_view NO_PLAYERS =
    "아직 등록된 사람이 없습니다. 사람 더하기를 누르세요.";
inline constexpr std::string_view LAST_PLAYED = "마지막으로 한 날: ";
inline constexpr std::string_view NEVER_PLAYED = "아직 하지 않았습니다";
// "다음 게임: 4단계부터"
inline constexpr std::string_view NEXT_GAME = "다음 게임: ";
inline constexpr std::string_view LEVEL_FROM = "단계부터";
inline constexpr std::string_view EMPTY_NAME = "이름을 적어 주세요.";
inline constexpr std::string_view LONG_NAME = "이름은 20자까지 적을 수 있습니다.";
inline constexpr std::string_view NOT_SAVED =
    "저장하지 못했습니다. 기록 폴더에 쓸 수 있는지 확인해 주세요.";
inline constexpr std::string_view ADDED = " 님을 더했습니다.";     // after the name
inline constexpr std::string_view REMOVE_ASK = " 님을 지울까요?";  // after the name
inline constexpr std::string_view REMOVE_KEEPS = "목록에서만 지웁니다. 기록은 지우지 않습니다.";
inline constexpr std::string_view REMOVED = "목록에서 지웠습니다";
inline constexpr std::string_view RECORDS_STAY = "기록은 이 폴더에 그대로 있습니다:";
inline constexpr std::string_view WAIT_FOR_RIGHT = "정답을 눌러 보고 넘어가기";
// An on-or-off setting's button says its state and what a press does, apart:
// "자동 읽기 — 꺼져 있음 · 켜기" (switch_label).
inline constexpr std::string_view ON = "켜져 있음";
inline constexpr std::string_view OFF = "꺼져 있음";
inline constexpr std::string_view TURN_ON = "켜기";
inline constexpr std::string_view TURN_OFF = "끄기";
inline constexpr std::string_view SWITCH_SEPARATOR = " — ";
inline constexpr std::string_view ACTION_SEPARATOR = " · ";
inline constexpr std::string_view PIN = "비밀번호";
inline constexpr std::string_view TODAY = "오늘 보기";
inline constexpr std::string_view TODAY_BACK = "화면을 누르거나 스페이스를 누르면 돌아갑니다.";
inline constexpr std::string_view PIN_SET = "비밀번호 정하기";
inline constexpr std::string_view PIN_ASK = "관리 비밀번호 네 자리를 누르세요.";
inline constexpr std::string_view PIN_NEW =
    "새 비밀번호 네 자리를 누르세요. 관리에 들어올 때 묻습니다.";
inline constexpr std::string_view PIN_WRONG = "비밀번호가 맞지 않습니다. 다시 눌러 주세요.";
inline constexpr std::string_view PIN_SHORT = "네 자리를 모두 눌러 주세요.";
inline constexpr std::string_view PIN_CLEAR = "비밀번호 없애기";
inline constexpr std::string_view PIN_SAVED = "비밀번호를 정했습니다.";
inline constexpr std::string_view PIN_CLEARED = "비밀번호를 없앴습니다.";
inline constexpr std::string_view ERASE = "지우기";
inline constexpr std::string_view DOT_FILLED = "●";
inline constexpr std::string_view DOT_EMPTY = "○";
// The records screen's title for a player: the name, then this.
inline constexpr std::string_view RECORDS_OF = " 님의 기록";
// The corner's line of the program in use: "버전 1.0.0 (3f2a9c1d)", and when a newer build of the
// browser site waits, what follows it.
inline constexpr std::string_view VERSION = "버전 ";
inline constexpr std::string_view NEWER_WAITING = "새 버전이 준비되었습니다. 다시 열면 바뀝니다.";
// "도움말": the guides that come with the game, and what the corner says of opening one.
inline constexpr std::string_view HELP = "도움말";
inline constexpr std::string_view GUIDE_OPENED = "사용 안내를 열었습니다.";
inline constexpr std::string_view GUIDE_MISSING = "안내 파일이 없습니다: ";  // then the path
inline constexpr std::string_view GUIDE_NOT_OPENED =
    "안내를 열지 못했습니다. 이 파일을 브라우저로 여세요: ";  // then the path
}  // namespace PEOPLE_TEXT

// Group play on one screen, led by a care worker: "함께 하기".
namespace GROUP_TEXT {
inline constexpr std::string_view OPEN = "함께 하기";
inline constexpr std::string_view SETUP_TITLE = "오늘 오신 분";
inline constexpr std::string_view SETUP_LINE = "오신 분을 누르세요. 아무도 누르지 않아도 됩니다.";
inline constexpr std::string_view PRESENT = "오셨습니다";
// The round's lengths: "5문제", "10문제", "15문제".
inline constexpr std::string_view QUESTIONS_AFTER = "문제";
inline constexpr std::string_view END = "마치기";
// After a name: "김영희 님 차례".
inline constexpr std::string_view TURN_AFTER = " 님 차례";
inline constexpr std::string_view NAMES_LINE = "차례를 드릴 분을 누르세요";
inline constexpr std::string_view OPENING = "오늘은";
inline constexpr std::string_view THANKS = "함께해 주셔서 고맙습니다.";
// The leader's keys, small at the screen's foot while the board shows.
inline constexpr std::string_view KEYS =
    "다음: 오른쪽 화살표, 스페이스, 화면 누르기  ·  이전: 왼쪽 화살표";
}  // namespace GROUP_TEXT

// The staff view ("기관 현황") and its reports.
namespace STAFF_TEXT {
inline constexpr std::string_view PAGE = "기관 현황";
inline constexpr std::string_view ALL_TITLE = "기관 현황 보고서";
inline constexpr std::string_view RECORDS_OF = " 님의 기록";
inline constexpr std::string_view DURING = "이 기간 동안";
inline constexpr std::string_view NO_RECORD = "이 기간에는 기록이 없습니다.";
inline constexpr std::string_view MADE_AT = "작성일: ";
// Up front in every report.
inline constexpr std::string_view NOT_A_DIAGNOSIS =
    "이 보고서는 시간 지남력 훈련 게임의 기록입니다. 진단이 아니며, 걱정되는 변화는 의료진과 "
    "상의하세요.";
inline constexpr std::string_view DAYS_SUFFIX = "일";  // "(30일)"
// Sorting the rows.
inline constexpr std::string_view BY_NAME = "이름순";
inline constexpr std::string_view BY_LAST = "최근에 한 순";
inline constexpr std::string_view BY_SHARE = "맞힌 비율 낮은 순";
// The named ranges.
inline constexpr std::string_view THIS_WEEK = "이번 주";
inline constexpr std::string_view LAST_WEEK = "지난주";
inline constexpr std::string_view THIS_MONTH = "이번 달";
inline constexpr std::string_view LAST_MONTH = "지난달";
inline constexpr std::string_view LAST_30 = "최근 30일";
// The range's days chosen on a calendar.
inline constexpr std::string_view CHOOSE_DAYS = "날짜 고르기";
inline constexpr std::string_view DAYS_TITLE = "기간 고르기";
inline constexpr std::string_view DAYS_HINT = "첫날과 끝날을 차례로 누르세요.";
inline constexpr std::string_view DAYS_CHOSEN = "고른 기간: ";
inline constexpr std::string_view SHOW_DAYS = "이 기간 보기";
inline constexpr std::string_view PREVIOUS_MONTH = "이전 달";
inline constexpr std::string_view NEXT_MONTH = "다음 달";
// A change against the range of the same length before: "지난 기간보다 5점 낮음".
inline constexpr std::string_view THAN_BEFORE = "지난 기간보다 ";
inline constexpr std::string_view POINTS_HIGHER = "점 높음";
inline constexpr std::string_view POINTS_LOWER = "점 낮음";
inline constexpr std::string_view SAME_AS_BEFORE = "지난 기간과 같음";
inline constexpr std::string_view SAME = "같음";  // under a head that says "지난 기간보다"
// The staff view's table heads, short enough for a row of the list.
inline constexpr std::string_view LAST_SHORT = "마지막 날";
inline constexpr std::string_view WEAKEST_SHORT = "어려운 문제";
inline constexpr std::string_view PERIOD = "기간: ";
inline constexpr std::string_view REPORT = "보고서 만들기";
inline constexpr std::string_view EXPORT = "표로 내보내기";
inline constexpr std::string_view NO_PLAYERS = "아직 등록된 사람이 없습니다.";
// A row's details and the report's table heads.
inline constexpr std::string_view NAME = "이름";
inline constexpr std::string_view LAST = "마지막으로 한 날";
inline constexpr std::string_view SESSIONS = "횟수";
inline constexpr std::string_view ANSWERS = "답한 수";
inline constexpr std::string_view SHARE = "맞힌 비율";
inline constexpr std::string_view CHANGE = "지난 기간보다";
inline constexpr std::string_view WEAKEST = "어려워하는 문제";
inline constexpr std::string_view NEVER = "없음";
inline constexpr std::string_view NONE = "-";
// A person's figures over a range in which they answered nothing.
inline constexpr std::string_view NO_ANSWERS_YET = "아직 기록 없음";
// The list's page among its pages: "1/3쪽".
inline constexpr std::string_view PAGE_AFTER = "쪽";
inline constexpr std::string_view TIMES_AFTER = "회";
inline constexpr std::string_view ANSWERS_AFTER = "문제";
// The report's parts.
inline constexpr std::string_view DAYS_HEADING = "게임을 한 날";
// Beside it, the days a person came to a group round: "함께 하기에 오신 날: 4일".
inline constexpr std::string_view ATTENDED_HEADING = "함께 하기에 오신 날";
inline constexpr std::string_view ATTENDED_SHORT = "오신 날";
inline constexpr std::string_view DAYS_OF = "일 중 ";  // "30일 중 12일"
inline constexpr std::string_view DAILY_HEADING = "날마다 맞힌 비율";
inline constexpr std::string_view KINDS_HEADING = "문제 종류별 맞힌 비율";
inline constexpr std::string_view BEFORE = "지난 기간 ";
inline constexpr std::string_view TABLE_HEADING = "게임 기록";
inline constexpr std::string_view DATE = "날짜";
inline constexpr std::string_view TIME = "시각";
inline constexpr std::string_view LEVELS = "단계";
inline constexpr std::string_view RIGHT_OF = "맞힌 수 / 답한 수";
inline constexpr std::string_view STATUS = "진행";
inline constexpr std::string_view COMPLETED = "끝까지 함";
inline constexpr std::string_view STOPPED = "중간에 멈춤";
// The report's kinds: the median time to answer, and the levels over the range.
inline constexpr std::string_view TIME_HEADING = "답하는 데 걸린 시간 (가운데값)";
inline constexpr std::string_view SECONDS = "초";
inline constexpr std::string_view FASTER = "초 빨라짐";
inline constexpr std::string_view SLOWER = "초 느려짐";
inline constexpr std::string_view LEVELS_HEADING = "게임마다 오른 단계";
inline constexpr std::string_view LEVELS_FROM = "처음 게임 ";
inline constexpr std::string_view LEVELS_TO = " → 마지막 게임 ";
inline constexpr std::string_view LEVELS_TOP = "가장 높은 단계 ";
// "맞춤 연습 2회  ·  연습한 문제: 몇 년도, 오늘 며칠  ·  도움 보고 75% (3/4)  ·  도움 없이 50%
// (4/8)"
inline constexpr std::string_view PRACTICE_TIMES = "맞춤 연습 ";
inline constexpr std::string_view PRACTICE_NONE = "맞춤 연습: 없음";
inline constexpr std::string_view PRACTICE_KINDS = "연습한 문제: ";
inline constexpr std::string_view WITH_AID = "도움 보고 ";
inline constexpr std::string_view WITHOUT_AID = "도움 없이 ";
// "단계 변화: 12월 3일 7단계 다시  ·  12월 5일 6단계로 낮춤"
inline constexpr std::string_view LEVEL_CHANGES = "단계 변화: ";
inline constexpr std::string_view LEVEL_CHANGES_NONE = "단계 변화: 없음 (마친 단계에 이어서)";
// "단계 변화 10번 (최근 4번): ...": many changes counted, the latest named.
inline constexpr std::string_view LEVEL_CHANGES_COUNT = "단계 변화 ";
inline constexpr std::string_view LEVEL_CHANGES_LATEST = "번 (최근 ";
inline constexpr std::string_view LEVEL_CHANGES_AFTER = "번): ";
inline constexpr std::string_view LEVEL_AGAIN = "단계 다시";
inline constexpr std::string_view LEVEL_LOWER = "단계로 낮춤";
inline constexpr std::string_view LEVEL_HIGHER = "단계로 높임";
inline constexpr std::string_view TREND = "날마다 맞힌 비율";
// What the report's marks mean.
inline constexpr std::string_view LEGEND =
    "읽는 법: 파란 막대는 이 기간에 맞힌 비율, 그 아래 회색 막대는 바로 앞의 같은 길이 기간(지난 "
    "기간)의 맞힌 비율입니다. 괄호 안은 맞힌 수/답한 수입니다. '5점 높음'은 맞힌 비율이 지난 "
    "기간보다 5%포인트 높다는 뜻입니다. 걸린 시간은 문제가 나온 뒤 답을 누르기까지의 가운데값"
    "입니다.";
inline constexpr std::string_view CONTINUED = "(다음 쪽에 이어집니다)";
inline constexpr std::string_view LAST_DAYS_ONLY = "날 칸은 기간의 마지막 93일만 보입니다.";
// Where the files went, or why not.
inline constexpr std::string_view SAVED_IN = "저장했습니다: ";
inline constexpr std::string_view NOT_SAVED = "저장하지 못했습니다: ";
inline constexpr std::string_view NO_FOLDER = "저장할 폴더를 찾지 못했습니다.";
// The browser's own ways.
inline constexpr std::string_view PRINTING =
    "보고서를 인쇄 창에 열었습니다. 'PDF로 저장'을 고르면 PDF 파일이 됩니다.";
inline constexpr std::string_view DOWNLOADED = "표 두 개(CSV)를 내려받았습니다.";
// The desktop's folder for them, in the Documents folder.
inline constexpr std::string_view REPORTS_FOLDER = "Tavlo 보고서";
// The name in the files' names when they cover everyone.
inline constexpr std::string_view ALL_FILE = "모든 사람";
}  // namespace STAFF_TEXT

// Joining a centre ("기관 연결") and gathering its devices' records.
namespace CENTRE_TEXT {
inline constexpr std::string_view PAGE = "기관 연결";
inline constexpr std::string_view HINT =
    "기관의 WebDAV 폴더 주소와 이 기기의 계정을 적고 연결하기를 누르세요.";
inline constexpr std::string_view ADDRESS = "주소";
inline constexpr std::string_view USER = "기기 이름";
inline constexpr std::string_view PASSWORD = "비밀번호";
inline constexpr std::string_view EDIT_ADDRESS = "주소 적기";
inline constexpr std::string_view EDIT_USER = "기기 이름 적기";
inline constexpr std::string_view EDIT_PASSWORD = "비밀번호 적기";
inline constexpr std::string_view JOIN = "연결하기";
inline constexpr std::string_view SEND_NOW = "지금 보내기";
inline constexpr std::string_view LEAVE = "연결 끊기";
inline constexpr std::string_view PASSWORD_KEPT = "비밀번호: 적어 두었습니다";
inline constexpr std::string_view PASSWORD_MISSING = "비밀번호: 아직 없습니다";
inline constexpr std::string_view FINGERPRINT = "기관 열쇠 지문: ";
inline constexpr std::string_view COMPARE =
    "기관 컴퓨터의 '기관 연결' 화면에 나오는 지문과 네 묶음이 모두 같은지 보세요.";
// The page's status line, its mark first.
inline constexpr std::string_view MARK_GOOD = "●";
inline constexpr std::string_view MARK_WAITING = "▲";
inline constexpr std::string_view MARK_OFF = "○";
inline constexpr std::string_view STATUS_CONNECTED = "연결됨";
inline constexpr std::string_view STATUS_NOT_CONNECTED = "연결 안 됨";
inline constexpr std::string_view STATUS_WAITING = "보내지 못한 기록이 있음";
inline constexpr std::string_view ALL_SENT_SHORT = "모두 보냈습니다";
inline constexpr std::string_view LAST_SENT = "마지막으로 보낸 때 ";
inline constexpr std::string_view NOTHING_SENT_YET = "아직 보낸 기록이 없습니다";
inline constexpr std::string_view WAITING_SINCE_AFTER = "부터";  // "3월 2일 10:15부터"
inline constexpr std::string_view SENDS_ITSELF = "서버에 닿으면 저절로 보냅니다.";
inline constexpr std::string_view NOT_JOINED_YET =
    "이 기기의 기록은 기관으로 가지 않고 이 기기에만 남습니다.";
// "연결 끊기" asks first.
inline constexpr std::string_view LEAVE_ASK = "기관과의 연결을 끊을까요?";
inline constexpr std::string_view LEAVE_KEEPS =
    "기다리는 기록은 이 기기에 남고, 다시 연결하면 보냅니다.";
inline constexpr std::string_view LEAVE_YES = "네, 연결 끊기";
// The sessions from before the device joined, sent only when the carer asks.
inline constexpr std::string_view SEND_OLDER = "지난 기록도 보내기";
inline constexpr std::string_view OLDER_BEFORE = "지난 기록 ";
inline constexpr std::string_view OLDER_AFTER = "개를 보낼 기록에 넣었습니다.";
inline constexpr std::string_view NO_OLDER = "보낼 지난 기록이 없습니다.";
inline constexpr std::string_view OWN_FINGERPRINT = "이 컴퓨터의 기관 열쇠 지문: ";
inline constexpr std::string_view WAITING_BEFORE = "보낼 기록 ";
inline constexpr std::string_view WAITING_AFTER = "개가 기다립니다";
inline constexpr std::string_view UNREACHABLE =
    "서버에 닿지 않습니다. 주소와 네트워크를 확인하세요.";
inline constexpr std::string_view LOGIN_REFUSED = "기기 이름이나 비밀번호가 맞지 않습니다.";
inline constexpr std::string_view SERVER_FULL = "서버의 디스크가 가득 찼습니다.";
inline constexpr std::string_view SERVER_FAULT = "서버가 받지 않았습니다: ";
inline constexpr std::string_view BAD_ADDRESS = "주소는 http:// 또는 https://로 시작해야 합니다.";
inline constexpr std::string_view BAD_USER = "기기 이름은 영문자, 숫자, -, _로 32자까지 적습니다.";
inline constexpr std::string_view EMPTY_PASSWORD = "비밀번호를 적어 주세요.";
inline constexpr std::string_view NOT_COMPLETE = "주소, 기기 이름, 비밀번호를 모두 적어 주세요.";
inline constexpr std::string_view NO_KEY_YET =
    "기관 열쇠가 아직 없습니다. 기관 컴퓨터에서 '기관 기록 가져오기'를 먼저 누르세요.";
inline constexpr std::string_view BAD_KEY = "폴더의 centre.pub이 기관 열쇠가 아닙니다.";
inline constexpr std::string_view CONNECTING = "연결하는 중입니다...";
inline constexpr std::string_view JOINED = "연결했습니다. 지문을 기관 컴퓨터의 것과 견주어 보세요.";
inline constexpr std::string_view LEFT =
    "연결을 끊었습니다. 기다리던 기록은 이 기기에 남아 있습니다.";
inline constexpr std::string_view FETCH = "기관 기록 가져오기";
inline constexpr std::string_view FETCHED_BEFORE = "가져왔습니다: 새 기록 ";
inline constexpr std::string_view FETCHED_AFTER = "개";
inline constexpr std::string_view NEW_PLAYERS = "새 사람: ";
inline constexpr std::string_view ALREADY = "이미 받은 파일 ";
inline constexpr std::string_view SET_ASIDE = "따로 둔 파일 ";
inline constexpr std::string_view NOT_SEALED = "열 수 없는 파일";
inline constexpr std::string_view OTHER_KEY = "다른 열쇠로 잠긴 파일";
inline constexpr std::string_view NOT_A_SESSION = "기록이 아닌 파일";
inline constexpr std::string_view OTHER_CENTRE =
    "폴더의 centre.pub이 이 컴퓨터의 열쇠가 아닙니다. 다른 기관의 폴더인지 확인하세요.";
inline constexpr std::string_view RECORDS_REFUSED = "기록 폴더에 쓰지 못해 멈췄습니다.";
inline constexpr std::string_view NO_KEYS = "기관 열쇠를 읽거나 만들지 못했습니다: ";
inline constexpr std::string_view STOPPED = "가져오다 멈췄습니다: ";
inline constexpr std::string_view BACKUP = "열쇠 백업";
// An https:// folder whose certificate comes from the centre's own authority, trusted on first use.
inline constexpr std::string_view TRUST_ASK = "이 서버의 인증서를 처음 봅니다.";
inline constexpr std::string_view TRUST_FINGERPRINT = "인증서 지문: ";
inline constexpr std::string_view TRUST_COMPARE =
    "기관 컴퓨터에 나온 인증서 지문과 모두 같을 때만 '네, 같습니다'를 누르세요.";
inline constexpr std::string_view TRUST_YES = "네, 같습니다";
inline constexpr std::string_view CERTIFICATE_CHANGED =
    "서버의 인증서가 믿기로 한 것과 다릅니다. 기관에 확인하기 전에는 보내지 않습니다.";
inline constexpr std::string_view CERTIFICATE_UNTRUSTED =
    "서버의 인증서를 믿을 수 없어 연결하지 않았습니다.";
inline constexpr std::string_view PLAIN_HTTP =
    "주의: http:// 주소로는 비밀번호가 암호화되지 않고 네트워크로 오갑니다. https://를 쓰세요.";
// The backup's file name in the reports folder.
inline constexpr std::string_view BACKUP_FILE = "Tavlo 기관 열쇠 백업.txt";
}  // namespace CENTRE_TEXT

// What the program writes on the console.
namespace CONSOLE_TEXT {
inline constexpr std::string_view PLATFORM = "현재 플랫폼: ";
// A second copy on a records folder another copy holds, on the console and on its screen.
inline constexpr std::string_view ALREADY_OPEN =
    "게임이 이미 열려 있습니다. 열려 있는 창에서 하세요. 기록 폴더: ";
inline constexpr std::string_view ALREADY_OPEN_CLOSE = "확인";  // closes the box that says it
inline constexpr std::string_view SEE_HELP = "옵션은 tavlo --help 로 볼 수 있습니다.";
inline constexpr std::string_view NO_FOLDER = "--records-dir 뒤에 폴더를 적어 주세요.";
inline constexpr std::string_view UNKNOWN_OPTION = "알 수 없는 옵션입니다: ";
// After the option's name.
inline constexpr std::string_view NO_TARGET = " 뒤에 파일이나 폴더를 적어 주세요.";
inline constexpr std::string_view NO_NAME = " 뒤에 이름을 적어 주세요.";
inline constexpr std::string_view BAD_DATE = " 뒤에는 있는 날짜를 YYYY-MM-DD 꼴로 적어 주세요: ";
inline constexpr std::string_view NEEDS_STAFF_COMMAND = "는 --report나 --export-csv와 함께 씁니다.";
inline constexpr std::string_view ONE_STAFF_COMMAND =
    "--report와 --export-csv는 한 번에 하나만 씁니다.";
inline constexpr std::string_view FROM_AFTER_TO = "--from 날짜가 --to 날짜보다 늦습니다.";
inline constexpr std::string_view FETCH_ALONE =
    "--fetch-centre는 --report나 --export-csv와 함께 쓰지 않습니다.";
inline constexpr std::string_view NO_CENTRE =
    "기관 연결이 없습니다. 관리의 '기관 연결'에서 주소, 기기 이름, 비밀번호를 적어 주세요.";
// Running a staff command.
inline constexpr std::string_view UNKNOWN_PLAYER = "그런 이름의 사람이 없습니다: ";
inline constexpr std::string_view NOT_WRITTEN = "파일을 쓰지 못했습니다: ";
// The help, around the records variable's name and the records folder.
inline constexpr std::string_view HELP_BEFORE_VARIABLE =
    "사용법: tavlo [옵션]\n"
    "시간 지남력 훈련 게임 Tavlo를 시작합니다.\n"
    "\n"
    "옵션:\n"
    "  --fullscreen        전체 화면으로 시작합니다. 게임 중에는 F11 키로 바꿉니다.\n"
    "  --records-dir 폴더  기록(CSV 파일)을 이 폴더에 저장합니다.\n"
    "                      환경 변수 ";
inline constexpr std::string_view HELP_BEFORE_FOLDER =
    "로도 정할 수 있습니다.\n"
    "  --report 파일.pdf   기관 현황 보고서(PDF)를 만들고 끝냅니다.\n"
    "  --export-csv 폴더   게임 기록과 답 기록을 표(CSV 두 개)로 이 폴더에 쓰고 끝냅니다.\n"
    "  --player 이름       보고서나 표를 이 사람 것만 만듭니다 (없으면 모든 사람).\n"
    "  --from YYYY-MM-DD   보고서나 표의 첫날 (없으면 끝날까지 30일).\n"
    "  --to YYYY-MM-DD     보고서나 표의 끝날 (없으면 오늘).\n"
    "  --fetch-centre      기관 폴더에 온 기록을 가져와 이 컴퓨터의 기록에 합치고 끝냅니다.\n"
    "  --version           판 번호를 보여 주고 끝냅니다.\n"
    "  --help              이 도움말을 보여 주고 끝냅니다.\n"
    "\n"
    "이번 기록 폴더: ";
// The help's last line: where the guides for carers and for a centre's staff are.
inline constexpr std::string_view HELP_GUIDES = "사용 안내와 기관 안내 (관리의 '도움말'): ";
}  // namespace CONSOLE_TEXT

using Catalogue = std::map<std::string, std::string, std::less<>>;

// The catalogue by key; the game has one language, Korean.
extern const Catalogue TRANSLATIONS;

class LanguageManager {
public:
    // Tests may hand in a catalogue of their own; it must outlive the manager.
    explicit LanguageManager(const Catalogue& catalogue = TRANSLATIONS) : catalogue_(&catalogue) {}

    // The catalogue's text for the key; a key the catalogue lacks yields the key itself.
    std::string get_text(std::string_view key) const;
    std::string get_current_language() const { return current_language; }
    std::string get_title() const { return std::string(GAME_TITLE); }
    std::string get_subtitle() const { return std::string(GAME_SUBTITLE); }
    std::string get_guide_text() const { return std::string(GUIDE_TEXT); }

    std::string current_language{"ko"};

private:
    const Catalogue* catalogue_;
};

// Calls visit with every text above, the keyed ones included.
void for_each_catalogue_text(const std::function<void(std::string_view)>& visit);

// The button of an on-or-off setting named name: its state, then what a press does.
std::string switch_label(std::string_view name, bool on);
