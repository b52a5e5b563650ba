# Install rules shared by the parts of the tree.
#
# Components: "game" holds what a player needs (the executables, the
# desktop entry, the icons, the man page, the libretro core), "dev" what a
# game maker needs (headers, libraries, the CMake package and the
# pkg-config files). Each part installs its own files from its own
# CMakeLists.txt; a library for game makers adds itself with
# tgl_install_library(), which puts it into the export set TGLTargets that
# packaging/CMakeLists.txt turns into find_package(TGL) once every part has
# added itself.
# On Debian the libraries, the CMake package and the pkg-config files go
# into the multiarch directory, lib/<multiarch>, whatever the prefix (CMake
# itself does so only for /usr): pkg-config finds them there for the
# machine's architecture, and cross-compilers for theirs. Set once, at the
# first configure of a build folder; a value other than lib given then, or
# any value set later, is kept.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT TGL_LIBDIR_CHOSEN)
  if(NOT DEFINED CMAKE_INSTALL_LIBDIR OR CMAKE_INSTALL_LIBDIR STREQUAL "lib")
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
        "Object code libraries (LIBDIR)" FORCE)
  endif()
  set(TGL_LIBDIR_CHOSEN ON CACHE INTERNAL "CMAKE_INSTALL_LIBDIR chosen for multiarch")
endif()
include(GNUInstallDirs)
# Debian keeps games apart from other programs: /usr/games.
set(TGL_INSTALL_GAMESDIR games CACHE PATH "The game's executables (relative to the prefix)")

set(TGL_PKGCONFIG_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/tgl.pc.in)

# tgl_install_library(TARGET target NAME name PKGCONFIG module
#                     DESCRIPTION text [REQUIRES modules...] [HEADERS files...])
# Installs the static library of target as TGL::name, its headers into
# include/, and a pkg-config file module.pc that gives the include
# directory, the library and the modules it requires.
function(tgl_install_library)
  cmake_parse_arguments(ARG "" "TARGET;NAME;PKGCONFIG;DESCRIPTION" "REQUIRES;HEADERS" ${ARGN})
  set_target_properties(${ARG_TARGET} PROPERTIES EXPORT_NAME ${ARG_NAME})
  # The same name inside the tree, so a game's CMakeLists.txt works in both.
  add_library(TGL::${ARG_NAME} ALIAS ${ARG_TARGET})
  target_include_directories(${ARG_TARGET}
    INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS ${ARG_TARGET} EXPORT TGLTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  if(ARG_HEADERS)
    install(FILES ${ARG_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
  endif()

  # The prefix is found from the file's own place, so the installed tree
  # can be moved (or staged under DESTDIR) and still be used.
  set(pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  string(REGEX REPLACE "[^/]+" ".." pc_up "${pc_dir}")
  set(PC_PREFIX "\${pcfiledir}/${pc_up}")
  set(PC_NAME ${ARG_PKGCONFIG})
  set(PC_DESCRIPTION ${ARG_DESCRIPTION})
  string(JOIN " " PC_REQUIRES ${ARG_REQUIRES})
  get_target_property(PC_LIB ${ARG_TARGET} OUTPUT_NAME)
  if(NOT PC_LIB)
    set(PC_LIB ${ARG_TARGET})
  endif()
  configure_file(${TGL_PKGCONFIG_TEMPLATE} ${PROJECT_BINARY_DIR}/pkgconfig/${ARG_PKGCONFIG}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${ARG_PKGCONFIG}.pc
    DESTINATION ${pc_dir} COMPONENT dev)
endfunction()

# tgl_drop_comment(target): the linked program or core without its .comment
# section, the compiler version strings that the C library's start-up files
# bring in even with -fno-ident; Debian's packaging tools strip it too.
function(tgl_drop_comment target)
  if(CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
