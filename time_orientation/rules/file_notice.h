// What the screens say of the device's own files when something went wrong with them: the line
// the carer's corner shows on its first page and the quiet line of the menu. Plain text from the
// rule book's FileFaults; no window.
#pragma once

#include <filesystem>
#include <string>

#include "file_faults.h"

// The first fault, with its file named within the records folder (and where its rows went), and
// how many more there are: "읽을 수 없는 기록 파일: players.csv 외 1건". Empty for none.
std::string file_fault_line(const FileFaults& faults, const std::filesystem::path& records);
// The menu's line while faults wait for the carer; empty for none.
std::string file_menu_line(const FileFaults& unseen);
