# The .deb packages, one per component: `make package` (or cpack -G DEB in
# the build folder) writes ramplet_<version>_<arch>.deb, the game for
# players, and libtgl-dev_<version>_<arch>.deb, the library for game makers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ramplet)
set(CPACK_PACKAGE_VENDOR "the ramplet developers")
set(CPACK_PACKAGE_CONTACT "The ramplet developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game dev)
# Executables and the libretro core without their debugging symbols (the
# static libraries are installed as built).
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Dependencies of the executables are read off their shared libraries
# (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME ramplet)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
  "small tower-defence game on the TGL console\n"
  "Build towers beside the paths so that the creeps die before they reach the end.\n"
  "Six maps, eight towers with upgrades, rounds that grow until the lives run out,\n"
  "on a fixed virtual console of 64 x 64 pixels in an SDL2 window.")

# The libraries are static: what they need is what a game links with them.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtgl-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsdl2-dev, libpng-dev, libgif-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "cmake | pkg-config")
string(CONCAT CPACK_DEBIAN_DEV_DESCRIPTION
  "TGL (TinyGameLoom), a tiny fixed virtual console library\n"
  "Headers and static libraries for writing games against TGL: the core, the SDL2\n"
  "front-end with its main and the in-memory front-end for tests and tools, with\n"
  "a CMake package (find_package(TGL)), pkg-config files and the example game hello.")

include(CPack)
