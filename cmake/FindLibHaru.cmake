# Finds libharu, the PDF library (Debian's libhpdf-dev, or the Windows build's own from Debian's
# source), which ships neither a CMake package nor a pkg-config file. Defines LibHaru::LibHaru.
find_path(LibHaru_INCLUDE_DIR NAMES hpdf.h)
find_library(LibHaru_LIBRARY NAMES hpdf hpdfs libhpdf libhpdfs)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibHaru REQUIRED_VARS LibHaru_LIBRARY LibHaru_INCLUDE_DIR)
if(LibHaru_FOUND AND NOT TARGET LibHaru::LibHaru)
    add_library(LibHaru::LibHaru UNKNOWN IMPORTED)
    set_target_properties(LibHaru::LibHaru PROPERTIES
        IMPORTED_LOCATION "${LibHaru_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${LibHaru_INCLUDE_DIR}")
endif()
mark_as_advanced(LibHaru_INCLUDE_DIR LibHaru_LIBRARY)
