# The source lists against the folders and the browser build:
#   cmake -DROOT=SOURCE_DIR -P source_lists.cmake
# Every .cpp file of src/, examples/rpl/, frontends/generic/ and
# frontends/posix/ stands in exactly one list of its folder (a file in none
# would never be compiled), and frontends/web/build.sh compiles exactly the
# files of the lists it reads (all but the POSIX one), but for the reset it
# leaves out, and its own.
cmake_minimum_required(VERSION 3.16)
include(${ROOT}/cmake/TGLSources.cmake)

set(failures "")
set(listed "")
foreach(folder src examples/rpl frontends/generic frontends/posix)
  file(GLOB lists ${ROOT}/${folder}/sources*.txt)
  set(in_folder "")
  foreach(list IN LISTS lists)
    tgl_read_sources(files ${list})
    foreach(file IN LISTS files)
      if(NOT EXISTS ${file})
        string(APPEND failures "${list} names ${file}, which does not exist\n")
      endif()
      if(file IN_LIST in_folder)
        string(APPEND failures "${file} is listed more than once in ${folder}\n")
      endif()
      list(APPEND in_folder ${file})
    endforeach()
    if(NOT folder STREQUAL "frontends/posix")
      list(APPEND listed ${files})
    endif()
  endforeach()
  file(GLOB present ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST in_folder)
      string(APPEND failures "${file} stands in no list of ${folder}\n")
    endif()
  endforeach()
endforeach()

# The browser's module: the lists' files (the POSIX list aside) but the
# reset, then its own web.cpp.
list(REMOVE_ITEM listed ${ROOT}/frontends/generic/reset.cpp)
list(APPEND listed ${ROOT}/frontends/web/web.cpp)
execute_process(COMMAND bash ${ROOT}/frontends/web/build.sh --inputs OUTPUT_VARIABLE inputs
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  string(APPEND failures "build.sh --inputs failed\n")
endif()
string(REPLACE "\n" ";" inputs "${inputs}")
set(compiled "")
foreach(input IN LISTS inputs)
  if(input MATCHES "\\.cpp$" AND NOT input MATCHES "/libc\\.cpp$")
    list(APPEND compiled ${input})
  endif()
endforeach()
list(SORT listed)
list(SORT compiled)
if(NOT compiled STREQUAL listed)
  string(APPEND failures "build.sh compiles\n  ${compiled}\nbut the lists give\n  ${listed}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "source lists: every file in one list; the browser build compiles the lists' files")
