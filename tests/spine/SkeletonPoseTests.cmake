# Poses real skeleton exports with our runtime (tools/skeleton-pose) and
# compares them with reference poses made by the format's own runtime. The
# exports and references are kept in the repository so that a clean clone
# can run the tests; another folder of the same layout can be given instead.
set(HALVENOR_SKELETON_TESTDATA "${CMAKE_SOURCE_DIR}/tests/data/skeletons" CACHE PATH
    "Folder with one sub-folder per export: the export, its atlas and reference.json")

find_package(Python3 COMPONENTS Interpreter QUIET)
if(NOT Python3_Interpreter_FOUND)
    message(STATUS "skeleton-pose tests left out: no python3 to compare the poses")
    return()
endif()

foreach(example spineboy powerup)
    set(folder "${HALVENOR_SKELETON_TESTDATA}/${example}")
    if(NOT EXISTS "${folder}/reference.json")
        message(STATUS "skeleton-pose.${example} left out: no ${folder}/reference.json")
        continue()
    endif()
    # The reference names its export files.
    file(READ "${folder}/reference.json" reference)
    string(JSON json_file ERROR_VARIABLE json_error GET "${reference}" files json)
    string(JSON atlas_file ERROR_VARIABLE atlas_error GET "${reference}" files atlas)
    if(json_error OR atlas_error)
        message(STATUS "skeleton-pose.${example} left out: ${folder}/reference.json names no files")
        continue()
    endif()
    add_test(NAME skeleton-pose.${example}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run-pose-check.sh
                     $<TARGET_FILE:skeleton-pose> ${Python3_EXECUTABLE}
                     ${CMAKE_SOURCE_DIR}/tools/skeleton-pose/compare-poses.py
                     ${folder} ${json_file} ${atlas_file}
                     ${CMAKE_BINARY_DIR}/skeleton-pose/${example}.json)
    set_tests_properties(skeleton-pose.${example} PROPERTIES LABELS unit TIMEOUT 120)
endforeach()
