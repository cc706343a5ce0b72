#pragma once
// What a screen reader learns of two of Qt's own controls, where Qt's accessible objects for
// them mislead it: the progress window's bar and a one-line box (QtAccessibility.h's factory
// hands them out).

class QAccessibleInterface;
class QLineEdit;
class QProgressBar;

namespace QtUi {

// A progress bar named by its window's title, read-only, its percentage as its description,
// with no value to set and so no Increase or Decrease.
QAccessibleInterface* ProgressBarAccessible(QProgressBar* bar);
// A one-line box whose whole text is one run of text attributes.
QAccessibleInterface* LineAccessible(QLineEdit* line);

}  // namespace QtUi
