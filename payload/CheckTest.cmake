# Runs make_payload.py's check on small editions in a scratch folder: a
# sound one must pass and yield the assembler file, each broken one must
# stop with its message and yield nothing.
#   cmake -DPYTHON=python3 -DTOOL=make_payload.py -DWORK=<scratch> -P CheckTest.cmake
cmake_minimum_required(VERSION 3.25)
set(good_list "File.Lst\r\nsub\\a-b.txt\r\n1.0\r\n")
set(good_script "LANGUAGE 0x15, 0x01\n// comment\nFILE_LST RCDATA \"file.lst\"\nsub_a_b_txt RCDATA \"a-b.txt\"\n")

# name | list text | script text | expected message ("" = passes)
set(cases
  "sound|${good_list}|${good_script}|"
  "unlisted|File.Lst\r\nextra.dat\r\n1.0\r\n|${good_script}|file.lst line 2: \"extra.dat\" derives to EXTRA_DAT, which Setup.rc does not define"
  "leading_blank|file.lst\r\n a.txt\r\n1.0\r\n|${good_script}|file.lst line 2: \" a.txt\" derives to _A_TXT, which Setup.rc does not define"
  "empty_line|file.lst\r\n\r\nsub\\a-b.txt\r\n1.0\r\n|${good_script}|file.lst line 2 is empty, which names no resource"
  "missing_file|${good_list}|${good_script}GONE_BIN RCDATA \"gone.bin\"\n|Setup.rc line 5: file \"gone.bin\" of GONE_BIN not found"
  "no_list|${good_list}|SUB_A_B_TXT RCDATA \"a-b.txt\"\n|Setup.rc defines no FILE_LST, the file list"
  "bad_line|${good_list}|${good_script}BAD RCDATA bad.bin\n|Setup.rc line 5: not a NAME RCDATA \"file\" line: BAD RCDATA bad.bin"
  "duplicate|${good_list}|${good_script}FILE_LST RCDATA \"a-b.txt\"\n|Setup.rc line 5: FILE_LST is already defined on line 3"
)

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 list_text)
  list(GET fields 2 script_text)
  list(GET fields 3 expected)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/src ${dir}/files)
  file(WRITE ${dir}/src/file.lst "${list_text}")
  file(WRITE ${dir}/src/Setup.rc "${script_text}")
  file(WRITE ${dir}/files/a-b.txt "payload bytes")
  execute_process(COMMAND ${PYTHON} ${TOOL} assemble --script ${dir}/src/Setup.rc
                  --search ${dir}/src --search ${dir}/files --out ${dir}/payload.S
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(expected STREQUAL "")
    file(READ ${dir}/payload.S asm)
    string(FIND "${asm}" ".incbin \"${dir}/files/a-b.txt\"" at)
    if(NOT status EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${name}: expected success with a-b.txt embedded, got ${status}: ${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${errors}" "${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1 OR EXISTS ${dir}/payload.S)
      message(SEND_ERROR "${name}: expected failure with\n  ${expected}\ngot status ${status}:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
list(LENGTH cases total)
message(STATUS "${total} payload editions checked, ${failures} wrong")
