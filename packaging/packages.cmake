# The .deb packages, one per component: `make package` (or cpack -G DEB in
# the build folder) writes ramplet_<version>_<arch>.deb, the game for
# players, and libtgl-dev_<version>_<arch>.deb, the library for game makers.
# <version> is the project's version and the Debian revision
# (packaging/CMakeLists.txt), as in the changelog.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ramplet)
set(CPACK_PACKAGE_VENDOR "the ramplet authors")
set(CPACK_PACKAGE_CONTACT ${TGL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TGL_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TGL_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TGL_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game dev)
# Executables and the libretro core without their debugging symbols (the
# static libraries are installed as built).
set(CPACK_STRIP_FILES TRUE)
# The control files with the permissions Debian's tools give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Dependencies of the executables are read off their shared libraries
# (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Descriptions: a synopsis, then lines of at most 80 columns.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME ramplet)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
  "small tower-defence game on the TGL console\n"
  "Build towers beside the paths so that the creeps die before they reach\n"
  "the end. Six maps, eight towers with upgrades, rounds that grow until the\n"
  "lives run out, on a fixed virtual console of 64 x 64 pixels in an SDL2\n"
  "window. With ramplet-replay, which replays the game's demos without a\n"
  "window into pictures, and a libretro core for RetroArch.")

# The libraries are static: what they need is what a game links with them.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtgl-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_SOURCE ramplet)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsdl2-dev, libpng-dev, libgif-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "cmake | pkg-config")
string(CONCAT CPACK_DEBIAN_DEV_DESCRIPTION
  "TGL (TinyGameLoom), a tiny fixed virtual console library\n"
  "Headers and static libraries for writing games against TGL: the core,\n"
  "the SDL2 front-end with its main and the in-memory front-end for tests\n"
  "and tools, with a CMake package (find_package(TGL)), pkg-config files\n"
  "and the example game hello.")

include(CPack)
