# Sources are compiled in unity batches (the Qt headers are parsed once a batch, not once a file);
# SOLO names the files whose file-local names clash with another file's, compiled on their own.
function(pdv_solo)
    foreach(file ${ARGN})
        set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# pdv_area(NAME [DEPENDS targets...] [EXCLUDE files...] [SOLO files...]): one static library for src/NAME/,
# from every source under it, so that adding a file needs no edit here.
function(pdv_area name)
    cmake_parse_arguments(A "" "" "DEPENDS;EXCLUDE;SOLO" ${ARGN})
    pdv_solo(${A_SOLO})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(file ${A_EXCLUDE})
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${A_DEPENDS})
endfunction()

# pdv_tests(AREA [DEPENDS targets...] [EXCLUDE files...] [PROPERTIES name value...]): one test program for tests/AREA/;
# ctest runs each of its test files (*_test.cpp) as a test of its own, so that ctest -j spreads
# them over the cores while each process still pays the start of Qt and Firebird once per file.
# Each writes its report to AREA/FILE.xml, where scripts/test sums them up.
function(pdv_tests area)
    cmake_parse_arguments(A "" "" "DEPENDS;EXCLUDE;PROPERTIES;SOLO" ${ARGN})
    foreach(file ${A_SOLO})
        pdv_solo("${area}/${file}")
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h")
    foreach(file ${A_EXCLUDE})
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${area}/${file}")
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(test_${area} ${sources})
    target_link_libraries(test_${area} PRIVATE testsupport ${A_DEPENDS})
    # The test files themselves unoptimised (the areas they test stay at -O2): they spend their time
    # in the areas and the engine, and compile in half the time of -O2.
    target_compile_options(test_${area} PRIVATE $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo>>:-O0>)
    foreach(source ${sources})
        get_filename_component(arquivo "${source}" NAME)
        if(NOT arquivo MATCHES "_test\\.cpp$")
            continue()
        endif()
        get_filename_component(nome "${source}" NAME_WE)
        add_test(NAME ${area}.${nome}
                 COMMAND test_${area} --pdv_arquivo=${arquivo}
                         --gtest_output=xml:${PDV_TEST_RESULTS}/${area}/${nome}.xml)
        set_tests_properties(${area}.${nome} PROPERTIES TIMEOUT 900 ${A_PROPERTIES})
    endforeach()
endfunction()
