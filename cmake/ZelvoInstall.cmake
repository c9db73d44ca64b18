# Install layout: programs in bin/, libraries in lib/ (found through the programs' RPATH), the files the
# client seeds into the user's data directory in share/zelvo/data, the demo host's content in
# share/zelvo/host, and the desktop entries (the client, the face composer, the crossword game) with the icon.
include(GNUInstallDirs)
set(ZELVO_INSTALLED_TARGETS zlvo zlvhost zlvplatform vidparse network quest scrapbin zlvface zlvt mugra zlvcp)
foreach(t ${ZELVO_INSTALLED_TARGETS})
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/zelvo/data)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/data/ DESTINATION share/zelvo/host)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zelvo-online.desktop ${CMAKE_SOURCE_DIR}/packaging/zelvo-face-composer.desktop
  ${CMAKE_SOURCE_DIR}/packaging/zelvo-tv-crossword.desktop DESTINATION share/applications)
