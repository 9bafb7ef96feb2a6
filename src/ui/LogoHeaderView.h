#pragma once

#include <QWidget>

namespace kestrova {

// The Marrowind logo at the top of the form: the image scaled to `height`
// (aspect kept) at the left edge, with 12 px padding left and right, 10 above
// and 6 below. Threads: an object of the interface thread.
class LogoHeaderView : public QWidget {
    Q_OBJECT

public:
    explicit LogoHeaderView(int height, QWidget* parent = nullptr);

    // The size the logo is drawn at.
    QSize logoSize() const;

private:
    QWidget* logo_;
};

}  // namespace kestrova
