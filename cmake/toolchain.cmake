# How everything is compiled and linked, and the functions that declare a layer or a program.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Records are filled with designated initialisers, which leave members out on purpose. GCC 12 reports overlaps and
# overflows that cannot happen inside the standard library's own string and vector code.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Wno-restrict -Wno-stringop-overflow
                    -Wno-array-bounds -Wno-maybe-uninitialized -Werror=return-type)
# The same seed must give the same run on every machine.
add_compile_options(-ffp-contract=off -fwrapv)
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_compile_definitions(_GLIBCXX_ASSERTIONS GLM_FORCE_CTOR_INIT)
add_link_options(-rdynamic)  # Function names in the stack text of a logged error.
include_directories(${PROJECT_SOURCE_DIR}/src)

find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

set(COMMON_HEADERS
    <algorithm> <array> <cmath> <coroutine> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set>
    <source_location> <span> <string> <string_view> <unordered_map> <variant> <vector>
    <fmt/core.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
add_library(common_headers OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
target_precompile_headers(common_headers PRIVATE ${COMMON_HEADERS})


# Sets `variable` to the sources under `folder`.
function(quennet_sources variable folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${variable} ${sources} ${CMAKE_BINARY_DIR}/empty.cpp PARENT_SCOPE)
endfunction()

# The library made of the folder `name`. Its headers need what is PUBLIC; only its sources need what is PRIVATE.
function(quennet_layer name)
  quennet_sources(sources ${name})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} ${ARGN})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

function(quennet_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LINKS")
  add_executable(${name} ${program_SOURCES})
  target_link_libraries(${name} PRIVATE ${program_LINKS})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()
