// What the corner and the command line say about a centre: why the outbox waits, and what a fetch
// took, set aside or stopped at. Shared by the rule book and the staff command.
#pragma once

#include <string>

#include "centre_inbox.h"
#include "centre_outbox.h"

// Why the last try to send failed, as shown; empty for none. status is the HTTP status.
std::string outbox_problem_text(OutboxProblem problem, int status);

// Why a fetch stopped, as shown; empty for none. status is the HTTP status.
std::string fetch_stop_text(FetchStop stop, int status);

// "가져왔습니다: 새 기록 2개, 새 사람: 김영희. 따로 둔 파일 tab1/s…: 다른 열쇠로 잠긴 파일".
std::string centre_fetch_text(const CentreFetch& fetched);
