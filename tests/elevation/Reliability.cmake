# Reliability suites: the SRTM provider and the real libcurl client against a
# misbehaving loopback tile server, and many coverage calculations over one provider.
find_package(ZLIB REQUIRED)
add_library(kestrova_hostile_tile_server STATIC HostileTileServer.cpp TileFixtures.cpp)
target_link_libraries(kestrova_hostile_tile_server PUBLIC Threads::Threads PRIVATE ZLIB::ZLIB)
kestrova_add_test(elevation_fault_injection_tests
  SOURCES FaultInjectionTest.cpp
  LIBS kestrova_elevation kestrova_hostile_tile_server)
kestrova_add_test(elevation_concurrent_load_tests
  SOURCES ConcurrentLoadTest.cpp
  LIBS kestrova_elevation kestrova_cb kestrova_hostile_tile_server)
