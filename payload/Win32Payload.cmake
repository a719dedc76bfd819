# Windows: windres compiles Setup.rc into RT_RCDATA resources of the program
# and Program.rc into its version record, icon and manifest. The check runs
# first and writes its stamp only for a sound edition; the resources wait
# for it.
#
# The check also stops a payload too large for the program to start. The
# whole image is mapped as one piece of the process's address space, at
# its base, before the first line runs (README.md, "How large a payload
# can be"):
# - 32-bit: 2 GiB of address space. From the base, 0x00400000, the image
#   must end below the system DLLs that have to load at their own places:
#   the 32-bit ntdll and kernel32 lie above 0x70000000 on Windows and at
#   0x7B600000 and up under Wine. 1,600 MiB of payload end the image near
#   0x64500000, leaving some 180 MiB below them for the heaps, the stacks
#   and the DLLs that can move.
# - 64-bit: the format gives an image 32-bit sizes and offsets (SizeOfImage,
#   each resource's RVA and size, SizeofResource), and Microsoft's linker
#   makes no image of 2 GiB or more; the payload stays 64 MiB below that.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TOVRA_PAYLOAD_MAX_MIB 1600)
  set(payload_program "the 32-bit Setup.exe (windows-x86)")
else()
  set(TOVRA_PAYLOAD_MAX_MIB 1984)
  set(payload_program "the 64-bit Setup.exe (windows-x64)")
endif()
math(EXPR payload_max_bytes "${TOVRA_PAYLOAD_MAX_MIB} * 1024 * 1024")
# The check also writes the digest table (file.dig, FILE_DIG in the script)
# beside the stamp, and windres finds it there.
set(PAYLOAD_STAMP ${CMAKE_CURRENT_BINARY_DIR}/payload.checked)
set(payload_check ${Python3_EXECUTABLE} ${PAYLOAD_TOOL} check --script ${PAYLOAD_SCRIPT}
    --search ${CMAKE_CURRENT_SOURCE_DIR} --search ${payload_dir}
    --max-bytes ${payload_max_bytes} --max-for "${payload_program}")
add_custom_command(OUTPUT ${PAYLOAD_STAMP} BYPRODUCTS ${PAYLOAD_DIGESTS}
  COMMAND ${payload_check} --digests ${PAYLOAD_DIGESTS}
          --stamp ${PAYLOAD_STAMP} --depfile ${PAYLOAD_STAMP}.d
  DEPENDS ${PAYLOAD_TOOL} ${PAYLOAD_SCRIPT} ${standins}
  DEPFILE ${PAYLOAD_STAMP}.d
  COMMENT "Checking the payload"
  VERBATIM)
add_custom_target(tovra_payload_check DEPENDS ${PAYLOAD_STAMP})

# The test fixture's resources: the same script, copied into the folder of
# the damaged file and its table, which windres searches first.
set(damaged_stamp ${PAYLOAD_DAMAGED_DIR}/payload.checked)
set(damaged_script ${PAYLOAD_DAMAGED_DIR}/Setup.rc)
configure_file(${PAYLOAD_SCRIPT} ${damaged_script} COPYONLY)
add_custom_command(OUTPUT ${damaged_stamp}
  BYPRODUCTS ${PAYLOAD_DAMAGED_DIR}/file.dig ${PAYLOAD_DAMAGED_DIR}/${TOVRA_DAMAGED_FILE}
  COMMAND ${payload_check} --digests ${PAYLOAD_DAMAGED_DIR}/file.dig
          --damage ${TOVRA_DAMAGED_RESOURCE} --damaged ${PAYLOAD_DAMAGED_DIR}
          --stamp ${damaged_stamp} --depfile ${damaged_stamp}.d
  DEPENDS ${PAYLOAD_TOOL} ${PAYLOAD_SCRIPT} ${standins}
  DEPFILE ${damaged_stamp}.d
  COMMENT "Making the damaged payload of the test fixture"
  VERBATIM)
add_custom_target(tovra_payload_damaged_check DEPENDS ${damaged_stamp})

# windres finds the files the script names in its include folders, in the
# order the check searched them. The payload files are no dependencies
# windres reports, so the stamp (rewritten whenever one changes) stands in.
set(PROGRAM_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/Program.rc)
set(resource_folders
  ${CMAKE_CURRENT_SOURCE_DIR} ${payload_dir} ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/assets)
add_library(tovra_payload_resources OBJECT ${PAYLOAD_SCRIPT} ${PROGRAM_SCRIPT})
target_include_directories(tovra_payload_resources PRIVATE ${resource_folders})
set_source_files_properties(${PAYLOAD_SCRIPT} PROPERTIES OBJECT_DEPENDS ${PAYLOAD_STAMP})
set_source_files_properties(${PROGRAM_SCRIPT} PROPERTIES
  OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/icon.ico;${CMAKE_CURRENT_SOURCE_DIR}/Setup.manifest")
add_dependencies(tovra_payload_resources tovra_payload_check)

add_library(tovra_payload_resources_damaged OBJECT ${damaged_script} ${PROGRAM_SCRIPT})
target_include_directories(tovra_payload_resources_damaged PRIVATE
  ${PAYLOAD_DAMAGED_DIR} ${resource_folders})
set_source_files_properties(${damaged_script} PROPERTIES OBJECT_DEPENDS ${damaged_stamp})
add_dependencies(tovra_payload_resources_damaged tovra_payload_damaged_check)

# Resource objects define no symbol, so a static library would never pull
# them in: every executable that links the payload gets the objects.
# Sections that start on page boundaries in the file, as they do in memory:
# the loader then maps them from the file. At ld's default of 512 bytes
# Wine reads the whole image, payload and all, into memory before the
# program's first line (5 s for a payload of 1 GiB).
foreach(variant "" _damaged)
  add_library(tovra_payload${variant} INTERFACE)
  target_link_libraries(tovra_payload${variant} INTERFACE
    $<TARGET_OBJECTS:tovra_payload_resources${variant}> tovra_platform)
  target_link_options(tovra_payload${variant} INTERFACE -Wl,--file-alignment=4096)
endforeach()
