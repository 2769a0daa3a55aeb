# Precompiled headers: the Qt, standard and widest project headers that nearly every source
# includes, parsed once for the build instead of once a compilation. One for the areas and their
# programs, one for the test programs (a precompiled header serves only compilations at its own
# optimisation level); every target takes one of the two (REUSE_FROM), so none builds its own.
# Only headers of the lowest area go in: a library never sees a higher area's declarations.
set(PDV_CABECALHOS_PRECOMPILADOS
    <algorithm> <array> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <set>
    <string> <thread> <utility> <vector>
    <QApplication> <QByteArray> <QComboBox> <QCoreApplication> <QDate> <QDateTime> <QDialog> <QDir>
    <QElapsedTimer> <QEventLoop> <QFile> <QFileInfo> <QFormLayout> <QGridLayout> <QHBoxLayout> <QHash>
    <QHeaderView> <QJsonArray> <QJsonDocument> <QJsonObject> <QKeyEvent> <QLabel> <QLineEdit> <QList>
    <QMap> <QMutex> <QObject> <QPointer> <QProcess> <QPushButton> <QRegularExpression> <QSet>
    <QSettings> <QString> <QStringList> <QTableWidget> <QTcpServer> <QTcpSocket> <QTemporaryDir>
    <QThread> <QTimer> <QVBoxLayout> <QVector> <QWidget>
    "${PROJECT_SOURCE_DIR}/src/common/estado.h" "${PROJECT_SOURCE_DIR}/src/common/valores.h"
    "${PROJECT_SOURCE_DIR}/src/common/caminhos.h" "${PROJECT_SOURCE_DIR}/src/common/calendario.h"
    "${PROJECT_SOURCE_DIR}/src/common/mensagens.h" "${PROJECT_SOURCE_DIR}/src/common/texto.h"
    "${PROJECT_SOURCE_DIR}/src/common/arquivo_texto.h" "${PROJECT_SOURCE_DIR}/src/common/campos.h"
    "${PROJECT_SOURCE_DIR}/src/common/codec.h" "${PROJECT_SOURCE_DIR}/src/common/relogio.h"
    "${PROJECT_SOURCE_DIR}/src/common/config_ini.h" "${PROJECT_SOURCE_DIR}/src/common/dialogs/frmmytimerdialog.h")
set(PDV_CABECALHOS_PRECOMPILADOS_TESTES ${PDV_CABECALHOS_PRECOMPILADOS} <QTest> <gtest/gtest.h>
    "${PROJECT_SOURCE_DIR}/tests/support/espera_teste.h" "${PROJECT_SOURCE_DIR}/tests/support/estacao_temporaria.h"
    "${PROJECT_SOURCE_DIR}/tests/support/operador_roteirizado.h")
set(PDV_LOTE_TESTES 24 CACHE STRING "Test files per unity batch of a test program")
option(PDV_PRECOMPILADOS "Precompiled headers for the areas and the test programs" ON)
# The test programs' own files are compiled unoptimised (pdv_tests): so is their header.
set(PDV_OPCOES_TESTES $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo,Testes>>:-O0>)
if(PDV_PRECOMPILADOS)
    add_library(pdv_precompilados OBJECT "${PROJECT_SOURCE_DIR}/cmake/precompilados.cpp")
    target_include_directories(pdv_precompilados PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(pdv_precompilados PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
    target_precompile_headers(pdv_precompilados PRIVATE ${PDV_CABECALHOS_PRECOMPILADOS})
endif()

# pdv_precompilados(TARGET [TESTES]): the target's compilations take the areas' precompiled header,
# or with TESTES the test programs'. The test programs' one is made in the folder of the first test
# program, as Qt Test defines the folder of each compilation and a precompiled header serves only
# compilations that define it alike.
function(pdv_precompilados alvo)
    if(NOT PDV_PRECOMPILADOS)
        return()
    endif()
    if("TESTES" IN_LIST ARGN)
        if(NOT TARGET pdv_precompilados_testes)
            add_library(pdv_precompilados_testes OBJECT "${PROJECT_SOURCE_DIR}/cmake/precompilados.cpp")
            target_include_directories(pdv_precompilados_testes PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
            target_link_libraries(pdv_precompilados_testes PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test
                                  GTest::gtest)
            target_compile_options(pdv_precompilados_testes PRIVATE ${PDV_OPCOES_TESTES})
            target_precompile_headers(pdv_precompilados_testes PRIVATE ${PDV_CABECALHOS_PRECOMPILADOS_TESTES})
        endif()
        target_precompile_headers(${alvo} REUSE_FROM pdv_precompilados_testes)
    else()
        target_precompile_headers(${alvo} REUSE_FROM pdv_precompilados)
    endif()
endfunction()

# Sources are compiled in unity batches (the Qt headers are parsed once a batch, not once a file);
# SOLO names the files whose file-local names clash with another file's, compiled on their own.
function(pdv_solo)
    foreach(file ${ARGN})
        set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# Whether the target compiles against Qt Widgets (a precompiled header made with it serves only
# such compilations), through an area, a library of ours or Qt itself.
function(pdv_usa_widgets alvo resultado)
    set(${resultado} FALSE PARENT_SCOPE)
    get_target_property(itens ${alvo} LINK_LIBRARIES)
    if(NOT itens)
        return()
    endif()
    get_property(areas GLOBAL PROPERTY PDV_AREAS)
    foreach(item ${itens})
        if(item STREQUAL "Qt6::Widgets" OR item IN_LIST areas)
            set(${resultado} TRUE PARENT_SCOPE)
            return()
        endif()
        if(TARGET ${item} AND NOT item MATCHES "::")
            pdv_usa_widgets(${item} usa)
            if(usa)
                set(${resultado} TRUE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
endfunction()

# Every other program and library of the build on Qt Widgets takes the areas' precompiled header
# too: the programs of the areas, the simulators and the tests' child programs, wherever their
# folder made them. Left out: a target of its own header or of another optimisation level, a
# library of hidden symbols loaded by name (its own compile flags), and those without Widgets.
function(pdv_precompilados_nos_demais)
    if(NOT PDV_PRECOMPILADOS)
        return()
    endif()
    set(pastas "${PROJECT_SOURCE_DIR}")
    while(pastas)
        list(POP_FRONT pastas pasta)
        get_property(subpastas DIRECTORY "${pasta}" PROPERTY SUBDIRECTORIES)
        list(APPEND pastas ${subpastas})
        get_property(alvos DIRECTORY "${pasta}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(alvo ${alvos})
            get_target_property(tipo ${alvo} TYPE)
            if(NOT tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$")
                continue()
            endif()
            get_target_property(proprio ${alvo} PRECOMPILE_HEADERS)
            get_target_property(outro ${alvo} PRECOMPILE_HEADERS_REUSE_FROM)
            get_target_property(opcoes ${alvo} COMPILE_OPTIONS)
            get_target_property(visibilidade ${alvo} CXX_VISIBILITY_PRESET)
            if(proprio OR outro OR visibilidade OR "${opcoes}" MATCHES "-O0")
                continue()
            endif()
            pdv_usa_widgets(${alvo} usa)
            if(usa)
                pdv_precompilados(${alvo})
            endif()
        endforeach()
    endwhile()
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
    set_property(GLOBAL APPEND PROPERTY PDV_AREAS ${name})
    pdv_precompilados(${name})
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
    set_target_properties(test_${area} PROPERTIES UNITY_BUILD_BATCH_SIZE ${PDV_LOTE_TESTES})
    target_link_libraries(test_${area} PRIVATE testsupport ${A_DEPENDS})
    # The test files themselves unoptimised (the areas they test stay at -O2): they spend their time
    # in the areas and the engine, and compile in half the time of -O2.
    target_compile_options(test_${area} PRIVATE ${PDV_OPCOES_TESTES})
    pdv_precompilados(test_${area} TESTES)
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
