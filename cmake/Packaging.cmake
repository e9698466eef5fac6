# Install rules and the Debian packages, built with `cpack` in a build tree (scripts/package.sh).
# The game installs as Debian lays out games: the program in games/, its data in share/quorrel/,
# where the program looks for it (engine/core/Resources.cpp).
include(GNUInstallDirs)

set(QUORREL_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/packaging")

install(TARGETS quorrel RUNTIME DESTINATION games COMPONENT game)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION share/quorrel/assets COMPONENT game)
install(FILES "${QUORREL_PACKAGING_DIR}/io.quorrel.Quorrel.desktop" DESTINATION share/applications COMPONENT game)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${QUORREL_PACKAGING_DIR}/icons/quorrel-${size}.png"
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quorrel.png COMPONENT game)
endforeach()
configure_file("${QUORREL_PACKAGING_DIR}/io.quorrel.Quorrel.metainfo.xml" "${generated}/io.quorrel.Quorrel.metainfo.xml" @ONLY)
install(FILES "${generated}/io.quorrel.Quorrel.metainfo.xml" DESTINATION share/metainfo COMPONENT game)

# The manual page and the changelog, compressed as Debian wants them (no name or time in the gzip
# header, so builds are reproducible).
configure_file("${QUORREL_PACKAGING_DIR}/changelog" "${generated}/changelog" @ONLY)
add_custom_command(OUTPUT "${generated}/quorrel.6.gz" "${generated}/changelog.gz"
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorrel> -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${generated}/quorrel.6 -P "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  COMMAND gzip -9nf "${generated}/quorrel.6"
  COMMAND gzip -9nkf "${generated}/changelog"
  DEPENDS quorrel "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake" "${generated}/changelog"
  COMMENT "Writing the manual page")
add_custom_target(quorrel_package_docs ALL DEPENDS "${generated}/quorrel.6.gz" "${generated}/changelog.gz")
install(FILES "${generated}/quorrel.6.gz" DESTINATION share/man/man6 COMPONENT game)
install(FILES "${QUORREL_PACKAGING_DIR}/copyright" "${generated}/changelog.gz"
        DESTINATION share/doc/quorrel COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorrel developers <developers@quorrel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from dpkg-shlibdeps; only what no binary links is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quorrel)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
# CPack indents the lines after the summary itself.
set(CPACK_COMPONENT_GAME_DESCRIPTION "four-seat card game of pairs
Four seats play at one table. Each seat holds five cards; on a turn a player
draws from the deck or takes the top discard, and a six-card hand in which
every card pairs with another wins. Play against computer players, online,
or on the local network, each for yourself or two against two.")
include(CPack)

# Packaging an instrumented build would test nothing the optimised one does not.
if(QUORREL_BUILD_TESTS AND NOT QUORREL_SANITIZE)
  add_test(NAME quorrel_package_test COMMAND bash ${QUORREL_PACKAGING_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(quorrel_package_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
