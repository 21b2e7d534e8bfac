# Compresses IN into OUT with the system's compressor (SZDD), which names its result after
# the input with "_" appended; the copy it works on lies beside OUT, so IN stays untouched.
get_filename_component(out_dir "${OUT}" DIRECTORY)
set(work "${OUT}.work")
file(COPY_FILE "${IN}" "${work}")
execute_process(COMMAND "${MSCOMPRESS}" "${work}" RESULT_VARIABLE status)
file(REMOVE "${work}")
if(NOT status EQUAL 0 OR NOT EXISTS "${work}_")
    message(FATAL_ERROR "compressing ${IN} failed")
endif()
file(RENAME "${work}_" "${OUT}")
