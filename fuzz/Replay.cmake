# The test fuzz_replay: writes the seed corpus afresh with the program's own
# writer, then replays it and every kept finding through both readers' fuzz
# entry points (cmake -P, with SEEDS, CDF, EDF, FINDINGS and WORK set).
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
  execute_process(COMMAND "${program}" "${WORK}/seeds/${reader}" "${FINDINGS}/${reader}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${reader} reader has a finding (${rc}); the input is named last above")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
