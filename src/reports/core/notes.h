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
    // The file could not be read as rich text: its text is shown plain.
    bool plain = false;
    QString plainText;
    // The file holds what the notepad cannot keep (a plain text file, or
    // tables, pictures, objects ... in rich text): it is kept as
    // note.rtf.bak before it is first written over.
    bool keepOriginal = false;
    // The note is too large to be shown: nothing of it is shown, and the
    // file is never written. size is the file's size in bytes.
    bool tooLarge = false;
    qint64 size = 0;
};

// The largest note the notepad shows: the file's bytes, the characters of
// its text, its paragraphs and the characters of one paragraph. A larger
// note would hold the desk for minutes while the editor lays it out.
struct NoteLimits {
    qint64 fileBytes = 4 * 1024 * 1024;
    int characters = 200000;
    int paragraphs = 10000;
    int paragraphCharacters = 10000;
};

// A missing file opens as an empty note.
NoteContent loadNote(const QString &path, const NoteLimits &limits = NoteLimits());

// Copies the note file to path + ".bak" (an earlier, different copy there
// is first renamed with the moment it is replaced). Returns why it could
// not, empty when it did (or when there is no file).
QString keepOriginalNote(const QString &path);

// Writes the note; with keepOriginal the file is first kept as path +
// ".bak". Returns why the file could not be written, empty when it was.
QString saveNote(const QString &path, const rtf::Document &document, bool keepOriginal);

}  // namespace reports
