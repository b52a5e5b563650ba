# Runs ppm2png on INPUT at scale 2 and compares OUTPUT with EXPECTED.
execute_process(COMMAND ${TOOL} ${INPUT} ${OUTPUT} 2 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ppm2png failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
                RESULT_VARIABLE different)
if(NOT different EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
endif()
