# Helpers that keep each folder's CMakeLists.txt to one line per file or test.

# Warnings are fixed, not silenced.
function(tillora_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Links with LLVM's linker where it is installed (scripts/setup.sh installs it). GNU ld took 12 s
# for the app library and 0.7 s for each of the 250 test programs, a third of a build whose
# compiles come from the cache; lld links the library in about 1 s and a test in 0.3 s.
function(tillora_fast_linker)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld TILLORA_HAS_LLD)
    if(TILLORA_HAS_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endfunction()

# Adds C++ sources of the current folder to the app library. The folder also goes on the
# library's private include path: Qt 6.4's type registrar includes QML_ELEMENT headers by
# bare file name.
function(tillora_add_sources)
    set(files)
    foreach(f IN LISTS ARGN)
        list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    target_sources(tillora_app PRIVATE ${files})
    target_include_directories(tillora_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    tillora_unity_groups(${files})
endfunction()

# Unity builds: about half of each file's compile time was parsing the same Qt and QCoro headers,
# so the app library compiles the C++ files of one folder together, a few at a time
# (TILLORA_UNITY_BUILD, on by default; -DTILLORA_UNITY_BUILD=OFF compiles every file alone).
# Groups never reach across folders, so a new file can only meet its own siblings. Files of one
# group share their anonymous namespaces: two helpers of the same name clash, and the second file
# goes into tillora_compile_alone() (or a helper is renamed).
set(TILLORA_UNITY_GROUP_SIZE 8)
function(tillora_unity_groups)
    if(NOT TILLORA_UNITY_BUILD)
        return()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    set(index 0)
    foreach(f IN LISTS ARGN)
        if(f MATCHES "\\.cpp$")
            math(EXPR chunk "${index} / ${TILLORA_UNITY_GROUP_SIZE}")
            set_source_files_properties(${f} TARGET_DIRECTORY tillora_app PROPERTIES UNITY_GROUP "${folder}_${chunk}")
            math(EXPR index "${index} + 1")
        endif()
    endforeach()
endfunction()

# tillora_compile_alone(<files...>): files of the current folder kept out of its unity group,
# because a file-local helper shares its name with one of a sibling (or of a header), or because
# its coroutines keep file-local types in their frames (GCC warns about their linkage,
# -Wsubobject-linkage, in a file included into another).
function(tillora_compile_alone)
    foreach(f IN LISTS ARGN)
        set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} TARGET_DIRECTORY tillora_app
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# The C++ that the QML compiler generates (one file per view, everything inside a namespace of
# its own, including the same Qt headers) is compiled in groups of 40: that was a third of the
# whole build, nearly all of it the headers. Call after qt_add_qml_module.
function(tillora_unity_qml target)
    if(NOT TILLORA_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/${target}_.*_qml\\.cpp$")
    list(SORT sources)
    set(index 0)
    foreach(f IN LISTS sources)
        math(EXPR chunk "${index} / 40")
        set_source_files_properties(${f} PROPERTIES UNITY_GROUP "qml_${chunk}")
        math(EXPR index "${index} + 1")
    endforeach()
endfunction()

# Adds QML views of the current folder to the Tillora QML module. The module itself is
# declared once, after every folder has added its files (src/CMakeLists.txt).
function(tillora_add_qml)
    # Paths relative to src/ give the views their module paths ("app/TilloraApp.qml").
    foreach(f IN LISTS ARGN)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/${f})
        set_property(GLOBAL APPEND PROPERTY TILLORA_QML_FILES ${rel})
    endforeach()
endfunction()

# Adds a QML singleton view (a file starting with "pragma Singleton") of the current folder.
function(tillora_add_qml_singleton)
    foreach(f IN LISTS ARGN)
        set_source_files_properties(${f} DIRECTORY ${PROJECT_SOURCE_DIR}/src PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endforeach()
    tillora_add_qml(${ARGN})
endfunction()

# Qt's test library puts the test's build folder into its compile flags (for QFINDTESTDATA, which
# the tests do not use), so each clone in another folder compiled every test again instead of
# taking it from ccache. A fixed value keeps the flags the same in every clone; the source folder
# it also adds is left out of ccache's hash by scripts/build.sh.
function(tillora_same_in_every_clone target)
    set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ".")
endfunction()

# tillora_qt_tool_wrapper(<variable> <Qt tool target> <template> <name>): configures a wrapper
# script of ours around one of Qt's build tools into build/tools/<name>, the real tool's path
# standing in the template as @TILLORA_REAL_TOOL@, and sets <variable> to the wrapper's path
# (empty when the tool is not found).
function(tillora_qt_tool_wrapper variable tool template name)
    get_target_property(real ${tool} IMPORTED_LOCATION_RELEASE)
    if(NOT real)
        get_target_property(real ${tool} IMPORTED_LOCATION)
    endif()
    if(NOT real)
        set(${variable} "" PARENT_SCOPE)
        return()
    endif()
    set(TILLORA_REAL_TOOL "${real}")
    set(wrapper "${CMAKE_BINARY_DIR}/tools/${name}")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/${template}" "${wrapper}" @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
    set(${variable} "${wrapper}" PARENT_SCOPE)
endfunction()

# tillora_perl_tool(<target> <property> <Qt tool target> <template> <name>): sets the target's
# <property> to a Perl wrapper of ours around one of Qt's build tools, where Perl is installed.
function(tillora_perl_tool target property tool template name)
    find_program(TILLORA_PERL perl)
    if(NOT TILLORA_PERL)
        return()
    endif()
    tillora_qt_tool_wrapper(wrapper ${tool} ${template} ${name})
    if(wrapper)
        set_target_properties(${target} PROPERTIES ${property} "${wrapper}")
    endif()
endfunction()

# The QML compiler writes the locals of its generated C++ in a different order on every run, so
# each fresh clone compiled all of it again instead of taking it from ccache. The target's QML is
# compiled through a wrapper that puts them in one order (cmake/stable-qmlcachegen.pl.in says why
# that is safe) and takes a view's result from the build tools' result cache while its inputs are
# unchanged. Call before qt_add_qml_module.
function(tillora_stable_qml_compiler target)
    tillora_perl_tool(${target} QT_QMLCACHEGEN_EXECUTABLE Qt6::qmlcachegen stable-qmlcachegen.pl.in stable-qmlcachegen)
endfunction()

# The app library's moc runs go through the build tools' result cache (cmake/ToolCache.pm says
# why and how it knows a stored result still holds).
function(tillora_cached_moc target)
    tillora_perl_tool(${target} AUTOMOC_EXECUTABLE Qt6::moc cached-moc.pl.in cached-moc)
endfunction()

# The tests, benchmarks and their tools run moc with the project's include folders only
# (cmake/project-moc.sh.in says why and when it falls back to all of them). Their moc runs were a
# quarter of a cold build, and ccache serves none of them.
function(tillora_project_moc target)
    get_property(wrapper GLOBAL PROPERTY TILLORA_PROJECT_MOC)
    if(NOT wrapper)
        tillora_qt_tool_wrapper(wrapper Qt6::moc project-moc.sh.in project-moc)
        if(NOT wrapper)
            return()
        endif()
        set_property(GLOBAL PROPERTY TILLORA_PROJECT_MOC "${wrapper}")
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
endfunction()

# Tests, benchmarks and the test tools carry line tables only (-g1): backtraces and sanitizer
# reports still name the function, file and line, and their full debug information was a quarter
# of their compile time and most of their link time. The app library keeps full debug information.
function(tillora_line_tables_only target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# Test code (the tests and their tools, not the benchmarks, which must time optimised code) is
# optimised lightly (-O1): a test's compile time is mostly instantiating and generating the code
# of the Qt and project templates it uses, and -O2 took a third more of it than -O1. The app
# library the tests run against keeps -O2. The sanitizers recommend -O1 for the code they watch.
function(tillora_test_code target)
    tillora_line_tables_only(${target})
    tillora_project_moc(${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
endfunction()

# tillora_add_test(<name> <sources...>): one QtTest executable, registered with CTest and run
# under the offscreen platform.
function(tillora_add_test name)
    qt_add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE tillora_app tillora_test_support Qt6::Test)
    tillora_same_in_every_clone(${name})
    tillora_test_code(${name})
    tillora_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QML_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml;TILLORA_TEST=1"
        TIMEOUT 300)
endfunction()

# tillora_add_bench(<name> <sources...>): built with everything else, run by scripts/bench.sh.
function(tillora_add_bench name)
    qt_add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE tillora_app tillora_test_support Qt6::Test)
    tillora_same_in_every_clone(${name})
    tillora_line_tables_only(${name})
    tillora_project_moc(${name})
    tillora_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY TILLORA_BENCHMARKS ${name})
endfunction()

# The API base must be https, or http on a loopback host (the fake and demo back-ends).
function(tillora_check_api_base url)
    if(url MATCHES "^https://[^/]+.*/api$")
        return()
    endif()
    if(url MATCHES "^http://(127\\.0\\.0\\.1|localhost|\\[::1\\])(:[0-9]+)?/(.*/)?api$")
        return()
    endif()
    message(FATAL_ERROR "TILLORA_API_BASE must be an https address ending in /api "
                        "(http only on 127.0.0.1, ::1 or localhost); got '${url}'")
endfunction()
