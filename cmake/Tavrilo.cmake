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

# tavrilo_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [CORE] [COST seconds])
# A GoogleTest program whose test suites CTest lists one by one, as "name:Suite"; each runs its
# cases in one process (ctest -R name runs the whole program). Only CORE tests (core, shared pixel
# maths and platform) are built in the sanitizer flavour. COST: about how long its longest suite runs
# (see TAVRILO_LONG_TEST_COST).
function(tavrilo_add_test)
    cmake_parse_arguments(T "CORE" "NAME;COST" "SOURCES;LIBS" ${ARGN})
    if(TAVRILO_CORE_ONLY AND NOT T_CORE)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    # The headers every test program includes, compiled once (tests/CMakeLists.txt).
    if(TARGET tavrilo_test_headers)
        target_precompile_headers(${T_NAME} REUSE_FROM tavrilo_test_headers)
    endif()
    tavrilo_list_gtest_suites(${T_NAME} COST "${T_COST}"
        ENVIRONMENT UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1)
endfunction()

# tavrilo_list_gtest_suites(program [PER_CASE] [COST seconds] [TIMEOUT seconds] [ENVIRONMENT var=value ...])
# CTest entries for a GoogleTest program: one per test suite, as "program:Suite", or with PER_CASE one
# per case, as "program:Suite.Case", for a program of a few long cases that would otherwise run on
# alone at the end of a run.
function(tavrilo_list_gtest_suites T_NAME)
    cmake_parse_arguments(T "PER_CASE" "COST;TIMEOUT" "ENVIRONMENT" ${ARGN})
    # The suites are listed when CTest runs, from the program as built then (as gtest_discover_tests'
    # PRE_TEST mode does).
    set(suites "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_suites.cmake")
    set(include "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include.cmake")
    file(GENERATE OUTPUT "${include}" CONTENT
"if(NOT EXISTS [[${suites}]] OR [[$<TARGET_FILE:${T_NAME}>]] IS_NEWER_THAN [[${suites}]])
    set(TAVRILO_SUITES_PROGRAM [[$<TARGET_FILE:${T_NAME}>]])
    set(TAVRILO_SUITES_NAME [[${T_NAME}]])
    set(TAVRILO_SUITES_OUTPUT [[${suites}]])
    set(TAVRILO_SUITES_DIRECTORY [[${CMAKE_CURRENT_BINARY_DIR}]])
    set(TAVRILO_SUITES_ENVIRONMENT [[${T_ENVIRONMENT}]])
    set(TAVRILO_SUITES_COST [[${T_COST}]])
    set(TAVRILO_SUITES_TIMEOUT [[${T_TIMEOUT}]])
    set(TAVRILO_SUITES_PER_CASE [[${T_PER_CASE}]])
    include([[${PROJECT_SOURCE_DIR}/cmake/TavriloGTestSuites.cmake]])
endif()
include([[${suites}]])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# The Vulkan device: the loader's headers and library, and libshaderc to compile the kernel text at
# run time. Debian's libshaderc.so lacks glslang and SPIRV-Tools as shared objects, so the static
# archives are linked, as one group (they refer to each other). Without them the program is built
# for the CPU device alone; TAVRILO_VULKAN tells which.
function(tavrilo_find_vulkan)
    find_package(Vulkan QUIET)
    set(archives shaderc_combined glslang MachineIndependent GenericCodeGen OSDependent OGLCompiler HLSL
        SPIRV SPIRV-Tools-opt SPIRV-Tools)
    set(paths)
    foreach(archive IN LISTS archives)
        find_library(TAVRILO_LIB_${archive} NAMES lib${archive}.a)
        if(NOT TAVRILO_LIB_${archive})
            set(paths)
            break()
        endif()
        list(APPEND paths ${TAVRILO_LIB_${archive}})
    endforeach()
    # The sanitizer build leaves it out: the drivers' JIT code and the sanitizers do not mix.
    if(Vulkan_FOUND AND paths AND NOT TAVRILO_CORE_ONLY)
        add_library(tavrilo_shaderc INTERFACE IMPORTED GLOBAL)
        target_link_libraries(tavrilo_shaderc INTERFACE "$<LINK_GROUP:RESCAN,${paths}>" Threads::Threads)
        set(TAVRILO_VULKAN ON PARENT_SCOPE)
        message(STATUS "Vulkan device: on")
    elseif(TAVRILO_CORE_ONLY)
        set(TAVRILO_VULKAN OFF PARENT_SCOPE)
        message(STATUS "Vulkan device: off in the core-only build")
    else()
        set(TAVRILO_VULKAN OFF PARENT_SCOPE)
        message(STATUS "Vulkan device: off (needs libvulkan-dev and libshaderc-dev)")
    endif()
endfunction()

# A fresh checkout has no record of the tests' times, and CTest then starts them in the order they
# are listed: a program of minutes listed late runs on alone at the end while the other processors
# wait. The long ones (a minute or more on two processors) give CTest their rough cost, so they start first.
set(TAVRILO_LONG_TEST_COST 100)

# Vulkan tests run on Mesa's software device, pinned so they run (never skip) on any machine. The
# kernels they compile for it are kept in one folder of the build for every test program of the run
# (see tests/support/shared_kernels.h): compiling the kernel text took most of their time.
set(TAVRILO_LAVAPIPE_ENVIRONMENT
    "VK_DRIVER_FILES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json;VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json"
    "TAVRILO_TEST_KERNELS=${CMAKE_BINARY_DIR}/test-kernels")

# tavrilo_share_qt_test_headers(HEADERS header ... LIBS library ...)
# The Qt test programs of the calling folder that link every one of LIBS parse the headers they share
# once: an object library linking LIBS (so it compiles with their flags) precompiles HEADERS and each
# of those programs reuses it. Called after the folder's programs.
function(tavrilo_share_qt_test_headers)
    cmake_parse_arguments(S "" "" "HEADERS;LIBS" ${ARGN})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(owner tavrilo_${folder}_test_headers)
    file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${owner}.cpp" CONTENT "// The folder's shared test headers.\n")
    add_library(${owner} OBJECT "${CMAKE_CURRENT_BINARY_DIR}/${owner}.cpp")
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${owner} PRIVATE ${S_LIBS})
    target_precompile_headers(${owner} PRIVATE ${S_HEADERS})
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(libraries ${target} LINK_LIBRARIES)
        set(missing ${S_LIBS})
        list(REMOVE_ITEM missing ${libraries})
        if(type STREQUAL "EXECUTABLE" AND NOT missing)
            target_precompile_headers(${target} REUSE_FROM ${owner})
            # Moc's file of the program's headers is most often empty: loading the shared headers for
            # it cost several seconds a program.
            set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
