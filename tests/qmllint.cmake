# Lints every QML file of the system and of the tour's gallery, and fails on what qmllint reports
# (syntax errors, failed imports, unknown types and properties, wrong binding types), except the
# findings below, which Qt 6.4's qmllint makes about code that is correct. Categories that are noise
# as a whole are switched off in .qmllint.ini at the top of the tree.
#   cmake -DQMLLINT=<qmllint> -DMODULES=<folder holding OrvoOS/qmldir> -DROOT=<source tree> -P qmllint.cmake
cmake_minimum_required(VERSION 3.24)

set(ignored
    # L, LF and function-valued properties are called as functions, so that bindings follow them.
    "is a (QJSValue|variant) property\\. It may or may not be a method"
    "^Property \"(L|LF)\" not found on type \"LocalizationQml\"$"
    # Members of values typed QtObject or var (a Loader's item, a player) are looked up at run time.
    "^Property \"[A-Za-z]+\" not found on type \"QObject\"$"
    "^Cannot assign binding of type QObject to QQuickItem$"
    # qmllint knows neither url's methods nor date-typed properties of C++ types.
    "^Property \"toString\" not found on type \"QUrl\"$"
    "^No type found for property \"[A-Za-z]+\"\\. This may be due to a missing import"
    # A size binds to an integer size by rounding.
    "^Cannot assign binding of type QSizeF to QSize$"
    # A ScriptAction's script block is a script, not a value.
    "^Cannot assign binding of type bool to QQmlScriptString$"
)

file(GLOB_RECURSE files "${ROOT}/src/*.qml" "${ROOT}/tests/*.qml")
# The layer guard's fixture of violations is wrong on purpose.
list(FILTER files EXCLUDE REGEX "/tests/layers/")
execute_process(COMMAND "${QMLLINT}" --json - -I "${MODULES}" ${files}
    OUTPUT_VARIABLE report RESULT_VARIABLE result)
if(NOT report MATCHES "^{")
    message(FATAL_ERROR "qmllint did not report (${result})")
endif()

set(failures 0)
string(JSON file_count LENGTH "${report}" files)
math(EXPR last_file "${file_count} - 1")
foreach(f RANGE ${last_file})
    string(JSON name GET "${report}" files ${f} filename)
    string(JSON count LENGTH "${report}" files ${f} warnings)
    if(count EQUAL 0)
        continue()
    endif()
    math(EXPR last "${count} - 1")
    foreach(w RANGE ${last})
        string(JSON entry GET "${report}" files ${f} warnings ${w})
        string(JSON kind GET "${entry}" type)
        string(JSON text GET "${entry}" message)
        string(STRIP "${text}" text)
        if(kind STREQUAL "info")
            continue()
        endif()
        set(known FALSE)
        foreach(pattern IN LISTS ignored)
            if(text MATCHES "${pattern}")
                set(known TRUE)
                break()
            endif()
        endforeach()
        if(known)
            continue()
        endif()
        string(JSON line ERROR_VARIABLE no_line GET "${entry}" line)
        if(no_line)
            set(line "?")
        endif()
        file(RELATIVE_PATH shown "${ROOT}" "${name}")
        message("${shown}:${line}: ${kind}: ${text}")
        math(EXPR failures "${failures} + 1")
    endforeach()
endforeach()

list(LENGTH files linted)
if(failures GREATER 0)
    message(FATAL_ERROR "qmllint: ${failures} findings in ${linted} files")
endif()
message("qmllint: ${linted} files clean")
