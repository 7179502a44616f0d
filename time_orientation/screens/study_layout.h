// Where the parts of the study material go: a study screen before a level, and the study-text panel
// under a question's board.
#pragma once

#include <optional>
#include <vector>

#include "constants.h"
#include "geometry.h"

// Where the parts of a study screen go.
struct StudyScreenLayout {
    Rect board;
    Rect title;     // meaningful with a title
    Point picture;  // top-left corner, meaningful with a picture
    std::vector<Rect> lines;
    int line_size{0};  // the lines' font size
    Rect hint;
};
StudyScreenLayout study_screen_layout(const Settings& settings, const Rect& board_rect,
                                      bool has_title, std::optional<Size> picture, int line_count);

// The study-text panel below the board and the hint under it.
struct StudyPanelLayout {
    Rect panel;
    Rect hint;
};
StudyPanelLayout study_panel_layout(const Settings& settings, const Rect& board_rect);
