# Run by CTest before the tests of one GoogleTest program (see tavrilo_list_gtest_suites): lists the
# program's cases and writes one CTest entry per test suite, each running that suite's cases in one
# process (or, with TAVRILO_SUITES_PER_CASE, one entry per case).
# A process per case cost more than most cases themselves: its start, and under the sanitizers the
# shadow memory it maps. Inputs: TAVRILO_SUITES_PROGRAM, _NAME, _OUTPUT, _DIRECTORY, _ENVIRONMENT,
# _COST and _TIMEOUT (empty, or the CTest COST and TIMEOUT of each entry) and _PER_CASE.

execute_process(COMMAND "${TAVRILO_SUITES_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${TAVRILO_SUITES_DIRECTORY}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE status TIMEOUT 60)

set(script "")
# bracket(<text> <variable>): the text as a CMake bracket argument.
macro(tavrilo_bracket text variable)
    set(equals "=")
    while("${text}" MATCHES "]${equals}]")
        string(APPEND equals "=")
    endwhile()
    set(${variable} "[${equals}[${text}]${equals}]")
endmacro()

tavrilo_bracket("${TAVRILO_SUITES_ENVIRONMENT}" environment)
tavrilo_bracket("${TAVRILO_SUITES_PROGRAM}" program)
tavrilo_bracket("${TAVRILO_SUITES_DIRECTORY}" directory)
set(cost "")
if(NOT "${TAVRILO_SUITES_COST}" STREQUAL "")
    set(cost " COST ${TAVRILO_SUITES_COST}")
endif()
if(NOT "${TAVRILO_SUITES_TIMEOUT}" STREQUAL "")
    string(APPEND cost " TIMEOUT ${TAVRILO_SUITES_TIMEOUT}")
endif()

if(NOT status EQUAL 0)
    # The program cannot even list its cases: one entry runs it whole, so the failure shows.
    tavrilo_bracket("${TAVRILO_SUITES_NAME}" name)
    string(APPEND script "add_test(${name} ${program})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} ENVIRONMENT ${environment}${cost})\n")
else()
    # The comments go first: a parameter's text may hold brackets or semicolons.
    string(REGEX REPLACE " +#[^\n]*" "" listing "${listing}")
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    set(suite "")
    foreach(line IN LISTS lines)
        # "Suite." opens a suite, "  Case" is one of its cases.
        if(line MATCHES "^([^ ].*)\\.$")
            set(suite "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
            set(case "${CMAKE_MATCH_1}")
            # Disabled suites and cases stay disabled, as GoogleTest leaves them.
            if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT case MATCHES "^DISABLED_")
                if(TAVRILO_SUITES_PER_CASE)
                    list(APPEND suites "${suite}.${case}")
                else()
                    list(APPEND suites "${suite}")
                endif()
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    foreach(suite IN LISTS suites)
        tavrilo_bracket("${TAVRILO_SUITES_NAME}:${suite}" name)
        if(TAVRILO_SUITES_PER_CASE)
            tavrilo_bracket("--gtest_filter=${suite}" filter)
        else()
            tavrilo_bracket("--gtest_filter=${suite}.*" filter)
        endif()
        # Skipped only when every case skipped and none failed: the list of skipped cases then ends
        # the output.
        string(APPEND script "add_test(${name} ${program} ${filter})\n"
            "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} ENVIRONMENT ${environment}${cost}"
            " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.\n(\\[  SKIPPED \\][^\n]*\n)+$]==])\n")
    endforeach()
endif()
file(WRITE "${TAVRILO_SUITES_OUTPUT}" "${script}")
