#include "elevation/gdal/TerrainFolderIndex.h"

#include "base/AsciiText.h"
#include "engine/CoverageCancelled.h"

#include <cpl_string.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// Documents, side files, archives and pictures: no elevation model, and no warning.
bool isPlainlyNoModel(const fs::path& file) {
    static constexpr std::array<std::string_view, 31> endings{
        ".aux.xml", ".ovr", ".prj", ".tfw", ".tifw", ".wld", ".hdr", ".xml", ".txt", ".md", ".pdf",
        ".html",    ".htm", ".json", ".kml", ".kmz", ".zip", ".tar", ".gz",  ".7z",  ".md5", ".sha256",
        ".shp",     ".shx", ".dbf", ".cpg", ".qml", ".csv", ".jpg", ".jpeg", ".png"};
    const std::string name = lowerAscii(file.filename().string());
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view ending) { return name.ends_with(ending); });
}

bool isHidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

// Every file of a folder, its subfolders included, sorted by path; names beside
// each file (all of them, for GDAL to find side files) by folder.
struct FolderListing {
    std::vector<fs::path> files;
    std::map<fs::path, std::vector<std::string>> namesByFolder;
};

FolderListing list(const fs::path& folder, std::vector<std::string>& warnings, const std::stop_token& stop) {
    FolderListing listing;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        const char* problem = fs::exists(folder, error) ? "Terrain folder is not a folder: " : "Terrain folder not found: ";
        warnings.push_back(problem + folder.string());
        return listing;
    }
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (stop.stop_requested()) throw CoverageCancelled{};
        const fs::path& path = entry->path();
        std::error_code typeError;
        if (entry->is_regular_file(typeError)) {
            listing.namesByFolder[path.parent_path()].push_back(path.filename().string());
        }
        if (isHidden(path)) {
            if (entry->is_directory(typeError)) entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file(typeError) && !isPlainlyNoModel(path)) listing.files.push_back(path);
    }
    if (error) warnings.push_back("Terrain folder could not be read: " + folder.string() + ": " + error.message());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

struct NameListFree {
    void operator()(char** names) const { CSLDestroy(names); }
};

}  // namespace

TerrainFolderIndex indexTerrainFolders(const std::vector<fs::path>& folders, const std::stop_token& stop) {
    TerrainFolderIndex index;
    std::set<fs::path> seen;
    for (const fs::path& folder : folders) {
        const FolderListing listing = list(folder, index.warnings, stop);
        std::map<fs::path, std::unique_ptr<char*, NameListFree>> siblings;
        for (const fs::path& file : listing.files) {
            if (stop.stop_requested()) throw CoverageCancelled{};
            std::error_code error;
            if (!seen.insert(fs::weakly_canonical(file, error)).second) continue;
            auto& names = siblings[file.parent_path()];
            if (!names) {
                CPLStringList list;
                for (const std::string& name : listing.namesByFolder.at(file.parent_path())) {
                    list.AddString(name.c_str());
                }
                names.reset(list.StealList());
            }
            auto inspected = inspectTerrainFile(file, names.get());
            if (auto* terrain = std::get_if<TerrainFile>(&inspected)) {
                index.files.push_back(std::move(*terrain));
            } else if (const auto& skipped = std::get<SkippedFile>(inspected); skipped.worthTelling) {
                index.warnings.push_back("Terrain file skipped: " + file.string() + ": " + skipped.reason);
            }
        }
    }
    std::vector<GeoPostGrid::Bounds> footprints;
    for (const TerrainFile& file : index.files) footprints.push_back(file.grid.bounds());
    index.footprints = FootprintIndex(footprints);
    return index;
}

}  // namespace kestrova
