#include "command_line.h"

#include "../utf8.h"

#ifndef TAVLO_VERSION
#error "TAVLO_VERSION names the program's version; the build sets it."
#endif

CommandLine parse_command_line(const std::vector<std::string>& arguments,
                               const char* environment_records_dir) {
    CommandLine line;
    if (environment_records_dir != nullptr && *environment_records_dir != '\0') {
        line.records_dir = utf8_to_path(environment_records_dir);
    }
    constexpr std::string_view records_option = "--records-dir";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--fullscreen") {
            line.fullscreen = true;
        } else if (argument == records_option || argument.starts_with("--records-dir=")) {
            std::string folder;
            if (argument == records_option) {
                if (index + 1 >= arguments.size()) {
                    line.error = "--records-dir 뒤에 폴더를 적어 주세요.";
                    return line;
                }
                folder = arguments[++index];
            } else {
                folder = argument.substr(records_option.size() + 1);
            }
            if (folder.empty()) {
                line.error = "--records-dir 뒤에 폴더를 적어 주세요.";
                return line;
            }
            line.records_dir = utf8_to_path(folder);
        } else {
            line.error = "알 수 없는 옵션입니다: " + argument;
            return line;
        }
    }
    return line;
}

std::string help_text(const std::filesystem::path& records_folder) {
    return "사용법: tavlo [옵션]\n"
           "시간 지남력 훈련 게임 Tavlo를 시작합니다.\n"
           "\n"
           "옵션:\n"
           "  --fullscreen        전체 화면으로 시작합니다. 게임 중에는 F11 키로 바꿉니다.\n"
           "  --records-dir 폴더  기록(CSV 파일)을 이 폴더에 저장합니다.\n"
           "                      환경 변수 " +
           std::string(RECORDS_DIR_VARIABLE) +
           "로도 정할 수 있습니다.\n"
           "  --version           판 번호를 보여 주고 끝냅니다.\n"
           "  --help              이 도움말을 보여 주고 끝냅니다.\n"
           "\n"
           "이번 기록 폴더: " +
           path_to_utf8(records_folder) + "\n";
}

std::string version_text() {
    return std::string("Tavlo ") + TAVLO_VERSION + "\n";
}
