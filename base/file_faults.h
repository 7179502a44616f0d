// What went wrong with the device's own files, kept as a small value the rules read to tell the
// carer: a file whose damaged rows were set aside, one that could not be read, one that could not
// be written. Each owner of a file (the players' list, the settings, a log) keeps its own; the
// rule book gathers them. A fault once noted stays until the carer has seen it, even when a later
// try succeeds: the carer learns that something went wrong, and where.
#pragma once

#include <filesystem>
#include <vector>

enum class FileFaultKind {
    set_aside,   // rows that could not be read were moved into the file `aside`
    unreadable,  // the file could not be read (a folder in its place, no permission, an I/O error)
    unwritable,  // a write to the file was refused (a full disk, a read-only folder)
};

struct FileFault {
    FileFaultKind kind{FileFaultKind::unreadable};
    std::filesystem::path file;
    std::filesystem::path aside;  // where set-aside rows went; empty for the other kinds
    friend bool operator==(const FileFault&, const FileFault&) = default;
};

// The faults in the order they came, each once.
class FileFaults {
public:
    // Keeps fault unless the same one is kept already.
    void note(FileFault fault);
    // Keeps each of other's faults in turn.
    void add(const FileFaults& other);
    // The faults that are not among seen (those the carer has been shown).
    FileFaults unseen_by(const FileFaults& seen) const;
    const std::vector<FileFault>& list() const { return faults_; }
    bool empty() const { return faults_.empty(); }
    friend bool operator==(const FileFaults&, const FileFaults&) = default;

private:
    std::vector<FileFault> faults_;
};
