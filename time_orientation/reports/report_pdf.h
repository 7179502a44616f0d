// The staff view's report as an A4 PDF, written with libharu: the game's built-in Korean font is
// embedded (only the letters used) with a map back to Unicode, so every text can be searched and
// copied. One player's part takes a page (more when the table of sessions runs on); a report of
// all players opens with the overview's table. Each page carries the title and its number.
#pragma once

#include <string>

#include "staff_report.h"

struct PdfOutcome {
    std::string bytes;  // the file; empty when it could not be made
    std::string error;  // what went wrong, for one line on the console
};

PdfOutcome report_pdf(const StaffReport& report, const std::vector<QuestionKind>& kinds);
