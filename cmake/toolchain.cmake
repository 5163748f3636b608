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

# The sources of one folder compile together, a few to a unit, since most of each file's time goes into the headers
# that they share: names at file scope must differ between the files of a folder. A unit never takes files of two
# folders, so that a file added to one changes no other folder's units.
set(QUENNET_FILES_PER_UNIT 8 CACHE STRING "How many sources of a folder compile as one unit; 1 compiles each alone")
function(quennet_units target)
  if(QUENNET_FILES_PER_UNIT LESS_EQUAL 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders)
  # The empty source that each target has, in the build's folder, stays alone.
  list(FILTER sources INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/")
  foreach(source IN LISTS sources)
    cmake_path(GET source PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folder_${key} ${source})
    list(APPEND folders ${key})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(key IN LISTS folders)
    list(LENGTH folder_${key} count)
    # As many units as it takes, the files shared evenly between them.
    math(EXPR units "(${count} + ${QUENNET_FILES_PER_UNIT} - 1) / ${QUENNET_FILES_PER_UNIT}")
    set(index 0)
    foreach(source IN LISTS folder_${key})
      math(EXPR unit "${index} * ${units} / ${count}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${key}_${unit})
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# The library made of the folder `name`. Its headers need what is PUBLIC; only its sources need what is PRIVATE.
function(quennet_layer name)
  quennet_sources(sources ${name})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} ${ARGN})
  target_precompile_headers(${name} REUSE_FROM common_headers)
  quennet_units(${name})
endfunction()

function(quennet_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LINKS")
  add_executable(${name} ${program_SOURCES})
  target_link_libraries(${name} PRIVATE ${program_LINKS})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()
