#include "members/core/import.h"

#include "db/engine.h"
#include "db/money.h"
#include "db/routines.h"
#include "db/sql.h"
#include "members/core/staff.h"

#include <QSet>
#include <QSqlQuery>

namespace members {

namespace {

const QString memberTable = QStringLiteral("cy_hyxx");

QString mappedCell(const Sheet &sheet, int row, const QHash<QString, int> &columns, const char *field)
{
    const auto it = columns.constFind(QString::fromLatin1(field));
    return it == columns.constEnd() ? QString() : sheet.cell(row, it.value()).trimmed();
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

// The amount of a cell that reads as a number, else 0.
QVariant amountOf(const QString &text)
{
    const std::optional<db::Money> value = db::Money::parse(text);
    return (value ? *value : db::Money()).toDb();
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
    if (name.isEmpty() || seen.contains({duty, name})) return;
    checked.insert({duty, name});
    if (db::exists(QStringLiteral("select u_name from cy_user where du_sn=? and u_name=?"), {duty, name})) return;
    db::execSql(QStringLiteral("insert into cy_user (u_sn,u_name,u_jm,u_zt,du_sn) values (?,?,?,?,?)"),
                {db::getNextSn(QStringLiteral("cy_user"), QStringLiteral("u_sn")), name, db::getShortCode(name),
                 QStringLiteral("正常"), duty});
}

// Checks one sheet row and, unless refused, writes its member (and the
// coach and consultant it names, when new) in the caller's transaction;
// the staff it finds or adds go into `checked`.
RowOutcome importRow(const Sheet &sheet, int row, const QHash<QString, int> &columns, const ImportRequest &request,
                     const StaffSeen &seen, StaffSeen &checked)
{
    const QString name = mappedCell(sheet, row, columns, "hy_name");
    const QString card = mappedCell(sheet, row, columns, "hy_bh");
    const QString birthday = mappedCell(sheet, row, columns, "hy_sr");
    const QString joined = mappedCell(sheet, row, columns, "hy_jrrq");
    const QString sex = mappedCell(sheet, row, columns, "hy_sex");
    QString warning;
    if (birthday.isEmpty()) warning = QStringLiteral("生日为空，将使用默认日期!");
    if (joined.isEmpty()) warning = QStringLiteral("加入日期为空，将使用默认日期!");
    if (sex.isEmpty()) warning = QStringLiteral("性别为空，将使用默认性别!");
    if (name.isEmpty()) return {3, QStringLiteral("导入失败,会员名称不能为空!")};
    if (!request.autoNumber && card.isEmpty()) return {3, QStringLiteral("导入失败,会员卡号不能为空!")};
    if (!request.autoNumber
        && db::exists(QStringLiteral("select hy_name from cy_hyxx where hy_bh=?") + db::rowLock(), {card}))
        return {3, QStringLiteral("导入失败,会员卡号不能重复!")};
    if (request.uniqueNames
        && db::exists(QStringLiteral("select hy_name from cy_hyxx where hy_name=?") + db::rowLock(), {name}))
        return {3, QStringLiteral("导入失败,会员名称已经存在!")};
    const QString sn = db::getNextSn(memberTable, QStringLiteral("hy_sn"));
    const QString number = request.autoNumber ? db::getNextCardNo(memberTable, QStringLiteral("hy_bh")) : card;
    const auto mappedText = [&](const char *field) {
        return isMapped(columns, field) ? QVariant(mappedCell(sheet, row, columns, field))
                                        : QVariant(QMetaType(QMetaType::QString));
    };
    db::execSql(
        QStringLiteral("insert into cy_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hy_mm,hy_status,hk_sn,hy_jf,hy_zhje,"
                       "hy_ye,hy_zje,hy_jrrq,hy_kkrq,hy_dqrq,hy_xfcs,hy_note,hy_fd,hy_yxcs,hy_yxts,hy_sex,hy_sr,"
                       "hy_tele,hy_mobile,hy_address,hy_jl,hy_hjgw,yg_sn,hy_jsr,js_name,hy_pic,hy_zcsj) values "
                       "(?,'',?,?,?,'',0,?,?,?,0,?,?,?,?,0,?,'',0,0,?,?,?,?,'',?,?,'','','','',0)"),
        {sn, number, name, db::getShortCode(name), request.cardType,
         amountOf(mappedCell(sheet, row, columns, "hy_jf")), amountOf(mappedCell(sheet, row, columns, "hy_zhje")),
         amountOf(mappedCell(sheet, row, columns, "hy_zje")),
         joined.isEmpty() ? request.today.toString(QStringLiteral("yyyy-MM-dd")) : joined,
         textOrNull(mappedCell(sheet, row, columns, "hy_kkrq")), textOrNull(mappedCell(sheet, row, columns, "hy_dqrq")),
         mappedText("hy_note"),
         (sex.isEmpty() || sex == QStringLiteral("男")) ? QStringLiteral("男") : QStringLiteral("女"),
         birthday.isEmpty() ? request.today.toString(QStringLiteral("MM-dd")) : birthday, mappedText("hy_tele"),
         mappedText("hy_mobile"), mappedText("hy_jl"), mappedText("hy_hjgw")});
    addStaffOnce(mappedCell(sheet, row, columns, "hy_jl"), duty::coach, seen, checked);
    addStaffOnce(mappedCell(sheet, row, columns, "hy_hjgw"), duty::consultant, seen, checked);
    return warning.isEmpty() ? RowOutcome{2, QStringLiteral("导入成功")} : RowOutcome{1, warning};
}

}  // namespace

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
        m.header = header;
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
            p.text = QLatin1Char('[') + card + QLatin1Char(']') + name;
            QSqlQuery q = db::exec(
                QStringLiteral("insert into cy_importdata (id_exceldata,id_sele,id_image) values (?,?,1)"),
                {p.text, db::bit(selectAll)});
            p.id = q.lastInsertId().toInt();
            preview << p;
        }
        if (autoNumber) number = nextShownNumber(number);
    }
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
    // One commit per member: cheap for the length of the import, made
    // durable all at once at its end.
    db::RelaxedCommits relaxed;
    StaffSeen staffSeen;  // found or added by a committed row
    for (int i = 0; i < preview.size(); ++i) {
        const PreviewRow &p = preview.at(i);
        RowOutcome &outcome = summary.outcomes[i];
        if (!p.selected) {
            ++summary.cancelled;
            if (progress) progress(i + 1, preview.size());
            continue;
        }
        const auto writeOutcome = [&] {
            db::execSql(QStringLiteral("update cy_importdata set id_image=?,id_status=? where id=?"),
                        {outcome.image, outcome.status, p.id});
        };
        // The member and its preview row's outcome commit together, so the
        // preview never tells otherwise than the member list.
        try {
            StaffSeen checked;
            db::Transaction transaction;
            outcome = importRow(sheet, p.sheetRow, columns, request, staffSeen, checked);
            writeOutcome();
            transaction.commit();
            staffSeen.unite(checked);
            if (outcome.image != 3) ++summary.imported;
        } catch (const db::DbError &error) {
            // The row's transaction rolled back; its outcome alone is written.
            outcome = {3, QStringLiteral("导入失败,") + error.message()};
            db::Transaction transaction;
            writeOutcome();
            transaction.commit();
        }
        if (progress) progress(i + 1, preview.size());
    }
    relaxed.finish();
    summary.failed = summary.total - summary.imported - summary.cancelled;
    return summary;
}

}  // namespace members
