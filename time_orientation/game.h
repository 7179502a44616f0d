// This game: the choice engine with its own caption, session name and button columns.
#pragma once

#include "choice_engine.h"

class Game : public ChoiceGame {
public:
    static constexpr GameConstants CONSTANTS{"Tavlo", "kelmi_34_time_orientation", 2};

    explicit Game(EngineOptions options = {}) : ChoiceGame(std::move(options), CONSTANTS) {}
};
