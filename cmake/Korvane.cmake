# The libraries of src/, lowest first. Each links only to libraries before it in this list, and no
# file of a library includes a header of a later one; korvane_check_layers() enforces both.
set(KORVANE_LAYERS
    platform shared data maps gate actors player links engine
    creatures guilds commands npc plugins
    server admin app)

# korvane_library(<name> [DEPS <lib>...])
# One static library per source directory; every .cpp of the directory is part of it.
function(korvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# korvane_all_libraries(<var>): every subsystem library built so far, highest first, for the
# programs (fuzz targets, benchmarks) that may reach any of them.
function(korvane_all_libraries var)
  set(libs)
  foreach(layer IN LISTS KORVANE_LAYERS)
    if(TARGET korvane_${layer})
      get_target_property(type korvane_${layer} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(PREPEND libs korvane_${layer})
      endif()
    endif()
  endforeach()
  if(TARGET korvane_maptool)
    list(PREPEND libs korvane_maptool)
  endif()
  set(${var} ${libs} PARENT_SCOPE)
endfunction()

# The rank of a layer in KORVANE_LAYERS, or -1.
function(korvane_layer_rank layer var)
  list(FIND KORVANE_LAYERS ${layer} rank)
  set(${var} ${rank} PARENT_SCOPE)
endfunction()

# Appends to <out> a line for each library of src/ that <layer>'s library links although it is
# not below it, and for the property that lets libraries link in a loop.
function(korvane_check_links layer rank out)
  set(problems ${${out}})
  get_target_property(multiplicity korvane_${layer} LINK_INTERFACE_MULTIPLICITY)
  if(multiplicity)
    list(APPEND problems "korvane_${layer} sets LINK_INTERFACE_MULTIPLICITY: its libraries link in a loop")
  endif()
  set(deps)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(more korvane_${layer} ${property})
    if(more)
      list(APPEND deps ${more})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  foreach(dep IN LISTS deps)
    if(NOT dep MATCHES "^korvane_(.+)$")
      continue()
    endif()
    korvane_layer_rank(${CMAKE_MATCH_1} dep_rank)
    if(dep_rank LESS 0)
      list(APPEND problems "korvane_${layer} links ${dep}, which is no library of src/")
    elseif(NOT dep_rank LESS rank)
      list(APPEND problems "korvane_${layer} links ${dep}, which is not below it")
    endif()
  endforeach()
  set(${out} ${problems} PARENT_SCOPE)
endfunction()

# Appends to <out> a line for each file of src/<layer>/ that includes a header of a higher library.
function(korvane_check_includes layer rank out)
  set(problems ${${out}})
  file(GLOB files ${PROJECT_SOURCE_DIR}/src/${layer}/*.h ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${layer}/*.inc)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z0-9_]+/")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "\"([a-z0-9_]+)/")
        continue()
      endif()
      set(other ${CMAKE_MATCH_1})
      korvane_layer_rank(${other} other_rank)
      if(other_rank GREATER rank)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
        list(APPEND problems "${shown} includes a header of ${other}, which is above ${layer}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${problems} PARENT_SCOPE)
endfunction()

# Fails the configure step when a library of src/ links to a library that is not below it, or
# when a file of a library includes a header of a higher one.
function(korvane_check_layers)
  set(problems)
  foreach(layer IN LISTS KORVANE_LAYERS)
    korvane_layer_rank(${layer} rank)
    if(TARGET korvane_${layer})
      korvane_check_links(${layer} ${rank} problems)
    endif()
    korvane_check_includes(${layer} ${rank} problems)
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The libraries of src/ must each stand on lower ones only:\n  ${text}")
  endif()
endfunction()

# korvane_quiet_library_false_positives(<target>)
# g++ 12 reports overlapping copies inside std::string where it inlines texts joined with
# operator+ at -O2 (GCC bug 105651, mended in g++ 13): a false positive of the library's code.
# The test and benchmark programs and the test peers join texts that way throughout, so the
# warning is off for them alone and only with that compiler; the libraries of src/ keep it.
function(korvane_quiet_library_false_positives target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
