#pragma once

#include "session/CBStation.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A station handed to a network by name, such as an open window's. Plain value.
struct NamedStation {
    std::string name;
    CBStation station;
};

// One row of a network's stations file as the window maps it: its number (1 for
// the first row), where it starts in the file, its name, and the station its
// options make, or why it can't be mapped. Plain value.
struct NetworkStationRow {
    int number = 0;
    std::size_t line = 0;
    std::string name;
    std::optional<CBStation> station;
    std::string error;  // empty when `station` is set
};

// The stations of a stations file's text, read as the batch reads them (the
// header's columns, each row's cells as its options over the session defaults);
// a row that can't be used keeps its error and the others are unaffected.
// Throws CsvText::CsvError or StationsFileError when the file can't be used at
// all. Reads a row's profile file, nothing else: safe from any thread.
std::vector<NetworkStationRow> networkStationRows(const std::string& text);

}  // namespace kestrova
