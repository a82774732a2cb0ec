/*
 * Shows and edits the notepad file in a rich text editor. prepare() loads the file through
 * loadNote, either as plain text or as an rtf::Document that fillDocument turns into text, or
 * leaves the editor read-only when the file is too large. The toolbar changes formats through
 * applyFormat, and showFormat copies the cursor's format back into the toolbar. On closing, done()
 * turns the text back into runs with noteDocument and saves it. The flags loading_, keepOriginal_,
 * keptOriginal_ and tooLarge_ decide when a backup is made and when saving is skipped.
 */
#include "reports/tf_bqjl.h"

#include "reports/core/notes.h"

#include "db/clock.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {
namespace {

const QString defaultFont = QStringLiteral("宋体");
constexpr int defaultSize = 12;

QString familyOf(const QTextCharFormat &f)
{
    // Takes the first entry of the family list when one is set; otherwise it falls back to the
    // font's family.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) return families.first();
    return f.font().family();
}

QTextCharFormat formatOf(const rtf::Run &run)
{
    QTextCharFormat f;
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    f.setFontFamilies({run.font.isEmpty() ? defaultFont : run.font});
    // Half points become points: 24 gives 12.0 and 21 gives 10.5. A size of zero or less falls
    // back to 12 pt.
    f.setFontPointSize(run.halfPoints > 0 ? run.halfPoints / 2.0 : defaultSize);
    f.setForeground(QColor(run.red, run.green, run.blue));
    return f;
}

// The colours of the colour list.
const QList<QPair<QString, QColor>> &colours()
{
    // The list is built once. Each colour is also stored as the item data of comColor, and the
    // colour handler reads that data back.
    static const QList<QPair<QString, QColor>> list = {
        {QStringLiteral("黑色"), Qt::black},          {QStringLiteral("红色"), QColor(255, 0, 0)},
        {QStringLiteral("绿色"), QColor(0, 128, 0)},  {QStringLiteral("蓝色"), QColor(0, 0, 255)},
        {QStringLiteral("黄色"), QColor(255, 255, 0)}, {QStringLiteral("紫色"), QColor(128, 0, 128)},
        {QStringLiteral("灰色"), QColor(128, 128, 128)}, {QStringLiteral("白色"), Qt::white},
    };
    return list;
}

}  // namespace

rtf::Document noteDocument(const QTextDocument *document)
{
    rtf::Document note;
    // Every block becomes one paragraph, including an empty block as an empty paragraph, so blank
    // lines survive the round trip.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        rtf::Paragraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            rtf::Run run;
            run.text = fragment.text();
            // Any weight from QFont::Bold up counts as bold, so a weight between normal and bold
            // is saved as not bold.
            run.bold = f.fontWeight() >= QFont::Bold;
            run.italic = f.fontItalic();
            run.underline = f.fontUnderline();
            run.font = familyOf(f);
            // Points are turned into half points and rounded: 10.5 pt gives 21. A fragment with no
            // size set is saved as 24, that is 12 pt.
            run.halfPoints = f.fontPointSize() > 0 ? qRound(f.fontPointSize() * 2) : defaultSize * 2;
            // Text with no brush of its own is saved as black.
            const QColor c = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
            run.red = c.red();
            run.green = c.green();
            run.blue = c.blue();
            // Neighbouring fragments that differ only in properties a Run does not keep are merged
            // into one run.
            if (!paragraph.isEmpty() && paragraph.last().sameStyle(run)) paragraph.last().text += run.text;
            else paragraph.append(run);
        }
        note.append(paragraph);
    }
    return note;
}

void fillDocument(QTextDocument *document, const rtf::Document &note)
{
    document->clear();
    QTextCursor cursor(document);
    for (int p = 0; p < note.size(); ++p) {
        // A block is inserted before every paragraph but the first, so N paragraphs give N blocks.
        // An empty paragraph leaves an empty block.
        if (p > 0) cursor.insertBlock();
        for (const rtf::Run &run : note[p]) cursor.insertText(run.text, formatOf(run));
    }
}

TF_Bqjl::TF_Bqjl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Bqjl"));
    setWindowTitle(QStringLiteral("便签记录"));
    setModal(true);
    resize(760, 520);

    auto styleButton = [this](const QString &caption, const char *name) {
        auto *b = ui::named(new QToolButton(this), name);
        b->setText(caption);
        b->setCheckable(true);
        // The style buttons leave the keyboard with the note.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(28);
        return b;
    };
    btnBold = styleButton(QStringLiteral("B"), "btnBold");
    QFont bold = btnBold->font();
    bold.setBold(true);
    btnBold->setFont(bold);
    btnItalic = styleButton(QStringLiteral("I"), "btnItalic");
    QFont italic = btnItalic->font();
    italic.setItalic(true);
    btnItalic->setFont(italic);
    btnUnderline = styleButton(QStringLiteral("U"), "btnUnderline");
    QFont underline = btnUnderline->font();
    underline.setUnderline(true);
    btnUnderline->setFont(underline);
    comFont = ui::named(new QFontComboBox, "comFont");
    tSize = ui::named(new QSpinBox, "tSize");
    // Sizes outside 6 to 72 points cannot be picked here, though a loaded note may hold them.
    tSize->setRange(6, 72);
    comColor = ui::named(new QComboBox, "comColor");
    for (const auto &c : colours()) {
        QPixmap swatch(14, 14);
        swatch.fill(c.second);
        comColor->addItem(QIcon(swatch), c.first, c.second);
    }
    auto *btnTime = ui::named(new QToolButton(this), "btnTime");
    btnTime->setText(QStringLiteral("时间"));
    btnTime->setFocusPolicy(Qt::NoFocus);
    btnTime->setToolTip(QStringLiteral("插入当前时间"));

    bqNote = ui::named(new QTextEdit, "bqNote");
    bqNote->setAcceptRichText(true);
    tword = ui::named(new QLineEdit, "tword");
    btnFind = ui::button(QStringLiteral("查找(F5)"), QStringLiteral("btnFind"), this, false);

    connect(btnBold, &QToolButton::clicked, this, [this](bool on) {
        applyFormat([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    connect(btnItalic, &QToolButton::clicked, this,
            [this](bool on) { applyFormat([on](QTextCharFormat &f) { f.setFontItalic(on); }); });
    connect(btnUnderline, &QToolButton::clicked, this,
            [this](bool on) { applyFormat([on](QTextCharFormat &f) { f.setFontUnderline(on); }); });
    // textActivated fires only when the user picks a font, so setting the font in showFormat
    // applies nothing.
    connect(comFont, &QFontComboBox::textActivated, this, [this](const QString &family) {
        applyFormat([family](QTextCharFormat &f) { f.setFontFamilies({family}); });
    });
    connect(tSize, &QSpinBox::valueChanged, this, [this](int size) {
        // A value equal to the current size applies nothing, so it makes no format change.
        if (bqNote->currentCharFormat().fontPointSize() == size) return;
        applyFormat([size](QTextCharFormat &f) { f.setFontPointSize(size); });
    });
    // activated fires only when the user picks, so colour changes reach the text only from the
    // list.
    connect(comColor, &QComboBox::activated, this, [this](int index) {
        const QColor colour = comColor->itemData(index).value<QColor>();
        applyFormat([colour](QTextCharFormat &f) { f.setForeground(colour); });
    });
    connect(btnTime, &QToolButton::clicked, this, &TF_Bqjl::btnTimeClick);
    connect(btnFind, &QPushButton::clicked, this, &TF_Bqjl::btnFindClick);
    connect(bqNote, &QTextEdit::currentCharFormatChanged, this, &TF_Bqjl::showFormat);

    auto *tools = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnBold, btnItalic, btnUnderline}) tools->addWidget(w);
    tools->addWidget(new QLabel(QStringLiteral("字体")));
    tools->addWidget(comFont);
    tools->addWidget(new QLabel(QStringLiteral("大小")));
    tools->addWidget(tSize);
    tools->addWidget(comColor);
    tools->addWidget(btnTime);
    tools->addStretch();
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息：")));
    find->addWidget(tword, 1);
    find->addWidget(btnFind);
    lStatus = ui::named(new QLabel, "lStatus");
    lStatus->setWordWrap(true);
    // Tracks when the document's modified flag changes, which drives the one-time backup in
    // noteModified.
    connect(bqNote->document(), &QTextDocument::modificationChanged, this, &TF_Bqjl::noteModified);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(bqNote, 1);
    layout->addLayout(find);
    layout->addWidget(lStatus);
}

QPushButton *TF_Bqjl::confirmButton() const { return btnFind; }

void TF_Bqjl::prepare(const QString &path)
{
    // An empty path means the default note file, from notePath().
    path_ = path.isEmpty() ? notePath() : path;
    // While loading_ is set, the modified flag changes caused by filling the editor do not start a
    // backup.
    loading_ = true;
    bqNote->clear();
    // The default format is set before loading so that plain text and typing into an empty note
    // use 宋体, 12 pt and black.
    QTextCharFormat start;
    start.setFontFamilies({defaultFont});
    start.setFontPointSize(defaultSize);
    start.setForeground(QColor(Qt::black));
    bqNote->setCurrentCharFormat(start);
    const NoteContent note = loadNote(path_);
    keepOriginal_ = note.keepOriginal;
    // Reset on each opening, so each opening can make its own backup.
    keptOriginal_ = false;
    tooLarge_ = note.tooLarge;
    lStatus->clear();
    // A note too large to show is made read-only and left empty; the size is rounded up to whole
    // KB, so 1025 bytes shows as 2.
    bqNote->setReadOnly(tooLarge_);
    if (tooLarge_)
        lStatus->setText(QStringLiteral("便签文件过大（%1 KB），不能在此显示；文件保持原样，不会被改写。")
                             .arg((note.size + 1023) / 1024));
    else if (note.plain) bqNote->setPlainText(note.plainText);
    else if (!note.document.isEmpty()) fillDocument(bqNote->document(), note.document);
    bqNote->moveCursor(QTextCursor::Start);
    // Typing at the start takes the format of the text there when it has a point size; otherwise
    // it takes the default.
    bqNote->setCurrentCharFormat(bqNote->textCursor().charFormat().fontPointSize() > 0
                                     ? bqNote->textCursor().charFormat()
                                     : start);
    tword->clear();
    showFormat();
    // Only an edit makes the note written on closing.
    bqNote->document()->setModified(false);
    loading_ = false;
    bqNote->setFocus();
}

// The first edit of a note whose file holds what the editor cannot keep
// keeps the file as it is, and says so once.
void TF_Bqjl::noteModified(bool modified)
{
    // Acts only on a real edit, when modified turns true, outside loading, for a note that needs
    // its original kept and has not yet been backed up.
    if (loading_ || !modified || !keepOriginal_ || keptOriginal_ || path_.isEmpty()) return;
    const QString failure = keepOriginalNote(path_);
    // On failure keptOriginal_ stays false, so saving on close still asks saveNote to keep the
    // original.
    if (!failure.isEmpty()) {
        ui::showError(failure, this);
        return;
    }
    keptOriginal_ = true;
    lStatus->setText(QStringLiteral("此便签含有本编辑器不能保留的内容（表格、图片等），原文件已另存为 %1。")
                         .arg(QFileInfo(path_).fileName() + QStringLiteral(".bak")));
}

void TF_Bqjl::applyFormat(const std::function<void(QTextCharFormat &)> &change)
{
    // The editor is read-only in this state, so the toolbar changes nothing.
    if (tooLarge_) return;
    // The format starts blank and holds only the changed property, so merging leaves every other
    // property of the text as it was.
    QTextCharFormat f;
    change(f);
    QTextCursor cursor = bqNote->textCursor();
    // The change goes to the selection through the cursor, and also to the current format so that
    // new typing gets it.
    cursor.mergeCharFormat(f);
    bqNote->mergeCurrentCharFormat(f);
    bqNote->setFocus();
}

void TF_Bqjl::showFormat()
{
    const QTextCharFormat f = bqNote->currentCharFormat();
    btnBold->setChecked(f.fontWeight() >= QFont::Bold);
    btnItalic->setChecked(f.fontItalic());
    btnUnderline->setChecked(f.fontUnderline());
    // The blockers last until the function returns, so the values set here do not trigger
    // applyFormat.
    const QSignalBlocker blockSize(tSize);
    // Fractional sizes are rounded for the spin box, so 10.5 pt shows as 11. No size shows as 12.
    tSize->setValue(f.fontPointSize() > 0 ? qRound(f.fontPointSize()) : defaultSize);
    const QSignalBlocker blockFont(comFont);
    comFont->setCurrentFont(QFont(familyOf(f)));
}

void TF_Bqjl::btnTimeClick()
{
    if (tooLarge_) return;
    // A separate cursor puts the time at the very start of the note, whatever the caret position.
    // The new block after it keeps the existing text on the following lines.
    QTextCursor cursor(bqNote->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(db::Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    cursor.insertBlock();
}

void TF_Bqjl::btnFindClick()
{
    const QString word = tword->text().trimmed();
    if (word.isEmpty()) return;
    // The search starts from the document's start and ignores case, so each press selects the
    // first occurrence. When nothing is found, the caret stays where it was.
    const QTextCursor found = bqNote->document()->find(word);
    if (found.isNull()) return;
    bqNote->setTextCursor(found);
    bqNote->setFocus();
}

void TF_Bqjl::done(int result)
{
    // An unedited note is never written (a missing file is created); a note
    // too large to show is never written.
    if (!path_.isEmpty() && !tooLarge_ && (bqNote->document()->isModified() || !QFile::exists(path_))) {
        // The last argument asks saveNote to keep the original when the note needs it and
        // noteModified did not manage to back it up.
        const QString failure = saveNote(path_, noteDocument(bqNote->document()), keepOriginal_ && !keptOriginal_);
        if (failure.isEmpty()) {
            keepOriginal_ = false;
            bqNote->document()->setModified(false);
        } else {
            // A failed save is reported, but the dialog still closes; the modified flag is left
            // set.
            ui::showError(failure, this);
        }
    }
    ui::BaseDialog::done(result);
}

}  // namespace reports
