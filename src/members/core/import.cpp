#include "members/core/import.h"

#include "db/engine.h"
#include "db/money.h"
#include "db/routines.h"
#include "db/sql.h"
#include "members/core/staff.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace members {

namespace {

const QString memberTable = QStringLiteral("cy_hyxx");

// The longest texts of the member columns, as the member dialog takes them.
constexpr int CardLength = 32;
constexpr int NameLength = 16;

struct TextColumn {
    const char *field;
    const char *caption;
    int length;
};
const TextColumn textColumns[] = {
    {"hy_tele", "固定电话", 32}, {"hy_mobile", "移动电话", 16}, {"hy_jl", "健身教练", 32},
    {"hy_hjgw", "会籍顾问", 32}, {"hy_note", "备注说明", 200},
};

// The members written in one transaction.
constexpr int BlockRows = 200;

// The longest texts of the preview's and the mapping's columns.
constexpr int PreviewTextLength = 128;
constexpr int HeaderLength = 64;
// A value quoted in an outcome, so that the outcome fits its column.
constexpr int QuotedLength = 32;

// A cell's text without control characters (line breaks are kept where
// `lines`), trimmed.
QString cleanText(const QString &text, bool lines = false)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || (u >= 0x7F && u <= 0x9F)) && !(lines && u == '\n')) continue;
        out += c;
    }
    return out.trimmed();
}

QString mappedCell(const Sheet &sheet, int row, const QHash<QString, int> &columns, const char *field)
{
    const auto it = columns.constFind(QString::fromLatin1(field));
    return it == columns.constEnd() ? QString()
                                    : cleanText(sheet.cell(row, it.value()), qstrcmp(field, "hy_note") == 0);
}

bool isMapped(const QHash<QString, int> &columns, const char *field)
{
    return columns.contains(QString::fromLatin1(field));
}

// "HY100007" -> "HY100008": the shown automatic numbers of the preview.
QString nextShownNumber(const QString &number)
{
    return QStringLiteral("HY") + QString::number(number.mid(2).toLongLong() + 1);
}

QString quoted(const QString &value)
{
    return value.size() > QuotedLength ? value.left(QuotedLength) + QStringLiteral("…") : value;
}

RowOutcome refused(const QString &why)
{
    return {3, QStringLiteral("导入失败,") + why};
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The staff an import has found on the list (or added), by duty and name:
// a sheet names the same few coaches on many rows.
using StaffSeen = QSet<std::pair<QString, QString>>;

// Adds the staff member with the duty when no one of that name has it yet;
// notes the name in `checked` once it is on the list.
void addStaffOnce(const QString &name, const QString &duty, const StaffSeen &seen, StaffSeen &checked)
{
    if (name.isEmpty() || seen.contains({duty, name}) || checked.contains({duty, name})) return;
    checked.insert({duty, name});
    if (db::exists(QStringLiteral("select u_name from cy_user where du_sn=? and u_name=?"), {duty, name})) return;
    db::execSql(QStringLiteral("insert into cy_user (u_sn,u_name,u_jm,u_zt,du_sn) values (?,?,?,?,?)"),
                {db::getNextSn(QStringLiteral("cy_user"), QStringLiteral("u_sn")), name, db::getShortCode(name),
                 QStringLiteral("正常"), duty});
}

// The values of one sheet row as they are stored, or the refusal of the row.
struct RowValues {
    std::optional<RowOutcome> refusal;
    QString warning;
    QString name, card, sex, joined, opened, expires, birthday;
    QVariant points, balance, spent;
    QHash<QString, QVariant> texts;  // the text columns, null when not mapped
};

RowValues rowValues(const Sheet &sheet, int row, const QHash<QString, int> &columns, const ImportRequest &request)
{
    RowValues v;
    const auto cell = [&](const char *field) { return mappedCell(sheet, row, columns, field); };
    const auto refuse = [&](const QString &why) {
        v.refusal = refused(why);
        return v;
    };
    v.name = cell("hy_name");
    v.card = cell("hy_bh");
    const QString birthday = cell("hy_sr");
    const QString joined = cell("hy_jrrq");
    const QString sex = cell("hy_sex");
    if (birthday.isEmpty()) v.warning = QStringLiteral("生日为空，将使用默认日期!");
    if (joined.isEmpty()) v.warning = QStringLiteral("加入日期为空，将使用默认日期!");
    if (sex.isEmpty()) v.warning = QStringLiteral("性别为空，将使用默认性别!");
    if (v.name.isEmpty()) return refuse(QStringLiteral("会员名称不能为空!"));
    if (!request.autoNumber && v.card.isEmpty()) return refuse(QStringLiteral("会员卡号不能为空!"));
    if (!request.autoNumber && v.card.size() > CardLength)
        return refuse(QStringLiteral("会员卡号超过%1个字符：%2").arg(CardLength).arg(quoted(v.card)));
    if (v.name.size() > NameLength) {
        v.name.truncate(NameLength);
        v.warning = QStringLiteral("会员姓名超过%1个字，已截短!").arg(NameLength);
    }

    v.sex = sexOf(sex);
    if (v.sex.isEmpty()) return refuse(QStringLiteral("性别只能是男或女：") + quoted(sex));

    const struct {
        const char *field;
        const char *caption;
        QString *out;
    } dates[] = {{"hy_jrrq", "加入日期", &v.joined}, {"hy_kkrq", "开卡日期", &v.opened}, {"hy_dqrq", "到期日期", &v.expires}};
    for (const auto &d : dates) {
        const QString text = cell(d.field);
        if (text.isEmpty()) continue;
        const std::optional<QDate> date = importDate(text);
        if (!date) return refuse(QString::fromUtf8(d.caption) + QStringLiteral("不是有效日期：") + quoted(text));
        *d.out = date->toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (v.joined.isEmpty()) v.joined = request.today.toString(QStringLiteral("yyyy-MM-dd"));
    if (birthday.isEmpty()) {
        v.birthday = request.today.toString(QStringLiteral("MM-dd"));
    } else {
        v.birthday = importBirthday(birthday);
        if (v.birthday.isEmpty()) return refuse(QStringLiteral("会员生日不是有效日期：") + quoted(birthday));
    }

    // Amounts: a cell that does not read as a number leaves 0; a negative
    // one refuses the row.
    const struct {
        const char *field;
        const char *caption;
        QVariant *out;
    } amounts[] = {{"hy_jf", "会员积分", &v.points}, {"hy_zhje", "卡内余额", &v.balance}, {"hy_zje", "消费总额", &v.spent}};
    for (const auto &a : amounts) {
        const QString text = cell(a.field);
        const std::optional<db::Money> value = db::Money::parse(text);
        if (value && *value < db::Money())
            return refuse(QString::fromUtf8(a.caption) + QStringLiteral("不能为负数：") + quoted(text));
        *a.out = (value ? *value : db::Money()).toDb();
    }

    for (const TextColumn &t : textColumns) {
        if (!isMapped(columns, t.field)) {
            v.texts.insert(QString::fromLatin1(t.field), QVariant(QMetaType(QMetaType::QString)));
            continue;
        }
        QString text = cell(t.field);
        if (text.size() > t.length) {
            text.truncate(t.length);
            v.warning = QString::fromUtf8(t.caption) + QStringLiteral("超过%1个字，已截短!").arg(t.length);
        }
        v.texts.insert(QString::fromLatin1(t.field), text);
    }
    return v;
}

const QString memberInsert = QStringLiteral(
    "insert into cy_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hy_mm,hy_status,hk_sn,hy_jf,hy_zhje,"
    "hy_ye,hy_zje,hy_jrrq,hy_kkrq,hy_dqrq,hy_xfcs,hy_note,hy_fd,hy_yxcs,hy_yxts,hy_sex,hy_sr,"
    "hy_tele,hy_mobile,hy_address,hy_jl,hy_hjgw,yg_sn,hy_jsr,js_name,hy_pic,hy_zcsj) values ");
const QString memberValues = QStringLiteral("(?,'',?,?,?,'',0,?,?,?,0,?,?,?,?,0,?,'',0,0,?,?,?,?,'',?,?,'','','','',0)");

// The values of a checked row's member, in the order of memberValues.
QVariantList memberBinds(const RowValues &v, const QString &sn, const QString &number, const ImportRequest &request)
{
    const auto text = [&](const char *field) { return v.texts.value(QString::fromLatin1(field)); };
    return {sn, number, v.name, db::getShortCode(v.name), request.cardType, v.points, v.balance, v.spent, v.joined,
            textOrNull(v.opened), textOrNull(v.expires), text("hy_note"), v.sex, v.birthday, text("hy_tele"),
            text("hy_mobile"), text("hy_jl"), text("hy_hjgw")};
}

// Adds the coach and consultant a row names when they are new; the staff
// it finds or adds go into `checked`.
void addRowStaff(const RowValues &v, const StaffSeen &seen, StaffSeen &checked)
{
    addStaffOnce(v.texts.value(QStringLiteral("hy_jl")).toString(), duty::coach, seen, checked);
    addStaffOnce(v.texts.value(QStringLiteral("hy_hjgw")).toString(), duty::consultant, seen, checked);
}

RowOutcome successOf(const RowValues &v)
{
    return v.warning.isEmpty() ? RowOutcome{2, QStringLiteral("导入成功")} : RowOutcome{1, v.warning};
}

bool nameTaken(const QString &name)
{
    return db::exists(QStringLiteral("select hy_name from cy_hyxx where hy_name=?") + db::rowLock(), {name});
}

// Checks one sheet row and, unless refused, writes its member in the
// caller's transaction. A refused row writes nothing.
RowOutcome importRow(const Sheet &sheet, int row, const QHash<QString, int> &columns, const ImportRequest &request,
                     const StaffSeen &seen, StaffSeen &checked)
{
    const RowValues v = rowValues(sheet, row, columns, request);
    if (v.refusal) return *v.refusal;
    if (!request.autoNumber
        && db::exists(QStringLiteral("select hy_name from cy_hyxx where hy_bh=?") + db::rowLock(), {v.card}))
        return refused(QStringLiteral("会员卡号不能重复!"));
    if (request.uniqueNames && nameTaken(v.name)) return refused(QStringLiteral("会员名称已经存在!"));
    const QString sn = db::getNextSn(memberTable, QStringLiteral("hy_sn"));
    const QString number = request.autoNumber ? db::getNextCardNo(memberTable, QStringLiteral("hy_bh")) : v.card;
    db::execSql(memberInsert + memberValues, memberBinds(v, sn, number, request));
    addRowStaff(v, seen, checked);
    return successOf(v);
}

// Rows inserted by one statement.
constexpr int InsertRows = 25;

// Statements over many rows take this many values, the unused ones
// repeating the last, so that each keeps one prepared text.
constexpr int BatchValues = 50;

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Runs `sql` (ending in "in (") for the values in batches; returns the
// first column of every row read.
QStringList readIn(const QString &sql, const QStringList &values)
{
    QStringList out;
    for (int at = 0; at < values.size(); at += BatchValues) {
        QVariantList binds;
        for (int i = 0; i < BatchValues; ++i) binds << values.at(qMin(at + i, int(values.size()) - 1));
        for (const db::KeyText &row : db::keyTexts(sql + placeholders(BatchValues) + QStringLiteral(")"), binds))
            out << row.key;
    }
    return out;
}

// Inserts rows of values with one statement for each batch of them.
void insertRows(const QString &insert, const QString &values, const QVector<QVariantList> &rows)
{
    for (int at = 0; at < rows.size(); at += InsertRows) {
        const int count = qMin(InsertRows, int(rows.size()) - at);
        QStringList tuples;
        QVariantList binds;
        for (int i = 0; i < count; ++i) {
            tuples << values;
            binds << rows.at(at + i);
        }
        db::execSql(insert + tuples.join(QLatin1Char(',')), binds);
    }
}

// Writes the outcomes of preview rows, one statement for each outcome
// text and batch of rows.
void writeOutcomes(const QVector<std::pair<int, RowOutcome>> &outcomes)
{
    QMap<std::pair<int, QString>, QVariantList> byOutcome;
    for (const auto &o : outcomes) byOutcome[{o.second.image, o.second.status}] << o.first;
    const QString sql = QStringLiteral("update cy_importdata set id_image=?,id_status=? where id in (")
                        + placeholders(BatchValues) + QStringLiteral(")");
    for (auto it = byOutcome.cbegin(); it != byOutcome.cend(); ++it) {
        const QVariantList &ids = it.value();
        for (int at = 0; at < ids.size(); at += BatchValues) {
            QVariantList binds{it.key().first, it.key().second};
            for (int i = 0; i < BatchValues; ++i) binds << ids.at(qMin(at + i, int(ids.size()) - 1));
            db::execSql(sql, binds);
        }
    }
}

// The rows of one block of the preview in one transaction: the checks that
// need no database first, the taken card numbers in one read, the running
// and card numbers reserved once and counted on, and the outcomes written
// together. False, with nothing written, when the database rejects any of
// it; the caller then imports the block row by row.
bool importBlock(const Sheet &sheet, const QHash<QString, int> &columns, const QVector<PreviewRow> &preview,
                 int first, int end, const ImportRequest &request, StaffSeen &staffSeen,
                 QVector<RowOutcome> &outcomes)
{
    QVector<std::pair<int, RowOutcome>> written;
    StaffSeen checked;
    try {
        db::Transaction transaction;
        QVector<RowValues> values(end - first);
        QStringList cards;
        for (int i = first; i < end; ++i) {
            if (!preview.at(i).selected) continue;
            values[i - first] = rowValues(sheet, preview.at(i).sheetRow, columns, request);
            if (!values[i - first].refusal && !request.autoNumber) cards << values[i - first].card;
        }
        // Card numbers compare without case, as the column does.
        QSet<QString> taken;
        if (!cards.isEmpty())
            for (const QString &card :
                 readIn(QStringLiteral("select hy_bh,hy_bh from cy_hyxx where hy_bh in ("), cards))
                taken.insert(card.toLower());
        QString sn;
        QString number;
        QVector<QVariantList> members;  // written together after the checks
        QSet<QString> names;              // of the block's members, not yet written
        for (int i = first; i < end; ++i) {
            if (!preview.at(i).selected) continue;
            const RowValues &v = values.at(i - first);
            RowOutcome outcome;
            if (v.refusal) {
                outcome = *v.refusal;
            } else if (!request.autoNumber && taken.contains(v.card.toLower())) {
                outcome = refused(QStringLiteral("会员卡号不能重复!"));
            } else if (request.uniqueNames && (names.contains(v.name.toLower()) || nameTaken(v.name))) {
                outcome = refused(QStringLiteral("会员名称已经存在!"));
            } else {
                names.insert(v.name.toLower());
                if (sn.isEmpty()) {
                    sn = db::getNextSn(memberTable, QStringLiteral("hy_sn"));
                    if (request.autoNumber) number = db::getNextCardNo(memberTable, QStringLiteral("hy_bh"));
                } else {
                    // The reservation holds for the whole transaction.
                    sn = QString::number(sn.toLongLong() + 1);
                    if (request.autoNumber) number = nextShownNumber(number);
                }
                if (!request.autoNumber) taken.insert(v.card.toLower());
                members << memberBinds(v, sn, request.autoNumber ? number : v.card, request);
                addRowStaff(v, staffSeen, checked);
                outcome = successOf(v);
            }
            written.append({preview.at(i).id, outcome});
        }
        insertRows(memberInsert, memberValues, members);
        writeOutcomes(written);
        transaction.commit();
    } catch (const db::DbError &) {
        return false;
    }
    int w = 0;
    for (int i = first; i < end; ++i)
        if (preview.at(i).selected) outcomes[i] = written.at(w++).second;
    staffSeen.unite(checked);
    return true;
}

}  // namespace

std::optional<QDate> importDate(const QString &text)
{
    // 2026-11-01, 2026/11/1, 2026.11.1 and 2026年11月1日, with a time of
    // day after it or not.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)"
        "(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const bool chinese = m.capturedLength(5) > 0;
    const QDate date(m.captured(1).toInt(), m.captured(chinese ? 5 : 3).toInt(), m.captured(chinese ? 6 : 4).toInt());
    if (!date.isValid() || date.year() < 1900) return std::nullopt;
    return date;
}

QString importBirthday(const QString &text)
{
    if (const std::optional<QDate> date = importDate(text)) return date->toString(QStringLiteral("MM-dd"));
    // A month and a day alone: 03-04, 3/4, 3.4, 3月4日.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:(\\d{1,2})([-/.])(\\d{1,2})|(\\d{1,2})月(\\d{1,2})日)$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return QString();
    const bool chinese = m.capturedLength(4) > 0;
    // A leap year, so that the 29th of February is a birthday.
    const QDate date(2000, m.captured(chinese ? 4 : 1).toInt(), m.captured(chinese ? 5 : 3).toInt());
    return date.isValid() ? date.toString(QStringLiteral("MM-dd")) : QString();
}

QString sexOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("男") || t.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Male"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("男");
    if (t == QStringLiteral("女") || t.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Female"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("女");
    return QString();
}

QList<std::pair<QString, QString>> importFields()
{
    QList<std::pair<QString, QString>> out;
    for (const db::KeyText &row :
         db::keyTexts(QStringLiteral("select i_fieldid,i_fieldname from cy_import where i_tablename=? order by id"),
                      {memberTable}))
        out << std::make_pair(row.key, row.text);
    return out;
}

void clearMapping()
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_importchk"));
    transaction.commit();
}

QList<ImportMapping> mapHeaders(const QStringList &headers)
{
    QList<ImportMapping> mapping;
    for (const QString &header : headers) {
        ImportMapping m;
        m.header = cleanText(header).left(HeaderLength);
        m.field = db::getImportField(header, memberTable);
        m.selected = !m.field.isEmpty();
        mapping << m;
    }
    storeMapping(mapping);
    return mapping;
}

void storeMapping(const QList<ImportMapping> &mapping)
{
    db::Transaction transaction;
    clearMapping();
    for (const ImportMapping &m : mapping)
        db::execSql(QStringLiteral("insert into cy_importchk (i_fieldid,i_excelfield,i_sele,i_image) values (?,?,?,0)"),
                    {m.selected ? m.field : QString(), m.header, db::bit(m.selected)});
    transaction.commit();
}

QHash<QString, int> mappedColumns(const QList<ImportMapping> &mapping)
{
    QHash<QString, int> columns;
    for (int i = 0; i < mapping.size(); ++i) {
        const ImportMapping &m = mapping.at(i);
        if (m.selected && !m.field.isEmpty() && !columns.contains(m.field)) columns.insert(m.field, i);
    }
    return columns;
}

QVector<PreviewRow> buildPreview(const Sheet &sheet, const QHash<QString, int> &columns, bool autoNumber,
                                 bool selectAll)
{
    QVector<PreviewRow> preview;
    QVector<QVariantList> rows;
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_importdata"));
    QString number = autoNumber ? db::getNextCardNo(memberTable, QStringLiteral("hy_bh")) : QString();
    for (int row = 0; row < sheet.rows.size(); ++row) {
        const QString name = mappedCell(sheet, row, columns, "hy_name");
        if (!name.isEmpty()) {
            PreviewRow p;
            p.sheetRow = row;
            p.selected = selectAll;
            const QString card = autoNumber ? number : mappedCell(sheet, row, columns, "hy_bh");
            p.text = (QLatin1Char('[') + card + QLatin1Char(']') + name.left(NameLength)).left(PreviewTextLength);
            rows.append({p.text, db::bit(selectAll)});
            preview << p;
        }
        if (autoNumber) number = nextShownNumber(number);
    }
    insertRows(QStringLiteral("insert into cy_importdata (id_exceldata,id_sele,id_image) values "),
               QStringLiteral("(?,?,1)"), rows);
    // The table was emptied above and is written by this transaction alone:
    // its counters follow the order of the inserts.
    const QList<db::KeyText> ids = db::keyTexts(QStringLiteral("select id,id from cy_importdata order by id"));
    if (ids.size() != preview.size()) throw db::DbError(QStringLiteral("预览记录数不符"));
    for (int i = 0; i < preview.size(); ++i) preview[i].id = ids.at(i).key.toInt();
    transaction.commit();
    return preview;
}

void setPreviewSelected(int index, bool selected)
{
    db::Transaction transaction;
    const QVariant id = db::scalar(QStringLiteral("select id from cy_importdata order by id limit 1 offset ?"),
                                   {qint64(index)});
    if (id.isNull()) return;
    db::execSql(QStringLiteral("update cy_importdata set id_sele=? where id=?"), {db::bit(selected), id.toLongLong()});
    transaction.commit();
}

void setAllPreviewSelected(bool selected)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("update cy_importdata set id_sele=?"), {db::bit(selected)});
    transaction.commit();
}

QString ImportSummary::text() const
{
    const QString gap = QStringLiteral("\n\n");
    return QStringLiteral("导入完毕") + gap + QStringLiteral("共%1条记录").arg(total) + gap
           + QStringLiteral("成功导入%1条").arg(imported) + gap + QStringLiteral("失败%1条").arg(failed) + gap
           + QStringLiteral("取消导入%1条").arg(cancelled);
}

ImportSummary importMembers(const Sheet &sheet, const QHash<QString, int> &columns,
                            const QVector<PreviewRow> &preview, const ImportRequest &request,
                            const std::function<void(int, int)> &progress)
{
    ImportSummary summary;
    summary.total = preview.size();
    summary.outcomes.resize(preview.size());
    // One commit per block of members: cheap for the length of the import,
    // made durable all at once at its end.
    db::RelaxedCommits relaxed;
    // The coaches and consultants on the staff list, and those a committed
    // row added.
    StaffSeen staffSeen;
    for (const db::KeyText &staff :
         db::keyTexts(QStringLiteral("select du_sn,u_name from cy_user where du_sn in (?,?)"),
                      {duty::coach, duty::consultant}))
        staffSeen.insert({staff.key, staff.text});
    for (int first = 0; first < preview.size(); first += BlockRows) {
        const int end = qMin(first + BlockRows, int(preview.size()));
        if (!importBlock(sheet, columns, preview, first, end, request, staffSeen, summary.outcomes)) {
            // Row by row, so that the row the database rejects is refused
            // alone and the others land.
            for (int i = first; i < end; ++i) {
                const PreviewRow &p = preview.at(i);
                RowOutcome &outcome = summary.outcomes[i];
                if (!p.selected) continue;
                const auto writeOutcome = [&] {
                    db::execSql(QStringLiteral("update cy_importdata set id_image=?,id_status=? where id=?"),
                                {outcome.image, outcome.status, p.id});
                };
                // The member and its preview row's outcome commit together,
                // so the preview never tells otherwise than the member list.
                try {
                    StaffSeen checked;
                    db::Transaction transaction;
                    outcome = importRow(sheet, p.sheetRow, columns, request, staffSeen, checked);
                    writeOutcome();
                    transaction.commit();
                    staffSeen.unite(checked);
                } catch (const db::DbError &error) {
                    // The row's transaction rolled back; its outcome alone is written.
                    outcome = {3, QStringLiteral("导入失败,") + error.message()};
                    db::Transaction transaction;
                    writeOutcome();
                    transaction.commit();
                }
            }
        }
        for (int i = first; i < end; ++i) {
            if (!preview.at(i).selected) ++summary.cancelled;
            else if (summary.outcomes.at(i).image != 3) ++summary.imported;
            if (progress) progress(i + 1, preview.size());
        }
    }
    relaxed.finish();
    summary.failed = summary.total - summary.imported - summary.cancelled;
    return summary;
}

}  // namespace members
