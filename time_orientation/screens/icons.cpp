#include "icons.h"

#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <utility>

#include "resource_paths.h"
#include "screen_ops.h"
#include "utf8.h"

std::filesystem::path icon_folder() {
    return std::filesystem::path(get_resource_path("assets")) / "icons";
}

Size icon_size(Size picture, int max_size) {
    const double scale = std::min({static_cast<double>(max_size) / picture.width,
                                   static_cast<double>(max_size) / picture.height, 1.0});
    if (scale >= 1.0) {
        return picture;
    }
    return {std::max(1, static_cast<int>(picture.width * scale)),
            std::max(1, static_cast<int>(picture.height * scale))};
}

namespace {

// A name that stays inside the icon folder: relative, without a root or any ".." step.
bool stays_in_folder(const std::filesystem::path& name) {
    if (name.empty() || name.has_root_name() || name.has_root_directory()) {
        return false;
    }
    return std::none_of(name.begin(), name.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

SurfacePtr read_icon(const std::filesystem::path& path, int max_size) {
    const SurfacePtr loaded(IMG_Load(path_to_utf8(path).c_str()));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 || max_size <= 0) {
        return nullptr;
    }
    SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!picture) {
        return nullptr;
    }
    const Size size = icon_size({picture->w, picture->h}, max_size);
    if (size.width != picture->w || size.height != picture->h) {
        picture = scale_area_average(picture.get(), size);
    }
    if (picture) {
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    }
    return picture;
}

}  // namespace

SDL_Surface* load_icon(const std::string& file_name, int max_size,
                       const std::filesystem::path& folder) {
    // The one cache of the whole process: pictures are decoded once and kept for the program's
    // life, and a failed load is remembered so the disk is tried once per pair.
    static std::map<std::pair<std::string, int>, SurfacePtr> image_cache;
    const std::filesystem::path name = utf8_to_path(file_name);
    const std::filesystem::path path = folder / name;
    const auto key = std::make_pair(path_to_utf8(path), max_size);
    if (const auto found = image_cache.find(key); found != image_cache.end()) {
        return found->second.get();
    }
    SurfacePtr picture = stays_in_folder(name) ? read_icon(path, max_size) : nullptr;
    SDL_Surface* result = picture.get();
    image_cache.emplace(key, std::move(picture));
    return result;
}
