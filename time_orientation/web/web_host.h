// The browser build's reach into the host page (web_host.cpp, compiled into that build alone): the
// link to window.__mireloGameUi for the page bridge and window.__mireloCanvasMetrics for pointer
// positions. Both objects live for the program.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"
#include "page_link.h"
#include "read_aloud.h"

HostLink& browser_host_link();
// Puts the given areas of frame (XRGB8888) onto the page's canvas, converting only their pixels.
void put_canvas_areas(SDL_Surface* frame, const std::vector<Rect>& areas);
// Tells the page how long the last frame that changed the canvas took, for the browser tests'
// figures.
void note_frame_time(double milliseconds);
const CanvasMetricsSource& browser_canvas_metrics();
// The page's Korean voice (the Web Speech API, through window.__mireloSpeech) and its sounds (Web
// Audio): neither blocks the page, and a browser without them stays silent.
std::shared_ptr<Speaker> browser_speaker();
std::shared_ptr<SoundPlayer> browser_sounds();

// The staff view's files in the browser: a download of bytes under a name, and an HTML document
// handed to the browser's print (whose dialog also saves a PDF).
void page_download(std::string_view name, std::string_view text, std::string_view type);
void page_print(std::string_view html);
// Opens a page of the site in a new tab (without an opener, so nothing comes back of it).
void page_open(std::string_view address);

// The build of the site the page belongs to (empty when the site is not stamped), and whether a
// newer build is kept and waits to take over at the next start (window.__tavloSite).
std::string page_site_build();
bool page_site_newer_waiting();

// The records folder kept in the browser's persistent storage: mounted and loaded, after which the
// page calls tavlo_records_opened() (also when storage is refused: the game then plays without
// keeping records, and the page says so once).
void open_browser_records(const std::filesystem::path& folder);
// Saves the records folder to the browser's storage; the game calls it after every append.
void save_browser_records();
