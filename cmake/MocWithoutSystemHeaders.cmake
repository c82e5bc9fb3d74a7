# Every target's moc runs through cmake/moc-without-system-headers.sh.in: CMake hands moc the
# compiler's own include folders, which cost moc two thirds of its time and change none of its output.
get_target_property(ORVO_MOC Qt6::moc LOCATION)
list(TRANSFORM CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES PREPEND "-I" OUTPUT_VARIABLE ORVO_MOC_DROPPED)
list(JOIN ORVO_MOC_DROPPED " " ORVO_MOC_DROPPED)
configure_file("${CMAKE_CURRENT_LIST_DIR}/moc-without-system-headers.sh.in"
    "${CMAKE_BINARY_DIR}/moc-without-system-headers.sh" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(orvo_moc_without_system_headers directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES
                AUTOMOC_EXECUTABLE "${CMAKE_BINARY_DIR}/moc-without-system-headers.sh")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        orvo_moc_without_system_headers("${subdirectory}")
    endforeach()
endfunction()
orvo_moc_without_system_headers("${CMAKE_SOURCE_DIR}")
