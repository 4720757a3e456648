# The include rules of the source tree, checked by reading every source file:
#   - only src/platform/ knows SDL: no other file of src/, tests/ or bench/
#     includes an SDL header (bench/bench_platform.cpp, which measures our
#     drawing beside SDL's, is the one exception);
#   - the folders of src/ are layers, and a file includes headers of its own
#     folder and of lower layers only: never of a layer above its own, nor of
#     another folder of the same layer.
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

# The layers, from the bottom. A folder of src/ that is not listed is a fault.
set(layers
  "platform world"   # the screen and keys; the world state and the random generator
  "text universe"    # the font and message scroll; the galaxy, quadrants and motion
  "display"          # the sensors and the console
  "helm combat"      # the ship's commands and moves; torpedoes, phasers, enemies
  "core"             # the frame loop, its key table and the help screen
  "replay"           # the replay tool
  "app")             # the executables' main files
set(rank 0)
foreach(layer IN LISTS layers)
  separate_arguments(folders UNIX_COMMAND "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults 0)
foreach(path ${sources})
  file(STRINGS ${ROOT}/${path} all)
  set(number 0)
  foreach(line IN LISTS all)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(delimiter ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    if(header MATCHES "^(SDL2/)?SDL[_.a-zA-Z0-9]*\\.h$")
      if(NOT path MATCHES "^src/platform/" AND NOT path STREQUAL "bench/bench_platform.cpp")
        message("${path}:${number}: includes <${header}>: only src/platform/ knows SDL")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
    # The program's headers are those in quotes and those of its folders;
    # <sys/stat.h> and the like are the system's.
    set(ours FALSE)
    if(header MATCHES "^([^/]+)/")
      if(delimiter STREQUAL "\"" OR DEFINED rank_of_${CMAKE_MATCH_1})
        set(ours TRUE)
      endif()
    endif()
    if(path MATCHES "^src/([^/]+)/" AND ours)
      string(REGEX MATCH "^src/([^/]+)/" _ "${path}")
      set(own ${CMAKE_MATCH_1})
      string(REGEX MATCH "^([^/]+)/" _ "${header}")
      set(other ${CMAKE_MATCH_1})
      if(NOT DEFINED rank_of_${own})
        message("${path}:${number}: src/${own}/ has no place in the layer order")
        math(EXPR faults "${faults} + 1")
      elseif(NOT DEFINED rank_of_${other})
        message("${path}:${number}: includes \"${header}\", which is in no layer")
        math(EXPR faults "${faults} + 1")
      elseif(NOT own STREQUAL other AND NOT rank_of_${other} LESS rank_of_${own})
        message("${path}:${number}: includes \"${header}\": ${other}/ is not below ${own}/")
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
