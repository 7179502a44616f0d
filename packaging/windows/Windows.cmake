# The Windows program's icon and version resource, and what `cmake --install` stages for the
# installer and the portable zip (scripts/build-windows.sh): tavlo.exe with assets/ beside it,
# where the program looks for them, and the research the guide names.
find_program(TAVLO_IMAGEMAGICK NAMES convert magick REQUIRED)

# One icon file with the sizes Explorer, the task bar and the Start menu ask for, drawn from the
# one scalable picture.
set(icon_pictures)
set(render_icons)
foreach(size 16 24 32 48 64 256)
    set(picture "${staged}/icon-${size}.png")
    list(APPEND icon_pictures "${picture}")
    list(APPEND render_icons COMMAND "${TAVLO_RSVG_CONVERT}" -w ${size} -h ${size} -o "${picture}"
                                     "${packaging}/tavlo.svg")
endforeach()
add_custom_command(OUTPUT "${staged}/tavlo.ico"
    ${render_icons}
    COMMAND "${TAVLO_IMAGEMAGICK}" ${icon_pictures} "${staged}/tavlo.ico"
    DEPENDS "${packaging}/tavlo.svg" VERBATIM)

# The picture beside the installer's first and last pages (164x314, as NSIS's pages want it): the
# icon on the game's soft blue.
add_custom_command(OUTPUT "${staged}/installer-side.bmp"
    COMMAND "${TAVLO_RSVG_CONVERT}" -w 128 -h 128 -o "${staged}/icon-128.png" "${packaging}/tavlo.svg"
    COMMAND "${TAVLO_IMAGEMAGICK}" -size 164x314 "xc:rgb(219,236,248)" "${staged}/icon-128.png"
            -gravity north -geometry +0+64 -composite "BMP3:${staged}/installer-side.bmp"
    DEPENDS "${packaging}/tavlo.svg" VERBATIM)
add_custom_target(tavlo_installer_art ALL DEPENDS "${staged}/installer-side.bmp")

configure_file("${packaging}/windows/tavlo.rc.in" "${staged}/tavlo.rc" @ONLY)
set_source_files_properties("${staged}/tavlo.rc" PROPERTIES OBJECT_DEPENDS "${staged}/tavlo.ico")
target_sources(tavlo PRIVATE "${staged}/tavlo.rc")

install(TARGETS tavlo RUNTIME DESTINATION .)
tavlo_lay_out_assets(assets)
install(FILES "${staged}/tavlo.ico" "${PROJECT_SOURCE_DIR}/RESEARCH_BASIS.md" DESTINATION .)
install(DIRECTORY "${TAVLO_GUIDES}/" DESTINATION guides)
