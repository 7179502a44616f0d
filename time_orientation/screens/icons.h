// The generators' pictures: read from the icon folder once, reduced smoothly to the size asked for,
// and kept for the program's life.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "geometry.h"

// The folder of the generators' pictures: assets/icons under the resource base directory.
std::filesystem::path icon_folder();

// The picture file_name from the icon folder, reduced smoothly to fit max_size x max_size (never
// enlarged), with per-pixel alpha; absent when it cannot be loaded or its name would leave the
// folder. Each (file, max size) pair is loaded once per process, a failure included; the pictures
// live until the program ends. folder is for tests.
SDL_Surface* load_icon(const std::string& file_name, int max_size,
                       const std::filesystem::path& folder = icon_folder());

// The size a picture of the given size is reduced to under max_size; pictures that fit keep theirs.
Size icon_size(Size picture, int max_size);
