# Source lists. Each library's source files are listed once, in a plain
# text file in the library's folder (sources.txt, and sources_NAME.txt
# where a folder holds more than one list): one file name a line, relative
# to that folder; leading and trailing blanks are ignored, and blank lines
# and lines starting with # are skipped. CMake reads them here; the browser
# build (frontends/web/build.sh) and the libretro core read the same lists.
#
# tgl_read_sources(out list) sets out to the absolute paths of the files in
# list (a path from the current source folder, or absolute), and a change of
# the list configures the build again.
function(tgl_read_sources out list)
  get_filename_component(list ${list} ABSOLUTE)
  get_filename_component(dir ${list} DIRECTORY)
  file(STRINGS ${list} lines)
  set(paths "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    list(APPEND paths ${dir}/${line})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  set(${out} ${paths} PARENT_SCOPE)
endfunction()
