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
    # Programs without Qt share precompiled headers (tavrilo_precompile_gtest_programs).
    _tavrilo_compile_key(${T_NAME} key uses_qt)
    if(NOT uses_qt)
        tavrilo_precompile_gtest_program(${T_NAME})
    endif()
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

# Precompiled headers for the GoogleTest programs: GoogleTest and the standard library are a good
# part of such a file's compile time. GCC takes a precompiled header only when the macros it looked
# at and the code model flags are those it was made with, so programs are grouped by what their
# libraries add to the compile line, and each group of three or more source files shares one header
# made by a small object library with the same libraries. The Qt test programs have none: measured,
# their compile time is the optimiser's and the project headers', and a header of Qt's saved nothing.

# Sets OUT to the targets whose usage requirements reach TARGET's compile line. Imported targets
# found in another folder are not visible here: they are listed by name, their own libraries unseen.
function(_tavrilo_usage_targets target out)
    get_target_property(queue ${target} LINK_LIBRARIES)
    set(seen)
    while(queue)
        list(POP_FRONT queue item)
        # Link-only entries, generator expressions and the directory markers CMake puts around
        # libraries linked from another folder add nothing to the compile line.
        if(item MATCHES "^(\\$<|::@)")
            continue()
        endif()
        if(NOT TARGET "${item}")
            if(item MATCHES "::" AND NOT item IN_LIST seen)
                list(APPEND seen ${item})
            endif()
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
        if(next)
            list(APPEND queue ${next})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Sets KEY_OUT to what TARGET's libraries put on its compile line and USES_QT_OUT to whether Qt is among them.
function(_tavrilo_compile_key target key_out uses_qt_out)
    _tavrilo_usage_targets(${target} deps)
    set(key)
    set(uses_qt OFF)
    foreach(dep IN LISTS deps)
        if(dep MATCHES "^Qt6::")
            set(uses_qt ON)
        endif()
        if(NOT TARGET ${dep})
            # An imported target of another folder: its name stands for what it adds, except for
            # the libraries that add no flags.
            if(NOT dep MATCHES "^(PNG|JPEG|ZLIB|OpenSSL|Threads)::")
                list(APPEND key ${dep})
            endif()
            continue()
        endif()
        foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_POSITION_INDEPENDENT_CODE)
            get_target_property(value ${dep} ${property})
            # Entries under a constant false condition (nlohmann_json's options) put nothing there.
            list(FILTER value EXCLUDE REGEX "^\\$<\\$<(BOOL:(OFF|FALSE|0)|NOT:\\$<BOOL:(ON|TRUE|1)>)>:")
            if(value)
                list(APPEND key "${property}=${value}")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES key)
    list(SORT key)
    string(SHA1 key "${key}")
    set(${key_out} ${key} PARENT_SCOPE)
    set(${uses_qt_out} ${uses_qt} PARENT_SCOPE)
endfunction()

# Gives the executables TARGETS precompiled headers, one per group of programs compiled alike; the
# header's objects are made in the current folder. Sources that set their own options keep theirs.
function(_tavrilo_share_headers prefix)
    set(keys)
    foreach(target IN LISTS ARGN)
        _tavrilo_compile_key(${target} key uses_qt)
        list(APPEND keys ${key})
        list(APPEND members_${key} ${target})
    endforeach()
    list(REMOVE_DUPLICATES keys)
    set(index 0)
    foreach(key IN LISTS keys)
        # A header shared by fewer than three source files saves less than it costs to make.
        set(count 0)
        foreach(target IN LISTS members_${key})
            get_target_property(sources ${target} SOURCES)
            list(FILTER sources INCLUDE REGEX "\\.cpp$")
            list(LENGTH sources n)
            math(EXPR count "${count} + ${n}")
        endforeach()
        if(count LESS 3)
            continue()
        endif()
        math(EXPR index "${index} + 1")
        set(pch ${prefix}_headers_${index})
        list(GET members_${key} 0 first)
        get_target_property(linked ${first} LINK_LIBRARIES)
        set(libraries)
        foreach(library IN LISTS linked)
            if(TARGET "${library}" OR NOT library MATCHES "::")
                list(APPEND libraries ${library})
            endif()
        endforeach()
        set(source ${CMAKE_CURRENT_BINARY_DIR}/${pch}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own translation unit.\n")
        add_library(${pch} OBJECT ${source})
        target_link_libraries(${pch} PRIVATE ${libraries})
        set(headers <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem>
            <fstream> <functional> <map> <memory> <mutex> <optional> <string> <thread> <vector>)
        _tavrilo_usage_targets(${first} deps)
        if("GTest::gtest" IN_LIST deps OR "GTest::GTest" IN_LIST deps)
            list(APPEND headers <gtest/gtest.h>)
        endif()
        target_precompile_headers(${pch} PRIVATE ${headers})
        foreach(target IN LISTS members_${key})
            target_precompile_headers(${target} REUSE_FROM ${pch})
        endforeach()
    endforeach()
endfunction()

# GoogleTest programs made with add_executable rather than tavrilo_add_test: they share the others'
# precompiled headers.
function(tavrilo_precompile_gtest_program)
    set_property(GLOBAL APPEND PROPERTY TAVRILO_GTEST_PROGRAMS ${ARGN})
endfunction()

# For the end of the tests: shares precompiled headers among the GoogleTest programs without Qt,
# across folders (their compile lines do not depend on the folder).
function(tavrilo_precompile_gtest_programs)
    get_property(programs GLOBAL PROPERTY TAVRILO_GTEST_PROGRAMS)
    _tavrilo_share_headers(tavrilo_gtest ${programs})
endfunction()

# Vulkan tests run on Mesa's software device, pinned so they run (never skip) on any machine.
set(TAVRILO_LAVAPIPE_ENVIRONMENT
    "VK_DRIVER_FILES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json;VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json")
