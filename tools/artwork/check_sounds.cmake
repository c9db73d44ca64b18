# Regenerates the sounds into OUT with the generator GEN and checks they equal the committed ones in REF.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GEN} --sounds ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${rc}")
endif()
foreach(name system welcome goodbye tabs button beeper)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}.wav ${REF}/${name}.wav
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${name}.wav differs from the generator's; run: zlvartgen --sounds data/sounds")
  endif()
endforeach()
