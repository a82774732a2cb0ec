#pragma once
#include "reports/core/rtf.h"

#include <QString>

// The notepad's file "note.rtf" in the program folder, shared by every
// operator who runs the program from there.
namespace reports {

// The note file's path in the program folder.
QString notePath();

// What the notepad opens with.
struct NoteContent {
    rtf::Document document;  // the note, when it was read as rich text
    // The file could not be read as rich text: its text is shown plain, and
    // the file is kept as note.rtf.bak before it is first written over.
    bool plain = false;
    QString plainText;
};

// A missing file opens as an empty note.
NoteContent loadNote(const QString &path);

// Writes the note; a file that was opened as plain text is first kept as
// path + ".bak". Returns why the file could not be written, empty when it
// was.
QString saveNote(const QString &path, const rtf::Document &document, bool keepOriginal);

}  // namespace reports
