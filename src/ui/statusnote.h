#pragma once
#include <QString>

class QWidget;

namespace ui {

// A word to the operator in the status bar of the main window (or of the
// window of `parent` when that has one), kept for a few seconds: what a
// finished task did ("导出完成：…").
void showStatusNote(const QString &text, QWidget *parent = nullptr);

}  // namespace ui
