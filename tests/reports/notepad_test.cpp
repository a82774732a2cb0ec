#include "reports/core/notes.h"
#include "reports/core/rtf.h"
#include "reports/tf_bqjl.h"

#include "db/clock.h"
#include "support/modal.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace reports;

namespace {

// A run as one line, paragraphs one a line: what differs shows in the
// assertion.
std::string describe(const rtf::Document &document)
{
    QStringList out;
    for (int p = 0; p < document.size(); ++p) {
        QStringList runs;
        for (const rtf::Run &r : document[p])
            runs << QStringLiteral("[%1|%2%3%4|%5|%6|%7,%8,%9]")
                        .arg(r.text, r.bold ? "B" : "-", r.italic ? "I" : "-", r.underline ? "U" : "-", r.font)
                        .arg(r.halfPoints)
                        .arg(r.red)
                        .arg(r.green)
                        .arg(r.blue);
        out << runs.join(QString());
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

QTextCharFormat style(bool bold, bool italic, bool underline, const QString &font, int points, QColor colour)
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontFamilies({font});
    f.setFontPointSize(points);
    f.setForeground(colour);
    return f;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NotepadTest : public DbTest {
protected:
    QString path() const { return dir.filePath(QStringLiteral("note.rtf")); }
    QTemporaryDir dir;
};

}  // namespace

// A note with mixed styles, Chinese text and the characters RTF escapes is
// written on closing and reads back into the editor unchanged.
TEST_F(NotepadTest, StyledChineseNoteSurvivesCloseAndReopen)
{
    TF_Bqjl first;
    first.prepare(path());
    QTextCursor cursor(first.editor()->document());
    cursor.insertText(QStringLiteral("普通文字 "), style(false, false, false, QStringLiteral("宋体"), 12, Qt::black));
    cursor.insertText(QStringLiteral("粗体"), style(true, false, false, QStringLiteral("宋体"), 12, Qt::black));
    cursor.insertText(QStringLiteral("红色斜体下划线"),
                      style(false, true, true, QStringLiteral("黑体"), 18, QColor(255, 0, 0)));
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Braces {x} and \\ back\tslash 😀"),
                      style(true, true, false, QStringLiteral("DejaVu Sans"), 9, QColor(0, 0, 255)));
    const std::string written = describe(noteDocument(first.editor()->document()));
    first.reject();

    const QByteArray bytes = fileBytes(path());
    ASSERT_TRUE(bytes.startsWith("{\\rtf1"));
    for (const char c : bytes) ASSERT_GE(uchar(c), 0) << "only ASCII in the file";
    for (const char c : bytes) ASSERT_LT(uchar(c), 0x80) << "only ASCII in the file";
    EXPECT_TRUE(bytes.contains("\\u31895?")) << "粗 as \\uN?";

    TF_Bqjl second;
    second.prepare(path());
    EXPECT_EQ(describe(noteDocument(second.editor()->document())), written);
    EXPECT_EQ(second.editor()->toPlainText(),
              QStringLiteral("普通文字 粗体红色斜体下划线\n\nBraces {x} and \\ back\tslash 😀"));
}

TEST_F(NotepadTest, MissingFileOpensEmptyAndIsCreatedOnClosing)
{
    TF_Bqjl notes;
    notes.prepare(path());
    EXPECT_TRUE(notes.editor()->toPlainText().isEmpty());
    notes.reject();
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".bak")));
}

// A file that is not RTF opens as its text; the original is kept beside it
// before the note is first written.
TEST_F(NotepadTest, UnreadableFileOpensAsPlainTextAndIsKept)
{
    const QByteArray original = QStringLiteral("旧的便签\nsecond line").toUtf8();
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    TF_Bqjl notes;
    notes.prepare(path());
    EXPECT_EQ(notes.editor()->toPlainText(), QStringLiteral("旧的便签\nsecond line"));
    // Closed without an edit, nothing is written.
    notes.reject();
    EXPECT_EQ(fileBytes(path()), original);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".bak")));

    notes.prepare(path());
    QTextCursor(notes.editor()->document()).insertText(QStringLiteral("加一句 "));
    notes.reject();
    EXPECT_EQ(fileBytes(path() + QStringLiteral(".bak")), original);
    const auto reread = rtf::read(fileBytes(path()));
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->size(), 2);

    // The kept original is not written over by later closings.
    notes.prepare(path());
    notes.editor()->setPlainText(QStringLiteral("新"));
    notes.reject();
    EXPECT_EQ(fileBytes(path() + QStringLiteral(".bak")), original);
}

// A note written by LibreOffice with Chinese bold text, a table and a
// picture: shown with its bold and its table's cells, never written when
// closed unedited, and kept as note.rtf.bak before an edit writes it over.
TEST_F(NotepadTest, LibreOfficeNoteWithTableAndPictureIsKept)
{
    const QByteArray original = fileBytes(QStringLiteral(NOTES_DIR "/libreoffice_table_image.rtf"));
    ASSERT_FALSE(original.isEmpty());
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    TF_Bqjl notes;
    notes.prepare(path());
    const QString text = notes.editor()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("会员到期提醒 加粗中文 plain\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("卡号\t姓名"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("8801\t张三"))) << text.toStdString();
    QTextCursor bold(notes.editor()->document());
    bold.setPosition(text.indexOf(QStringLiteral("加粗")) + 1);
    EXPECT_GE(bold.charFormat().fontWeight(), QFont::Bold);
    notes.reject();
    EXPECT_EQ(fileBytes(path()), original);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".bak")));

    notes.prepare(path());
    auto *status = notes.findChild<QLabel *>(QStringLiteral("lStatus"));
    EXPECT_TRUE(status->text().isEmpty());
    QTextCursor(notes.editor()->document()).insertText(QStringLiteral("今天 "));
    EXPECT_EQ(fileBytes(path() + QStringLiteral(".bak")), original) << "kept before the first save";
    EXPECT_TRUE(status->text().contains(QStringLiteral("note.rtf.bak"))) << status->text().toStdString();
    notes.reject();
    EXPECT_EQ(fileBytes(path() + QStringLiteral(".bak")), original);
    const auto written = rtf::read(fileBytes(path()));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->first().first().text, QStringLiteral("今天 会员到期提醒 "));

    // A later note from elsewhere keeps its own original; the earlier one
    // stays beside it under another name.
    QByteArray later = original;
    later.replace("8801", "8802");
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(later);
    }
    notes.prepare(path());
    QTextCursor(notes.editor()->document()).insertText(QStringLiteral("又 "));
    notes.reject();
    EXPECT_EQ(fileBytes(path() + QStringLiteral(".bak")), later);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("note.rtf.*.bak")}).size(), 1);
}

// A note too large to lay out is not shown, and its file is never written;
// the notepad opens at once.
TEST_F(NotepadTest, TooLargeNotesAreNotShownAndStayUntouched)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"5 MB on one line", "{\\rtf1\\ansi " + QByteArray(5 * 1024 * 1024, 'x') + "}"},
        {"500,000 paragraphs", "{\\rtf1\\ansi " + QByteArray("a\\par ").repeated(500000) + "}"},
        {"a line of 200 KB", "{\\rtf1\\ansi " + QByteArray(200 * 1024, 'y') + "}"},
        {"plain text of 200 KB", QByteArray(200 * 1024, 'z')},
    };
    for (const auto &c : cases) {
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        QElapsedTimer timer;
        timer.start();
        TF_Bqjl notes;
        notes.prepare(path());
        EXPECT_LT(timer.elapsed(), 10000) << c.name;
        EXPECT_TRUE(notes.editor()->toPlainText().isEmpty()) << c.name;
        EXPECT_TRUE(notes.findChild<QLabel *>(QStringLiteral("lStatus"))->text().startsWith(QStringLiteral("便签文件过大")))
            << c.name;
        notes.btnTimeClick();
        notes.reject();
        EXPECT_TRUE(fileBytes(path()) == c.bytes) << c.name;
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".bak"))) << c.name;
    }
}

TEST_F(NotepadTest, ClockButtonAndFind)
{
    TF_Bqjl notes;
    notes.prepare(path());
    notes.editor()->setPlainText(QStringLiteral("第一行\n找到我 这里"));
    notes.btnTimeClick();
    EXPECT_EQ(notes.editor()->document()->firstBlock().text(), QStringLiteral("2026-03-15 10:00"));

    notes.findChild<QLineEdit *>(QStringLiteral("tword"))->setText(QStringLiteral("  这里 "));
    notes.btnFindClick();
    EXPECT_EQ(notes.editor()->textCursor().selectedText(), QStringLiteral("这里"));
    EXPECT_EQ(notes.editor()->textCursor().blockNumber(), 2);
    notes.findChild<QLineEdit *>(QStringLiteral("tword"))->setText(QStringLiteral("   "));
    notes.editor()->moveCursor(QTextCursor::Start);
    notes.btnFindClick();
    EXPECT_EQ(notes.editor()->textCursor().position(), 0);
    notes.reject();
}

// What another editor writes around the same content: a code-page font
// name and text as "\'hh" bytes, groups to skip, "\b0" and "\cf0".
TEST(RtfReader, ReadsWhatOtherEditorsWrite)
{
    const QByteArray foreign =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Msftedit 5.41.21.2510;}"
        "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4 \\cf1\\b bold\\b0\\cf0\\f1\\fs20  \\u25991?\\par\r\n"
        "second\\par\r\n}";
    const auto document = rtf::read(foreign);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(describe(*document), "[中文 |---|宋体|24|0,0,0][bold|B--|宋体|24|255,0,0][ 文|---|Arial|20|0,0,0]\n"
                                   "[second|---|Arial|20|0,0,0]\n");
    EXPECT_FALSE(rtf::read("plain text {\\rtf1 later}").has_value());
}

// Text in a font of the GBK character set, in a file whose own code page is
// Western, and the associated font's bold, italic and underline.
TEST(RtfReader, DecodesByTheFontsCharacterSet)
{
    const QByteArray foreign =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
        "\\pard\\f1\\fs24 \\'bb\\'e1\\'d4\\'b1\\'b5\\'bd\\'c6\\'da\\f0  caf\\'e9\\par\r\n"
        "{\\f1\\dbch\\ab \\'d6\\'d8}{\\f1\\dbch\\ai\\aul \\'d2\\'aa}\\par\r\n}";
    bool lossy = true;
    const auto document = rtf::read(foreign, &lossy);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(describe(*document), "[会员到期|---|宋体|24|0,0,0][ café|---|Arial|24|0,0,0]\n"
                                   "[重|B--|宋体|24|0,0,0][要|-IU|宋体|24|0,0,0]\n");
    EXPECT_FALSE(lossy);
}

// What the note cannot keep is told apart from settings other programs
// write around the text.
TEST(RtfReader, TellsWhatTheNoteCannotKeep)
{
    const struct {
        const char *name;
        QByteArray body;
        bool lossy;
    } cases[] = {
        {"settings only", "{\\*\\generator LibreOffice;}{\\*\\pgdsctbl{\\pgdsc0 x;}}text\\par", false},
        {"picture", "text{\\*\\shppict{\\pict\\pngblip 89504e47}}\\par", true},
        {"table", "\\trowd\\cellx100\\intbl a\\cell\\row", true},
        {"object", "{\\object\\objemb{\\*\\objdata 0102}}", true},
        {"unknown group", "{\\*\\madeupgroup hidden}text", true},
        {"field", "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}", true},
    };
    for (const auto &c : cases) {
        bool lossy = !c.lossy;
        ASSERT_TRUE(rtf::read("{\\rtf1\\ansi " + c.body + "}", &lossy).has_value()) << c.name;
        EXPECT_EQ(lossy, c.lossy) << c.name;
    }
    // What the notepad writes reads back as whole.
    bool lossy = true;
    rtf::Run run;
    run.text = QStringLiteral("便签");
    ASSERT_TRUE(rtf::read(rtf::write({{run}}), &lossy).has_value());
    EXPECT_FALSE(lossy);
}
