#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBBandPlan.h"
#include "cb/CBGainBasis.h"
#include "cb/CBGround.h"
#include "cb/CBPolarization.h"
#include "cb/CBPowerMode.h"
#include "cb/CBPredictionModel.h"
#include "cb/CBRadioClimate.h"
#include "cb/CBSetupCategory.h"
#include "engine/CoverageResult.h"
#include "geodesy/GeoCoordinate.h"
#include "geodesy/UnitSystem.h"
#include "heatmap/HeatMapRaster.h"
#include "session/CBAntennaComparison.h"
#include "session/CBProfileDocument.h"

#include <QMetaType>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace kestrova {
// A finished heat map, shared: copies of the session's property cost nothing.
using HeatMapRasterPointer = std::shared_ptr<const HeatMapRaster>;
}  // namespace kestrova

// The station's value types, known to Qt's meta-type system so that properties
// of these types can be read through QObject::property() and sent in queued
// signals. CBSetup has no default value and is read through its C++ getter only.
Q_DECLARE_METATYPE(kestrova::UnitSystem)
Q_DECLARE_METATYPE(kestrova::CBSetupCategory)
Q_DECLARE_METATYPE(kestrova::CBGainBasis)
Q_DECLARE_METATYPE(kestrova::CBPowerMode)
Q_DECLARE_METATYPE(kestrova::CBBandPlan)
Q_DECLARE_METATYPE(kestrova::CBPolarization)
Q_DECLARE_METATYPE(kestrova::CBPredictionModel)
Q_DECLARE_METATYPE(kestrova::CBGround)
Q_DECLARE_METATYPE(kestrova::CBRadioClimate)
Q_DECLARE_METATYPE(kestrova::GeoCoordinate)
Q_DECLARE_METATYPE(QVector<kestrova::GeoCoordinate>)
Q_DECLARE_METATYPE(std::optional<kestrova::GeoCoordinate>)
Q_DECLARE_METATYPE(kestrova::CBAntenna)
Q_DECLARE_METATYPE(std::optional<kestrova::CoverageResult>)
Q_DECLARE_METATYPE(std::optional<kestrova::CBProfileDocument>)
Q_DECLARE_METATYPE(std::vector<kestrova::ComparisonRow>)
Q_DECLARE_METATYPE(kestrova::HeatMapRasterPointer)
