# SPDX-License-Identifier: MIT
# Debian packages, one per install component, made in a build tree configured
# with -DCMAKE_INSTALL_PREFIX=/usr by `cpack -G DEB`:
#   libtalvixf1      lib    the shared library
#   libtalvixf-dev   dev    the header, the .pc file and the CMake package
#   talvix           tools  the command-line tool and its manual page
#   talvixvf         demo   the demonstration program, its samples, menu entry
# Each package's dependencies on system libraries come from dpkg-shlibdeps;
# the others depend on libtalvixf1 of the same version. Every package has the
# project's one-line description as its summary.
if(WIN32 OR NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(CPACK_PACKAGE_NAME talvixf)
set(CPACK_PACKAGE_VENDOR "The talvixf authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The talvixf authors")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY talvixf)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_COMPONENTS_ALL lib dev tools)
if(TARGET talvixvf)
  list(APPEND CPACK_COMPONENTS_ALL demo)
endif()
set(CPACK_COMPONENT_DEV_DEPENDS lib)
set(CPACK_COMPONENT_TOOLS_DEPENDS lib)
set(CPACK_COMPONENT_DEMO_DEPENDS lib)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The talvixf authors")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool links the library of the lib package: dpkg-shlibdeps finds it in
# the build tree, and the package dependency comes from the components.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/library)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libtalvixf${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIB_DESCRIPTION
    "The shared library: flat C functions for Shift-JIS (CP932) text files\nand strings: records, columns, merging, EUC and EBCDIC conversion, numeric\nsummaries.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtalvixf-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "The development files: the header talvixf.h, the pkg-config file and the CMake package.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME talvix)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION text)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "The command-line tool: talvix calls any function of the library from a shell.")
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME talvixvf)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION text)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
    "The demonstration program: talvixvf shows and explains every function of the library in a window\nof its own and lets the user try it on real files.")

include(CPack)
