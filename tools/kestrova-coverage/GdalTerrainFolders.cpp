#include "GdalTerrainFolders.h"

#include "elevation/gdal/GdalTerrainSource.h"

namespace kestrova {
namespace {

class GdalFolderModels final : public TerrainFolderModels {
public:
    explicit GdalFolderModels(std::vector<std::filesystem::path> folders) : source_(std::move(folders)) {}

    std::optional<double> heightAt(const GeoCoordinate& at, const std::stop_token& stop) override {
        return source_.heightAt(at, stop);
    }
    std::vector<std::string> warnings() const override { return source_.warnings(); }
    std::optional<TerrainPostSpacing> postSpacing(const GeoCoordinate& at, const std::stop_token& stop) override {
        return source_.postSpacing(at, stop);
    }

private:
    GdalTerrainSource source_;
};

}  // namespace

std::shared_ptr<TerrainFolderModels> GdalTerrainFolders::open(std::vector<std::filesystem::path> folders) {
    return std::make_shared<GdalFolderModels>(std::move(folders));
}

}  // namespace kestrova
