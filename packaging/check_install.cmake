# Installs the build into a folder of its own and checks what a desktop
# needs: the two executables, the menu entry naming the game and its icon,
# the icon itself, the README and the guide with its pictures; and that the
# installed replay tool runs.
# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DWINDOW=ON|OFF -P check_install.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${errors}")
endif()
set(expected bin/qpatrol-replay share/doc/qpatrol/README.md share/doc/qpatrol/docs/playing.md
    share/doc/qpatrol/docs/images/console.png)
if(WINDOW)
  list(APPEND expected bin/qpatrol share/applications/qpatrol.desktop
       share/icons/hicolor/48x48/apps/qpatrol.png)
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${WORK}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
if(WINDOW)
  file(STRINGS ${WORK}/share/applications/qpatrol.desktop entry)
  foreach(line "[Desktop Entry]" "Type=Application" "Name=Quadrant Patrol" "Exec=qpatrol"
               "Icon=qpatrol")
    if(NOT line IN_LIST entry)
      message(FATAL_ERROR "the menu entry lacks the line ${line}")
    endif()
  endforeach()
endif()
execute_process(COMMAND ${WORK}/bin/qpatrol-replay --seed 1 --max-ticks 5
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "the installed qpatrol-replay exited ${status}, expected 3")
endif()
