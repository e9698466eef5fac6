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

# Manual pages and changelogs, compressed as Debian wants them (no name or time in the gzip
# header, so builds are reproducible).
function(quorrel_man_page target section template component)
  set(page "${generated}/${target}.${section}")
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DVERSION=${PROJECT_VERSION}
            -DTEMPLATE=${template} -DOUTPUT=${page} -P "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
    COMMAND gzip -9nf "${page}"
    DEPENDS ${target} "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake" "${template}"
    COMMENT "Writing the manual page of ${target}")
  add_custom_target(${target}_man_page ALL DEPENDS "${page}.gz")
  install(FILES "${page}.gz" DESTINATION share/man/man${section} COMPONENT ${component})
endfunction()

function(quorrel_package_docs package component)
  set(PACKAGE_NAME ${package})
  configure_file("${QUORREL_PACKAGING_DIR}/changelog" "${generated}/${package}/changelog" @ONLY)
  add_custom_command(OUTPUT "${generated}/${package}/changelog.gz"
    COMMAND gzip -9nkf "${generated}/${package}/changelog"
    DEPENDS "${generated}/${package}/changelog")
  add_custom_target(${package}_changelog ALL DEPENDS "${generated}/${package}/changelog.gz")
  install(FILES "${QUORREL_PACKAGING_DIR}/copyright" "${generated}/${package}/changelog.gz"
          DESTINATION share/doc/${package} COMPONENT ${component})
endfunction()

quorrel_man_page(quorrel 6 "${QUORREL_PACKAGING_DIR}/quorrel.6.in" game)
quorrel_package_docs(quorrel game)

# The server package: quorrel-cloud and the chat server's configuration and modules, each a systemd
# unit run by the dedicated user "quorrel" (made by postinst), settings under /etc/quorrel, data
# under /var/lib/quorrel.
set(server_dir "${QUORREL_PACKAGING_DIR}/server")
install(TARGETS quorrel-cloud RUNTIME DESTINATION bin COMPONENT server)
quorrel_man_page(quorrel-cloud 8 "${server_dir}/quorrel-cloud.8.in" server)
quorrel_package_docs(quorrel-server server)
install(FILES "${server_dir}/quorrel-cloud.service" "${server_dir}/quorrel-chat.service"
        DESTINATION /lib/systemd/system COMPONENT server)
install(FILES "${server_dir}/cloud.env" DESTINATION /etc/quorrel COMPONENT server)
# The chat server's configuration, its folders filled in for the installed layout.
set(DIR /var/lib/quorrel/chat)
set(PORT 5222)
set(INTERFACE 127.0.0.1)
set(MODULES /usr/share/quorrel-server/chat/modules)
configure_file("${CMAKE_SOURCE_DIR}/server/chat/prosody.cfg.lua.in" "${generated}/server/prosody.cfg.lua" @ONLY)
install(FILES "${generated}/server/prosody.cfg.lua" DESTINATION /etc/quorrel/chat COMPONENT server)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/server/chat/modules/" DESTINATION share/quorrel-server/chat/modules
        COMPONENT server)
file(WRITE "${generated}/server/conffiles" "/etc/quorrel/cloud.env\n/etc/quorrel/chat/prosody.cfg.lua\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorrel developers <developers@quorrel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from dpkg-shlibdeps; only what no binary links is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quorrel)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME quorrel-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, prosody")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${server_dir}/postinst;${server_dir}/prerm;${server_dir}/postrm;${generated}/server/conffiles")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack indents the lines after the summary itself.
set(CPACK_COMPONENT_GAME_DESCRIPTION "four-seat card game of pairs
Four seats play at one table. Each seat holds five cards; on a turn a player
draws from the deck or takes the top discard, and a six-card hand in which
every card pairs with another wins. Play against computer players, online,
or on the local network, each for yourself or two against two.")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "servers for online play of the Quorrel card game
The cloud backend (accounts, sign-in, account documents, remote configuration,
invitation links, usage events and chat login tokens, on SQLite or PostgreSQL)
and the chat server's configuration and modules for matchmaking, rooms and
presence, each run as a systemd service by a dedicated user.")
include(CPack)

# Packaging an instrumented build would test nothing the optimised one does not.
if(QUORREL_BUILD_TESTS AND NOT QUORREL_SANITIZE)
  add_test(NAME quorrel_package_test COMMAND bash ${QUORREL_PACKAGING_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(quorrel_package_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
