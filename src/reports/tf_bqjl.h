#pragma once
#include "reports/core/rtf.h"
#include "ui/basedialog.h"

#include <functional>

class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolButton;

namespace reports {

// The editor's document as the note file's runs, and back.
rtf::Document noteDocument(const QTextDocument *document);
void fillDocument(QTextDocument *document, const rtf::Document &note);

// "便签记录": a free rich-text note kept in note.rtf in the program folder.
class TF_Bqjl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Bqjl(QWidget *parent = nullptr);

    // Opens the note of the file (the program folder's note.rtf unless a
    // test names another).
    void prepare(const QString &path = QString());
    QTextEdit *editor() const { return bqNote; }
    // The clock button: the current time in front of the text.
    void btnTimeClick();
    // "查找(F5)": the cursor to the word's first place in the note.
    void btnFindClick();

protected:
    void done(int result) override;
    QPushButton *confirmButton() const override;

private:
    void applyFormat(const std::function<void(QTextCharFormat &)> &change);
    void showFormat();

    void noteModified(bool modified);

    QString path_;
    bool keepOriginal_ = false;  // the file is kept as .bak before it is written over
    bool keptOriginal_ = false;  // ... and has been, since the note was opened
    bool tooLarge_ = false;      // nothing shown, the file never written
    bool loading_ = false;
    QLabel *lStatus;
    QTextEdit *bqNote;
    QToolButton *btnBold, *btnItalic, *btnUnderline;
    QFontComboBox *comFont;
    QSpinBox *tSize;
    QComboBox *comColor;
    QLineEdit *tword;
    QPushButton *btnFind;
};

}  // namespace reports
