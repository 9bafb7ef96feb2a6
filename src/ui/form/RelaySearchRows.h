#pragma once

class QWidget;

namespace kestrova {

class RelaySearchViewModel;

// The contact check's "Find a relay spot": the button while the direct path is
// below marginal, the progress and its stop while a search runs, then the best
// spot's line (or that none joins the two) and a failure's reason. Shown only
// while one of them has something to say. `relay` must outlive the rows, made
// as a child of `parent` (so that hiding and showing never makes a window).
// Threads: widgets of the interface thread.
QWidget* relaySearchRows(RelaySearchViewModel& relay, QWidget* parent);

}  // namespace kestrova
