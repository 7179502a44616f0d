// Files written so that a crash or a full disk never leaves half a row or half a file: a CSV log
// that grows only by whole, flushed rows, and a whole file replaced through a file beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_faults.h"

// A CSV file that only ever grows by whole rows: UTF-8 without a byte-order mark, rows ended by
// CR LF, the header written into a file this log creates, and written again before the first rows
// appended to a file whose latest header is another (an earlier version's columns), so a reader by
// the latest header's names reads old rows and new ones; a file without a header gets none. Each
// append is flushed to the disk whole or cut back to nothing. Rows the disk refuses wait, in order,
// for the next append. A file that does not end in a line end (power lost mid-write, a hand edit)
// gets CR LF first, so a new row never continues a fragment.
class CsvLog {
public:
    CsvLog(std::filesystem::path path, std::string header_row);

    // Queues the row behind those still waiting and appends them all.
    void append(std::string row);
    // Appends every waiting row in one write; true when none is left waiting.
    bool write_waiting();

    const std::filesystem::path& path() const { return path_; }
    // The waiting rows as one text, oldest first.
    std::string pending_text() const;

    // Rows still waiting for a writable disk, oldest first.
    std::vector<std::string> pending_rows;
    // The writes this log was refused (its file named once), for the carer.
    FileFaults faults;

private:
    std::filesystem::path path_;
    std::string header_row_;
    // The file's latest header is known to be this log's.
    bool header_stands_{false};
};

// One line on standard error: what could not be done to path, and why.
void report_file_failure(const std::filesystem::path& path, std::string_view what,
                         const std::string& reason);

// A whole file as it was read: its bytes, or why a file that is there could not be read (a folder
// in its place, no permission, an I/O error). A file that is not there reads as empty, no fault.
struct FileText {
    std::string text;
    std::optional<std::string> fault;
};
FileText read_file_text(const std::filesystem::path& path);
// The whole content of a file; empty when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);
// Replaces path's content with bytes through a file beside it, so a crash leaves the old content
// or the new one; false when the new content could not be written, and then the file beside it is
// gone again. An owner_only file can be read by its owner alone (where the system has such
// permissions).
bool replace_file(const std::filesystem::path& path, std::string_view bytes,
                  bool owner_only = false);
