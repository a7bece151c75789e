# Shorter first builds on two cores: precompiled Qt headers shared by every
# target, the sources of each library compiled in a few batches (unity build)
# and a faster linker. None of them changes what the code means; each is an
# option so a build can be compared without it.
option(WARMIKA_PCH "Precompile the Qt and standard headers once and share them" ON)
option(WARMIKA_UNITY_BUILD "Compile each library's sources in batches" ON)
set(WARMIKA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
option(WARMIKA_LLD "Link with lld when the compiler can" ON)

# ccache leaves every compile that uses a precompiled header uncached unless
# it is told that the header's macros and times may be trusted and GCC marks
# the header in its preprocessed output.
if(WARMIKA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER)
    list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 _warmika_launcher)
    get_filename_component(_warmika_launcher "${_warmika_launcher}" NAME)
    find_program(WARMIKA_ENV_PROGRAM env)
    if(_warmika_launcher STREQUAL "ccache" AND WARMIKA_ENV_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER ${WARMIKA_ENV_PROGRAM}
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${CMAKE_CXX_COMPILER_LAUNCHER})
        add_compile_options(-fpch-preprocess)
    endif()
endif()

# Two precompiled headers: one over Qt Core for the layers without widgets,
# one that adds Qt Gui and Widgets. A library without Widgets never gets the
# second, so a widget header included there still fails to compile.
set(_warmika_pch_core
    <QByteArray> <QDateTime> <QDir> <QFile> <QFuture> <QHash> <QJsonArray>
    <QJsonDocument> <QJsonObject> <QList> <QObject> <QPointer> <QPromise>
    <QRegularExpression> <QString> <QStringList> <QVariant>
    <algorithm> <functional> <memory> <optional> <stdexcept> <vector>)
set(_warmika_pch_widgets ${_warmika_pch_core}
    <QApplication> <QFrame> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit>
    <QPainter> <QPushButton> <QScrollArea> <QToolButton> <QVBoxLayout> <QWidget>)

# In a unity build the sources of a batch share one translation unit, so two
# of them cannot both define a helper of the same name in an anonymous
# namespace. Such a source is compiled on its own (paths from the top folder;
# the comment names the clash). Renaming one of the helpers is the other way out.
set(_warmika_compile_alone
    src/backend/backend_client.cpp          # isRetryableStatus, as auth_exception.cpp
    src/features/auth/register_screen.cpp   # kColumnWidth, as login_screen.cpp
)

# Every target defined in <dir> and below, in <out>.
function(_warmika_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _warmika_targets_below("${sub}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# TRUE in <out> if <target> links Qt Widgets, directly or through other targets.
function(_warmika_links_widgets target out)
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending t)
        if(t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        if(t STREQUAL "Qt6::Widgets" OR t STREQUAL "Qt::Widgets")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${t})
            continue()
        endif()
        get_target_property(type ${t} TYPE)
        set(deps "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${t} LINK_LIBRARIES)
            if(direct)
                list(APPEND deps ${direct})
            endif()
        endif()
        get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND deps ${iface})
        endif()
        foreach(dep IN LISTS deps)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
            if(TARGET ${dep})
                get_target_property(aliased ${dep} ALIASED_TARGET)
                if(aliased)
                    set(dep ${aliased})
                endif()
                list(APPEND pending ${dep})
            endif()
        endforeach()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# Call once, after every add_subdirectory() of the top-level CMakeLists.txt.
function(warmika_speed_up_build)
    if(WARMIKA_PCH)
        set(stub ${PROJECT_BINARY_DIR}/pch/pch_stub.cpp)
        file(CONFIGURE OUTPUT ${stub} CONTENT "// The precompiled headers are built with this file.\n")
        add_library(warmika_pch_core OBJECT ${stub})
        target_link_libraries(warmika_pch_core PRIVATE Qt6::Core)
        target_precompile_headers(warmika_pch_core PRIVATE ${_warmika_pch_core})
        add_library(warmika_pch_widgets OBJECT ${stub})
        target_link_libraries(warmika_pch_widgets PRIVATE Qt6::Widgets)
        target_precompile_headers(warmika_pch_widgets PRIVATE ${_warmika_pch_widgets})
        set_target_properties(warmika_pch_core warmika_pch_widgets PROPERTIES AUTOMOC OFF)
    endif()

    set(lld FALSE)
    if(WARMIKA_LLD)
        include(CheckLinkerFlag)
        check_linker_flag(CXX -fuse-ld=lld WARMIKA_HAVE_LLD)
        set(lld ${WARMIKA_HAVE_LLD})
    endif()

    set(alone "")
    foreach(path IN LISTS _warmika_compile_alone)
        list(APPEND alone ${PROJECT_SOURCE_DIR}/${path})
    endforeach()

    _warmika_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
           OR target MATCHES "^warmika_pch_")
            continue()
        endif()
        get_target_property(binary_dir ${target} BINARY_DIR)
        get_target_property(automoc ${target} AUTOMOC)

        if(WARMIKA_PCH)
            _warmika_links_widgets(${target} widgets)
            if(widgets)
                target_precompile_headers(${target} REUSE_FROM warmika_pch_widgets)
            else()
                target_precompile_headers(${target} REUSE_FROM warmika_pch_core)
            endif()
            # A test's moc output is included by its own source, which leaves
            # the generated mocs_compilation.cpp empty: loading the large
            # precompiled header would be most of its cost.
            if(type STREQUAL "EXECUTABLE" AND automoc)
                set_source_files_properties(
                    ${binary_dir}/${target}_autogen/mocs_compilation.cpp
                    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endif()

        # Libraries only: a test or a tool is mostly one source file.
        if(WARMIKA_UNITY_BUILD AND type MATCHES "_LIBRARY$")
            set_target_properties(${target} PROPERTIES
                UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WARMIKA_UNITY_BATCH_SIZE})
            get_target_property(source_dir ${target} SOURCE_DIR)
            get_target_property(sources ${target} SOURCES)
            foreach(source IN LISTS sources)
                cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
                if(source IN_LIST alone)
                    set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
                endif()
            endforeach()
        endif()

        if(lld AND type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
            target_link_options(${target} PRIVATE -fuse-ld=lld)
        endif()
    endforeach()
endfunction()
