/*
 * Builds the staff list query and stores, changes and deletes staff and duties. Each write cleans
 * its text with cleaned(), opens a db::Transaction, runs its refusal checks inside it and commits
 * only when every check passes. The functions return the refusal text, or an empty string once the
 * change is committed. Staff rows are deleted by id but checked for use by name, while duties are
 * both checked and deleted by code.
 */
#include "reports/core/staff.h"

#include "db/engine.h"
#include "db/routines.h"
#include "members/core/staff.h"

namespace reports {

namespace {

// Trims before db::cleanInput, so the stored values, the duplicate checks and the short code all
// see the same text.
QString cleaned(const QString &text) { return db::cleanInput(text.trimmed()); }

}  // namespace

db::Statement staffList(const QString &text, const QString &dutySn, bool withLeft)
{
    db::Statement s;
    // One pattern serves all four like tests, so it is bound four times, once for each "?".
    const QString pattern = db::containsPattern(cleaned(text));
    // db::likeEscape() follows every "?" because %1 stands for it four times; the binds keep the
    // order of the placeholders.
    s.sql = QStringLiteral("select a.*,b.du_name from cy_user a,cy_duty b where a.du_sn=b.du_sn and "
                           "(a.u_name like ?%1 or a.u_jm like ?%1 or a.u_tele like ?%1 or a.u_address like ?%1)")
                .arg(db::likeEscape());
    s.binds << pattern << pattern << pattern << pattern;
    // An empty duty code adds no duty test, so staff of every duty are listed.
    if (!dutySn.isEmpty()) {
        s.sql += QStringLiteral(" and a.du_sn=?");
        s.binds << dutySn;
    }
    if (!withLeft) {
        // COALESCE lets a staff member with no state at all count as not having left; only the
        // exact stateLeft text is hidden.
        s.sql += QStringLiteral(" and COALESCE(a.u_zt,'')<>?");
        s.binds << stateLeft;
    }
    s.sql += QStringLiteral(" order by a.id");
    return s;
}

QString addStaff(const StaffEntry &entry, QString *sn)
{
    // The emptiness test runs on the raw name, before cleaning, so a name of spaces only is
    // refused with this text.
    if (entry.name.trimmed().isEmpty()) return QStringLiteral("员工姓名必须填写！");
    const QString name = cleaned(entry.name);
    db::Transaction transaction;
    // The check for an existing name runs inside the transaction, ahead of the insert, on the
    // cleaned name; a refusal returns before commit.
    if (db::exists(QStringLiteral("select u_name from cy_user where u_name=?") + db::rowLock(), {name}))
        return QStringLiteral("员工姓名已存在，请重新填写！");
    // The code comes from db::getNextSn within the same transaction as the insert that uses it.
    const QString code = db::getNextSn(QStringLiteral("cy_user"), QStringLiteral("u_sn"));
    // The short code u_jm is derived from the cleaned name. The duty code is stored as given,
    // while every other text goes through cleaned().
    db::exec(QStringLiteral("insert into cy_user (u_sn,u_name,u_jm,du_sn,u_zt,u_tele,u_address,u_note) "
                            "values (?,?,?,?,?,?,?,?)"),
             {code, name, db::getShortCode(name), entry.dutySn, cleaned(entry.state), cleaned(entry.tele),
              cleaned(entry.address), cleaned(entry.note)});
    transaction.commit();
    // *sn is written only after the commit, so it is left untouched whenever the call returns a
    // refusal.
    if (sn) *sn = code;
    return {};
}

QString modifyStaff(const QString &uSn, const StaffEntry &entry)
{
    if (entry.name.trimmed().isEmpty()) return QStringLiteral("员工姓名必须填写！");
    const QString name = cleaned(entry.name);
    db::Transaction transaction;
    // u_sn<>? leaves the staff member's own row out of the check, so saving them under their
    // current name passes.
    if (db::exists(QStringLiteral("select u_sn from cy_user where u_name=? and u_sn<>?") + db::rowLock(), {name, uSn}))
        return QStringLiteral("员工姓名不能重复，请重新填写！");
    // The short code is recomputed from the new name. A uSn that matches no row updates nothing
    // and still returns empty.
    db::exec(QStringLiteral("update cy_user set u_name=?,u_jm=?,du_sn=?,u_zt=?,u_tele=?,u_address=?,u_note=? "
                            "where u_sn=?"),
             {name, db::getShortCode(name), entry.dutySn, cleaned(entry.state), cleaned(entry.tele),
              cleaned(entry.address), cleaned(entry.note), uSn});
    transaction.commit();
    return {};
}

QString staffDeleteRefusal(const QString &name)
{
    // Any private coaching record that names this person is enough to block the delete.
    if (db::exists(QStringLiteral("select u_name from cy_sjjl where u_name=? limit 1"), {name}))
        return QStringLiteral("该员工已经发生过业务，不能删除！");
    return {};
}

QString deleteStaff(int id, const QString &name)
{
    // The check is made inside the transaction that deletes. The refusal is looked up by name, but
    // the row is removed by id, so the caller must pass the id and name of the same staff member.
    db::Transaction transaction;
    const QString refusal = staffDeleteRefusal(name);
    if (!refusal.isEmpty()) return refusal;
    db::exec(QStringLiteral("delete from cy_user where id=?"), {id});
    transaction.commit();
    return {};
}

QList<db::KeyText> duties()
{
    // Feeds the duty pickers with pairs of code and name, in the order the duties were added.
    return db::keyTexts(QStringLiteral("select du_sn,du_name from cy_duty order by id"));
}

db::Statement dutyList() { return {QStringLiteral("select * from cy_duty order by id"), {}}; }

QString addDuty(const QString &name, QString *sn)
{
    // As with staff, blank input is refused before cleaning, and the duplicate check is made on
    // the cleaned name.
    if (name.trimmed().isEmpty()) return QStringLiteral("职务名称必须填写！");
    const QString clean = cleaned(name);
    db::Transaction transaction;
    if (db::exists(QStringLiteral("select du_name from cy_duty where du_name=?") + db::rowLock(), {clean}))
        return QStringLiteral("职务名称已存在，请重新填写！");
    const QString code = db::getNextSn(QStringLiteral("cy_duty"), QStringLiteral("du_sn"));
    db::exec(QStringLiteral("insert into cy_duty (du_sn,du_name) values (?,?)"), {code, clean});
    transaction.commit();
    if (sn) *sn = code;
    return {};
}

QString dutyDeleteRefusal(const QString &dutySn)
{
    // The three seeded duties from members::duty are refused before any lookup, even when no staff
    // member holds them.
    if (dutySn == members::duty::coach || dutySn == members::duty::consultant || dutySn == members::duty::privateCoach)
        return QStringLiteral("默认职务不能删除！");
    // A duty that any staff member still holds, whatever their state, cannot be removed.
    if (db::exists(QStringLiteral("select du_sn from cy_user where du_sn=? limit 1"), {dutySn}))
        return QStringLiteral("该职务已有对应的员工，不能删除！");
    return {};
}

QString deleteDuty(const QString &dutySn)
{
    db::Transaction transaction;
    const QString refusal = dutyDeleteRefusal(dutySn);
    if (!refusal.isEmpty()) return refusal;
    db::exec(QStringLiteral("delete from cy_duty where du_sn=?"), {dutySn});
    transaction.commit();
    return {};
}

}  // namespace reports
