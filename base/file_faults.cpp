/*
 * Keeps faults in order of arrival without doubles, comparing kind, file and aside together.
 */
#include "file_faults.h"

#include <algorithm>

void FileFaults::note(FileFault fault) {
    if (std::find(faults_.begin(), faults_.end(), fault) == faults_.end()) {
        faults_.push_back(std::move(fault));
    }
}

void FileFaults::add(const FileFaults& other) {
    // Adding an object to itself is harmless: note finds each fault present, so faults_ does not
    // grow during the loop.
    for (const FileFault& fault : other.faults_) {
        note(fault);
    }
}

FileFaults FileFaults::unseen_by(const FileFaults& seen) const {
    FileFaults unseen;
    for (const FileFault& fault : faults_) {
        if (std::find(seen.faults_.begin(), seen.faults_.end(), fault) == seen.faults_.end()) {
            unseen.faults_.push_back(fault);
        }
    }
    return unseen;
}
