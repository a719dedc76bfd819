# Windows builds: the test programs are cross-built and run by CTest under
# Wine, one CTest test per program and locale, each in a prefix of its own
# inside the build tree (wine/<test>), copied from a template booted once per
# locale (prefix-template.sh; the fixture wine.template[.hu]). Every program
# runs in C.UTF-8 and again, as <test>.hu, in hu_HU.UTF-8, where Wine's ANSI
# code page is 1250, a Hungarian user's. The x86 build's tests are skipped,
# with the reason, on a machine that cannot run 32-bit code.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TOVRA_WINE_ARCH x86)
else()
  set(TOVRA_WINE_ARCH x64)
endif()
set(TOVRA_WINE_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run-in-wine.sh)
set(TOVRA_WINE_DISPLAY ${CMAKE_CURRENT_LIST_DIR}/with-display.sh)
set(TOVRA_WINE_TEMPLATE_TOOL ${CMAKE_CURRENT_LIST_DIR}/prefix-template.sh)
set(TOVRA_WINE_PREFIXES ${CMAKE_BINARY_DIR}/wine)
set(TOVRA_WINE_CLASSIC_COLOURS ${CMAKE_CURRENT_LIST_DIR}/classic-colours.reg)
set(TOVRA_WINE_DESKTOP_WINDOW ${CMAKE_CURRENT_LIST_DIR}/desktop-window.reg)
set(TOVRA_WINE_LOCALES C.UTF-8 hu_HU.UTF-8)

# What a test's name ends in for a locale: nothing for C.UTF-8, the
# language after a full stop for the others (".hu").
function(tovra_wine_suffix locale out)
  set(suffix "")
  if(NOT locale STREQUAL "C.UTF-8")
    string(REGEX MATCH "^[a-z]+" language ${locale})
    set(suffix ".${language}")
  endif()
  set(${out} "${suffix}" PARENT_SCOPE)
endfunction()

# The template of one locale: booted before the first test that needs it,
# checked and removed after the last.
function(tovra_wine_template locale)
  tovra_wine_suffix(${locale} suffix)
  set(template ${TOVRA_WINE_PREFIXES}/template${suffix})
  add_test(NAME wine.template${suffix}.make
    COMMAND ${TOVRA_WINE_TEMPLATE_TOOL} make ${template} ${TOVRA_WINE_ARCH})
  add_test(NAME wine.template${suffix}.retire COMMAND ${TOVRA_WINE_TEMPLATE_TOOL} retire ${template})
  # COST: every other test waits for a template, so they boot first.
  set_tests_properties(wine.template${suffix}.make PROPERTIES
    FIXTURES_SETUP wine.template${suffix} SKIP_RETURN_CODE 77 TIMEOUT 300 ENVIRONMENT LC_ALL=${locale}
    COST 200)
  set_tests_properties(wine.template${suffix}.retire PROPERTIES
    FIXTURES_CLEANUP wine.template${suffix} TIMEOUT 60)
endfunction()
foreach(locale IN LISTS TOVRA_WINE_LOCALES)
  tovra_wine_template(${locale})
endforeach()

# tovra_wine_add(NAME LOCALE ENVIRONMENT COMMAND...): one run of a test in
# one locale, in a prefix copied from that locale's template; "@PREFIX@"
# and "@TEMPLATE@" in the command stand for the two folders.
function(tovra_wine_add name locale environment)
  tovra_wine_suffix(${locale} suffix)
  set(command ${ARGN})
  list(TRANSFORM command REPLACE "@TEMPLATE@" "${TOVRA_WINE_PREFIXES}/template${suffix}")
  list(TRANSFORM command REPLACE "@PREFIX@" "${TOVRA_WINE_PREFIXES}/${name}${suffix}")
  add_test(NAME ${name}${suffix} COMMAND ${command})
  list(APPEND environment "LC_ALL=${locale}")
  set_tests_properties(${name}${suffix} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
    FIXTURES_REQUIRED wine.template${suffix} ENVIRONMENT "${environment}")
endfunction()

# tovra_wine_test(NAME COMMAND program [args...] [HOST_COMMAND shell-command])
function(tovra_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HOST_COMMAND" "COMMAND")
  set(environment "TOVRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(arg_HOST_COMMAND)
    list(APPEND environment "WINE_RUN_HOST_COMMAND=${arg_HOST_COMMAND}")
  endif()
  foreach(locale IN LISTS TOVRA_WINE_LOCALES)
    tovra_wine_add(${name} ${locale} "${environment}"
      ${TOVRA_WINE_RUNNER} ${TOVRA_WINE_ARCH} @TEMPLATE@ @PREFIX@ ${arg_COMMAND})
  endforeach()
endfunction()


# The engine on the program's real host, read back from outside the program.
add_executable(install_probe ${CMAKE_CURRENT_LIST_DIR}/InstallProbe.cpp)
target_link_libraries(install_probe PRIVATE tovra_engine tovra_host)
tovra_wine_test(wine.install_readback COMMAND $<TARGET_FILE:install_probe>
  HOST_COMMAND "${CMAKE_CURRENT_LIST_DIR}/check-install.sh '${TOVRA_PAYLOAD_FILES_DIR}'")

# The program file from outside: PE kind, imports, payload resources, icon
# and version record. The test program that carries the payload stands in
# for Setup.exe until the windows exist; then Setup.exe is checked too.
if(TOVRA_WINE_ARCH STREQUAL "x86")
  set(pe_machine i386)
else()
  set(pe_machine x86-64)
endif()
function(tovra_pe_check name target subsystem)
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check-pe.py
            --exe $<TARGET_FILE:${target}> --machine ${pe_machine} --subsystem ${subsystem}
            --objdump ${CMAKE_OBJDUMP} --windres ${CMAKE_RC_COMPILER}
            --script ${PROJECT_SOURCE_DIR}/payload/Setup.rc ${ARGN})
endfunction()
# Everything that carries the payload is laid out for the loader to map.
tovra_pe_check(pe.test_program install_probe console --file-alignment 4096)
if(TARGET Setup)
  # The program without its payload is about 1200 KiB (x86; of it 115 KiB
  # the banner at 150 and 200 %, kept as JPEG files, and 70 KiB the glyphs
  # and the icon at those scales, as bitmaps); iostreams once added 650 KiB
  # unnoticed, so a ceiling with room for growth below that catches it.
  # ole32 (COM, for the shortcuts) waits until a shortcut is made.
  # oleacc and oleaut32 wait for the first question of a screen reader.
  tovra_pe_check(pe.setup Setup gui --max-code-kib 1536 --loaded-on-demand ole32.dll
    --loaded-on-demand oleacc.dll --loaded-on-demand oleaut32.dll --file-alignment 4096)
endif()

# tovra_wine_display_test(NAME program): a program whose windows need a
# display, run whole under Wine on a private Xvfb at 96 dpi with a window
# manager (with-display.sh says why).
# Every prefix of a display test gets the classic colour scheme
# (classic-colours.reg) and one desktop window holding every window
# (desktop-window.reg), with any further settings, in one start of the
# registry editor: under load a second start right after the first, now
# and then, could not start ("ShellExecuteEx failed: Internal error").
function(tovra_wine_prepare out)
  set(files Z:${TOVRA_WINE_CLASSIC_COLOURS} Z:${TOVRA_WINE_DESKTOP_WINDOW})
  foreach(extra IN LISTS ARGN)
    list(APPEND files Z:${extra})
  endforeach()
  list(JOIN files " " files)
  set(${out} "\"$WINE\" regedit /S ${files}" PARENT_SCOPE)
endfunction()

function(tovra_wine_display_test name program)
  tovra_wine_prepare(prepare)
  set(environment "TOVRA_SOURCE_DIR=${PROJECT_SOURCE_DIR};WINE_RUN_PREPARE_COMMAND=${prepare}")
  foreach(locale IN LISTS TOVRA_WINE_LOCALES)
    tovra_wine_add(${name} ${locale} "${environment}"
      ${TOVRA_WINE_DISPLAY} ${TOVRA_WINE_RUNNER} ${TOVRA_WINE_ARCH} @TEMPLATE@ @PREFIX@ ${program})
    tovra_wine_suffix(${locale} suffix)
    # The stress command (tests/stress.py) runs what is labelled so.
    set_tests_properties(${name}${suffix} PROPERTIES LABELS display)
  endforeach()
endfunction()

# tovra_wine_dpi_test(NAME program DPI): a display test at another DPI than
# 96, in the C locale only (what a DPI changes is the layout, not the
# texts). The prefix's LogPixels is set before the wineserver starts again,
# which is when Wine reads it, and the desktop window is the 1024 x 768 of
# the other display tests at that scale, as a scaled screen is: Wine keeps
# windows inside the desktop. TOVRA_EXPECTED_DPI tells the program which
# DPI it must find, so a prefix that kept 96 fails rather than passes.
function(tovra_wine_dpi_test name program dpi)
  set(reg ${TOVRA_WINE_PREFIXES}/logpixels-${dpi}.reg)
  math(EXPR hex "${dpi}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex ${hex})
  string(LENGTH ${hex} digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  math(EXPR width "1024 * ${dpi} / 96")
  math(EXPR height "768 * ${dpi} / 96")
  file(WRITE ${reg} "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
    "\"LogPixels\"=dword:${zeros}${hex}\n\n"
    "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n\"Default\"=\"${width}x${height}\"\n")
  tovra_wine_prepare(prepare ${reg})
  set(environment "TOVRA_SOURCE_DIR=${PROJECT_SOURCE_DIR};WINE_RUN_PREPARE_COMMAND=${prepare}")
  list(APPEND environment "TOVRA_EXPECTED_DPI=${dpi}")
  tovra_wine_add(${name} C.UTF-8 "${environment}"
    ${TOVRA_WINE_DISPLAY} ${TOVRA_WINE_RUNNER} ${TOVRA_WINE_ARCH} @TEMPLATE@ @PREFIX@ ${program})
  set_tests_properties(${name} PROPERTIES LABELS display)
endfunction()

# tovra_wine_scheme_test(NAME program SCHEME): a display test under another
# colour scheme (SCHEME.reg beside this file, loaded over the classic one
# before the wineserver starts again), in the C locale only.
# TOVRA_COLOUR_SCHEME tells the program which.
function(tovra_wine_scheme_test name program scheme)
  tovra_wine_prepare(prepare ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${scheme}.reg)
  set(environment "TOVRA_SOURCE_DIR=${PROJECT_SOURCE_DIR};WINE_RUN_PREPARE_COMMAND=${prepare}")
  list(APPEND environment "TOVRA_COLOUR_SCHEME=${scheme}")
  tovra_wine_add(${name} C.UTF-8 "${environment}"
    ${TOVRA_WINE_DISPLAY} ${TOVRA_WINE_RUNNER} ${TOVRA_WINE_ARCH} @TEMPLATE@ @PREFIX@ ${program})
  set_tests_properties(${name} PROPERTIES LABELS display)
endfunction()

# The manifest check itself: it must fail on each way a manifest can say
# otherwise (run as invoker, DPI aware, Common Controls 6, missing, ...).
add_test(NAME pe.manifest_check
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_pe_test.py
          --windres ${CMAKE_RC_COMPILER} --manifest ${PROJECT_SOURCE_DIR}/payload/Setup.manifest)

# Setup.exe signed as a release is (scripts/sign-setup.sh, a throw-away CA),
# checked with osslsigncode, and each refusal of the script. The keyboard
# installation's success case (tests/e2e) runs this signed copy: what ships
# is what is installed with, and a signature that disturbed the resources
# would show there.
if(TARGET Setup)
  set(TOVRA_SIGNED_SETUP ${CMAKE_BINARY_DIR}/signing/Setup.exe)
  add_test(NAME sign.setup
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/sign-test.sh $<TARGET_FILE:Setup> ${TOVRA_SIGNED_SETUP}
            ${CMAKE_BINARY_DIR}/signing/work)
  set_tests_properties(sign.setup PROPERTIES TIMEOUT 120 FIXTURES_SETUP signed_setup)
endif()
