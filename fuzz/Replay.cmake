# The test fuzz_replay: writes the seed corpus afresh with the program's own
# writer, then replays it and every kept finding through both readers' fuzz
# entry points (cmake -P, with SEEDS, CDF, EDF, FINDINGS and WORK set), the
# hostile seeds (pictures, texts and fills at the readers' and the painter's
# limits) among them. An input fails the test when it crashes,
# fails the round trip or takes over LUMENTA_FUZZ_INPUT_MS of processor time;
# the message names it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SEEDS}" "${WORK}/seeds" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the seed writer failed (${rc})")
endif()
foreach(reader cdf edf)
  if(reader STREQUAL "cdf")
    set(program "${CDF}")
  else()
    set(program "${EDF}")
  endif()
  set(inputs "${WORK}/seeds/${reader}" "${WORK}/seeds/hostile/${reader}" "${FINDINGS}/${reader}")
  execute_process(COMMAND "${program}" ${inputs}
    RESULT_VARIABLE rc ERROR_VARIABLE log)
  message("${log}")
  if(NOT rc EQUAL 0)
    # The driver names each input before it runs it: the last one named is
    # the one that failed.
    string(REGEX MATCHALL "Running: [^\n]*" named "${log}")
    list(POP_BACK named last)
    string(REPLACE "Running: " "" last "${last}")
    message(FATAL_ERROR "the ${reader} reader has a finding (${rc}): ${last}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
