// The texts the game reads aloud, made from the texts it shows: numbers as a Korean reader says
// them ("2027년" is "이천이십칠 년", "6월" is "유월", "16일" is "십육 일"), a score "3 / 5" as
// "다섯 문제 중 세 문제", and the middle dot as a pause. Pure functions, so a table of dates and
// texts tests them.
#pragma once

#include <string>
#include <string_view>

// A number in Sino-Korean words: 0 "영", 16 "십육", 2027 "이천이십칠", 10000 "만".
std::string sino_korean_number(long long number);
// A count before a counter word in native Korean: 1 "한", 3 "세", 20 "스무", 21 "스물한"; from 100
// on, Sino-Korean.
std::string native_korean_count(long long number);
// The shown text as it is to be spoken.
std::string spoken_text(std::string_view shown);
