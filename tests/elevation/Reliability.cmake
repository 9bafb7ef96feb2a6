# Reliability suites: the SRTM provider and the real libcurl client against a
# misbehaving loopback tile server, and many coverage calculations over one provider.
kestrova_add_test(elevation_fault_injection_tests
  SOURCES FaultInjectionTest.cpp StoppedDownloadTest.cpp ThreadAllocationLimit.cpp
  LIBS kestrova_elevation kestrova_elevation_test_support)
kestrova_add_test(elevation_concurrent_load_tests
  SOURCES ConcurrentLoadTest.cpp
  LIBS kestrova_elevation kestrova_cb kestrova_test_support kestrova_elevation_test_support)
