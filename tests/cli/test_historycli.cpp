// brackenmoor-cli history as scripts run it, on SQLite and on a throw-away
// PostgreSQL server: writers at once, a writer killed mid-visit, a full disk and a
// read-only file, and the exit status of every kind of bad input.
#include "files.h"
#include "pgserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>

struct Run {
    int exit = -1;
    QByteArray out;
    QString err;
}; // what a run of the tool left

class TestHistoryCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(pg_.start().isEmpty(), "the PostgreSQL test server must start");
        QByteArray csv = "no,kind,voltage_v,resistance_ohm,resistivity_ohm_m,spacing_m,rc_ohm,rp_ohm\n";
        for (int i = 1; i <= 10000; ++i)
            csv += QByteArray::number(i) + ",resistance,," + QByteArray::number(i * 0.01, 'f', 2) + ",,,1230,4560\n";
        writeAll(file("big.csv"), csv);
        writeAll(file("small.csv"), csv.left(csv.indexOf("\n11,")) + '\n');
    }

    void writersAtOnceAllLand_data() { engines(); }
    void writersAtOnceAllLand()
    {
        const QString db = newDatabase();
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < 6; ++i) // the first ones also race to create the schema
            writers.push_back(
                start({"history", "add", "--database", db, "--site", "Yard", "--point", "E1", file("big.csv")}));
        for (auto& w : writers) {
            QVERIFY(w->waitForFinished(60000));
            QVERIFY2(w->exitCode() == 0, w->readAllStandardError().constData());
        }
        QCOMPARE(readingsPerVisit(db), QList<int>(6, 10000));
    }

    void aKilledWriterLeavesOnlyWholeVisits_data() { engines(); }
    void aKilledWriterLeavesOnlyWholeVisits()
    {
        const QString db = newDatabase();
        QCOMPARE(cli({"history", "add", "--database", db, "--site", "Yard", "--point", "E1", file("small.csv")}).exit,
                 0);
        const QString far = newDatabase();
        QCOMPARE(cli({"history", "add", "--database", far, "--site", "Far", "--point", "E1", file("big.csv")}).exit, 0);
        QCOMPARE(cli({"history", "export", "--database", far, "--site", "Far", "-o", file("far.json")}).exit, 0);
        int finished = 0, killed = 0;
        for (int delay = 20; delay <= 260; delay += 40) {
            const QStringList add{"history", "add", "--database",   db, "--site", "Yard",
                                  "--point", "E1",  file("big.csv")};
            auto p = start(delay == 140 ? QStringList{"history", "import", "--database", db, file("far.json")} : add);
            QTest::qWait(delay);
            if (const qint64 pid = p->processId(); pid > 0) // 0 once it has ended: never the whole group
                ::kill(pid_t(pid), SIGKILL);
            p->waitForFinished();
            killed += p->exitStatus() == QProcess::CrashExit;
            finished += p->exitStatus() == QProcess::NormalExit;
        }
        // A visit is whole or absent; one killed after its commit is whole.
        const QList<int> counts = readingsPerVisit(db);
        QVERIFY2(counts.size() >= 1 + finished, qPrintable(QString::number(killed)));
        QVERIFY2(counts.size() <= 7, qPrintable(QString::number(killed)));
        QVERIFY2(killed >= 1, qPrintable(QString::number(killed))); // how many depends on the machine
        QCOMPARE(counts.first(), 10);
        QVERIFY(std::all_of(counts.begin() + 1, counts.end(), [](int n) { return n == 10000; }));
    }

    void aFullDiskOrAReadOnlyFileLosesNothing()
    {
        const QString db = file("full.sqlite");
        QCOMPARE(cli({"history", "add", "--database", db, "--site", "Yard", "--point", "E1", file("small.csv")}).exit,
                 0);
        const qint64 room = QFileInfo(db).size() + QFileInfo(db + "-wal").size() + 64 * 1024;
        const Run full =
            cli({"history", "add", "--database", db, "--site", "Yard", "--point", "E1", file("big.csv")}, [room] {
                const rlimit limit{rlim_t(room), rlim_t(room)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            });
        QVERIFY2(full.exit == 2, qPrintable(full.err));
        QVERIFY2(full.err.contains("the visit was not stored"), qPrintable(full.err));
        QCOMPARE(readingsPerVisit(db), QList<int>{10});

        // Root writes through any file mode: the writer runs as nobody instead.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        for (const QString& readable : {db, file("small.csv")})
            QFile::setPermissions(readable, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        const QByteArray before = readAll(db);
        const Run readOnly =
            cli({"history", "add", "--database", db, "--site", "Yard", "--point", "E2", file("small.csv")}, [] {
                if (::geteuid() == 0)
                    (void)!(::setgroups(0, nullptr) + ::setgid(65534) + ::setuid(65534));
            });
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                               | QFile::ExeOther);
        QVERIFY2(readOnly.exit == 2, qPrintable(readOnly.err));
        QVERIFY2(readOnly.err.contains("readonly database"), qPrintable(readOnly.err));
        QCOMPARE(readAll(db), before);
        QCOMPARE(readingsPerVisit(db), QList<int>{10});
    }

    // Names with separators, quotes and any script come back verbatim in every format.
    void listsKeepAwkwardNamesVerbatim()
    {
        const QString db = file("names.sqlite"), site = "Hof \"Nord\", Süd; 北京", point = "E,1";
        QCOMPARE(cli({"history", "add", "--database", db, "--site", site, "--point", point, "--limit", "0.5", "--time",
                      "2025-03-01T10:00:00Z", file("small.csv")})
                     .exit,
                 0);
        const Run csv = cli({"history", "show", "--database", db, "--site", site, "--format", "csv"});
        QVERIFY2(csv.out.startsWith("time_utc,point,readings,key,value,unit,verdict,operator,id\n"
                                    "2025-03-01T10:00:00Z,\"E,1\",10,first_reading,0.01,Ω,pass,,"),
                 csv.out.constData());
        const QJsonArray json =
            QJsonDocument::fromJson(cli({"history", "sites", "--database", db, "--format", "json"}).out).array();
        QCOMPARE(json.size(), 1);
        QCOMPARE(json[0]["name"].toString(), site);
        QCOMPARE(json[0]["visits"].toInt(), 1);
        const Run text = cli({"history", "sites", "--database", db});
        QVERIFY(text.out.split('\n').value(1).startsWith((site + "\t1\t1\t2025-03-01T10:00:00Z\t").toUtf8()));
    }

    void badInputExits1AndAnUnusableDatabase2WritingNothing()
    {
        const QString db = file("bad.sqlite");
        writeAll(file("bad.csv"), "no,kind,voltage_v,resistance_ohm,resistivity_ohm_m,spacing_m,rc_ohm,rp_ohm\n1,"
                                  "resistance,,1,,,,\n2,resistance,,x,,,,\n");
        writeAll(file("bad.json"), R"({"format": "brackenmoor-site-history", "version": 1, "site": {}})");
        writeAll(file("newer.json"), R"({"format": "brackenmoor-site-history", "version": 9})");
        const QList<std::tuple<QStringList, int, const char*>> cases{
            {{"history", "add", "--database", db, "--site", "Y", "--point", "E", file("bad.csv")}, 1, "line 3"},
            {{"history", "import", "--database", db, file("bad.json")}, 1, "site.id"},
            {{"history", "import", "--database", db, file("newer.json")}, 1, "newer than this program"},
            {{"history", "add", "--database", db, "--site", "Y", file("small.csv")}, 1, "--point"},
            {{"history", "show", "--database", "postgresql://u:secret@localhost/db", "--site", "Y"}, 1, "password"},
            {{"history", "sites", "--database", file("no/such/folder/h.sqlite")}, 2, "cannot open"},
            {{"history", "sites", "--database", file("bad.csv")}, 2, "history database"},
            {{"history", "sites", "--database", "postgresql://nobody@/db?host=" + file("none")}, 2, "cannot open"},
        };
        for (const auto& [args, status, message] : cases) {
            const Run run = cli(args);
            QVERIFY2(run.exit == status, qPrintable(args.join(' ') + ": " + run.err));
            QVERIFY2(run.err.contains(message), qPrintable(args.join(' ') + ": " + run.err));
        }
        QVERIFY(!QFile::exists(db));
        QCOMPARE(cli({"history", "add", "--database", db, "--site", "Y", "--point", "E", file("small.csv")}).exit, 0);
        QCOMPARE(cli({"history", "show", "--database", db, "--site", "Z"}).exit, 1);
    }

private:
    void engines()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }

    QString newDatabase()
    {
        QFETCH(bool, postgres);
        return postgres ? pg_.newDatabase() : file(QStringLiteral("h%1.sqlite").arg(++databases_));
    }

    QString file(const QString& name) const { return dir_.filePath(name); }

    std::unique_ptr<QProcess> start(const QStringList& args, std::function<void()> child = {})
    {
        auto p = std::make_unique<QProcess>();
        if (child)
            p->setChildProcessModifier(child);
        p->start(QStringLiteral(BM_CLI_PATH), args);
        return p;
    }

    Run cli(const QStringList& args, std::function<void()> child = {})
    {
        auto p = start(args, child);
        const bool done = p->waitForFinished(60000);
        return {done ? p->exitCode() : -1, p->readAllStandardOutput(), QString::fromUtf8(p->readAllStandardError())};
    }

    // Read past the program: SQLite's own integrity check, then each visit's readings in time order.
    QList<int> readingsPerVisit(const QString& url)
    {
        const bool lite = !url.startsWith("postgresql:");
        QList<int> counts;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(lite ? "QSQLITE" : "QPSQL", "check");
            db.setDatabaseName(lite ? url : QUrl(url).path().mid(1));
            db.setHostName(lite ? QString() : QUrlQuery(QUrl(url)).queryItemValue("host"));
            db.setUserName("brackenmoor");
            if (!db.open())
                qWarning("%s", qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            if (lite && (!q.exec("PRAGMA integrity_check") || !q.next() || q.value(0).toString() != "ok"))
                counts << -1;
            q.exec(
                "SELECT (SELECT COUNT(*) FROM readings r WHERE r.visit_id = v.id) FROM visits v ORDER BY v.time_utc");
            while (q.next())
                counts << q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("check");
        return counts;
    }

    QTemporaryDir dir_;
    PgServer pg_;
    int databases_ = 0;
};

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "test_historycli.moc"
