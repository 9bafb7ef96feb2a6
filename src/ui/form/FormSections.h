#pragma once

#include <functional>

namespace kestrova {

class CBViewModel;
class FileChooser;
class ContactCheckViewModel;
class SignalReportsViewModel;
class FormSection;
class UrlOpener;
template <class Model>
class ModelBinder;
using FormBinder = ModelBinder<CBViewModel>;
using ContactBinder = ModelBinder<ContactCheckViewModel>;

// The twelve sections of the parameters form, in form order. Each builds its
// controls, binds them through `binder` and refreshes itself from the session's
// notifications (the contact check section binds to the contact check instead).
// Controls carry object names so that tests can find them.
FormSection* unitsSection(FormBinder& binder);
FormSection* locationSection(FormBinder& binder);
FormSection* setupSection(FormBinder& binder, FileChooser& fileChooser);
FormSection* powerSection(FormBinder& binder);
FormSection* channelSection(FormBinder& binder);
FormSection* analysisSection(FormBinder& binder);
FormSection* calculateSection(FormBinder& binder);
FormSection* contactCheckSection(ContactBinder& binder);
FormSection* comparisonSection(FormBinder& binder);
// The signal reports' figures and the calibration; `importReports` asks for a file.
FormSection* signalReportsSection(FormBinder& binder, SignalReportsViewModel& reports,
                                  std::function<void()> importReports);
FormSection* profileSection(FormBinder& binder);
FormSection* contactSection(FormBinder& binder, UrlOpener& urlOpener);

}  // namespace kestrova
