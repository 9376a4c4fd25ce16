# Runs lrelease on TS, writing QM, and fails when lrelease counts an
# unfinished or untranslated message: the catalogue ships complete or not
# at all.
#   cmake -DLRELEASE=... -DTS=... -DQM=... -P release_check.cmake
execute_process(COMMAND ${LRELEASE} ${TS} -qm ${QM}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lrelease failed on ${TS}:\n${out}${err}")
endif()
string(REGEX MATCH "([0-9]+) unfinished" unfinished "${out}")
string(REGEX MATCH "Ignored ([0-9]+) untranslated" ignored "${out}")
if((unfinished AND NOT unfinished MATCHES "^0 ") OR ignored)
  file(REMOVE ${QM})
  message(FATAL_ERROR "${TS} has texts without a finished translation:\n${out}")
endif()
