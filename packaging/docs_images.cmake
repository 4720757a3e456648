# The pictures of docs/playing.md: each one a screenshot that qpatrol-replay
# takes from a committed key script, labelled by qpatrol-pictures where the
# guide names the parts. Written into OUT; with COMPARE, each is compared
# with the picture of the same name there and any difference fails.
# cmake -DREPLAY=... -DPICTURES=... -DSOURCE=... -DWORK=... -DOUT=... [-DCOMPARE=...] -P docs_images.cmake
file(MAKE_DIRECTORY ${WORK} ${OUT})

# NAME SEED KEYS TICKS TICK LABELS (or - for the screenshot as it is)
set(pictures
  "console 162 tests/replays/fight_dock.keys 1480 700 docs/images/console.labels"
  "docked 162 tests/replays/fight_dock.keys 1480 950 docs/images/docked.labels"
  "help-keys 2 tests/replays/help.keys 60 6 -"
  "help-sensor 2 tests/replays/help.keys 60 10 -")

foreach(entry IN LISTS pictures)
  separate_arguments(fields UNIX_COMMAND "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 seed)
  list(GET fields 2 keys)
  list(GET fields 3 ticks)
  list(GET fields 4 tick)
  list(GET fields 5 labels)
  set(shot ${WORK}/${name}-screen.png)
  execute_process(COMMAND ${REPLAY} --seed ${seed} --keys ${SOURCE}/${keys} --max-ticks ${ticks}
                          --screenshot-at ${tick}:${shot}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  # 0 or 3: the game ended by itself or at the tick limit.
  if(NOT (status EQUAL 0 OR status EQUAL 3) OR NOT EXISTS ${shot})
    message(FATAL_ERROR "${name}: qpatrol-replay exited ${status}: ${errors}")
  endif()
  if(labels STREQUAL "-")
    file(COPY_FILE ${shot} ${OUT}/${name}.png)
  else()
    execute_process(COMMAND ${PICTURES} annotate ${shot} ${SOURCE}/${labels} ${OUT}/${name}.png
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: qpatrol-pictures exited ${status}: ${errors}")
    endif()
  endif()
  if(COMPARE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}.png
                            ${COMPARE}/${name}.png RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "docs/images/${name}.png is not what the game draws now: run make docs-images")
    endif()
  endif()
  message(STATUS "${name}.png")
endforeach()
