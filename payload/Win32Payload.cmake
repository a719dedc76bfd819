# Windows: windres compiles Setup.rc into RT_RCDATA resources of the program
# and Program.rc into its version record, icon and manifest. The check runs
# first and writes its stamp only for a sound edition; the resources wait
# for it.
set(PAYLOAD_STAMP ${CMAKE_CURRENT_BINARY_DIR}/payload.checked)
add_custom_command(OUTPUT ${PAYLOAD_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${PAYLOAD_TOOL} check --script ${PAYLOAD_SCRIPT}
          --search ${CMAKE_CURRENT_SOURCE_DIR} --search ${payload_dir}
          --stamp ${PAYLOAD_STAMP} --depfile ${PAYLOAD_STAMP}.d
  DEPENDS ${PAYLOAD_TOOL} ${PAYLOAD_SCRIPT} ${standins}
  DEPFILE ${PAYLOAD_STAMP}.d
  COMMENT "Checking the payload")
add_custom_target(tovra_payload_check DEPENDS ${PAYLOAD_STAMP})

# windres finds the files the script names in its include folders, in the
# order the check searched them. The payload files are no dependencies
# windres reports, so the stamp (rewritten whenever one changes) stands in.
set(PROGRAM_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/Program.rc)
add_library(tovra_payload_resources OBJECT ${PAYLOAD_SCRIPT} ${PROGRAM_SCRIPT})
target_include_directories(tovra_payload_resources PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR} ${payload_dir} ${PROJECT_SOURCE_DIR}/assets)
set_source_files_properties(${PAYLOAD_SCRIPT} PROPERTIES OBJECT_DEPENDS ${PAYLOAD_STAMP})
set_source_files_properties(${PROGRAM_SCRIPT} PROPERTIES
  OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/icon.ico;${CMAKE_CURRENT_SOURCE_DIR}/Setup.manifest")
add_dependencies(tovra_payload_resources tovra_payload_check)

# Resource objects define no symbol, so a static library would never pull
# them in: every executable that links the payload gets the objects.
add_library(tovra_payload INTERFACE)
target_link_libraries(tovra_payload INTERFACE $<TARGET_OBJECTS:tovra_payload_resources> tovra_platform)
# Sections that start on page boundaries in the file, as they do in memory:
# the loader then maps them from the file. At ld's default of 512 bytes
# Wine reads the whole image, payload and all, into memory before the
# program's first line (5 s for a payload of 1 GiB).
target_link_options(tovra_payload INTERFACE -Wl,--file-alignment=4096)
