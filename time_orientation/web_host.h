// The browser build's reach into the host page (web_host.cpp, compiled into that build alone): the
// link to window.__mireloGameUi for the page bridge and window.__mireloCanvasMetrics for pointer
// positions. Both objects live for the program.
#pragma once

#include "platform_utils.h"
#include "web_dom_overlay.h"

#include <SDL.h>

#include <vector>

#include "../geometry.h"

HostLink& browser_host_link();
// Puts the given areas of frame (XRGB8888) onto the page's canvas, converting only their pixels.
void put_canvas_areas(SDL_Surface* frame, const std::vector<Rect>& areas);
// Tells the page how long the last frame that changed the canvas took, for the browser tests'
// figures.
void note_frame_time(double milliseconds);
const CanvasMetricsSource& browser_canvas_metrics();
