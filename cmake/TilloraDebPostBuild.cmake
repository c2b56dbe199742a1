# Run by CPack after it wrote the .deb (CPACK_POST_BUILD_SCRIPTS, cmake/TilloraInstall.cmake).
# CPack gives every package with a library in or under /usr/lib maintainer scripts that only run
# ldconfig. The app library is private (the runner finds it through its RUNPATH, never through the
# linker's cache), so they do nothing for it, and the postrm keeps the package's record in dpkg
# after `apt-get remove` (state "rc"). The package is rebuilt without them; any script with more
# in it stays, and stops the build, since it would need a look.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    foreach(script IN ITEMS postinst postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(NOT EXISTS "${path}")
            continue()
        endif()
        file(STRINGS "${path}" lines)
        list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[\t ]*ldconfig|fi|)$")
        if(lines)
            message(FATAL_ERROR "${script} of ${deb} does more than run ldconfig: ${lines}")
        endif()
        file(REMOVE "${path}")
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
