# What `cmake --install` puts where, and the Debian package that CPack makes of it
# (scripts/build-deb.sh). The program finds its assets in ../share/tavlo from bin/, so an install
# into any prefix works.
include(GNUInstallDirs)

set(TAVLO_MAINTAINER "Tavlo team <packages@tavlo.org>" CACHE STRING "Maintainer of the packages")
find_program(TAVLO_GZIP gzip REQUIRED)

# The icon at the sizes menus ask for, drawn from the one scalable picture.
set(icon_files)
foreach(size 48 64 128 256)
    set(icon "${staged}/icons/${size}x${size}/tavlo.png")
    add_custom_command(OUTPUT "${icon}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${staged}/icons/${size}x${size}"
        COMMAND "${TAVLO_RSVG_CONVERT}" -w ${size} -h ${size} -o "${icon}" "${packaging}/tavlo.svg"
        DEPENDS "${packaging}/tavlo.svg" VERBATIM)
    list(APPEND icon_files "${icon}")
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# The manual page and the changelog, compressed as Debian keeps them (no name or time stamp).
foreach(pair "tavlo.1:tavlo.1.gz" "changelog:changelog.gz")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT "${staged}/${target}"
        COMMAND "${TAVLO_GZIP}" -9 -n -c "${packaging}/${source}" > "${staged}/${target}"
        DEPENDS "${packaging}/${source}" VERBATIM)
endforeach()
add_custom_target(tavlo_package_files ALL
    DEPENDS ${icon_files} "${staged}/tavlo.1.gz" "${staged}/changelog.gz")

# The copyright file: the game's own terms, then the default font's licence as fonts-nanum states it.
file(READ "${TAVLO_DEFAULT_FONT_LICENSE}" font_copyright)
string(REGEX MATCH "License: OFL-1.1\n( [^\n]*\n)+" TAVLO_FONT_LICENSE "${font_copyright}")
if(NOT TAVLO_FONT_LICENSE)
    message(FATAL_ERROR "No OFL-1.1 licence text in ${TAVLO_DEFAULT_FONT_LICENSE}")
endif()
configure_file("${packaging}/copyright.in" "${staged}/copyright" @ONLY)

install(TARGETS tavlo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
tavlo_lay_out_assets("${CMAKE_INSTALL_DATADIR}/tavlo/assets")
install(FILES "${packaging}/org.tavlo.Tavlo.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging}/org.tavlo.Tavlo.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${packaging}/tavlo.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${staged}/tavlo.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${staged}/copyright" "${staged}/changelog.gz" "${PROJECT_SOURCE_DIR}/RESEARCH_BASIS.md"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tavlo")
install(DIRECTORY "${TAVLO_GUIDES}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tavlo/guides")
# The centre's server, which the staff guide sets up on a Debian computer with the package alone.
install(PROGRAMS "${PROJECT_SOURCE_DIR}/scripts/centre-server.sh"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/tavlo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TAVLO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time orientation training game in Korean")
# The extended description; CPack puts the summary above it and indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavlo is a cognitive-training game for older adults and the carers who\nplay beside them. Every question asks about the present moment, read from\nthe computer's clock: the weekday, the season, the part of the day, the\nmonth, the year and the day of the month. A records screen shows carers\nhow the last weeks went and which kind of question troubles the player.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded when the game first sends to a centre, so the linker does not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 | libcurl3-gnutls")
# Reading aloud needs speech-dispatcher and a Korean voice (espeak-ng speaks it); the game plays
# without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, speech-dispatcher, speech-dispatcher-espeak-ng")
# A centre's server runs on Apache httpd (mod_dav and mod_ssl come with it), its accounts made
# with htpasswd and its certificates with openssl.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "apache2, apache2-utils, openssl")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
