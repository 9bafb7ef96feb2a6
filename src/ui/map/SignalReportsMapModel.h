#pragma once

#include "ui/map/SignalReportMarks.h"

#include <QAbstractListModel>

#include <vector>

namespace kestrova {

// The signal reports on the map, one row per mark: its coordinate, fill and
// ring colours, hover line and whether it is in the figures. The QML draws them
// and shows a mark's line while the cursor rests on it.
// Threads: an object of the interface thread.
class SignalReportsMapModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int markSize READ markSize CONSTANT)
    Q_PROPERTY(int ringWidth READ ringWidth CONSTANT)

public:
    enum Role { coordinateRole = Qt::UserRole + 1, fillColorRole, ringColorRole, lineRole, usedRole };

    explicit SignalReportsMapModel(QObject* parent = nullptr);

    int markSize() const { return 18; }
    int ringWidth() const { return 4; }

    void setMarks(std::vector<SignalReportMark> marks);
    const std::vector<SignalReportMark>& marks() const { return marks_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<SignalReportMark> marks_;
};

}  // namespace kestrova
