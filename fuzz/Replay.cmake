# The test fuzz_replay: writes the seed corpus afresh with the program's own
# writer, then replays it and every kept finding through both readers' fuzz
# entry points and the HTML guard's (cmake -P, with SEEDS, CDF, EDF, HTML,
# FINDINGS and WORK set), the hostile seeds (pictures, texts and fills at the
# readers' and the painter's limits, floods of attributes) among them. An
# input fails the test when it crashes, fails the round trip or the guard's
# check, or takes over LUMENTA_FUZZ_INPUT_MS of processor time; the message
# names it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SEEDS}" "${WORK}/seeds" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the seed writer failed (${rc})")
endif()
# The hostile texts and pages of fills the readers once refused for what
# they cost now open whole (a reader refuses damage, never cost); what they
# cost is paid where they are shown, and painting them all on the board's
# thread takes up to a second or two of processor time on a loaded machine.
# Pages of many decorative lines or of symbols of stacked marks are drawn
# from pictures made off the board's thread, which take as long. They are
# replayed apart, under a looser bound.
set(SHOWN_MS 10000)
foreach(reader cdf edf)
  file(MAKE_DIRECTORY "${WORK}/seeds/hostile-shown/${reader}")
  file(GLOB costly "${WORK}/seeds/hostile/${reader}/text-*" "${WORK}/seeds/hostile/${reader}/fills*"
    "${WORK}/seeds/hostile/${reader}/decorative-lines*" "${WORK}/seeds/hostile/${reader}/symbols*")
  foreach(f IN LISTS costly)
    get_filename_component(name "${f}" NAME)
    file(RENAME "${f}" "${WORK}/seeds/hostile-shown/${reader}/${name}")
  endforeach()
endforeach()
foreach(reader cdf edf html)
  string(TOUPPER "${reader}" program)
  set(program "${${program}}")
  set(inputs "${WORK}/seeds/${reader}" "${WORK}/seeds/hostile/${reader}" "${FINDINGS}/${reader}")
  set(passes strict)
  if(EXISTS "${WORK}/seeds/hostile-shown/${reader}")
    list(APPEND passes shown)
  endif()
  foreach(pass IN LISTS passes)
    if(pass STREQUAL "strict")
      set(command "${program}" ${inputs})
    else()
      set(command "${CMAKE_COMMAND}" -E env LUMENTA_FUZZ_INPUT_MS=${SHOWN_MS} LUMENTA_FUZZ_DRAW_MS=${SHOWN_MS}
        "${program}" "${WORK}/seeds/hostile-shown/${reader}")
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE rc ERROR_VARIABLE log)
    message("${log}")
    if(NOT rc EQUAL 0)
      # The driver names each input before it runs it: the last one named is
      # the one that failed.
      string(REGEX MATCHALL "Running: [^\n]*" named "${log}")
      list(POP_BACK named last)
      string(REPLACE "Running: " "" last "${last}")
      message(FATAL_ERROR "fuzz_${reader} has a finding (${rc}): ${last}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
