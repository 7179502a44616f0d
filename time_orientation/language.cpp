#include "language.h"

#include <algorithm>
#include <span>

const std::string_view GUIDE_TEXT =
    "Tavlo 안내\n"
    "\n"
    "연구 힌트\n"
    "- 지남력(오늘이 며칠인지, 지금이 어느 계절인지 아는 것)은 인지 상태를 볼 때 가장 먼저 살피는 "
    "영역입니다.\n"
    "- 인지자극치료(CST)에서도 오늘 날짜를 함께 확인하는 활동을 기본으로 넣습니다.\n"
    "- 이 게임은 컴퓨터의 실제 날짜를 읽어 문제를 만들기 때문에 날마다 답이 달라집니다.\n"
    "\n"
    "조작 방법\n"
    "- 오늘 요일, 계절, 시간대, 날짜 등을 묻습니다.\n"
    "- 아래 보기에서 알맞은 답을 골라 누르세요.\n"
    "- 잘 모르겠으면 달력을 보고 답하셔도 좋습니다. 확인하는 것 자체가 도움이 됩니다.\n"
    "- 한국어 음성이 있는 기기에서는 '다시 듣기'나 L 키로 문제와 보기를 다시 들을 수 있습니다.\n"
    "\n"
    "점수가 낮다고 해서 인지 상태를 뜻하지 않습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

std::vector<std::string> text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

const Catalogue TRANSLATIONS{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", "오늘 날짜와 요일, 계절을 확인해 보세요."},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"study_hint", "연구 힌트"},
    {"paper_basis", std::string(PAPER_BASIS)},
    {"pick_answer", "알맞은 답을 골라 주세요."},
    {"study_now", "잠시 살펴보세요."},
    {"study_continue", "화면을 누르거나 스페이스를 누르세요."},
    {"correct", "맞았습니다."},
    {"wrong", "괜찮습니다. 달력을 확인해 보셔도 됩니다."},
    {"complete", "단계를 마쳤습니다."},
    {"all_complete", "모든 단계를 마쳤습니다."},
    {"next_level", "화면을 누르면 다음 단계로 갑니다."},
    {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
    {"press_i", "I: 게임 안내"},
    {"guide_title", "게임 안내"},
    {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
};

std::string LanguageManager::get_text(std::string_view key) const {
    const auto found = catalogue_->find(key);
    return found != catalogue_->end() ? found->second : std::string(key);
}

void for_each_catalogue_text(const std::function<void(std::string_view)>& visit) {
    for (const std::string_view text :
         {GAME_TITLE, GAME_SUBTITLE, ENGINE_CAPTION, PAPER_BASIS, GUIDE_TEXT}) {
        visit(text);
    }
    for (const auto& [key, text] : TRANSLATIONS) {
        visit(text);
    }
    for (const auto& vocabulary :
         {std::span<const std::string_view>(WEEKDAYS), std::span<const std::string_view>(SEASONS),
          std::span<const std::string_view>(DAY_PARTS)}) {
        for (const std::string_view text : vocabulary) {
            visit(text);
        }
    }
    for (const QuestionKindText& kind : QUESTION_KINDS) {
        visit(kind.label);
        visit(kind.prompt);
    }
    for (const std::string_view text : {RIGHT_ANSWER_MARK,
                                        SPEECH_TEXT::READ_AGAIN,
                                        SPEECH_TEXT::PAGE,
                                        SPEECH_TEXT::AUTO_READ,
                                        SPEECH_TEXT::PACE,
                                        SPEECH_TEXT::SLOW,
                                        SPEECH_TEXT::MIDDLE,
                                        SPEECH_TEXT::FAST,
                                        SPEECH_TEXT::SOUND,
                                        SPEECH_TEXT::NO_VOICE,
                                        UNIT::YEAR,
                                        UNIT::MONTH,
                                        UNIT::DAY,
                                        SCORE_TEXT::LEVEL,
                                        SCORE_TEXT::GAME,
                                        MODAL_TEXT::LEVEL_KICKER,
                                        MODAL_TEXT::GAME_KICKER,
                                        MODAL_TEXT::LEVEL_TITLE,
                                        MODAL_TEXT::LEVEL_BODY,
                                        MODAL_TEXT::NEXT_LEVEL,
                                        MODAL_TEXT::TO_MENU,
                                        MODAL_TEXT::GAME_TITLE,
                                        MODAL_TEXT::GAME_BODY,
                                        MODAL_TEXT::GUIDE_TITLE,
                                        MODAL_TEXT::BACK,
                                        RECORDS_TEXT::TITLE,
                                        RECORDS_TEXT::OPEN,
                                        RECORDS_TEXT::BACK,
                                        RECORDS_TEXT::DOWNLOAD,
                                        RECORDS_TEXT::DAYS_HEADING,
                                        RECORDS_TEXT::DAYS_LEGEND,
                                        RECORDS_TEXT::DAILY_HEADING,
                                        RECORDS_TEXT::KINDS_HEADING,
                                        RECORDS_TEXT::NO_ANSWERS,
                                        RECORDS_TEXT::NO_RECENT,
                                        RECORDS_TEXT::THIRTY_DAYS_AGO,
                                        RECORDS_TEXT::TODAY,
                                        RECORDS_TEXT::NO_RECORD,
                                        RECORDS_TEXT::TOO_FEW,
                                        RECORDS_TEXT::DURING_LAST_30_DAYS,
                                        RECORDS_TEXT::ALL_RIGHT,
                                        RECORDS_TEXT::WEAKEST_BEFORE,
                                        RECORDS_TEXT::WEAKEST_MIDDLE,
                                        RECORDS_TEXT::WEAKEST_AFTER,
                                        RECORDS_TEXT::DAYS_PLAYED_AFTER,
                                        CONSOLE_TEXT::PLATFORM,
                                        CONSOLE_TEXT::SEE_HELP,
                                        CONSOLE_TEXT::NO_FOLDER,
                                        CONSOLE_TEXT::UNKNOWN_OPTION,
                                        CONSOLE_TEXT::HELP_BEFORE_VARIABLE,
                                        CONSOLE_TEXT::HELP_BEFORE_FOLDER,
                                        CONSOLE_TEXT::NO_TARGET,
                                        CONSOLE_TEXT::NO_NAME,
                                        CONSOLE_TEXT::BAD_DATE,
                                        CONSOLE_TEXT::NEEDS_STAFF_COMMAND,
                                        CONSOLE_TEXT::ONE_STAFF_COMMAND,
                                        CONSOLE_TEXT::FROM_AFTER_TO,
                                        CONSOLE_TEXT::FETCH_ALONE,
                                        CONSOLE_TEXT::NO_CENTRE,
                                        CONSOLE_TEXT::UNKNOWN_PLAYER,
                                        CONSOLE_TEXT::NOT_WRITTEN,
                                        CONSOLE_TEXT::ALREADY_OPEN,
                                        CONSOLE_TEXT::ALREADY_OPEN_CLOSE,
                                        CONSOLE_TEXT::HELP_GUIDES}) {
        visit(text);
    }
    for (const std::string_view text :
         {STAFF_TEXT::PAGE,          STAFF_TEXT::ALL_TITLE,      STAFF_TEXT::RECORDS_OF,
          STAFF_TEXT::DURING,        STAFF_TEXT::NO_RECORD,      STAFF_TEXT::MADE_AT,
          STAFF_TEXT::DAYS_SUFFIX,   STAFF_TEXT::BY_NAME,        STAFF_TEXT::BY_LAST,
          STAFF_TEXT::BY_SHARE,      STAFF_TEXT::THIS_WEEK,      STAFF_TEXT::LAST_WEEK,
          STAFF_TEXT::THIS_MONTH,    STAFF_TEXT::LAST_MONTH,     STAFF_TEXT::LAST_30,
          STAFF_TEXT::CHOOSE_DAYS,   STAFF_TEXT::DAYS_TITLE,     STAFF_TEXT::DAYS_HINT,
          STAFF_TEXT::DAYS_CHOSEN,   STAFF_TEXT::SHOW_DAYS,      STAFF_TEXT::PREVIOUS_MONTH,
          STAFF_TEXT::NEXT_MONTH,    STAFF_TEXT::THAN_BEFORE,    STAFF_TEXT::POINTS_HIGHER,
          STAFF_TEXT::POINTS_LOWER,  STAFF_TEXT::SAME_AS_BEFORE, STAFF_TEXT::SAME,
          STAFF_TEXT::LAST_SHORT,    STAFF_TEXT::WEAKEST_SHORT,  STAFF_TEXT::NOT_A_DIAGNOSIS,
          STAFF_TEXT::TIME_HEADING,  STAFF_TEXT::SECONDS,        STAFF_TEXT::FASTER,
          STAFF_TEXT::SLOWER,        STAFF_TEXT::LEVELS_HEADING, STAFF_TEXT::LEVELS_FROM,
          STAFF_TEXT::LEVELS_TO,     STAFF_TEXT::LEVELS_TOP,     STAFF_TEXT::TREND,
          STAFF_TEXT::LEGEND,        STAFF_TEXT::PERIOD,         STAFF_TEXT::REPORT,
          STAFF_TEXT::EXPORT,        STAFF_TEXT::NO_PLAYERS,     STAFF_TEXT::NAME,
          STAFF_TEXT::LAST,          STAFF_TEXT::SESSIONS,       STAFF_TEXT::ANSWERS,
          STAFF_TEXT::SHARE,         STAFF_TEXT::CHANGE,         STAFF_TEXT::WEAKEST,
          STAFF_TEXT::NEVER,         STAFF_TEXT::NONE,           STAFF_TEXT::NO_ANSWERS_YET,
          STAFF_TEXT::PAGE_AFTER,    STAFF_TEXT::TIMES_AFTER,    STAFF_TEXT::ANSWERS_AFTER,
          STAFF_TEXT::DAYS_HEADING,  STAFF_TEXT::DAYS_OF,        STAFF_TEXT::DAILY_HEADING,
          STAFF_TEXT::KINDS_HEADING, STAFF_TEXT::BEFORE,         STAFF_TEXT::TABLE_HEADING,
          STAFF_TEXT::DATE,          STAFF_TEXT::TIME,           STAFF_TEXT::LEVELS,
          STAFF_TEXT::RIGHT_OF,      STAFF_TEXT::STATUS,         STAFF_TEXT::COMPLETED,
          STAFF_TEXT::STOPPED,       STAFF_TEXT::CONTINUED,      STAFF_TEXT::LAST_DAYS_ONLY,
          STAFF_TEXT::SAVED_IN,      STAFF_TEXT::NOT_SAVED,      STAFF_TEXT::NO_FOLDER,
          STAFF_TEXT::PRINTING,      STAFF_TEXT::DOWNLOADED,     STAFF_TEXT::REPORTS_FOLDER,
          STAFF_TEXT::ALL_FILE}) {
        visit(text);
    }
    for (const std::string_view text : {CENTRE_TEXT::PAGE,
                                        CENTRE_TEXT::HINT,
                                        CENTRE_TEXT::ADDRESS,
                                        CENTRE_TEXT::USER,
                                        CENTRE_TEXT::PASSWORD,
                                        CENTRE_TEXT::EDIT_ADDRESS,
                                        CENTRE_TEXT::EDIT_USER,
                                        CENTRE_TEXT::EDIT_PASSWORD,
                                        CENTRE_TEXT::JOIN,
                                        CENTRE_TEXT::SEND_NOW,
                                        CENTRE_TEXT::LEAVE,
                                        CENTRE_TEXT::MARK_GOOD,
                                        CENTRE_TEXT::MARK_WAITING,
                                        CENTRE_TEXT::MARK_OFF,
                                        CENTRE_TEXT::STATUS_CONNECTED,
                                        CENTRE_TEXT::STATUS_NOT_CONNECTED,
                                        CENTRE_TEXT::STATUS_WAITING,
                                        CENTRE_TEXT::ALL_SENT_SHORT,
                                        CENTRE_TEXT::LAST_SENT,
                                        CENTRE_TEXT::NOTHING_SENT_YET,
                                        CENTRE_TEXT::WAITING_SINCE_AFTER,
                                        CENTRE_TEXT::SENDS_ITSELF,
                                        CENTRE_TEXT::NOT_JOINED_YET,
                                        CENTRE_TEXT::LEAVE_ASK,
                                        CENTRE_TEXT::LEAVE_KEEPS,
                                        CENTRE_TEXT::LEAVE_YES,
                                        CENTRE_TEXT::SEND_OLDER,
                                        CENTRE_TEXT::OLDER_BEFORE,
                                        CENTRE_TEXT::OLDER_AFTER,
                                        CENTRE_TEXT::NO_OLDER,
                                        CENTRE_TEXT::PASSWORD_KEPT,
                                        CENTRE_TEXT::PASSWORD_MISSING,
                                        CENTRE_TEXT::FINGERPRINT,
                                        CENTRE_TEXT::COMPARE,
                                        CENTRE_TEXT::OWN_FINGERPRINT,
                                        CENTRE_TEXT::WAITING_BEFORE,
                                        CENTRE_TEXT::WAITING_AFTER,
                                        CENTRE_TEXT::UNREACHABLE,
                                        CENTRE_TEXT::LOGIN_REFUSED,
                                        CENTRE_TEXT::SERVER_FULL,
                                        CENTRE_TEXT::SERVER_FAULT,
                                        CENTRE_TEXT::BAD_ADDRESS,
                                        CENTRE_TEXT::BAD_USER,
                                        CENTRE_TEXT::EMPTY_PASSWORD,
                                        CENTRE_TEXT::NOT_COMPLETE,
                                        CENTRE_TEXT::NO_KEY_YET,
                                        CENTRE_TEXT::BAD_KEY,
                                        CENTRE_TEXT::CONNECTING,
                                        CENTRE_TEXT::JOINED,
                                        CENTRE_TEXT::LEFT,
                                        CENTRE_TEXT::FETCH,
                                        CENTRE_TEXT::FETCHED_BEFORE,
                                        CENTRE_TEXT::FETCHED_AFTER,
                                        CENTRE_TEXT::NEW_PLAYERS,
                                        CENTRE_TEXT::ALREADY,
                                        CENTRE_TEXT::SET_ASIDE,
                                        CENTRE_TEXT::NOT_SEALED,
                                        CENTRE_TEXT::OTHER_KEY,
                                        CENTRE_TEXT::NOT_A_SESSION,
                                        CENTRE_TEXT::OTHER_CENTRE,
                                        CENTRE_TEXT::RECORDS_REFUSED,
                                        CENTRE_TEXT::NO_KEYS,
                                        CENTRE_TEXT::STOPPED,
                                        CENTRE_TEXT::BACKUP,
                                        CENTRE_TEXT::BACKUP_FILE}) {
        visit(text);
    }
    for (const std::string_view text : {PEOPLE_TEXT::START,
                                        PEOPLE_TEXT::HONORIFIC,
                                        PEOPLE_TEXT::GUEST,
                                        PEOPLE_TEXT::CONTINUE_AFTER,
                                        PEOPLE_TEXT::FROM_LEVEL_ONE,
                                        PEOPLE_TEXT::SWITCH,
                                        PEOPLE_TEXT::PICKER_TITLE,
                                        PEOPLE_TEXT::PREVIOUS,
                                        PEOPLE_TEXT::NEXT,
                                        PEOPLE_TEXT::CORNER,
                                        PEOPLE_TEXT::CORNER_HOLD,
                                        PEOPLE_TEXT::DOOR_HINT,
                                        PEOPLE_TEXT::ADD,
                                        PEOPLE_TEXT::NAME,
                                        PEOPLE_TEXT::NAME_HINT,
                                        PEOPLE_TEXT::SAVE,
                                        PEOPLE_TEXT::CANCEL,
                                        PEOPLE_TEXT::BACK,
                                        PEOPLE_TEXT::RENAME,
                                        PEOPLE_TEXT::COLOUR,
                                        PEOPLE_TEXT::LEVEL_DOWN,
                                        PEOPLE_TEXT::LEVEL_UP,
                                        PEOPLE_TEXT::REMOVE,
                                        PEOPLE_TEXT::NO_PLAYERS,
                                        PEOPLE_TEXT::LAST_PLAYED,
                                        PEOPLE_TEXT::NEVER_PLAYED,
                                        PEOPLE_TEXT::NEXT_GAME,
                                        PEOPLE_TEXT::LEVEL_FROM,
                                        PEOPLE_TEXT::EMPTY_NAME,
                                        PEOPLE_TEXT::LONG_NAME,
                                        PEOPLE_TEXT::NOT_SAVED,
                                        PEOPLE_TEXT::ADDED,
                                        PEOPLE_TEXT::REMOVE_ASK,
                                        PEOPLE_TEXT::REMOVE_KEEPS,
                                        PEOPLE_TEXT::REMOVED,
                                        PEOPLE_TEXT::RECORDS_STAY,
                                        PEOPLE_TEXT::WAIT_FOR_RIGHT,
                                        PEOPLE_TEXT::ON,
                                        PEOPLE_TEXT::OFF,
                                        PEOPLE_TEXT::TURN_ON,
                                        PEOPLE_TEXT::TURN_OFF,
                                        PEOPLE_TEXT::SWITCH_SEPARATOR,
                                        PEOPLE_TEXT::ACTION_SEPARATOR,
                                        PEOPLE_TEXT::PIN,
                                        PEOPLE_TEXT::TODAY,
                                        PEOPLE_TEXT::TODAY_BACK,
                                        PEOPLE_TEXT::PIN_SET,
                                        PEOPLE_TEXT::PIN_ASK,
                                        PEOPLE_TEXT::PIN_NEW,
                                        PEOPLE_TEXT::PIN_WRONG,
                                        PEOPLE_TEXT::PIN_SHORT,
                                        PEOPLE_TEXT::PIN_CLEAR,
                                        PEOPLE_TEXT::PIN_SAVED,
                                        PEOPLE_TEXT::PIN_CLEARED,
                                        PEOPLE_TEXT::ERASE,
                                        PEOPLE_TEXT::DOT_FILLED,
                                        PEOPLE_TEXT::DOT_EMPTY,
                                        PEOPLE_TEXT::RECORDS_OF,
                                        PEOPLE_TEXT::VERSION,
                                        PEOPLE_TEXT::NEWER_WAITING,
                                        PEOPLE_TEXT::HELP,
                                        PEOPLE_TEXT::GUIDE_OPENED,
                                        PEOPLE_TEXT::GUIDE_MISSING,
                                        PEOPLE_TEXT::GUIDE_NOT_OPENED}) {
        visit(text);
    }
}

std::string switch_label(std::string_view name, bool on) {
    std::string label(name);
    label += PEOPLE_TEXT::SWITCH_SEPARATOR;
    label += on ? PEOPLE_TEXT::ON : PEOPLE_TEXT::OFF;
    label += PEOPLE_TEXT::ACTION_SEPARATOR;
    label += on ? PEOPLE_TEXT::TURN_OFF : PEOPLE_TEXT::TURN_ON;
    return label;
}
