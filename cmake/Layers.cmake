# Layering: a library sees only the headers of the libraries it links.
#
# Sources include headers by their path from the project root ("engine/anim/Animation.h").
# Instead of one include directory for the whole tree, each library publishes its own
# headers under <build>/include/<target>-<scope>/, as links to the sources at the same
# relative paths, and that folder is the library's include directory. Linking a library
# brings its folder; a header of a library that is not linked is not found.
#
# Three things hold the walls of engine/, framework/ and game/:
#   - those include folders: a crossing include is "No such file or directory";
#   - the header check: every published header is compiled on its own, in a one-line source
#     against its own library's usage requirements (<library>_headers, part of the whole
#     build but not of the library's own: the run command builds only what the game needs),
#     so a header that no source of its library includes is held to the same wall, and must
#     be self-contained;
#   - the include check (scripts/check-layers.sh), in two halves, which read the walls file
#     that mw_write_walls() writes from the libraries' published headers and links, and
#     refuse a crossing in words, naming the file and line, the library's folder and what
#     the library links, or the private half the header belongs to. The first (target
#     mw_layer_check, run before any library compiles) reads every include as written. The
#     second is the compiler launcher of every object of those libraries and their header
#     checks: it holds every file the compiler actually opened, by its real path, and who
#     included it (the compiler's own list, -H) to the same rules, so no spelling (a macro,
#     a "..", an absolute path, a link) gets past them. Include folders cannot stop "..":
#     each sits beside the others.

set(MW_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
set(MW_LAYER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-layers.sh)
get_filename_component(MW_LAYER_SCRIPT ${MW_LAYER_SCRIPT} ABSOLUTE)
set(MW_WALLS_FILE ${PROJECT_BINARY_DIR}/layer-walls.txt)

# mw_publish_headers(<target> <PUBLIC|INTERFACE|PRIVATE> <header>...)
# Headers are given as absolute paths or relative to the current source folder. The paths
# from the project root of those other targets see are kept in its MW_PUBLISHED_HEADERS,
# those of its private half in MW_PRIVATE_HEADERS: the walls file carries both, so the
# include check and the include folders read one list.
function(mw_publish_headers target scope)
  set(root ${MW_INCLUDE_ROOT}/${target}-${scope})
  file(REMOVE_RECURSE ${root})
  set(published)
  foreach(header ${ARGN})
    get_filename_component(abs ${header} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    get_filename_component(dir ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${abs} ${root}/${rel} SYMBOLIC)
    list(APPEND published ${rel})
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${target} ${scope} ${root})
  if(scope STREQUAL "PRIVATE")
    set_property(TARGET ${target} APPEND PROPERTY MW_PRIVATE_HEADERS ${published})
  else()
    set_property(TARGET ${target} APPEND PROPERTY MW_PUBLISHED_HEADERS ${published})
  endif()
endfunction()

# The include check runs whenever a file of engine/, framework/ or game/ (headers, sources
# and the .inc fragments sources include beside them), the script or the walls file
# changes; every library waits for it, so a crossing fails the build of any target.
set(MW_LAYERED_GLOBS)
foreach(folder engine framework game)
  foreach(ext h cpp inc)
    list(APPEND MW_LAYERED_GLOBS ${PROJECT_SOURCE_DIR}/${folder}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE MW_LAYERED_FILES CONFIGURE_DEPENDS ${MW_LAYERED_GLOBS})
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/layer-check.stamp
  COMMAND ${MW_LAYER_SCRIPT} ${PROJECT_SOURCE_DIR} ${MW_WALLS_FILE}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layer-check.stamp
  DEPENDS ${MW_LAYER_SCRIPT} ${MW_WALLS_FILE} ${MW_LAYERED_FILES}
  COMMENT "Checking the include rules of engine/, framework/ and game/"
  VERBATIM)
add_custom_target(mw_layer_check ALL DEPENDS ${PROJECT_BINARY_DIR}/layer-check.stamp)

# mw_layer_compiled(<target> <library>)
# Every object of <target> compiles through the include check's second half, as an object
# of <library>, before any launcher the target already has (ccache).
function(mw_layer_compiled target library)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  set(check ${MW_LAYER_SCRIPT} --compiled ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
      ${MW_WALLS_FILE} ${library} --)
  if(launcher)
    list(APPEND check ${launcher})
  endif()
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${check}")
endfunction()

# mw_layer_files(<target> <folder> <file>...)
# Puts <target> behind the walls: the include check holds <file>s (absolute or relative to
# the current source folder) and the target's published headers to what <target> links.
# <folder> is relative to the current source folder and names the library in messages.
function(mw_layer_files target folder)
  get_filename_component(abs ${folder} ABSOLUTE)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
  set(files)
  foreach(file ${ARGN})
    get_filename_component(file ${file} ABSOLUTE)
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${file})
    list(APPEND files ${file})
  endforeach()
  set_target_properties(${target} PROPERTIES MW_LAYER_FOLDER ${rel} MW_LAYER_SOURCES "${files}")
  set_property(GLOBAL APPEND PROPERTY MW_LAYERED_TARGETS ${target})
  add_dependencies(${target} mw_layer_check)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    mw_layer_compiled(${target} ${target})
  endif()
endfunction()

# mw_header_check(<target>)
# Compiles each header <target> publishes on its own, in a generated one-line source that
# sees exactly what a user of <target> sees (<target>_headers, an object library in ALL).
# <target> does not wait for it: the game's build (scripts/run.sh) would compile every
# header twice over; the whole build (scripts/test.sh, CI) checks them all.
# The fuzz build leaves it out: it builds only its fuzz targets.
function(mw_header_check target)
  get_property(headers TARGET ${target} PROPERTY MW_PUBLISHED_HEADERS)
  if(MW_FUZZ OR NOT headers)
    return()
  endif()
  set(sources)
  foreach(header ${headers})
    set(source ${PROJECT_BINARY_DIR}/header-check/${target}/${header}.cpp)
    # Unchanged contents keep their timestamps: a new configure recompiles nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  add_library(${target}_headers OBJECT ${sources})
  # <target>'s usage requirements without linking it: the check needs no archive.
  target_include_directories(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_COMPILE_DEFINITIONS>)
  target_compile_options(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_COMPILE_OPTIONS>)
  target_link_libraries(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>)
  add_dependencies(${target}_headers mw_layer_check)
  mw_layer_compiled(${target}_headers ${target})
endfunction()

# mw_library(<name> <folder> [DEPS <target>...])
# A static library from the .cpp files of <folder> and its sub-folders that publishes their
# .h files; header-only folders give an interface library. Folders are relative to the
# current source folder. The library stands behind the walls, headers checked on their own;
# its .inc fragments, part of the sources that include them, are held to its walls too.
function(mw_library name folder)
  cmake_parse_arguments(arg "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  file(GLOB_RECURSE fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.inc)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
    mw_publish_headers(${name} PUBLIC ${headers})
  else()
    # Its headers as sources make it a target of its own; <name>_headers checks them.
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
    mw_publish_headers(${name} INTERFACE ${headers})
  endif()
  mw_layer_files(${name} ${folder} ${srcs} ${fragments})
  mw_header_check(${name})
endfunction()

# The entries of <list> that are project libraries (<var>): imported packages and
# link-only entries (generator expressions, link flags) are left out.
function(mw_project_libraries var)
  set(found)
  foreach(dep ${ARGN})
    if(TARGET ${dep} AND NOT dep MATCHES "[$:]")
      get_target_property(imported ${dep} IMPORTED)
      if(NOT imported)
        list(APPEND found ${dep})
      endif()
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# The project libraries <target> links directly (<var>) and every one it sees headers of,
# itself included (<var>_seen).
function(mw_layer_links target var)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(direct ${target} LINK_LIBRARIES)
  endif()
  mw_project_libraries(links ${direct})
  set(seen ${target})
  set(queue ${links})
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    mw_project_libraries(next ${next})
    list(APPEND queue ${next})
  endwhile()
  set(${var} ${links} PARENT_SCOPE)
  set(${var}_seen ${seen} PARENT_SCOPE)
endfunction()

# The header and private records of <target> appended to <var>.
function(mw_append_headers var target)
  set(text "${${var}}")
  get_property(headers TARGET ${target} PROPERTY MW_PUBLISHED_HEADERS)
  get_property(private TARGET ${target} PROPERTY MW_PRIVATE_HEADERS)
  foreach(header ${headers})
    string(APPEND text "header ${target} ${header}\n")
  endforeach()
  foreach(header ${private})
    string(APPEND text "private ${target} ${header}\n")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# mw_write_walls(): once every library is defined, writes the walls file the include check
# reads, one record a line:
#   library <name> <folder> <libraries it links>...
#   sees    <name> <libraries whose headers it sees, itself included>...
#   header  <name> <published header, from the project root>
#   private <name> <header of its private half, seen by its own sources only>
#   source  <name> <source file or .inc fragment, from the project root>
# The libraries behind the walls have all four; a library they link from outside the walls
# (the platform) has its header and private records.
function(mw_write_walls)
  get_property(targets GLOBAL PROPERTY MW_LAYERED_TARGETS)
  set(text "# The walls of engine/, framework/ and game/, written by cmake/Layers.cmake.\n")
  set(outside)
  foreach(target ${targets})
    mw_layer_links(${target} links)
    get_target_property(folder ${target} MW_LAYER_FOLDER)
    string(REPLACE ";" " " line "library ${target} ${folder} ${links}")
    string(STRIP "${line}" line)
    string(REPLACE ";" " " seen "${links_seen}")
    string(APPEND text "${line}\nsees ${target} ${seen}\n")
    mw_append_headers(text ${target})
    get_property(sources TARGET ${target} PROPERTY MW_LAYER_SOURCES)
    foreach(source ${sources})
      string(APPEND text "source ${target} ${source}\n")
    endforeach()
    list(APPEND outside ${links_seen})
  endforeach()
  list(REMOVE_DUPLICATES outside)
  list(REMOVE_ITEM outside ${targets})
  foreach(target ${outside})
    mw_append_headers(text ${target})
  endforeach()
  # Rewritten only when it changes, so a configure alone does not rerun the check.
  file(CONFIGURE OUTPUT ${MW_WALLS_FILE} CONTENT "${text}" @ONLY)
endfunction()
