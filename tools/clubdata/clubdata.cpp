// clubdata: fills a new club database with a realistic, deterministic club,
// or copies a club between databases.
//
//   clubdata init --db FILE|ADDRESS|CLUB_DB
//   clubdata copy --from FILE|ADDRESS|CLUB_DB --to FILE|ADDRESS|CLUB_DB
//
// CLUB_DB stands for the address in that environment variable; a server's
// password is best left out of the command line (PGPASSWORD, PGPASSFILE).
//   clubdata demo --members N --years Y --seed S [--db FILE]
//                 [--visits V] [--sale-lines L] [--payments P]
//                 [--until yyyy-MM-dd | --now "yyyy-MM-dd hh:mm:ss"]
//
// The club's present moment is the system clock, the end of the --until day,
// or --now. Nothing the club did lies after it: its business runs through
// the last day that closed before the present (a present before the evening
// closing leaves that day without visits yet); only expiry dates, leave
// periods and rentals reach beyond it, as they do in a running club.
//
// The file is created through db::openDatabase (our schema, indexes and seed
// rows); the club is then written with prepared statements in large
// transactions. Every member's history is simulated day by day (check-ins,
// renewals, top-ups, sales and returns, leave), and the rows of all members
// are then written in the order of time, as a club that ran for years would
// have stored them. Counters on the member and goods rows agree with the
// ledgers exactly as the desk's own actions keep them.
#include "copy.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/money.h"
#include "db/routines.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using db::Money;

namespace {

// ---------------------------------------------------------------- options

struct Options {
    int members = 3000;
    int years = 3;
    quint64 seed = 1;
    QString dbPath;
    qint64 visits = -1;     // totals; -1: derived from members and years
    qint64 saleLines = -1;
    qint64 payments = -1;
    QDateTime now;  // the club's present moment
};

[[noreturn]] void usage(const char *message = nullptr)
{
    if (message) std::fprintf(stderr, "clubdata: %s\n", message);
    std::fprintf(stderr,
                 "usage: clubdata init --db FILE|ADDRESS|CLUB_DB\n"
                 "       clubdata copy --from FILE|ADDRESS|CLUB_DB --to FILE|ADDRESS|CLUB_DB\n"
                 "       (CLUB_DB: the address in that environment variable; a server's password\n"
                 "        comes best from PGPASSWORD or PGPASSFILE, not the command line)\n"
                 "       clubdata demo --members N --years Y --seed S [--db FILE]\n"
                 "                [--visits V] [--sale-lines L] [--payments P]\n"
                 "                [--until yyyy-MM-dd | --now \"yyyy-MM-dd hh:mm:ss\"]\n");
    std::exit(2);
}

Options parseOptions(const QStringList &args)
{
    if (args.size() < 2 || args.at(1) != QLatin1String("demo")) usage();
    Options o;
    for (int i = 2; i < args.size(); ++i) {
        const QString &key = args.at(i);
        if (i + 1 >= args.size()) usage("missing value");
        const QString value = args.at(++i);
        bool ok = true;
        if (key == QLatin1String("--members")) o.members = value.toInt(&ok);
        else if (key == QLatin1String("--years")) o.years = value.toInt(&ok);
        else if (key == QLatin1String("--seed")) o.seed = value.toULongLong(&ok);
        else if (key == QLatin1String("--db")) o.dbPath = value;
        else if (key == QLatin1String("--visits")) o.visits = value.toLongLong(&ok);
        else if (key == QLatin1String("--sale-lines")) o.saleLines = value.toLongLong(&ok);
        else if (key == QLatin1String("--payments")) o.payments = value.toLongLong(&ok);
        else if (key == QLatin1String("--until")) {
            const QDate until = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            ok = until.isValid() && !o.now.isValid();
            o.now = QDateTime(until, QTime(23, 59, 59));
        } else if (key == QLatin1String("--now")) {
            ok = !o.now.isValid();
            o.now = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            ok = ok && o.now.isValid();
        } else usage("unknown option");
        if (!ok) usage("bad value");
    }
    if (o.members < 1 || o.years < 1) usage("members and years must be positive");
    if (o.dbPath.isEmpty()) o.dbPath = db::defaultDatabasePath();
    if (!o.now.isValid()) {
        const QDateTime system = QDateTime::currentDateTime();
        o.now = QDateTime(system.date(), QTime(system.time().hour(), system.time().minute(), system.time().second()));
    }
    const qint64 memberYears = qint64(o.members) * o.years;
    if (o.visits < 0) o.visits = memberYears * 4;
    if (o.saleLines < 0) o.saleLines = memberYears * 2;
    if (o.payments < 0) o.payments = memberYears * 2 / 5;
    o.payments = std::max<qint64>(o.payments, o.members);
    return o;
}

// ---------------------------------------------------------------- random

// Own distributions over one engine, so a seed gives the same club with
// every standard library.
class Random {
public:
    explicit Random(quint64 seed) : engine_(seed) {}
    quint64 next() { return engine_(); }
    // Uniform in [lo, hi].
    qint64 range(qint64 lo, qint64 hi) { return hi <= lo ? lo : lo + qint64(next() % quint64(hi - lo + 1)); }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    template <class T> const T &pick(const std::vector<T> &items) { return items[size_t(range(0, qint64(items.size()) - 1))]; }

private:
    std::mt19937_64 engine_;
};

// ---------------------------------------------------------------- texts

// Days are numbered from the club's first day; moments are seconds from its
// first midnight.
struct Calendar {
    QDate first;
    int days = 0;        // days of business, the last one closed before the present
    int presentDay = 0;  // the day of the present moment (the last day or the next)
    qint64 present = 0;  // the present moment
    std::vector<std::string> dayText;  // "yyyy-MM-dd"
    std::vector<int> weekday;          // 1 Monday .. 7 Sunday

    // Business from `from` through the last day whose business is over at
    // `now` (the club closes by 23:00: that day itself when now is later).
    void init(const QDate &from, const QDateTime &now)
    {
        first = from;
        presentDay = int(from.daysTo(now.date()));
        present = qint64(presentDay) * 86400 + now.time().msecsSinceStartOfDay() / 1000;
        const QDate until = now.time() >= QTime(23, 0) ? now.date() : now.date().addDays(-1);
        days = int(from.daysTo(until)) + 1;
        dayText.reserve(size_t(days) + 800);
        for (int d = 0; d < days + 800; ++d) {
            const QDate date = from.addDays(d);
            dayText.push_back(date.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
            weekday.push_back(date.dayOfWeek());
        }
    }
    // Expiry dates may lie years beyond the last day.
    std::string date(int day) const
    {
        if (day >= 0 && size_t(day) < dayText.size()) return dayText[size_t(day)];
        return first.addDays(day).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    }
    // A moment of the club's business; never after the present (however
    // many sales one visit brings).
    std::string moment(qint64 seconds) const
    {
        seconds = std::min(seconds, present);
        const int day = int(seconds / 86400);
        const int rest = int(seconds % 86400);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", rest / 3600, rest / 60 % 60, rest % 60);
        return dayText[size_t(day)] + buffer;
    }
};

const char *const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
                                "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯",
                                "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜",
                                "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭"};
const char *const givenFemale[] = {"静", "丽", "敏", "燕", "艳", "娟", "霞", "芳", "婷", "雪", "慧", "琳", "颖",
                                   "倩", "洁", "欣", "悦", "璐", "瑶", "萍", "晶", "蕾", "薇", "楠", "佳", "雯",
                                   "梅", "兰", "月", "玲", "秀", "红", "桂", "淑", "春", "丹", "晓", "文", "思"};
const char *const givenMale[] = {"伟", "强", "磊", "军", "勇", "杰", "涛", "斌", "超", "明", "刚", "平", "辉",
                                 "鹏", "华", "飞", "鑫", "波", "宇", "浩", "凯", "健", "俊", "帆", "帅", "旭",
                                 "宁", "龙", "林", "阳", "海", "峰", "东", "亮", "成", "建", "志", "国", "新"};
template <size_t N> constexpr int countOf(const char *const (&)[N]) { return int(N); }

QString personName(Random &random, bool female)
{
    QString name = QString::fromUtf8(surnames[random.range(0, countOf(surnames) - 1)]);
    const int parts = random.chance(0.7) ? 2 : 1;
    for (int i = 0; i < parts; ++i)
        name += QString::fromUtf8(female ? givenFemale[random.range(0, countOf(givenFemale) - 1)]
                                         : givenMale[random.range(0, countOf(givenMale) - 1)]);
    return name;
}

// ---------------------------------------------------------------- sqlite

[[noreturn]] void fail(sqlite3 *handle, const char *what)
{
    std::fprintf(stderr, "clubdata: %s: %s\n", what, handle ? sqlite3_errmsg(handle) : "");
    std::exit(1);
}

void run(sqlite3 *handle, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "clubdata: %s: %s\n", sql, error ? error : "");
        std::exit(1);
    }
}

// One prepared insert, bound by position and run once per row.
class Insert {
public:
    Insert(sqlite3 *handle, const char *sql) : handle_(handle)
    {
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(handle, sql);
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert &text(const std::string &value)
    {
        sqlite3_bind_text(stmt_, ++at_, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &text(const char *value) { return text(std::string(value)); }
    Insert &text(const QString &value) { return text(value.toStdString()); }
    Insert &integer(qint64 value)
    {
        sqlite3_bind_int64(stmt_, ++at_, value);
        return *this;
    }
    Insert &money(Money value) { return integer(value.raw()); }
    Insert &null()
    {
        sqlite3_bind_null(stmt_, ++at_);
        return *this;
    }
    qint64 go()
    {
        if (sqlite3_step(stmt_) != SQLITE_DONE) fail(handle_, "insert");
        sqlite3_reset(stmt_);
        at_ = 0;
        return sqlite3_last_insert_rowid(handle_);
    }

private:
    sqlite3 *handle_;
    sqlite3_stmt *stmt_ = nullptr;
    int at_ = 0;
};

// ---------------------------------------------------------------- the club

struct CardType {
    const char *sn;
    const char *name;
    int visits;      // hk_cs
    int days;        // hk_ts
    int price;       // yuan
    int discount;    // hk_dzl in hundredths (95 = 0.95)
    int windowKind;  // 0 none, 1 daily hours, 2 weekdays
    const char *begin, *end, *week;
    int share;       // how many members in a hundred choose it
};

const std::vector<CardType> cardTypes = {
    {"01", "月卡", 0, 30, 300, 100, 0, "", "", "", 16},
    {"02", "季卡", 0, 90, 800, 95, 0, "", "", "", 16},
    {"03", "年卡", 0, 365, 2800, 90, 0, "", "", "", 20},
    {"04", "十次卡", 10, 0, 500, 100, 0, "", "", "", 12},
    {"05", "二十次卡", 20, 180, 900, 95, 0, "", "", "", 10},
    {"06", "晨练年卡", 0, 365, 1800, 90, 1, "06:00", "12:00", "", 8},
    {"07", "周末卡", 0, 180, 900, 95, 2, "", "", "0000011", 8},
    {"08", "储值卡", 0, 0, 0, 85, 0, "", "", "", 5},
    {"09", "夜场季卡", 0, 90, 600, 100, 1, "18:00", "22:00", "", 5},
};

struct Goods {
    const char *sn;
    const char *name;
    int classIndex;  // into goodsClasses
    const char *unit;
    int buy, sell;   // yuan (tenths for cheap goods: see price())
    bool service;
    int weight;      // how often it is sold
};

struct GoodsClass {
    const char *name;
    int parent;  // 0 services, 1 goods
};

const std::vector<GoodsClass> goodsClasses = {
    {"私教课程", 0}, {"团体课程", 0}, {"饮料", 1}, {"瑜伽用品", 1}, {"运动服饰", 1}, {"营养补剂", 1},
};

const std::vector<Goods> goodsList = {
    {"S001", "私教课(60分钟)", 0, "次", 0, 300, true, 6},
    {"S002", "私教课(90分钟)", 0, "次", 0, 420, true, 3},
    {"S003", "普拉提私教", 0, "次", 0, 350, true, 3},
    {"S004", "空中瑜伽体验", 1, "次", 0, 80, true, 5},
    {"S005", "阴瑜伽小班课", 1, "次", 0, 60, true, 6},
    {"S006", "冥想课", 1, "次", 0, 50, true, 4},
    {"S007", "孕产瑜伽", 1, "次", 0, 120, true, 2},
    {"G001", "矿泉水", 2, "瓶", 1, 3, false, 30},
    {"G002", "运动饮料", 2, "瓶", 3, 6, false, 22},
    {"G003", "椰子水", 2, "瓶", 5, 10, false, 12},
    {"G004", "柠檬茶", 2, "瓶", 3, 8, false, 10},
    {"G005", "鲜榨果汁", 2, "杯", 6, 15, false, 8},
    {"G006", "瑜伽垫(6mm)", 3, "张", 60, 128, false, 3},
    {"G007", "瑜伽砖", 3, "块", 12, 35, false, 4},
    {"G008", "伸展带", 3, "条", 8, 25, false, 4},
    {"G009", "瑜伽毛巾", 3, "条", 15, 45, false, 6},
    {"G010", "瑜伽球", 3, "个", 30, 79, false, 2},
    {"G011", "瑜伽服上衣", 4, "件", 80, 199, false, 3},
    {"G012", "瑜伽裤", 4, "条", 90, 229, false, 3},
    {"G013", "运动袜", 4, "双", 8, 25, false, 6},
    {"G014", "蛋白粉", 5, "罐", 180, 298, false, 2},
    {"G015", "能量棒", 5, "根", 5, 12, false, 12},
    {"G016", "电解质片", 5, "盒", 20, 45, false, 4},
};

const std::vector<const char *> needs = {"减脂", "塑形", "增强柔韧", "舒缓压力", "改善体态", "产后恢复"};
const std::vector<const char *> operators = {"admin", "前台小林", "前台小周"};

struct Staff {
    QString name;
    QString shortCode;
    const char *duty;  // du_sn
};

// One row of the visit ledger.
struct Visit {
    qint64 at;
    int member;
    int coach;  // -1 none
    bool terminal;
};

struct Payment {
    qint64 at;
    int member;
    char kind;  // 'K', 'X' or 'T' (top-up)
    int type;   // card type given
    Money amount, discount;
    int status;
    bool bank;
    int op;
};

struct SaleLine {
    int goods;
    Money price, quantity, discount, total;  // quantity and total signed
    int staff;  // coach serving a service line, -1 none
};

struct Settlement {
    qint64 at;
    int member;
    bool sale;
    int kind;  // desk::PaymentKind
    Money total, cash, stored, card;
    int op;
    std::vector<SaleLine> lines;
};

struct Leave {
    qint64 at;
    int member;
    int begin, days;
    int op;
};

struct Member {
    int join = 0;
    int type = 0;
    QString name, shortCode;
    std::string card, mobile, birthday, address, sex;
    int coach = -1, consultant = -1, need = 0;
    int introducer = -1;
    // State kept while the history runs.
    int opened = -1, expiry = -1;  // days, -1 empty
    int visitsLeft = 0, validDays = 0;
    qint64 xfcs = 0, longestGap = 0;
    Money points, total, balance;
    int status = 0;
    qint64 lastVisit = -1;
    int locker = -1;
    int lockerEnd = -1;
};

struct Club {
    Options options;
    Calendar calendar;
    Random random;
    std::vector<Staff> staff;
    std::vector<int> coaches, consultants;
    std::vector<Member> members;
    std::vector<Visit> visits;
    std::vector<Payment> payments;
    std::vector<Settlement> settlements;
    std::vector<Leave> leaves;
    std::vector<qint64> goodsLines;     // g_xspl
    std::vector<std::map<int, Money>> goodsMonthly;  // per goods: month -> net quantity
    std::vector<int> goodsPick;         // goods indexes by weight
    qint64 saleLinesMade = 0;

    explicit Club(const Options &o) : options(o), random(o.seed) {}
};

Money yuan(qint64 whole) { return Money::fromInt(whole); }
Money rate(int hundredths) { return Money::fromRaw(qint64(hundredths) * 100); }

// ---------------------------------------------------------------- history

// A moment on the day within the card type's hours (or the club's).
qint64 visitMoment(Club &club, const CardType &type, int day)
{
    int from = 7 * 60, to = 21 * 60 + 30;
    if (type.windowKind == 1) {
        from = QTime::fromString(QString::fromLatin1(type.begin), QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 60000;
        to = QTime::fromString(QString::fromLatin1(type.end), QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 60000 - 1;
        from = std::max(from, 6 * 60);
    }
    return qint64(day) * 86400 + club.random.range(from, to) * 60 + club.random.range(0, 59);
}

// The day itself or the next one the card type admits.
int admittedDay(const CardType &type, const Calendar &calendar, int day)
{
    if (type.windowKind != 2) return day;
    for (int i = 0; i < 7; ++i) {
        const int weekday = calendar.weekday[size_t(day + i)];
        if (type.week[weekday - 1] == '1') return day + i;
    }
    return day;
}

int pickType(Club &club)
{
    qint64 roll = club.random.range(1, 100);
    for (size_t i = 0; i < cardTypes.size(); ++i) {
        roll -= cardTypes[i].share;
        if (roll <= 0) return int(i);
    }
    return 0;
}

// The card type's days and visits given to the member by a payment at day.
// A renewal of an expired card starts counting from that day; a running card
// adds to its expiry; a card not yet opened stays unopened.
void applyRenewal(Member &m, int typeIndex, int day)
{
    const CardType &type = cardTypes[size_t(typeIndex)];
    m.type = typeIndex;
    m.validDays = type.days;
    m.visitsLeft = type.visits;
    m.status = 0;
    if (type.days == 0) {
        m.expiry = -1;
    } else if (m.expiry >= 0 && m.expiry > day) {
        m.expiry += type.days;
    } else if (m.expiry >= 0) {
        m.expiry = day + type.days;  // counted again from today
    }
    // no expiry: the card keeps running without one (or opens on its next visit)
}

// Goods lines a member takes at the desk: price, the card type's discount,
// quantity and line total (all positive).
std::vector<SaleLine> randomLines(Club &club, const Member &m, int count)
{
    std::vector<SaleLine> lines;
    const Money discount = rate(cardTypes[size_t(m.type)].discount);
    for (int i = 0; i < count; ++i) {
        const int gi = club.random.pick(club.goodsPick);
        const Goods &g = goodsList[size_t(gi)];
        SaleLine line;
        line.goods = gi;
        line.price = yuan(g.sell);
        line.quantity = yuan(g.service ? 1 : (club.random.chance(0.8) ? 1 : club.random.range(2, 3)));
        line.discount = discount;
        line.total = line.price * discount * line.quantity;
        line.staff = g.service ? (m.coach >= 0 ? m.coach : club.random.pick(club.coaches)) : -1;
        lines.push_back(line);
    }
    return lines;
}

// A confirmed sale or return of the lines (positive quantities), paid as the
// member usually pays, with its effect on the member and the goods.
void settle(Club &club, int mi, qint64 at, bool sale, std::vector<SaleLine> lines)
{
    Member &m = club.members[size_t(mi)];
    Settlement s;
    s.at = at;
    s.member = mi;
    s.sale = sale;
    s.op = int(club.random.range(0, qint64(operators.size()) - 1));
    const int sign = sale ? 1 : -1;
    for (SaleLine &line : lines) {
        s.total += line.total;
        line.quantity = line.quantity * sign;
        line.total = line.total * sign;
    }
    s.lines = std::move(lines);
    // Stored value while the balance covers it, else cash or credit card.
    const qint64 roll = club.random.range(1, 100);
    if (sale && m.balance >= s.total && (m.type == 7 || roll <= 60)) {
        s.kind = 2;
        s.stored = s.total;
    } else if (sale && m.balance > Money() && roll <= 70) {
        s.kind = 4;
        s.stored = std::min(m.balance, s.total);
        s.cash = s.total - s.stored;
    } else if (roll <= 85) {
        s.kind = 1;
        s.cash = s.total;
    } else {
        s.kind = 3;
        s.card = s.total;
    }
    m.total += s.total * sign;
    if (sale) m.balance -= s.stored;
    else m.balance += s.stored;
    const QDate date = club.calendar.first.addDays(at / 86400);
    const int month = date.year() * 12 + date.month() - 1;
    for (const SaleLine &line : s.lines) {
        club.goodsLines[size_t(line.goods)] += 1;
        club.goodsMonthly[size_t(line.goods)][month] += line.quantity;
    }
    club.saleLinesMade += qint64(s.lines.size());
    club.settlements.push_back(std::move(s));
}

void addPayment(Club &club, int mi, qint64 at, char kind, int type, Money amount, Money discount, bool bank)
{
    const Member &m = club.members[size_t(mi)];
    club.payments.push_back({at, mi, kind, type, amount, discount, m.status, bank,
                             int(club.random.range(0, qint64(operators.size()) - 1))});
}

// The member's whole history: join, visits with renewals and top-ups as the
// card runs out, sales at some visits, and perhaps a leave in a long gap.
void simulateMember(Club &club, int mi, int visitCount, qint64 lineCount, int topUps)
{
    Member &m = club.members[size_t(mi)];
    const Calendar &cal = club.calendar;
    Random &random = club.random;
    const int lastDay = cal.days - 1;

    // Visit days: average gaps of 2..10 days, placed so that they all fit.
    const int meanGap = int(random.range(2, 10));
    std::vector<int> gaps(size_t(std::max(visitCount, 1)));
    qint64 span = 0;
    for (int &gap : gaps) {
        gap = int(random.range(1, 2 * meanGap - 1));
        if (random.chance(0.02)) gap += int(random.range(15, 60));  // holidays
        span += gap;
    }
    if (span > lastDay) {
        const double shrink = double(lastDay) / double(span);
        span = 0;
        for (int &gap : gaps) {
            gap = std::max(0, int(gap * shrink));
            span += gap;
        }
    }
    m.join = int(random.range(0, std::max<qint64>(0, lastDay - span)));
    const CardType *type = &cardTypes[size_t(m.type)];

    // The first payment opens the card at the join date (most members) or
    // leaves it to the first visit.
    const bool openAtJoin = random.chance(0.85);
    m.validDays = type->days;
    m.visitsLeft = type->visits;
    if (openAtJoin) {
        m.opened = m.join;
        m.expiry = type->days > 0 ? m.join + type->days : -1;
    }
    const qint64 joinAt = qint64(m.join) * 86400 + random.range(9 * 3600, 20 * 3600);
    addPayment(club, mi, joinAt, 'K', m.type, yuan(type->price), Money(), random.chance(0.5));

    std::vector<qint64> visitMoments;
    visitMoments.reserve(size_t(visitCount));
    int day = m.join;
    for (int i = 0; i < visitCount; ++i) {
        day = std::min(lastDay, day + (i == 0 ? 0 : gaps[size_t(i)]));
        day = std::min(lastDay, admittedDay(*type, cal, day));
        visitMoments.push_back(std::max(joinAt + 60, visitMoment(club, *type, day)));
    }
    std::sort(visitMoments.begin(), visitMoments.end());

    // Leave in the longest gap of at least two weeks (one member in twenty).
    int leaveAfter = -1, leaveDays = 0;
    if (random.chance(0.05) && visitMoments.size() > 1) {
        qint64 best = 0;
        for (size_t i = 1; i < visitMoments.size(); ++i) {
            const qint64 gap = visitMoments[i] / 86400 - visitMoments[i - 1] / 86400;
            if (gap > best) {
                best = gap;
                leaveAfter = int(i - 1);
            }
        }
        if (best >= 14) leaveDays = int(random.range(7, best - 3));
        else leaveAfter = -1;
    }

    // Sales fall on random visits; top-ups too.
    std::vector<int> salesAt(visitMoments.size(), 0);
    for (qint64 l = 0; l < lineCount && !visitMoments.empty();) {
        const int lines = int(std::min<qint64>(lineCount - l, random.range(1, 3)));
        salesAt[size_t(random.range(0, qint64(visitMoments.size()) - 1))] += lines;
        l += lines;
    }
    std::vector<int> topUpAt(visitMoments.size(), 0);
    for (int t = 0; t < topUps && !visitMoments.empty(); ++t)
        topUpAt[size_t(random.range(0, qint64(visitMoments.size()) - 1))] += 1;
    std::vector<SaleLine> bought;  // lines a return may give back

    for (size_t i = 0; i < visitMoments.size(); ++i) {
        const qint64 at = visitMoments[i];
        const int today = int(at / 86400);
        // Top-ups before the visit, credited with a small bonus.
        for (int t = 0; t < topUpAt[i]; ++t) {
            static const int credits[] = {500, 1000, 2000, 3000};
            const Money credit = yuan(credits[random.range(0, 3)]);
            const Money bonus = credit * rate(int(random.range(0, 2)) * 5);
            m.balance += credit;
            addPayment(club, mi, at - 300 + t, 'T', m.type, credit, bonus, random.chance(0.5));
        }
        // Renewal when the card no longer admits: expired, or no visits left.
        const bool expired = m.expiry >= 0 && m.expiry <= today;
        const bool noVisits = type->visits > 0 && m.visitsLeft <= 0;
        const bool expiresSoon = m.expiry >= 0 && m.expiry - today <= 3 && m.expiry > today && random.chance(0.3);
        if (expired || noVisits || expiresSoon) {
            int next = m.type;
            // Now and then a change to a card without a usage window.
            if (random.chance(0.06)) next = int(random.range(0, 4));
            if (expired) m.status = 1;
            applyRenewal(m, next, today);
            type = &cardTypes[size_t(m.type)];
            addPayment(club, mi, at - 120, 'X', m.type, yuan(type->price), Money(), random.chance(0.5));
        }
        // The check-in itself, as the desk records it.
        if (type->visits > 0) {
            m.visitsLeft -= 1;
            m.xfcs += 1;
        }
        // A card whose type gives days opens on its first visit.
        if (m.opened < 0 && m.validDays != 0) {
            m.opened = today;
            m.expiry = today + m.validDays;
        }
        if (m.lastVisit >= 0) {
            const qint64 gap = qint64(today) * 86400 - m.lastVisit;
            if (gap > 0) m.longestGap = std::max(m.longestGap, gap / 86400);
        }
        m.lastVisit = at;
        club.visits.push_back({at, mi, m.coach, random.chance(0.3)});

        if (salesAt[i] > 0) {
            int left = salesAt[i];
            qint64 moment = at + 600;
            // One time in thirty, goods bought before come back first.
            if (!bought.empty() && random.chance(1.0 / 30)) {
                SaleLine line = bought[size_t(random.range(0, qint64(bought.size()) - 1))];
                line.quantity = yuan(1);
                line.total = line.price * line.discount * line.quantity;
                settle(club, mi, moment, false, {line});
                left -= 1;
                moment += 60;
            }
            while (left > 0) {
                const int count = std::min(left, int(random.range(1, 3)));
                std::vector<SaleLine> lines = randomLines(club, m, count);
                for (const SaleLine &line : lines) bought.push_back(line);
                if (bought.size() > 16) bought.erase(bought.begin(), bought.begin() + 8);
                settle(club, mi, moment, true, std::move(lines));
                left -= count;
                moment += 60;
            }
        }
        if (int(i) == leaveAfter) {
            const int begin = today + 2;
            club.leaves.push_back({qint64(today + 1) * 86400 + random.range(9 * 3600, 20 * 3600), mi, begin, leaveDays,
                                   int(random.range(0, qint64(operators.size()) - 1))});
            // The leave moves a running card's expiry by its days.
            if (m.expiry >= 0 && m.expiry > today + 1) m.expiry += leaveDays;
        }
    }
    // A card whose expiry has come is expired; a few members cancelled.
    if (m.expiry >= 0 && m.expiry <= cal.presentDay) m.status = 1;
    if (random.chance(0.01)) m.status = 2;
}

// ---------------------------------------------------------------- writing

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void createCatalogue(Club &club)
{
    // Staff: coaches (健身教练, 私人教练) and consultants (会籍顾问).
    Random &random = club.random;
    for (int i = 0; i < 14; ++i) {
        const bool consultant = i >= 9;
        Staff s;
        s.name = personName(random, random.chance(0.7)) + (consultant ? QString() : QStringLiteral("老师"));
        for (const Staff &other : club.staff)
            if (other.name == s.name) s.name += QString::number(i);
        s.shortCode = db::getShortCode(s.name);
        s.duty = consultant ? "100002" : (i % 3 == 0 ? "100003" : "100001");
        (consultant ? club.consultants : club.coaches).push_back(int(club.staff.size()));
        club.staff.push_back(s);
    }
    // Goods classes under the two roots, coded as the catalogue codes them.
    db::Transaction transaction;
    for (const GoodsClass &c : goodsClasses) {
        const int cid = db::scalar(QStringLiteral("select coalesce(max(gc_cid),0)+1 from cy_goodsclass")).toInt();
        db::execSql(QStringLiteral("insert into cy_goodsclass (gc_cid,gc_pid,gc_name) values (?,?,?)"),
                    {cid, c.parent == 0 ? 2 : 3, QString::fromUtf8(c.name)});
        db::setClassCodes(cid);
    }
    transaction.commit();
}

void writeClub(Club &club, sqlite3 *h)
{
    const Calendar &cal = club.calendar;
    const auto started = std::chrono::steady_clock::now();
    run(h, "BEGIN");

    {
        Insert type(h, "insert into cy_hyklx (hk_sn,hk_name,hk_cs,hk_ts,hk_sj,hk_dzl,hk_issd,hk_sdlx,hk_begin,hk_end,"
                       "hk_week,hk_iscs,hk_ists) values (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const CardType &t : cardTypes) {
            type.text(t.sn).text(t.name).integer(t.visits).integer(t.days).money(yuan(t.price)).money(rate(t.discount));
            type.integer(t.windowKind ? -1 : 0);
            if (t.windowKind) type.integer(t.windowKind); else type.null();
            type.text(t.begin).text(t.end).text(t.week).integer(t.visits > 0 ? -1 : 0).integer(t.days > 0 ? -1 : 0).go();
        }
        run(h, "delete from cy_user");
        Insert user(h, "insert into cy_user (u_sn,u_name,u_jm,u_zt,u_jrrq,u_tele,u_address,u_note,du_sn) "
                       "values (?,?,?,'正常',?,?,'','',?)");
        for (size_t i = 0; i < club.staff.size(); ++i) {
            const Staff &s = club.staff[i];
            char tele[16];
            std::snprintf(tele, sizeof tele, "139%08d", int(10000000 + i * 7919));
            user.text(std::to_string(100001 + i)).text(s.name).text(s.shortCode).text(cal.date(0)).text(tele)
                .text(s.duty).go();
        }
        Insert admin(h, "insert into cy_admin (a_sn,a_name,r_sn,a_pwd,a_zreoje) values (?,?,'100001','',0)");
        for (size_t i = 1; i < operators.size(); ++i) admin.text(std::to_string(100001 + i)).text(operators[i]).go();
        Insert need(h, "insert into cy_jsxq (js_sn,js_name) values (?,?)");
        for (size_t i = 0; i < needs.size(); ++i) need.text(std::to_string(100001 + i)).text(needs[i]).go();
    }

    // Goods, with the stock their purchases and sales leave.
    {
        std::vector<std::string> classSn(goodsClasses.size());
        std::vector<qint64> classCid(goodsClasses.size());
        sqlite3_stmt *q = nullptr;
        sqlite3_prepare_v2(h, "select gc_sn,gc_cid from cy_goodsclass where gc_name=?", -1, &q, nullptr);
        for (size_t i = 0; i < goodsClasses.size(); ++i) {
            sqlite3_bind_text(q, 1, goodsClasses[i].name, -1, SQLITE_STATIC);
            if (sqlite3_step(q) == SQLITE_ROW) {
                classSn[i] = reinterpret_cast<const char *>(sqlite3_column_text(q, 0));
                classCid[i] = sqlite3_column_int64(q, 1);
            }
            sqlite3_reset(q);
        }
        sqlite3_finalize(q);
        Insert unit(h, "insert into cy_dw (dw_sn,dw_name) select ?,? where not exists "
                       "(select 1 from cy_dw where dw_name=?)");
        int unitSn = 1007;
        for (const Goods &g : goodsList) unit.text(std::to_string(unitSn++)).text(g.unit).text(g.unit).go();
        Insert goods(h, "insert into cy_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_bz,g_kc,g_cbj,g_cgpl,g_xspl,g_jy,g_zdzk,"
                        "g_jrkc,g_dhsp,g_dhjf,g_rgfw,dw_name,gc_cid,gc_sn) values (?,?,?,?,?,'',?,?,?,?,0,?,?,?,?,?,?,?,?)");
        Insert purchase(h, "insert into cy_jhd (gl_djh,g_sn,j_dj,j_sl,j_zje,j_jhrq,a_name) values (?,?,?,?,?,?,?)");
        int billOfDay = 0;
        std::string lastBillDay;
        for (size_t gi = 0; gi < goodsList.size(); ++gi) {
            const Goods &g = goodsList[gi];
            Money stock;
            qint64 purchases = 0;
            if (!g.service) {
                // A purchase at the start of each month that sold, covering
                // the month's sales and a shelf of ten to forty.
                Money shelf = yuan(club.random.range(10, 40));
                Money onHand;
                for (const auto &[month, quantity] : club.goodsMonthly[gi]) {
                    const Money need = quantity + shelf - onHand;
                    if (need > Money()) {
                        const QDate date(month / 12, month % 12 + 1, 1);
                        const int day = std::max<qint64>(0, cal.first.daysTo(date));
                        const std::string dayText = cal.date(day);
                        if (dayText != lastBillDay) billOfDay = 0, lastBillDay = dayText;
                        const std::string bill = "JH" + dayText.substr(2, 2) + dayText.substr(5, 2)
                                                 + dayText.substr(8, 2) + "0" + std::to_string(10001 + billOfDay++);
                        purchase.text(bill).text(g.sn).money(yuan(g.buy)).money(need).money(yuan(g.buy) * need)
                            .text(cal.moment(qint64(day) * 86400 + 8 * 3600)).text(operators[0]).go();
                        onHand += need;
                        ++purchases;
                    }
                    onHand -= quantity;
                }
                stock = onHand;
            }
            goods.text(g.sn).text(g.name).text(db::getShortCode(QString::fromUtf8(g.name))).money(yuan(g.buy))
                .money(yuan(g.sell)).money(stock).money(yuan(g.buy)).integer(purchases)
                .integer(club.goodsLines[gi]).money(rate(80)).integer(g.service ? 0 : -1).integer(0).money(Money())
                .integer(g.service ? -1 : 0).text(g.unit).integer(classCid[size_t(g.classIndex)])
                .text(classSn[size_t(g.classIndex)]).go();
        }
    }

    // Members in the order they joined, so running numbers and ids follow time.
    {
        Insert member(h, "insert into cy_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hy_mm,hy_status,hk_sn,hy_jf,hy_zhje,"
                         "hy_ye,hy_zje,hy_jrrq,hy_kkrq,hy_dqrq,hy_xfcs,hy_note,hy_fd,hy_yxcs,hy_yxts,hy_sex,hy_sr,"
                         "hy_tele,hy_mobile,hy_address,hy_jl,hy_hjgw,yg_sn,yc_end,hy_jsr,hy_zcsj,js_name,hy_pic) "
                         "values (?,?,?,?,?,'',?,?,?,?,0,?,?,?,?,?,'','',?,?,?,?,'',?,?,?,?,?,?,?,?,?,'')");
        for (size_t i = 0; i < club.members.size(); ++i) {
            const Member &m = club.members[i];
            member.text(std::to_string(100001 + i));
            member.text(m.introducer >= 0 ? std::to_string(100001 + m.introducer) : std::string());
            member.text(m.card).text(m.name).text(m.shortCode).integer(m.status).text(cardTypes[size_t(m.type)].sn);
            member.money(m.points).money(m.balance).money(m.total).text(cal.date(m.join));
            member.text(m.opened >= 0 ? cal.date(m.opened) : std::string());
            member.text(m.expiry >= 0 ? cal.date(m.expiry) : std::string());
            member.integer(m.xfcs).integer(m.visitsLeft).integer(m.validDays).text(m.sex).text(m.birthday);
            member.text(m.mobile).text(m.address);
            member.text(m.coach >= 0 ? club.staff[size_t(m.coach)].name : QString());
            member.text(m.consultant >= 0 ? club.staff[size_t(m.consultant)].name : QString());
            if (m.locker >= 0) {
                char sn[16];
                std::snprintf(sn, sizeof sn, "A%03d", m.locker + 1);
                member.text(sn).text(cal.date(m.lockerEnd));
            } else {
                member.text("").text("");
            }
            member.text(m.introducer >= 0 ? club.members[size_t(m.introducer)].name : QString());
            member.integer(m.longestGap).text(needs[size_t(m.need)]).go();
        }
    }
    run(h, "COMMIT");
    std::printf("  card types, staff, goods, %zu members: %.1f s\n", club.members.size(), seconds(started));
}

void writeLedgers(Club &club, sqlite3 *h)
{
    const Calendar &cal = club.calendar;
    auto started = std::chrono::steady_clock::now();
    auto byTime = [](const auto &a, const auto &b) { return a.at < b.at; };

    std::stable_sort(club.visits.begin(), club.visits.end(), byTime);
    run(h, "BEGIN");
    {
        Insert visit(h, "insert into cy_hysk (hy_sn,hs_rq,hs_jl,hs_zt) values (?,?,?,?)");
        for (const Visit &v : club.visits) {
            visit.text(std::to_string(100001 + v.member)).text(cal.moment(v.at));
            visit.text(v.coach >= 0 ? club.staff[size_t(v.coach)].name : QString());
            if (v.terminal) visit.integer(0); else visit.null();
            visit.go();
        }
    }
    run(h, "COMMIT");
    std::printf("  %zu visits: %.1f s\n", club.visits.size(), seconds(started));

    started = std::chrono::steady_clock::now();
    std::stable_sort(club.payments.begin(), club.payments.end(), byTime);
    run(h, "BEGIN");
    {
        Insert pay(h, "insert into cy_hyjfjl (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,xf_ztsm,xf_note,xf_jzfs,xf_hjgw,xf_czbz,"
                      "a_name) values (?,?,?,?,?,?,?,?,?,?,?)");
        for (const Payment &p : club.payments) {
            const Member &m = club.members[size_t(p.member)];
            const CardType &type = cardTypes[size_t(p.type)];
            pay.text(std::to_string(100001 + p.member)).text(cal.moment(p.at)).money(p.amount).money(p.discount)
                .integer(p.status);
            if (p.kind == 'K') {
                pay.text(std::string("续费等级：") + type.name);
                pay.text("添加会员时续费;有效次数:" + std::to_string(type.visits) + "有效天数:"
                         + std::to_string(type.days));
            } else if (p.kind == 'X') {
                pay.text(std::string("交费等级：") + type.name).text("");
            } else {
                pay.text("会员交费").text("");
            }
            pay.text(p.bank ? "银行卡" : "现金");
            pay.text(m.consultant >= 0 ? club.staff[size_t(m.consultant)].name : QString());
            pay.text(p.kind == 'T' ? "" : std::string(1, p.kind)).text(operators[size_t(p.op)]).go();
        }
    }
    run(h, "COMMIT");
    std::printf("  %zu payments: %.1f s\n", club.payments.size(), seconds(started));

    started = std::chrono::steady_clock::now();
    std::stable_sort(club.settlements.begin(), club.settlements.end(), byTime);
    run(h, "BEGIN");
    qint64 lines = 0;
    {
        Insert split(h, "insert into cy_jelj (hy_sn,lj_rq,lj_je,lj_xj,lj_czk,lj_xyk,a_name) values (?,?,?,?,?,?,?)");
        Insert line(h, "insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_dj,hx_sl,hx_zje,hx_dzl,hx_fkfs,hx_note,u_name,a_name) "
                       "values (?,?,?,?,?,?,?,?,'',?,?)");
        Insert log(h, "insert into cy_log (log_time,a_name,log_note) values (?,?,?)");
        for (const Settlement &s : club.settlements) {
            const std::string sn = std::to_string(100001 + s.member);
            const std::string at = cal.moment(s.at);
            const int sign = s.sale ? 1 : -1;
            for (const SaleLine &l : s.lines) {
                line.text(sn).text(at).text(goodsList[size_t(l.goods)].sn).money(l.price).money(l.quantity)
                    .money(l.total).money(l.discount).integer(s.kind);
                line.text(l.staff >= 0 ? club.staff[size_t(l.staff)].name : QString()).text(operators[size_t(s.op)]).go();
                ++lines;
            }
            split.text(sn).text(at).money(s.total * sign).money(s.cash * sign).money(s.stored * sign)
                .money(s.sale ? s.card : Money()).text(operators[size_t(s.op)]).go();
            log.text(at).text(operators[size_t(s.op)])
                .text((s.sale ? std::string("增加会员销售") : std::string("增加会员退货")) + club.members[size_t(s.member)].card
                      + "，共" + std::to_string(s.lines.size()) + "种商品")
                .go();
        }
    }
    run(h, "COMMIT");
    std::printf("  %zu settlements, %lld sale lines: %.1f s\n", club.settlements.size(), (long long)lines,
                seconds(started));

    started = std::chrono::steady_clock::now();
    std::stable_sort(club.leaves.begin(), club.leaves.end(), byTime);
    run(h, "BEGIN");
    {
        Insert leave(h, "insert into cy_hyqj (hy_sn,hq_qjrq,hq_begin,hq_end,hq_note,hq_ts,a_name) values (?,?,?,?,?,?,?)");
        for (const Leave &l : club.leaves)
            leave.text(std::to_string(100001 + l.member)).text(cal.date(int(l.at / 86400))).text(cal.date(l.begin))
                .text(cal.date(l.begin + l.days - 1)).text("出差").integer(l.days).text(operators[size_t(l.op)]).go();
    }
    run(h, "COMMIT");
    std::printf("  %zu leaves: %.1f s\n", club.leaves.size(), seconds(started));
}

// Lockers: each one rented by a chain of members over the years; the last
// rental of a locker may still run. A member holds at most one locker.
void writeLockers(Club &club, sqlite3 *h)
{
    const Calendar &cal = club.calendar;
    Random &random = club.random;
    const int lockers = std::max(20, std::min(400, int(club.members.size() / 20)));
    std::vector<int> order(club.members.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(random.range(0, qint64(i) - 1))]);
    size_t nextMember = 0;
    const int lastDay = cal.days - 1;

    run(h, "BEGIN");
    Insert locker(h, "insert into cy_ygxx (yg_sn,yg_name,yg_yj,yg_zj,yg_zt,yg_note) values (?,?,?,0,?,'')");
    Insert rental(h, "insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_note,yc_rq,yc_zyzt,"
                     "yc_th,a_name) values (?,?,?,?,?,?,?,?,?,?,0,?,?)");
    Insert money(h, "insert into cy_ygjf (yg_sn,yj_rq,yj_zj,yj_yj,hy_sn,a_name) values (?,?,?,?,?,?)");
    Insert holder(h, "update cy_hyxx set yg_sn=?,yc_end=? where hy_sn=?");
    struct Row { qint64 at; int kind; std::string sn, member; int begin, end, days; Money rent, deposit; const char *op; bool ended; };
    std::vector<Row> rows;
    for (int k = 0; k < lockers; ++k) {
        char sn[16];
        std::snprintf(sn, sizeof sn, "A%03d", k + 1);
        const Money deposit = yuan(k % 4 == 0 ? 200 : 100);
        int day = int(random.range(0, std::min(lastDay, 200)));
        bool rented = false;
        while (day < lastDay && nextMember < order.size()) {
            const int member = order[nextMember++];
            const int months = int(random.range(1, 12));
            const int end = day + months * 30;
            const Money rent = yuan(months * 50);
            const char *op = operators[size_t(random.range(0, qint64(operators.size()) - 1))];
            const std::string memberSn = std::to_string(100001 + member);
            const qint64 at = qint64(day) * 86400 + random.range(9 * 3600, 20 * 3600);
            rows.push_back({at, 0, sn, memberSn, day, end, end - day, rent, deposit, op, false});
            if (end < lastDay - 5) {
                const int back = std::min(lastDay, end + int(random.range(0, 3)));
                rows.back().ended = true;
                rows.push_back({qint64(back) * 86400 + random.range(9 * 3600, 20 * 3600), 1, sn, memberSn, day, end, 0,
                                Money(), -deposit, op, true});
                day = back + int(random.range(1, 60));
            } else {
                Member &m = club.members[size_t(member)];
                m.locker = k;
                m.lockerEnd = end;
                rented = true;
                break;
            }
        }
        locker.text(sn).text(std::string(sn) + "衣柜").money(deposit).integer(rented ? 1 : 0).go();
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.at < b.at; });
    for (const Row &r : rows) {
        const std::string at = cal.moment(r.at);
        if (r.kind == 0) {
            rental.text(r.member).text(r.sn).text(cal.date(r.begin)).text(cal.date(r.end)).money(r.rent)
                .money(r.deposit).integer(r.days).integer(0).text("").text(at);
            // A rental that has ended carries the mark its return set.
            if (r.ended) rental.integer(1); else rental.null();
            rental.text(r.op).go();
            money.text(r.sn).text(at).money(r.rent).money(r.deposit).text(r.member).text(r.op).go();
        } else {
            rental.text(r.member).text(r.sn).text(cal.date(r.begin)).text(cal.date(r.end)).money(Money())
                .money(r.deposit).integer(0).integer(1).text("").text(at).null().text(r.op).go();
            money.text(r.sn).text(at).money(Money()).money(r.deposit).text(r.member).text(r.op).go();
        }
    }
    for (size_t i = 0; i < club.members.size(); ++i) {
        const Member &m = club.members[i];
        if (m.locker < 0) continue;
        char sn[16];
        std::snprintf(sn, sizeof sn, "A%03d", m.locker + 1);
        holder.text(sn).text(cal.date(m.lockerEnd)).text(std::to_string(100001 + i)).go();
    }
    run(h, "COMMIT");
    std::printf("  %d lockers, %zu rental rows\n", lockers, rows.size());
}

// Splits a total over weights so that the parts add up to it.
std::vector<qint64> share(qint64 total, const std::vector<double> &weights)
{
    double sum = 0;
    for (double w : weights) sum += w;
    std::vector<qint64> parts(weights.size(), 0);
    if (sum <= 0 || total <= 0) return parts;
    qint64 given = 0;
    double carried = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        carried += double(total) * weights[i] / sum;
        const qint64 upTo = qint64(carried + 0.5);
        parts[i] = upTo - given;
        given = upTo;
    }
    return parts;
}

int generate(const Options &o)
{
    if (QFileInfo::exists(o.dbPath)) {
        std::fprintf(stderr, "clubdata: %s exists; a demo club is written only into a new file\n", qPrintable(o.dbPath));
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    db::Clock::setFixed(o.now);
    const db::OpenResult opened = db::openDatabase(o.dbPath);
    if (!opened.ok) {
        std::fprintf(stderr, "clubdata: %s\n", qPrintable(opened.error));
        return 1;
    }

    Club club(o);
    club.calendar.init(o.now.date().addYears(-o.years).addDays(1), o.now);
    club.goodsLines.assign(goodsList.size(), 0);
    club.goodsMonthly.assign(goodsList.size(), {});
    for (size_t i = 0; i < goodsList.size(); ++i)
        for (int w = 0; w < goodsList[i].weight; ++w) club.goodsPick.push_back(int(i));
    createCatalogue(club);
    Random &random = club.random;

    // Members: who they are, how keen they are, how their visits, purchases
    // and top-ups are shared among them.
    club.members.resize(size_t(o.members));
    std::vector<double> keenness(club.members.size());
    for (size_t i = 0; i < club.members.size(); ++i) {
        Member &m = club.members[i];
        const bool female = random.chance(0.82);
        m.name = personName(random, female);
        m.shortCode = db::getShortCode(m.name);
        m.sex = female ? "女" : "男";
        char text[32];
        std::snprintf(text, sizeof text, "%08lld", (long long)(20000000 + (qint64(i) * 7919) % 79999999));
        m.card = text;
        std::snprintf(text, sizeof text, "1%d%09lld", int(random.range(3, 8)), (long long)random.range(0, 999999999));
        m.mobile = text;
        if (random.chance(0.8)) {
            std::snprintf(text, sizeof text, "%02d-%02d", int(random.range(1, 12)), int(random.range(1, 28)));
            m.birthday = text;
        }
        m.address = "澄川市" + std::string(random.chance(0.5) ? "东城区" : "西城区") + std::to_string(random.range(1, 300))
                    + "号";
        m.type = pickType(club);
        m.coach = random.chance(0.6) ? random.pick(club.coaches) : -1;
        m.consultant = random.pick(club.consultants);
        m.need = int(random.range(0, qint64(needs.size()) - 1));
        // Many come rarely, a few very often.
        const double u = std::max(1e-9, random.unit());
        keenness[i] = -std::log(u) * (random.chance(0.2) ? 3.0 : 1.0);
    }
    const std::vector<qint64> visitShare = share(o.visits, keenness);
    std::vector<double> visitWeights(visitShare.begin(), visitShare.end());
    const std::vector<qint64> lineShare = share(o.saleLines, visitWeights);

    // Top-ups fill the payments that first payments and renewals leave; they
    // go to stored-value members first.
    const qint64 roughRenewals = [&] {
        double sum = 0;
        for (size_t i = 0; i < club.members.size(); ++i) {
            const CardType &t = cardTypes[size_t(club.members[i].type)];
            const double v = double(visitShare[i]);
            if (t.visits > 0) sum += v / t.visits;
            else if (t.days > 0) sum += v * 5.5 / t.days;
        }
        return qint64(sum);
    }();
    std::vector<double> topUpWeights(club.members.size());
    for (size_t i = 0; i < club.members.size(); ++i)
        topUpWeights[i] = visitShare[i] > 0 ? (club.members[i].type == 7 ? 8.0 : (i % 5 == 0 ? 1.0 : 0.0)) : 0.0;
    std::vector<qint64> topUpShare =
        share(std::max<qint64>(o.members / 8, o.payments - o.members - roughRenewals), topUpWeights);

    // Introducers: an earlier member, for one member in ten.
    for (size_t i = 1; i < club.members.size(); ++i)
        if (random.chance(0.1)) club.members[i].introducer = int(random.range(0, qint64(i) - 1));

    club.visits.reserve(size_t(o.visits));
    club.settlements.reserve(size_t(o.saleLines / 2 + 16));
    club.payments.reserve(size_t(o.payments + 16));
    for (size_t i = 0; i < club.members.size(); ++i)
        simulateMember(club, int(i), int(visitShare[i]), lineShare[i], int(topUpShare[i]));

    // Payments still short of the total are top-ups made at visits, drawn
    // over all visits so that keen members top up more often.
    for (qint64 k = qint64(club.payments.size()); k < o.payments && !club.visits.empty(); ++k) {
        const Visit &v = club.visits[size_t(random.range(0, qint64(club.visits.size()) - 1))];
        static const int credits[] = {500, 1000, 2000};
        const Money credit = yuan(credits[random.range(0, 2)]);
        club.members[size_t(v.member)].balance += credit;
        addPayment(club, v.member, v.at - 400, 'T', club.members[size_t(v.member)].type, credit,
                   credit * rate(int(random.range(0, 2)) * 5), random.chance(0.5));
        club.payments.back().status = 0;
    }

    // Running numbers follow the join date: renumber members by it.
    {
        std::vector<int> order(club.members.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return club.members[size_t(a)].join < club.members[size_t(b)].join; });
        std::vector<int> newIndex(order.size());
        for (size_t k = 0; k < order.size(); ++k) newIndex[size_t(order[k])] = int(k);
        std::vector<Member> sorted(club.members.size());
        for (size_t k = 0; k < order.size(); ++k) sorted[k] = std::move(club.members[size_t(order[k])]);
        club.members = std::move(sorted);
        for (Member &m : club.members)
            if (m.introducer >= 0) m.introducer = newIndex[size_t(m.introducer)];
        // An introducer who joined later than the member is no introducer.
        for (size_t k = 0; k < club.members.size(); ++k)
            if (club.members[k].introducer >= int(k)) club.members[k].introducer = -1;
        for (Visit &v : club.visits) v.member = newIndex[size_t(v.member)];
        for (Payment &p : club.payments) p.member = newIndex[size_t(p.member)];
        for (Settlement &s : club.settlements) s.member = newIndex[size_t(s.member)];
        for (Leave &l : club.leaves) l.member = newIndex[size_t(l.member)];
    }
    std::printf("clubdata: simulated %d members over %d years in %.1f s\n", o.members, o.years, seconds(started));

    // The points an introducer earned were credited to the index the member
    // had before renumbering: recount them from the payments.
    for (Member &m : club.members) m.points = Money();
    for (const Settlement &s : club.settlements)
        club.members[size_t(s.member)].points += yuan(s.total.raw() / yuan(10).raw()) * (s.sale ? 1 : -1);
    for (const Payment &p : club.payments) {
        const Member &m = club.members[size_t(p.member)];
        if (p.kind != 'K' && m.introducer >= 0 && !p.amount.isZero())
            club.members[size_t(m.introducer)].points += yuan(p.amount.raw() / yuan(10).raw());
    }

    db::closeDatabase();
    sqlite3 *h = nullptr;
    if (sqlite3_open(o.dbPath.toUtf8().constData(), &h) != SQLITE_OK) fail(h, "open");
    // Written once by one process: no journal needed until the club is done.
    run(h, "PRAGMA journal_mode=DELETE");
    run(h, "PRAGMA synchronous=OFF");
    run(h, "PRAGMA cache_size=-262144");
    writeClub(club, h);
    writeLockers(club, h);
    writeLedgers(club, h);
    run(h, "PRAGMA journal_mode=WAL");
    sqlite3_close(h);

    qint64 renewals = 0, topUps = 0;
    for (const Payment &p : club.payments) {
        if (p.kind == 'X') ++renewals;
        if (p.kind == 'T') ++topUps;
    }
    std::printf("clubdata: %s: %d members, %zu visits, %lld sale lines in %zu settlements, %zu payments "
                "(%lld renewals, %lld top-ups), %zu leaves; %.1f s\n",
                qPrintable(o.dbPath), o.members, club.visits.size(), (long long)club.saleLinesMade, club.settlements.size(),
                club.payments.size(), (long long)renewals, (long long)topUps, club.leaves.size(), seconds(started));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("copy") && args.at(2) == QLatin1String("--from")
        && args.at(4) == QLatin1String("--to"))
    {
        const QString from = clubdata::locationOf(args.at(3));
        const QString to = clubdata::locationOf(args.at(5));
        if (from.isEmpty() || to.isEmpty()) return 2;
        return clubdata::copyClub(from, to);
    }
    if (args.size() >= 2 && args.at(1) == QLatin1String("copy")) usage("copy takes --from and --to");
    if (args.size() == 4 && args.at(1) == QLatin1String("init") && args.at(2) == QLatin1String("--db"))
    {
        const QString location = clubdata::locationOf(args.at(3));
        if (location.isEmpty()) return 2;
        return clubdata::initClub(location);
    }
    return generate(parseOptions(QCoreApplication::arguments()));
}
