# pdv_area(NAME [DEPENDS targets...] [EXCLUDE files...]): one static library for src/NAME/, from every source
# under it, so that adding a file needs no edit here.
function(pdv_area name)
    cmake_parse_arguments(A "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(file ${A_EXCLUDE})
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${A_DEPENDS})
endfunction()

# pdv_tests(AREA [DEPENDS targets...]): one test program for tests/AREA/, run by ctest as one
# test that writes its report where scripts/test sums them up.
function(pdv_tests area)
    cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h")
    if(NOT sources)
        return()
    endif()
    add_executable(test_${area} ${sources})
    target_link_libraries(test_${area} PRIVATE testsupport ${A_DEPENDS})
    add_test(NAME ${area} COMMAND test_${area} --gtest_output=xml:${PDV_TEST_RESULTS}/${area}.xml)
    set_tests_properties(${area} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()
