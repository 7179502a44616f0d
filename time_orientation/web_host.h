// The browser build's reach into the host page (web_host.cpp, compiled into that build alone): the
// link to window.__mireloGameUi for the page bridge and window.__mireloCanvasMetrics for pointer
// positions. Both objects live for the program.
#pragma once

#include "platform_utils.h"
#include "web_dom_overlay.h"

HostLink& browser_host_link();
const CanvasMetricsSource& browser_canvas_metrics();
