// The way this build reaches a centre's WebDAV folder: libcurl on Linux, WinHTTP on Windows, the
// page's fetch in the browser (web_host.cpp). Made by the program's entry and by the tests.
#pragma once

#include <memory>

#include "centre_outbox.h"

// A new transport; null where the build has none.
std::shared_ptr<DavTransport> platform_dav_transport();
