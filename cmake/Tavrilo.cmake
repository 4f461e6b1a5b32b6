# Adds every immediate subfolder of DIR that has a CMakeLists.txt, in name order, so a new module
# only needs its own CMakeLists.txt.
function(tavrilo_add_subdirectories dir)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
            add_subdirectory(${dir}/${child})
        endif()
    endforeach()
endfunction()

# tavrilo_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [CORE])
# A GoogleTest program whose cases CTest lists one by one. Only CORE tests (core, shared pixel
# maths and platform) are built in the sanitizer flavour.
function(tavrilo_add_test)
    cmake_parse_arguments(T "CORE" "NAME" "SOURCES;LIBS" ${ARGN})
    if(TAVRILO_CORE_ONLY AND NOT T_CORE)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1;ASAN_OPTIONS=detect_leaks=1")
endfunction()
