# The include rules of the source tree, checked by reading every source file:
#   - only src/platform/ knows SDL: no other file of src/, tests/ or bench/
#     includes an SDL header (bench/bench_platform.cpp, which measures our
#     drawing beside SDL's, is the one exception);
# Usage: cmake -DROOT=<tree> -P check_includes.cmake. Every broken rule is
# listed as FILE:LINE: what; the script fails when there is any.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_includes.cmake")
endif()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/*.cpp ${ROOT}/src/*.h
     ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
# The fixture tree that shows this check failing is not part of the program.
list(FILTER sources EXCLUDE REGEX "^tests/layout/")

set(faults 0)
foreach(path ${sources})
  file(STRINGS ${ROOT}/${path} all)
  set(number 0)
  foreach(line IN LISTS all)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(header MATCHES "^(SDL2/)?SDL[_.a-zA-Z0-9]*\\.h$")
      if(NOT path MATCHES "^src/platform/" AND NOT path STREQUAL "bench/bench_platform.cpp")
        message("${path}:${number}: includes <${header}>: only src/platform/ knows SDL")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include rule(s) broken in ${count} files")
endif()
message("include rules kept in ${count} files")
