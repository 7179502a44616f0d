#include "centre_outbox.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "durable_file.h"
#include "sealed_session.h"
#include "utf8.h"

namespace {

constexpr std::string_view SEALED_SUFFIX = ".sealed";

}  // namespace

CentreLink centre_link_from(const DeviceSettings& settings) {
    return {settings.get(CENTRE_ADDRESS_SETTING), settings.get(CENTRE_USER_SETTING),
            settings.get(CENTRE_PASSWORD_SETTING), settings.get(CENTRE_AUTHORITY_SETTING)};
}

std::optional<std::string> tidy_centre_address(std::string_view typed) {
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) {
        typed.remove_prefix(1);
    }
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) {
        typed.remove_suffix(1);
    }
    std::size_t host_start = 0;
    if (typed.starts_with("http://")) {
        host_start = 7;
    } else if (typed.starts_with("https://")) {
        host_start = 8;
    } else {
        return std::nullopt;
    }
    const std::string_view rest = typed.substr(host_start);
    const std::size_t host_end = rest.find('/');
    const std::string_view host = rest.substr(0, host_end);
    // A user or password in the address would end up wherever addresses are written.
    if (host.empty() || host.find('@') != std::string_view::npos ||
        typed.find_first_of(" \t\r\n\"<>\\") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string address(typed);
    if (!address.ends_with('/')) {
        address += '/';
    }
    return address;
}

std::string basic_authorization(const CentreLink& link) {
    const std::string credentials = link.user + ":" + link.password;
    return "Basic " + base64_of({reinterpret_cast<const std::uint8_t*>(credentials.data()),
                                 credentials.size()});
}

std::string centre_url(const CentreLink& link, std::string_view path) {
    return link.address + percent_encoded(path, "/");
}

DavResponse run_request(DavTransport& transport, const CentreLink& link, DavRequest request) {
    transport.begin(link, std::move(request));
    while (true) {
        if (auto response = transport.poll()) {
            return std::move(*response);
        }
        transport.wait(std::chrono::milliseconds{2});
    }
}

bool http_succeeded(int status) {
    return status >= 200 && status < 300;
}

OutboxProblem outbox_problem_of(int status) {
    return status == 0                      ? OutboxProblem::unreachable
           : status == 401 || status == 403 ? OutboxProblem::login_refused
           : status == 507                  ? OutboxProblem::server_full
                                            : OutboxProblem::server_fault;
}

std::chrono::milliseconds outbox_backoff(int failures) {
    constexpr std::chrono::milliseconds first{5'000};
    constexpr std::chrono::milliseconds longest{5 * 60'000};
    std::chrono::milliseconds wait = first;
    for (int step = 1; step < failures && wait < longest; ++step) {
        wait *= 2;
    }
    return std::min(wait, longest);
}

CentreOutbox::CentreOutbox(std::filesystem::path folder, std::function<void()> saved)
    : folder_(std::move(folder)), saved_(std::move(saved)) {
    _read_queue();
}

void CentreOutbox::_read_queue() {
    queue_.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = path_to_utf8(entry->path().filename());
        if (name.ends_with(SEALED_SUFFIX) && entry->is_regular_file(error)) {
            queue_.push_back(name);
        }
    }
    // Names start with the device's sequence number, so their order is the order of the sessions.
    std::sort(queue_.begin(), queue_.end());
}

bool CentreOutbox::keep(std::string_view name, std::string_view bytes) {
    assert(name.ends_with(SEALED_SUFFIX) && name.find('/') == std::string_view::npos &&
           "an outbox file is a sealed file's bare name");
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        report_file_failure(folder_, "create", error.message());
        return false;
    }
    const bool kept = replace_file(folder_ / utf8_to_path(name), bytes, true);
    if (kept && saved_) {
        saved_();
    }
    if (kept && step_ == Step::idle) {
        _read_queue();
    } else if (kept) {
        queue_.emplace_back(name);
    }
    return kept;
}

void CentreOutbox::try_now() {
    next_try_ = std::chrono::milliseconds{0};
    failures_ = 0;
}

std::optional<std::chrono::milliseconds> CentreOutbox::until_next_try(
    std::chrono::milliseconds now) const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return std::max(next_try_ - now, std::chrono::milliseconds{0});
}

void CentreOutbox::pump(DavTransport& transport, const CentreLink& link,
                        std::chrono::milliseconds now, bool idle) {
    if (step_ != Step::idle) {
        if (const auto response = transport.poll()) {
            _answered(transport, link, *response, now);
        }
        return;
    }
    if (!idle || queue_.empty() || now < next_try_ || link.address.empty()) {
        return;
    }
    sending_ = queue_.front();
    device_ = link.user;
    _start(transport, link, Step::put);
}

void CentreOutbox::_start(DavTransport& transport, const CentreLink& link, Step step) {
    step_ = step;
    const std::string inbox = "inbox/" + device_ + "/";
    DavRequest request;
    switch (step) {
        case Step::put:
        case Step::put_again: {
            std::string bytes = read_whole_file(folder_ / utf8_to_path(sending_));
            if (bytes.empty()) {
                // Gone or unreadable: nothing of it can be sent, and it must not block the rest.
                report_file_failure(folder_ / utf8_to_path(sending_), "send", "it cannot be read");
                queue_.erase(queue_.begin());
                step_ = Step::idle;
                return;
            }
            // Never replace a file: a server that would overwrite silently answers 412 instead.
            request = {"PUT",
                       inbox + sending_,
                       std::move(bytes),
                       {{"Content-Type", "application/octet-stream"}, {"If-None-Match", "*"}}};
            break;
        }
        case Step::make_inbox:
            request = {"MKCOL", "inbox/", {}, {}};
            break;
        case Step::make_device_folder:
            request = {"MKCOL", inbox, {}, {}};
            break;
        case Step::idle:
            return;
    }
    transport.begin(link, std::move(request));
}

void CentreOutbox::_answered(DavTransport& transport, const CentreLink& link,
                             const DavResponse& response, std::chrono::milliseconds now) {
    const int status = response.status;
    // A folder that exists already answers MKCOL with 405.
    const bool folder_there = http_succeeded(status) || status == 405;
    switch (step_) {
        case Step::put:
        case Step::put_again:
            if (http_succeeded(status) || status == 412) {
                std::error_code error;
                std::filesystem::remove(folder_ / utf8_to_path(sending_), error);
                if (saved_) {
                    saved_();
                }
                queue_.erase(std::remove(queue_.begin(), queue_.end(), sending_), queue_.end());
                problem_ = OutboxProblem::none;
                problem_status_ = 0;
                failures_ = 0;
                next_try_ = now;
                step_ = Step::idle;
            } else if ((status == 404 || status == 409 || status == 500) && step_ == Step::put) {
                // The inbox folder is missing: Apache says 409, nginx 500, some servers 404.
                _start(transport, link, Step::make_inbox);
            } else {
                _failed(response, now);
            }
            return;
        case Step::make_inbox:
            folder_there ? _start(transport, link, Step::make_device_folder)
                         : _failed(response, now);
            return;
        case Step::make_device_folder:
            folder_there ? _start(transport, link, Step::put_again) : _failed(response, now);
            return;
        case Step::idle:
            return;
    }
}

void CentreOutbox::_failed(const DavResponse& response, std::chrono::milliseconds now) {
    problem_ = response.untrusted_certificate ? OutboxProblem::untrusted_certificate
                                              : outbox_problem_of(response.status);
    problem_status_ = response.status;
    ++failures_;
    next_try_ = now + outbox_backoff(failures_);
    step_ = Step::idle;
}
