// The staff view's report as one HTML document for the browser's own print (and its "save as
// PDF"): the same parts as the PDF, laid out for A4 by report.css beside the page, the charts as
// inline SVG. Every text from the records is escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "staff_report.h"

std::string report_html(const StaffReport& report, const std::vector<QuestionKind>& kinds);

// text with &, <, >, " and ' written as character references.
std::string html_escaped(std::string_view text);
