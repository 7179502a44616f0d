#include "centre_texts.h"

#include "language.h"

std::string outbox_problem_text(OutboxProblem problem, int status) {
    switch (problem) {
        case OutboxProblem::none:
            return {};
        case OutboxProblem::unreachable:
            return std::string(CENTRE_TEXT::UNREACHABLE);
        case OutboxProblem::login_refused:
            return std::string(CENTRE_TEXT::LOGIN_REFUSED);
        case OutboxProblem::server_full:
            return std::string(CENTRE_TEXT::SERVER_FULL);
        case OutboxProblem::untrusted_certificate:
            return std::string(CENTRE_TEXT::CERTIFICATE_CHANGED);
        case OutboxProblem::server_fault:
            break;
    }
    return std::string(CENTRE_TEXT::SERVER_FAULT) + std::to_string(status);
}

std::string fetch_stop_text(FetchStop stop, int status) {
    switch (stop) {
        case FetchStop::none:
            return {};
        case FetchStop::unreachable:
            return outbox_problem_text(OutboxProblem::unreachable, status);
        case FetchStop::login_refused:
            return outbox_problem_text(OutboxProblem::login_refused, status);
        case FetchStop::other_centre_key:
            return std::string(CENTRE_TEXT::OTHER_CENTRE);
        case FetchStop::records_refused:
            return std::string(CENTRE_TEXT::RECORDS_REFUSED);
        case FetchStop::no_keys:
            return std::string(CENTRE_TEXT::NO_KEYS_SHORT);
        case FetchStop::server_fault:
            break;
    }
    return outbox_problem_text(OutboxProblem::server_fault, status);
}

namespace {

std::string_view set_aside_text(SetAsideReason reason) {
    switch (reason) {
        case SetAsideReason::not_sealed:
            return CENTRE_TEXT::NOT_SEALED;
        case SetAsideReason::other_key:
            return CENTRE_TEXT::OTHER_KEY;
        case SetAsideReason::not_a_session:
            break;
    }
    return CENTRE_TEXT::NOT_A_SESSION;
}

}  // namespace

std::string centre_fetch_text(const CentreFetch& fetched) {
    std::string message = std::string(CENTRE_TEXT::FETCHED_BEFORE) +
                          std::to_string(fetched.sessions_added) +
                          std::string(CENTRE_TEXT::FETCHED_AFTER);
    if (!fetched.new_players.empty()) {
        message += ", " + std::string(CENTRE_TEXT::NEW_PLAYERS);
        for (std::size_t index = 0; index < fetched.new_players.size(); ++index) {
            message += (index > 0 ? ", " : "") + fetched.new_players[index];
        }
    }
    if (fetched.files_already_taken > 0) {
        message += ", " + std::string(CENTRE_TEXT::ALREADY) +
                   std::to_string(fetched.files_already_taken) +
                   std::string(CENTRE_TEXT::FETCHED_AFTER);
    }
    if (fetched.files_kept > 0) {
        message += ". " + std::string(CENTRE_TEXT::KEPT_BEFORE) +
                   std::to_string(fetched.files_kept) + std::string(CENTRE_TEXT::KEPT_AFTER);
    }
    for (const SetAside& aside : fetched.set_aside) {
        message += ". " + std::string(CENTRE_TEXT::SET_ASIDE) + aside.device + "/" + aside.file +
                   ": " + std::string(set_aside_text(aside.reason));
    }
    if (fetched.stop != FetchStop::none) {
        message += ". " + std::string(CENTRE_TEXT::STOPPED) +
                   fetch_stop_text(fetched.stop, fetched.stop_status);
    }
    return message;
}
