# Install layout: programs in bin/, libraries in lib/ (found through the programs' RPATH), the files the
# client seeds into the user's data directory in share/zelvo/data, the demo host's content in
# share/zelvo/host, and the desktop entries (the client, the face composer, the crossword game) with the icon.
include(GNUInstallDirs)
# Programs and libraries of an installation (the programs the client starts belong here too).
set(ZELVO_INSTALLED_TARGETS zlvo zlvhost zlvplatform zlvbitmap vidparse network quest scrapbin zlvface zlvovga zlvt mugra zlvcp)
foreach(t ${ZELVO_INSTALLED_TARGETS})
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/zelvo/data)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/data/ DESTINATION share/zelvo/host)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zelvo-online.desktop ${CMAKE_SOURCE_DIR}/packaging/zelvo-face-composer.desktop
  ${CMAKE_SOURCE_DIR}/packaging/zelvo-tv-crossword.desktop DESTINATION share/applications)

# The client's data in the build tree, laid out as the install lays it out (bin/../share/zelvo/data),
# so that a client run from any build directory finds its rules text, modem list, phone book and help.
file(GLOB_RECURSE ZELVO_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(ZELVO_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/share/zelvo/data)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/zelvo/data.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZELVO_BUILD_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${ZELVO_BUILD_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/share/zelvo/data.stamp
  DEPENDS ${ZELVO_DATA_FILES}
  COMMENT "Copying the client's data into the build tree")
add_custom_target(zelvo_data ALL DEPENDS ${CMAKE_BINARY_DIR}/share/zelvo/data.stamp)

# zelvo_client: what `./run` builds, the client with everything it loads, starts and reads (no tests
# or benchmarks), so a first run on a fresh machine builds no more than it needs.
add_custom_target(zelvo_client)
add_dependencies(zelvo_client zelvo_data)
foreach(t ${ZELVO_INSTALLED_TARGETS})
  if(TARGET ${t})
    add_dependencies(zelvo_client ${t})
  endif()
endforeach()
