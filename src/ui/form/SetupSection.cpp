#include "cb/CBAntennaCatalog.h"
#include "cb/CBShippedBeams.h"
#include "session/qt/CBViewModel.h"
#include "ui/FileChooser.h"
#include "ui/form/FormBinding.h"
#include "ui/form/FormSection.h"
#include "ui/form/FormSections.h"
#include "ui/form/FormText.h"
#include "ui/form/FormWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrova {

namespace {

using FormStyle::TextStyle;
using FormStyle::Tone;

const QString customID = QStringLiteral("custom");

// What the pattern file dialog offers.
constexpr const char* patternFileFilter =
    "Antenna pattern files (*.az *.ant *.msi *.pln *.AZ *.ANT *.MSI *.PLN);;All files (*)";

bool isShippedBeam(const CBViewModel& session) {
    return CBShippedBeams::beam(session.selectedAntennaID().toStdString()) != nullptr;
}

QString heightUnit(const CBViewModel& session) {
    return qs(heightUnitLabel(session.unitSystem()));
}

QWidget* categoryRow(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* picker = new QWidget;
    auto* buttons = new QHBoxLayout(picker);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    for (CBSetupCategory category : RawValueCases<CBSetupCategory>::cases) {
        auto* button = new QPushButton(qs(displayName(category)), picker);
        button->setCheckable(true);
        button->setProperty("choice", static_cast<int>(category));
        button->setObjectName(QStringLiteral("category_") + qs(rawValue(category)));
        group->addButton(button);
        buttons->addWidget(button);
    }
    binder.segmented(group,
                     {[&session] { return QVariant(static_cast<int>(session.category())); },
                      [&session](const QVariant& v) { session.setCategory(static_cast<CBSetupCategory>(v.toInt())); },
                      [&session] { session.selectCategory(session.category()); }},
                     {&CBViewModel::categoryChanged});
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Setup type")));
    column->addWidget(picker);
    return row;
}

QWidget* antennaRow(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("antenna"));
    binder.comboBox(
        box,
        [&session] {
            std::vector<Choice> choices;
            bool listed = false;
            const CBAntenna used = session.antenna();
            for (const CBAntenna& antenna : CBAntennaCatalog::antennas(session.category())) {
                choices.push_back({QString::fromStdString(antenna.name), QString::fromStdString(antenna.id)});
                listed |= antenna.id == used.id;
            }
            // The shipped beams are base antennas, after the catalogue's.
            if (session.category() == CBSetupCategory::base) {
                for (const auto& beam : CBShippedBeams::all()) {
                    choices.push_back(
                        {QString::fromStdString(beam.antenna.name), QString::fromStdString(beam.antenna.id)});
                    listed |= beam.antenna.id == used.id;
                }
            }
            // An antenna of the other category (from a profile) is shown where it is used.
            if (!listed && session.selectedAntennaID() != customID)
                choices.push_back({QString::fromStdString(used.name), QString::fromStdString(used.id)});
            choices.push_back({QStringLiteral("Custom antenna\u2026"), customID});
            return choices;
        },
        // The antenna a run uses: an unknown id shows the 107-inch whip it falls back to.
        {[&session] {
             return QVariant(session.selectedAntennaID() == customID ? customID
                                                                      : QString::fromStdString(session.antenna().id));
         },
         [&session](const QVariant& v) { session.setSelectedAntennaID(v.toString()); },
         {}},
        {&CBViewModel::categoryChanged, &CBViewModel::selectedAntennaIDChanged});
    return FormSection::labeledRow(QStringLiteral("Antenna"), box);
}

// The signals a numeric row's label and placeholder follow.
const std::initializer_list<FormBinder::Notify> relabelOn = {
    &CBViewModel::unitSystemChanged, &CBViewModel::antennaChanged, &CBViewModel::categoryChanged};

QWidget* detailsBlock(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* gain = FormStyle::textLabel({}, TextStyle::caption, Tone::primary);
    gain->setFont(FormStyle::font(TextStyle::caption, true));
    gain->setObjectName(QStringLiteral("gainUsed"));
    auto* polarization = new IconLine(QStringLiteral("arrow-circlepath"), TextStyle::caption2, Tone::orange);
    polarization->setObjectName(QStringLiteral("polarizationLine"));
    QLabel* figures = FormStyle::textLabel({}, TextStyle::caption2, Tone::secondary);
    figures->setObjectName(QStringLiteral("antennaFigures"));
    QLabel* note = FormStyle::textLabel({}, TextStyle::caption2, Tone::secondary);
    note->setObjectName(QStringLiteral("gainBasisNote"));
    for (QWidget* line : {static_cast<QWidget*>(gain), static_cast<QWidget*>(polarization),
                          static_cast<QWidget*>(figures), static_cast<QWidget*>(note)})
        column->addWidget(line);
    binder.refresh(
        block,
        [&session, gain, polarization, figures, note] {
            const CBSetup setup = session.setup();
            gain->setText(QString::fromStdString(FormText::gainUsedLine(setup)));
            const auto loss = FormText::polarizationLine(setup);
            polarization->setVisible(loss.has_value());
            polarization->setText(QString::fromStdString(loss.value_or("")));
            const bool catalogue = session.selectedAntennaID() != customID;
            // A beam's figures are its pattern's, on the pattern line.
            figures->setVisible(catalogue && !isShippedBeam(session));
            note->setVisible(catalogue);
            figures->setText(QString::fromStdString(FormText::antennaFiguresLine(setup.antenna, session.unitSystem())));
            note->setText(QString::fromStdString(setup.antenna.gainBasisNote));
        },
        {&CBViewModel::setupChanged, &CBViewModel::unitSystemChanged, &CBViewModel::selectedAntennaIDChanged});
    return block;
}

// The pattern file of a custom antenna or a shipped beam: its name, a chooser
// (a file given to a shipped beam makes the antenna custom) and a clear button,
// with the pattern's figures under them.
QWidget* patternFileBlock(FormBinder& binder, FileChooser& chooser) {
    CBViewModel& session = binder.model();
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("patternFileRow"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Pattern file"), block);
    QLabel* name = FormStyle::textLabel({}, TextStyle::body, Tone::primary, block);
    name->setObjectName(QStringLiteral("patternFileName"));
    // On its own line under the buttons: a long name is cut at the right, never
    // widening the form; the tooltip has the whole path.
    name->setWordWrap(false);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* choose = new QPushButton(QStringLiteral("Choose\u2026"), block);
    choose->setObjectName(QStringLiteral("choosePatternFile"));
    auto* clear = new QPushButton(QStringLiteral("Clear"), block);
    clear->setObjectName(QStringLiteral("clearPatternFile"));
    line->addWidget(label, 1);
    line->addWidget(choose, 0);
    line->addWidget(clear, 0);
    column->addLayout(line);
    column->addWidget(name);
    QLabel* figures = FormStyle::textLabel({}, TextStyle::caption2, Tone::secondary, block);
    figures->setObjectName(QStringLiteral("patternFigures"));
    column->addWidget(figures);
    QLabel* hint = FormStyle::textLabel(
        QStringLiteral("SPLAT! .az (with its .el beside it), Radio Mobile .ant or MSI Planet .msi/.pln. The file's "
                       "gain, where it states one, becomes the antenna gain."),
        TextStyle::caption2, Tone::secondary, block);
    hint->setObjectName(QStringLiteral("patternFileHint"));
    column->addWidget(hint);

    QObject::connect(choose, &QPushButton::clicked, block, [&session, &chooser, block] {
        const auto path = chooser.chooseOpenFile(
            block->window(), {QStringLiteral("Choose Pattern File"), {}, QString::fromLatin1(patternFileFilter), {}});
        if (path) session.choosePatternFile(*path);
    });
    QObject::connect(clear, &QPushButton::clicked, &session, &CBViewModel::clearPatternFile);
    binder.refresh(
        block,
        [&session, block, name, clear, figures, hint] {
            const bool custom = session.selectedAntennaID() == customID;
            block->setVisible(custom || isShippedBeam(session));
            const QString file = QString::fromStdString(FormText::patternFileName(session.station()));
            name->setText(file);
            name->setToolTip(custom ? session.patternFile() : QString());
            clear->setVisible(custom && !session.patternFile().isEmpty());
            const auto pattern = FormText::patternLine(session.setup());
            figures->setVisible(pattern.has_value());
            figures->setText(QString::fromStdString(pattern.value_or("")));
            hint->setVisible(custom && session.patternFile().isEmpty());
        },
        {&CBViewModel::selectedAntennaIDChanged, &CBViewModel::patternFileChanged});
    return block;
}

}  // namespace

FormSection* setupSection(FormBinder& binder, FileChooser& fileChooser) {
    CBViewModel& session = binder.model();
    auto* section = new FormSection(QStringLiteral("CB Setup & Antenna"));
    section->addRow(categoryRow(binder));
    section->addRow(antennaRow(binder));

    const auto heightLabel = [&session] { return heightUnit(session); };
    QWidget* length = section->addRow(binder.numberRow(
        QStringLiteral("customLength"),
        [&session] { return QStringLiteral("Antenna length (") + heightUnit(session) + ")"; }, heightLabel,
        {[&session] { return QVariant(session.customLengthDisplay()); },
         [&session](const QVariant& v) { session.setCustomLengthDisplay(v.toDouble()); },
         {}},
        {&CBViewModel::customLengthDisplayChanged}, relabelOn));
    QWidget* customGain = section->addRow(binder.numberRow(
        QStringLiteral("customGain"), [] { return QStringLiteral("Antenna gain (dBi)"); },
        [] { return QStringLiteral("dBi"); },
        {[&session] { return QVariant(session.customGainDbi()); },
         [&session](const QVariant& v) { session.setCustomGainDbi(v.toDouble()); },
         {}},
        {&CBViewModel::customGainDbiChanged}, relabelOn));
    section->addRow(patternFileBlock(binder, fileChooser));
    QWidget* heading = section->addRow(binder.numberRow(
        QStringLiteral("beamHeading"), [] { return QStringLiteral("Beam heading (\u00b0 true)"); },
        [] { return QStringLiteral("degrees"); },
        {[&session] { return QVariant(session.beamHeadingDegrees()); },
         [&session](const QVariant& v) { session.setBeamHeadingDegrees(v.toDouble()); },
         {}},
        {&CBViewModel::beamHeadingDegreesChanged}, relabelOn));
    binder.refresh(
        heading, [&session, heading] { heading->setVisible(session.isDirectional()); },
        {&CBViewModel::isDirectionalChanged});
    auto* basis = new QComboBox;
    basis->setObjectName(QStringLiteral("gainBasis"));
    binder.comboBox(
        basis,
        &enumChoices<CBGainBasis>,
        {[&session] { return QVariant(static_cast<int>(session.gainBasis())); },
         [&session](const QVariant& v) { session.setGainBasis(static_cast<CBGainBasis>(v.toInt())); },
         {}},
        {&CBViewModel::gainBasisChanged});
    QWidget* basisRow = section->addRow(FormSection::labeledRow(QStringLiteral("Gain figure to use"), basis));
    binder.refresh(
        section,
        [&session, length, customGain, basisRow] {
            const bool custom = session.selectedAntennaID() == customID;
            length->setVisible(custom);
            customGain->setVisible(custom);
            basisRow->setVisible(!custom && !isShippedBeam(session));
        },
        {&CBViewModel::selectedAntennaIDChanged});

    section->addRow(detailsBlock(binder));
    section->addRow(binder.numberRow(
        QStringLiteral("mountHeight"),
        [&session] { return QString::fromStdString(FormText::mountHeightLabel(session.setup(), session.unitSystem())); },
        heightLabel,
        {[&session] { return QVariant(session.mountHeightDisplay()); },
         [&session](const QVariant& v) { session.setMountHeightDisplay(v.toDouble()); },
         {}},
        {&CBViewModel::mountHeightDisplayChanged}, relabelOn));

    auto* wire = new QWidget;
    auto* wireColumn = new QVBoxLayout(wire);
    wireColumn->setContentsMargins(0, 0, 0, 0);
    wireColumn->addWidget(binder.numberRow(
        QStringLiteral("wireDirection"), [] { return QStringLiteral("Wire direction (\u00b0 from north)"); },
        [] { return QStringLiteral("degrees"); },
        {[&session] { return QVariant(session.dipoleAxisBearingDegrees()); },
         [&session](const QVariant& v) { session.setDipoleAxisBearingDegrees(v.toDouble()); },
         {}},
        {&CBViewModel::dipoleAxisBearingDegreesChanged}, relabelOn));
    wireColumn->addWidget(FormStyle::textLabel(
        QStringLiteral("The direction the wire runs: 0 = north\u2013south, 90 = east\u2013west. Signal is strongest "
                       "broadside (at right angles) to the wire and falls away sharply off its ends, so the map "
                       "shows a figure-8."),
        TextStyle::caption2, Tone::secondary));
    section->addRow(wire);
    binder.refresh(
        wire,
        [&session, wire] { wire->setVisible(session.antenna().azimuthPattern == CBAzimuthPattern::horizontalDipole); },
        {&CBViewModel::antennaChanged});

    QLabel* horizon = FormStyle::textLabel({}, TextStyle::caption2, Tone::secondary);
    horizon->setObjectName(QStringLiteral("radiationCenter"));
    binder.refresh(
        horizon,
        [&session, horizon] {
            horizon->setText(QString::fromStdString(FormText::radiationCenterLine(
                session.setup(), session.receiverHeightMeters(), session.unitSystem())));
        },
        {&CBViewModel::setupChanged, &CBViewModel::unitSystemChanged, &CBViewModel::receiverHeightMetersChanged});
    section->addRow(horizon);
    return section;
}

}  // namespace kestrova
