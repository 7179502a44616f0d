// The way to a centre's WebDAV folder, and the device's outbox of sealed session files that wait
// there until the folder took them. The window's frame loop drives the outbox one step per frame
// through a DavTransport (libcurl on the desktop, fetch in the browser), so a slow or absent server
// never holds up a frame; the staff computer runs its requests to their answers (centre_inbox.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "device_settings.h"

// The centre's folder and this device's account there. The password travels only in the
// transport's authentication, never in an address or a log.
struct CentreLink {
    std::string address;  // "http://host:port/centre/", always ending in "/"
    std::string user;
    std::string password;
    // The centre's own certificate authority (PEM) the carer confirmed, trusted over https beside
    // the system's authorities; empty for none.
    std::string authority;
    friend bool operator==(const CentreLink&, const CentreLink&) = default;
};

// The outbox's folder in the records folder.
inline constexpr std::string_view OUTBOX_FOLDER = "outbox";

// The link the device's settings hold; empty parts where a setting is unset.
CentreLink centre_link_from(const DeviceSettings& settings);

// The folder's address as the carer typed it, tidied: surrounding spaces gone, "/" at the end;
// absent unless it starts with http:// or https:// and names a host.
std::optional<std::string> tidy_centre_address(std::string_view typed);

// The value of the Authorization header that carries the link's user and password (Basic).
std::string basic_authorization(const CentreLink& link);

// A path below the folder with each part percent-encoded as an address needs it.
std::string centre_url(const CentreLink& link, std::string_view path);

struct DavRequest {
    std::string method;  // PUT, GET, MKCOL, PROPFIND, MOVE
    std::string path;    // below the folder, "inbox/tab1/s000001-....sealed"; "" for the folder
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct DavResponse {
    int status{0};  // the HTTP status; 0 when no answer came
    std::string body;
    std::string failure;  // why no answer came, for status 0
    // No answer came because the server's certificate is not one the device trusts; authority is
    // the certificate at the top of the chain the server showed (PEM), empty when none was read.
    bool untrusted_certificate{false};
    std::string authority;
};

// No answer, and why.
inline DavResponse no_answer(std::string why) {
    DavResponse response;
    response.failure = std::move(why);
    return response;
}

// One request at a time to the centre's folder.
class DavTransport {
public:
    virtual ~DavTransport() = default;
    // Starts a request; the one before must have been answered.
    virtual void begin(const CentreLink& link, DavRequest request) = 0;
    // The answer once it came; absent while the request is on its way.
    virtual std::optional<DavResponse> poll() = 0;
    // Waits up to at most for the request to move on (a caller that waits for the answer calls it
    // between polls); a way that cannot tell just sleeps.
    virtual void wait(std::chrono::milliseconds at_most) { std::this_thread::sleep_for(at_most); }
};

// Starts a request and waits for its answer.
DavResponse run_request(DavTransport& transport, const CentreLink& link, DavRequest request);

// What kept the last try from delivering.
enum class OutboxProblem {
    none,
    unreachable,            // no answer: no network, the server is down, a wrong address
    login_refused,          // 401 or 403: a wrong user or password, or an account without the right
    server_full,            // 507: the server's disk is full
    server_fault,           // any other answer
    untrusted_certificate,  // https: the server's certificate is not the one trusted
};

// Whether an HTTP status says the request was done (2xx).
bool http_succeeded(int status);

// What an answer that did not deliver says: no answer (status 0), 401 or 403, 507, or another.
OutboxProblem outbox_problem_of(int status);

// The wait before the next try after a failed one: 5 s, doubled after each failure up to 5
// minutes.
std::chrono::milliseconds outbox_backoff(int failures);

class CentreOutbox {
public:
    // folder holds the waiting files; made when the first file comes. saved runs after a file
    // came or went (the browser saves its storage then).
    explicit CentreOutbox(std::filesystem::path folder, std::function<void()> saved = {});

    // Keeps one sealed file until the centre takes it; false when the disk refused it.
    bool keep(std::string_view name, std::string_view bytes);

    // One step, called every frame: takes the answer that came, and while idle (no question on
    // screen) starts the next request when one is due. A file leaves the outbox only after the
    // folder answered its PUT with 2xx (or 412: it is there already from a try whose answer was
    // lost); a missing inbox folder is made with MKCOL and the PUT tried once more. The device's
    // files go under inbox/<link.user>/.
    void pump(DavTransport& transport, const CentreLink& link, std::chrono::milliseconds now,
              bool idle);

    // The next try is due now (the link was changed, or the carer asks).
    void try_now();

    // How many files wait, and why the last try failed.
    std::size_t waiting() const { return queue_.size(); }
    OutboxProblem problem() const { return problem_; }
    // The last failure's HTTP status (0 for no answer).
    int problem_status() const { return problem_status_; }
    // A request is on its way: the frame loop must keep turning to take its answer.
    bool busy() const { return step_ != Step::idle; }
    // Milliseconds until the next try is due, from now; absent when nothing waits.
    std::optional<std::chrono::milliseconds> until_next_try(std::chrono::milliseconds now) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    enum class Step { idle, put, make_inbox, make_device_folder, put_again };
    void _read_queue();
    void _start(DavTransport& transport, const CentreLink& link, Step step);
    void _answered(DavTransport& transport, const CentreLink& link, const DavResponse& response,
                   std::chrono::milliseconds now);
    void _failed(const DavResponse& response, std::chrono::milliseconds now);

    std::filesystem::path folder_;
    std::function<void()> saved_;
    std::vector<std::string> queue_;  // file names, oldest first
    Step step_{Step::idle};
    std::string sending_;  // the file the request is about
    std::string device_;   // the account it goes under
    OutboxProblem problem_{OutboxProblem::none};
    int problem_status_{0};
    int failures_{0};
    std::chrono::milliseconds next_try_{0};
};
