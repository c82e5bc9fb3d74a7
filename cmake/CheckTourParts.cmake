# Fails when the tour's own list of parts differs from PARTS, the list the build runs one test each.
# Run as: cmake -DTOUR=<orvo-tour> -DPARTS=<a;b;...> -DDISPLAY_RUNNER=<run-on-own-display.sh> -P CheckTourParts.cmake
execute_process(COMMAND "${DISPLAY_RUNNER}" "${TOUR}" --list-parts
    OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "orvo-tour --list-parts failed (${result})")
endif()
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" listed "${listed}")
if(NOT listed STREQUAL PARTS)
    message(FATAL_ERROR "the tour's parts are \"${listed}\" but tests/tour/CMakeLists.txt runs \"${PARTS}\"")
endif()
