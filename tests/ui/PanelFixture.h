#pragma once

#include "SessionFixture.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "ui/CBParametersPanel.h"
#include "ui/FileChooser.h"
#include "ui/UrlOpener.h"
#include "ui/form/FormWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kestrova::testing {

// Answers the file dialogs at once with a prepared path (or a dismissal) and
// records what each dialog was asked for.
class AnsweringFileChooser final : public FileChooser {
public:
    std::optional<QString> answer;
    std::optional<FileRequest> lastSave;
    std::optional<FileRequest> lastOpen;

    std::optional<QString> chooseSaveFile(QWidget*, const FileRequest& request) override {
        lastSave = request;
        return answer;
    }
    std::optional<QString> chooseOpenFile(QWidget*, const FileRequest& request) override {
        lastOpen = request;
        return answer;
    }
};

// Records the URLs handed over and answers `opens`.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool opens = true;
    QList<QUrl> opened;
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return opens;
    }
};

// A shown parameters panel over a real session on fake terrain.
class PanelFixture : public SessionFixture {
protected:
    explicit PanelFixture(std::shared_ptr<ElevationProviding> terrain = std::make_shared<FlatElevation>(0.0))
        : SessionFixture(std::move(terrain)) {
        contactCheck = std::make_unique<ContactCheckViewModel>(*session, runs);
        signalReports = std::make_unique<SignalReportsViewModel>(*session, runs);
        panel = std::make_unique<CBParametersPanel>(*session, *contactCheck, *signalReports, [] {}, urlOpener,
                                                    fileChooser);
        panel->resize(400, 900);
        panel->show();
    }
    // The panel and the contact check go before the session that the base then closes.
    ~PanelFixture() override {
        panel.reset();
        signalReports.reset();
        contactCheck.reset();
    }

    template <class T>
    T* find(const QString& name) const {
        T* widget = panel->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no control named " << name.toStdString();
        return widget;
    }
    QString textOf(const QString& name) const {
        if (auto* line = panel->findChild<IconLine*>(name)) return line->text();
        if (auto* label = panel->findChild<QLabel*>(name)) return label->text();
        ADD_FAILURE() << "no text named " << name.toStdString();
        return {};
    }
    bool shown(const QString& name) const {
        QWidget* widget = panel->findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << "no widget named " << name.toStdString();
        return widget && widget->isVisibleTo(panel.get());
    }
    // Types `text` into a field and commits it with Return.
    void typeInto(const QString& name, const QString& text) {
        auto* field = find<QLineEdit>(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            // QTest maps only ASCII to keys; other characters arrive as typed text.
            if (c.unicode() < 128) QTest::keyClick(field, c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Picks the option showing `text` in a pop-up picker with the arrow keys.
    void pick(const QString& name, const QString& text) {
        auto* box = find<QComboBox>(name);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << "no option " << text.toStdString();
        box->setFocus();
        while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
    }
    void click(const QString& name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    std::unique_ptr<ContactCheckViewModel> contactCheck;
    std::unique_ptr<SignalReportsViewModel> signalReports;
    AnsweringFileChooser fileChooser;
    RecordingUrlOpener urlOpener;
    std::unique_ptr<CBParametersPanel> panel;
};

}  // namespace kestrova::testing
