# Install rules, desktop integration and the Debian package (scripts/package.sh builds it).
# Included from the top-level CMakeLists.txt after the runner and the app library are declared.
#
# Installed (prefix /usr in the package):
#   bin/tillora                              the program, which loads the runner
#   lib/tillora/libtillora_runner.so         the runner, loaded by the program
#   lib/tillora/libtillora_app.so            the whole client, private to the runner
#   share/applications/<id>.desktop          the menu entry
#   share/icons/hicolor/<n>x<n>/apps/<id>.png
#   share/metainfo/<id>.metainfo.xml
#   share/doc/tillora/{copyright,changelog.gz}
# The app loads nothing else from disk: its views, translations, fonts, sounds and images are
# compiled into the library's resources, and its QML module registers itself when the library
# loads. Nothing of tests/, bench/ or the demo back-end is installed.
include(GNUInstallDirs)

set(TILLORA_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
# The name of the desktop entry, the icon and the AppStream component.
set(TILLORA_APP_ID "example.shop.Tillora")
# A private folder: the library is the runner's alone, found through the runner's RPATH.
set(TILLORA_INSTALL_PRIVATE_LIBDIR "lib/tillora")
set(TILLORA_PACKAGE_MAINTAINER "Tillora developers <dev@shop.example>" CACHE STRING
    "Maintainer field of the Debian package (Name <address>)")

# --- The release: version and date from the top entry of packaging/changelog ------------------
# The changelog ships in the package; its top entry must be the project's version, so a version
# bump without release notes stops here instead of shipping a package that contradicts itself.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TILLORA_PACKAGING_DIR}/changelog")
file(STRINGS "${TILLORA_PACKAGING_DIR}/changelog" tillora_changelog)
list(GET tillora_changelog 0 tillora_changelog_head)
if(NOT tillora_changelog_head MATCHES "^tillora \\(([^)]+)\\) ")
    message(FATAL_ERROR "packaging/changelog must start with 'tillora (<version>) …'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog's top entry is version ${CMAKE_MATCH_1}, the project is "
                        "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
set(TILLORA_RELEASE_DATE "")
set(tillora_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS tillora_changelog)
    if(line MATCHES "^ -- .+  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(day "${CMAKE_MATCH_1}")
        set(year "${CMAKE_MATCH_3}")
        list(FIND tillora_months "${CMAKE_MATCH_2}" month)
        math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
        if(month GREATER 0)
            string(LENGTH "${day}" day_length)
            if(day_length EQUAL 1)
                set(day "0${day}")
            endif()
            if(month LESS 10)
                set(month "0${month}")
            endif()
            set(TILLORA_RELEASE_DATE "${year}-${month}-${day}")
        endif()
        break()
    endif()
endforeach()
if(NOT TILLORA_RELEASE_DATE)
    message(FATAL_ERROR "packaging/changelog: the top entry has no trailer line with its date")
endif()

# --- The runner and the app library ------------------------------------------------------------
file(RELATIVE_PATH tillora_bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${TILLORA_INSTALL_PRIVATE_LIBDIR}")
# The build tree keeps its own RPATH (tests and scripts/run.sh run from there); installing
# replaces it with this one, relative to the installed runner, so the install works wherever
# the tree is staged and never reaches into the build folder.
set_target_properties(tillora PROPERTIES INSTALL_RPATH "$ORIGIN/${tillora_bin_to_lib}")
# The library needs nothing beside it (Qt's default "$ORIGIN:$ORIGIN/../lib" would point into /usr/lib).
set_target_properties(tillora_app_runtime PROPERTIES INSTALL_RPATH "")
# The runner's library finds the app library beside it.
set_target_properties(tillora_runner PROPERTIES INSTALL_RPATH "$ORIGIN")
# The desktop shell matches windows to the menu entry by this name (the app id on Wayland); the
# program names it before its first window, the runner when it opens the window itself.
target_compile_definitions(tillora_runner_main PRIVATE TILLORA_DESKTOP_FILE_NAME="${TILLORA_APP_ID}")
target_compile_definitions(tillora PRIVATE TILLORA_DESKTOP_FILE_NAME="${TILLORA_APP_ID}")

install(TARGETS tillora RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The runner (loaded by the program) and its copy of the app library (runner/CMakeLists.txt),
# which exports only what the runner calls.
install(TARGETS tillora_runner tillora_app_runtime LIBRARY DESTINATION "${TILLORA_INSTALL_PRIVATE_LIBDIR}")

# --- Desktop integration -----------------------------------------------------------------------
install(FILES "${TILLORA_PACKAGING_DIR}/${TILLORA_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

configure_file("${TILLORA_PACKAGING_DIR}/${TILLORA_APP_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/${TILLORA_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${TILLORA_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon theme's sizes, scaled from the one logo at build time. The runner depends on them, so
# building it (as scripts/package.sh does) leaves everything the install rules need.
qt_add_executable(tillora_scale_icon "${TILLORA_PACKAGING_DIR}/scale_icon.cpp")
target_link_libraries(tillora_scale_icon PRIVATE Qt6::Gui)
tillora_warnings(tillora_scale_icon)
set(tillora_icons)
foreach(size IN ITEMS 48 128 256)
    set(icon "${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${TILLORA_APP_ID}.png")
    add_custom_command(OUTPUT "${icon}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}"
        COMMAND tillora_scale_icon "${PROJECT_SOURCE_DIR}/assets/images/logo.png" ${size} "${icon}"
        DEPENDS tillora_scale_icon "${PROJECT_SOURCE_DIR}/assets/images/logo.png"
        COMMENT "Scaling the icon to ${size} px"
        VERBATIM)
    list(APPEND tillora_icons "${icon}")
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(tillora_icons DEPENDS ${tillora_icons})
add_dependencies(tillora tillora_icons)

# --- Package documents -------------------------------------------------------------------------
set(TILLORA_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tillora")
find_program(TILLORA_GZIP gzip REQUIRED)
# Compressed as Debian wants it: best compression, no time stamp or file name inside.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
    COMMAND ${TILLORA_GZIP} -9nc "${TILLORA_PACKAGING_DIR}/changelog" > "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
    DEPENDS "${TILLORA_PACKAGING_DIR}/changelog"
    COMMENT "Compressing the changelog")
add_custom_target(tillora_changelog DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_dependencies(tillora tillora_changelog)
install(FILES "${TILLORA_PACKAGING_DIR}/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${TILLORA_INSTALL_DOCDIR}")

# --- The Debian package ------------------------------------------------------------------------
# The run-time packages that no library link reveals, listed once for scripts/setup.sh and here.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TILLORA_PACKAGING_DIR}/runtime-packages.txt")
file(STRINGS "${TILLORA_PACKAGING_DIR}/runtime-packages.txt" tillora_runtime_lines)
set(tillora_runtime_packages)
foreach(line IN LISTS tillora_runtime_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
        list(APPEND tillora_runtime_packages "${line}")
    endif()
endforeach()
list(JOIN tillora_runtime_packages ", " tillora_runtime_depends)

set(CPACK_GENERATOR "DEB")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME "tillora")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TILLORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-of-sale and shop-management client for small retail shops")
# Lines of the long description as the control file shows them (at most 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A cashier rings up sales at the counter, and the shop's owner keeps the"
    "catalogue, stock, purchases, customers, expenses and reports."
    "Tillora talks to the shop's back-end over a REST/JSON API and keeps working"
    "at the counter when the connection drops: sales made offline are kept on the"
    "computer and sent once it is back.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_NAME "tillora")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TILLORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TILLORA_WEB_SITE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_INSTALL_PREFIX}/${TILLORA_INSTALL_PRIVATE_LIBDIR}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${tillora_runtime_depends}")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/TilloraDebPostBuild.cmake")
include(CPack)

# --- Tests of what gets installed ----------------------------------------------------------------
# They need the runner built (scripts/test.sh builds everything).
add_test(NAME test_install_staged
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/packaging/check_install.sh"
            "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}" "${TILLORA_APP_ID}")
add_test(NAME test_package_copyright
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/packaging/check_copyright.sh" "${PROJECT_SOURCE_DIR}")
# The validators come from scripts/setup.sh; a missing one fails its test rather than skipping it.
find_program(TILLORA_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(TILLORA_APPSTREAMCLI appstreamcli)
if(NOT TILLORA_DESKTOP_FILE_VALIDATE)
    set(TILLORA_DESKTOP_FILE_VALIDATE desktop-file-validate)
endif()
if(NOT TILLORA_APPSTREAMCLI)
    set(TILLORA_APPSTREAMCLI appstreamcli)
endif()
add_test(NAME test_desktop_entry
    COMMAND "${TILLORA_DESKTOP_FILE_VALIDATE}" "${TILLORA_PACKAGING_DIR}/${TILLORA_APP_ID}.desktop")
add_test(NAME test_metainfo
    COMMAND "${TILLORA_APPSTREAMCLI}" validate --no-net --explain
            "${CMAKE_BINARY_DIR}/packaging/${TILLORA_APP_ID}.metainfo.xml")
set_tests_properties(test_install_staged test_package_copyright test_desktop_entry test_metainfo
    PROPERTIES TIMEOUT 120)
