# Fails when the lunar table checked in (TABLE) is not what tools/lunar_table.cpp makes from ICU
# now (TOOL), its comment lines aside (they name ICU's version).
execute_process(COMMAND "${TOOL}" OUTPUT_VARIABLE made RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} failed")
endif()
file(READ "${TABLE}" kept)
foreach(text made kept)
    string(REGEX REPLACE "//[^\n]*\n" "" ${text} "${${text}}")
endforeach()
if(NOT made STREQUAL kept)
    message(FATAL_ERROR "calendar/lunar_table.inc differs from ICU's Korean calendar now: "
                        "regenerate it with ${TOOL} > calendar/lunar_table.inc and look at the change")
endif()
