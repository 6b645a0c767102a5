# korvane_library(<name> [DEPS <lib>...])
# One static library per source directory; every .cpp of the directory is part of it.
function(korvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# korvane_all_libraries(<var>): every subsystem library built so far, highest first, for the
# programs (fuzz targets, benchmarks) that may reach any of them.
function(korvane_all_libraries var)
  set(libs korvane_shared)
  foreach(lib korvane_engine korvane_actors korvane_player korvane_links korvane_creatures korvane_npc korvane_commands
              korvane_guilds korvane_plugins korvane_admin korvane_maptool)
    if(TARGET ${lib})
      list(PREPEND libs ${lib})
    endif()
  endforeach()
  set(${var} ${libs} PARENT_SCOPE)
endfunction()
